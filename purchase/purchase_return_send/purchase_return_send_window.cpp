// The purchase-return send list: the query window's list on the pending returns, with
// the actions of sending, settling and the dialogs they open.
#include "purchase/purchase_return_send/purchase_return_send_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "purchase/common/purchase_return_actions.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/bill_printer/return_bill_print.h"
#include "services/bill_printer/waybill_params.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;
using purchase_text::Ask;
using purchase_text::Tell;
namespace actions = purchase_return_actions;

namespace {
// Names of their own: the area is built as one unit with the query window.

int SendRowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }
// A missing row and a missing attribute both give 0, so callers can't tell them from a stored 0.
int SendRowInt(const element& row, const wchar_t* name) { return row ? row.get_attribute_int(name, 0) : 0; }

// Reads a cell's text by its field name: OrderNO becomes the selector td[field=OrderNO]. An empty
// row or a row without that cell gives an empty string.
std::wstring SendCell(const element& row, const wchar_t* field) {
  if (!row) return {};
  const element cell = row.find_first(std::wstring(L"td[field=") + field + L"]");
  return cell ? cell.text() : std::wstring();
}

// Keeps the order and number of the rows; a row without rec_id contributes a 0.
std::vector<int> SendIds(const std::vector<element>& rows) {
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(SendRowId(row));
  return ids;
}

}  // namespace

const WindowClassRegistration& CPurchaseReturnSendWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseReturnSendWindow", "CPurchaseReturnSendWindow",
                                         L"purchase/purchase_return/purchase_return_send.html", L"采购退货-退货结算",
                                         800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

// The base class's constructor has already run, so these assignments replace whatever it set.
CPurchaseReturnSendWindow::CPurchaseReturnSendWindow() {
  // Starts with a space and AND, so it must follow an existing condition, in a query that uses the
  // alias pr.
  baseFilter_ = " AND pr.CurStatus=0";
  askSettled_ = true;
  undoResetsStatus_ = false;
  moneyByRight_ = true;
  noteNoRowText_ = L"请选择退货单";
  noteEmptyText_ = L"便签内容不能为空";
}

// The own map is asked first. An event it handles stops at the || and never reaches the base
// window; the rest goes on to it.
bool CPurchaseReturnSendWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReturnSendWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_send_goods", BUTTON_CLICK, &W::OnSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkout", BUTTON_CLICK, &W::OnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_balance", BUTTON_CLICK, &W::OnSettle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_logistic", BUTTON_CLICK, &W::OnLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_express", BUTTON_CLICK, &W::OnPrintExpress),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_sendbill", BUTTON_CLICK, &W::OnPrintBills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_change", MENU_ITEM_CLICK, &W::OnChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_merge", MENU_ITEM_CLICK, &W::OnMerge),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_check", MENU_ITEM_CLICK, &W::OnUndoCheck),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CPurchaseReturnStockWindow::HandleEvent(he, group, prm);
}

// Marks the log as loaded and binds it again without reloading the list of returns. The logistic
// and printing actions use it; those that change a return's state call RefreshReturns.
void CPurchaseReturnSendWindow::RefreshLog() {
  if (log_) log_.set_attribute(L"loaded", L"1");
  BindLog();
}

// Shares the path of a double click but passes an empty element and no parameters, so the handler
// must cope without a clicked row.
void CPurchaseReturnSendWindow::OnChange() { OnRowDoubleClick(element(), nullptr); }

// Sends all chosen returns in one call. Some may be refused while others go through, so the result
// is a list of refusals and not a single yes or no.
void CPurchaseReturnSendWindow::OnSend() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要发货的退货单！");
    return;
  }
  std::vector<actions::SendRow> sends;
  // Status, sent flag and logistic come from the row's attributes, so they are as old as the
  // list's last load.
  for (const element& row : rows)
    sends.push_back({SendRowId(row), SendCell(row, L"OrderNO"), SendRowInt(row, L"data-CurStatus"), SendRowInt(row, L"data-bSnd"),
                     SendRowInt(row, L"data-LogisticID")});
  const auto refused = actions::SendReturns(sends);
  if (refused.empty())
    Tell(hwnd(), L"发货成功");
  else
    ShowInvalidList(L"发货出错订单列表", {L"订单编号", L"失败原因"}, refused);
  // Also needed after refusals, since the remaining returns of the same call may have been sent.
  RefreshReturns();
}

