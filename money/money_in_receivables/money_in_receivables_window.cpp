/*
 * Settles open dues of one counterpart: the user shows them, sets amounts by hand or by spreading
 * a total, and saves one bill per row. ShowDuesOf fills list_, the amount cells feed the pay
 * total, and ValidateRows demands that it equals the typed total before OnSave books the rows. The
 * side picks the statement, the amount field, the signs and the texts. A booked row is disabled,
 * and spreading, checking and saving pass disabled rows over. Once a save has locked the form, the
 * next press on save resets it.
 */
#include "money/money_in_receivables/money_in_receivables_window.h"

#include <soci/soci.h>

#include <exception>
#include <optional>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;
using money_entry::Say;

namespace {

constexpr char kDateFilterKey[] = "money_receive_or_pay_createtime_filter";

bool IsNumber(const std::wstring& text) {
  return BasicTools::IsDecimalText(text, true);
}

// The server's own record of a due, read as the bill is written: the counterpart and
// origin come from it, not from what the form shows now.
struct DueRecord {
  int customerType = 0;
  int customerId = 0;
  int operationType = 0;
  int operationId = 0;
};

// Empty when the due no longer exists; false when it cannot be read.
bool ReadDue(int dueId, std::optional<DueRecord>& due) {
  const db::GuardedResult read = db::GuardedRead("due record", [&] {
    // Emptied inside the guarded call, so that a repeated run would not keep a record from the one
    // before.
    due.reset();
    ForEachServerRow("money_due_record_info",
                     [&](const soci::row& r) {
                       due = DueRecord{static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)),
                                       static_cast<int>(db::CellInt(r, 2)), static_cast<int>(db::CellInt(r, 3))};
                       return false;
                     },
                     {dueId});
  });
  return read.outcome == db::GuardedOutcome::kDone;
}

}  // namespace

// The values are matched to the members of Side by position, so a text added or moved here has to
// be placed alike in the payables and in the struct. The third value names the amount field:
// AmountSel builds the cell selector from it, and HandleEvent the selector for its edits.
const CMoneyInReceivablesWindow::Side CMoneyInReceivablesWindow::kReceivables{
    0,
    "money_due_receivables_customer",
    "CurMoneyRcv",
    L"收款账户为空!",
    L"收款项目为空!",
    L"收款金额和输入金额不等!",
    L"收款金额为0.00,保存时忽略该行!",
    L"本期收款不能大于应收总额!",
    L"收款成功!",
    L"收款完成,收款结果请查看行尾记录!"};

const CMoneyInReceivablesWindow::Side CMoneyInReceivablesWindow::kPayables{
    1,
    "money_due_payables_customer",
    "CurMoneyPay",
    L"付款账户为空!",
    L"付款项目为空!",
    L"付款金额和输入金额不等!",
    L"金额为0.00,保存时忽略该行!",
    L"本期付款不能大于应付总额!",
    L"付款成功!",
    L"付款完成,付款结果请查看行尾记录!"};

const WindowClassRegistration& CMoneyInReceivablesWindow::Registration() {
  static const WindowClassRegistration r{"MoneyInReceivablesWindow",
                                         "CMoneyInReceivablesWindow",
                                         L"money/money_in/money_in_receivables.html",
                                         L"收应收款",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyInReceivablesWindow);

CMoneyInReceivablesWindow::CMoneyInReceivablesWindow(const Side& side) : side_(side) {}

CMoneyInReceivablesWindow::~CMoneyInReceivablesWindow() = default;

// Receivables draw on a positive balance, payables on a negative one, and a balance of 0 is not
// enough for either. A balance of 100 with a total of 100 leaves 0 and passes. A balance of -100
// with a total of 60 gives -40 and passes, while 120 gives 20 and fails.
bool CMoneyInReceivablesWindow::Side::Enough(const decimal& balance, const decimal& total) const {
  if (direction == 0) return balance > decimal(0) && !(balance - total < decimal(0));
  return balance < decimal(0) && !(balance + total > decimal(0));
}

std::wstring CMoneyInReceivablesWindow::AmountSel() const {
  return L"[field='" + qv::Utf8ToWide(side_.amountField) + L"']";
}

void CMoneyInReceivablesWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  if (element items = FindCtrl(this, "#sel_itemtype"))
    items.xcall("bind_select", {json::value("money_inout_item_type"), json::value(side_.direction)});
  MoneyUtils::LoadCounterpartOptions(FindCtrl(this, "#sel_customer"), GetCtrlInt(this, "#sel_type", 0));
  SetCtrlInt(this, "#sel_operator", BasicTools::GetCurrentUserId());
  SetCtrlState(this, "#btn_select", htmlayout::STATE_DISABLED, 0);
  if (BasicTools::GetSysConfigInt(kDateFilterKey) != 1) SetCtrlAttr(this, "#date", L"style", L"display:none");
}

