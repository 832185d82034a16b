/*
 * Settles one due from a modal dialog: OnCreate reads the due named by the parameter and fills in
 * its open amount, and OnSave books the amount the user left there. The due type decides the
 * direction throughout, from the labels and the item list to the sign or side on which the amount
 * is booked. OnSave works in a fixed order: look up a booking left in doubt, read the due afresh,
 * check it for pending entries, then book. The key in booking_ outlives a failed try, so a
 * repeated save can find the earlier bill instead of making a second one.
 */
#include "money/money_quick_payable/money_quick_payable_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/common/money_entry_form.h"
#include "money/money_in_receivables/money_in_receivables_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"
#include "services/money_utils/money_params.h"

using htmlayout::dom::element;
using money_entry::Say;

const WindowClassRegistration& CMoneyQuickPayableWindow::Registration() {
  static const WindowClassRegistration r{"MoneyQuickPayableWindow",
                                         "CMoneyQuickPayableWindow",
                                         L"money/money_due/money_quick_payable.html",
                                         L"快捷收付处理",
                                         300,
                                         400,
                                         0x90C80000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyQuickPayableWindow);

// Without a parameter dueId_ keeps its initial 0, so that case ends in the same message and result
// 2 as a bad id. Each early exit closes the dialog with 2, which tells the opener that nothing was
// booked.
void CMoneyQuickPayableWindow::OnCreate(void* param) {
  if (const auto* p = static_cast<const QuickDueParam*>(param)) {
    dueId_ = p->DueID;
    dueType_ = p->DueType;
  }
  SetCtrlText(this, "#pay_datetime", GetNowText());
  if (dueId_ < 1) {
    Say(this, L"无效的应收应付单号!");
    return CloseWithResult(this, 2);
  }
  SetCtrlInt(this, "#sel_operator", BasicTools::GetCurrentUserId());
  try {
    bool found = false;
    decimal open;
    // The sum is what is still open, so the two columns carry opposite signs. A payable with 100
    // and -30 has 70 open and shows 70; a receivable with -100 and 30 sums to -70 and is negated
    // below, so the user sees a positive 70 in both cases.
    ForEachServerRow("SELECT MoneyTotal+MoneyPay, CustomerType, CustomerID FROM g_money_due WHERE DueID=:DueID ",
                     [&](const soci::row& r) {
                       found = true;
                       open = decimal(db::CellText(r, 0));
                       customerType_ = static_cast<int>(db::CellInt(r, 1));
                       customerId_ = static_cast<int>(db::CellInt(r, 2));
                       return false;
                     },
                     {dueId_});
    if (!found) {
      Say(this, L"不存在的应收应付单！");
      return CloseWithResult(this, 2);
    }
    // Needs customerType_ and customerId_ from the row just read; any earlier it would ask with
    // zeros.
    ShowBalance();
    element items = FindCtrl(this, "#sel_itemtype");
    if (Payable()) {
      // The second argument picks the direction of the item types: 1 for a payable here, 0 for a
      // receivable below.
      if (items) items.xcall("bind_select", {json::value("money_inout_item_type"), json::value(1)});
      SetCtrlText(this, "#edt_money_total", money_entry::Amount4(open));
      SetCtrlText(this, "#edt_cur_money_fee", money_entry::Amount4(open));
    } else {
      // The labels are replaced for a receivable only; a payable keeps the wording the page came
      // with.
      SetCtrlText(this, "#td_pay_moneytall", L"应收金额");
      SetCtrlText(this, "#td_cur_paymoney", L"本期收款");
      SetCtrlText(this, "#td_sel_itemtype", L"收款项目");
      SetCtrlText(this, "#td_pay_time", L"收款时间");
      if (items) items.xcall("bind_select", {json::value("money_inout_item_type"), json::value(0)});
      SetCtrlTextUtf8(this, "#edt_money_total", (-open).ToString(0));
      SetCtrlTextUtf8(this, "#edt_cur_money_fee", (-open).ToString(0));
    }
  } catch (const std::exception&) {
    // A failure at any step of loading closes the dialog, so OnSave can't run on a half-filled
    // form.
    Say(this, L"加载应收应付单信息失败！");
    CloseWithResult(this, 2);
  }
}

bool CMoneyQuickPayableWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyQuickPayableWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_item", BUTTON_CLICK, &W::OnAddItem),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  // The base class sees an event only when the map did not handle it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CMoneyQuickPayableWindow::OnAddItem() {
  // Shares the handler of the receivables window, which works on whichever window it is handed.
  CMoneyInReceivablesWindow::OnAddItem(this);
}

