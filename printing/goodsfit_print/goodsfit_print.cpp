/*
 * Prints combination-pack detail sheets directly or through a preview window, as a local switch
 * decides. The direct way loads the two maps and prints them in one call. The preview loads the
 * same maps in OnParams, fills one sheet per id, and prints from the maps when the button is
 * clicked. Loading, page building and printing are left to the goods_fit_sheet functions, so both
 * ways share them.
 */
#include "printing/goodsfit_print/goodsfit_print.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

bool PrintGoodsFitDetail(std::vector<int>& ids, win::HWND owner) {
  if (ReadPrintPreviewSwitch("goods_fit_print_Preview") != 0) {
    PrintRequestRecord request;
    // The record carries a pointer to the caller's ids, not a copy. It stays valid because the
    // window runs modally inside this call.
    std::get<0>(request) = &ids;
    std::get<2>(request) = -1;
    return RunWindowModalByName("GoodsFitPrintWindow", owner, &request, nullptr) == 1;
  }
  GoodsFitInfoMap info;
  GoodsFitDetailMap detail;
  if (!LoadGoodsFitPrintData(ids, info, detail)) return false;
  return PrintGoodsFitDetailNow(info, detail, owner, ids);
}

const WindowClassRegistration& CGoodsFitPrintWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitPrintWindow",
                                         "CGoodsFitPrintWindow",
                                         L"goods_mgr/goods_fit/goodsfit_print.html",
                                         L"组合装详单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CGoodsFitPrintWindow::OnParams(PrintRequestRecord& request) {
  std::vector<int>* ids = std::get<0>(request);
  // A request without ids, or a failed load, leaves the preview empty.
  if (!ids || !LoadGoodsFitPrintData(*ids, info_, detail_)) return;
  try {
    GoodsFitSheetTemplate tpl;
    if (!BuildGoodsFitDetailPage(FindCtrl(this, L"body"), &tpl)) return;
    element list = FindCtrl(this, L"#trade_list");
    // The page supplies one block and one row template; both are reused for each id, so the sheets
    // follow the order of the ids.
    for (int id : *ids) FillGoodsFitDetailSheet(list, tpl.block, id, detail_, tpl.rowTemplate, info_);
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()) + L"组合装信息加载失败，无法打印！", hwnd());
  }
}

bool CGoodsFitPrintWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &CGoodsFitPrintWindow::OnPrintClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK,
               &CGoodsFitPrintWindow::OnPrinterSetting),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsFitPrintWindow::OnPrintClick() {
  // Both the request and its id pointer may be null, so they are tested before the pointer is
  // followed. A failed print keeps the window open.
  if (params_ && std::get<0>(*params_) &&
      PrintGoodsFitDetailNow(info_, detail_, hwnd(), *std::get<0>(*params_)))
    CloseWithResult(this, 1);
}

void CGoodsFitPrintWindow::OnPrinterSetting() {
  // the sheets share the delivery notes' printer
  int kind = kSendBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

QV_REGISTER_WINDOW(CGoodsFitPrintWindow);