bool CMoneyInReceivablesWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyInReceivablesWindow;
  // The map is built anew for an event and is not static, because one selector depends on the
  // side: a static map would keep the first window's field for the others. This string has to stay
  // alive until the dispatch is over, as the map is given only a pointer into it.
  const std::string amountEdit = std::string("[field='") + side_.amountField + "']";
  const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_item", BUTTON_CLICK, &W::OnAddItemClicked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_auto_dispatch", BUTTON_CLICK, &W::OnAutoDispatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_auto_dispatch_check", BUTTON_CLICK, &W::OnAutoDispatchChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_type", SELECT_SELECTION_CHANGED, &W::OnTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show", BUTTON_CLICK, &W::OnShowDues),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_customer", SELECT_SELECTION_CHANGED, &W::OnShowDues),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, amountEdit.c_str(), EDIT_VALUE_CHANGED, &W::UpdatePayTotal),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnOpenSourceBill),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Dues and totals belong to the type they were shown for, so an accepted change empties the form.
// A change that DueKindChanged declines is passed on as not handled.
bool CMoneyInReceivablesWindow::OnTypeChanged(const element&, void* prm) {
  if (!money_entry::DueKindChanged(this, prm)) return false;
  OnReset();
  return true;
}

// An empty name clears the list without resolving anything. Otherwise the name is turned into an
// id first, and a refusal there leaves the dues shown so far in place.
void CMoneyInReceivablesWindow::OnShowDues() {
  const int kind = GetCtrlInt(this, "#sel_type", 1);
  // Trimmed: filling the names leaves a blank in the caption that typing goes after.
  const std::wstring name = Trim(GetCtrlText(this, "#sel_customer>caption", L""));
  if (Trim(name).empty()) {
    if (list_) list_.xcall("clear_all", {});
    return;
  }
  const MoneyUtils::MoneyResult r = MoneyUtils::ResolveCounterpart(name, kind);
  if (MoneyUtils::ResultCode(r) != 0) return Say(this, MoneyUtils::ResultMsg(r));
  ShowDuesOf(kind, r.get_item("customerid").get(0));
}

void CMoneyInReceivablesWindow::OnPickCounterpart() {
  const int kind = GetCtrlInt(this, "#sel_type", 0);
  if (kind < 1) return;
  int id = 0;
  std::wstring name;
  if (!MoneyUtils::PickCounterpartName(hwnd(), kind, id, name)) return;
  SetCtrlText(this, "#sel_customer>caption", name);
  ShowDuesOf(kind, id);
}

