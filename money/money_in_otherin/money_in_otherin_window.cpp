/*
 * Books lines of other income or expense for one counterpart, one booking per line, either on an
 * account or against the counterpart's pre-deposit. The rows are the working state: ValidateRows
 * writes bvalid on the open ones and hands back the counterpart, then OnSave books the rows so
 * marked, one after another. A booked row loses the mark. The side given at construction decides
 * the sign or place of an amount. Once a save has locked the form, the next press of the save
 * button resets it instead of booking.
 */
#include "money/money_in_otherin/money_in_otherin_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;
using money_entry::Say;

const WindowClassRegistration& CMoneyInOtherInWindow::Registration() {
  static const WindowClassRegistration r{"MoneyInOtherInWindow",
                                         "CMoneyInOtherInWindow",
                                         L"money/money_in/money_in_otherin.html",
                                         L"其它收款",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyInOtherInWindow);

CMoneyInOtherInWindow::CMoneyInOtherInWindow(Side side)
    : side_(side),
      counterpart_(this, {"#sel_type", "#sel_customer", "#btn_add", "#td_pre_special", side.direction}) {}

// Direction 0 draws on a positive balance, the other direction on a negative one; in both, using
// it up exactly is still enough. With direction 0 a balance of 100 covers a total of 100 (0 left)
// but not 120 (-20). With the other, -100 covers 80 (-20 left) but not 120, which would turn it to
// 20.
bool CMoneyInOtherInWindow::Side::Enough(const decimal& balance, const decimal& total) const {
  if (direction == 0) return balance > decimal(0) && !(balance - total < decimal(0));
  return !(balance > decimal(0)) && !(balance + total > decimal(0));
}

void CMoneyInOtherInWindow::OnCreate(void*) {
  lines_.Attach(FindCtrl(this, "#tb_list"));
  SetCtrlInt(this, "#sel_operator", BasicTools::GetCurrentUserId());
  counterpart_.Load(false);
  if (element items = lines_.table().find_first(L"[data='itemtype']"))
    items.xcall("bind_select", {json::value("money_inout_item_type"), json::value(side_.direction)});
  // Copies made after the bind carry the loaded items.
  lines_.FillRows();
}

bool CMoneyInOtherInWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyInOtherInWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_type", SELECT_SELECTION_CHANGED, &W::OnCounterpartTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_customer", SELECT_SELECTION_CHANGED, &W::OnCounterpartChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "edit, input", EDIT_VALUE_CHANGED, &W::OnAmountEdited),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CMoneyInOtherInWindow::OnCounterpartTypeChanged(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  return counterpart_.KindChanged(p ? p->he : element());
}

void CMoneyInOtherInWindow::OnPickCounterpart() {
  counterpart_.Pick();
}

void CMoneyInOtherInWindow::OnCounterpartChanged() {
  counterpart_.NameChanged();
}

// Adds the whole money column up afresh instead of tracking the change, so it does not matter
// which edit field the event came from.
void CMoneyInOtherInWindow::OnAmountEdited() {
  SetCtrlText(this, "#sp_money_total", money_entry::Amount4(lines_.Sum(L"[data='money']")));
}

// Works in two stages: the form's own fields end the check at the first one that does not pass,
// while the open lines are gone through to the end so that each shows its result. True means that
// kind and customerId are filled and bvalid is 1 on the lines to book.
bool CMoneyInOtherInWindow::ValidateRows(int& kind, int& customerId) {
  if (GetCtrlInt(this, "#sel_operator", 0) <= 0) return Say(this, L"经办人为空!"), false;
  if (GetCtrlInt(this, "#sel_account", 0) <= 0) return Say(this, L"请选择账户!"), false;
  if (!counterpart_.Resolve(kind, customerId)) return false;
  lines_.ClearSelection();
  decimal total(0);
  const bool usePre = GetCtrlBool(this, "#chk_busepre", false);
  bool none = true, clean = true;
  for (const element& row : lines_.OpenRows()) {
    // Paying from the pre-deposit stands in for an item. With no item chosen, an amount of 12 is
    // an error while the box is clear, but valid and added to the total when it is ticked.
    const bool item = GetElemInt(row, "[data='itemtype']", 0) > 0 || usePre;
    const std::wstring text = money_entry::TrimmedText(row, "[data='money']");
    const bool number = !text.empty() && BasicTools::IsDecimalText(text, false);
    const bool zero = number && decimal(text) == decimal(0);
    const wchar_t* result = L"";
    bool valid = false, error = false;
    if (text.empty()) {
      result = item ? L"金额为空,保存时忽略该行!" : L"已忽略!";
    } else if (!number) {
      result = item ? L"金额无效!" : L"收支项目为空,无效的金额!";
      error = true;
    } else if (zero) {
      result = L"金额为0.00,保存时忽略该行!";
    } else if (!item) {
      result = L"收支项目为空!";
      error = true;
    } else {
      valid = true;
      total += decimal(text);
      none = false;
    }
    // An error also clears none, so a list with nothing but faulty lines is reported as failing
    // the check and not as empty.
    if (error) none = clean = false;
    lines_.SetResult(row, result);
    row.set_attribute(L"bvalid", valid ? L"1" : L"0");
  }
  if (none && clean) return Say(this, L"列表中有效行为0!"), false;
  if (usePre) {
    decimal balance(0);
    if (!MoneyUtils::GetCounterpartBalance(kind, customerId, balance))
      return Say(this, L"获取余额失败!"), false;
    // The total holds the valid lines only. A short balance is put to the user as a question, and
    // a yes lets the booking go on.
    if (!side_.Enough(balance, total) &&
        !money_entry::Ask(this, L"客户余额不足,当前:" + money_entry::Amount4(balance) + L" 确认继续？"))
      return false;
  }
  if (!clean) return Say(this, L"数据校验未通过,请查看保存结果!"), false;
  return true;
}

