#include "crm/customer_trade_list/customer_trade_list_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

element HistoryEventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p && p->he && p->he.tag() == L"tr" && p->he.has_attribute(L"rec_id") ? p->he : element();
}

}  // namespace

const WindowClassRegistration& CCrmCustomerTradeListWindow::Registration() {
  static const WindowClassRegistration r{"CrmCustomerTradeListWindow",
                                         "CCrmCustomerTradeListWindow",
                                         L"crm/customer_trade_list.html",
                                         L"历史交易信息",
                                         1030,
                                         700,
                                         0x12C40000,
                                         0x52C40000,
                                         0};
  return r;
}

CCrmCustomerTradeListWindow::~CCrmCustomerTradeListWindow() {
  orders_ = element();
}

void CCrmCustomerTradeListWindow::OnCreate(void* param) {
  param_ = static_cast<json::value*>(param);
  if (param_ && !param_->is_map()) param_ = nullptr;
  orders_ = FindCtrl(this, "#tb_list");
  customerId_ = param_ ? ValueToInt(param_->get_item("CustomerID"), 0) : 0;
  ShowAll();
  if (element goods = FindCtrl(this, "#goods_list"))
    goods.xcall("attach", {json::value("customer_tradesgoods_tradeid")});
}

void CCrmCustomerTradeListWindow::ShowAll() {
  if (orders_)
    orders_.xcall("page_bind", {json::value("trade_cashsales__tradecount_detail"), json::value(customerId_)});
}

void CCrmCustomerTradeListWindow::OnSearch() {
  // Order and waybill numbers are compared whole, as typed: "_" and quotes included.
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return ShowMessage(true, L"请输入搜索内容！", hwnd());
  if (!orders_) return;
  switch (GetCtrlInt(this, "#search_cause", 0)) {
    case 1:
      orders_.xcall("page_bind", {json::value("trade_cashsales__tradecount_detail_bytadeid"),
                                  json::value(customerId_), json::value(text)});
      break;
    case 2:
      orders_.xcall("page_bind", {json::value("trade_cashsales__tradecount_detail_bypostid"),
                                  json::value(customerId_), json::value(text)});
      break;
    default:
      orders_.xcall("clear_all", {});
      break;
  }
  SetCtrlText(this, "#search_item", L"");
}

bool CCrmCustomerTradeListWindow::OnRowClick(const element&, void* params) {
  const element row = HistoryEventRow(params);
  if (!row) return false;
  tradeId_ = row.get_attribute_int(L"rec_id", 0);
  if (element goods = FindCtrl(this, "#goods_list"))
    goods.xcall("bind", {json::value("customer_tradesgoods_tradeid"), json::value(tradeId_)});
  return true;
}

bool CCrmCustomerTradeListWindow::OnChoose(const element&, void* params) {
  const element row = HistoryEventRow(params);
  if (!row) {
    ShowMessage(true, L"选择的订单无效,请重新选择!", hwnd());
    return true;
  }
  tradeId_ = row.get_attribute_int(L"rec_id", 0);
  if (param_) param_->set_item("TradeID", json::value(tradeId_));
  CloseWithResult(this, 1);
  return true;
}

void CCrmCustomerTradeListWindow::OnExport() {
  try {
    ListExport::ExportListData(orders_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CCrmCustomerTradeListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCrmCustomerTradeListWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::ShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnChoose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CCrmCustomerTradeListWindow);