// Builds the condition as text with bound values, binds the list to it, then refreshes what
// depends on the rows. The date checks return before the bind, so a refused range leaves the old
// rows standing.
void CMoneyInReceivablesWindow::ShowDuesOf(int kind, int counterpartId) {
  db::SqlFilter f;
  f.AddEquals("CustomerType", "kind", db::SqlValue(kind));
  f.AddEquals("CustomerID", "customer", db::SqlValue(counterpartId));
  // The sign of the stored total tells the two kinds apart: above 0 is a payable, below 0 a
  // receivable, and a due of exactly 0 is in neither list.
  f.Add(side_.Payables() ? " AND CurStatus=0 AND MoneyTotal>0 " : " AND CurStatus=0 AND MoneyTotal<0 ");
  if (BasicTools::GetSysConfigInt(kDateFilterKey) != 0) {
    const std::wstring begin = GetCtrlText(this, "#create_date_begin", L"");
    const std::wstring end = GetCtrlText(this, "#create_date_end", L"");
    if (!begin.empty() && end.empty()) return Say(this, L"建单时间输入不完整：结束时间为空！");
    if (begin.empty() && !end.empty()) return Say(this, L"建单时间输入不完整：开始时间为空！");
    if (!begin.empty()) {
      // Dates are bound, never pasted; the end date counts to its last second.
      const int64_t from = ParseDateTimeText(begin, false);
      const int64_t to = ParseDateTimeText(end, false);
      if (from < 0 || to < 0) return Say(this, L"建单时间格式错误!");
      // The first ten characters of the formatted time are its date, to which the first and last
      // second of the day are added. The same day in both fields therefore gives that whole day.
      f.Add(" AND md.CreateTime BETWEEN :begin AND :end",
            {{"begin", db::SqlValue(FormatLocalTime(from).substr(0, 10) + L" 00:00:00")},
             {"end", db::SqlValue(FormatLocalTime(to).substr(0, 10) + L" 23:59:59")}});
    }
  }
  if (list_) list_.xcall("bind", {json::value(side_.statement), f.ToValue()});
  MoneyUtils::MarkRowsWithPendingInOut(list_);
  const MoneyUtils::MoneyResult r =
      MoneyUtils::ShowPrepayBalance(kind, counterpartId, side_.direction, FindCtrl(this, "#td_pre_special"));
  if (MoneyUtils::ResultCode(r) != 0) return Say(this, MoneyUtils::ResultMsg(r));
  UpdateDueTotal();
}

void CMoneyInReceivablesWindow::UpdateDueTotal() {
  SetCtrlTextUtf8(this, "#sp_rcv_total", MoneyUtils::SumAmounts(list_, L"[field='MoneyTotal']").ToString(0));
}

// ValidateRows reads this text back as the sum of the rows, so it has to be brought up to date
// whenever an amount changes: the edit event does it for typing, and AutoDispatch calls it itself.
void CMoneyInReceivablesWindow::UpdatePayTotal() {
  SetCtrlTextUtf8(this, "#sp_pay_total", MoneyUtils::SumAmounts(list_, AmountSel().c_str()).ToString(0));
}

// Fills the rows from the top until the typed total is used up. With 100 typed and dues of 60, 30
// and 50, the first two are paid in full, leaving 40 and then 10; the third gets 10 and later rows
// get 0. What exceeds the dues is put on no row.
void CMoneyInReceivablesWindow::AutoDispatch(bool tickedOnly) {
  const std::wstring text = GetCtrlText(this, "#edt_money_total", L"");
  if (text.empty()) return;
  if (!IsNumber(text)) return Say(this, L"无效的数值!");
  decimal remaining(text);
  if (!list_) return;
  const std::wstring amountSel = AmountSel();
  const std::string amountSelA = qv::WideToUtf8(amountSel);
  bool exhausted = false;
  for (const element& row : list_.select_all(L"tr:not(.header)")) {
    if (row.get_state(htmlayout::STATE_DISABLED)) continue;
    // An unticked row is set to zero and not just skipped, so an amount from an earlier spread
    // cannot stay in the total.
    if (tickedOnly && row.get_attribute_int(L"check", 0) == 0) {
      SetElemText(row, amountSelA, L"0.0000");
      continue;
    }
    const decimal open(GetElemText(row, "[field='MoneyTotal']", L"0"));
    if (exhausted) {
      SetElemText(row, amountSelA, L"0.0000");
    } else if (remaining < open) {
      SetElemText(row, amountSelA, money_entry::Amount4(remaining));
      exhausted = true;
    } else {
      SetElemText(row, amountSelA, money_entry::Amount4(open));
      remaining -= open;
    }
  }
  UpdatePayTotal();
}

