#include "orders/trade_drawback/trade_drawback_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_types.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace trade_drawback {

std::wstring CheckBookingForm(const std::wstring& amountText, int direction, Booking& b) {
  if (b.reason.empty()) return L"退款原因为空!";
  if (amountText.empty()) return L"补款金额为空!";
  const std::wstring trimmed = Trim(amountText);
  // A lone point passes the digit rule but is no number.
  if (!BasicTools::IsDecimalText(trimmed, true) || !decimal::IsDecimal(trimmed)) return L"无效的补款金额!";
  b.amount = decimal(trimmed);
  if (b.amount.IsZero()) return L"补款金额为0!";
  if (b.accountId <= 0) return L"支出账户为空!";
  if (direction == 0) b.amount = -b.amount;
  return L"";
}

BillAmounts BillAmountsFor(const decimal& signedAmount) {
  if (signedAmount > decimal(0)) return {signedAmount.ToString(4), decimal(0).ToString(4)};
  return {decimal(0).ToString(4), signedAmount.Abs().ToString(4)};
}

std::wstring BillSummary(const Booking& b) { return L"原因:" + b.reason + L" 备注:" + b.remark; }

}  // namespace trade_drawback

using namespace trade_drawback;

namespace {

// Read the first time a window of this login needs it and kept until the next login.
std::mutex g_frozenMutex;
std::optional<int> g_frozenRule;

void ClearFrozenRule() {
  std::lock_guard<std::mutex> lock(g_frozenMutex);
  g_frozenRule.reset();
}
const BasicTools::LoginStateReset kClearFrozenRule(&ClearFrozenRule);

bool FrozenOrdersRefused() {
  {
    std::lock_guard<std::mutex> lock(g_frozenMutex);
    if (g_frozenRule) return *g_frozenRule == 1;
  }
  const int v = BasicTools::GetSysConfigInt("sys_trade_drawback_needbFreezed");
  std::lock_guard<std::mutex> lock(g_frozenMutex);
  g_frozenRule = v;
  return v == 1;
}

std::wstring CaptionText(const element& dropdown) {
  return dropdown ? Trim(GetElemText(dropdown, ":root > caption")) : std::wstring();
}

// How many of the orders are frozen; the ids go in as integers, nothing typed.
long long CountFrozen(const std::vector<int>& ids) {
  db::SqlFilter f;
  f.AddIdList("TradeID", ids);
  const db::ListStatement ls =
      db::BuildStatementText("SELECT COUNT(1) FROM g_trade_tradelist WHERE bFreezed=1 $WHERE$", {f.ToValue()});
  if (!ls.error.empty()) throw std::runtime_error(ls.error);
  long long n = 0;
  CAnyTypeHolderList holders;
  soci::statement st(*CreateDbConnection());
  db::BindListValues(st, holders, ls);
  st.exchange(soci::into(n));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  st.execute(true);
  return n;
}

}  // namespace

const WindowClassRegistration& CTradeDrawBackWindow::Registration() {
  static const WindowClassRegistration r{"TradeDrawBackWindow", "CTradeDrawBackWindow",
                                         L"trade/trade_query/trade_drawback.html", L"订单补偿退款", 800, 600,
                                         0x12C80000, 0x52C80000, 0};
  return r;
}

CTradeDrawBackWindow::~CTradeDrawBackWindow() = default;

void CTradeDrawBackWindow::OnCreate(void* param) {
  if (!param) {
    ShowMessage(false, L"无效的界面交互,请重新打开界面!", hwnd());
    CloseWithResult(this, 2);
    return;
  }
  tradeIds_ = static_cast<const std::vector<int>*>(param);
  pending_ = *tradeIds_;
  if (pending_.empty()) {
    ShowMessage(false, L"无效的订单!", hwnd());
    CloseWithResult(this, 2);
    return;
  }
  if (pending_.size() == 1) {
    LoadSingleOrder(pending_.front());
    return;
  }
  if (const element tab = FindCtrl(this, "[panel = history]")) tab.set_style_attribute(L"display", L"none");
  if (const element total = FindCtrl(this, "#font_total")) total.set_style_attribute(L"display", L"none");
}

