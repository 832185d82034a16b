// Saving the manual order: the form check with its questions, the customer step
// (its own transaction), then the order with settlement, goods lines, counts,
// weight and log line in one transaction, and the form locked or the window closed.
#include <soci/soci.h>

#include <cwchar>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "app/framework/cool_window.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/order_customer_save.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

// OnSave drives everything here: a chain of checks, any of which may end the save, then the
// customer, whose id in customerId_ is later written onto the order row. Refusals come back as
// false after the user has been told, while database errors leave as exceptions for the guarded
// run, whose outcome decides the next step. Form parts insert and update their own rows, and the
// remaining columns and the goods lines are added afterwards through the new order id. That id is
// handed out by reference, because an unclear outcome has to be looked up by it.
constexpr wchar_t kSaveNetworkError[] = L"网络错误，请重试";
constexpr wchar_t kSaveGoodsFailed[] = L"插入货品失败,新建订单失败!";

std::wstring ManualSaveTrimmed(const CtrlWindow& w, const char* sel) { return Trim(GetCtrlText(w, sel, L"")); }

// A missing cell and text that gives no finite number both come back as the default decimal, so
// callers can calculate without checks of their own. Input cells are read by their live value,
// others by their text.
decimal ManualSaveCellDecimal(const element& line, const wchar_t* field) {
  const element c = line.find_first((std::wstring(L"[field='") + field + L"']").c_str());
  if (!c) return decimal();
  const std::wstring text = Trim(c.tag() == L"input" ? ElementValueText(c, L"") : c.text());
  const decimal d(qv::WideToUtf8(text));
  return d.IsFinite() ? d : decimal();
}

std::wstring ManualSaveCellText(const element& line, const wchar_t* field) {
  const element c = line.find_first((std::wstring(L"[field='") + field + L"']").c_str());
  if (!c) return L"";
  return c.tag() == L"input" ? ElementValueText(c, L"") : c.text();
}

// Read once per program run, at the first save.
bool ManualNeedsOriginalNo() {
  // If reading the setting throws, the static stays uninitialised and the next call tries again.
  static const bool need = BasicTools::GetSysConfigInt("trade_create_need_tradeno2") != 0;
  return need;
}

// Both values can follow a guarded run that ended without a database error: kStopped means the
// order was refused and rolled back on the way.
enum class ManualOrderStep { kSaved, kStopped };

// A db-info method's failure map as the database error it stands for, so the saving
// path sees its code (a lost connection among them).
json::value ManualFormChange(const element& form, const char* method, const char* key, int id) {
  json::value r;
  if (!form) return r;
  if (id > 0)
    form.xcall(method, {json::value(key), json::value(id)}, &r);
  else
    form.xcall(method, {json::value(key)}, &r);
  // Only a nonzero integer code together with an error item is thrown. A map with code 0 is a
  // success, and one with a code but no error item goes back to the caller, which tests the code
  // itself.
  if (r.is_map() && r.get_item("code").is_int() && r.get_item("code").get(-1) != 0 && !r.get_item("error").is_undefined())
    throw db::DbError(qv::WideToUtf8(ValueToText(r.get_item("error"), L"", false)), r.get_item("code").get(-1));
  return r;
}

}  // namespace

