/*
 * Loads the bills of the chosen returns once on opening, lays them out as a preview and prints
 * from that same data. OnParams fills data_ and sets loaded_ only when every step has worked;
 * OnPrintClick relies on both. Printing therefore needs a completed load first.
 */
#include "purchase/purchase_returnbill/print_return_bill_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPrintReturnBillWindow::Registration() {
  static const WindowClassRegistration r{"PrintReturnBillWindow",
                                         "CPrintReturnBillWindow",
                                         L"purchase/purchase_return/purchase_returnbill.html",
                                         L"采购退货单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CPrintReturnBillWindow::OnParams(std::vector<int>& ids) {
  try {
    RenderedDocumentTemplate tpl;
    // The layout is built only if the data has loaded. loaded_ is set last, so an exception while
    // filling leaves it false too. A plain false shows no message, only the disabled button.
    if (LoadReturnBillData(ids, &data_) && BuildReturnBillLayout(FindCtrl(this, L"body"), &tpl)) {
      FillReturnBills(FindCtrl(this, L"#trade_list"), tpl, data_, ids);
      loaded_ = true;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"订单信息加载失败，无法打印！", hwnd());
  }
  // A preview that shows nothing offers nothing to print.
  if (!loaded_)
    if (element print = FindCtrl(this, L"#btn_print")) print.set_state(htmlayout::STATE_DISABLED, 0);
}

bool CPrintReturnBillWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &CPrintReturnBillWindow::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &CPrintReturnBillWindow::OnPrinterSetting),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPrintReturnBillWindow::OnPrintClick() {
  // What failed to load is not printed blank.
  if (!params_ || !loaded_) return;
  // Closes with 1 only when printing reports success; otherwise the preview stays open for another
  // try.
  if (PrintReturnBillsDirect(data_, *params_, hwnd())) CloseWithResult(this, 1);
}

void CPrintReturnBillWindow::OnPrinterSetting() {
  // Passed by address to a modal window, which returns before the local goes away.
  int kind = kReturnBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

QV_REGISTER_WINDOW(CPrintReturnBillWindow);
