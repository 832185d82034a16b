#pragma once
// The template list's 导入: processing templates from a sheet in the export's layout
// (one row per line, the header columns repeated), checked row by row, staged with
// bound values in the session's temporary tmp_process_detail and made into templates
// by SP_IMPORT_PROCESS. A refused staging batch stops the import before the procedure.
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace goods_process {

// The export of every template, one row per line, in the columns the import reads.
inline constexpr char kTemplateExportSql[] =
    "SELECT gp.ProcessName,gp.OtherFee,IF(gp.bBlockUp=1,'是','否') AS bBlockUp,gp.Remark,"
    "IF(gpd.bProduct=1,'成品','原料') AS InOutType,gs.SpecBarcode,gpd.Number FROM g_goods_process gp "
    "LEFT JOIN g_goods_processdetail gpd ON gpd.ProcessID=gp.ProcessID LEFT JOIN g_goods_goodsspec gs ON "
    "gs.SpecID=gpd.SpecID ORDER BY gpd.ProcessID,gpd.SpecID";
inline constexpr wchar_t kTemplateColumns[] =
    L"(ProcessName,加工名称)(OtherFee,加工费用)(bBlockUp,停用)(Remark,备注)(InOutType,类型（原料/成品）)"
    L"(SpecBarcode,商家编码)(Number,数量)";

// The import run's member; bUpdate 1 replaces same-named templates.
ListImport::ImportMember ProcessImportMember(int bUpdate);
// Asks "导入时是否删除已有同名方案？" and runs the import owned by `owner`.
void ImportTemplates(win::HWND owner);

}  // namespace goods_process
