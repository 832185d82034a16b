// The lines of one stocktaking sheet.
#include "stock/stock_pd_detail/stock_pd_detail_window.h"

#include "app/elements/element_helpers.h"

const WindowClassRegistration& CStockPdDetailWindow::Registration() {
  static const WindowClassRegistration r{"StockPdDetailWindow", "CStockPdDetailWindow",
                                         L"Stock/stock_pd/stock_pd_detail.html", L"盘点单详情", 800, 600,
                                         0x90CF0000, 0x90CF0000, 0};
  return r;
}

void CStockPdDetailWindow::OnCreate(void* param) {
  // The caller passes the address of an int, read once here. Without one the id is 0, and the bind
  // still runs with that value.
  const int pdId = param ? *static_cast<int*>(param) : 0;
  if (const htmlayout::dom::element lines = FindCtrl(this, "#pd_detail"))
    lines.xcall("page_bind", {json::value("stock_pd__get_pddetail"), json::value(pdId)});
}

QV_REGISTER_WINDOW(CStockPdDetailWindow);
