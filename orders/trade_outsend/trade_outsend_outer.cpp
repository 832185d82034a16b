// Per-order operations at the outer systems: send back to review after cancelling
// outside (at most 30), submit (at most 50), and cancelling 物流宝 orders in the system
// alone. Each order is checked against its stored outer state first; an order that
// changed is named once and counts neither as done nor as failed.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_outsend/trade_outsend_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/outsourced_commands.h"
#include "services/trade_utils/trade_dialogs.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_types.h"

using htmlayout::dom::element;
using trade_outsend::OuterRow;

namespace {

constexpr std::size_t kOutSendRevertLimit = 30;
constexpr std::size_t kOutSendDeliverLimit = 50;

bool OutSendSucceeded(const json::value& result) {
  const json::value flag = result.get_item("bSuccess");
  return flag.is_bool() ? flag.get(false) : ValueToInt(flag, 0) != 0;
}

}  // namespace

void CTradeOutSendWindow::AddOuterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeOutSendWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_returntocheck", MENU_ITEM_CLICK, &W::OnRevertOuterTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_deliver", MENU_ITEM_CLICK, &W::OnDeliverOuterTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_wlb_cancel", MENU_ITEM_CLICK, &W::OnCancelWlbTrades),
  });
}

bool CTradeOutSendWindow::CheckOuterStatusUnchanged(const OuterRow& row) {
  int stored = -1;
  try {
    ForEachServerRow(
        "SELECT OuterTradeStatus FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          stored = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {db::SqlValue(row.tradeId)});
  } catch (const std::exception&) {
    ShowMessage(false, L"订单校验异常!", hwnd());
    return false;
  }
  if (stored == row.state) return true;
  ShowMessage(false, L"订单状态已改变，请先刷新页面", hwnd());
  return false;
}

void CTradeOutSendWindow::OnRevertOuterTrades() {
  const std::vector<OuterRow> rows = ChosenRows();
  if (rows.size() > kOutSendRevertLimit) {
    ShowMessage(false, L"单次选择的订单过多，请不要超过三十条", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeUtils::ChooseRevertCheckReason(hwnd(), reason)) return;
  CErrorList report(L"订单驳回错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  std::vector<int> cancelled, failed;
  for (const OuterRow& r : rows) {
    if (!CheckOuterStatusUnchanged(r)) continue;
    const json::value result = TradeUtils::CancelOutsourcedTrade(r.tradeId);
    if (OutSendSucceeded(result)) {
      cancelled.push_back(r.tradeId);
    } else {
      report.AddRow(r.tradeNo, result.get_item("ErrorMsg").get(L""));
      failed.push_back(r.tradeId);
    }
  }
  bool refusedByReview = false;
  try {
    if (!cancelled.empty()) {
      TradeUtils::InsertTradeLogBatch(cancelled, L"撤销外部订单");
      ForEachServerRow(
          "call SP_REVERT_CHECK_TRADES(:CurrentUserID,:Reason,:TradeIDs,:NeedCheckLock)",
          [&](const soci::row& r) {
            const TradeErrorRow row = TradeBatch::ReadRefusedRow(r);
            report.AddRow(row.at(0), row.at(1));
            refusedByReview = true;
            return true;
          },
          {db::SqlValue(BasicTools::GetCurrentUserId()), db::SqlValue(qv::WideToUtf8(reason)),
           db::SqlValue(JoinIntsA(",", cancelled)), db::SqlValue(0)});
    }
    if (!failed.empty()) TradeUtils::InsertTradeLogBatch(failed, L"外部订单撤销失败");
    if (!failed.empty() || refusedByReview) ShowErrorList(report, hwnd());
    if (!cancelled.empty()) RefreshAfterOuterOp();
  } catch (const std::exception&) {
    ShowMessage(false, L"驳回过程出现异常", hwnd());
  }
}

void CTradeOutSendWindow::OnDeliverOuterTrades() {
  const std::vector<OuterRow> rows = ChosenRows();
  if (rows.size() > kOutSendDeliverLimit) {
    ShowMessage(false, L"单次选择的订单过多，请不要超过五十条", hwnd());
    return;
  }
  CErrorList report(L"订单递交错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  std::vector<int> submitted, failed;
  for (const OuterRow& r : rows) {
    if (!CheckOuterStatusUnchanged(r)) continue;
    const json::value result = TradeUtils::DeliverOutsourcedTrade(r.tradeId);
    if (OutSendSucceeded(result)) {
      submitted.push_back(r.tradeId);
    } else {
      report.AddRow(r.tradeNo, result.get_item("ErrorMsg").get(L""));
      failed.push_back(r.tradeId);
    }
  }
  try {
    if (!submitted.empty()) TradeUtils::InsertTradeLogBatch(submitted, L"成功递交外部订单");
    if (!failed.empty()) TradeUtils::InsertTradeLogBatch(failed, L"外部订单递交失败");
    if (!submitted.empty()) ShowMessage(false, L"递交完成", hwnd());
    if (!failed.empty()) ShowErrorList(report, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"插入日志出错", hwnd());
  }
  RefreshAfterOuterOp();
}

void CTradeOutSendWindow::OnCancelWlbTrades() {
  std::vector<OuterRow> rows;
  for (const element& row : tradeList_ ? tradeList_.select_all(L":root > tr:checked") : std::vector<element>{})
    rows.push_back(trade_outsend::ReadOuterRow(row));
  if (rows.empty()) {
    ShowMessage(false, L"请选择要取消的订单", hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), L"确认取消选中的订单？")) return;
  CErrorList report(L"错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  std::vector<const OuterRow*> kept;
  for (const OuterRow& r : rows) {
    if (r.kind != trade_outsend::kKindWlb)
      report.AddRow(r.tradeNo, L"订单不为物流宝");
    else if (r.state != 10 && r.state != 6)
      report.AddRow(r.tradeNo, L"订单状态不对");
    else
      kept.push_back(&r);
  }
  if (kept.empty()) {
    if (!report.Rows.empty()) ShowErrorList(report, hwnd());
    return;
  }
  try {
    // An order cancels only while its kind and state still qualify, and its log row
    // goes with it.
    CTransactionGuard guard(CreateDbConnection());
    std::vector<int> changed;
    for (const OuterRow* r : kept) {
      const long long n = ExecuteCountingRows(
          *CreateDbConnection(),
          "UPDATE g_trade_tradelist t LEFT JOIN g_cfg_warehouselist w ON w.WarehouseID=t.WarehouseID "
          "SET t.TradeStatus=0 WHERE t.TradeID=:TradeID AND t.TradeStatus=10 AND t.OuterTradeStatus IN (6,10) "
          "AND (w.WarehouseID IS NULL OR w.WarehouseType=2)",
          {db::SqlValue(r->tradeId)});
      if (n > 0)
        changed.push_back(r->tradeId);
      else
        report.AddRow(r->tradeNo, L"订单状态已改变，请先刷新页面");
    }
    TradeUtils::InsertTradeLogBatch(changed, L"物流宝订单取消");
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
  RefreshAfterOuterOp();
}
