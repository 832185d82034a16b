// Saving the distribution order: the form check with its questions, the payment
// number, the customer step (its own transaction), then the order with settlement,
// log line, goods lines and counters in one transaction; the form locked once.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/distributor_new_trade/distributor_new_trade_window.h"
#include "orders/common/order_customer_save.h"
#include "orders/trade_info/trade_info_shared.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/text_tools.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kDistriSaveNetworkError[] = L"网络错误，请重试";

std::wstring DistriSaveTrimmed(const CtrlWindow& w, const char* sel) { return Trim(GetCtrlText(w, sel, L"")); }

// A db-info method's failure map as the database error it stands for, so the saving
// path sees its code (a lost connection among them).
json::value DistriRunForm(const element& form, const char* method, const std::vector<json::value>& args) {
  json::value r;
  if (!form) return r;
  form.xcall(method, args, &r);
  if (r.is_map() && r.get_item("code").is_int() && r.get_item("code").get(-1) != 0 && !r.get_item("error").is_undefined())
    throw db::DbError(qv::WideToUtf8(ValueToText(r.get_item("error"), L"", false)), r.get_item("code").get(-1));
  return r;
}

}  // namespace

bool CDistributorNewTradeWindow::CheckBeforeSave() {
  if (DistriSaveTrimmed(this, "#shop").empty()) return Message(L"所在店铺为空!"), false;
  if (GetCtrlText(this, "#trade_date", L"").empty()) return Message(L"无效的日期,请重新选择!"), false;
  const std::vector<element> lines = Lines();
  if (lines.empty()) return Message(L"订单货品为空!"), false;
  if (GetCtrlInt(this, "[field='AccountID']", 0) <= 0) return Message(L"收款账户为空!"), false;

  for (const element& line : lines) {
    for (const element& edit :
         line.select_all(L"input[field='SellCount'], input[field='SellPrice'], input[field='SellTotal']")) {
      const std::wstring field = edit.get_attribute(L"field", L"");
      std::wstring text = Trim(ElementValueText(edit, L""));
      if (text.empty()) {
        text = field == L"SellCount" ? L"1.0" : L"0.0";
        edit.set_value(json::value(text));
      }
      const bool number = BasicTools::IsDecimalText(text);
      const bool zeroCount = number && field == L"SellCount" && decimal(qv::WideToUtf8(text)) == decimal();
      if (number && !zeroCount) continue;
      if (goodsTable_) goodsTable_.xcall("unselect_all", {});
      line.set_state(htmlayout::STATE_CHECKED, 0);
      Message(number ? L"订单货品数量不能为0" : L"输入不是有效的数字!");
      edit.set_state(htmlayout::STATE_FOCUS, 0);
      return false;
    }
  }
  for (const char* sel : {"#edt_goodstotal", "#alltotal"}) SetCtrlAmount(this, sel, GetCtrlDouble(this, sel));

  if (DistriSaveTrimmed(this, "#edt_nickname").empty() && !Ask(L"客户网名为空,确定继续新建订单?")) return false;
  if (DistriSaveTrimmed(this, "#edt_customername").empty() && !Ask(L"客户姓名为空,确定继续新建订单?")) return false;
  if (DistriSaveTrimmed(this, "#edt_tel").empty() && !Ask(L"客户电话为空,确定继续新建订单?")) return false;
  if (DistriSaveTrimmed(this, "#edt_adr").empty() && !Ask(L"客户地址为空,确定继续新建订单?")) return false;
  if (GetCtrlDouble(this, "#alltotal") <= 0 && !Ask(L"实收金额小于等于零,确定继续新建订单?")) return false;
  return true;
}

bool CDistributorNewTradeWindow::InsertGoodsLines(int tradeId) {
  // Inside the save the order's transaction is open and the lines join it; alone
  // they make one of their own.
  CTransactionGuard own(CreateDbConnection());
  try {
    for (const element& line : Lines()) {
      const decimal count = trade_info::RowDecimal(line, L"SellCount", L"0.0"),
                    price = trade_info::RowDecimal(line, L"SellPrice", L"0.0"),
                    total = trade_info::RowDecimal(line, L"SellTotal", L"0.0");
      const decimal discount = count * price - total;
      ExecuteSql(
          "call SP_INSERT_TRADE_GOODS(@ResultCode, @ErrorMsg, :TradeID, :GoodsID, :SpecID, :SellCount, :SellPrice, "
          ":DiscountMoney, :Remark, 0, 0, :bUpdateOrderCount)",
          {tradeId, line.get_attribute_int(L"data-GoodsID", 0), line.get_attribute_int(L"data-SpecID", 0),
           count.ToString(0), price.ToString(0), discount.ToString(0),
           qv::WideToUtf8(trade_info::RowField(line, L"Remark", L"")), 0});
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
      own.Rollback();
      Message(message);
      return false;
    }
    own.Commit();
    return true;
  } catch (const std::exception& e) {
    // A lost connection belongs to the saving path, which knows whether to repeat.
    if (db::IsConnectionLost(db::ErrorCode(e))) throw;
    Message(kDistriSaveNetworkError);
    return false;
  }
}

