/*
 * Checks the transfer form, books the transfer through money_entry::BookKept and then locks the
 * form. booking_ ties the steps together: while it holds a key, the outcome of the last attempt is
 * unknown and the inputs are held, so another press repeats that attempt instead of starting a new
 * one. The save button has two roles, since on a locked form it resets for the next transfer.
 * OnReset is the step that drops the key and releases the inputs.
 */
#include "money/money_inout_transfer/money_inout_transfer_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;
using money_entry::Say;

const WindowClassRegistration& CMoneyTransferWindow::Registration() {
  static const WindowClassRegistration r{"MoneyInOutTransferWindow",
                                         "CMoneyTransferWindow",
                                         L"money/money_operation/money_inout_transfer.html",
                                         L"内部转账",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyTransferWindow);

void CMoneyTransferWindow::OnCreate(void*) {
  // Only a preset: OnSave reads the select again, so the log row goes under whoever is chosen by
  // then.
  SetCtrlInt(this, "#sel_operator", BasicTools::GetCurrentUserId());
}

bool CMoneyTransferWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyTransferWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Stops at the first failing check and tells only that one. OnSave relies on a true result before
// it converts the amount and sends the accounts.
bool CMoneyTransferWindow::ValidateTransfer() {
  const std::wstring text = Trim(GetCtrlText(this, "#edt_money"));
  if (text.empty()) return Say(this, L"请输入转账金额!"), false;
  if (!BasicTools::IsDecimalText(text, true)) return Say(this, L"无效的转账金额!"), false;
  const int from = GetCtrlInt(this, "#sel_account_out", 0), to = GetCtrlInt(this, "#sel_account_in", 0);
  if (from == 0) return Say(this, L"请选择转出账户!"), false;
  if (to == 0) return Say(this, L"请选择转入账户!"), false;
  // Both accounts are nonzero by now, so equal values mean the same account was picked twice, such
  // as 3 and 3.
  if (from == to) return Say(this, L"转出账户和转入账户不能相同!"), false;
  return true;
}

void CMoneyTransferWindow::OnSave() {
  // A locked form has already been saved, so this press clears it and sends nothing.
  if (money_entry::IsLocked(this)) return OnReset();
  if (!ValidateTransfer()) return;
  const int from = GetCtrlInt(this, "#sel_account_out", 0), to = GetCtrlInt(this, "#sel_account_in", 0);
  const std::wstring summary = GetCtrlText(this, "#edt_summary");
  const decimal amount(Trim(GetCtrlText(this, "#edt_money", L"0.0000")));
  std::wstring logError;
  // The log row goes with the transfer: a transfer read back after a lost reply has it.
  // A log the server refuses leaves the transfer made.
  const MoneyUtils::BookingOutcome b = money_entry::BookKept(booking_, [&] {
    // Cleared on entry so that, if this callback is run again, a message from the earlier run is
    // not shown with the later result.
    logError.clear();
    // The check allows blanks around the number; the amount is read without them.
    const MoneyUtils::MoneyResult r = MoneyUtils::TransferBetweenAccounts(from, to, amount, summary);
    // A refused transfer leaves before the log is written, so insert_id is read only from a
    // transfer that was made.
    if (MoneyUtils::ResultCode(r) != 0) return r;
    try {
      MoneyUtils::WriteMoneyLog(GetCtrlInt(this, "#sel_operator", 0), MoneyUtils::kBillInOut,
                                r.get_item("insert_id").get(0), 1, L"内部转账", 0);
    } catch (const std::exception& e) {
      // A lost connection must reach BookKept, which deals with unknown outcomes. Kept as a mere
      // log error, it would let the transfer be reported as made.
      if (db::IsConnectionLost(db::ErrorCode(e))) throw;
      logError = db::ErrorMessageW(e);
    }
    return r;
  });
  // The next press sends the kept key and finds the transfer made of what was sent.
  money_entry::HoldWhileUnknown(root(), !booking_.empty(),
                                {"#edt_money", "#sel_account_out", "#sel_account_in", "#edt_summary", "#sel_operator"});
  // This return and the next leave the form unlocked, so the user can press save again; after a
  // refusal the values can be corrected first.
  if (money_entry::TellLostBooking(this, b)) return;
  if (b.kind == MoneyUtils::BookingOutcome::kRefused) return Say(this, MoneyUtils::ResultMsg(b.result));
  if (b.lostReply) {
    Say(this, money_entry::kOutcomeUnknown);
  } else {
    Say(this, logError.empty() ? std::wstring(L"转账成功!") : L"转账成功!\n" + logError);
  }
  // Locking turns the next press into a reset through the IsLocked test in OnSave, so a second
  // click doesn't move the money twice.
  money_entry::LockAfterSave(this);
}

void CMoneyTransferWindow::OnReset() {
  money_entry::Unlock(this, L"确定");
  // A key left here would send the next transfer under the previous one's key, and it could be
  // taken for that earlier transfer.
  booking_.clear();
  money_entry::HoldWhileUnknown(root(), false, {});
  // Only the amount and the summary are emptied; the accounts and the operator stay chosen for a
  // further transfer.
  SetCtrlText(this, "#edt_money", L"");
  SetCtrlText(this, "#edt_summary", L"");
}
