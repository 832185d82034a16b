// The writes of the original orders window: handing the checked platform orders over
// into system orders, and the manual change of one order awaiting payment, which
// marks it paid and hands it over in one transaction.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/original_trade/original_trade_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

std::wstring OriDeliverCell(const element& row, const wchar_t* field) {
  const element cell = row.find_first((std::wstring(L"td[field='") + field + L"']").c_str());
  return cell ? cell.text() : std::wstring();
}

// Cells are found by column name, so the order of the procedure's result columns does not matter.
std::wstring OriDeliverColumn(const soci::row& r, const char* name) {
  return qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, name)));
}

// Takes the first cell of the first row; a setting without a row reads as 0, which means off.
int OriDeliverSetting(soci::session& s, const char* sql) {
  int value = 0;
  ForEachRow(sql, s, [&](const soci::row& r) {
    value = static_cast<int>(db::CellInt(r, 0));
    return false;
  });
  return value;
}

// Why a step failed: the stage tells which message the user gets.
enum class OriChangeStage { kStatus, kHandOver };

}  // namespace

// Hands over all checked orders in one procedure call and collects refusals from two places: rows
// without a usable bill id, found here, and the rows the procedure returns. Both end up in the
// same list for the user.
void COriginalTradeWindow::OnSubmitTrades() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择需要递交的原始订单", hwnd());
    return;
  }
  TradeErrorRows refused;
  std::vector<int> ids;
  for (const element& row : rows) {
    // An id of 0 marks a row that cannot be sent; it is reported and the remaining orders still
    // go.
    if (const int id = RowBillId(row))
      ids.push_back(id);
    else
      refused.push_back({OriDeliverCell(row, L"TradeNO"), OriDeliverCell(row, L"NickName"), L"无效的原始单"});
  }
  if (!ids.empty()) {
    try {
      // Each returned row is one refused order, and returning true keeps the reading going to the
      // last of them. The ids travel as one text, for example 12 and 15 as "12,15".
      ForEachServerRow(
          "call SP_DELIVER_SOME_TRADES(:OperatorID, :BillIDs)",
          [&](const soci::row& r) {
            refused.push_back({OriDeliverColumn(r, "TradeNO"), OriDeliverColumn(r, "CustomerName"),
                               OriDeliverColumn(r, "ErrorMsg")});
            return true;
          },
          {BasicTools::GetCurrentUserId(), JoinIntsA(",", ids)});
    } catch (const std::exception&) {
      ShowMessage(false, L"递交失败！", hwnd());
      return;
    }
  }
  if (!refused.empty()) ShowInvalidList(L"递交未成功订单", {L"原始单号", L"客户网名", L"操作失败原因"}, refused);
  // When the only checked order was refused, the list is left as it is. With one refusal among
  // three checked orders it is read again, since the others may have moved on.
  if (!refused.empty() && rows.size() == 1) return;
  RefreshList();
}

void COriginalTradeWindow::OnStatusChange() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择需要修改原始单！", hwnd());
    return;
  }
  // Only the first checked row is changed, however many are checked.
  const element row = rows.front();
  const wchar_t* status = row.get_attribute(L"data-CurStatus");
  // This tests the state the list last read and spares the user a pointless question; the
  // condition in the UPDATE below decides on the stored state.
  if (status && std::wcstol(status, nullptr, 10) != 0) {
    ShowMessage(false, L"该订单状态不能修改！", hwnd());
    return;
  }
  const int billId = RowBillId(row);
  if (billId == 0) {
    ShowMessage(false, L"无效的原始单", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"操作危险，确定要手动修改?")) return;

  const std::string bill = std::to_string(billId);
  OriChangeStage stage = OriChangeStage::kStatus;
  long long tradeId = 0;
  std::wstring platformNo;
  try {
    soci::session* s = CreateDbConnection();
    CTransactionGuard guard(s);
    // Only an order still awaiting payment changes: one handed over since the list
    // was read must not go back to 待递交.
    if (ExecuteCountingRows(*s, "UPDATE g_api_tradelist SET CurStatus=2 WHERE BillID=:BillID AND CurStatus=0",
                            {bill}) == 0) {
      guard.Rollback();
      ShowMessage(false, L"该订单状态不能修改！", hwnd());
      RefreshList();
      return;
    }
    // From here on a failure is reported as a failed handover, and the list is read again.
    stage = OriChangeStage::kHandOver;
    const int merge =
        OriDeliverSetting(*s, "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey = 'apitrade_bDeliverAutoMerge'");
    const int concat =
        OriDeliverSetting(*s, "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey = 'apitrade_bConcatGoodsSkuID'");
    ExecuteWithValues(*s, "UPDATE g_api_tradelist SET bDelayForUnpay=0 WHERE BillID = :BillID", {bill});
    // The fixed 1 is passed for bNoDelay, while merge and concat come from the system settings.
    // The result is fetched from session variables, so the select has to run on this same session.
    ExecuteWithValues(*s,
                      "call SP_DELIVER_TRADE(@ResultCode, @ErrorMsg,@TradeNO,@CustomerName,:BillID,:OperatorID,"
                      ":bDeliverAutoMerge,:bNoDelay,:bConcatGoodsSkuID)",
                      {bill, BasicTools::GetCurrentUserId(), merge, 1, concat});
    // The code starts at -1, so a result that brings no row is treated as a refusal, not as
    // success.
    long long code = -1;
    std::wstring reason, tradeNo;
    ForEachRow("SELECT @ResultCode, @ErrorMsg,@TradeNO,@CustomerName", *s, [&](const soci::row& r) {
      code = db::CellInt(r, 0, -1);
      reason = qv::Utf8ToWide(db::CellText(r, 1));
      tradeNo = qv::Utf8ToWide(db::CellText(r, 2));
      return false;
    });
    if (code != 0) {
      // The order stays 待付款: paid and not handed over is no state to leave it in.
      guard.Rollback();
      ShowMessage(false, L"原始单号：" + tradeNo + L"\n\r递交失败原因：" + reason, hwnd());
      RefreshList();
      return;
    }
    // Finds the system order made from this bill, for the log entry. With no match tradeId stays 0
    // and the log is skipped.
    ForEachRow(
        "SELECT tt.TradeID,tt.TradeNO, at.TradeNO FROM g_trade_tradelist tt LEFT JOIN g_api_tradelist at ON "
        "tt.TradeNO2=at.TradeNO WHERE at.BillID=:BillID",
        *s,
        [&](const soci::row& r) {
          tradeId = db::CellInt(r, 0);
          platformNo = qv::Utf8ToWide(db::CellText(r, 2));
          return false;
        },
        {bill});
    guard.Commit();
  } catch (const std::exception&) {
    ShowMessage(false, stage == OriChangeStage::kStatus ? L"修改失败！" : L"递交失败", hwnd());
    if (stage == OriChangeStage::kHandOver) RefreshList();
    return;
  }
  if (tradeId >= 1) {
    // The log is written after the commit and in its own try block, so a failed entry cannot undo
    // the handover; the message tells the user that the order did go through.
    try {
      TradeUtils::WriteTradeLog(static_cast<int>(tradeId), L"原始单: " + platformNo + L" 订单手动付款");
    } catch (const std::exception& e) {
      ShowMessage(false, L"订单已递交，写订单日志失败：" + db::ErrorMessageW(e), hwnd());
    }
  }
  RefreshList();
}