// Works on the highlighted rows, unlike the other actions here, which take the chosen ones, and
// uses just the first.
void CPurchaseReturnSendWindow::OnCheck() {
  const std::vector<element> rows = HighlightedRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要验货的退货单");
    return;
  }
  const element row = rows.front();
  if (SendRowInt(row, L"data-bChk") > 0) {
    Tell(hwnd(), L"该退货单已经验货");
    return;
  }
  const int id = SendRowId(row);
  json::value param = json::value::make_map();
  param.set_item("OrderID", json::value(id));
  param.set_item("OrderNO", json::value(SendCell(row, L"OrderNO")));
  // Any result but 1 leaves without a log line and without reloading the list.
  if (RunWindowModalByName("PurchaseReturnCheckWindow", hwnd(), &param, nullptr) != 1) return;
  // Only a check that was saved is logged.
  try {
    PurchaseUtils::InsertReturnLog(id, L"退货单验货");
  } catch (const std::exception& e) {
    // A log line that can't be written is told to the user, but the saved check stands and the
    // list is still reloaded.
    Tell(hwnd(), db::ErrorMessageW(e));
  }
  RefreshReturns();
}

// Settles one return per call: with several rows chosen, only the first is tested and passed on.
void CPurchaseReturnSendWindow::OnSettle() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要结算的退货单");
    return;
  }
  const element row = rows.front();
  if (SendRowInt(row, L"data-bCharge") > 0) {
    Tell(hwnd(), L"该退货单已经结算");
    return;
  }
  std::wstring money = SendCell(row, L"MoneyTotal");
  // An empty money cell is passed as the text 0.0, so the dialog is never handed an empty amount.
  if (money.empty()) money = L"0.0";
  json::value param = json::value::make_map();
  param.set_item("OrderID", json::value(SendRowId(row)));
  param.set_item("MoneyTotal", json::value(money));
  if (RunWindowModalByName("PurchaseReturnChargeWindow", hwnd(), &param, nullptr) == 1) RefreshReturns();
}

// Opens one dialog for all chosen returns and prefills it from a single row, the source.
void CPurchaseReturnSendWindow::OnLogistic() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要添加物流的退货单！");
    return;
  }
  const std::vector<int> ids = SendIds(rows);
  // The last row is only the fallback; the first row that already has a logistic replaces it. With
  // LogisticIDs 0, 7 and 9 the source is the row with 7; with 0, 0 and 0 it stays the last row.
  element source = rows.back();
  for (const element& row : rows)
    if (SendRowInt(row, L"data-LogisticID") != 0) {
      source = row;
      break;
    }
  PurchaseReturnLogisticParam param;
  param.LogisticID = SendRowInt(source, L"data-LogisticID");
  const std::wstring fee = source.get_attribute(L"data-PostageFee", L"");
  // Parse runs only on text that IsDecimal accepts. A fee of 8.5 becomes 8.5000; an empty or
  // unreadable one becomes 0.0000.
  param.PostageFee = decimal::IsDecimal(fee) ? decimal::Parse(qv::WideToUtf8(fee)).ToWString(4) : L"0.0000";
  // The dialog gets the address of the local vector, so ids must outlive the modal call below.
  param.OrderIDs = &ids;
  param.ReturnList = list_;
  // Only the log is bound again here; the dialog was given the list element itself.
  if (RunWindowModalByName("PurchaseReturnLogisticWindow", hwnd(), &param, nullptr) == 1) RefreshLog();
}

// One waybill run serves one logistic, so all chosen rows must share the same non-zero LogisticID
// before the dialog opens.
void CPurchaseReturnSendWindow::OnPrintExpress() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要打印的采购退货单");
    return;
  }
  const int logistic = SendRowInt(rows.front(), L"data-LogisticID");
  for (const element& row : rows) {
    // Compared with the first row before the test for 0. Rows with 5 and 0 therefore give the
    // message about differing logistics, and only rows starting with 0 reach the one about a
    // missing logistic.
    if (SendRowInt(row, L"data-LogisticID") != logistic) {
      Tell(hwnd(), L"所选择的采购退货单必须是相同的物流");
      return;
    }
    if (SendRowInt(row, L"data-LogisticID") == 0) {
      Tell(hwnd(), L"请先设置采购退货单的配送物流");
      return;
    }
  }
  WaybillNoEntryParams param;
  param.LogisticID = logistic;
  param.bPrint = true;
  param.bPurchaseReturn = true;
  param.TradeIDs = SendIds(rows);
  param.ListElement = list_;
  param.SendBillTemplateID = 0;
  RunWindowModalByName("WritePostIDWindow", hwnd(), &param, nullptr);
}

