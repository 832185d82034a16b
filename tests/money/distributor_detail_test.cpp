// The distributor editor: the form's refusals before any request, the ownership of shops,
// users and accounts, the name kept unique, balances never written by a save, the
// back-pointers kept in step, and recharges booked whole or not at all.
#include <string>
#include <vector>

#include "tests/money/distributor_fixture.h"

namespace qvtest {
namespace {

// Whether a statement sets or binds a balance (the insert's literal zeros do neither).
bool WritesBalance(const std::string& sql) {
  // ":Balance" does not occur inside ":ValidBalance", so both bound forms are listed, while
  // "Balance=" also catches "ValidBalance=". A column list such as "Balance, ValidBalance" matches
  // none of the four parts.
  for (const char* part : {":Balance", ":ValidBalance", "Balance=", "Balance ="})
    if (sql.find(part) != std::string::npos) return true;
  return false;
}

// The cases share one flow: queue the expected box, fill the editor for id 0, click save and
// collect the requests sent from that click on. With no request allowed, these refusals have to
// rest on what the form already holds.
TEST_F(DistributorTest, FormRefusalsStopBeforeAnyRequest) {
  struct Case {
    const char* what;
    std::wstring name;
    int rank;
    std::vector<int> shops, users;
    const wchar_t* message;
  } cases[] = {
      {"blank name", L" \t ", 1, {12}, {}, L"请输入分销商名称!"},
      {"rank none", L"西北分销", 0, {12}, {}, L"请选择分销商级别!"},
      {"no shop", L"西北分销", 1, {}, {}, L"请选择分销店铺"},
      {"eleven users",
       L"西北分销",
       1,
       {12},
       {21, 24, 25, 26, 27, 28, 29, 30, 31, 32, 22},
       L"分销商登录账号不能超过10个！"},
  };
  const std::string before =
      Query("select group_concat(DistributorID||DistributorName) from g_cfg_distributorlist");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message).Caption(L"雀洛管理系统");
    std::size_t sent = 0;
    std::vector<std::string> after;
    EXPECT_NE(Edit(0,
                   [&](htmlayout::CCoolWindow* w) {
                     Type(w, L"[field='DistributorName']", c.name);
                     if (c.rank) Choose(w, L"#sel_rank", c.rank);
                     Toggle(w, L"#sel_shop", c.shops);
                     // The longest list is 21, 24 to 32 and 22, eleven users where ten are
                     // allowed. User 22 belongs to distributor 5, yet the message expected is the
                     // one about the count, so the count is judged before ownership.
                     Toggle(w, L"#sel_user", c.users);
                     // Counted after the fields are filled, so requests made while the window
                     // opens stay out of the result.
                     sent = RequestCount();
                     Click(w, L"#btn_save");
                     after = SqlSince(sent);
                   }),
              1);
    EXPECT_TRUE(after.empty()) << after.front();
  }
  EXPECT_EQ(Query("select group_concat(DistributorID||DistributorName) from g_cfg_distributorlist"), before);
}

