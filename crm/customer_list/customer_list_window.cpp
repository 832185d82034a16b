#include "crm/customer_list/customer_list_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;

const WindowClassRegistration& CCrmCustomerListWindow::Registration() {
  static const WindowClassRegistration r{"CrmCustomerListWindow",
                                         "CCrmCustomerListWindow",
                                         L"crm/customer_list.html",
                                         L"客户列表",
                                         1000,
                                         600,
                                         0x90CF0000,
                                         0x90CF0000,
                                         0};
  return r;
}

CCrmCustomerListWindow::~CCrmCustomerListWindow() {
  customers_ = element();
}

void CCrmCustomerListWindow::OnCreate(void* param) {
  pick_ = static_cast<BasicTools::CustomerPickParams*>(param);
  if (!pick_ || !pick_->ShowHistory) SetCtrlAttr(this, "#mnu_history_trades", L"style", L"display:none");
  customers_ = FindCtrl(this, "#customer_list");
  if (customers_) customers_.xcall("page_bind", {json::value("customer_archives__customer_list_choose")});
}

void CCrmCustomerListWindow::OnSearch() {
  static const char* const kKeys[] = {
      "customer_archives__filter_choose_bynickname", "customer_archives__filter_choose_bycustomername",
      "customer_archives__filter_choose_byadr",      "customer_archives__filter_choose_byremark",
      "customer_archives__filter_choose_bytel",
  };
  const int cause = GetCtrlInt(this, "#search_cause", 0);
  if (cause < 1 || cause > 5 || !customers_) return;
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  std::wstring pattern;
  if (cause == 1 || cause == 5) {
    // A prefix match; what the user typed, wildcards included, is the value.
    pattern = text;
    ReplaceAll(L" ", L"%", pattern);
    pattern += L"%";
  } else {
    pattern = MakeLikePattern(text);
  }
  if (const std::wstring failed = BindFailureText(PageBind(customers_, kKeys[cause - 1], json::value(pattern)));
      !failed.empty())
    ShowMessage(false, failed, hwnd());
}

bool CCrmCustomerListWindow::OnChoose(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element row =
      p && p->he && p->he.tag() == L"tr" && p->he.has_attribute(L"rec_id") ? p->he : element();
  if (!row) {
    ShowMessage(true, L"选择的客户无效,请重新选择!", hwnd());
    return true;
  }
  if (pick_) pick_->CustomerID = row.get_attribute_int(L"rec_id", 0);
  CloseWithResult(this, 1);
  return true;
}

void CCrmCustomerListWindow::OnHistory() {
  const element row = customers_ ? customers_.find_first(L"tr:checked") : element();
  if (!row) return;
  json::value params = json::value::make_map();
  params.set_item("CustomerID", json::value(row.get_attribute_int(L"rec_id", 0)));
  params.set_item("TradeID", json::value(0));
  if (RunWindowModalByName("CrmCustomerTradeListWindow", hwnd(), &params, nullptr) == 1 && customers_)
    customers_.xcall("refresh", {});
}

bool CCrmCustomerListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCrmCustomerListWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_DBL_CLICK, &W::OnChoose),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_history_trades", MENU_ITEM_CLICK, &W::OnHistory),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CCrmCustomerListWindow);
