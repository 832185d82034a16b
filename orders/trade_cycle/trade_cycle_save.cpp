// Saving the periodic order: the form check with its questions, one schedule for all
// cycle goods, the nickname against the bound customer, the pay number, the customer
// step (its own transaction, kept whatever the server answers), then the goods rows
// in the session's table and the server's call, which creates the orders.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "orders/common/order_customer_save.h"
#include "orders/trade_cycle/trade_cycle_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;

namespace {

// Takes the open form through a chain of checks and stops at the first one that returns false; the
// checks defined here show their own message before they do. Two things travel along the chain.
// The quantities may be filled in by the form check and are read again from the rows for the
// server. customerId_ may be changed by the nickname check, is set by the customer step and goes
// into the server call, so these steps cannot swap places. The server step tells a refusal from a
// lost answer, and locks the form when orders may already exist.
constexpr wchar_t kCycleSaveNetworkError[] = L"网络错误，请重试";
constexpr char kCycleSaveRegionSql[] = "select province, city, Town from g_customer_customerlist where CustomerID=:p1";

std::wstring CycleSaveTrimmed(const CtrlWindow& w, const char* sel) { return Trim(GetCtrlText(w, sel, L"")); }

// Gives 0 for an empty row handle, a missing attribute or text that does not start with a number,
// so callers need no check of their own.
int CycleSaveAttr(const element& row, const wchar_t* name) {
  return row ? static_cast<int>(std::wcstol(row.get_attribute(name, L"0").c_str(), nullptr, 10)) : 0;
}

}  // namespace

// Hard errors come before the questions, so the user is asked about empty customer fields only
// once shop, dates, goods and account are in order. The first No ends the save.
bool CTradeCycleWindow::CheckPeriodicOrderForm() {
  if (CycleSaveTrimmed(this, "#shop").empty()) return Message(L"所在店铺为空!"), false;
  if (CycleSaveTrimmed(this, "#warehouse").empty()) return Message(L"所在仓库为空!"), false;
  const std::wstring start = GetCtrlText(this, "#trade_start_date", L""), end = GetCtrlText(this, "#trade_end_date", L"");
  if (start.empty() || end.empty()) return Message(L"选择的时间为无效日期,请重新选择!"), false;
  // The dates are compared as text, which orders them rightly as long as both are written year
  // first with padded month and day, as OnCreate sets them: "2024-01-31" sorts before
  // "2024-02-01". Equal dates pass, for a period of one day.
  if (end < start) return Message(L"开始时间不能大于结束时间!"), false;
  const std::vector<element> rows = Rows();
  if (rows.empty()) return Message(L"订单货品为空!"), false;
  if (GetCtrlInt(this, "[field='AccountID']", 0) <= 0) return Message(L"收款账户为空!"), false;
  for (const element& row : rows) {
    const element edit = row.find_first(L"input[field='SellCount']");
    if (!edit) continue;
    std::wstring text = Trim(ElementValueText(edit, L""));
    // An empty quantity is written back to the edit as 1.0, not just assumed here, because
    // RunCycleProcedure reads the edits again.
    if (text.empty()) {
      text = L"1.0";
      edit.set_value(json::value(text));
    }
    const bool number = BasicTools::IsDecimalText(text);
    // The text test has to come first: the decimal is built only from text known to be a number.
    // After this line the row is in error, and the number flag picks which of the two messages is
    // shown.
    if (number && decimal(qv::WideToUtf8(text)) != decimal()) continue;
    if (goodsTable_) goodsTable_.xcall("unselect_all", {});
    row.set_state(htmlayout::STATE_CHECKED, 0);
    Message(number ? L"订单货品数量不能为0" : L"输入不是有效的数字!");
    edit.set_state(htmlayout::STATE_FOCUS, 0);
    return false;
  }
  if (CycleSaveTrimmed(this, "#edt_nickname").empty() && !Ask(L"客户网名为空,确定继续新建订单?")) return false;
  if (CycleSaveTrimmed(this, "#edt_customername").empty() && !Ask(L"客户姓名为空,确定继续新建订单?")) return false;
  if (CycleSaveTrimmed(this, "#edt_tel").empty() && !Ask(L"客户电话为空,确定继续新建订单?")) return false;
  if (CycleSaveTrimmed(this, "#edt_adr").empty() && !Ask(L"客户地址为空,确定继续新建订单?")) return false;
  return true;
}

