/*
 * Turns each filled line of the table into one due for the chosen counterpart and writes a log row
 * beside it. A save first validates all open lines, then books them one by one through BookKept,
 * and stops at a line whose outcome stays unknown. Lines and form controls are held while a
 * booking key is kept, so that a later press repeats the same data. After a finished save the form
 * is locked, and the save button then clears it for the next entry.
 */
#include "money/money_due_init/money_due_init_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;
using money_entry::Say;

// The registration is a local static, built on the first call, so the order in which files are
// initialised does not matter to whoever asks for it.
const WindowClassRegistration& CMoneyDueInitWindow::Registration() {
  static const WindowClassRegistration r{"MoneyDueInitWindow",
                                         "CMoneyDueInitWindow",
                                         L"money/money_due/money_due_init.html",
                                         L"期初建帐",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyDueInitWindow);

CMoneyDueInitWindow::CMoneyDueInitWindow() : counterpart_(this, {"#sel_type", "#sel_customer", "#btn_add"}) {}

void CMoneyDueInitWindow::OnCreate(void*) {
  // The table is attached before anything else uses lines_, since FillRows and every later read or
  // mark work on that table.
  lines_.Attach(FindCtrl(this, "#tb_list"));
  SetCtrlInt(this, "#sel_operator", BasicTools::GetCurrentUserId());
  counterpart_.Load(true);
  lines_.FillRows();
}

bool CMoneyDueInitWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyDueInitWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_type", SELECT_SELECTION_CHANGED, &W::OnCounterpartTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "input.money", EDIT_VALUE_CHANGED, &W::OnAmountEdited),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The event's element is handed on so that the selector can judge it; without parameters it gets
// an empty element instead of a null access.
bool CMoneyDueInitWindow::OnCounterpartTypeChanged(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  return counterpart_.KindChanged(p ? p->he : element());
}

void CMoneyDueInitWindow::OnPickCounterpart() {
  const int kind = counterpart_.Kind();
  // Kinds start at 1; with none chosen there is no list to pick from, so the click does nothing.
  if (kind < 1) return;
  int id = 0;
  std::wstring name;
  // The caption changes only when a counterpart was picked; a cancelled pick keeps the name
  // already there.
  if (MoneyUtils::PickCounterpartName(hwnd(), kind, id, name))
    SetCtrlText(this, "#sel_customer>caption", name);
}

void CMoneyDueInitWindow::OnAmountEdited() {
  SetCtrlText(this, "#sp_money_total", money_entry::Amount4(lines_.Sum(L"input.money")));
}

// Returns true only when an operator and a counterpart are given, no line has a bad amount and at
// least one has an amount other than zero. kind and customerId are filled by Resolve for OnSave to
// use.
bool CMoneyDueInitWindow::ValidateRows(int& kind, int& customerId) {
  if (GetCtrlInt(this, "#sel_operator", 0) < 1) return Say(this, L"经办人为空!"), false;
  if (!counterpart_.Resolve(kind, customerId)) return false;
  lines_.ClearSelection();
  // The two flags choose the message. Lines "", "0" and "12.5" pass, the first two being marked as
  // ignored. With "" and "0" alone none stays true and the list counts as empty. A line "abc"
  // clears both flags, so the user is told of the invalid data and not of an empty list.
  bool none = true, clean = true;
  for (const element& row : lines_.OpenRows()) {
    // The text is tested as a decimal before it is converted, so the comparison with zero further
    // down only ever sees a readable number.
    const std::wstring text = money_entry::TrimmedText(row, "input.money");
    const wchar_t* result = L"";
    if (text.empty()) {
      result = L"已忽略!";
    } else if (!BasicTools::IsDecimalText(text, true)) {
      result = L"无效的金额!";
      none = clean = false;
    } else if (decimal(text) == decimal(0)) {
      result = L"金额为0,保存时忽略该行!";
    } else {
      none = false;
    }
    lines_.SetResult(row, result);
  }
  if (none && clean) return Say(this, L"列表中有效行为0!"), false;
  if (!clean) return Say(this, L"数据校验失败,失败原因请查看行尾描述!"), false;
  return true;
}

void CMoneyDueInitWindow::OnSave() {
  // A locked form has been saved already: this press starts a new one and books nothing, which
  // keeps the same lines from being sent twice.
  if (money_entry::IsLocked(this)) return OnReset();
  int kind = 0, customerId = 0;
  if (!ValidateRows(kind, customerId)) return;
  lines_.ClearSelection();
  const int op = GetCtrlInt(this, "#sel_operator", 0);
  // 0 is also the default, so a missing choice counts as receivable. An amount of 12.5 is then
  // sent as -12.5; with another choice it stays 12.5.
  const bool receivable = GetCtrlInt(this, "#sel_inout_type", 0) == 0;
  bool lost = false, told = false, open = false;
  for (const element& row : lines_.OpenRows()) {
    const std::wstring text = money_entry::TrimmedText(row, "input.money");
    // Empty and zero lines pass validation with a mark, so they have to be skipped again here or
    // they would become dues of nothing.
    if (text.empty()) continue;
    decimal amount(text);
    if (amount == decimal(0)) continue;
    // Receivables are kept negative, payables positive.
    if (receivable) amount = -amount;
    const std::wstring summary = GetElemText(row, "input.summary") + L"[期初建帐]";
    std::wstring logError;
    // The log row goes with the due: a due read back after a lost reply has it. A log
    // the server refuses leaves the due made.
    const MoneyUtils::BookingOutcome b = money_entry::BookKept(row, [&] {
      // Cleared at the start of the booking, so that a repeated run does not carry the log error
      // of an earlier one.
      logError.clear();
      const MoneyUtils::MoneyResult r =
          MoneyUtils::WriteDue(kind, customerId, MoneyUtils::kOpOpeningBalance, 0, op, amount, summary);
      // A refused due has no insert_id for the log to name, so the refusal goes back before any
      // log row is written.
      if (MoneyUtils::ResultCode(r) != 0) return r;
      try {
        MoneyUtils::WriteMoneyLog(op, MoneyUtils::kBillDue, r.get_item("insert_id").get(0), 1,
                                  L"期初建帐, 金额:" + money_entry::Amount4(amount), 0);
      } catch (const std::exception& e) {
        // A lost connection is passed on to BookKept, because then the fate of the due itself is
        // in doubt. Any other log error is only kept as text for the line.
        if (db::IsConnectionLost(db::ErrorCode(e))) throw;
        logError = db::ErrorMessageW(e);
      }
      return r;
    });
    // Both flags gather over all lines, as the closing message is chosen once after the loop.
    lost = lost || b.lostReply;
    told = told || b.reconnectFailed;
    // The next press sends the kept key and finds the due made of what was sent.
    money_entry::HoldWhileUnknown(row, money_entry::KeepsBooking(row), {"input.money", "input.summary"});
    // A refusal concerns this line alone: it gets the server's reason, and the next line is still
    // tried.
    if (b.kind == MoneyUtils::BookingOutcome::kRefused) {
      lines_.SetResult(row, MoneyUtils::ResultMsg(b.result));
      continue;
    }
    if (b.kind != MoneyUtils::BookingOutcome::kBooked) {
      // Set for a line not stored or of unknown outcome, not for a refused one. If the second of
      // three lines is unknown, the third is not sent and keeps its input.
      open = true;
      lines_.SetResult(row, b.kind == MoneyUtils::BookingOutcome::kNotStored ? money_entry::kLineNotStored
                                                                             : money_entry::kOutcomeUnknown);
      // Nothing more is sent while a line's outcome is not known.
      if (b.kind == MoneyUtils::BookingOutcome::kUnknown) break;
      continue;
    }
    money_entry::LineTable::MarkSaved(row);
    // The due is made; the line tells that its log row is missing.
    lines_.SetResult(row, L"保存成功!" + logError);
  }
  // Every line's due names the counterpart and its side.
  money_entry::HoldWhileUnknown(root(), !lines_.table().select_all(L"tr[booking]").empty(),
                                {"#sel_operator", "#sel_inout_type", "#sel_type", "#sel_customer", "#btn_add"});
  // After a lost reply the form is locked only if no line was left open, and the message is left
  // out when a failed reconnect has already been told.
  if (lost) {
    // The lines not stored stay open for another press.
    if (!open) money_entry::LockAfterSave(this);
    if (!told) Say(this, money_entry::kOutcomeUnknown);
    return;
  }
  money_entry::LockAfterSave(this);
  Say(this, L"建账完成,保存结果请查看行尾描述!");
}

// Also run by OnSave on a locked form, so it has to leave everything ready for new input: the lock
// comes off first, then the total and the lines are cleared.
void CMoneyDueInitWindow::OnReset() {
  money_entry::Unlock(this);
  money_entry::HoldWhileUnknown(root(), false, {});
  SetCtrlText(this, "#sp_money_total", L"0.0000");
  lines_.ClearRows({"input.money", "input.summary"});
}
