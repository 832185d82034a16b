// The developer's server end to end: the client's own dti layer logs in to the
// test peer, whose sessions run on the private MariaDB with the demo data.
#include <gtest/gtest.h>

#include <memory>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "support/test_db.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/login_server.h"
#include "shell/login/user_rights.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/dti_test_util.h"

using qvtest::DtiErrorOf;
using qvtest::DtiPeer;
using Err = std::pair<int, std::string>;

namespace {

class DevServer : public ::testing::Test {
 protected:
  void SetUp() override {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::DevLoginSettings settings;
    settings.target = qvtest::TestDb();
    settings.account = "demo";
    settings.compress_from = 512;  // larger replies (the order pages) arrive compressed
    peer_ = std::make_unique<DtiPeer>(qvtest::DevServerOptions(settings));
  }
  void TearDown() override {
    CloseDbConnection();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  std::string Params(const std::string& user, const std::string& password,
                     const std::string& account = "demo") {
    return peer_->Parameters("account=" + account + " pass='" + password + "'", user);
  }
  void Open(soci::session& s, const std::string& user, const std::string& password) {
    soci::dti::OpenSession(s, Params(user, password));
  }
  static long long CurrentUser(soci::session& s) {
    long long id = -1;
    soci::indicator ind = soci::i_ok;
    s << "select @cur_user_id", soci::into(id, ind);
    return ind == soci::i_null ? -1 : id;
  }

  std::unique_ptr<DtiPeer> peer_;
};

TEST_F(DevServer, LoginChecksAccountUserAndPasswordAgainstTheData) {
  struct Case {
    const char* what;
    std::string account, user, password;
    Err want;
  } cases[] = {
      {"right password", "demo", "admin", "demo-admin", {0, ""}},
      {"clerk", "demo", "zhangmin", "demo-clerk", {0, ""}},
      {"wrong password", "demo", "admin", "demo-clerk", {qvtest::kLoginRefused, "用户名或密码错误"}},
      {"empty password", "demo", "admin", "", {qvtest::kLoginRefused, "用户名或密码错误"}},
      {"unknown user", "demo", "nobody", "demo-admin", {qvtest::kLoginRefused, "用户名或密码错误"}},
      {"blocked user", "demo", "wangfang", "demo-clerk", {qvtest::kLoginRefused, "该用户已停用"}},
      {"wrong account", "other", "admin", "demo-admin", {qvtest::kLoginBadAccount, "账号不存在"}},
  };
  for (const auto& c : cases) {
    soci::session s;
    EXPECT_EQ(DtiErrorOf([&] { soci::dti::OpenSession(s, Params(c.user, c.password, c.account)); }), c.want)
        << c.what;
  }
  // The stored passwords are salted hashes, never the passwords themselves.
  qvtest::DtiMariadbExecutor db(qvtest::TestDb());
  qvtest::DtiRequest q;
  q.command = 4;
  q.sql = "select PassWord from g_sys_userlist where UserName in ('zhangmin', 'liqiang') order by Uid";
  auto r = db.Run(q);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0][0].s.rfind("pbkdf2_sha256$", 0), 0u);
  EXPECT_EQ(r.rows[0][0].s.find("demo-clerk"), std::string::npos);
  EXPECT_NE(r.rows[0][0].s, r.rows[1][0].s);  // same password, different salt
}

TEST_F(DevServer, ScriptedRedirectsAndRefusalsGoFirst) {
  // A front server redirects; the target checks the login against the data.
  DtiPeer::Options front = qvtest::DevServerOptions({qvtest::TestDb(), "demo", 0});
  front.login_replies = {{20, peer_->Address()}};
  DtiPeer redirecting(front);
  soci::session s;
  soci::dti::OpenSession(s, redirecting.Parameters("account=demo pass='demo-clerk'", "liqiang"));
  EXPECT_EQ(CurrentUser(s), 3);
  EXPECT_EQ(peer_->ConnectionCount(), 1u);

  DtiPeer::Options closed = qvtest::DevServerOptions({qvtest::TestDb(), "demo", 0});
  closed.login_replies = {{5001, "系统维护中"}};
  DtiPeer maintenance(closed);
  soci::session refused;
  EXPECT_EQ(DtiErrorOf([&] {
              soci::dti::OpenSession(refused,
                                     maintenance.Parameters("account=demo pass='demo-admin'", "admin"));
            }),
            Err(5001, "系统维护中"));
}

