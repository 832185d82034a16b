// The context menu of the outsourced order lists: which items an order offers, and
// check, resubmit, reject, cancel, resume, mark completed and a new inbound order.
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/stock_utils/outer_stock_orders.h"
#include "stock/common/document_saves.h"
#include "stock/common/outerstock_order_list.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;

namespace {
constexpr std::size_t kMostOrders = 30;

bool Done(const StockCmdResult& r) {
  const json::value ok = r.get_item("success");
  return ok.is_bool() ? ok.get(false) : ok.is_int() && ok.get(0) != 0;
}
}  // namespace

struct COuterStockOrderListWindow::StateChange {
  const wchar_t* question;
  std::vector<int> allowed;
  const char* sql;
  const wchar_t* log;
  const wchar_t* refusal;
};

bool COuterStockOrderListWindow::OnMenuRequest(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!Setup().menuByState || !p || !p->he || p->he.get_attribute(L"id", L"") != L"purchase_menu") return false;
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  const element row = rows.empty() ? element() : rows.front();
  auto attr = [&](const wchar_t* name) { return row ? row.get_attribute_int(name, 0) : 0; };
  const std::array<bool, 8> on = outerstock_order_list::MenuEnabling(
      attr(L"data-OuterStatus"), attr(L"data-StockStatus"), attr(L"data-OuterType"), attr(L"data-OuterSubType"));
  for (std::size_t i = 0; i < on.size(); ++i) stock_lines::EnableMenuItem(p->he, outerstock_order_list::kMenuItems[i], on[i]);
  return true;
}

void COuterStockOrderListWindow::OnCheck() {
  const std::vector<int> ids = TakeAll();
  if (ids.empty()) return Tell(L"请选择需要审核的单据");
  if (ids.size() > kMostOrders) return Tell(L"选择的单据过多，请重新选择");
  try {
    const StockCmdResult r = StockUtils::CheckOuterStockOrders(BasicTools::GetCurrentUserId(), hwnd(), ids);
    if (!Done(r)) Tell(r.get_item("msg").to_string());
  } catch (const std::exception&) {
    Tell(L"未知错误！");
  }
  RefreshLists();
}

void COuterStockOrderListWindow::OnResubmit() {
  const std::vector<int> ids = TakeAll();
  if (ids.empty()) return Tell(L"请选择需要重新递交的单据");
  if (ids.size() > kMostOrders) return Tell(L"选择的单据过多，请重新选择");
  try {
    const StockCmdResult r = StockUtils::SubmitOuterStockOrders(hwnd(), ids, BasicTools::GetCurrentUserId());
    if (!Done(r)) Tell(r.get_item("msg").to_string());
  } catch (const std::exception&) {
    Tell(L"未知错误");
  }
  RefreshLists();
}

void COuterStockOrderListWindow::OnReject() { Reject(0); }
void COuterStockOrderListWindow::OnForcedReject() { Reject(1); }

void COuterStockOrderListWindow::Reject(int force) {
  const int id = TakeSingle();
  if (id == 0) return;
  if (!stock_lines::Ask(hwnd(), force ? L"确定执行强制驳回审核?" : L"确定驳回审核?")) return;
  try {
    const StockCmdResult r =
        StockUtils::RejectOuterStockOrderCheck(hwnd(), id, BasicTools::GetCurrentUserId(), force);
    if (!Done(r)) {
      Tell(r.get_item("msg").to_string());
      // Told unknown: the list shows what the database holds now.
      if (!r.get_item("unknown").get(false)) return;
    }
  } catch (const std::exception&) {
    return Tell(L"未知错误！");
  }
  RefreshLists();
}

void COuterStockOrderListWindow::ChangeState(const StateChange& change) {
  const int id = TakeSingle();
  if (id == 0) return;
  if (!stock_lines::Ask(hwnd(), change.question)) return;
  bool refused = false;
  // This change's log line, written in its transaction: there, all of the change is.
  long long logLine = 0;
  const db::GuardedResult g = db::GuardedChange(
      "outsourced order state",
      [&] {
        refused = false;
        logLine = 0;
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        int orderId = id;
        soci::row r;
        // Locked until the change commits: a check running meanwhile waits, so the state
        // read here is the one the change leaves behind.
        RunSql(s, "SELECT OuterStatus FROM g_outerstock_order WHERE OrderID=:OrderID FOR UPDATE"), soci::into(r),
            soci::use(orderId);
        const int state = s.got_data() && r.size() > 0 ? static_cast<int>(db::CellInt(r, 0, -1)) : -1;
        bool allowed = false;
        for (int a : change.allowed) allowed = allowed || a == state;
        if (!allowed) {
          refused = true;
          return;
        }
        int op = BasicTools::GetCurrentUserId();
        RunSql(s, change.sql), soci::use(op), soci::use(orderId);
        StockUtils::InsertOuterStockOrderLog(id, change.log, op);
        logLine = BasicTools::GetLastInsertId();
        guard.Commit();
      },
      [&] {
        if (logLine <= 0) return false;
        long long n = 0, line = logLine;
        int orderId = id;
        RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_outerstock_orderlog WHERE RecID=:RecID AND OrderID=:OrderID"),
            soci::into(n), soci::use(line), soci::use(orderId);
        return n > 0;
      });
  if (g.outcome == db::GuardedOutcome::kDone && !g.readBack && refused) return Tell(change.refusal);
  const stock_saves::SaveTold told =
      stock_saves::TellSaveOutcome(hwnd(), g, L"", L"网络中断，操作未完成，已重新连接，请重试", L"未知错误！");
  if (told == stock_saves::SaveTold::kSaved || told == stock_saves::SaveTold::kUnknown) RefreshLists();
}

void COuterStockOrderListWindow::OnCancel() {
  ChangeState({L"确定取消单据?", {0, 1, 3},
               "UPDATE g_outerstock_order SET OuterStatus=12,OperatorID=:OperatorID WHERE OrderID=:OrderID",
               L"取消委外出入库单", L"所选单据不是待审核、待递交或递交失败状态！无法取消！"});
}

void COuterStockOrderListWindow::OnResume() {
  ChangeState({L"确定恢复单据?", {12},
               "UPDATE g_outerstock_order SET OuterStatus=0,OperatorID=:OperatorID WHERE OrderID=:OrderID",
               L"恢复委外出入库单", L"所选单据不是已取消状态！无法恢复！"});
}

void COuterStockOrderListWindow::OnComplete() {
  ChangeState({Setup().completeQuestion, {14},
               "UPDATE g_outerstock_order SET OuterStatus=13,OperatorID=:OperatorID WHERE OrderID=:OrderID",
               L"委外出入库单标记为已完成", L"所选单据不是部分执行状态！无法进行状态修改！"});
}

void COuterStockOrderListWindow::OnNewInbound() {
  const int id = TakeSingle();
  if (id == 0) return;
  json::value param = json::value::make_map();
  param.set_item("OrderID", json::value(id));
  param.set_item("ReadOnly", json::value(1));
  param.set_item("NewByOrder", json::value(1));
  if (RunWindowModalByName("OuterStockOrderNewWindow", hwnd(), &param, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}
