/*
 * Lets the compensation dialog book against a real SQLite database, so that tests can read back
 * the rows it wrote instead of checking calls. SetUp adds its tables and orders to those of the
 * order query, then replaces the money statements with plain SQL that SQLite can run. The replaced
 * bill insert and its read-back work as a pair: the second reports on the last change made on the
 * connection, so no other write may come between them. A test describes the input as a Form,
 * passes RunDrawback a step that calls Fill and Click, and afterwards looks at the tables through
 * Q.
 */
#pragma once
// The compensation windows over the dti test peer (SQLite): the order query's tables
// plus compensations, money bills, accounts and the two option lists, with the money
// procedures standing in: a bill is refused for an order listed in refused_bills.
#include <string>
#include <vector>

#include "orders/trade_drawback/trade_drawback_window.h"
#include "tests/orders/trade_query_fixture.h"

namespace qvtest {

// The five orders share the same figures: 100 - 40 - 6 - 1 - 2 leaves 51 before any compensation.
// Their stored profit of 999 cannot result from that sum, so a test sees at once whether the
// profit was worked out again. They differ in TradeStatus: 8 for order 31, 11 for 33 and 5 for the
// others. The trigger drops a refused bill silently: the insert raises no error and changes no
// row.
inline const char* kDrawbackTables = R"(
create table g_trade_drawback(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, DrawBackValue DECIMAL,
  CreateTime DATETIME, Reason VARCHAR(255), DrawBackMonth VARCHAR(64), Remark VARCHAR(255), InOutID INT);
create table g_money_inout(InOutID INTEGER PRIMARY KEY, AccountID INT, ShopID INT, ItemID INT, CustomerType INT,
  CustomerID INT, Operator VARCHAR(255), OperationType INT, OperationID INT, InOutType INT, AmountIn DECIMAL,
  AmountOut DECIMAL, DueID INT, Summary VARCHAR(1024), PayTime VARCHAR(64), CurStatus INT DEFAULT 0,
  CreateTime DATETIME, ChkTime DATETIME);
create table g_money_log(RecID INTEGER PRIMARY KEY, Operator VARCHAR(255), BillType INT, BillID VARCHAR(64),
  LogType INT, LogDetail TEXT, OptResult VARCHAR(255));
create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY, ListType INT, ListValue VARCHAR(255));
create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255), bBlockUp INT, OrderPos INT);
create table refused_bills(TradeID INT, ErrorMsg VARCHAR(255));
create trigger refuse_bill before insert on g_money_inout
  when new.OperationID in (select TradeID from refused_bills) begin select raise(ignore); end;
insert into g_cfg_otherlist values(701, 7, '运费补偿'), (702, 7, '质量问题'), (1901, 19, '2026年12月');
insert into g_cfg_inoutaccountlist values(5501, '现金账户', 0, 2), (5502, '支付宝', 0, 1);
insert into g_customer_customerlist(CustomerID, NickName) values(3, 'zhou');
insert into g_trade_tradelist(TradeID, TradeNO, CustomerID, ShopID, TradeStatus, RcvTotal, GoodsCost, PostCost,
  PackageCost, CommissionFee, DrawbackValue, TotalProfit, bFreezed)
  values(31, 'D31', 3, 2, 8, 100, 40, 6, 1, 2, 0, 999, 0), (32, 'D32', 3, 2, 5, 100, 40, 6, 1, 2, 0, 999, 0),
        (33, 'D33', 3, 2, 11, 100, 40, 6, 1, 2, 0, 999, 0), (34, 'D34', 3, 2, 5, 100, 40, 6, 1, 2, 0, 999, 0),
        (35, 'D35', 3, 2, 5, 100, 40, 6, 1, 2, 0, 999, 0);
)";

class TradeDrawbackTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    // The base must run first, since the script inserts into the customer and order tables without
    // creating them.
    TradeQueryTest::SetUp();
    db_.Exec(kDrawbackTables);
    // Gives item 7 only if both bound values are the expected ones; otherwise there is no row, so
    // a wrong argument shows up in the booking.
    RewriteWhen("FN_GET_MONEY_ITEMID", "SELECT 7 WHERE ? = '补偿退款' AND ? = 1");
    // The bill goes in unless its order is refused; the read-back tells which.
    RewriteWhen("SP_MONEY_WRITE_INOUT",
                "INSERT INTO g_money_inout(AccountID, ShopID, ItemID, CustomerType, CustomerID, Operator, "
                "OperationType, OperationID, InOutType, AmountIn, AmountOut, DueID, Summary, PayTime, CreateTime) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NOW())");
    // changes() is 1 after a bill went in and 0 after the trigger dropped it. A booked bill reads
    // back as 0, an empty text and its new id; a refused one as 1, the message and 0. The message
    // is the first one in the table whatever the order, so keep a single refusal there at a time.
    RewriteWhen("SELECT @ResultCode, @ErrorMsg, @InOutID",
                "SELECT CASE WHEN changes() = 1 THEN 0 ELSE 1 END, CASE WHEN changes() = 1 THEN '' ELSE "
                "(SELECT ErrorMsg FROM refused_bills LIMIT 1) END, CASE WHEN changes() = 1 THEN "
                "last_insert_rowid() ELSE 0 END");
    RewriteWhen("INSERT INTO g_money_log",
                "INSERT INTO g_money_log(Operator, BillType, BillID, LogType, LogDetail, OptResult) "
                "VALUES(?, ?, ?, ?, ?, ?)");
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(tq_in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Ticks the reasons of the check list by their record ids.
  static void TickReasons(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    const element box = Find(w, L"#sel_reason");
    ASSERT_TRUE(box);
    EXPECT_TRUE(tq_in::Click(box));
    qvview::Pump();
    for (int id : ids) {
      const element o = box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]");
      ASSERT_TRUE(o) << id;
      EXPECT_TRUE(tq_in::Click(o));
      qvview::Pump();
    }
    // Escape closes the opened list; the ticks made before it stay.
    tq_in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  }
  // The defaults make a form that can be saved: 10 paid out of account 5501 for reason 701. Tests
  // fill it by position, as in {{701}, 5501, 1, L"10"}, so the order of the fields must stay as it
  // is.
  struct Form {
    std::vector<int> reasons{701};
    int account = 5501;  // 0: none chosen
    // 0 books the amount as money going out, 1 as money coming in.
    int direction = 0;
    std::wstring amount = L"10";
    std::wstring remark{};
    // The record id of the month's option, such as 1901; 0 leaves the month as the dialog opened
    // it.
    int month = 0;
  };
  static void Fill(htmlayout::CCoolWindow* w, const Form& f) {
    TickReasons(w, f.reasons);
    // Zero leaves the account box alone. It does not clear a choice the dialog may have made
    // itself.
    if (f.account) {
      EXPECT_TRUE(tq_in::ChooseOption(Find(w, L"#sel_account"), json::value(f.account)));
    }
    if (f.month) {
      EXPECT_TRUE(tq_in::ChooseOption(Find(w, L"#sel_month"), json::value(f.month)));
    }
    EXPECT_TRUE(tq_in::ChooseOption(Find(w, L"#sel_money_changed"), json::value(f.direction)));
    tq_in::SetEditValue(Find(w, L"#edt_backvalue"), f.amount);
    if (!f.remark.empty()) tq_in::SetEditValue(Find(w, L"#edt_remark"), f.remark);
    qvview::Pump();
  }
  // Runs the dialog on the ids; `act` works in it. The dialog's result.
  int RunDrawback(std::vector<int>* ids, WindowStep act) {
    InWindowClosedByHandle("TradeDrawBackWindow", std::move(act));
    return RunWindowModalByName("TradeDrawBackWindow", nullptr, ids, nullptr);
  }
  std::string Q(const std::string& sql) { return QueryText(sql); }
};

}  // namespace qvtest
