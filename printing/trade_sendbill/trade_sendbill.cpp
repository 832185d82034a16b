/*
 * Builds the preview of a run of delivery notes and prints it on request. OnParams loads the
 * orders into data_, prepares the templates the run needs and hands them to BuildSendBills in one
 * SendBillBuild. Sorting bills come in through hooks and combination sheets through a second
 * template, each only when the data calls for it. OnPrint then prints from the same data_ and
 * reports through the window result and the printed list of the request.
 */
#include "printing/trade_sendbill/trade_sendbill.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/sendbill_print/send_bill_pages.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPrintSendBillWindow::Registration() {
  static const WindowClassRegistration r{"PrintSendBillWindow",
                                         "CPrintSendBillWindow",
                                         L"trade/trade_print/trade_sendbill.html",
                                         L"发货单",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CPrintSendBillWindow::OnParams(SendBillPreviewRequest& request) {
  std::vector<int>* ids = std::get<0>(request.request);
  // A missing ID list or a failed load ends here without a message from this window.
  if (!ids || !LoadSendBillData(*ids, data_)) return;
  try {
    const element root = FindCtrl(this, L"body");
    SendBillTemplate tpl;
    // The templates are prepared before any bill is built, and if one of them fails the preview is
    // left without bills.
    if (!RenderSendBillTemplate(root, std::get<2>(request.request), request.pictureSize, &tpl)) return;
    const SendBillSortingHooks& hooks = GetSendBillSortingHooks();
    // Sorting bills need both groups in the data and a registered preview hook. The other two
    // hooks are optional and are tested before each call.
    const bool sorting = !data_.CollectGroups.empty() && hooks.preview;
    if (sorting && hooks.renderTemplate && !hooks.renderTemplate(root)) return;
    GoodsFitSheetTemplate fit;
    const bool sheets = !data_.FitRows.empty();
    if (sheets && !BuildGoodsFitDetailPage(root, &fit)) return;
    SendBillBuild build;
    build.tpl = &tpl;
    // Null tells the builder that there is no combination sheet template; fit is only filled when
    // FitRows has entries.
    build.fit = sheets ? &fit : nullptr;
    // This key and trade_bUse_Goods_Fit_Info are written by CSortBillSettingWindow. An absent key
    // counts as 0 here, the same default that dialog uses.
    build.ordersPerSortingBill = ReadLocalConfigInt("trade_SortbillIncludeSendCount", 0);
    build.fitSheets = ReadLocalConfigInt("trade_bUse_Goods_Fit_Info", 0) == 1;
    if (sorting) {
      const bool show = BasicTools::GetSysConfigInt("trade_sendbill_collect_single_bshowcollect") == 1;
      // The lambda captures local variables by reference, so it may only be called while
      // BuildSendBills runs and must not be kept beyond this method.
      build.sorting = [&](int group, const std::vector<int>&) { hooks.preview(root, data_, group, *ids, show); };
    }
    BuildSendBills(root, data_, *ids, build);
    // Runs after the last bill is built, and is skipped when an exception ends the build early.
    if (sorting && hooks.finish) hooks.finish();
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()) + L"订单信息加载失败，无法打印！", hwnd());
    win::SetFocus(hwnd());
  }
}

bool CPrintSendBillWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &CPrintSendBillWindow::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &CPrintSendBillWindow::OnPrinterSetting),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPrintSendBillWindow::OnPrint() {
  if (!params_ || !std::get<0>(params_->request)) return;
  // Has three outcomes: success closes with 1, a partial run closes with 0, and a failure before
  // the first printed order keeps the window open for another try. The printed list in the request
  // tells the last two apart.
  if (PrintSendBillsNow(data_, *std::get<0>(params_->request), std::get<1>(params_->request), hwnd(),
                        std::get<2>(params_->request), params_->pictureSize, &params_->printed))
    CloseWithResult(this, 1);
  // a run that stopped halfway: printing again would print the first orders twice
  else if (!params_->printed.empty())
    CloseWithResult(this, 0);
}

void CPrintSendBillWindow::OnPrinterSetting() {
  // Lives on the stack, which suffices for a modal call.
  int kind = kSendBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

QV_REGISTER_WINDOW(CPrintSendBillWindow);
