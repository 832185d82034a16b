// The picker of uncounted stocktaking sheets.
#include "stock/stock_pd_select/stock_pd_select_window.h"

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

const WindowClassRegistration& CStockPdSelectWindow::Registration() {
  static const WindowClassRegistration r{"StockPdSelectWindow", "CStockPdSelectWindow",
                                         L"Stock/stock_pd/stock_pd_select.html", L"选择盘点单", 800, 600,
                                         0x90CF0000, 0x90CF0000, 0};
  return r;
}

// Keeps the address of the caller's int without owning it, so that int has to outlive the modal
// run. With a null param a choice still closes the window with 1, but no id is written.
void CStockPdSelectWindow::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  chosen_ = static_cast<int*>(param);
}

bool CStockPdSelectWindow::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPdSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pd_list", TABLE_ROW_DBL_CLICK, &W::OnChoose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// A double click outside the rows shows a hint and leaves the window open.
bool CStockPdSelectWindow::OnChoose(const htmlayout::dom::element&, void* prm) {
  const htmlayout::dom::element row = stock_documents_list::EventRow(prm);
  if (!row) {
    stock_lines::Tell(hwnd(), L"请选择盘点单");
    return true;
  }
  // Written before the close, because the caller reads the int once the modal run returns 1.
  if (chosen_) *chosen_ = stock_documents_list::RowId(row);
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CStockPdSelectWindow);
