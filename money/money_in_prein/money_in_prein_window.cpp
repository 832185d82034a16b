/*
 * Books a single advance, received or paid, as one bill with an optional link to an order. OnSave
 * takes its values from the form once ValidateAdvance has passed them, looks the order up by its
 * number, and writes the bill and its log row through BookKept. The counterpart and order pickers
 * put only a name or a number into the form, so the ids are worked out again at save time. One
 * flag separates payments from collections and selects the order table, the amount's place and the
 * messages. On a locked form the save button acts as a reset.
 */
#include "money/money_in_prein/money_in_prein_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"

using htmlayout::dom::element;
using money_entry::Say;

namespace {

constexpr int kIncomeExpenseItems = 4;

// One integer read by a literal statement with one bound value; 0 without a row.
int ReadInt(const char* sql, const json::value& bound) {
  // Starts at 0 so that a query without rows leaves it there. A database error comes out as an
  // exception instead, which the callers catch to tell it from a record not found.
  int n = 0;
  ForEachServerRow(sql,
                   [&](const soci::row& r) {
                     n = static_cast<int>(db::CellInt(r, 0));
                     return false;
                   },
                   {bound});
  return n;
}

}  // namespace

const WindowClassRegistration& CMoneyInPreInWindow::Registration() {
  static const WindowClassRegistration r{"MoneyInPreInWindow",
                                         "CMoneyInPreInWindow",
                                         L"money/money_in/money_in_prein.html",
                                         L"收预收款",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyInPreInWindow);

CMoneyInPreInWindow::CMoneyInPreInWindow(Side side)
    : side_(side), counterpart_(this, {"#sel_customertype", "#sel_customer", "#btn_select"}) {}

void CMoneyInPreInWindow::OnCreate(void*) {
  SetCtrlInt(this, "#sel_operator", BasicTools::GetCurrentUserId());
  if (element items = FindCtrl(this, "#sel_itemtype"))
    items.xcall("bind_select", {json::value("money_inout_item_type"), json::value(side_.payments ? 1 : 0)});
  counterpart_.Load(false);
  if (side_.payments) SetCtrlState(this, "#btn_select", htmlayout::STATE_DISABLED, 0);
}

bool CMoneyInPreInWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyInPreInWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_item", BUTTON_CLICK, &W::OnAddItem),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_order", BUTTON_CLICK, &W::OnSelectPurchaseOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_customertype", SELECT_SELECTION_CHANGED,
               &W::OnCounterpartTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_operationtype", SELECT_SELECTION_CHANGED,
               &W::OnBusinessTypeChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CMoneyInPreInWindow::OnCounterpartTypeChanged(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  return counterpart_.KindChanged(p ? p->he : element());
}

// An order can be named only while the business type is not 0, so at 0 the target is disabled: the
// picker button for payments, the number field otherwise. Missing parameters count as 0.
bool CMoneyInPreInWindow::OnBusinessTypeChanged(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const int type = p && p->he ? p->he.get_attribute_int(L"value", 0) : 0;
  const char* target = side_.payments ? "#btn_select_order" : "#edt_operationno";
  SwitchElemState(root(), target, type == 0, htmlayout::STATE_DISABLED);
  return true;
}

// The picked id is dropped and only the name goes into the form. Resolve works the id out when the
// form is checked, so a picked name and a typed one take the same path.
void CMoneyInPreInWindow::OnPickCounterpart() {
  const int kind = counterpart_.Kind();
  if (kind < 1) return;
  int id = 0;
  std::wstring name;
  if (MoneyUtils::PickCounterpartName(hwnd(), kind, id, name))
    SetCtrlText(this, "#sel_customer>caption", name);
}

// The list is refreshed even when nothing was chosen, as its entries may have changed in the
// dialog, and before the selection is set, so that a new entry is there to be selected.
void CMoneyInPreInWindow::OnAddItem() {
  const int id = BasicTools::SelectOtherConfigValue(kIncomeExpenseItems, hwnd());
  if (element items = FindCtrl(this, "#sel_itemtype")) items.xcall("refresh", {});
  if (id > 0) SetCtrlInt(this, "#sel_itemtype", id);
}

// The map goes in with neutral values and comes back with the choice; a result other than 1 leaves
// the form untouched. The order's id is not kept, since OnSave finds it by the number.
void CMoneyInPreInWindow::OnSelectPurchaseOrder() {
  json::value map = json::value::make_map();
  map.set_item("OrderID", json::value(0));
  map.set_item("OrderNO", json::value(L""));
  map.set_item("OrderState", json::value(-1));
  map.set_item("Remark", json::value(L""));
  if (RunWindowModalByName("PurchaseOrderSelectWindow", hwnd(), &map, nullptr) != 1) return;
  SetCtrlText(this, "#edt_operationno", map.get_item("OrderNO").to_string());
}

void CMoneyInPreInWindow::SayFocus(const wchar_t* text) {
  Say(this, text);
  if (element e = FindCtrl(this, "#edt_money_total")) e.set_state(htmlayout::STATE_FOCUS);
}

// A number not on file is no failure here: the method returns true with id 0, and ValidateAdvance
// refuses it. On a database error id keeps the value it came with.
bool CMoneyInPreInWindow::LookUpOrder(const std::wstring& number, int& id) {
  try {
    id = side_.payments ? ReadInt("SELECT IFNULL(OrderID, 0) FROM g_purchase_order WHERE OrderNo=:OrderNo ",
                                  json::value(number))
                        : ReadInt("SELECT IFNULL(TradeID, 0) FROM g_trade_tradelist WHERE TradeNo=:TradeNo ",
                                  json::value(number));
  } catch (const std::exception&) {
    Say(this, L"网络错误，请重试");
    return false;
  }
  return true;
}

// Goes from the counterpart to the order and stops at the first field that does not pass. The
// amount is tested as a number before it is converted to decimal, and 0 and 0.00 are both refused
// because the comparison is by value.
bool CMoneyInPreInWindow::ValidateAdvance(int& kind, int& customerId) {
  if (!counterpart_.Resolve(kind, customerId)) return false;
  if (GetCtrlInt(this, "#sel_account", 0) <= 0)
    return Say(this, side_.payments ? L"付款账户为空!" : L"收款账户为空!"), false;
  if (GetCtrlInt(this, "#sel_itemtype", 0) <= 0) return Say(this, L"收支项目为空!"), false;
  const std::wstring text = Trim(GetCtrlText(this, "#edt_money_total"));
  if (text.empty()) return SayFocus(side_.payments ? L"请输入付款金额!" : L"请输入收款金额!"), false;
  if (!BasicTools::IsDecimalText(text, true)) return SayFocus(L"无效的金额!"), false;
  if (decimal(text) == decimal(0)) return Say(this, L"金额为0.00,请输入不为0的金额!"), false;
  // The order is looked up here to refuse an unknown number before anything is written; its id is
  // dropped and read once more in OnSave.
  if (GetCtrlInt(this, "#sel_operationtype", 0) == 1) {
    const std::wstring number = Trim(GetCtrlText(this, "#edt_operationno"));
    if (number.empty()) return Say(this, L"请输入相关联的业务单号!"), false;
    int id = 0;
    if (!LookUpOrder(number, id)) return false;
    if (id <= 0) return Say(this, L"无效的关联业务单号!"), false;
  }
  return true;
}

void CMoneyInPreInWindow::OnSave() {
  if (money_entry::IsLocked(this)) return OnReset();
  int kind = 0, customerId = 0;
  if (!ValidateAdvance(kind, customerId)) return;
  const int op = GetCtrlInt(this, "#sel_operator", 0);
  const int account = GetCtrlInt(this, "#sel_account", 0);
  const int itemId = GetCtrlInt(this, "#sel_itemtype", 0);
  const int businessType = GetCtrlInt(this, "#sel_operationtype", 0);
  int operationType = 0, operationId = 0;
  if (businessType != 0) {
    operationType = side_.payments ? MoneyUtils::kOpPurchaseOrder : MoneyUtils::kOpSalesDelivery;
    if (!LookUpOrder(Trim(GetCtrlText(this, "#edt_operationno")), operationId)) return;
    // A purchase order can carry more than one advance, but only after a yes: with a count of 0 no
    // question is asked, from 1 on it is. A failed count ends the save before anything is booked.
    if (side_.payments) {
      int advances = 0;
      try {
        advances = ReadInt(
            "SELECT COUNT(1) FROM g_money_inout WHERE InOutType=5 AND OperationType=16 AND "
            "OperationID=:OperationID",
            json::value(operationId));
      } catch (const std::exception&) {
        return Say(this, L"网络错误，请重试");
      }
      if (advances > 0 && !money_entry::Ask(this, L"该单据已经存在预收款单，是否继续新建？")) return;
    }
  }
  const decimal amount(Trim(GetCtrlText(this, "#edt_money_total", L"0")));
  const std::wstring summary = GetCtrlText(this, "#edt_summary");
  std::wstring logError;
  // The bill and its log row are one booking, its key kept on the save button: a press
  // after an unknown outcome finds a stored bill instead of making a second.
  const MoneyUtils::BookingOutcome b = money_entry::BookKept(FindCtrl(this, "#btn_save"), [&] {
    logError.clear();
    // The amount fills one of two places and the other is zero: 200 collected goes as 200 and 0,
    // 200 paid as 0 and 200.
    const MoneyUtils::MoneyResult r = MoneyUtils::WriteInOut(
        account, 0, itemId, kind, customerId, op, operationType, operationId,
        side_.payments ? MoneyUtils::kInOutPayAdvance : MoneyUtils::kInOutCollectAdvance,
        side_.payments ? decimal(0) : amount, side_.payments ? amount : decimal(0), 0, summary);
    if (MoneyUtils::ResultCode(r) != 0) return r;
    try {
      MoneyUtils::WriteMoneyLog(
          op, MoneyUtils::kBillInOut, r.get_item("insert_id").get(0), 1,
          (side_.payments ? L"新建预付款, 金额:" : L"新建预收款, 金额:") + money_entry::Amount4(amount), 0);
    } catch (const std::exception& e) {
      // A log the server refuses leaves the bill made.
      if (db::IsConnectionLost(db::ErrorCode(e))) throw;
      logError = db::ErrorMessageW(e);
    }
    return r;
  });
  // The next press sends the kept key and finds the bill made of what was sent.
  money_entry::HoldWhileUnknown(root(), money_entry::KeepsBooking(FindCtrl(this, "#btn_save")),
                                {"#sel_operator", "#sel_customertype", "#sel_customer", "#btn_select", "#sel_account",
                                 "#sel_itemtype", "#edt_money_total", "#edt_summary", "#sel_operationtype",
                                 "#edt_operationno"});
  // The order of these tests matters: a lost booking is handled first, then a refusal, which
  // leaves the form unlocked for correction. What remains is told to the user and locks the form.
  if (money_entry::TellLostBooking(this, b)) return;
  if (b.kind == MoneyUtils::BookingOutcome::kRefused) return Say(this, MoneyUtils::ResultMsg(b.result));
  const std::wstring done = side_.payments ? L"建预付款单成功!" : L"建预收款单成功!";
  if (b.lostReply)
    Say(this, money_entry::kOutcomeUnknown);
  else
    Say(this, logError.empty() ? done : done + L"\n" + logError);
  money_entry::LockAfterSave(this);
}

// Operator, account, item and both types are left as they are, so the next advance can be entered
// on them.
void CMoneyInPreInWindow::OnReset() {
  money_entry::Unlock(this);
  // What is typed next is a new booking.
  if (const element save = FindCtrl(this, "#btn_save")) save.remove_attribute(L"booking");
  money_entry::HoldWhileUnknown(root(), false, {});
  SetCtrlText(this, "#edt_money_total", L"");
  SetCtrlText(this, "#edt_summary", L"");
  SetCtrlText(this, "#edt_operationno", L"");
  SetCtrlText(this, "#sel_customer>caption", L"");
}
