/*
 * Gives each test a fresh pair of distributors, 5 and 6, and drives the windows through input
 * events instead of calling their code. SetUp builds the tables on top of the settings fixture and
 * replaces the money procedures with plain SQLite statements. The input helpers find an element by
 * selector, act on it and pump messages, so a test reads the settled window next. Tests note
 * RequestCount before an action and pass it to SqlSince afterwards to get that action's SQL. The
 * rewritten receipt insert and its result query share SQLite's changes(), so no other write may
 * come between them.
 */
#pragma once
// The distributor windows over the dti test peer (SQLite): distributors with ranks,
// shops, users and accounts that point back to them, the balance ledger and money bills,
// with the receipt procedure standing in (refused for a distributor listed in
// refused_bills).
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "tests/settings/settings_fixture.h"

namespace qvtest {

// Ownership is stored twice, as id lists on the distributor and as bDistribute and DistributorID
// on the owned row, and the seed keeps both in step: shop 11, user 22 and account 41 belong to 5,
// shop 13 and user 23 to 6. The explicit ids make 7 the next one assigned. The trigger's
// raise(ignore) drops a refused receipt without an error, so the insert succeeds with no row
// changed.
inline const char* kDistributorTables = R"(
drop table g_cfg_shoplist;
create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255), ShopType INT DEFAULT 0,
  bBlockUp TINYINT DEFAULT 0, OrderPos INT DEFAULT 0, bDistribute TINYINT DEFAULT 0, DistributorID INT DEFAULT 0);
drop table if exists g_sys_userlist;
create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
  bDistribute TINYINT DEFAULT 0, DistributorID INT DEFAULT 0);
create table g_cfg_inoutaccountlist(AccountID INTEGER PRIMARY KEY, AccountName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
  OrderPos INT DEFAULT 0, bDistribute TINYINT DEFAULT 0, DistributorID INT DEFAULT 0);
create table g_cfg_distri_ranklist(RankID INTEGER PRIMARY KEY AUTOINCREMENT, RankName VARCHAR(255));
create table g_cfg_distributorlist(DistributorID INTEGER PRIMARY KEY AUTOINCREMENT, DistributorName VARCHAR(255) UNIQUE,
  DistributorNO VARCHAR(255) DEFAULT '', RankID INT DEFAULT 0, LinkMan VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '',
  Zip VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '', City VARCHAR(255) DEFAULT '', Town VARCHAR(255) DEFAULT '',
  Adr VARCHAR(255) DEFAULT '', Fax VARCHAR(255) DEFAULT '', QQ VARCHAR(255) DEFAULT '', Email VARCHAR(255) DEFAULT '',
  Remark VARCHAR(255) DEFAULT '', Balance DECIMAL(19,4) DEFAULT 0, ValidBalance DECIMAL(19,4) DEFAULT 0,
  bBlockUp TINYINT DEFAULT 0, ShopIDList VARCHAR(1024) DEFAULT '', bDisablelackfee TINYINT DEFAULT 0,
  UIDList VARCHAR(1024) DEFAULT '', AccountIDList VARCHAR(1024) DEFAULT '');
create table g_distri_validbalance_chglog(RecID INTEGER PRIMARY KEY AUTOINCREMENT, DistributorID INT DEFAULT 0,
  OperatorID INT DEFAULT 0, TargetID INT DEFAULT 0, Balance DECIMAL(19,4) DEFAULT 0,
  CreateTime DATETIME DEFAULT CURRENT_TIMESTAMP, Eachfee DECIMAL(19,4) DEFAULT 0, IOType INT DEFAULT 0,
  OperationType INT DEFAULT 0, Remark VARCHAR(255) DEFAULT '', UnPayTradeFee DECIMAL(19,4) DEFAULT 0,
  ValidBalance DECIMAL(19,4) DEFAULT 0);
create table g_money_booking(ClientKey VARCHAR(64) PRIMARY KEY, CreateTime DATETIME DEFAULT CURRENT_TIMESTAMP);
create table g_money_inout(InOutID INTEGER PRIMARY KEY, AccountID INT, ShopID INT, ItemID INT, CustomerType INT,
  CustomerID INT, Operator VARCHAR(255), OperationType INT, OperationID INT, InOutType INT, AmountIn DECIMAL,
  AmountOut DECIMAL, DueID INT, Summary VARCHAR(1024), PayTime VARCHAR(64), CreateTime DATETIME);
create table refused_bills(CustomerID INT, ErrorMsg VARCHAR(255));
create trigger refuse_bill before insert on g_money_inout
  when new.CustomerID in (select CustomerID from refused_bills) begin select raise(ignore); end;
insert into g_cfg_distri_ranklist values(1, '金牌'), (2, '银牌');
insert into g_cfg_shoplist(ShopID, ShopName) values(11, '淘宝一店'), (12, '淘宝二店'), (13, '京东店'), (14, '拼多多店');
insert into g_sys_userlist(Uid, UserName) values(21, 'admin'), (22, 'fx_a'), (23, 'fx_b'), (24, 'fx_c'), (25, 'fx_d'),
  (26, 'fx_e'), (27, 'fx_f'), (28, 'fx_g'), (29, 'fx_h'), (30, 'fx_i'), (31, 'fx_j'), (32, 'fx_k');
