// Shipping and print marks of the checked orders: direct and forced sending, the
// print status dialog, print batch numbers and the stock-out cancel.
#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_undo_actions.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/bill_printer/print_batch_no.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace {

constexpr std::size_t kBatchIdTextLimit = 4096;

// The refused rows of a send: (TradeNO, ErrorMsg).
TradeErrorRows DirectSend(int force, const std::wstring& ids) {
  TradeErrorRows refused;
  ForEachServerRow(
      "call SP_DIRECT_SEND_TRADES(:CurrentUserID, :bForceSend, :TradeIDs)",
      [&](const soci::row& r) {
        refused.push_back(TradeBatch::ReadRefusedRow(r));
        return true;
      },
      {BasicTools::GetCurrentUserId(), force, ids});
  return refused;
}

}  // namespace

void CTradePrintWindow::RefreshList() {
  if (tradeList_) tradeList_.xcall("refresh", {});
  ClearDetailPanels();
}

void CTradePrintWindow::OnDirectSend() {
  const std::vector<element> rows = TradeBatch::VisibleRows(TradeBatch::CheckedRows(tradeList_));
  if (rows.empty()) {
    ShowMessage(false, L"请选择要发货的订单！", hwnd());
    return;
  }
  TradeErrorRows refused;
  try {
    refused = DirectSend(0, TradeBatch::IdText(TradeBatch::RowIds(rows)));
  } catch (const std::exception& e) {
    AppendLogLine(std::string("direct send\t") + db::ErrorMessage(e), "db_error.log");
    ShowMessage(false, L"发货失败!", hwnd());
    return;
  }
  if (!refused.empty()) TradeBatch::ShowRefusedReport(L"发货失败订单列表", L"错误原因", refused);
  RefreshList();
}

