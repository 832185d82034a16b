/*
 * Connects the arrival-order log to its document window. OpenDocument looks up the order's bUseSN
 * flag first, because the order window receives it as a parameter together with the ID and the
 * view mode.
 */
#include "statistics/purchase_aorder_log_detail/purchase_aorder_log_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"

const WindowClassRegistration& CPurchaseAOrderLogMgrWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAOrderLogMgrWindow",
                                         "CPurchaseAOrderLogMgrWindow",
                                         L"statistic/sta_log_mgr/purchase_aorder_log_detail.html",
                                         L"到货单日志管理界面",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

int CPurchaseAOrderLogMgrWindow::OpenDocument(int id) {
  int useSn = 0;
  try {
    // SOCI throws when it fetches NULL without an indicator; with one, a NULL flag is simply
    // opened as 0.
    soci::indicator ind = soci::i_ok;
    RunSql(*CreateDbConnection(), "SELECT bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID"),
        soci::use(id), soci::into(useSn, ind);
    if (ind == soci::i_null) useSn = 0;
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    // A failed lookup returns 0 without opening the order; otherwise the modal window's own result
    // is returned.
    return 0;
  }
  json::value params = json::value::make_map();
  params.set_item("type", json::value(L"view"));
  params.set_item("order_id", json::value(id));
  params.set_item("use_sn", json::value(useSn));
  return RunWindowModalByName("PurchaseAOrderWindow", hwnd(), &params, nullptr);
}

QV_REGISTER_WINDOW(CPurchaseAOrderLogMgrWindow);
