/*
 * Previews a batch sorting bill and prints it on request. OnParams loads the rows, renders the
 * template into the page and fills the list; OnPrintClick later prints the same rows_, and only if
 * that whole chain succeeded. The window closes with 1 once printed and with 0 on cancel.
 */
#include "printing/record_sorter_print/record_sorter_print_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPrintRecordSorterWindow::Registration() {
  static const WindowClassRegistration r{"PrintRecordSorterWindow",
                                         "CPrintRecordSorterWindow",
                                         L"trade/trade_recordsorter/sorterbill_preprint.html",
                                         L"分拣单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CPrintRecordSorterWindow::OnParams(SortingBillRequest& request) {
  // Without ids or rows the page stays unfilled and loaded_ stays false, which blocks printing.
  if (!request.ids || !LoadBatchSortingRows(*request.ids, &rows_)) return;
  try {
    CollectBillTemplate tpl;
    if (!RenderSortingTemplate(FindCtrl(this, L"body"), &tpl)) return;
    const element list = FindCtrl(this, L"#trade_list");
    // A page without #trade_list has nowhere to put the bill, so it counts as not loaded.
    if (!list) return;
    FillBatchSortingBill(list, tpl, rows_, request.pickerName, request.collectNo, {});
    // Reached only after the fill, so an exception on the way leaves it false.
    loaded_ = true;
  } catch (const std::exception&) {
    ShowMessage(false, kSortingLoadFailed, hwnd());
  }
}

bool CPrintRecordSorterWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPrintRecordSorterWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &W::OnPrinterSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPrintRecordSorterWindow::OnPrintClick() {
  if (!params_ || !params_->ids) return;
  // a bill that did not load is not printed empty
  if (!loaded_) return ShowMessage(false, kSortingLoadFailed, hwnd());
  // Picker name, collect number and rows are those the preview was filled with. A failed print
  // keeps the window open.
  if (PrintBatchSortingBill(params_->list, params_->pickerName, *params_->ids, params_->collectNo, rows_, hwnd()))
    CloseWithResult(this, 1);
}

void CPrintRecordSorterWindow::OnPrinterSetting() {
  // The sorting bill goes by the printer of the single collect bill, so that row is the one opened
  // for editing.
  int kind = kSingleCollectBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

void CPrintRecordSorterWindow::OnCancel() {
  CloseWithResult(this, 0);
}

QV_REGISTER_WINDOW(CPrintRecordSorterWindow);