TEST_F(DistributorTest, NewDistributorStoresZeroBalancesAndClaimsItsRows) {
  struct Case {
    const char* what;
    std::vector<int> users;
    const char* userOwners;  // Uid 24..32 owners after the save
  } cases[] = {
      {"no login user", {}, "24:0:0 25:0:0 26:0:0 27:0:0 28:0:0 29:0:0 30:0:0 31:0:0 32:0:0"},
      {"ten login users",
       {21, 24, 25, 26, 27, 28, 29, 30, 31, 32},
       "24:1:7 25:1:7 26:1:7 27:1:7 28:1:7 29:1:7 30:1:7 31:1:7 32:1:7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the tables back so that both cases create id 7. AUTOINCREMENT does not hand out a used
    // id again, so without sqlite_sequence set to 6 the second case would get 8 and the lookups
    // for 7 would find nothing. Rows still pointing at 7 are released for the same reason.
    db_.Exec(
        "delete from g_cfg_distributorlist where DistributorID > 6; delete from sqlite_sequence;"
        "update g_cfg_distributorlist set DistributorID=DistributorID;"
        "update g_cfg_shoplist set bDistribute=0, DistributorID=0 where DistributorID=7;"
        "update g_sys_userlist set bDistribute=0, DistributorID=0 where DistributorID=7;"
        "update g_cfg_inoutaccountlist set bDistribute=0, DistributorID=0 where DistributorID=7;"
        "insert into sqlite_sequence(name, seq) values('g_cfg_distributorlist', 6);");
    std::vector<std::string> sent;
    EXPECT_EQ(Edit(0,
                   [&](htmlayout::CCoolWindow* w) {
                     // The leading blank has to survive the save: the stored name stays as typed,
                     // although blanks at the ends are ignored when names are compared. The quote
                     // and the percent sign in the remark must arrive unaltered too.
                     Type(w, L"[field='DistributorName']", L" 西北分销");
                     Type(w, L"[field='Remark']", L"it's 100%");
                     Choose(w, L"#sel_rank", 2);
                     Toggle(w, L"#sel_shop", {12, 14});
                     Toggle(w, L"#sel_user", c.users);
                     Toggle(w, L"#sel_distri_acc", {42});
                     const std::size_t from = RequestCount();
                     Click(w, L"#btn_save");
                     sent = SqlSince(from);
                   }),
              1);
    // The callback touches neither the balances nor bDisablelackfee, so 0, 0 and 1 are what the
    // save gives a new row.
    EXPECT_EQ(Query("select "
                    "DistributorName||'|'||RankID||'|'||Remark||'|'||Balance||'|'||ValidBalance||'|'||"
                    "ShopIDList||'|'||"
                    "bDisablelackfee||'|'||AccountIDList from g_cfg_distributorlist where DistributorID=7"),
              " 西北分销|2|it's 100%|0|0|12,14|1|42");
    EXPECT_EQ(Owners("g_cfg_shoplist", "ShopID"), "11:1:5 12:1:7 13:1:6 14:1:7");
    EXPECT_EQ(Query("select group_concat(Uid||':'||bDistribute||':'||DistributorID, ' ') from g_sys_userlist "
                    "where Uid>23"),
              c.userOwners);
    EXPECT_EQ(Owners("g_cfg_inoutaccountlist", "AccountID"), "41:1:5 42:1:7");
    for (const std::string& sql : sent) EXPECT_FALSE(WritesBalance(sql)) << sql;
  }
}

// The editor loads ValidBalance 4200, the row drops to 3900 while the window is open, and 3900 has
// to remain: writing back the loaded figure would undo the other change. The same save releases
// shop 11 and claims shop 12.
TEST_F(DistributorTest, EditKeepsServerBalancesAndMovesBackPointers) {
  std::vector<std::string> sent;
  EXPECT_EQ(Edit(5,
                 [&](htmlayout::CCoolWindow* w) {
                   EXPECT_EQ(GetCtrlText(w, "[field='DistributorName']"), L"华东分销");
                   // An order procedure changes the balances while the editor is open.
                   db_.Exec("update g_cfg_distributorlist set ValidBalance=3900 where DistributorID=5");
                   // The distributor's own name with a blank added must pass, so the duplicate
                   // check may not count row 5 against itself.
                   Type(w, L"[field='DistributorName']", L"华东分销 ");
                   Toggle(w, L"#sel_shop", {11, 12});  // 11 off, 12 on
                   Toggle(w, L"#sel_user", {22});      // none left
                   Toggle(w, L"#sel_distri_acc", {41});
                   const std::size_t from = RequestCount();
                   Click(w, L"#btn_save");
                   sent = SqlSince(from);
                 }),
            1);
  // The two empty fields at the end are the unticked user and account lists. They must be empty
  // text: a null in one of them would turn the whole concatenation into null.
  EXPECT_EQ(Query("select "
                  "DistributorName||'|'||Balance||'|'||ValidBalance||'|'||ShopIDList||'|'||UIDList||'|'||"
                  "AccountIDList "
                  "from g_cfg_distributorlist where DistributorID=5"),
            "华东分销 |5000|3900|12||");
  EXPECT_EQ(Owners("g_cfg_shoplist", "ShopID"), "11:0:0 12:1:5 13:1:6 14:0:0");
  EXPECT_EQ(Query("select bDistribute||':'||DistributorID from g_sys_userlist where Uid=22"), "0:0");
  EXPECT_EQ(Owners("g_cfg_inoutaccountlist", "AccountID"), "41:0:0 42:0:0");
  for (const std::string& sql : sent) EXPECT_FALSE(WritesBalance(sql)) << sql;
}

// Clearing one check list has to count as a change although no text field was touched. Otherwise
// the editor would close with 1, send nothing and leave account 41 pointing at 5.
TEST_F(DistributorTest, UntickingEveryAccountAloneIsAnEditThatReleasesThem) {
  EXPECT_EQ(Edit(5,
                 [&](htmlayout::CCoolWindow* w) {
                   Toggle(w, L"#sel_distri_acc", {41});
                   Click(w, L"#btn_save");
                 }),
            1);
  EXPECT_EQ(Owners("g_cfg_inoutaccountlist", "AccountID"), "41:0:0 42:0:0");
  EXPECT_EQ(Query("select AccountIDList||'|'||ShopIDList||'|'||UIDList from g_cfg_distributorlist where "
                  "DistributorID=5"),
            "|11|22");
  EXPECT_EQ(Owners("g_cfg_shoplist", "ShopID"), "11:1:5 12:0:0 13:1:6 14:0:0");
}

// A result of 1 is therefore no proof that something was written: an editor without changes closes
// the same way as one that saved.
TEST_F(DistributorTest, UnchangedEditClosesWithOneAndSendsNothing) {
  std::vector<std::string> sent;
  EXPECT_EQ(Edit(5,
                 [&](htmlayout::CCoolWindow* w) {
                   const std::size_t from = RequestCount();
                   Click(w, L"#btn_save");
                   sent = SqlSince(from);
                 }),
            1);
  EXPECT_TRUE(sent.empty()) << sent.front();
}

// A toggled id joins what distributor 5 already has, so the shop case submits 11 and 13 together.
// The whole save must be refused, not just the foreign id dropped. The name case ignores the
// blanks at both ends, which makes the text equal to the name of row 6.
TEST_F(DistributorTest, EditRefusesNamesAndRowsOfAnotherDistributor) {
  struct Case {
    const char* what;
    std::wstring name;
    const wchar_t* list;
    std::vector<int> toggle;
    const wchar_t* message;
  } cases[] = {
      {"name of another with end blanks", L" 华南分销  ", nullptr, {}, L"已存在同名的分销商，请重新输入!"},
      {"shop of another",
       L"华东分销",
       L"#sel_shop",
       {13},
       L"分销店铺设置有误，店铺列表中包含其他分销商的店铺，请确认后重试！"},
      {"user of another",
       L"华东分销",
       L"#sel_user",
       {23},
       L"登录账号设置有误，账号列表中包含其他分销商的登录账号，请确认后重试！"},
  };
  // Account 42 has no owner in the seed, so it is handed to 6 here. The AccountIDList of row 6
  // stays empty, so the refusal has to come from the account's own owner columns.
  db_.Exec("update g_cfg_inoutaccountlist set bDistribute=1, DistributorID=6 where AccountID=42");
  const std::string before = Query(
                                 "select group_concat(DistributorName||ShopIDList||UIDList||AccountIDList) "
                                 "from g_cfg_distributorlist") +
                             Owners("g_cfg_shoplist", "ShopID") + Owners("g_sys_userlist", "Uid") +
                             Owners("g_cfg_inoutaccountlist", "AccountID");
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({"account of another",
                 L"华东分销",
                 L"#sel_distri_acc",
                 {42},
                 L"分销新建订单收款账号设置有误，账户列表中包含其他分销商的收款账号，请确认后重试！"});
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_NE(Edit(5,
                   [&](htmlayout::CCoolWindow* w) {
                     Type(w, L"[field='DistributorName']", c.name);
                     if (c.list) Toggle(w, c.list, c.toggle);
                     Click(w, L"#btn_save");
                   }),
              1);
  }
  EXPECT_EQ(Query("select group_concat(DistributorName||ShopIDList||UIDList||AccountIDList) from "
                  "g_cfg_distributorlist") +
                Owners("g_cfg_shoplist", "ShopID") + Owners("g_sys_userlist", "Uid") +
                Owners("g_cfg_inoutaccountlist", "AccountID"),
            before);
}

