// Direct send, return to review and submission to the logistics warehouse: each sorts
// the chosen orders by kind and outer state, sends each group in one request and
// reports the refused orders in one list.
#include <soci/soci.h>

#include <exception>
#include <set>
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
#include "services/trade_utils/trade_types.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;
using trade_outsend::OuterGroup;
using trade_outsend::OuterOp;
using trade_outsend::OuterRow;

namespace {

constexpr const wchar_t kOutSendRevertReason[] = L"物流宝驳回审核";

struct OutSendGroups {
  std::vector<int> consign, direct, review, cancel, stockout, local, submit;
  std::vector<const OuterRow*> localRows;
};

OutSendGroups SortOutSendRows(OuterOp op, const std::vector<OuterRow>& rows, CErrorList& report) {
  OutSendGroups g;
  for (const OuterRow& r : rows) {
    const trade_outsend::OuterSort s = trade_outsend::SortOuterOrder(op, r.kind, r.state);
    switch (s.group) {
      case OuterGroup::Refused:
        report.AddRow(r.tradeNo, s.reason);
        break;
      case OuterGroup::Consign:
        g.consign.push_back(r.tradeId);
        break;
      case OuterGroup::Direct:
        g.direct.push_back(r.tradeId);
        break;
      case OuterGroup::Review:
        g.review.push_back(r.tradeId);
        break;
      case OuterGroup::CancelStockout:
        g.stockout.push_back(r.tradeId);
        [[fallthrough]];
      case OuterGroup::Cancel:
        g.cancel.push_back(r.tradeId);
        break;
      case OuterGroup::Local:
        g.local.push_back(r.tradeId);
        g.localRows.push_back(&r);
        break;
      case OuterGroup::Submit:
        g.submit.push_back(r.tradeId);
        break;
    }
  }
  return g;
}

bool OutSendCommandFailed(const json::value& result) { return result.get_item("bFalse").get(0) == 1; }
std::wstring OutSendCommandText(const json::value& result) { return result.get_item("ErrorMsg").get(L""); }

// The refused orders of a procedure's result rows go into the report.
void RunOutSendReportingCall(const char* sql, const db::SqlValues& values, CErrorList& report) {
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        const TradeErrorRow row = TradeBatch::ReadRefusedRow(r);
        report.AddRow(row.at(0), row.at(1));
        return true;
      },
      values);
}

std::string OutSendIdsA(const std::vector<int>& ids) { return JoinIntsA(",", ids); }

}  // namespace

void CTradeOutSendWindow::AddBatchEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeOutSendWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_direct_send", BUTTON_CLICK, &W::OnDirectSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_trade_direct_send", MENU_ITEM_CLICK, &W::OnDirectSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_trade_tochk", MENU_ITEM_CLICK, &W::OnReturnToCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_towlb", MENU_ITEM_CLICK, &W::OnSubmitToWlb),
  });
}

std::vector<OuterRow> CTradeOutSendWindow::ChosenRows() const {
  std::vector<OuterRow> out;
  for (const element& row : TradeBatch::CheckedRows(tradeList_)) out.push_back(trade_outsend::ReadOuterRow(row));
  return out;
}

