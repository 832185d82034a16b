/*
 * Lists the stock-in or stock-out lines of one SKU, with one base class serving both windows. The
 * derived constructors set stockout_, and that flag picks the filter prefixes, the list statement
 * and the document window opened by a double click.
 */
#include "stock/spec_stock_detail/spec_stock_detail_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_inout_detail/stock_inout_detail_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

const WindowClassRegistration& CSpecStockinDetailWindow::Registration() {
  static const WindowClassRegistration r{"SpecStockinDetailWindow", "CSpecStockinDetailWindow",
                                         L"Stock/stock_io/spec_stockin_detail.html", L"入库明细",
                                         1000, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& CSpecStockoutDetailWindow::Registration() {
  static const WindowClassRegistration r{"SpecStockoutDetailWindow", "CSpecStockoutDetailWindow",
                                         L"Stock/stock_io/spec_stockout_detail.html", L"出库明细",
                                         1000, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CSpecStockDetailWindow::~CSpecStockDetailWindow() = default;

// The parameter is read only during this call and no pointer to it is kept. Every early return
// leaves the list unbound.
void CSpecStockDetailWindow::OnCreate(void* param) {
  const auto* p = static_cast<const StockMovementParams*>(param);
  if (!p) {
    Tell(hwnd(), L"参数有误");
    return;
  }
  // A stock-in list without a SKU stays empty; the stock-out list says so.
  if (p->SpecID <= 0) {
    if (stockout_) Tell(hwnd(), L"货品规格参数有误");
    return;
  }
  // An empty text means the parameters are accepted; otherwise the text is shown to the user as it
  // is.
  const std::wstring refusal = stock_movement::Refusal(*p);
  if (!refusal.empty()) {
    Tell(hwnd(), refusal);
    return;
  }
  // The two prefixes belong to the statement bound below, so both choices must follow the same
  // flag.
  const db::SqlFilter f = stockout_ ? stock_movement::SpecDetailFilter(*p, "sout", "sod")
                                    : stock_movement::SpecDetailFilter(*p, "sin", "sid");
  if (element list = FindCtrl(this, "#detail_list"))
    list.xcall("page_bind", {json::value(stockout_ ? "stock_out__detail_for_statistic" : "stock_in__detail_for_statistic"),
                             f.ToValue()});
}

bool CSpecStockDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#detail_list", TABLE_ROW_DBL_CLICK, &CSpecStockDetailWindow::OnDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CSpecStockDetailWindow::OnDoubleClick(const element&, void* prm) {
  // The event's own parameters are passed on, since they tell which row was clicked.
  stock_movement::OpenRowDocument(hwnd(), prm, stockout_ ? "StockoutDetailWindow" : "StockinDetailWindow");
  return true;
}

// Only the two derived classes are registered; the base has a protected constructor that needs the
// direction.
QV_REGISTER_WINDOW(CSpecStockinDetailWindow);
QV_REGISTER_WINDOW(CSpecStockoutDetailWindow);