// Stops at the first refusal or the first question answered with no. It also changes the form:
// blank number cells get defaults and the amounts are rewritten, and this stays even when a later
// check refuses.
bool CTradeManualWindow::CheckManualOrderForm() {
  // The comma operator shows the message and then yields false as the return value.
  if (ManualNeedsOriginalNo() && ManualSaveTrimmed(this, "#edt_origtradeno").empty()) return Message(L"原始单号为空!"), false;
  if (ManualSaveTrimmed(this, "#shop").empty()) return Message(L"所在店铺为空!"), false;
  if (GetCtrlInt(this, "#warehouse", 0) < 1)
    return Message(L"所在仓库为空!"), false;
  if (GetCtrlText(this, "#trade_date", L"").empty()) return Message(L"无效的日期,请重新选择!"), false;
  const std::vector<element> lines = Lines();
  if (lines.empty()) return Message(L"订单货品为空!"), false;
  if (GetCtrlInt(this, "[field='AccountID']", 0) <= 0) return Message(L"收款账户为空!"), false;

  for (const element& line : lines) {
    for (const element& edit : line.select_all(
             L"input[field='SellCount'], input[field='PriceDetail'], input[field='SellDis'], input[field='SellTotal']")) {
      const std::wstring field = edit.get_attribute(L"field", L"");
      std::wstring text = Trim(ElementValueText(edit, L""));
      // The default goes back into the cell, since the goods are later read from the form again: a
      // blank count is saved as 1, a blank price as 0.
      if (text.empty()) {
        text = field == L"SellCount" ? L"1.0" : L"0.0";
        edit.set_value(json::value(text));
      }
      const bool number = BasicTools::IsDecimalText(text);
      // Zero is refused for the count alone; prices, discounts and totals may be 0. Comparing
      // decimals rather than text makes 0 and 0.00 count alike.
      const bool zeroCount = number && field == L"SellCount" && decimal(qv::WideToUtf8(text)) == decimal();
      if (number && !zeroCount) continue;
      if (goodsTable_) goodsTable_.xcall("unselect_all", {});
      line.set_state(htmlayout::STATE_CHECKED, 0);
      Message(number ? L"订单货品数量不能为0" : L"输入不是有效的数字!");
      // The focus is set after the message because Message itself moves it to the window.
      edit.set_state(htmlayout::STATE_FOCUS, 0);
      return false;
    }
  }
  // Runs once every count is known to be a number. Ordering 5 with 3 available asks, 3 of 3 passes
  // silently, and a line without a stock cell is compared with zero.
  for (const element& line : lines) {
    if (ManualSaveCellDecimal(line, L"SellCount") > ManualSaveCellDecimal(line, L"AvailableCount") &&
        !Ask(L"货品:" + ManualSaveCellText(line, L"GoodsName") + L" 可订购量不足，是否继续？"))
      return false;
  }
  if (!BasicTools::IsDecimalText(GetCtrlText(this, "#postage", L""))) {
    Message(L"应收邮资不是有效的数值,请重新输入.");
    SetCtrlState(this, "#postage", htmlayout::STATE_FOCUS, 0);
    return false;
  }
  for (const char* sel : {"#edt_goodstotal", "#postage", "#alltotal"}) SetCtrlAmount(this, sel, GetCtrlDouble(this, sel));

  if (ManualSaveTrimmed(this, "#edt_nickname").empty() && !Ask(L"客户网名为空,确定继续新建订单?")) return false;
  if (ManualSaveTrimmed(this, "#edt_customername").empty() && !Ask(L"客户姓名为空,确定继续新建订单?")) return false;
  if (ManualSaveTrimmed(this, "#edt_tel").empty() && !Ask(L"客户电话为空,确定继续新建订单?")) return false;
  if (ManualSaveTrimmed(this, "#edt_adr").empty() && !Ask(L"客户地址为空,确定继续新建订单?")) return false;
  if (GetCtrlDouble(this, "#alltotal") <= 0 && !Ask(L"实收金额小于等于零,确定继续新建订单?")) return false;
  return true;
}