TEST(DevPasswords, OnlyTheRightPasswordMatchesAWellFormedHash) {
  const std::string stored = qvtest::HashDevPassword("秘密 pass", "00ff10", 50);
  EXPECT_TRUE(qvtest::CheckDevPassword("秘密 pass", stored));
  const std::string wrong[] = {"秘密 pas", "秘密 pass ", ""};
  for (const auto& w : wrong) EXPECT_FALSE(qvtest::CheckDevPassword(w, stored)) << w;
  const std::string malformed[] = {"",
                                   "秘密 pass",
                                   "pbkdf2_sha256$50$00ff10",
                                   "md5$50$00ff10$" + stored.substr(stored.size() - 64),
                                   "pbkdf2_sha256$0$00ff10$" + stored.substr(stored.size() - 64),
                                   "pbkdf2_sha256$50$0g$" + stored.substr(stored.size() - 64)};
  for (const auto& m : malformed) EXPECT_FALSE(qvtest::CheckDevPassword("秘密 pass", m)) << m;
}

TEST_F(DevServer, EachLoginHasItsOwnSessionVariablesAndTemporaryTables) {
  soci::session admin, clerk;
  Open(admin, "admin", "demo-admin");
  Open(clerk, "liqiang", "demo-clerk");
  EXPECT_EQ(CurrentUser(admin), 1);
  EXPECT_EQ(CurrentUser(clerk), 3);

  admin << "create temporary table tmp_mine(k int)";
  admin << "insert into tmp_mine values(1)";
  int n = 0;
  admin << "select count(*) from tmp_mine", soci::into(n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(DtiErrorOf([&] { clerk << "select count(*) from tmp_mine", soci::into(n); }).first, 1146);
  // A failed statement leaves the session and its login in place.
  EXPECT_EQ(CurrentUser(clerk), 3);
}

TEST_F(DevServer, RollbackLeavesNoRowAndCommitKeepsIt) {
  qvtest::DtiMariadbExecutor scratch(qvtest::TestDb("qvtest"));
  scratch.Exec("CREATE TABLE IF NOT EXISTS tx_rows(k INT) ENGINE=InnoDB");
  scratch.Exec("DELETE FROM tx_rows");
  soci::session s;
  Open(s, "admin", "demo-admin");
  auto count = [&] {
    qvtest::DtiRequest q;
    q.command = 4;
    q.sql = "select count(*) from tx_rows";
    return scratch.Run(q).rows.at(0).at(0).i;
  };
  s.begin();
  s << "insert into qvtest.tx_rows values(1)";
  s << "insert into qvtest.tx_rows values(2)";
  EXPECT_EQ(count(), 0);  // not visible outside the transaction
  s.rollback();
  EXPECT_EQ(count(), 0);
  s.begin();
  s << "insert into qvtest.tx_rows values(3)";
  s.commit();
  EXPECT_EQ(count(), 1);
}

TEST_F(DevServer, ClientLayerReadsTheDemoShopsAndOrders) {
  ConnectServerDb("dti://" + Params("admin", "demo-admin"));
  std::vector<std::string> shops;
  ForEachServerRow("select ShopName from g_cfg_shoplist where bBlockUp=0 order by OrderPos",
                   [&](const soci::row& r) {
                     shops.push_back(db::RowGet<std::string>(r, "ShopName"));
                     return true;
                   });
  EXPECT_EQ(shops, (std::vector<std::string>{
                       "雀洛旗舰店", "雀洛家居专营店", "雀洛折扣店", "雀洛京东自营店", "雀洛京东LBP店",
                       "雀洛易迅店", "雀洛当当店", "雀洛天猫店", "星河分销淘宝店", "星河分销京东店",
                       "海港分销拼多多店", "雀洛淘宝旗舰店", "雀洛京东专营店",
                       "雀洛拍拍小店", "雀洛亚马逊店", "雀洛1号店", "雀洛微盟商城", "雀洛拼多多店",
                       "雀洛贝壳优品", "雀洛淘宝二店", "雀洛下载演示店", "雀洛分销演示店", "跨境演示淘宝店",
                       "跨境演示天猫店"}));

  // Orders with their amounts as decimals, read in the helpers' pages.
  int orders = 0, shipped = 0;
  decimal total;
  ForEachServerRowPaged(
      [&](const soci::row& r) {
        ++orders;
        if (db::RowGet<int>(r, "TradeStatus") == 5) ++shipped;
        total = total + db::RowGet<decimal>(r, "RcvTotal");
        return true;
      },
      "select TradeID, TradeStatus, RcvTotal from g_trade_tradelist where ShopID > ? order by TradeID", {0});
  // 40 of them are the print centre's orders waiting for shipment, 12 the push
  // window's (one of them reviewed, not completed), 15 on their way (status 8), 11 awaiting
  // the review desk's edits and searches, 3 outsourced ones with unmatched goods lines,
  // 3 awaiting a split, 5 the collect and sorting bills', 11 more waiting for shipment
  // for the print centre's waybill and parcel actions, 3 more for their delivery notes,
  // 4 of one buyer for the merge and batch changes, 37 shipped ones of the waybill
  // print window, 5 of its print marks (one of them completed), 13 of the stock-out
  // verification desk (10 of them waiting for shipment), 2 waiting at the quick
  // inspect-and-ship desk, 2 at the weigh-and-send desk, 5 waiting for shipment for the
  // goods labels, 26 of the order query in every status (3 waiting for shipment) and 10
  // for its quick filters (1 waiting for shipment), 11 of the waybill number entry (one
  // of them shipped), 3 using the goods archive's goods (one waiting for shipment), 10 of
  // the scan-to-export desk (5 shipped, 5 on their way), 1 counter sale, 12 awaiting the
  // finance check, 2 pre-orders for its batch changes, 3 completed ones of the manual
  // order entry's customer, 2 holding the manual save's pay numbers (one shipped, one
  // cancelled), 14 waiting for shipment at the packing table and the secondary sorting
  // and 12 pre-orders of the pre-order list, 6 awaiting the finance check and 6
  // pre-orders for the filters of those two lists, 3 completed ones of the service cases,
  // 4 sold orders of the new-return window (one of them still waiting for shipment),
  // 3 completed ones behind the after-sales returns to settle (two originals and an
  // exchange order), 1 completed order of the total stock's sales detail, 8 of the
  // packaging statistics (7 completed, 1 waiting for shipment), 6 of the order
  // compensation (2 waiting for shipment), 20 completed ones carrying two service
  // cases each, 1 completed order behind a service case's detail, 3 exchange orders
  // of the return search (one of them cancelled) and 2 exchange orders of the return
  // worklists, 1 completed source order of the fault records and 3 shipped ones
  // matching the platform refunds, 17 of the order query's state actions (two
  // waiting for shipment), 28 of the outsourced-order desk (27 outsourced, 1 pre-order),
  // 14 of the logistics sync and push (one of them cancelled), 1 completed one a goods SN
  // code left with, 10 outsourced ones of the outsourced-order operations, 30 customs orders in
  // the cross-border warehouses, 19 futures orders of the futures verification desk, 8 of the
  // component batch printing, 9 of the order query's reprints and shipping actions (two
  // stocked out), 40 futures orders of the futures order desk, 7 futures orders holding the
  // unique codes of the label printing and arrival registration, 10 futures orders of the
  // futures order operations, 7 futures orders of the futures desk's logistics operations,
  // 1 awaiting review for the warehouse day, 2 shipped distribution orders, 2 orders
  // carrying the record flags of the flag settings, 1 sales order with an advance, 10 of
  // the customer archive's customers (5 completed, 5 shipped), 10 of the sales detail
  // ledger (9 completed, 1 waiting for shipment), 2 more of the sales reports (one
  // cancelled, one completed), 2 awaiting review whose addresses match the
  // address-to-warehouse rules, 26 of the performance reports, 2 holding the
  // distribution order's pay numbers (one awaiting review, one cancelled), 22 of the
  // distributor settlement and the escrow bills (9 waiting for shipment, 13 completed),
  // 40 of the distributor logins' order views in every status (6 waiting for
  // shipment), 4 completed ones of the SMS windows (three of one mobile number), 4
  // of the call desk's callers (3 completed, 1 pre-order), 12 of the log browsers
  // and live rankings (1 waiting for shipment), 40 completed ones of the shipment
  // reports, 10 completed ones with tracked waybills, 300 completed ones of the data
  // mining customers, 18 of the customer reports (2 waiting for shipment), 20
  // completed ones of the composed analyses and 7 completed ones of the profit and
  // seller reports.
  EXPECT_EQ(orders, 1210);
  EXPECT_EQ(shipped, 218);
  decimal expected;
  ForEachServerRow("select sum(RcvTotal) as s from g_trade_tradelist", [&](const soci::row& r) {
    expected = db::RowGet<decimal>(r, "s");
    return true;
  });
  EXPECT_EQ(total.ToString(4), expected.ToString(4));
  EXPECT_GT(expected.ToDouble(), 0.0);
}

TEST_F(DevServer, LayoutSavedUnderTheCurrentUserReadsBackOnlyForThatUser) {
  soci::session admin, clerk;
  Open(admin, "admin", "demo-admin");
  Open(clerk, "zhangmin", "demo-clerk");
  const std::string name = "lo_trade_list_test", data = "TradeNO:120,ShopID:80";
  admin << "replace into g_cfg_ui_layout(Type, UserID, LayoutName, LayoutData) values(1, @cur_user_id, "
           ":LayoutName, :LayoutData)",
      soci::use(name, "LayoutName"), soci::use(data, "LayoutData");
  auto read = [&](soci::session& s) {
    std::string out;
    soci::indicator ind = soci::i_null;
    s << "select LayoutData from g_cfg_ui_layout where UserID=@cur_user_id and LayoutName=:LayoutName",
        soci::use(name, "LayoutName"), soci::into(out, ind);
    return s.got_data() ? out : std::string("<none>");
  };
  EXPECT_EQ(read(admin), data);
  EXPECT_EQ(read(clerk), "<none>");
  admin << "delete from g_cfg_ui_layout where UserID=@cur_user_id and LayoutName=:LayoutName",
      soci::use(name, "LayoutName");
  EXPECT_EQ(read(admin), "<none>");
}

// Every landed window opens with rows on the demo data, and each clerk group misses
// one visible menu item.
TEST_F(DevServer, DemoDataFillsTheLandedWindowsAndLimitsEachGroup) {
  struct Rights {
    const wchar_t* user;
    const wchar_t* password;
    bool cargo, shopAuthorize;
  };
  for (const Rights& r :
       {Rights{L"admin", L"demo-admin", true, true}, Rights{L"zhangmin", L"demo-clerk", false, true},
        Rights{L"liqiang", L"demo-clerk", true, false}}) {
    SCOPED_TRACE(qv::WideToUtf8(r.user));
    BasicTools::ResetLoginState();
    CloseDbConnection();
    json::value reply;
    ASSERT_EQ(BasicTools::LoginServer(L"127.0.0.1", peer_->port(), L"demo", r.user, r.password, &reply),
              BasicTools::kLoginOk);
    EXPECT_EQ(BasicTools::HasRight("main", L"li_m_cargosetting"), r.cargo);
    EXPECT_EQ(BasicTools::HasRight("main", L"li_m_shop_authorize"), r.shopAuthorize);
    EXPECT_TRUE(BasicTools::HasRight("main", L"li_m_ass_implement"));
    if (std::wstring(r.user) != L"admin") {
      EXPECT_FALSE(BasicTools::HasRight("CargoSettingWindow", L"btn_del_shelf"));
      continue;
    }
    struct Read {
      const char* statement;
      db::SqlValues values;
    };
    const Read reads[] = {
        {"setting_warehouse_list", {}},
        {"setting_shop_list", {}},
        {"setting_provider__list", {}},
        {"setting_logistic_list", {}},
        {"setting_get__shelflist", {1}},
        {"setting_get__shelflist", {2}},
        {"setting_get__positionlist_by_shelf", {1}},
        {"setting_get__pos_group_list", {1}},
        {"cfg_sellback_reason", {}},
        {"cfg_all_inoutitem", {}},
        {"cfg_other_unit_info_all", {}},
        {"cfg_stockin_cause_tree", {}},
        {"cfg_stockout_cause_tree", {}},
        {"cfg_stock_checkspec_all", {}},
        {"stock_checkspec_detail_havePositions_byid", {24103}},
        {"stock_checkspec_log_byid", {24101}},
        {"cfg_callcenter_teltype_all", {}},
        {"cfg_fault_type_all", {}},
        {"cfg_repair_type_all", {}},
        {"common__get_classlist", {}},
        {"common__get_brandlist", {}},
        {"stock_pd__pdlist_all0", {}},
        {"stock_pd__get_pdflag", {}},
        {"SELECT RecID FROM g_stock_positions WHERE WarehouseID=49001", {}},
        {"SELECT PrefixStr FROM g_sys_noplan WHERE _TableName='g_stock_pd' AND _FieldName='PdNO'", {}},
        {"SELECT * FROM province", {}},
        {"SELECT * FROM city", {}},
        {"SELECT * FROM district", {}},
        {"SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='version_location' AND CfgValue > 0", {}},
        // the purchase-return editor: a pending return with lines and tallies, its
        // pickers, and an arrival order to take
        {"purchase_return__get_order_by_id", {27101}},
        {"purchase_return__get_detail2", {27101}},
        {"purchase_return__get_detail_barcode", {27101}},
        {"purchase_return__get_detail_byarrivalorderid", {27101}},
        {"purchase_mgr__purchase_return_flag", {}},
        {"common__get_warehouse", {}},
        {"SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_bPurchaseOrder_ShowBarcodeInfo' AND CfgValue > "
         "0",
         {}},
    };
    for (const Read& read : reads) {
      int rows = 0;
      ForEachServerRow(
          read.statement, [&](const soci::row&) { return ++rows, true; }, read.values);
      EXPECT_GT(rows, 0) << read.statement;
    }
  }
  BasicTools::ResetLoginState();
}

// The program's own login runs its session set-up statements on the server schema:
// the user's record, the login log row and the rights tables.
TEST_F(DevServer, ProgramLoginSetsUpTheSessionOnTheServerSchema) {
  json::value reply;
  ASSERT_EQ(BasicTools::LoginServer(L"127.0.0.1", peer_->port(), L"demo", L"zhangmin", L"demo-clerk", &reply),
            BasicTools::kLoginOk);
  CurrentUserRecord user = BasicTools::GetCurrentUser();
  EXPECT_GT(user.UID, 0);
  EXPECT_EQ(user.UserName, L"zhangmin");
  EXPECT_EQ(user.GroupIds, L"1");
  std::vector<BasicTools::RightRecord> granted;
  BasicTools::GetGrantedRights(granted, "TradeManageWindow", user.GroupIds);
  EXPECT_EQ(granted.size(), 2u);
  BasicTools::ResetLoginState();
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);

  EXPECT_NE(BasicTools::LoginServer(L"127.0.0.1", peer_->port(), L"demo", L"zhangmin", L"wrong", &reply),
            BasicTools::kLoginOk);
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
}

}  // namespace
