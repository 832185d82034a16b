/*
 * Registers the purchase ledger window and its page; everything else comes from
 * CPurchaseReportWindow, which the constructor in the header gives sta_purchase::kLedger.
 */
#include "statistics/purchase_detail/purchase_detail_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CPurchaseDetailWindow::Registration() {
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  static const WindowClassRegistration r{"goods_purchase_detail",
                                         "CPurchaseDetailWindow",
                                         L"statistic/sta_purchase/purchase_detail.html",
                                         L"采购明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CPurchaseDetailWindow);