namespace {
// What a booking is made of: held as sent while its outcome is not known.
constexpr std::initializer_list<const char*> kLineFields = {"[data='itemtype']", "[data='money']",
                                                            "[data='summary']"};
constexpr std::initializer_list<const char*> kFormFields = {"#sel_account", "#sel_type", "#sel_customer",
                                                            "#btn_add", "#chk_busepre", "#sel_operator"};
}  // namespace

// The lines are booked one at a time with no transaction around the loop, so some can be stored
// while others fail; hence a result text per row and the two counters.
void CMoneyInOtherInWindow::OnSave() {
  if (money_entry::IsLocked(this)) return OnReset();
  int kind = 0, customerId = 0;
  if (!ValidateRows(kind, customerId)) return;
  const int op = GetCtrlInt(this, "#sel_operator", 0);
  const int account = GetCtrlInt(this, "#sel_account", 0);
  const bool usePre = GetCtrlBool(this, "#chk_busepre", false);
  int found = 0, failed = 0;
  bool lost = false, told = false;
  for (const element& row : lines_.table().select_all(L"tr[bvalid='1']")) {
    if (row.get_state(htmlayout::STATE_DISABLED)) continue;
    ++found;
    const int itemId = GetElemInt(row, "[data='itemtype']", 0);
    const decimal amount(money_entry::TrimmedText(row, "[data='money']"));
    const std::wstring summary = GetElemText(row, "[data='summary']");
    const MoneyUtils::BookingOutcome b = money_entry::BookKept(row, [&] {
      // On the pre-deposit path PreTotal signs the amount: 50 becomes -50 for direction 0 and
      // stays 50 for the other. On the account path it goes as typed into one of two places with
      // zero in the other: 50 and 0 for direction 0, 0 and 50 otherwise.
      return usePre ? MoneyUtils::WriteOtherPreCharge(op, kind, customerId, side_.PreTotal(amount), summary)
                    : MoneyUtils::WriteInOut(account, 0, itemId, kind, customerId, op, MoneyUtils::kOpOtherInOut,
                                             0, side_.inOutType, side_.direction == 0 ? amount : decimal(0),
                                             side_.direction == 0 ? decimal(0) : amount, 0, summary);
    }, usePre ? L"操作发送异常!" : L"执行发生异常!");
    lost = lost || b.lostReply;
    told = told || b.reconnectFailed;
    money_entry::HoldWhileUnknown(row, money_entry::KeepsBooking(row), kLineFields);
    if (b.kind != MoneyUtils::BookingOutcome::kBooked) {
      const bool refused = b.kind == MoneyUtils::BookingOutcome::kRefused;
      lines_.SetResult(row, refused ? MoneyUtils::ResultMsg(b.result)
                            : b.kind == MoneyUtils::BookingOutcome::kNotStored ? money_entry::kLineNotStored
                                                                               : money_entry::kOutcomeUnknown);
      row.set_state(htmlayout::STATE_CHECKED);
      ++failed;
      // Nothing more is sent while a line's outcome is not known.
      if (b.kind == MoneyUtils::BookingOutcome::kUnknown) break;
      continue;
    }
    lines_.SetResult(row, L"保存成功!");
    money_entry::LineTable::MarkSaved(row);
    row.set_attribute(L"bvalid", L"0");
  }
  // Every line's booking names the account, the counterpart and how it is paid.
  money_entry::HoldWhileUnknown(root(), !lines_.table().select_all(L"tr[booking]").empty(), kFormFields);
  // Tested ahead of the plain failures, as a lost reply needs its own message, which is left out
  // when a reconnect has failed. The form locks only if no line failed; otherwise it stays open
  // for another press.
  if (lost) {
    counterpart_.ShowBalance(kind, customerId, false);
    if (!told) Say(this, money_entry::kOutcomeUnknown);
    if (failed == 0) money_entry::LockAfterSave(this);
    return;
  }
  // The lines that did go through may have changed the balance, so it is shown again. With 3 lines
  // tried and 1 failed the message speaks of a partial save.
  if (failed > 0) {
    counterpart_.ShowBalance(kind, customerId, false);
    return Say(this, failed == found ? L"保存失败,失败原因请查看行尾描述!"
                                     : L"部分保存失败,失败原因请查看行尾描述!");
  }
  Say(this, L"保存成功!");
  money_entry::LockAfterSave(this);
}

// Account, operator and the pre-deposit tick are not cleared here, so the next set of lines can be
// entered on them.
void CMoneyInOtherInWindow::OnReset() {
  money_entry::Unlock(this);
  money_entry::HoldWhileUnknown(root(), false, {});
  SetCtrlText(this, "#sp_money_total", L"0.0000");
  SetCtrlText(this, "#sel_customer>caption", L"");
  counterpart_.HidePreArea();
  lines_.ClearRows({"[data='money']", "[data='summary']"});
  for (const element& row : lines_.Rows()) SetElemInt(row, "[data='itemtype']", 0);
}
