#pragma once
// The call history's import (电话查询 > 导入): a workbook's calls staged on the session's
// own copy of the import table, every cell bound, then turned into calls by the server
// part by part, so that a long sheet never outruns the reply time-out. The server
// skips a row repeating a call already stored, one of an earlier part or of the same
// part alike, and tells how many it stored and skipped; the done message says so.
#include "services/list_import/import_run.h"

namespace call_search {

// Rows the server takes in one run of its procedure.
inline constexpr std::size_t kHisCallPartRows = 2000;

ListImport::ImportMember HisCallImport();
// A row without a number is listed ("联系电话为空!") and still staged: the server decides.
void AppendHisCallRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row);

// The done message of a run whose parts stored and skipped so many rows in all; "处理完成！"
// alone when nothing was skipped or the server did not tell. A run that stored nothing
// says so rather than done.
std::wstring HisCallDoneText(bool known, long long stored, long long skipped);

}  // namespace call_search
