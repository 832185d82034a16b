/*
 * Shows one collect bill for a set of orders in a modal window and prints it on request. Opening
 * loads the goods rows, renders the template, fills the page and then draws the bill's number.
 * Printing hands over those same rows and that number, so both must be in place before the button
 * is used.
 */
#include "printing/sendbill_collect/sendbill_collect_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

const WindowClassRegistration& CSendBillCollectWindow::Registration() {
  static const WindowClassRegistration r{"SendBillCollectWindow",
                                         "CSendBillCollectWindow",
                                         L"trade/trade_print/sendbill_collect.html",
                                         L"配货汇总",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CSendBillCollectWindow::OnParams(PrintRequestRecord& request) {
  std::vector<int>* ids = std::get<0>(request);
  // Without ids or goods the page stays unfilled and no collect number is drawn.
  if (!ids || !LoadCollectGoods(*ids, &rows_)) return;
  try {
    CollectBillTemplate tpl;
    if (!RenderCollectTemplate(FindCtrl(this, L"body"), &tpl)) return;
    const element list = FindCtrl(this, L"#trade_list");
    FillCollectPage(list, tpl, rows_, L"", BasicTools::GetSysConfigInt("trade_sendbill_collect_bshowcollect") == 1);
    // the number is drawn once the rows are in place, as the bill shows it
    collectNo_ = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"PrintCollectNO");
    // Takes the last child of the list as the bill just filled, so this has to follow
    // FillCollectPage with nothing appended in between. With one child the index is 1 - 1 = 0.
    const element filled = list.child(list.children_count() - 1);
    SetBillHeaderValue(filled, L"PrintCollectNO", collectNo_);
    SetBillHeaderValue(filled, L"OrderNO", collectNo_);
  } catch (const std::exception&) {
    ShowMessage(false, kCollectLoadFailed, hwnd());
    win::SetFocus(hwnd());
  }
}

bool CSendBillCollectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSendBillCollectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &W::OnPrinterSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSendBillCollectWindow::OnPrintClick() {
  // The id list is reached through a pointer in the request, so both the request and that pointer
  // are checked first.
  if (!params_ || !std::get<0>(*params_)) return;
  // After a failed print the window stays open, and another try uses the same collect number.
  if (PrintCollectBillNow(std::get<1>(*params_), rows_, *std::get<0>(*params_), collectNo_, hwnd()))
    CloseWithResult(this, 1);
}

void CSendBillCollectWindow::OnPrinterSetting() {
  int kind = kCollectBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

void CSendBillCollectWindow::OnCancel() {
  // 1 is kept for a printed bill, so cancelling ends with 0.
  CloseWithResult(this, 0);
}

QV_REGISTER_WINDOW(CSendBillCollectWindow);
