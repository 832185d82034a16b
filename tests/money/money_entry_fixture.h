/*
 * Rebuilds part of the settings fixture's SQLite database, then maps the SQL the money windows
 * send onto local statements. Each procedure call becomes an insert into a t_ table, and the
 * select of its result variables that follows is answered by a constant or from the newest row. A
 * test drives a window with the control helpers, then checks the t_ tables through Rows or the raw
 * requests through Sent. SetUp must run first, since it creates the tables, sets the rewrites and
 * logs in.
 */
#pragma once
// The money entry windows over the dti test peer: the catalogue tables they read and
// the money procedures played by SQLite statements that record each call, so a test
// reads what was booked and for whom. A summary holding "拒" is refused by the
// receipt/payment stand-in.
#include <string>

#include "platform/base/textconv.h"
#include "tests/settings/settings_fixture.h"

namespace qvtest {

class MoneyEntryTest : public SettingsTest {
 protected:
  void SetUp() override {
    // The base must run first: the script drops tables without IF EXISTS and inserts into
    // g_cfg_inoutitemlist, g_cfg_providerlist and others that it does not create.
    SettingsTest::SetUp();
    // Amounts in the t_ tables are TEXT, so a bound string such as 12.50 stays as sent, where
    // DECIMAL would store 12.5. Account 2 has the lower OrderPos, so ordering by position differs
    // from ordering by id. Purchase order 71 has a g_money_inout row and 72 has none.
    db_.Exec(R"(
      drop table g_cfg_logisticlist;
      create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, LogisticName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
        Balance DECIMAL DEFAULT 0, OrderPos INT DEFAULT 0);
      create table g_sys_userlist(UID INTEGER PRIMARY KEY, UserName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
        bCharger TINYINT DEFAULT 0, Balance DECIMAL DEFAULT 0);
      create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName VARCHAR(255), Balance DECIMAL DEFAULT 0);
      create table g_cfg_inoutaccountlist(AccountID INTEGER PRIMARY KEY, AccountName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
        OrderPos INT DEFAULT 0);
      create table g_money_log(RecID INTEGER PRIMARY KEY, Operator INT, BillType INT, BillID INT, LogType INT,
        LogDetail VARCHAR(255), OptResult INT);
      create table g_purchase_order(OrderID INTEGER PRIMARY KEY, OrderNo VARCHAR(255));
      create table g_money_inout(InOutID INTEGER PRIMARY KEY, InOutType INT, OperationType INT, OperationID INT);
      create table g_money_booking(ClientKey VARCHAR(64) PRIMARY KEY, CreateTime DATETIME DEFAULT CURRENT_TIMESTAMP);
      create table t_inout(AccountID INT, ShopID INT, ItemID INT, CustomerType INT, CustomerID INT, Operator INT,
        OperationType INT, OperationID INT, InOutType INT, AmountIn TEXT, AmountOut TEXT, DueID INT, Summary TEXT,
        PayTime TEXT);
      create table t_pre(OperatorID INT, CustomerType INT, CustomerID INT, OperationType INT, OperationID INT,
        PreTotal TEXT, Summary TEXT);
      create table t_due(CustomerType INT, CustomerID INT, OperationType INT, OperationID INT, Operator INT,
        MoneyTotal TEXT, Summary TEXT);
      create table t_transfer(AccountFrom INT, AccountTo INT, TransferMoney TEXT, ItemName TEXT, ShopID INT,
        CustomerType INT, CustomerID INT, OperatorID INT, Summary TEXT);
      insert into g_sys_userlist(UID, UserName, bCharger) values (7, '王会计', 1), (8, '李出纳', 1), (9, '赵仓管', 0);
      insert into g_cfg_inoutaccountlist(AccountID, AccountName, OrderPos) values (1, '现金', 2), (2, '银行', 1);
      insert into g_cfg_inoutitemlist(ItemID, ItemName, ItemType) values (11, '房租收入', 0), (12, '利息收入', 0),
        (21, '水电费', 1);
      insert into g_cfg_providerlist(ProviderID, ProviderName, Balance) values (31, '华南纸业', -100), (32, '北方五金', 0);
      insert into g_customer_customerlist(CustomerID, NickName, Balance) values (41, '老客户', 100), (42, '新客户', 0);
      insert into g_cfg_otherunits(UnitID, UnitName) values (51, '物业公司');
      insert into g_trade_tradelist(TradeID, TradeNO) values (61, 'XS2026001');
      insert into g_purchase_order(OrderID, OrderNo) values (71, 'CG2026001'), (72, 'CG2026002');
      insert into g_money_inout(InOutID, InOutType, OperationType, OperationID) values (1, 5, 16, 71);
    )");
    // The insert names no columns, so the placeholders must keep the order of the t_inout
    // definition.
    RewriteWhen(
        "SP_MONEY_WRITE_INOUT",
        "INSERT INTO t_inout VALUES (:AccountID, :ShopID, :ItemID, :CustomerType, :CustomerID, :Operator, "
        ":OperationType, :OperationID, :InOutType, :AmountIn, :AmountOut, :DueID, :Summary, :PayTime)");
    // Reads the newest t_inout row. An ordinary first booking has rowid 1 and answers 0, '', 901;
    // a summary holding "拒" answers 7, the message and 0. The refused call still leaves its row in
    // t_inout.
    RewriteWhen(
        "SELECT @ResultCode, @ErrorMsg, @InOutID",
        "SELECT CASE WHEN s LIKE '%拒%' THEN 7 ELSE 0 END, CASE WHEN s LIKE '%拒%' THEN '账户已停用' ELSE '' "
        "END, CASE WHEN s LIKE '%拒%' THEN 0 ELSE n + 900 END FROM (SELECT Summary AS s, rowid AS n FROM "
        "t_inout ORDER BY rowid DESC LIMIT 1)");
    RewriteWhen(
        "SP_MONEY_WRITE_OTHER_PRECHARGE",
        "INSERT INTO t_pre VALUES (:OperatorID, :CustomerType, :CustomerID, :OperationType, :OperationID, "
        ":PreTotal, :Summary)");
    // Unlike the receipt/payment result, this one succeeds whatever the summary holds.
    RewriteWhen("SELECT @PRE_ResultCode", "SELECT 0, ''");
    RewriteWhen(
        "SP_MONEY_WRITE_DUE",
        "INSERT INTO t_due VALUES (:CustomerType, :CustomerID, :OperationType, :OperationID, :Operator, "
        ":MoneyTotal, :Summary)");
    // The first due gets id 501, a range apart from the 901 and up of receipts and payments.
    RewriteWhen("SELECT @ResultCode, @ErrorMsg, @DueID", "SELECT 0, '', MAX(rowid) + 500 FROM t_due");
    RewriteWhen(
        "SP_MONEY_TRANSFER",
        "INSERT INTO t_transfer VALUES (:AccountFrom, :AccountTo, :TransferMoney, :ItemName, :ShopID, "
        ":CustomerType, :CustomerID, :OperatorID, :Summary)");
    // The semicolon keeps this text from also occurring in the longer selects that go on to
    // @InOutID or @DueID.
    RewriteWhen("SELECT @ResultCode, @ErrorMsg;", "SELECT 0, ''");
    RewriteWhen("INSERT INTO g_money_log",
                "INSERT INTO g_money_log(Operator, BillType, BillID, LogType, LogDetail, OptResult) VALUES "
                "(:Operator, :BillType, :BillID, :LogType, :LogDetail, :OptResult)");
    LogIn(8);
  }

  // Money log rows are refused by the server from now on.
  void FailLog() {
    // Matching on the table name catches reads of the log as well as inserts.
    FailWhere([](const DtiRequest& q) { return q.sql.find("g_money_log") != std::string::npos; });
  }
  // Rows of a table as "a|b|c" joined by ";", in insertion order.
  std::string Rows(const std::string& table, const std::string& columns) {
    // `columns` must be a single SQL expression, such as AccountID || '|' || AmountIn. A NULL in
    // it makes the whole row NULL and group_concat skips that row, so wrap nullable columns. An
    // empty table gives an empty string.
    return Query("SELECT IFNULL(group_concat(r, ';'), '') FROM (SELECT " + columns + " AS r FROM " + table +
                 " ORDER BY rowid)");
  }
  // Requests the peer saw that hold `part`.
  size_t Sent(const std::string& part) const {
    size_t n = 0;
    // Covers every recorded connection and adds at most one per request, even when `part` occurs
    // twice in its text.
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql.find(part) != std::string::npos;
    return n;
  }

  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* sel, int value) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, sel), json::value(value))) << qv::WideToUtf8(sel);
  }
  static void Name(htmlayout::CCoolWindow* w, const std::wstring& name) {
    // Changes only the caption text and chooses no option, unlike Choose.
    Find(w, L"#sel_customer > caption").set_text(name);
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    htmlayout::dom::element e = Find(w, sel);
    // Emptied first, so the typed text replaces the old value instead of joining it.
    e.set_value(json::value(L""));
    htmlayout::input::TypeText(e, text);
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const wchar_t* sel) { return Find(w, sel).text(); }
  static bool Disabled(const htmlayout::dom::element& e) { return e.get_state(htmlayout::STATE_DISABLED); }
};

}  // namespace qvtest