// Works only through the window passed in and touches nothing of this one, so the caller decides
// whose item list is refreshed. The refresh comes first so that an entry just added can be
// selected.
void CMoneyInReceivablesWindow::OnAddItem(CBaseWindow* w) {
  const int id = BasicTools::SelectOtherConfigValue(4, w->hwnd());
  if (element items = FindCtrl(w, "#sel_itemtype")) items.xcall("refresh", {});
  if (id > 0) SetCtrlInt(w, "#sel_itemtype", id);
}

// The event can come from a cell, so the row is looked for upwards; its data attributes name the
// bill to open. The double click counts as handled even when the opening is refused, because the
// user has been told.
bool CMoneyInReceivablesWindow::OnOpenSourceBill(const element&, void* prm) {
  element row = prm ? element(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he) : element();
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row) return false;
  const MoneyUtils::MoneyResult r =
      MoneyUtils::OpenSourceBill(hwnd(), row.get_attribute_int(L"data-OperationType", 0),
                                 row.get_attribute_int(L"data-OperationID", 0));
  if (MoneyUtils::ResultCode(r) != 0) Say(this, MoneyUtils::ResultMsg(r));
  return true;
}

// Checks the form's fields first, then the totals and the balance, and the rows last, where the
// faulty ones are all marked before the refusal. It changes result texts and ticks, not amounts.
bool CMoneyInReceivablesWindow::ValidateRows() {
  const int kind = GetCtrlInt(this, "#sel_type", 2);
  const std::wstring name = Trim(GetCtrlText(this, "#sel_customer>caption", L""));
  const int account = GetCtrlInt(this, "#sel_account", 0);
  const int item = GetCtrlInt(this, "#sel_itemtype", 0);
  if (list_) list_.xcall("unselect_all", {});
  const MoneyUtils::MoneyResult resolved = MoneyUtils::ResolveCounterpart(name, kind);
  const int counterpartId = resolved.get_item("customerid").get(0);
  if (resolved.get_item("code").get(-1) != 0) return Say(this, MoneyUtils::ResultMsg(resolved)), false;
  if (account <= 0) return Say(this, side_.accountEmpty), false;
  const std::vector<element> rows = list_ ? list_.select_all(L"tr:not(.header)") : std::vector<element>();
  size_t disabled = 0;
  for (const element& row : rows) disabled += row.get_state(htmlayout::STATE_DISABLED) ? 1 : 0;
  // Disabled rows take no part. The comparison also catches an empty or missing list, where both
  // counts are 0.
  if (rows.size() == disabled) return Say(this, L"列表中有效行为0!"), false;
  const decimal rowTotal(GetCtrlText(this, "#sp_pay_total", L"0.0000"));
  const std::wstring typed = GetCtrlText(this, "#edt_money_total", L"");
  if (Trim(typed).empty()) {
    Say(this, L"请输入金额!");
    SetCtrlState(this, "#edt_money_total", htmlayout::STATE_FOCUS, 0);
    return false;
  }
  if (!IsNumber(typed)) {
    Say(this, L"无效的金额!");
    SetCtrlState(this, "#edt_money_total", htmlayout::STATE_FOCUS, 0);
    return false;
  }
  const bool usePre = GetCtrlBool(this, "#chk_busepre", false);
  if (item < 1 && !usePre) return Say(this, side_.itemEmpty), false;
  const decimal total(typed);
  if (total != rowTotal) return Say(this, side_.totalsDiffer), false;
  if (usePre) {
    decimal balance(0);
    if (!MoneyUtils::GetCounterpartBalance(kind, counterpartId, balance)) return Say(this, L"获取余额失败!"), false;
    if (!side_.Enough(balance, total) &&
        !money_entry::Ask(this, L"客户余额不足,当前:" + money_entry::Amount4(balance) + L" 确认继续？"))
      return false;
  }
  const std::string amountSel = qv::WideToUtf8(AmountSel());
  bool allValid = true;
  size_t ignored = 0;
  for (const element& row : rows) {
    if (row.get_state(htmlayout::STATE_DISABLED)) continue;
    const std::wstring text = Trim(GetElemText(row, amountSel, L""));
    const wchar_t* result = L"";
    bool tick = false;
    if (text.empty()) {
      result = L"金额为空,保存时忽略该行!";
    } else if (!IsNumber(text)) {
      result = L"无效的金额!";
      tick = true;
      allValid = false;
    } else if (decimal(text) == decimal(0)) {
      result = side_.zeroAmount;
      tick = true;
      ++ignored;
    } else if (decimal(text) > decimal(GetElemText(row, "[field='MoneyTotal']", L"0.0000"))) {
      // An amount equal to the open total still passes: with 60 open, 60 is accepted and 60.01
      // ends here.
      result = side_.aboveOpen;
      tick = true;
      allValid = false;
    }
    if (tick) row.set_state(htmlayout::STATE_CHECKED);
    SetElemText(row, "[field='SaveResult']", result);
  }
  if (!allValid) return Say(this, L"校验数据未通过,请根据保存结果进行修改!"), false;
  if (ignored + disabled == rows.size()) return Say(this, L"列表中有效行为0!"), false;
  return true;
}

