#pragma once
// The call history's import (电话查询 > 导入): a workbook's calls staged on the session's
// own copy of the import table, every cell bound, then turned into calls by the server
// part by part, so that a long sheet never outruns the reply time-out.
#include "services/list_import/import_run.h"

namespace call_search {

// Rows the server takes in one run of its procedure.
inline constexpr std::size_t kHisCallPartRows = 2000;

ListImport::ImportMember HisCallImport();
// A row without a number is listed ("联系电话为空!") and still staged: the server decides.
void AppendHisCallRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row);

}  // namespace call_search
