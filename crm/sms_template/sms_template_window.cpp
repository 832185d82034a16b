/*
 * Shows two lists, SMS templates and sending rules, and carries out the create, change and delete
 * buttons beneath them. OnCreate finds both list elements and fills them; HandleEvent then routes
 * clicks to the handlers. Creating and changing are left to modal editor windows, which get the
 * address of a record id or null, while deleting runs its SQL here. After a result of 1 or a
 * completed delete the handler binds the affected list again, so the rows shown come from the data
 * and not from local edits.
 */
#include "crm/sms_template/sms_template_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// The chosen row of a list: the one clicked last, else the first checked one.
element ChosenSmsRow(const element& list) {
  // A row in the checked state wins, and settings::CurrentRow is asked only when no row is
  // checked. An empty element comes back for a missing list, which callers test before they read
  // the id.
  if (!list) return {};
  element row = list.find_first(L"tr:checked");
  if (!row) row = settings::CurrentRow(list);
  return row;
}

}  // namespace

const WindowClassRegistration& CSmsTemplateWindow::Registration() {
  static const WindowClassRegistration r{"SmsTemplateWindow",
                                         "CSmsTemplateWindow",
                                         L"setting/config/sms_template.html",
                                         L"短信模板及策略",
                                         600,
                                         450,
                                         0x928C0000,
                                         0xD28C0000,
                                         0};
  return r;
}

// Both handles are emptied in the destructor body, before the members and the base window are
// destroyed.
CSmsTemplateWindow::~CSmsTemplateWindow() { templates_ = rules_ = element(); }

void CSmsTemplateWindow::OnCreate(void*) {
  // The handles must be set before the first bind, since BindTemplates and BindRules work on these
  // members and later reloads use them again.
  templates_ = FindCtrl(this, "#tb_list");
  rules_ = FindCtrl(this, "#tb_rule_list");
  BindTemplates();
  BindRules();
}

// Filled by catalog key rather than SQL text. Each list has its own bind, so a change to a
// template does not reload the rules, nor the reverse.
void CSmsTemplateWindow::BindTemplates() { settings::BindList(templates_, "cfg_sms_template_all"); }
void CSmsTemplateWindow::BindRules() { settings::BindList(rules_, "cfg_sms_rule_all"); }

