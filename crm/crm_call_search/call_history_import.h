#pragma once
// The call history's import (电话查询 > 导入): a workbook's calls staged on the session's
// own copy of the import table, every cell bound, then turned into calls by the server.
#include "services/list_import/import_run.h"

namespace call_search {

ListImport::ImportMember HisCallImport();
// A row without a number is listed ("联系电话为空!") and still staged: the server decides.
void AppendHisCallRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row);

}  // namespace call_search