// Works inside the caller's transaction and never ends it: false, given after a message, tells the
// caller to roll back. It stops at the first line that fails.
bool CTradeManualWindow::InsertManualOrderGoods(int tradeId, bool preOrder) {
  // The conditional binds weaker than ||, so a normal order always gives 1 and a pre-order gives 1
  // only when the setting equals 1.
  const int update = !preOrder || BasicTools::GetSysConfigInt("trade_bPreTradeHoldOrderCount") == 1 ? 1 : 0;
  try {
    for (const element& line : Lines()) {
      const decimal count = ManualSaveCellDecimal(line, L"SellCount"), price = ManualSaveCellDecimal(line, L"PriceDetail"),
                    total = ManualSaveCellDecimal(line, L"SellTotal");
      // The procedure takes the discount as money, not the line total: 3 pieces at 20 with a total
      // of 54 give 60 - 54 = 6. A total above 60 gives a negative discount.
      const decimal discount = count * price - total;
      ExecuteSql(
          "call SP_INSERT_TRADE_GOODS(@ResultCode, @ErrorMsg, :TradeID, :GoodsID, :SpecID, :SellCount, :SellPrice, "
          ":DiscountMoney, :Remark, 0, 0, :bUpdateOrderCount)",
          {tradeId, line.get_attribute_int(L"data-GoodsID", 0), line.get_attribute_int(L"data-SpecID", 0),
           count.ToString(0), price.ToString(0), discount.ToString(0), qv::WideToUtf8(ManualSaveCellText(line, L"Remark")),
           update});
      // The procedure answers through session variables, which belong to one connection, so the
      // selects must run on the connection that made the call. Starting from -1 makes a missing
      // answer count as a failure.
      int code = -1;
      ForEachServerRow(" select @ResultCode", [&](const soci::row& r) {
        code = static_cast<int>(db::CellInt(r, 0));
        return false;
      });
      if (code == 0) continue;
      std::wstring message;
      ForEachServerRow(" select @ErrorMsg", [&](const soci::row& r) {
        message = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      });
      Message(message);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // A lost connection belongs to the saving path, which knows whether to repeat.
    if (db::IsConnectionLost(db::ErrorCode(e))) throw;
    Message(kSaveNetworkError);
    return false;
  }
}

void CTradeManualWindow::OnSave(const element& button) {
  // The pressed button decides the kind of order: src 2 means a pre-order, and any other value or
  // a missing attribute a normal one.
  const bool preOrder = std::wcstol(button.get_attribute(L"src", L"0").c_str(), nullptr, 10) == 2;
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  // Every way out, the saved one too, leaves the button working.
  struct EnableSave {
    CTradeManualWindow* w;
    ~EnableSave() { SetCtrlState(w, "#btn_save", 0, htmlayout::STATE_DISABLED); }
  } enable{this};

  const element style = FindCtrl(this, "#trade_style");
  if (style && style.get_state(htmlayout::STATE_DISABLED)) return;
  if (!CheckManualOrderForm()) return;
  // Must come before the customer is saved, as it settles customerId_. When it loads another
  // customer it returns false, so the user sees the new data before pressing save again.
  if (!CheckNicknameCustomer()) return;
  if (!ValidateInputs()) return;

  if (!order_customer::CheckPayNumber(
          this, [this](const std::wstring& q) { return Ask(q); }, [this](const std::wstring& t) { Message(t); }))
    return;

  const order_customer::Region region = order_customer::ReadRegion(this);
  // This is finished before the order starts, so an order that fails later leaves the customer
  // stored. customerId_ keeps the id, and the next attempt goes on with it.
  customerId_ = order_customer::SaveOrderCustomer(this, hwnd(), customerId_, region);
  if (customerId_ < 1) {
    customerId_ = 0;
    return;
  }

  int tradeId = 0;
  ManualOrderStep step = ManualOrderStep::kStopped;
  const db::GuardedResult r = db::GuardedChange("manual order save", [&] {
    // Cleared inside the run, so that an id from an earlier attempt can't pass for this one's.
    tradeId = 0;
    step = SaveOrderInTransaction(preOrder, region, tradeId) ? ManualOrderStep::kSaved : ManualOrderStep::kStopped;
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (step != ManualOrderStep::kSaved) return;
      break;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) Message(L"新建订单失败:\n" + qv::Utf8ToWide(r.message));
      return;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown: {
      // Never sent twice: a stored order locks the form as a saved one would.
      const bool stored = order_customer::StoredAfterUnknownOutcome(r, tradeId, [&](const std::wstring& t) { Message(t); });
      // Under kUnknownDown the form is locked whatever the lookup returned. Under kUnknown an
      // order that wasn't found leaves the form editable for another try.
      if (stored || r.outcome == db::GuardedOutcome::kUnknownDown) SetFormEditable(this, false);
      if (stored) RunGoodsSummary(tradeId);
      return;
    }
  }

  Message(L"新建订单成功!");
  SetFormEditable(this, false);
  RunGoodsSummary(tradeId);
  customerId_ = 0;
  SetCtrlText(this, "#histotal", L"0");
  // OnCreate sets closeAfterSave_ when the window was opened with a parameter map and no order was
  // loaded from it.
  if (closeAfterSave_) htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

// The goods summary is the server's bookkeeping: the order stands without it.
void CTradeManualWindow::RunGoodsSummary(int tradeId) {
  // Called only once the order is known to be stored, so an error goes to the log instead of
  // looking like a failed save.
  try {
    ExecuteSql("CALL I_TRADE_SIMPLEGOODS(:TradeID)", {tradeId});
  } catch (const std::exception& e) {
    AppendLogLine("manual order " + std::to_string(tradeId) + "\tgoods summary\t" + db::ErrorMessage(e),
                  "db_error.log");
  }
}

// False means rolled back, with the reason already shown. tradeId is set before the commit, so the
// caller still has it when the connection breaks afterwards.
bool CTradeManualWindow::SaveOrderInTransaction(bool preOrder, const order_customer::Region& region, int& tradeId) {
  CTransactionGuard guard(CreateDbConnection());
  json::value result = ManualFormChange(FindCtrl(this, "#tradeinfo"), "insert", "trade_manual__insert_tradeinfo", 0);
  // The row is inserted first because every later statement needs its id. A missing code reads as
  // -1 and so gives no id.
  tradeId = result.is_map() && ValueToInt(result.get_item("code"), -1) == 0 ? ValueToInt(result.get_item("insert_id"), 0)
                                                                              : 0;
  if (tradeId < 1) {
    // Rolling back before the message keeps the transaction from staying open while the box waits
    // for the user.
    guard.Rollback();
    Message(L"插入订单信息失败,新建订单失败!");
    return false;
  }
  std::wstring salesman;
  ForEachServerRow(
      "select Username from g_sys_userlist where Uid=:Uid",
      [&](const soci::row& r) {
        salesman = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      },
      {GetCtrlInt(this, "#sel_seller", 0)});
  const std::wstring tradeTime = GetCtrlText(this, "#trade_date", L"") + L" " + GetCtrlText(this, "#trade_time", L"");
  const std::wstring tradeNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"TradeNO");
  if (tradeNo.empty()) {  // the number service has said why; an order without a number is none
    guard.Rollback();
    return false;
  }
  // The form's insert left these columns to this statement. The stored number runs opposite to the
  // button's src: a pre-order, src 2, is written as 1 and a normal order as 2.
  ExecuteSql("trade_manual__update_tradecustomer",
             {qv::WideToUtf8(tradeNo), preOrder ? 1 : 2, customerId_, qv::WideToUtf8(region.province),
              qv::WideToUtf8(region.city), qv::WideToUtf8(region.town), qv::WideToUtf8(tradeTime),
              qv::WideToUtf8(salesman), tradeId});
  result = ManualFormChange(FindCtrl(this, "#payoffinfo"), "update", "trade_manual__update_closing", tradeId);
  // A missing settlement form yields a value that is no map, so it stops the order here too.
  if (!result.is_map() || !result.get_item("code").is_int() || result.get_item("code").get(-1) != 0) {
    guard.Rollback();
    Message(L"更新结算信息失败,新建订单失败!");
    return false;
  }
  TradeUtils::WriteTradeLog(tradeId, L"手工新建订单");
  if (!InsertManualOrderGoods(tradeId, preOrder)) {
    guard.Rollback();
    Message(kSaveGoodsFailed);
    return false;
  }
  // These get nothing but the order id, so the goods lines have to be in the database before they
  // run.
  for (const char* key :
       {"trade_common__update_sellcount", "trade_common__update_goodstypecount", "trade_common__update_weight"})
    ExecuteSql(key, {tradeId});  // one name, both marks
  guard.Commit();
  return true;
}