// Takes the first row as the measure for the others: its Frequency when the type is not 0, its
// SendDate when it is. An empty table passes, since the form check has already refused it. A
// database error stops the save like a failed check.
bool CTradeCycleWindow::CheckCycleFrequency() {
  const std::vector<element> rows = Rows();
  if (rows.empty()) return true;
  try {
    const int type = CycleSaveAttr(rows[0], L"data-FrequencyType");
    const int firstId = CycleSaveAttr(rows[0], L"data-CycleID");
    int reference = 0;
    ForEachServerRow(
        type != 0 ? "select Frequency from g_goods_cyclelist where CycleID=:CycleID"
                  : "select SendDate from g_goods_cyclelist where CycleID=:CycleID",
        [&](const soci::row& r) {
          reference = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {db::SqlValue(firstId)});
    for (std::size_t i = 1; i < rows.size(); ++i) {
      // The types are compared before the values, because a number of days and a day of the month
      // may be equal and still mean different schedules.
      if (CycleSaveAttr(rows[i], L"data-FrequencyType") != type) {
        Message(L"选择周期货品发货频率类型不同!");
        return false;
      }
      int frequency = 0, sendDate = 0;
      ForEachServerRow(
          "select Frequency,SendDate from g_goods_cyclelist where CycleID=:CycleID",
          [&](const soci::row& r) {
            frequency = static_cast<int>(db::CellInt(r, 0));
            sendDate = static_cast<int>(db::CellInt(r, 1));
            return false;
          },
          {db::SqlValue(CycleSaveAttr(rows[i], L"data-CycleID"))});
      if (reference != frequency && reference != sendDate) {
        Message(L"选择周期货品发货周期不同!");
        return false;
      }
    }
    return true;
  } catch (const std::exception&) {
    Message(kCycleSaveNetworkError);
    return false;
  }
}

// Makes customerId_ agree with the nickname now in the edit. An empty or unknown nickname unbinds
// the customer (0) and the save goes on. A nickname of another customer loads that one and returns
// false, so the user sees the new data before saving again. With 12 bound and a nickname of
// customer 40, the first save loads 40 and stops; the next finds 40 equal to 40 and passes.
bool CTradeCycleWindow::CheckCycleNickname() {
  const std::wstring nickname = GetCtrlText(this, "#edt_nickname", L"");
  if (nickname.empty()) {
    customerId_ = 0;
    return true;
  }
  try {
    int id = 0;
    ForEachServerRow(
        "SELECT CustomerID FROM g_customer_customerlist WHERE NickName=:NickName ",
        [&](const soci::row& r) {
          id = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {db::SqlValue(qv::WideToUtf8(nickname))});
    if (id == customerId_) return true;
    if (id >= 1) {
      BindCustomerInfo(id);
      // Set after the bind, which throws on failure, so a failed load keeps the former id.
      customerId_ = id;
      std::wstring province, city, town;
      ForEachServerRow(
          kCycleSaveRegionSql,
          [&](const soci::row& r) {
            province = qv::Utf8ToWide(db::CellText(r, 0));
            city = qv::Utf8ToWide(db::CellText(r, 1));
            town = qv::Utf8ToWide(db::CellText(r, 2));
            return false;
          },
          {db::SqlValue(id)});
      FillRegionSelects(province, city, town);
      Message(L"客户网名校验异常，已根据当前录入网名重新加载客户数据!");
      return false;
    }
    customerId_ = 0;
    return true;
  } catch (const std::exception&) {
    Message(kCycleSaveNetworkError);
    return false;
  }
}

void CTradeCycleWindow::OnSave() {
  const element style = FindCtrl(this, "#trade_style");
  if (style && style.get_state(htmlayout::STATE_DISABLED)) return;
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  // Every way out leaves the button working; a saved form hides it.
  struct EnableSave {
    CTradeCycleWindow* w;
    ~EnableSave() { SetCtrlState(w, "#btn_save", 0, htmlayout::STATE_DISABLED); }
  } enable{this};

  // The form check reads only the controls, so simple mistakes are found before the database is
  // asked. The nickname check must stay ahead of SaveOrderCustomer, which is handed the
  // customerId_ it leaves behind.
  if (!CheckPeriodicOrderForm()) return;
  if (!CheckCycleFrequency()) return;
  if (!CheckCycleNickname()) return;
  if (!ValidateInputs()) return;

  if (!order_customer::CheckPayNumber(
          this, [this](const std::wstring& q) { return Ask(q); }, [this](const std::wstring& t) { Message(t); }))
    return;

  const order_customer::Region region = order_customer::ReadRegion(this);
  customerId_ = order_customer::SaveOrderCustomer(this, hwnd(), customerId_, region);
  // An id below 1 means there is no customer to order for. It is put back to 0, the value the
  // window uses for "none bound".
  if (customerId_ < 1) {
    customerId_ = 0;
    return;
  }

  const std::wstring params = CollectQueryParams(root());
  if (!RunCycleProcedure(params, region.province, region.city, region.town)) return;
  Message(L"周期订单新建成功！");
  SetFormEditable(this, false);
}

// True only when the call came through and the server answered code 0. A lost answer gives false
// even if orders were probably made, so OnSave does not report success.
bool CTradeCycleWindow::RunCycleProcedure(const std::wstring& queryParams, const std::wstring& province,
                                          const std::wstring& city, const std::wstring& town) {
  // Gathered once, outside the guarded step, so a second run inserts the same rows.
  std::vector<db::SqlValues> goods;
  for (const element& row : Rows()) {
    const element edit = row.find_first(L"[field='SellCount']");
    std::wstring text = edit ? Trim(ElementValueText(edit, L"")) : L"";
    // Meant for a row without a quantity edit, which the form check passes over.
    if (text.empty()) text = L"0.0";
    goods.push_back({db::SqlValue(CycleSaveAttr(row, L"data-CycleID")), db::SqlValue(decimal(qv::WideToUtf8(text)))});
  }
  int code = -1, lastTradeId = 0;
  bool called = false;
  std::wstring message;
  // The temporary table lives in the session: a reopened session starts it again, so
  // the whole step is the one change that is run once more or not at all.
  const db::GuardedResult r = db::GuardedChange("periodic order save", [&] {
    // Both are reset at the start because this body may run twice, and values of the first run
    // must not be taken for those of the second.
    called = false;
    code = -1;
    soci::session* session = CreateDbConnection();
    ExecuteSql("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_table_cycletrade_goodsinfo (CycleID int(11) NOT NULL ,"
               "SellCount decimal(19,4))");
    // An earlier save in the same session leaves its rows in the table; without the delete they
    // would be sent along with the new ones.
    ExecuteSql("DELETE FROM tmp_table_cycletrade_goodsinfo");
    BasicTools::InsertRowsBound(*session, "tmp_table_cycletrade_goodsinfo", {"CycleID", "SellCount"}, goods);
    std::wstring salesman;
    ForEachServerRow(
        "select Username from g_sys_userlist where Uid=:Uid",
        [&](const soci::row& row) {
          salesman = qv::Utf8ToWide(db::CellText(row, 0));
          return false;
        },
        {db::SqlValue(GetCtrlInt(this, "#sel_seller", 0))});
    // Marks the highest order id before the call. If it is 500 and the answer is lost, an order of
    // this customer above 500 shows that the call ran.
    ForEachServerRow("SELECT IFNULL(MAX(TradeID),0) FROM g_trade_tradelist", [&](const soci::row& row) {
      lastTradeId = static_cast<int>(db::CellInt(row, 0));
      return false;
    });
    // Set right before the call: a loss while it is still false cannot have made orders, a loss
    // afterwards leaves that open.
    called = true;
    ExecuteSql("CALL SP_TRADE_CYCLE(@trade_cycle_code,@trade_cycle_msg,:OperatorID,:CustomerID,:QueryParams,:Province,"
               ":City,:Town,:SalesManName)",
               {db::SqlValue(BasicTools::GetCurrentUserId()), db::SqlValue(customerId_),
                db::SqlValue(qv::WideToUtf8(queryParams)), db::SqlValue(qv::WideToUtf8(province)),
                db::SqlValue(qv::WideToUtf8(city)), db::SqlValue(qv::WideToUtf8(town)),
                db::SqlValue(qv::WideToUtf8(salesman))});
    ForEachServerRow("SELECT @trade_cycle_code, @trade_cycle_msg", [&](const soci::row& row) {
      // A NULL code counts as -1, so a procedure that set no result is not taken for success.
      code = row.get_indicator(0) == soci::i_null ? -1 : static_cast<int>(db::CellInt(row, 0));
      message = qv::Utf8ToWide(db::CellText(row, 1));
      return false;
    });
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (code == 0) return true;
      Message(message);
      return false;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) Message(L"发生未知错误！");
      return false;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown: {
      if (!called) {  // lost before the server was asked to make any order
        Message(L"发生未知错误！");
        return false;
      }
      // Never sent twice: orders of this customer made since the call mean it ran,
      // and the form is locked as a saved one would be.
      bool stored = r.outcome == db::GuardedOutcome::kUnknownDown;
      // With the connection still down nothing can be looked up, so the orders are taken as made.
      // Otherwise the table decides, and when it shows none the form stays open for another try.
      if (!stored) {
        try {
          ForEachServerRow(
              "SELECT TradeID FROM g_trade_tradelist WHERE TradeID>:TradeID AND CustomerID=:CustomerID AND TradeFrom=2 "
              "LIMIT 1",
              [&](const soci::row&) { return stored = true, false; }, {db::SqlValue(lastTradeId), db::SqlValue(customerId_)});
        } catch (const std::exception&) {
          stored = true;  // still unknown: keep the user from a second period of orders
        }
      }
      Message(r.outcome == db::GuardedOutcome::kUnknown ? L"操作结果未知，已重新读取，请核对"
                                                        : L"操作结果未知，请在连接恢复后核对");
      if (stored) SetFormEditable(this, false);
      return false;
    }
  }
  return false;
}