// Books row by row with no transaction around the loop, so earlier bills stay when a later one
// fails. The list needs no test here, because ValidateRows refuses when there is none.
void CMoneyInReceivablesWindow::OnSave() {
  if (money_entry::IsLocked(this)) return OnReset();
  if (!ValidateRows()) return;
  const int op = GetCtrlInt(this, "#sel_operator", 0);
  const int account = GetCtrlInt(this, "#sel_account", 0);
  const int item = GetCtrlInt(this, "#sel_itemtype", 0);
  const bool usePre = GetCtrlBool(this, "#chk_busepre", false);
  const std::string amountSel = qv::WideToUtf8(AmountSel());
  // `failed`: a row whose bill is not stored for want of a connection, to be sent again.
  bool lost = false, told = false, failed = false;
  for (const element& row : list_.select_all(L"tr:not(.header)")) {
    if (row.get_state(htmlayout::STATE_DISABLED)) continue;
    const std::wstring text = Trim(GetElemText(row, amountSel, L""));
    if (text.empty()) continue;
    const decimal amount(text);
    if (amount == decimal(0)) continue;
    const std::wstring summary =
        GetElemText(row, "[field='Summary']", L"") + L";" + GetElemText(row, "[field='CurSummary']", L"");
    const int dueId = row.get_attribute_int(L"rec_id", 0);
    // A due deleted since the list was shown is this row's failure only.
    std::optional<DueRecord> due;
    if (!ReadDue(dueId, due)) {
      failed = true;
      SetElemText(row, "[field='SaveResult']", L"网络错误，请重试");
      // A due that cannot be read is taken as a connection problem, so the later rows are not
      // tried; the failed flag keeps the form from being locked.
      break;
    }
    if (!due) {
      SetElemText(row, "[field='SaveResult']", L"不存在的应收应付单!");
      // The failed flag is left alone here, so this row does not stop the form from being locked
      // at the end.
      continue;
    }
    // The log row goes with the bill: a bill read back after a lost reply has it.
    const MoneyUtils::BookingOutcome b = money_entry::BookKept(
        row,
        [&] {
          // The pre-deposit path names the due by its id alone and signs the amount: 50 goes as 50
          // for payables and as -50 for receivables. The account path passes the counterpart and
          // origin found by ReadDue, with the amount in one place and zero in the other.
          const MoneyUtils::MoneyResult r =
              usePre ? MoneyUtils::WritePreCharge(op, dueId, side_.Payables() ? amount : -amount, summary)
                     : MoneyUtils::WriteInOut(account, 0, item, due->customerType, due->customerId, op,
                                              due->operationType, due->operationId, side_.Payables() ? 4 : 1,
                                              side_.Payables() ? decimal(0) : amount,
                                              side_.Payables() ? amount : decimal(0), dueId, summary, L"");
          // The log row is written for payables alone, and not for a refused bill. An exception
          // from it would leave the lambda, so it concerns the booking as a whole.
          if (MoneyUtils::ResultCode(r) == 0 && side_.Payables())
            MoneyUtils::WriteMoneyLog(op, 5, r.get_item("insert_id").get(0), 1,
                                      L"付应付款, 金额:" + money_entry::Amount4(amount), 0);
          return r;
        },
        usePre ? L"操作发送异常!" : L"执行发生异常!");
    lost = lost || b.lostReply;
    told = told || b.reconnectFailed;
    // The next press sends the kept key and finds the bill made of what was sent.
    money_entry::HoldWhileUnknown(row, money_entry::KeepsBooking(row), {amountSel.c_str(), "[field='CurSummary']"});
    if (b.kind == MoneyUtils::BookingOutcome::kBooked) {
      row.set_state(htmlayout::STATE_DISABLED);
      SetElemText(row, "[field='SaveResult']", side_.rowSaved);
      continue;
    }
    // A refused bill is the row's result only; the save goes on and locks.
    failed = failed || b.kind != MoneyUtils::BookingOutcome::kRefused;
    SetElemText(row, "[field='SaveResult']",
                b.kind == MoneyUtils::BookingOutcome::kRefused     ? MoneyUtils::ResultMsg(b.result)
                : b.kind == MoneyUtils::BookingOutcome::kNotStored ? std::wstring(money_entry::kLineNotStored)
                                                                   : std::wstring(money_entry::kOutcomeUnknown));
    // Keeps the row enabled, so a further press of save on an unlocked form takes it up again.
    row.set_state(0, htmlayout::STATE_DISABLED);
    // Nothing more is sent while a bill's outcome is not known.
    if (b.kind == MoneyUtils::BookingOutcome::kUnknown) break;
  }
  // Every bill names the account, the item and how it is paid; showing the dues again
  // or spreading a total would drop or change a held line.
  money_entry::HoldWhileUnknown(root(), !list_.select_all(L"tr[booking]").empty(),
                                {"#sel_operator", "#sel_type", "#sel_customer", "#btn_select", "#btn_show",
                                 "#sel_account", "#sel_itemtype", "#edt_money_total", "#btn_auto_dispatch",
                                 "#btn_auto_dispatch_check", "#chk_busepre", "#create_date_begin", "#create_date_end"});
  if (lost) {
    if (!told) Say(this, money_entry::kOutcomeUnknown);
    if (!failed) money_entry::LockAfterSave(this);
    return;
  }
  // A row not read or not stored sets failed, which leaves the form unlocked; the message is left
  // out when told is set. Refused rows and missing dues do not set it, so such a save still ends
  // with the general message and the lock.
  if (failed && !told) return Say(this, L"网络错误，请重试");
  if (failed) return;
  Say(this, side_.done);
  money_entry::LockAfterSave(this);
}

// The type keeps its value, which OnTypeChanged relies on, as it comes here after the choice was
// made. Account, item and the pre-deposit tick are left as well.
void CMoneyInReceivablesWindow::OnReset() {
  money_entry::Unlock(this);
  money_entry::HoldWhileUnknown(root(), false, {});
  if (element area = FindCtrl(this, "#td_pre_special")) {
    area.set_style_attribute(L"display", L"none");
    if (element box = area.find_first(L"widget[balance]")) box.set_value(json::value(0));
  }
  SetCtrlText(this, "#sp_rcv_total", L"0.0000");
  SetCtrlText(this, "#sp_pay_total", L"0.0000");
  SetCtrlText(this, "#edt_money_total", L"0.0000");
  SetCtrlText(this, "#sel_customer>caption", L"");
  if (list_) list_.xcall("clear_all", {});
}
