/*
 * Lists the orders of one customer and opens an order on a double click. The creation parameter is
 * a pointer to the customer id, which OnCreate checks before binding the list once. Nothing here
 * binds the list again after the order window closes.
 */
#include "statistics/statradelist/statradelist_window.h"

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "orders/common/platform_order_list.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CTradeListWindow::Registration() {
  static const WindowClassRegistration r{"StaTradeListWindow",
                                         "CTradeListWindow",
                                         L"statistic/sta_customer/statradelist.html",
                                         L"订单列表",
                                         800,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CTradeListWindow::~CTradeListWindow() {
  list_ = element();
}

void CTradeListWindow::OnCreate(void* param) {
  // The member keeps the caller's pointer, not a copy of the id. Any code that reads it after
  // OnCreate needs the caller's int to be still alive.
  customerId_ = static_cast<const int*>(param);
  // The null test must come first because the second test dereferences the pointer. On failure the
  // window gets no rows and list_ stays unset.
  if (!customerId_ || *customerId_ <= 0) {
    ShowMessage(false, L"根据客户ID获取信息失败!", hwnd());
    win::SetFocus(hwnd());
    return;
  }
  list_ = FindCtrl(this, "#sta_tradelist");
  if (!list_) return;
  try {
    // The id travels as a bound value, not as SQL text. The condition relies on the alias tt,
    // which the customer_tradelist_id statement has to provide.
    list_.xcall("bind", {json::value("customer_tradelist_id"),
                         db::SqlFilter().Add(" AND tt.CustomerID = :tradelist_customer",
                                             {{"tradelist_customer", db::SqlValue(*customerId_)}})
                             .ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CTradeListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeListWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sta_tradelist", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CTradeListWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row) return true;
  // The conversion gives 0 when rec_id is missing or does not start with a number.
  int tradeId = static_cast<int>(std::wcstol(row.get_attribute(L"rec_id", L"0").c_str(), nullptr, 10));
  // Passing the address of a local works because the call is modal and returns only once the order
  // window is closed.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  return true;
}

QV_REGISTER_WINDOW(CTradeListWindow);