// The typed name equals that of row 6 exactly, so the UNIQUE column rejects the insert once the
// lookup has found nothing. That database error must reach the user as the ordinary duplicate
// message.
TEST_F(DistributorTest, NameTakenMeanwhileIsRefusedByTheUniqueKeyWithNothingClaimed) {
  // Another save took the name after the check: only the server's unique key sees it.
  EmptyWhen("select DistributorID from g_cfg_distributorlist where DistributorName");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已存在同名的分销商，请重新输入!");
  EXPECT_NE(Edit(0,
                 [&](htmlayout::CCoolWindow* w) {
                   Type(w, L"[field='DistributorName']", L"华南分销");
                   Choose(w, L"#sel_rank", 1);
                   Toggle(w, L"#sel_shop", {12});
                   Click(w, L"#btn_save");
                 }),
            1);
  EXPECT_EQ(Query("select count(*) from g_cfg_distributorlist"), "2");
  // Shop 12 must still be free: a claim that outlived the failed insert would point at a
  // distributor that does not exist.
  EXPECT_EQ(Owners("g_cfg_shoplist", "ShopID"), "11:1:5 12:0:0 13:1:6 14:0:0");
}

// With a tab at its end the text differs from 华南分销 for the UNIQUE column, so the key would accept
// it. The refusal has to come from the name check, which counts a tab as a blank.
TEST_F(DistributorTest, NewDistributorWithATakenNameIsRefused) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已存在同名的分销商，请重新输入!");
  EXPECT_NE(Edit(0,
                 [&](htmlayout::CCoolWindow* w) {
                   Type(w, L"[field='DistributorName']", L"华南分销\t");
                   Choose(w, L"#sel_rank", 1);
                   Toggle(w, L"#sel_shop", {12});
                   Click(w, L"#btn_save");
                 }),
            1);
  EXPECT_EQ(Query("select count(*) from g_cfg_distributorlist"), "2");
  EXPECT_EQ(Owners("g_cfg_shoplist", "ShopID"), "11:1:5 12:0:0 13:1:6 14:0:0");
}