void CTradeDrawBackWindow::LoadSingleOrder(int tradeId) {
  try {
    historyList_ = FindCtrl(this, "#tb_drawback_list");
    if (historyList_) {
      json::value ret;
      historyList_.xcall("bind", {json::value("trade_query_drawback_history"), json::value(tradeId)}, &ret);
      if (ret.is_map()) throw std::runtime_error("history");
    }
    bool found = false;
    decimal value;
    std::string tradeNo;
    int frozen = 0;
    ForEachServerRow(
        "SELECT IFNULL(DrawBackValue, 0), TradeNO,bFreezed FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          found = true;
          value = decimal(db::CellText(r, 0));
          tradeNo = db::CellText(r, 1);
          frozen = static_cast<int>(db::CellInt(r, 2));
          return false;
        },
        {tradeId});
    if (!found) return;
    SetCtrlText(this, "#sp_total_drawback", qv::Utf8ToWide((-value).ToString(0)));
    SetTitle((qv::Utf8ToWide(tradeNo) + L" 订单补款").c_str());
    if (frozen == 1 && FrozenOrdersRefused()) {
      ShowMessage(false, L"订单已被冻结!", hwnd());
      CloseWithResult(this, 2);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CTradeDrawBackWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeDrawBackWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &W::OnAddReason),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_addmonth", BUTTON_CLICK, &W::OnAddMonth),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeDrawBackWindow::OnCancel() { CloseWithResult(this, 2); }

void CTradeDrawBackWindow::OnAddReason() { PickOtherConfig(9, "#sel_reason"); }
void CTradeDrawBackWindow::OnAddMonth() { PickOtherConfig(19, "#sel_month"); }

void CTradeDrawBackWindow::PickOtherConfig(int section, const char* dropdown) {
  const int id = BasicTools::SelectOtherConfigValue(section, hwnd());
  const element dd = FindCtrl(this, dropdown);
  if (!dd) return;
  dd.xcall("refresh", {});
  if (id > 0) dd.set_value(json::value(id));
}

void CTradeDrawBackWindow::OnSave() {
  // Off while the orders are booked; back on when the save stops short.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  if (!SaveOrders()) SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
}

bool CTradeDrawBackWindow::SaveOrders() {
  Booking b;
  b.reason = CaptionText(FindCtrl(this, "#sel_reason"));
  b.month = CaptionText(FindCtrl(this, "#sel_month"));
  b.accountId = GetCtrlInt(this, "#sel_account", 0);
  b.remark = GetCtrlText(this, "#edt_remark", L"");
  const std::wstring amountText = GetCtrlText(this, "#edt_backvalue", L"");
  const std::wstring refusal = CheckBookingForm(amountText, GetCtrlInt(this, "#sel_money_changed", 0), b);
  if (!refusal.empty()) {
    ShowMessage(false, refusal, hwnd());
    return false;
  }
  try {
    if (FrozenOrdersRefused() && CountFrozen(pending_) > 0) {
      ShowMessage(false, L"所选订单已被冻结！", hwnd());
      return false;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  // An order leaves the list the moment its booking is committed, so a save that
  // stops half-way and is pressed again books only the orders still waiting.
  std::vector<std::wstring> booked;
  while (!pending_.empty()) {
    std::wstring tradeNo, message;
    const Outcome o = BookOrder(pending_.front(), b, tradeNo, message);
    if (o == Outcome::kUnknown) pending_.erase(pending_.begin());
    if (o != Outcome::kBooked) {
      if (!booked.empty()) {
        message += L"\n已补款的订单:";
        for (std::size_t i = 0; i < booked.size(); ++i) message += (i ? L"," : L"") + booked[i];
      }
      ShowMessage(false, message, hwnd());
      return false;
    }
    booked.push_back(tradeNo);
    pending_.erase(pending_.begin());
  }
  ShowMessage(false, L"订单补款成功!", hwnd());
  CloseWithResult(this, 1);
  return true;
}

CTradeDrawBackWindow::Outcome CTradeDrawBackWindow::BookOrder(int tradeId, const Booking& b, std::wstring& tradeNo,
                                                             std::wstring& message) {
  int inOutId = 0;
  try {
    bool found = false;
    int shopId = 0, customerId = 0, status = 0;
    ForEachServerRow(
        "SELECT IFNULL(ShopID, 0), IFNULL(CustomerID, 0), TradeStatus, TradeNO FROM g_trade_tradelist WHERE "
        "TradeID=:TradeID",
        [&](const soci::row& r) {
          found = true;
          shopId = static_cast<int>(db::CellInt(r, 0));
          customerId = static_cast<int>(db::CellInt(r, 1));
          status = static_cast<int>(db::CellInt(r, 2));
          tradeNo = qv::Utf8ToWide(db::CellText(r, 3));
          return false;
        },
        {tradeId});
    if (!found) {
      // A bill without its order could never be traced back.
      message = L"无效的订单!";
      return Outcome::kRefused;
    }
    CTransactionGuard guard(CreateDbConnection());
    const int itemId = MoneyUtils::GetMoneyItemId(L"补偿退款", 1);
    const BillAmounts a = BillAmountsFor(b.amount);
    const MoneyUtils::MoneyResult r = MoneyUtils::WriteInOut(
        b.accountId, shopId, itemId, MoneyUtils::kCustomerCustomer, customerId, BasicTools::GetCurrentUser().UID,
        MoneyUtils::kOpSalesDelivery, tradeId, MoneyUtils::kInOutOtherExpense, decimal(a.amountIn),
        decimal(a.amountOut), 0, BillSummary(b), L"");
    if (MoneyUtils::ResultCode(r) != 0) {
      message = MoneyUtils::ResultMsg(r);
      guard.Rollback();
      return Outcome::kRefused;
    }
    inOutId = r.get_item("insert_id").get(0);
    const std::string back = b.amount.ToString(0);
    ExecuteSql("UPDATE g_trade_tradelist SET DrawBackValue=DrawBackValue-:back WHERE TradeID=:TradeID",
               {back, tradeId});
    if (status == 8 || status == 11) ExecuteSql("trade_common__update_profit", {tradeId});
    ExecuteSql(
        "INSERT INTO g_trade_drawback(TradeID,OperatorID,DrawBackValue,CreateTime,Reason,DrawBackMonth,Remark, "
        "InOutID) VALUES (:TradeID,:OperatorID,:DrawBackValue,NOW(),:Reason,:DrawBackMonth,:Remark, :InOutID)",
        {tradeId, BasicTools::GetCurrentUser().UID, back, qv::WideToUtf8(b.reason), qv::WideToUtf8(b.month),
         qv::WideToUtf8(b.remark), inOutId});
    TradeUtils::WriteTradeLog(tradeId, L"订单补款");
    guard.Commit();
    return Outcome::kBooked;
  } catch (const std::exception& e) {
    // A commit whose reply was lost may have arrived: its record tells.
    if (inOutId > 0 && db::IsLostReply(e)) {
      const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
        bool there = false;
        ForEachServerRow("SELECT RecID FROM g_trade_drawback WHERE InOutID=:InOutID",
                         [&](const soci::row&) { return there = true, false; }, {inOutId});
        return there;
      });
      if (stored == db::StoredCheck::kStored) return Outcome::kBooked;
      if (stored == db::StoredCheck::kUnknown) {
        // Never booked twice blindly: the order leaves the list and the user checks it.
        message = L"网络中断，无法确认订单" + tradeNo + L"是否已补款，请刷新订单核对";
        return Outcome::kUnknown;
      }
    }
    message = L"网络错误，请重试";
    return Outcome::kFailed;
  }
}

QV_REGISTER_WINDOW(CTradeDrawBackWindow);
