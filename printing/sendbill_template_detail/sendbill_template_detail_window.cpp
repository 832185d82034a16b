/*
 * Fills in the hooks of CTemplateDetailWindow for delivery-note templates: the names and messages
 * in kind(), the lookup of a name already in use, and the starting text of a new template. Both
 * lookups go through ForEachServerRow, whose row callback returns true to go on to the next row
 * and false to stop.
 */
#include "printing/sendbill_template_detail/sendbill_template_detail_window.h"

#include <soci/soci.h>

#include <string>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

const WindowClassRegistration& CSendBillTemplateDetailWindow::Registration() {
  static const WindowClassRegistration r{"SendBillTemplateDetailWindow", "CSendBillTemplateDetailWindow",
                                         L"trade/trade_print/sendbill_template_detail.html", L"编辑模板", 400,
                                         200, 0x92C80000, 0x92C80000, 0};
  return r;
}

const CTemplateDetailWindow::Kind& CSendBillTemplateDetailWindow::kind() const {
  static const Kind k{"trade_print_sendbilltemplate_detail", "trade_print_sendbilltemplate_update",
                      "trade_print_sendbilltemplate_insert", L"模板名重复！"};
  return k;
}

// The IDs are not filtered, so a template already stored under this name is in the list itself. An
// empty list means the name is free.
std::vector<int> CSendBillTemplateDetailWindow::SameNamed(const std::wstring& name) {
  std::vector<int> ids;
  ForEachServerRow(
      "SELECT TemplateID FROM g_cfg_sendbilltemplate WHERE TemplateName =:TemplateName",
      [&](const soci::row& r) { return ids.push_back(static_cast<int>(db::CellInt(r, 0))), true; },
      {qv::WideToUtf8(name)});
  return ids;
}

// The first row is enough. Without one the text stays empty and the result is an empty string, not
// a null value.
json::value CSendBillTemplateDetailWindow::InsertExtra() {
  std::string text;
  ForEachServerRow("select CfgValue from g_cfg_sys where CfgKey='trade_SendBillTemplate'",
                   [&](const soci::row& r) { return text = db::CellText(r, 0), false; });
  return json::value(qv::Utf8ToWide(text));
}

QV_REGISTER_WINDOW(CSendBillTemplateDetailWindow);
