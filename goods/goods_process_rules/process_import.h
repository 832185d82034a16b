#pragma once
// The template list's 导入: processing templates from a sheet in the export's layout
// (one row per line, the header columns repeated), checked row by row, staged with
// bound values in the session's temporary tmp_process_detail and made into templates
// by SP_IMPORT_PROCESS. A refused staging batch stops the import before the procedure.
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace goods_process {

// The import run's member; bUpdate 1 replaces same-named templates.
ListImport::ImportMember ProcessImportMember(int bUpdate);
// Asks "导入时是否删除已有同名方案？" and runs the import owned by `owner`.
void ImportTemplates(win::HWND owner);

}  // namespace goods_process