// Each return needs a logistic, but unlike in OnPrintExpress they may differ. One row without it
// stops the whole print before anything is printed.
void CPurchaseReturnSendWindow::OnPrintBills() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要打印的采购退货单！");
    return;
  }
  for (const element& row : rows)
    if (SendRowInt(row, L"data-LogisticID") == 0) {
      Tell(hwnd(), L"请先设置采购退货单的配送物流");
      return;
    }
  const std::vector<int> ids = SendIds(rows);
  // Log lines are written only when printing reports success; the log is bound again in either
  // case.
  if (PrintReturnBills(ids, hwnd())) {
    // The bills' log lines together: a lost reply is read back from the last of them,
    // so they are written once; when not stored they go once more.
    const auto logLines = [&] {
      std::wstring refused;
      return change_outcome::RunLogged(
          "return print log", "g_purchasereturn_log",
          [&] {
            for (int id : ids) PurchaseUtils::InsertReturnLog(id, L"打印退货单");
            // Called once, after the loop and not per id, because the read-back relies on the last
            // line: for ids 11, 12 and 13 that is the line of 13.
            change_outcome::NoteLogRow();
            return std::wstring();
          },
          refused);
    };
    db::GuardedResult r = logLines();
    // A second and last attempt, made only when the first failed and the read-back is confirmed.
    // An unknown outcome isn't repeated, as the lines may already be stored and would then appear
    // twice.
    if (r.outcome == db::GuardedOutcome::kFailed && r.readBack) r = logLines();
    // Judges the latest attempt, so a first failure followed by a success stays silent. A failed
    // reconnection gets no message here.
    if (r.outcome == db::GuardedOutcome::kUnknown)
      Tell(hwnd(), change_outcome::kUnknown);
    else if (r.outcome == db::GuardedOutcome::kFailed && !r.reconnectFailed)
      Tell(hwnd(), L"打印退货单的日志未能保存：" + qv::Utf8ToWide(r.message));
  }
  RefreshLog();
}

// Cancels only the first of the chosen returns, after the user has confirmed.
void CPurchaseReturnSendWindow::OnCancel() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要取消的退货单");
    return;
  }
  if (!Ask(hwnd(), L"你确定取消此退货单?")) return;
  // The texts are handed over for TellResult to choose from; the list is reloaded only when it
  // returns true.
  if (actions::TellResult(hwnd(), actions::CancelReturn(SendRowId(rows.front())),
                          {L"退货单已取消", L"网络中断，退货单未取消，已重新连接，请重试", L""}))
    RefreshReturns();
}

// Without a chosen row it ends silently, where the other actions ask for one. Like cancelling, it
// works on the first row only, but it doesn't ask for confirmation.
void CPurchaseReturnSendWindow::OnUndoCheck() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) return;
  if (SendRowInt(rows.front(), L"data-bChk") == 0) {
    Tell(hwnd(), L"退货单已经是未验货状态!");
    return;
  }
  if (actions::TellResult(hwnd(), actions::UndoCheck(SendRowId(rows.front())),
                          {L"已撤销验货", L"网络中断，验货未撤销，已重新连接，请重试", L""}))
    RefreshReturns();
}

// Has no test for an empty choice of its own: the rows, even none, go to CheckMergeRows, whose
// non-empty answer is the refusal shown to the user.
void CPurchaseReturnSendWindow::OnMerge() {
  const std::vector<element> rows = ChosenRows();
  std::vector<actions::MergeRow> merge;
  for (const element& row : rows)
    merge.push_back({SendRowId(row), SendCell(row, L"OrderNO"), SendCell(row, L"ProviderName"), SendCell(row, L"WarehouseName")});
  if (const std::wstring refused = actions::CheckMergeRows(merge); !refused.empty()) {
    Tell(hwnd(), refused);
    return;
  }
  ShowProgress(L"正在合并...请等待...", hwnd());
  // The callback captures nothing and ignores its second argument; it just passes the percentage
  // to the progress window.
  const actions::ActionResult r = actions::MergeReturns(merge, [](int percent, void*) { UpdateProgress(percent); });
  // Closed before TellResult, so the progress window is gone when the outcome is shown.
  CloseProgress();
  if (!actions::TellResult(hwnd(), r, {L"合并成功！", L"网络中断，退货单未合并，已重新连接，请重新合并", L"合并失败！",
                                       true}))
    return;
  // Reached only after a merge that TellResult accepts; otherwise the list stays as it was, with
  // its rows still there for another try.
  if (list_) list_.update();
  RefreshReturns();
}

QV_REGISTER_WINDOW(CPurchaseReturnSendWindow);