bool CSmsTemplateWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSmsTemplateWindow;
  // The row selectors ask for rec_id, so a row without that attribute triggers neither selection
  // nor editing. Double clicks are matched in the sinking phase, on their way down to the element
  // under the mouse. The empty entry ends the table and has to stay last.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[type='checkbox']", BUTTON_STATE_CHANGED, &W::OnCheckBox),
      QV_CLICK("#tb_list tr[rec_id]", &W::OnRowClick),
      QV_CLICK("#tb_rule_list tr[rec_id]", &W::OnRowClick),
      QV_EVENT(HANDLE_MOUSE, "#tb_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnTemplateDoubleClick),
      QV_EVENT(HANDLE_MOUSE, "#tb_rule_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnRuleDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNewTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_aftersales_new", BUTTON_CLICK, &W::OnNewAfterSalesTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModifyTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDeleteTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rule_new", BUTTON_CLICK, &W::OnNewRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rule_modify", BUTTON_CLICK, &W::OnModifyRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rule_delete", BUTTON_CLICK, &W::OnDeleteRule),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CSmsTemplateWindow::OnRowClick(const element& row) { return settings::SelectRow(row); }

bool CSmsTemplateWindow::OnTemplateDoubleClick(const element& row) {
  // Selection comes first because OnModifyTemplate receives no row: it looks the choice up again
  // through ChosenSmsRow.
  settings::SelectRow(row);
  OnModifyTemplate();
  return true;
}

bool CSmsTemplateWindow::OnRuleDoubleClick(const element& row) {
  // Same order as for templates: OnModifyRule finds its row through the selection.
  settings::SelectRow(row);
  OnModifyRule();
  return true;
}

void CSmsTemplateWindow::OnNewTemplate() {
  // The null parameter tells the editor to start a new template. Any result but 1 means nothing
  // was written, so the list and its selection are left alone.
  if (RunWindowModalByName("SmsTemplateDetailWindow", hwnd(), nullptr, nullptr) != 1) return;
  BindTemplates();
  ShowMessage(false, L"保存成功!", hwnd());
}

void CSmsTemplateWindow::OnNewAfterSalesTemplate() {
  if (RunWindowModalByName("SmsAfterSalesTemplateWindow", hwnd(), nullptr, nullptr) != 1) return;
  BindTemplates();
  ShowMessage(false, L"保存成功!", hwnd());
}

void CSmsTemplateWindow::OnModifyTemplate() {
  const element row = ChosenSmsRow(templates_);
  if (!row) return ShowMessage(true, L"选择要修改的模板!", hwnd());
  // A row without rec_id yields 0 and is refused below, so the editor never gets an id that it
  // would take for a new template. The variable is not const because its address is passed on; it
  // outlives the modal call.
  int id = row.get_attribute_int(L"rec_id", 0);
  if (id <= 0) return ShowMessage(true, L"无效的模板!", hwnd());
  // The row itself says which editor it belongs to. For example, rec_id 12 with data-bAfterSales 1
  // opens SmsAfterSalesTemplateWindow on template 12; with 0, or without the attribute,
  // SmsTemplateDetailWindow opens.
  const char* editor = row.get_attribute_int(L"data-bAfterSales", 0) == 1 ? "SmsAfterSalesTemplateWindow"
                                                                          : "SmsTemplateDetailWindow";
  if (RunWindowModalByName(editor, hwnd(), &id, nullptr) != 1) return;
  BindTemplates();
  ShowMessage(false, L"保存成功!", hwnd());
}

void CSmsTemplateWindow::OnDeleteTemplate() {
  const element row = ChosenSmsRow(templates_);
  if (!row) return ShowMessage(true, L"选择要删除的模板!", hwnd());
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id <= 0) return ShowMessage(true, L"无效的模板!", hwnd());
  if (!AskYesNo(crm_sms::kBoxCaption, hwnd(), L"确定要删除该模板?")) return;
  // An exception ends the handler before the reload and the success message, so the user keeps the
  // list as it was and can try again.
  try {
    ExecuteSql("DELETE FROM g_sms_template WHERE TemplateID=:p1", {id});
  } catch (const std::exception&) {
    return ShowMessage(true, L"网络错误，请重试", hwnd());
  }
  BindTemplates();
  ShowMessage(false, L"删除成功!", hwnd());
}

void CSmsTemplateWindow::OnNewRule() {
  if (RunWindowModalByName("SmsRuleDetailWindow", hwnd(), nullptr, nullptr) != 1) return;
  BindRules();
  ShowMessage(false, L"保存成功!", hwnd());
}

void CSmsTemplateWindow::OnModifyRule() {
  const element row = ChosenSmsRow(rules_);
  if (!row) return ShowMessage(true, L"选择要修改的发送策略!", hwnd());
  // As with templates, a missing id reads as 0 and stops here instead of opening the editor on no
  // valid rule.
  int id = row.get_attribute_int(L"rec_id", 0);
  if (id <= 0) return ShowMessage(true, L"无效的发送策略!", hwnd());
  if (RunWindowModalByName("SmsRuleDetailWindow", hwnd(), &id, nullptr) != 1) return;
  BindRules();
  ShowMessage(false, L"保存成功!", hwnd());
}

void CSmsTemplateWindow::OnDeleteRule() {
  const element row = ChosenSmsRow(rules_);
  if (!row) return ShowMessage(true, L"选择要删除的发送策略!", hwnd());
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id <= 0) return ShowMessage(true, L"无效的发送策略!", hwnd());
  // The question comes after the row and id checks, so the user confirms only a delete that can be
  // attempted.
  if (!AskYesNo(crm_sms::kBoxCaption, hwnd(), L"确定要删除该发送策略?")) return;
  try {
    ExecuteSql("DELETE FROM g_sms_rule WHERE RuleID=:p1", {id});
  } catch (const std::exception&) {
    return ShowMessage(true, L"网络错误，请重试", hwnd());
  }
  BindRules();
  ShowMessage(false, L"删除成功!", hwnd());
}

QV_REGISTER_WINDOW(CSmsTemplateWindow);