void CDistributorNewTradeWindow::OnSave() {
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  // Every way out, the saved one too, leaves the button working.
  struct EnableSave {
    CDistributorNewTradeWindow* w;
    ~EnableSave() { SetCtrlState(w, "#btn_save", 0, htmlayout::STATE_DISABLED); }
  } enable{this};
  const element style = FindCtrl(this, "#trade_style");
  const bool locked = (style && style.get_state(htmlayout::STATE_DISABLED)) ||
                      FindCtrl(this, "body").get_attribute(L"show_mode", L"") == L"new";
  if (locked) return;

  if (!CheckBeforeSave()) return;
  if (!ValidateInputs()) return;

  if (GetCtrlInt(this, "#cleaningstyle", 0) == 2) {
    const std::wstring payNo = DistriSaveTrimmed(this, "#payno");
    if (payNo.empty()) {
      if (!Ask(L"支付单号为空,是否继续建单?")) return;
    } else {
      std::wstring holder;
      try {
        ForEachServerRow(
            "SELECT TradeNO FROM g_trade_tradelist WHERE ChargeID=:ChargeID AND TradeStatus>0 LIMIT 1",
            [&](const soci::row& r) {
              holder = qv::Utf8ToWide(db::CellText(r, 0));
              return false;
            },
            {db::SqlValue(qv::WideToUtf8(payNo))});
      } catch (const std::exception&) {
        // Unchecked, a number another order holds could pass: nothing is saved.
        Message(kDistriSaveNetworkError);
        return;
      }
      if (!holder.empty()) {
        Message(L"支付单号已存在,编号为:" + holder + L"的订单已有该支付单号,请注意检查!");
        return;
      }
    }
  }

  order_customer::Region region = order_customer::ReadRegion(this);
  // The lists' first option "无" stands for no choice: nothing is stored for it, as the
  // customer editor stores nothing, and what lies under it is no choice either.
  if (region.province == L"无") region = {};
  if (region.city == L"无") region.city.clear(), region.town.clear();
  if (region.town == L"无") region.town.clear();
  customerId_ = order_customer::SaveOrderCustomer(this, hwnd(), customerId_, region);
  if (customerId_ < 1) {
    customerId_ = 0;
    return;
  }

  int tradeId = 0;
  bool saved = false;
  const db::GuardedResult r = db::GuardedChange("distribution order save", [&] {
    tradeId = 0;
    saved = SaveOrderInTransaction(region, tradeId);
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (!saved) return;
      break;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) Message(L"新建分销订单失败:\n" + qv::Utf8ToWide(r.message));
      return;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown: {
      // Never sent twice: a stored order locks the form as a saved one would.
      const bool stored = order_customer::StoredAfterUnknownOutcome(r, tradeId, [&](const std::wstring& t) { Message(t); });
      if (stored || r.outcome == db::GuardedOutcome::kUnknownDown) SetFormEditable(this, false);
      if (stored) RunGoodsSummary(tradeId);
      return;
    }
  }

  tradeId_ = tradeId;
  Message(L"新建订单成功!");
  SetFormEditable(this, false);
  RunGoodsSummary(tradeId);
  customerId_ = 0;
}

// The goods summary is the server's bookkeeping: the order stands without it.
void CDistributorNewTradeWindow::RunGoodsSummary(int tradeId) {
  try {
    ExecuteSql("CALL I_TRADE_SIMPLEGOODS(:TradeID)", {tradeId});
  } catch (const std::exception& e) {
    AppendLogLine("distribution order " + std::to_string(tradeId) + "\tgoods summary\t" + db::ErrorMessage(e),
                  "db_error.log");
  }
}

bool CDistributorNewTradeWindow::SaveOrderInTransaction(const order_customer::Region& region, int& tradeId) {
  CTransactionGuard guard(CreateDbConnection());
  json::value result =
      DistriRunForm(FindCtrl(this, "#tradeinfo"), "insert", {json::value("distri_newtrade__insert_tradeinfo")});
  tradeId = result.is_map() && ValueToInt(result.get_item("code"), -1) == 0 ? ValueToInt(result.get_item("insert_id"), 0)
                                                                              : 0;
  if (tradeId < 1) {
    guard.Rollback();
    Message(L"插入订单信息失败,新建订单失败!");
    return false;
  }
  tradeId_ = tradeId;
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
  ExecuteSql("distri_newtrade__update_tradeinfo",
             {qv::WideToUtf8(tradeNo), 2, customerId_, qv::WideToUtf8(region.province), qv::WideToUtf8(region.city),
              qv::WideToUtf8(region.town), qv::WideToUtf8(tradeTime), qv::WideToUtf8(salesman), tradeId});
  const decimal received = trade_info::CtrlDecimal(this, "#alltotal", L"0.00");
  db::SqlFilter extra;
  extra.Add("", {{"alltotal", db::SqlValue(received.ToString(0))}, {"TradeID", db::SqlValue(tradeId)}});
  result = DistriRunForm(FindCtrl(this, "#closinginfo"), "update",
                         {json::value("distri_newtrade__update_closing"), extra.ToValue()});
  if (!result.is_map() || !result.get_item("code").is_int() || result.get_item("code").get(-1) != 0) {
    guard.Rollback();
    Message(L"更新结算信息失败,新建分销订单失败!");
    return false;
  }
  TradeUtils::WriteTradeLog(tradeId, L"手工新建分销订单");
  if (!InsertGoodsLines(tradeId)) {
    guard.Rollback();
    Message(L"插入货品失败,新建分销订单失败!");
    return false;
  }
  for (const char* key :
       {"trade_common__update_sellcount", "trade_common__update_goodstypecount", "trade_common__update_weight"})
    ExecuteSql(key, {tradeId});
  guard.Commit();
  return true;
}
