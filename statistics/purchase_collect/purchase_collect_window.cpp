/*
 * Registers the purchase summary window; the base CPurchaseReportWindow is set up for this report
 * by the sta_purchase::kCollect that the header's constructor passes.
 */
#include "statistics/purchase_collect/purchase_collect_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CPurchaseCollectWindow::Registration() {
  // The registered name does not follow the class name here, so the two strings are not
  // interchangeable.
  static const WindowClassRegistration r{"goods_purchase_collect",
                                         "CPurchaseCollectWindow",
                                         L"statistic/sta_purchase/purchase_collect.html",
                                         L"采购汇总账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CPurchaseCollectWindow);
