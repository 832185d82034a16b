/*
 * Supplies the waybill-template part of the shared record dialog: its statement keys, the filled
 * company list, the name check and the extra insert value. The base class runs the flow and calls
 * these hooks. They meet in the company select, which PrepareForm fills and both SameNamed and
 * InsertExtra read back.
 */
#include "printing/express_template_detail/express_template_detail_window.h"

#include <soci/soci.h>

#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

const WindowClassRegistration& CExpressTemplateDetailWindow::Registration() {
  static const WindowClassRegistration r{"ExpressTemplateDetailWindow", "CExpressTemplateDetailWindow",
                                         L"trade/trade_print/express_template_detail.html", L"编辑模板", 400, 200,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

const CTemplateDetailWindow::Kind& CExpressTemplateDetailWindow::kind() const {
  static const Kind k{"trade_print_expresstemplate_detail", "trade_print_expresstemplate_update",
                      "trade_print_expresstemplate_insert", L"该物流公司下的模板名重复！"};
  return k;
}

void CExpressTemplateDetailWindow::PrepareForm() {
  if (htmlayout::dom::element companies = FindCtrl(this, "[field=LogisticID]")) {
    companies.xcall("bind_select", {json::value("common__get_logisticname")});
    // The layout was copied from this company: an existing record keeps it.
    if (templateId_ >= 1) SetCtrlState(this, "[field=LogisticID]", htmlayout::STATE_DISABLED, 0);
  }
}

// A name counts as taken only within one company, so two companies may use the same one. An edited
// record whose stored name and company still match is among the rows, so the caller needs the IDs
// to tell it from a real duplicate.
std::vector<int> CExpressTemplateDetailWindow::SameNamed(const std::wstring& name) {
  std::vector<int> ids;
  ForEachServerRow(
      "select TemplateID from g_cfg_logistictemplate where TemplateName = :TemplateName and LogisticID = "
      ":LogisticID ",
      [&](const soci::row& r) { return ids.push_back(static_cast<int>(db::CellInt(r, 0))), true; },
      {qv::WideToUtf8(name), GetCtrlInt(this, "[field=LogisticID]", 0)});
  return ids;
}

json::value CExpressTemplateDetailWindow::InsertExtra() {
  return json::value(GetCtrlInt(this, "[field=LogisticID]", 0));
}

QV_REGISTER_WINDOW(CExpressTemplateDetailWindow);
