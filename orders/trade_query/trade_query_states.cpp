// Review, cancel, restore and taking back from review: every selected order goes to
// one procedure call, the refused ones are listed and the list is read again.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_state_calls.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/trade_utils/ewaybill_handover.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/outsourced_commands.h"
#include "services/trade_utils/trade_dialogs.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;

namespace {

const wchar_t kStateCaption[] = L"雀洛管理系统";

// The statement returns one row for each refused order, so an empty result means that none was
// refused. Returning true keeps the reading going; stopping after one row, as the single-value
// lookups do, would hide the other refusals. The values carry no names and must follow the order
// of the placeholders.
TradeErrorRows ReadStateRefusals(const char* sql, const db::SqlValues& values) {
  TradeErrorRows rows;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        rows.push_back(TradeBatch::ReadRefusedRow(r));
        return true;
      },
      values);
  return rows;
}

}  // namespace

void CTradeQueryWindow::AddStateEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_check", MENU_ITEM_CLICK, &W::OnQueryTradeCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_cancel", MENU_ITEM_CLICK, &W::OnQueryTradeCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_recover", MENU_ITEM_CLICK, &W::OnQueryTradeRecover),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_goto_check", MENU_ITEM_CLICK, &W::OnQueryGotoCheck),
  });
}

void CTradeQueryWindow::RefreshTrades() {
  if (tradeList_) tradeList_.xcall("refresh", {});
  ResetDetailTabs();
}

