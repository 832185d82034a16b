/*
 * Previews stock bills and prints them, with one shared base window for stock-in, stock-out and
 * transfer documents. The derived windows differ only in their registration and in KindId(), which
 * selects the StockBillKind used for loading, layout and printing. OnParams loads the documents
 * into data_, builds the layout and fills the pages; the print button later works from the same
 * data_. loaded_ connects the two steps and keeps the button from printing after a failed load.
 */
#include "printing/stock_print/stock_print_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

// Works in a fixed order: the documents first, then the layout from the page body, then the pages,
// which need both. Each early return leaves loaded_ false, and the user learns of it at the latest
// when pressing print.
void CStockBillPrintWindow::OnParams(PrintRequestRecord& request) {
  const StockBillKind& kind = StockBillKindOf(KindId());
  std::vector<int>* ids = std::get<0>(request);
  if (!ids || !LoadStockBillData(kind, *ids, data_)) return;
  try {
    RenderedDocumentTemplate tpl;
    if (!BuildStockBillLayout(kind, FindCtrl(this, L"body"), &tpl)) return;
    FillStockBillPages(kind, data_, *ids, tpl, FindCtrl(this, L"#trade_list"));
    // Set last, so an exception while building or filling the pages leaves it false.
    loaded_ = true;
  } catch (const std::exception&) {
    ShowMessage(false, kStockBillLoadFailed, hwnd());
    win::SetFocus(hwnd());
  }
}

bool CStockBillPrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockBillPrintWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &W::OnPrinterSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CStockBillPrintWindow::OnPrintClick() {
  // The ID list is reached through a pointer in the request and is read again here, so it has to
  // stay alive as long as the window is open.
  if (!params_ || !std::get<0>(*params_)) return;
  // pages from a failed load would print with empty values
  if (!loaded_) {
    ShowMessage(false, kStockBillLoadFailed, hwnd());
    win::SetFocus(hwnd());
    return;
  }
  // When printing reports false the window stays open with its data, and the user can try again or
  // cancel.
  if (PrintStockBillPages(StockBillKindOf(KindId()), data_, hwnd(), *std::get<0>(*params_)))
    CloseWithResult(this, 1);
}

void CStockBillPrintWindow::OnCancel() { CloseWithResult(this, 2); }

void CStockBillPrintWindow::OnPrinterSetting() {
  int kind = kOtherBillPrinter;
  // The address of a local variable is enough because the call is modal and returns before kind
  // goes out of scope.
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

const WindowClassRegistration& CStockinPrintWindow::Registration() {
  static const WindowClassRegistration r{"StockinPrintWindow", "CStockinPrintWindow",
                                         L"Stock/stock_print/stockin_print.html", L"打印入库单", 900, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& CStockoutPrintWindow::Registration() {
  static const WindowClassRegistration r{"StockoutPrintWindow", "CStockoutPrintWindow",
                                         L"Stock/stock_print/stockout_print.html", L"打印出库单", 900, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& CStockTransferPrintWindow::Registration() {
  static const WindowClassRegistration r{"StockTransferPrintWindow", "CStockTransferPrintWindow",
                                         L"Stock/stock_print/stock_transfer_print.html", L"打印调拨单", 900, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

QV_REGISTER_WINDOW(CStockinPrintWindow);
QV_REGISTER_WINDOW(CStockoutPrintWindow);
QV_REGISTER_WINDOW(CStockTransferPrintWindow);