void CTradePrintWindow::OnForceSend() {
  const std::vector<element> rows = TradeBatch::VisibleRows(TradeBatch::CheckedRows(tradeList_));
  if (rows.empty()) {
    ShowMessage(false, L"请选择要发货的订单！", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(ids.front()));
  input.set_item("type", json::value(7));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  TradeErrorRows refused;
  try {
    const bool ok = TradeUtils::CheckForcePassword(input.get_item("password").get(L""), TradeUtils::kForceSendPassword);
    input.set_item("password", json::value(L""));
    if (!ok) {
      ShowMessage(false, L"密码错误！", hwnd());
      return;
    }
    refused = DirectSend(1, TradeBatch::IdText(ids));
  } catch (const std::exception&) {
    ShowMessage(false, L"发货失败", hwnd());
    return;
  }
  if (!refused.empty()) {
    TradeBatch::ShowRefusedReport(L"发货失败订单列表", L"错误原因", refused);
    ShowInvalidList(L"发货未成功订单", {L"订单编号", L"操作失败原因"}, refused);
  }
  if (ids.size() == 1 && refused.size() == 1) return;
  RefreshList();
}

void CTradePrintWindow::OnSetPrintStatus() {
  const std::vector<element> rows = TradeBatch::VisibleRows(TradeBatch::CheckedRows(tradeList_));
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  json::value request = json::value::make_map();
  for (const char* k : {"bPrintExpress", "bPrintSndBill", "bPrintInvoice"}) request.set_item(k, json::value(0));
  if (RunWindowModalByName("SetPrintStatusWindow", hwnd(), &request, nullptr) != 1) return;
  const int express = ValueToInt(request.get_item("bPrintExpress"), 0);
  const int sendBill = ValueToInt(request.get_item("bPrintSndBill"), 0);
  const int invoice = ValueToInt(request.get_item("bPrintInvoice"), 0);
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  try {
    ForEachServerRow(
        "call SP_SET_PRINT_STATUS(:CurrentUserID,:bPrintExpress,:bPrintSndBill,:bPrintInvoice,:TradeIDs)",
        [&](const soci::row& r) {
          refused.push_back(TradeBatch::ReadRefusedRow(r, "BillID"));
          return true;
        },
        {BasicTools::GetCurrentUserId(), express, sendBill, invoice, TradeBatch::IdText(ids)});
  } catch (const std::exception&) {
    ShowMessage(false, L"设置订单打印状态发生未知错误", hwnd());
    return;
  }
  if (!refused.empty()) ShowInvalidList(L"设置失败原因", {L"订单编号", L"设置失败原因"}, refused);
  const std::set<int> refusedIds = TradeBatch::RefusedIds(refused, 2);
  for (int id : ids) {
    if (refusedIds.count(id)) continue;
    const element row = TradeBatch::FindOrderRow(tradeList_, id);
    if (!row) continue;
    row.set_attribute(L"data-bPrintExpress", std::to_wstring(express));
    row.set_attribute(L"data-bPrintSndBill", std::to_wstring(sendBill));
    SetElemText(row, "[field=bPrintExpress]", TradeBatch::FlagText(express));
    SetElemText(row, "[field=bPrintSndBill]", TradeBatch::FlagText(sendBill));
  }
}

// The chunks go in one transaction: a failure leaves no half-numbered batch.
void CTradePrintWindow::OnSetBatchNo() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要发货的订单！", hwnd());
    return;
  }
  const std::wstring batchNo = MakePrintBatchNo();
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定将选中的订单打印批次设置为" + batchNo + L"吗？")) return;
  // The number is made here and the ids are integers: nothing typed enters the text.
  const std::string head = "update g_trade_tradelist set PrintBatchNO='" + qv::WideToUtf8(batchNo) + "' where TradeID in(";
  const std::vector<element> visible = TradeBatch::VisibleRows(rows);
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    std::string ids;
    for (const element& row : visible) {
      if (!ids.empty()) ids += ',';
      ids += std::to_string(TradeBatch::LeadingIntAttr(row, L"rec_id"));
      if (ids.size() > kBatchIdTextLimit) {
        ExecuteWithValues(s, head + ids + ")");
        ids.clear();
      }
    }
    if (!ids.empty()) ExecuteWithValues(s, head + ids + ")");
    guard.Commit();
  } catch (const std::exception& e) {
    if (!db::IsLostReply(e) || visible.empty()) {
      ShowMessage(false, L"网络错误，请重试", hwnd());
      return;
    }
    // The commit may have arrived: the new number is on the orders once it did (a new
    // number is made for every run, so no other run wrote it).
    const int first = TradeBatch::LeadingIntAttr(visible.front(), L"rec_id");
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      std::string now;
      ForEachServerRow("select PrintBatchNO from g_trade_tradelist where TradeID=:TradeID",
                       [&](const soci::row& r) { return now = db::CellText(r, 0), false; }, {first});
      return qv::Utf8ToWide(now) == batchNo;
    });
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，打印批次未设置，已重新连接，请重试"
                                                        : L"网络中断，无法确认打印批次是否已设置，请在连接恢复后刷新核对",
                  hwnd());
      return;
    }
    ShowMessage(false, L"网络中断，已重新连接并核对：打印批次已设置", hwnd());
  }
  for (const element& row : rows) SetElemText(row, "td[field=PrintBatchNO]", batchNo);
}

bool CTradePrintWindow::OnSearchBatchNo(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") row = menuRow_;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (!row) return true;
  try {
    std::wstring batchNo;
    ForEachServerRow(
        "select PrintBatchNO from g_trade_tradelist where TradeID=:TradeID",
        [&](const soci::row& r) { return batchNo = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {tradeId});
    if (batchNo.empty()) {
      ShowMessage(false, L"当前订单无打印批次", hwnd());
      return true;
    }
    BindList("trade_print__filter_by_print_batchno", json::value(batchNo));
    ClearDetailPanels();
  } catch (const std::exception&) {
  }
  return true;
}

void CTradePrintWindow::OnStockoutCancel() {
  if (TradeUndo::CancelStockout(hwnd(), tradeList_)) RefreshList();
}
