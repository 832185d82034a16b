/*
 * Registers the purchase-order log window and supplies the step that opens a logged order. The
 * hooks declared in the header are left for CPurchaseLogWindow to use.
 */
#include "statistics/purchase_order_log_detail/purchase_order_log_window.h"

#include "app/registry/window_registry.h"
#include "services/purchase_utils/purchase_params.h"

const WindowClassRegistration& CPurchaseOrderLogMgrWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseOrderLogMgrWindow",
                                         "CPurchaseOrderLogMgrWindow",
                                         L"statistic/sta_log_mgr/purchase_order_log_detail.html",
                                         L"采购单日志管理界面",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// Runs the order window modally over this one with parameters for "view"; params may live on the
// stack because the modal call returns only after that window ends.
int CPurchaseOrderLogMgrWindow::OpenDocument(int id) {
  json::value params = PurchaseUtils::OrderEditorParams(L"view", id);
  return RunWindowModalByName("PurchaseOrderWindow", hwnd(), &params, nullptr);
}

QV_REGISTER_WINDOW(CPurchaseOrderLogMgrWindow);