void CTradeQueryWindow::OnQueryTradeCheck() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要审核的订单！", hwnd());
    return;
  }
  // waybillIds is the part of ids whose company passes IsPlatformEWaybillCompany. It is kept apart
  // because only these orders are handed over after the review.
  std::vector<int> ids, waybillIds;
  for (const element& row : rows) {
    const int id = TradeBatch::LeadingIntAttr(row, L"rec_id");
    ids.push_back(id);
    if (TradeUtils::IsPlatformEWaybillCompany(TradeBatch::LeadingIntAttr(row, L"data-LogisticID")))
      waybillIds.push_back(id);
  }
  try {
    const TradeStates::Refused refused = TradeStates::CheckTrades(ids, false, false);
    // The handover follows the review so that refused orders are left out. With 4, 5 and 6
    // selected, 5 and 6 in waybillIds and 6 refused, only 5 goes on. A nonzero manualPostIdMode_
    // skips the handover but not the review.
    const std::vector<int> handOver = TradeStates::Passed(waybillIds, refused.ids);
    if (!handOver.empty() && manualPostIdMode_ == 0) TradeUtils::DealLogisticPrintTrades(TradeBatch::IdText(handOver));
    if (!refused.rows.empty()) {
      ShowInvalidList(L"审核未成功订单", {L"订单编号", L"操作失败原因"}, refused.rows);
      // A single refused order leaves the list as it was. In a larger selection others may have
      // passed, so the list is read again.
      if (rows.size() == 1) return;
    }
    RefreshTrades();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQueryWindow::OnQueryTradeCancel() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要取消的订单！", hwnd());
    return;
  }
  std::vector<int> ids, yundaIds;
  for (const element& row : rows) {
    const int id = TradeBatch::LeadingIntAttr(row, L"rec_id");
    ids.push_back(id);
    if (BasicTools::GetErpLogisticCode(TradeBatch::LeadingIntAttr(row, L"data-LogisticID")) == L"YUNDA-RM")
      yundaIds.push_back(id);
  }
  if (!AskYesNo(kStateCaption, hwnd(), L"确认取消选中的" + std::to_wstring(rows.size()) + L"个订单吗？")) return;
  // The limit is on the length of the joined text, not on the number of orders: seven-digit ids
  // fill it sooner than four-digit ones. Testing it here spares the user choosing a reason for a
  // call that will not be made.
  if (TradeBatch::IdText(ids).size() > TradeBatch::kDeskIdTextLimit) {
    ShowMessage(false, L"一次所选订单过多，请重新选择", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeUtils::ChooseCancelReason(hwnd(), reason)) return;
  try {
    // The notice follows the procedure so that only orders it cancelled lose their waybill.
    const TradeStates::Refused refused = TradeStates::CancelTrades(ids, reason, yundaIds);
    if (!refused.rows.empty()) {
      ShowInvalidList(L"取消未成功订单", {L"订单编号", L"操作失败原因"}, refused.rows);
      if (rows.size() == 1) return;
    }
    RefreshTrades();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQueryWindow::OnQueryTradeRecover() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要恢复的订单！", hwnd());
    return;
  }
  const std::wstring idText = TradeBatch::IdText(TradeBatch::RowIds(rows));
  if (idText.size() > TradeBatch::kDeskIdTextLimit) {
    ShowMessage(false, L"一次所选订单过多，请重新选择", hwnd());
    return;
  }
  try {
    // NeedCheckLock is the second argument here but the last one of SP_REVERT_CHECK_TRADES, so the
    // value lists of the two calls are not interchangeable.
    const TradeErrorRows refused = ReadStateRefusals("call SP_RESTORE_TRADES(:CurrentUserID,:NeedCheckLock,:TradeIDs)",
                                                   {BasicTools::GetCurrentUserId(), 0, qv::WideToUtf8(idText)});
    if (!refused.empty()) {
      ShowInvalidList(L"恢复未成功订单", {L"订单编号", L"操作失败原因"}, refused);
      if (rows.size() == 1) return;
    }
    RefreshTrades();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQueryWindow::OnQueryGotoCheck() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  if (!AskYesNo(kStateCaption, hwnd(), L"订单将驳回审核，到审核界面重新审核此订单！")) return;
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  const std::string idText = JoinIntsA(",", ids);
  // SettleOutsourcedRevert handles one order at a time and runs only for a selection of one, so a
  // batch with an outsourced order in it is stopped as a whole. A failed test stops the batch too.
  if (rows.size() > 1) {
    try {
      int outsourced = 0;
      // The procedure answers through the user variable @ResultCode, which MySQL keeps per
      // connection, so the select must run on the connection that made the call.
      ExecuteSql("call SP_CHECK_OUTERTRADETYPE(@ResultCode,:TradeIDs)", {idText});
      ForEachServerRow(" select @ResultCode", [&](const soci::row& r) {
        outsourced = static_cast<int>(db::CellInt(r, 0));
        return false;
      });
      if (outsourced > 0) {
        ShowMessage(false, L"批量驳回审核的订单不能有委外订单", hwnd());
        return;
      }
    } catch (const std::exception&) {
      ShowMessage(false, L"驳回审核发生未知错误", hwnd());
      return;
    }
  }
  std::wstring chosen;
  if (!TradeUtils::ChooseRevertCheckReason(hwnd(), chosen)) return;
  const std::wstring reason = L"驳回审核:" + chosen;
  // Comes after both dialogs because it cancels the order in the outer system; a user who backs
  // out of either has changed nothing there.
  if (rows.size() == 1 && !SettleOutsourcedRevert(ids.front())) return;
  try {
    const TradeErrorRows refused =
        ReadStateRefusals("call SP_REVERT_CHECK_TRADES(:CurrentUserID,:Reason,:TradeIDs,:NeedCheckLock)",
                        {BasicTools::GetCurrentUserId(), qv::WideToUtf8(reason), idText, 0});
    if (!refused.empty()) ShowInvalidList(L"驳回未成功订单", {L"订单编号", L"驳回失败原因"}, refused);
    // Equal counts mean that every order was refused and there is nothing new to read. Of three
    // orders, one refusal refreshes the list and three do not.
    if (refused.size() != rows.size()) RefreshTrades();
  } catch (const std::exception&) {
    ShowMessage(false, L"驳回审核发生未知错误", hwnd());
  }
}

// An order shipping from an outsourced warehouse is first cancelled in the outer
// system; false when the take-back must stop.
bool CTradeQueryWindow::SettleOutsourcedRevert(int tradeId) {
  const int type = TradeUtils::GetOutsourcedWarehouseType(tradeId);
  if (type <= 0) return true;
  if (type == 2) {
    ShowMessage(false, L"物流宝订单请在委外订单界面处理", hwnd());
    return false;
  }
  // The list may be out of date, so the status is read from the server before anything is
  // cancelled outside. Only 10 goes on; the -1 of an order that was not found stops like any other
  // status.
  int status = -1;
  try {
    ForEachServerRow(
        "SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          status = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {tradeId});
  } catch (const std::exception&) {
    ShowMessage(false, L"订单校验异常!", hwnd());
    return false;
  }
  if (status != 10) {
    ShowMessage(false, L"订单状态已改变，请先刷新页面", hwnd());
    return false;
  }
  const OuterOpResult outer = TradeUtils::CancelOutsourcedTrade(tradeId);
  const json::value flag = outer.get_item("bSuccess");
  // The result may come as a boolean or in another form: true and 1 both count as cancelled, and 0
  // is the fallback when no number can be read.
  const bool cancelled = flag.is_bool() ? flag.get(false) : ValueToInt(flag, 0) != 0;
  // The attempt is logged whether it succeeded or not. A failed insert is shown but does not
  // change the return value, since the outer system has already answered and the take-back must
  // follow that answer.
  try {
    ExecuteSql("INSERT INTO g_trade_log(TradeID, OperatorID, LogDetail) VALUES(:TradeID,:OperatorID,:LogDetail)",
               {tradeId, BasicTools::GetCurrentUserId(),
                std::string(cancelled ? "撤销外部订单" : "外部订单撤销失败")});
  } catch (const std::exception&) {
    ShowMessage(false, L"插入日志出错", hwnd());
  }
  if (!cancelled) {
    ShowMessage(false, L"驳回审核失败，原因:" + outer.get_item("ErrorMsg").get(L""), hwnd());
    return false;
  }
  return true;
}
