/*
 * Shows the templates of one type and lets the user add, edit or delete them. OnCreate takes the
 * type and Bind loads the table for it; editing and deleting get their id from SelectedRule. The
 * editor window receives type and id in a map and answers 1 when the list has to be loaded again,
 * and a delete calls Bind itself.
 */
#include "aftersales/services_rule/services_rule_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

// The type is the index into the titles, so their order is fixed: 2 gives 追责采购模板, while -1 or 6
// gives null and OnCreate leaves the title alone.
const wchar_t* ServicesRuleTitle(int ruleType) {
  static const wchar_t* const kTitles[] = {L"事务模板",     L"追责订单模板", L"追责采购模板",
                                           L"追责事务模板", L"追责退换模板", L"追责盘点模板"};
  return ruleType >= 0 && ruleType <= 5 ? kTitles[ruleType] : nullptr;
}

const WindowClassRegistration& CServicesRuleWindow::Registration() {
  static const WindowClassRegistration r{"ServicesRuleWindow", "CServicesRuleWindow",
                                         L"sales_service/servicescase/services_rule.html", L"售后模板", 600, 450,
                                         0x12CC0000, 0x52CC0000, 0};
  return r;
}

CServicesRuleWindow::~CServicesRuleWindow() = default;

void CServicesRuleWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

// The type and the list element must be set before Bind, which uses both. Without a parameter the
// type is 0.
void CServicesRuleWindow::OnCreate(void* param) {
  ruleType_ = param ? *static_cast<const int*>(param) : 0;
  list_ = FindCtrl(this, "#tb_list");
  Bind();
  if (const wchar_t* title = ServicesRuleTitle(ruleType_)) SetTitle(title);
}

// Calls the table's own bind function with a statement name and the type; calling it again
// refreshes the rows.
void CServicesRuleWindow::Bind() {
  if (list_) list_.xcall("bind", {json::value("common_get_services_rule"), json::value(ruleType_)});
}

bool CServicesRuleWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CServicesRuleWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Returns 0 when there is nothing to work on. The user has been told by then, with the caller's
// text if no row is selected, so callers just return.
int CServicesRuleWindow::SelectedRule(const wchar_t* none) {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return Say(none), 0;
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id <= 0) Say(L"无效的模板!");
  return id > 0 ? id : 0;
}

void CServicesRuleWindow::OnNew() {
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(ruleType_));
  // Id 0 makes the editor start a new template.
  m.set_item("RuleID", json::value(0));
  if (RunWindowModalByName("ServicesRuleDetailWindow", hwnd(), &m, nullptr) == 1) Bind();
}

void CServicesRuleWindow::OnModify() {
  const int id = SelectedRule(L"选择要修改的模板!");
  if (!id) return;
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(ruleType_));
  m.set_item("RuleID", json::value(id));
  // A cancelled or unchanged edit ends with 2, so it neither reloads the list nor claims a save.
  if (RunWindowModalByName("ServicesRuleDetailWindow", hwnd(), &m, nullptr) != 1) return;
  Bind();
  Say(L"保存成功!");
}

void CServicesRuleWindow::OnDelete() {
  const int id = SelectedRule(L"选择要删除的模板!");
  // The question comes only after a valid id was found.
  if (!id || !AskYesNo(L"雀洛管理系统", hwnd(), L"确定要删除该模板?")) return;
  try {
    // A template already deleted elsewhere matches no row and raises no error, so it counts as
    // deleted and is gone after Bind.
    ExecuteSql("DELETE FROM g_services_rule WHERE RuleID=:p1", {id});
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  Bind();
  Say(L"删除成功!");
}

QV_REGISTER_WINDOW(CServicesRuleWindow);
