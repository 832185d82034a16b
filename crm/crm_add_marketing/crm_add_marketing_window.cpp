/*
 * Checks a new marketing task's name and expiry days and hands them back through the opener's json
 * map, which params_ points to without owning it. OnCreate keeps that pointer and disables saving
 * when it is missing. OnSave checks the fields on the form first and asks the server about the
 * name last, then fills the map and closes with 1.
 */
#include "crm/crm_add_marketing/crm_add_marketing_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CCrmAddMarketingWindow::Registration() {
  static const WindowClassRegistration r{"CrmAddMarketingWindow",
                                         "CCrmAddMarketingWindow",
                                         L"crm/database_marketing/crm_add_marketing.html",
                                         L"新建营销任务",
                                         500,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CCrmAddMarketingWindow::OnCreate(void* param) {
  params_ = static_cast<json::value*>(param);
  if (params_) return;
  ShowMessage(true, L"无效的界面交互,请重新打开该界面!", hwnd());
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
}

bool CCrmAddMarketingWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmAddMarketingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

// Each refused check answers true, so the event counts as handled and the form stays open with its
// input.
bool CCrmAddMarketingWindow::OnSave(const element&) {
  if (!params_) return true;
  const std::wstring name = Trim(GetCtrlText(this, "#edt_marketingname"));
  if (name.empty()) return ShowMessage(true, L"空的营销任务名称!", hwnd()), true;
  if (GetCtrlText(this, "#edt_remain_days").empty()) return ShowMessage(true, L"请输入营销任务失效天数!", hwnd()), true;
  // The empty field is told apart first, so that 0 or -3 gets the message about a positive number.
  const int days = GetCtrlInt(this, "#edt_remain_days", 0);
  if (days <= 0) return ShowMessage(true, L"请输入大于0的营销任务失效天数!", hwnd()), true;
  bool taken = false;
  try {
    // The name is bound, and the first row found ends the reading, since one hit is enough.
    ForEachServerRow(
        "SELECT MarketingID FROM g_customer_marketing WHERE MarketingName=:MarketingName ",
        [&](const soci::row&) { return taken = true, false; }, {name});
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd()), true;
  }
  if (taken) return ShowMessage(true, L"已存在的营销任务名!", hwnd()), true;
  // The map is written only past the last check, so a refused save leaves the opener's values as
  // they were.
  params_->set_item("marketing_name", json::value(name));
  params_->set_item("marketing_summary", json::value(GetCtrlText(this, "#tt_summary")));
  params_->set_item("marketing_remain_days", json::value(days));
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CCrmAddMarketingWindow);