// The first four cases stop at the form, the last two get past the question and fail at the
// receipt or at the ledger. The tables are checked after all six, so a leftover of any case shows.
TEST_F(DistributorTest, RechargeIsBookedWholeOrNotAtAll) {
  struct Case {
    const char* what;
    int id;
    std::wstring amount;
    const wchar_t* message;  // the refusal; null: asked and booked, or failed later
    const char* failPart = nullptr;
    bool refuseReceipt = false;
  } cases[] = {
      {"zero", 5, L"0", L"请输入充值金额"},
      {"empty", 5, L"", L"请输入充值金额"},
      {"rounds to zero", 5, L"0.001", L"请输入充值金额"},
      {"a new distributor", 0, L"10", L"新建分销商，请先保存信息再充值！"},
      {"receipt refused", 5, L"10", nullptr, nullptr, true},
      {"ledger insert fails", 5, L"10", nullptr, "INSERT INTO g_distri_validbalance_chglog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("delete from refused_bills");
    if (c.refuseReceipt) db_.Exec("insert into refused_bills values(5, '账户已停用')");
    // A text found in no statement is set when the case has no failure of its own, so the setting
    // of another case does not carry over.
    FailWhen(c.failPart ? c.failPart : "no such statement text");
    if (c.message) {
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    } else {
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定给该分销商充值？充值金额：10.00,收款账户：现金");
      // A refused receipt shows the procedure's own message after the prefix. For the ledger
      // failure a box is expected, its text left open.
      if (c.refuseReceipt)
        boxes_.ExpectMessageBox(win::IDOK).Text(L"分销商充值失败:账户已停用");
      else
        boxes_.ExpectMessageBox(win::IDOK);
    }
    Edit(c.id, [&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_account", 41);
      Type(w, L"#changefee", c.amount);
      Click(w, L"#btn_rechange");
    });
  }
  FailWhen("no such statement text");
  // Nothing blocks the receipt insert in the ledger case, so zero rows here means no receipt
  // remains once the ledger insert has failed.
  EXPECT_EQ(Query("select count(*) from g_money_inout"), "0");
  EXPECT_EQ(Query("select count(*) from g_distri_validbalance_chglog"), "0");
  EXPECT_EQ(Query("select Balance||'|'||ValidBalance from g_cfg_distributorlist where DistributorID=5"),
            "5000|4200");
}

// 12.346 becomes 12.35, and that one figure must appear in the question, the form, the receipt,
// the balances and the ledger. Rounding in some of them would leave the books 0.004 apart.
TEST_F(DistributorTest, RechargeRoundsToCentsEverywhereAndKeepsTheFormUnchanged) {
  boxes_.ExpectMessageBox(win::IDYES)
      .Text(L"确定给该分销商充值？充值金额：12.35,收款账户：现金")
      .Caption(L"雀洛管理系统");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"充值成功");
  std::wstring balance, valid, fee;
  std::vector<std::string> sent;
  EXPECT_EQ(Edit(5,
                 [&](htmlayout::CCoolWindow* w) {
                   Choose(w, L"#sel_account", 41);
                   Type(w, L"#changefee", L"12.346");
                   Click(w, L"#btn_rechange");
                   balance = GetCtrlText(w, "[field='Balance']");
                   valid = GetCtrlText(w, "[field='ValidBalance']");
                   fee = GetCtrlText(w, "#changefee");
                   // The recharge is no edit: saving now sends nothing.
                   const std::size_t from = RequestCount();
                   Click(w, L"#btn_save");
                   sent = SqlSince(from);
                 }),
            1);
  EXPECT_EQ(balance, L"5012.35");
  EXPECT_EQ(valid, L"4212.35");
  EXPECT_EQ(fee, L"");
  EXPECT_TRUE(sent.empty());
  // ItemID 9 is what the fixture's rewritten lookup returns for 分销商充值, and 21 is the logged-in
  // user.
  EXPECT_EQ(Query("select "
                  "AccountID||'|'||ItemID||'|'||CustomerType||'|'||CustomerID||'|'||Operator||'|'||"
                  "OperationType||'|'||"
                  "InOutType||'|'||AmountIn||'|'||AmountOut||'|'||Summary from g_money_inout"),
            "41|9|6|5|21|17|3|12.35|0|分销商充值");
  EXPECT_EQ(Query("select Balance||'|'||ValidBalance from g_cfg_distributorlist where DistributorID=5"),
            "5012.35|4212.35");
  // The ledger row holds the balances after the recharge. UnPayTradeFee is their difference,
  // 5012.35 - 4212.35 = 800, the same as before because a recharge raises both by one amount.
  EXPECT_EQ(Query("select "
                  "DistributorID||'|'||OperatorID||'|'||Balance||'|'||ValidBalance||'|'||UnPayTradeFee||'|'||"
                  "Eachfee||'|'||"
                  "IOType||'|'||Remark||'|'||OperationType||'|'||(CreateTime is not null) from "
                  "g_distri_validbalance_chglog"),
            "5|21|5012.35|4212.35|800|12.35|1|充值|1|1");
}

}  // namespace
}  // namespace qvtest
