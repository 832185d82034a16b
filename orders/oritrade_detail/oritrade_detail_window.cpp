#include "orders/oritrade_detail/oritrade_detail_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& COriTradeDetailWindow::Registration() {
  static const WindowClassRegistration r{"OriTradeDetailWindow", "COriTradeDetailWindow",
                                         L"trade/original_trade/oritrade_detail.html", L"原始单明细", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

void COriTradeDetailWindow::OnCreate(void* param) {
  const int billId = param ? *static_cast<const int*>(param) : 0;
  if (billId < 0) {
    ShowMessage(false, L"原始单查询异常！", hwnd());
    return;
  }
  // BillID is a text column: the id goes as its decimal text, so an id the server
  // would read as a number never matches a text that is none.
  const json::value id(std::to_string(billId));
  if (element info = FindCtrl(this, "#trade_info")) info.xcall("bind", {json::value("original_trade__oritrade_info"), id});
  if (element goods = FindCtrl(this, "#trade_goodslist"))
    goods.xcall("bind", {json::value("original_trade__oritrade_goods_info"), id});
}

QV_REGISTER_WINDOW(COriTradeDetailWindow);