insert into g_cfg_inoutaccountlist(AccountID, AccountName, OrderPos) values(41, '现金', 2), (42, '支付宝', 1);
insert into g_cfg_distributorlist(DistributorID, DistributorName, DistributorNO, RankID, Balance, ValidBalance,
  ShopIDList, UIDList, AccountIDList, Remark) values
  (5, '华东分销', 'HD', 1, 5000, 4200, '11', '22', '41', '老客户'),
  (6, '华南分销', 'HN', 2, 100, 100, '13', '23', '', '');
update g_cfg_shoplist set bDistribute=1, DistributorID=5 where ShopID=11;
update g_cfg_shoplist set bDistribute=1, DistributorID=6 where ShopID=13;
update g_sys_userlist set bDistribute=1, DistributorID=5 where Uid=22;
update g_sys_userlist set bDistribute=1, DistributorID=6 where Uid=23;
update g_cfg_inoutaccountlist set bDistribute=1, DistributorID=5 where AccountID=41;
)";

class DistributorTest : public SettingsTest {
 protected:
  void SetUp() override {
    // Must run first: the script drops g_cfg_shoplist without "if exists", so that table has to be
    // there already.
    SettingsTest::SetUp();
    db_.Exec(kDistributorTables);
    LogIn(21);
    // Yields 9 for exactly this item name with 0 as second argument, and no row for other
    // arguments.
    RewriteWhen("FN_GET_MONEY_ITEMID", "SELECT 9 WHERE ? = '分销商充值' AND ? = 0");
    // The placeholders are positional: the fourteen columns before CreateTime must follow the
    // order of the procedure's arguments.
    RewriteWhen(
        "SP_MONEY_WRITE_INOUT",
        "INSERT INTO g_money_inout(AccountID, ShopID, ItemID, CustomerType, CustomerID, Operator, "
        "OperationType, OperationID, InOutType, AmountIn, AmountOut, DueID, Summary, PayTime, CreateTime) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NOW())");
    // One changed row reads as code 0, no message and the new id. A dropped insert reads as code
    // 1, the refusal text and 0. The text is taken from the first refused_bills row, whichever
    // customer it names, so keep one row there at a time.
    RewriteWhen("SELECT @ResultCode, @ErrorMsg, @InOutID",
                "SELECT CASE WHEN changes() = 1 THEN 0 ELSE 1 END, CASE WHEN changes() = 1 THEN '' ELSE "
                "(SELECT ErrorMsg FROM refused_bills LIMIT 1) END, CASE WHEN changes() = 1 THEN "
                "last_insert_rowid() ELSE 0 END");
  }
  static void Pump() { qvview::Pump(); }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    // Emptied first, so the text replaces the old content instead of being added to it.
    htmlayout::input::SetEditValue(Find(w, sel), L"");
    htmlayout::input::TypeText(Find(w, sel), text);
    Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    Pump();
  }
  // Ticks or unticks the options of a check list by their values, as a user clicks them.
  static void Toggle(htmlayout::CCoolWindow* w, const wchar_t* list, const std::vector<int>& ids) {
    const htmlayout::dom::element box = Find(w, list);
    ASSERT_TRUE(box);
    EXPECT_TRUE(htmlayout::input::Click(box));
    Pump();
    // A click flips an option, so an id that is already ticked gets unticked. Tests rely on this
    // to release rows.
    for (int id : ids) {
      const htmlayout::dom::element o = box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]");
      ASSERT_TRUE(o) << id;
      EXPECT_TRUE(htmlayout::input::Click(o));
      Pump();
    }
    // Closes the list, which would otherwise still be open when the next control is clicked.
    htmlayout::input::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    Pump();
  }
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* sel, int value) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, sel), json::value(value))) << qv::WideToUtf8(sel);
    Pump();
  }
  int Edit(int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The window gets the address of this parameter, which is valid until Run returns. Id 0 opens
    // the editor for a new distributor.
    return Run("DistributorDetailWindow", &id, std::move(act));
  }
  // Requests sent since `from`, as their SQL texts.
  std::vector<std::string> SqlSince(std::size_t from) const {
    std::vector<std::string> out;
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].sql);
    return out;
  }
  // "id:bDistribute:DistributorID" of every row of a back-pointing table.
  std::string Owners(const std::string& table, const std::string& key) {
    // group_concat follows the order in which rows reach it, hence the sorted subquery. The seeded
    // shops give "11:1:5 12:0:0 13:1:6 14:0:0".
    return Query("select group_concat(" + key +
                 "||':'||bDistribute||':'||DistributorID, ' ') from (select * from " + table + " order by " +
                 key + ")");
  }
};

}  // namespace qvtest