void CTradeOutSendWindow::OnDirectSend() {
  const std::vector<OuterRow> rows = ChosenRows();
  if (rows.empty()) {
    ShowMessage(false, L"请选择要委外发货的订单!", hwnd());
    return;
  }
  CErrorList report(L"委外订单委外发货错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  const OutSendGroups g = SortOutSendRows(OuterOp::DirectSend, rows, report);
  if (!g.consign.empty()) {
    const json::value r = TradeUtils::ConsignWmsTrades(TradeBatch::IdText(g.consign));
    // The direct group waits until the consignment has gone through.
    if (OutSendCommandFailed(r)) {
      ShowMessage(false, OutSendCommandText(r), hwnd());
      RefreshAfterOuterOp();
      return;
    }
  }
  try {
    if (!g.direct.empty())
      RunOutSendReportingCall("CALL SP_TRADE_DIRECT_OUTSEND(@P_PassCount,:P_TradeIDS,:P_OperatorID)",
                       {db::SqlValue(OutSendIdsA(g.direct)), db::SqlValue(BasicTools::GetCurrentUserId())}, report);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
  RefreshAfterOuterOp();
}

void CTradeOutSendWindow::OnReturnToCheck() {
  const std::vector<OuterRow> rows = ChosenRows();
  if (rows.empty()) {
    ShowMessage(false, L"请选择要转入待审核的订单!", hwnd());
    return;
  }
  CErrorList report(L"委外订单转入审核错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  const OutSendGroups g = SortOutSendRows(OuterOp::ReturnToCheck, rows, report);
  if (!g.cancel.empty()) {
    const json::value r = TradeUtils::CancelWmsTrades(TradeBatch::IdText(g.cancel));
    if (OutSendCommandFailed(r)) ShowMessage(false, OutSendCommandText(r), hwnd());
  }
  try {
    const int user = BasicTools::GetCurrentUserId();
    if (!g.stockout.empty())
      RunOutSendReportingCall("CALL SP_CANCEL_STOCKOUT_OUTERTRADE(:TradeIDs,:OperatorID)",
                       {db::SqlValue(OutSendIdsA(g.stockout)), db::SqlValue(user)}, report);
    // A list bound as one value is one text: FIND_IN_SET finds each of its ids.
    std::vector<int> toReview;
    if (!g.cancel.empty())
      ForEachServerRow(
          "SELECT TradeID FROM g_trade_tradelist WHERE FIND_IN_SET(TradeID, :TradeIDs) AND OuterTradeStatus = 2",
          [&](const soci::row& r) {
            toReview.push_back(static_cast<int>(db::CellInt(r, 0)));
            return true;
          },
          {db::SqlValue(OutSendIdsA(g.cancel))});
    toReview.insert(toReview.end(), g.review.begin(), g.review.end());
    // The procedure reads the revert options from the session: the reason dialog's
    // defaults, clearing neither the waybill number nor the send bill.
    ExecuteSql("SET @TRADE_REVERT_CHECK_OPTIONS_bClearExpress=0, @TRADE_REVERT_CHECK_OPTIONS_bClearSendbill=0");
    RunOutSendReportingCall("call SP_REVERT_CHECK_TRADES(:CurrentUserID,:Reason,:TradeIDs,:NeedCheckLock)",
                     {db::SqlValue(user), db::SqlValue(qv::WideToUtf8(kOutSendRevertReason)), db::SqlValue(OutSendIdsA(toReview)),
                      db::SqlValue(0)},
                     report);
    if (!g.local.empty()) {
      // Only orders still where they were chosen move, each with its log line.
      CTransactionGuard guard(CreateDbConnection());
      std::vector<int> changed;
      for (const OuterRow* r : g.localRows) {
        const long long n = ExecuteCountingRows(
            *CreateDbConnection(),
            "UPDATE g_trade_tradelist SET TradeStatus=2,WarehouseID=0 WHERE TradeID=:TradeID AND TradeStatus=10 "
            "AND OuterTradeStatus=10",
            {db::SqlValue(r->tradeId)});
        if (n > 0)
          changed.push_back(r->tradeId);
        else
          report.AddRow(r->tradeNo, L"订单状态已改变，请先刷新页面");
      }
      TradeUtils::InsertTradeLogBatch(changed, kOutSendRevertReason);
      guard.Commit();
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
  RefreshAfterOuterOp();
}

void CTradeOutSendWindow::OnSubmitToWlb() {
  const std::vector<OuterRow> rows = ChosenRows();
  if (rows.empty()) {
    ShowMessage(false, L"请选择要递交的订单!", hwnd());
    return;
  }
  CErrorList report(L"递交订单错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  const OutSendGroups g = SortOutSendRows(OuterOp::SubmitToWlb, rows, report);
  if (!g.submit.empty()) {
    const json::value r = TradeUtils::CreateWmsTrades(TradeBatch::IdText(g.submit));
    if (OutSendCommandFailed(r)) {
      ShowMessage(false, OutSendCommandText(r), hwnd());
      RefreshAfterOuterOp();
      return;
    }
  }
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
  RefreshAfterOuterOp();
}
