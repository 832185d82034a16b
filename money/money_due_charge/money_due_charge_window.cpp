#include "money/money_due_charge/money_due_charge_window.h"

#include <exception>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/common/money_entry_form.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;
using money_entry::Say;

namespace {

bool IsReceivables(const element& list) {
  return std::wstring(list.get_attribute(L"list_type", L"")) == L"recvable";
}

std::vector<element> DataRows(const element& list) {
  return list ? list.select_all(L"tr:not(.header)") : std::vector<element>();
}

// Unsigned numbers only: a negative offset counts in the checks but not on screen.
decimal ShownSum(const element& list, const wchar_t* sel) {
  decimal sum(0);
  for (const element& e : list.select_all(sel)) {
    const std::wstring text = Trim(e.test(L"input") ? e.get_value().to_string() : e.text());
    if (!text.empty() && BasicTools::IsDecimalText(text, false)) sum += decimal(text);
  }
  return sum;
}

}  // namespace

const WindowClassRegistration& CMoneyDueChargeWindow::Registration() {
  static const WindowClassRegistration r{"MoneyDueChargeWindow",
                                         "CMoneyDueChargeWindow",
                                         L"money/money_due/money_due_charge.html",
                                         L"往来对冲",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyDueChargeWindow);

CMoneyDueChargeWindow::~CMoneyDueChargeWindow() = default;

void CMoneyDueChargeWindow::OnCreate(void*) {
  recvList_ = FindCtrl(this, "#tb_inout_recvable_list");
  payList_ = FindCtrl(this, "#tb_inout_payable_list");
  SetCtrlInt(this, "#sel_operator", BasicTools::GetCurrentUserId());
  MoneyUtils::LoadCounterpartOptions(FindCtrl(this, "#sel_customer"), 2);
}

bool CMoneyDueChargeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyDueChargeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_type", SELECT_SELECTION_CHANGED, &W::OnTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_customer", SELECT_SELECTION_CHANGED, &W::OnCounterpartChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show", BUTTON_CLICK, &W::OnShow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='CurMoney']", EDIT_VALUE_CHANGED, &W::OnAmountChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CMoneyDueChargeWindow::OnTypeChanged(const element&, void* prm) {
  if (!money_entry::DueKindChanged(this, prm)) return false;
  OnReset();
  return true;
}

bool CMoneyDueChargeWindow::OnCounterpartChanged(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element option = p ? p->he : element();
  const std::wstring name = Trim(option ? option.text() : std::wstring());
  const int kind = GetCtrlInt(this, "#sel_type", 0);
  ShowDuesOf(kind, MoneyUtils::GetCounterpartId(kind, name));
  return true;
}

void CMoneyDueChargeWindow::OnShow() {
  const int kind = GetCtrlInt(this, "#sel_type", 0);
  // Trimmed: filling the names leaves a blank in the caption that typing goes after.
  ShowDuesOf(kind, MoneyUtils::GetCounterpartId(kind, Trim(GetCtrlText(this, "#sel_customer>caption", L""))));
}

void CMoneyDueChargeWindow::OnPickCounterpart() {
  const int kind = GetCtrlInt(this, "#sel_type", 0);
  if (kind <= 0) return;
  int id = 0;
  std::wstring name;
  if (!MoneyUtils::PickCounterpartName(hwnd(), kind, id, name)) return;
  SetCtrlText(this, "#sel_customer>caption", name);
  ShowDuesOf(kind, id);
}

void CMoneyDueChargeWindow::ShowDuesOf(int kind, int id) {
  if (recvList_)
    recvList_.xcall("bind", {json::value("money_due_charge_recvables_customer"), json::value(kind), json::value(id)});
  if (payList_)
    payList_.xcall("bind", {json::value("money_due_charge_payable_customer"), json::value(kind), json::value(id)});
  MoneyUtils::MarkRowsWithPendingInOut(recvList_);
  MoneyUtils::MarkRowsWithPendingInOut(payList_);
  UpdateDueTotal(recvList_);
  UpdateDueTotal(payList_);
  SetCtrlText(this, "#sp_rcvcharge_total", L"0.0000");
  SetCtrlText(this, "#sp_paycharge_total", L"0.0000");
}

void CMoneyDueChargeWindow::UpdateDueTotal(const element& list) {
  if (!list) return;
  SetCtrlText(this, IsReceivables(list) ? "#sp_rcv_total" : "#sp_pay_total",
              money_entry::Amount4(ShownSum(list, L"[field='MoneyTotal']")));
}

void CMoneyDueChargeWindow::UpdateOffsetTotal(const element& list) {
  if (!list) return;
  SetCtrlText(this, IsReceivables(list) ? "#sp_rcvcharge_total" : "#sp_paycharge_total",
              money_entry::Amount4(ShownSum(list, L"[field='CurMoney']")));
}

bool CMoneyDueChargeWindow::OnAmountChanged(const element& he, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  element field = p ? p->he : he;
  const element table = field ? field.find_nearest_parent(L"table") : element();
  UpdateOffsetTotal(table);
  return true;
}

bool CMoneyDueChargeWindow::ValidateOffsets() {
  const MoneyUtils::MoneyResult r = MoneyUtils::ResolveCounterpart(
      Trim(GetCtrlText(this, "#sel_customer>caption", L"")), GetCtrlInt(this, "#sel_type", 0));
  if (MoneyUtils::ResultCode(r) != 0) return Say(this, MoneyUtils::ResultMsg(r)), false;
  struct Side {
    element list;
    const wchar_t* none;
    size_t enabled = 0, booked = 0, invalid = 0;
    decimal sum{};
  } sides[] = {{recvList_, L"冲账的应收款列表中有效行为0!"}, {payList_, L"冲账的应付款列表中有效行为0!"}};
  for (Side& s : sides) {
    for (const element& row : DataRows(s.list))
      if (!row.get_state(htmlayout::STATE_DISABLED)) ++s.enabled;
    if (s.enabled == 0) return Say(this, s.none), false;
  }
  bool invalid = false;
  for (Side& s : sides) {
    for (const element& row : DataRows(s.list)) {
      if (row.get_state(htmlayout::STATE_DISABLED)) continue;
      const std::wstring text = Trim(GetElemText(row, "[field='CurMoney']", L""));
      const decimal due(GetElemText(row, "[field='MoneyTotal']", L"0.0000"));
      if (text.empty()) {
        SetElemText(row, "[field='CurMoney']", L"0.0000");
        continue;
      }
      if (!BasicTools::IsDecimalText(text, true)) {
        SetElemText(row, "[field='SaveResult']", L"无效的金额!");
        invalid = true;
        ++s.invalid;
        continue;
      }
      const decimal amount(text);
      if (amount == decimal(0)) {
        SetElemText(row, "[field='SaveResult']", L"收款金额为0.00,保存时忽略该行!");
      } else if (amount > due) {
        SetElemText(row, "[field='SaveResult']", L"冲账金额大于应收或应付金额!");
        invalid = true;
        ++s.invalid;
      } else {
        SetElemText(row, "[field='SaveResult']", L"");
        ++s.booked;
        s.sum += amount;
      }
    }
  }
  // A side with nothing to book (blank or 0 in every row) would commit an empty offset.
  for (const Side& s : sides)
    if (s.booked == 0 && s.invalid == 0) return Say(this, s.none), false;
  if (invalid) return Say(this, L"数据校验未通过,失败原因查看行尾描述!"), false;
  if (sides[0].sum != sides[1].sum) return Say(this, L"应收和应付对账总额不同!"), false;
  return true;
}

void CMoneyDueChargeWindow::OnSave() {
  if (money_entry::IsLocked(this)) return OnReset();
  if (!ValidateOffsets()) return;
  const int op = GetCtrlInt(this, "#sel_operator", 0);
  element refusedRow;
  bool refusedRecv = false;
  // Every offset and its log row are one booking (its key on the save button): all are
  // booked or none, and after a lost reply the server's answer is read back by the key.
  const MoneyUtils::BookingOutcome b = money_entry::BookKept(FindCtrl(this, "#btn_save"), [&] {
    refusedRow = element();
    for (const element& list : {recvList_, payList_}) {
      const bool recv = IsReceivables(list);
      for (const element& row : DataRows(list)) {
        const int dueId = row.get_attribute_int(L"rec_id", 0);
        const decimal typed(GetElemText(row, "[field='CurMoney']", L"0.0"));
        if (typed == decimal(0)) continue;
        const decimal amount = recv ? typed : -typed;
        const MoneyUtils::MoneyResult r =
            MoneyUtils::ChargeAgainstDue(dueId, op, amount, GetElemText(row, "[field='CurSummary']", L""));
        if (r.get_item("code").get(-1) != 0) {
          refusedRow = row;
          refusedRecv = recv;
          return r;
        }
        MoneyUtils::WriteMoneyLog(op, 3, dueId, 2, L"往来冲账-冲账金额:" + money_entry::Amount4(amount), 0);
      }
    }
    return MoneyUtils::MakeMoneyResult(0, L"");
  });
  // The next press sends the kept key and finds the offsets made of what was sent.
  money_entry::HoldWhileUnknown(root(), money_entry::KeepsBooking(FindCtrl(this, "#btn_save")),
                                {"#sel_operator", "#sel_type", "#sel_customer", "#btn_select", "#btn_show",
                                 "[field='CurMoney']", "[field='CurSummary']"});
  switch (b.kind) {
    case MoneyUtils::BookingOutcome::kBooked:
      break;
    case MoneyUtils::BookingOutcome::kRefused:
      if (!refusedRow) return Say(this, L"网络错误，请重试");
      SetElemText(refusedRow, "[field='SaveResult']", MoneyUtils::ResultMsg(b.result));
      try {
        MoneyUtils::WriteMoneyLog(op, 3, refusedRow.get_attribute_int(L"rec_id", 0), 2, L"对冲失败,之前操作取消!", 1);
      } catch (const std::exception&) {
        // The refusal is told all the same.
      }
      return Say(this, refusedRecv ? L"应收冲账失败,操作已取消,失败原因请查看行尾描述!"
                                   : L"应付冲账失败,操作已取消,失败原因请查看行尾描述!");
    case MoneyUtils::BookingOutcome::kNotStored:
    case MoneyUtils::BookingOutcome::kUnknown:
      money_entry::TellLostBooking(this, b);
      return;
  }
  money_entry::LockAfterSave(this);
  Say(this, b.lostReply ? money_entry::kOutcomeUnknown : L"往来对冲成功!");
}

void CMoneyDueChargeWindow::OnReset() {
  money_entry::Unlock(this);
  // What is typed next is a new booking.
  if (const element save = FindCtrl(this, "#btn_save")) save.remove_attribute(L"booking");
  money_entry::HoldWhileUnknown(root(), false, {});
  for (const char* total : {"#sp_rcv_total", "#sp_pay_total", "#sp_rcvcharge_total", "#sp_paycharge_total"})
    SetCtrlText(this, total, L"0.0000");
  SetCtrlText(this, "#sel_customer>caption", L"");
  if (recvList_) recvList_.xcall("clear_all", {});
  if (payList_) payList_.xcall("clear_all", {});
}