void CMoneyQuickPayableWindow::ShowBalance() {
  // Writes into the page element itself; only a nonzero code leads to a message here.
  const MoneyUtils::MoneyResult r = MoneyUtils::ShowPrepayBalance(customerType_, customerId_, Payable() ? 1 : 0,
                                                                  FindCtrl(this, "#td_pre_special"));
  if (MoneyUtils::ResultCode(r) != 0) Say(this, MoneyUtils::ResultMsg(r));
}

// The fields are read once at the top, so the lookup, the checks and the booking all use the same
// values. A refusal or a failed read returns without closing, while a booking closes with 1.
void CMoneyQuickPayableWindow::OnSave() {
  const int op = GetCtrlInt(this, "#sel_operator", 0);
  const int account = GetCtrlInt(this, "#sel_account", 0);
  const int item = GetCtrlInt(this, "#sel_itemtype", 0);
  const decimal amount(GetCtrlText(this, "#edt_cur_money_fee", L"0.0"));
  const std::wstring payTime = GetCtrlText(this, "#pay_datetime", L"0000-00-00 00:00:00");
  const std::wstring remark = GetCtrlText(this, "#edt_cursummary", L"");
  // A bill whose outcome stayed unknown is looked up first: found, it is the one saved.
  bool booked = false;
  if (!booking_.empty() &&
      db::GuardedRead("quick bill", [&] { booked = MoneyUtils::IsBooked(booking_); }).outcome ==
          db::GuardedOutcome::kDone &&
      booked) {
    // The bill exists after all, so the key has done its work; the result is 1 because the due was
    // settled by the earlier try.
    booking_.clear();
    Say(this, money_entry::kOutcomeUnknown);
    return CloseWithResult(this, 1);
  }
  bool found = false;
  std::wstring summary;
  int kind = 0, customer = 0, opType = 0, opId = 0;
  MoneyUtils::MoneyResult pending;
  const db::GuardedResult read = db::GuardedRead("quick bill due", [&] {
    // Reset inside the body, so that the flag speaks for this run alone should the body be run
    // again.
    found = false;
    ForEachServerRow("money_due_record_info",
                     [&](const soci::row& r) {
                       found = true;
                       kind = static_cast<int>(db::CellInt(r, 0));
                       customer = static_cast<int>(db::CellInt(r, 1));
                       opType = static_cast<int>(db::CellInt(r, 2));
                       opId = static_cast<int>(db::CellInt(r, 3));
                       summary = qv::Utf8ToWide(db::CellText(r, 6));
                       return false;
                     },
                     {dueId_});
    // Asked in the same guarded read as the due, so a failure of either is handled by the one test
    // below.
    if (found) pending = MoneyUtils::CheckDuePendingInOut(dueId_);
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    // With reconnectFailed set the method returns without a message of its own.
    if (!read.reconnectFailed) Say(this, L"网络错误，请重试");
    return;
  }
  if (!found) return Say(this, L"不存在的应收应付单！");
  // The separator is added even when the remark is empty: "A" with no remark becomes "A;".
  summary += L";" + remark;
  // Only an explicit 0 lets the save go on; an answer without a code reads as -1 and stops it.
  if (pending.get_item("code").get(-1) != 0) return Say(this, MoneyUtils::ResultMsg(pending));
  const bool usePre = GetCtrlBool(this, "#chk_busepre", false);
  if (usePre) ShowBalance();
  // Sent once: a bill whose reply was lost is read back by its key, never booked again.
  const MoneyUtils::BookingOutcome b = money_entry::BookKept(
      booking_,
      [&] {
        // The pre-deposit takes one signed amount, 50 for a payable and -50 for a receivable. A
        // bill takes two unsigned ones: 50 goes into the second for a payable and into the first
        // for a receivable, with 0 in the other. The account, item and pay time are used by the
        // bill only.
        return usePre ? MoneyUtils::WritePreCharge(op, dueId_, Payable() ? amount : -amount, summary)
                      : MoneyUtils::WriteInOut(account, 0, item, kind, customer, op, opType, opId,
                                               Payable() ? 4 : 1, Payable() ? decimal(0) : amount,
                                               Payable() ? amount : decimal(0), dueId_, summary, payTime);
      },
      usePre ? L"操作发送异常!" : L"执行发生异常!");
  // The dialog stays open with booking_ as BookKept left it, so the next save begins with the
  // lookup above if a key is held.
  if (money_entry::TellLostBooking(this, b)) return;
  // The dialog keeps its values for another try.
  if (b.kind == MoneyUtils::BookingOutcome::kRefused) return Say(this, MoneyUtils::ResultMsg(b.result));
  if (b.lostReply) {
    Say(this, money_entry::kOutcomeUnknown);
    return CloseWithResult(this, 1);
  }
  Say(this, L"操作成功!");
  CloseWithResult(this, 1);
}
