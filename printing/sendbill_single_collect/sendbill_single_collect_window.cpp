/*
 * Previews the sorting bills of a set of orders in a modal window and prints them from the same
 * groups. Opening loads the groups, renders one template and builds the pages of each group into a
 * single list. The print button passes the loaded groups on without loading them again.
 */
#include "printing/sendbill_single_collect/sendbill_single_collect_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

const WindowClassRegistration& CSendBillSingleCollectWindow::Registration() {
  static const WindowClassRegistration r{"SendBillSingleCollectWindow",
                                         "CSendBillSingleCollectWindow",
                                         L"trade/trade_print/sendbill_single_collect.html",
                                         L"分单汇总",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CSendBillSingleCollectWindow::OnParams(PrintRequestRecord& request) {
  std::vector<int>* ids = std::get<0>(request);
  // Loading comes before any rendering, so a template that fails afterwards still leaves groups_
  // filled.
  if (!ids || !LoadSortingGroups(*ids, &groups_)) return;
  try {
    CollectBillTemplate tpl;
    if (!RenderSortingTemplate(FindCtrl(this, L"body"), &tpl)) return;
    // Read once before the loop, so all groups of the preview follow the same setting.
    const bool sumRow = BasicTools::GetSysConfigInt("trade_sendbill_collect_single_bshowcollect") == 1;
    // All groups share this list and the one template; each call adds its group's rows under that
    // group's own number.
    const element list = FindCtrl(this, L"#trade_list");
    // the preview names the first picker of the whole bill on every group
    for (const auto& [index, group] : groups_)
      BuildSortingPages(group.rows, tpl.rowTemplate, list, tpl.block, group.collectNo, *ids, sumRow);
  } catch (const std::exception&) {
    ShowMessage(false, kCollectLoadFailed, hwnd());
  }
}

bool CSendBillSingleCollectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSendBillSingleCollectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &W::OnPrinterSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSendBillSingleCollectWindow::OnPrintClick() {
  // Both the request and the id list it points to may be absent, and printing needs the two.
  if (!params_ || !std::get<0>(*params_)) return;
  // Closes only on success; otherwise the preview and its groups stay for another try.
  if (PrintSortingBillsNow(std::get<1>(*params_), groups_, *std::get<0>(*params_), hwnd()))
    CloseWithResult(this, 1);
}

void CSendBillSingleCollectWindow::OnPrinterSetting() {
  int kind = kSingleCollectBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

void CSendBillSingleCollectWindow::OnCancel() {
  // Only closes the window: the places stored while loading are not taken back.
  CloseWithResult(this, 0);
}

QV_REGISTER_WINDOW(CSendBillSingleCollectWindow);
