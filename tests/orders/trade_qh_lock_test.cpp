// The futures order desk's state changes over the dti test peer with a SQLite file:
// which rows each command takes, the lock marks and the check-in log, the forced
// check-out password, freezing with the futures codes, and verification and
// shipping of one order or a batch of at most 100. The procedures are stood in for
// by selects over answer tables; their calls are checked by bound values.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "orders/common/invalid_list_window.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/collect_goods_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The script runs once per database: the three answer tables at the end are created without a
// drop. It also inserts into g_cfg_warehouselist and g_goods_goodsspec, which the base fixture
// must already have created. The column defaults let an order be added with only its id, number
// and review time. qh_answer holds exactly one row, which tests update in place. Spec 101 belongs
// to goods 1 and spec 102 to goods 2, so a line can be given another goods' spec.
const char* kQhLockTables = R"(
drop table if exists g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 10,
  OuterTradeStatus INT DEFAULT 0, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, CustomerID INT DEFAULT 1,
  TradeNO2 TEXT DEFAULT '', RegTime TEXT, TradeTime TEXT, ChkTime TEXT DEFAULT '2026-12-20 08:00:00', PayTime TEXT,
  SndTo TEXT DEFAULT '', Tel TEXT DEFAULT '', Province TEXT DEFAULT '', City TEXT DEFAULT '', Adr TEXT DEFAULT '',
  GoodsTotal DECIMAL DEFAULT 0, PostageTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0,
  RcvTotal DECIMAL DEFAULT 0, TradeFrom INT DEFAULT 1, TradeFlagID INT DEFAULT 0, LogisticID INT DEFAULT 0,
  PostID TEXT DEFAULT '', CustomerRemark TEXT DEFAULT '', Remark TEXT DEFAULT '', AppendRemark TEXT DEFAULT '',
  bFreezed INT DEFAULT 0, FreezeReason TEXT DEFAULT '', SellSkuCount DECIMAL DEFAULT 1, GoodsTypeCount INT DEFAULT 1,
  CheckoutOperatorID INT DEFAULT 0, bPrintExpress INT DEFAULT 0, ChargeType INT DEFAULT 1, RefundStatus INT DEFAULT 0);
drop table if exists g_cfg_shoplist;
create table g_cfg_shoplist(ShopID INT, ShopName TEXT);
insert into g_cfg_shoplist values(1, '期货店');
drop table if exists g_customer_customerlist;
create table g_customer_customerlist(CustomerID INT, NickName TEXT, QQ TEXT DEFAULT '', EMail TEXT DEFAULT '');
insert into g_customer_customerlist(CustomerID, NickName) values(1, 'buyer_qh');
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '期货仓', 10);
drop table if exists g_trade_goodslist;
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, TradeGoodsNO TEXT,
  TradeGoodsName TEXT, TradeSpecCode TEXT DEFAULT '', TradeSpecName TEXT DEFAULT '', SellCount DECIMAL DEFAULT 1,
  SellPrice DECIMAL DEFAULT 0, DiscountMoney DECIMAL DEFAULT 0, Remark TEXT DEFAULT '');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName) values(101, 1, 'L'), (102, 2, '灰');
drop table if exists g_sys_userlist;
create table g_sys_userlist(Uid INT, UserName TEXT);
insert into g_sys_userlist values(9, 'clerk');
drop table if exists g_trade_log;
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT, Type INT DEFAULT 0,
  LogTime TEXT DEFAULT '2026-12-20 09:00:00');
create table lock_refuse(TradeID INT);
create table qh_refuse(TradeNO TEXT, Error TEXT);
create table qh_answer(Code INT, Msg TEXT);
insert into qh_answer values(0, '');
)";

// Orders 300..(300+n-1), each reviewed after the one before: the list (newest review
// first) shows them in falling id order, so row order and id order differ.
std::string QhOrders(int n) {
  // The text for an order depends only on its index, so the script for 4 orders is a prefix of the
  // script for 5. Tests rely on this to add just the extra orders by cutting the prefix off. The
  // index becomes hours and minutes: order 303 (i = 3) is reviewed at 00:03:00 and order 400 (i =
  // 100) at 01:40:00.
  std::string sql;
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(300 + i);
    char chk[32];
    std::snprintf(chk, sizeof chk, "2026-12-20 %02d:%02d:00", i / 60, i % 60);
    sql += "insert into g_trade_tradelist(TradeID, TradeNO, ChkTime) values(" + id + ", 'Q" + id + "', '" + chk +
           "');";
    sql += "insert into g_trade_goodslist(TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName) values(" + id +
           ", 1, 101, 'G1', '羽绒服');";
  }
  return sql;
}

// A test prepares rows and answers, queues the message boxes it expects, and then does its clicks
// inside Open. What the refusal window received stays in the fields below, so it can be checked
// after the order window has closed.
class TradeQhLockTest : public RequestTrailTest {
 protected:
  // The base set-up must run first because it provides the database that the scripts fill. User 9
  // is the id which the tests later expect among the bound values and as the holder of a locked
  // order.
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kQhLockTables);
    db_.Exec(QhOrders(4));
    LogIn(9);
    AddCurrentUserFunction(db_.handle(), 9);
    // Every bound value must arrive; the refused orders come from lock_refuse.
    RewriteWhen("SP_CHECKOUT_TRADES",
                "select TradeNO, '订单已被张敏签出' as ErrorMsg, TradeID from g_trade_tradelist where TradeID in "
                "(select TradeID from lock_refuse) and instr(',' || :TradeIDs || ',', ',' || TradeID || ',') > 0 "
                "and :CurrentUserID > 0 and :bForce >= 0 and :CheckoutType > 0");
    // The commas around both sides make the search match whole ids: ',302,301,300,' contains
    // ',301,' but not ',30,'. A value that does not arrive is NULL, which makes the condition
    // untrue, so no refusal comes back and the tests that expect one fail.
    RewriteWhen("SP_CHECKIN_TRADES",
                "select TradeNO, '订单由张敏签出,不能签入' as ErrorMsg, TradeID from g_trade_tradelist where TradeID "
                "in (select TradeID from lock_refuse) and instr(',' || :TradeIDs || ',', ',' || TradeID || ',') > 0 "
                "and :CurrentUserID > 0");
    // The refused rows come from qh_refuse whatever ids are sent; the ids only have to be
    // non-empty. The tests therefore compare the id list itself separately.
    RewriteWhen("SP_CANCEL_CHECKOUT_TRADE_BATCH_QH",
                "select TradeNO, Error from qh_refuse where :TradeIDs <> '' and :OperatorID > 0");
    RewriteWhen("SP_SEND_TRADE_BATCH_QH", "select TradeNO, Error from qh_refuse where :TradeIDs <> '' and :OperatorID > 0");
    // The two one-order calls take their values in opposite order, operator first here and order
    // first in the next one. The expected lists {"9", "302"} and {"302", "9"} follow that.
    RewriteWhen("SP_CANCEL_CHECKOUT_TRADE_QH", "select :OperatorID, :TradeID");
    RewriteWhen("SP_CHECKOUT_TRADE_QH", "select :TradeID, :ScannerID");
    // Both result code names read the same qh_answer row, so one update decides the outcome of
    // verification and shipping alike.
    RewriteWhen("select @ResultCode", "select Code from qh_answer");
    RewriteWhen("select @Code", "select Code from qh_answer");
    RewriteWhen("select @ErrorMsg", "select Msg from qh_answer");
    // The parameters are copied because the checks run after the window that passed them is gone.
    // Nothing resets the copies, so a test that runs several cases has to clear them before it can
    // conclude that no list was shown.
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refusedTitle_ = p->title;
      refusedCaptions_ = p->captions;
      refusedRows_ = p->rows;
    });
  }
  // The steps are registered before the modal run, which returns only when the window has closed.
  // A page of 1000 rows keeps every order in the list, even in the test with 101 of them, and the
  // pump lets the list follow the new page size before the steps look for rows.
  void Open(WindowStep act) {
    InWindowClosedByHandle("TradeQhOrderWindow", [act](htmlayout::CCoolWindow* w) {
      in::ChooseOption(Find(w, L"#sel_page_size"), json::value(1000));
      qvview::Pump();
      act(w);
    });
    // Windows still open after the run are destroyed, so that the next Open in the same test does
    // not find one left over.
    RunWindowModalByName("TradeQhOrderWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  // The selector takes only direct children of the list, so a row of a table nested in a cell
  // cannot match.
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, L"#trade_list").find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // Checked rows and rows only marked check=1.
  static void Select(htmlayout::CCoolWindow* w, const std::vector<int>& checked, const std::vector<int>& marked = {}) {
    // Both kinds of mark are removed from all rows first, so the selection is exactly the ids
    // passed in. The checked state and the check attribute are independent, which lets a test show
    // which of them a command respects. The order of the ids given here has no effect on row
    // order.
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]")) {
      row.set_state(0, htmlayout::STATE_CHECKED);
      row.remove_attribute(L"check");
    }
    for (int id : checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
    for (int id : marked) Row(w, id).set_attribute(L"check", L"1");
  }
  // A failed assertion in here leaves only this helper; the calling test carries on.
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    if (item.tag() == L"li") {
      // An item in a nested menu can be reached only when the menus around it are open. They are
      // collected from the innermost outwards and shown in reverse, so a parent is open before its
      // submenu; menus already visible are left alone.
      std::vector<element> menus;
      for (element p = item.parent(); p; p = p.parent())
        if (p.tag() == L"menu") menus.push_back(p);
      for (auto m = menus.rbegin(); m != menus.rend(); ++m)
        if (!m->is_visible()) m->show_popup(Find(w, L"#trade_list"));
    }
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // A missing attribute reads as "-", which keeps a removed mark apart from one set to "0".
  static std::wstring Attr(htmlayout::CCoolWindow* w, int id, const wchar_t* name) {
    return Row(w, id).get_attribute(name, L"-");
  }
  // Searching from request 0 still gives the latest matching call, so in a loop this is the call
  // of the current case, provided that the case sent one.
  std::vector<std::string> Bound(const char* part) const { return Values(LastSince(0, part)); }
  // Bound values without their names.
  static std::vector<std::string> Plain(const DtiRequest& r) {
    // The text is cut after the first '=', so "OperatorID=9" becomes "9". Without an '=' the npos
    // + 1 wraps to 0 and the whole text is kept.
    std::vector<std::string> out;
    for (const std::string& v : Values(r)) out.push_back(v.substr(v.find('=') + 1));
    return out;
  }
  // The alias in the pattern ties the count to the query of the order list. Callers pass a
  // position taken after the window has loaded; otherwise the first load would count as a refresh.
  std::size_t ListReads(std::size_t from) const { return SentSince(from, "FROM g_trade_tradelist tl"); }
  // Null leaves the setting without a row, while "" stores a row with an empty value. The password
  // test needs both states.
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("delete from g_cfg_sys where CfgKey = '") + key + "'");
    if (value)
      db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }

  StandInWindows standIns_;
  std::wstring refusedTitle_;
  std::vector<std::wstring> refusedCaptions_;
  TradeErrorRows refusedRows_;
};

// ---- edit lock ----

// Check-out and check-in take the checked rows only (a row marked check=1 stays
// out), send them in row order as futures locks, and change only the rows the
// server did not refuse; the check-in log names exactly the released orders.
TEST_F(TradeQhLockTest, LockCommandsMarkOnlyTheOrdersTheServerAccepted) {
  // In the first case 302, 301 and 300 are sent and 301 is refused, so 300 and 302 get the mark.
  // For a check-in the meaning turns round: a released order loses its mark, the refused 302 keeps
  // it, and 303 keeps it because it was never sent.
  struct Case {
    const char* what;
    const wchar_t* button;
    std::vector<int> refused;
    std::vector<std::wstring> checkio;  // rows 300..303 afterwards
    std::string logged;                 // ids of the check-in log line
  } cases[] = {
      {"out, one refused", L"#btn_checkout_trade", {301}, {L"1", L"-", L"1", L"-"}, ""},
      {"out, all refused", L"#btn_checkout_trade", {300, 301, 302}, {L"-", L"-", L"-", L"-"}, ""},
      {"in, one refused", L"#btn_checkin_trade", {302}, {L"-", L"-", L"1", L"1"}, "300,301"},
      {"in, all refused", L"#btn_checkin_trade", {300, 301, 302}, {L"1", L"1", L"1", L"1"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refusals and log lines of the previous case are removed, so the log query below sees only
    // what this case wrote.
    db_.Exec("delete from lock_refuse; delete from g_trade_log");
    for (int id : c.refused) db_.Exec("insert into lock_refuse values(" + std::to_string(id) + ")");
    const bool in = std::wstring(c.button) == L"#btn_checkin_trade";
    db_.Exec(std::string("update g_trade_tradelist set CheckoutOperatorID = ") + (in ? "9" : "0"));
    refusedRows_.clear();
    const std::size_t from = Requests().size();
    Open([&](htmlayout::CCoolWindow* w) {
      // The user holds every order before a check-in (SQLite's wide integers keep the
      // list's own mark away).
      if (in)
        for (int id = 300; id < 304; ++id) Row(w, id).set_attribute(L"checkio", L"1");
      // The ids are given out of order on purpose: the call is expected to carry 302,301,300, the
      // order of the rows.
      Select(w, {300, 302, 301}, {303});
      Click(w, c.button);
      std::vector<std::wstring> marks;
      for (int id = 300; id < 304; ++id) marks.push_back(Attr(w, id, L"checkio"));
      EXPECT_EQ(marks, c.checkio);
    });
    const DtiRequest call = LastSince(from, in ? "SP_CHECKIN_TRADES" : "SP_CHECKOUT_TRADES");
    ASSERT_FALSE(call.sql.empty());
    const std::vector<std::string> v = Values(call);
    EXPECT_NE(std::find(v.begin(), v.end(), "TradeIDs=302,301,300"), v.end());
    // Only the check-out passes a lock type, so there is nothing to compare for a check-in.
    if (!in) {
      EXPECT_NE(std::find(v.begin(), v.end(), "CheckoutType=3"), v.end());
    }
    EXPECT_EQ(refusedTitle_, in ? L"签入失败订单" : L"签出失败订单");
    EXPECT_EQ(refusedRows_.size(), c.refused.size());
    // The inner select sorts the ids so that the joined text does not depend on the order in which
    // the log lines were written. With no log line the result is compared as an empty text.
    EXPECT_EQ(QueryText("select group_concat(TradeID) from (select TradeID from g_trade_log where LogDetail = "
                        "'期货签入订单' order by TradeID)"),
              c.logged);
  }
}

TEST_F(TradeQhLockTest, AFailedLockCallSaysSoAndChangesNoRow) {
  // The pattern covers both SP_CHECKOUT_TRADES and SP_CHECKIN_TRADES, while the queries that fill
  // the list still succeed.
  FailWhere([](const DtiRequest& r) { return r.sql.find("SP_CHECK") != std::string::npos; });
  for (const auto& [button, text] : {std::pair{L"#btn_checkout_trade", L"期货订单签出失败"},
                                     std::pair{L"#btn_checkin_trade", L"期货订单签入失败"}}) {
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(text);
    Open([&](htmlayout::CCoolWindow* w) {
      Select(w, {300});
      // The mark is set by hand so that the check-in case can show that a failed call does not
      // remove it.
      Row(w, 300).set_attribute(L"checkio", L"1");
      Click(w, button);
      EXPECT_EQ(Attr(w, 300, L"checkio"), L"1");
    });
  }
  FailWhere([](const DtiRequest&) { return false; });
  const std::size_t from = Requests().size();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单");
  Open([&](htmlayout::CCoolWindow* w) {
    Select(w, {}, {300});  // a marked row is no selection for the lock
    Click(w, L"#btn_checkout_trade");
  });
  EXPECT_EQ(SentSince(from, "SP_CHECKOUT_TRADES"), 0u);
  EXPECT_EQ(QueryText("select count(*) from g_trade_log"), "0");
}

// (stored setting, typed) -> locked by force or "密码错误". The forced check-out
// takes marked rows too and shows the current user as the holder.
TEST_F(TradeQhLockTest, ForcedCheckOutNeedsThePasswordOfTheSetting) {
  // "pbkdf2_sha256$1000$<salt>$<hash>" of "force-68".
  const std::string hashed =
      "pbkdf2_sha256$1000$6869373638$950621ccf675bbe2115200bf4cf9252429f6de6fc8e84469d0e765a7fd9794fe";
  // A stored hash accepts only the password it was made from, not the hash text itself. A clear
  // value must match in full, so "force-6" does not open "force-68". With no password set, an
  // empty entry must not count as a match.
  struct Case {
    const char* what;
    const char* stored;  // null: unset
    const wchar_t* typed;
    bool locked;
  } cases[] = {
      {"hash, right", hashed.c_str(), L"force-68", true},
      {"hash, wrong", hashed.c_str(), L"force-69", false},
      {"hash typed as such", hashed.c_str(), L"", false},
      {"clear, right", "force-68", L"force-68", true},
      {"clear, wrong", "force-68", L"force-6", false},
      {"unset, empty typed", nullptr, L"", false},
      {"empty, empty typed", "", L"", false},
  };
  const std::wstring hashedText(hashed.begin(), hashed.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Setting("trade_ForceCheckoutPassWord", c.stored);
    db_.Exec("update g_trade_tradelist set CheckoutOperatorID = 0");
    // The hash case is recognised by its label, because the typed text is built at run time and
    // does not fit the table. If that label is changed in one place only, the case silently types
    // an empty text instead.
    const std::wstring typed = std::string(c.what) == "hash typed as such" ? hashedText : c.typed;
    std::vector<std::pair<int, int>> asked;
    StandInWindows input;
    input.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
      m->set_item("password", json::value(typed));
    });
    // The box has to be expected before the window opens, since it appears while the modal run is
    // still going on.
    if (!c.locked) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"密码错误");
    const std::size_t from = Requests().size();
    Open([&](htmlayout::CCoolWindow* w) {
      Select(w, {301}, {303});
      Click(w, L"#mnu_force_checkout");
      // The checked and the marked row must change together, both in the lock mark and in the
      // holder's id; row 300, which is neither, must not change.
      for (int id : {301, 303}) {
        EXPECT_EQ(Attr(w, id, L"checkio"), c.locked ? L"1" : L"-") << id;
        EXPECT_EQ(Attr(w, id, L"data-CheckoutOperatorID"), c.locked ? L"9" : L"0") << id;
      }
      EXPECT_EQ(Attr(w, 300, L"checkio"), L"-");
    });
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 9}}));
    EXPECT_EQ(SentSince(from, "SP_CHECKOUT_TRADES"), c.locked ? 1u : 0u);
    if (c.locked) {
      const std::vector<std::string> v = Bound("SP_CHECKOUT_TRADES");
      EXPECT_NE(std::find(v.begin(), v.end(), "bForce=1"), v.end());
      EXPECT_NE(std::find(v.begin(), v.end(), "TradeIDs=303,301"), v.end());
    }
    // The typed text never travels to the server.
    for (const DtiRequest& r : Requests())
      for (const std::string& u : r.UseTexts()) EXPECT_EQ(u.find("force-6"), std::string::npos) << r.sql;
  }
  // A dialog left without confirming changes nothing and asks nothing else.
  StandInWindows leave;
  leave.Register("TradeInputWindow", 0, [](const StandInRun&, void*) {});
  const std::size_t from = Requests().size();
  Open([&](htmlayout::CCoolWindow* w) {
    Select(w, {300});
    Click(w, L"#mnu_force_checkout");
  });
  EXPECT_EQ(SentSince(from, "SP_CHECKOUT_TRADES"), 0u);
  // The stored setting is not even looked up when the dialog is left, so the password is read only
  // after a confirmed entry.
  EXPECT_EQ(SentSince(from, "trade_ForceCheckoutPassWord"), 0u);
}

// ---- freeze ----

// Futures orders freeze with a line without goods (-4) or with another goods' SKU
// (-5); a frozen order or one without lines is listed with the check's reason.
TEST_F(TradeQhLockTest, FreezeAcceptsTheFuturesGoodsCodesAndListsTheOthers) {
  // The line of order 301 loses its goods. The line of 302 keeps goods 1 but gets spec 102, which
  // belongs to goods 2.
  db_.Exec("update g_trade_goodslist set GoodsID = 0 where TradeID = 301");     // -4
  db_.Exec("update g_trade_goodslist set SpecID = 102 where TradeID = 302");    // -5
  db_.Exec("update g_trade_tradelist set bFreezed = 1, FreezeReason = '缺货' where TradeID = 303");
  // Only the inserts of order 304 are left after the cut. It has the latest review time and so
  // becomes the first row of the list.
  db_.Exec(QhOrders(5).substr(QhOrders(4).size()));                            // 304
  db_.Exec("delete from g_trade_goodslist where TradeID = 304");                // -3
  std::vector<std::pair<int, int>> asked;
  StandInWindows input;
  input.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    asked.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
    m->set_item("FreezeReason", json::value(L"等工厂"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    Select(w, {302, 300, 301, 303, 304});
    Click(w, L"#mnu_freeze");
    // Freezing shows a progress window while it works, so the test waits until the message loop is
    // idle before it reads the rows and checks that this window is gone.
    win::PumpUntilIdle();
    for (int id : {300, 301, 302}) EXPECT_EQ(Attr(w, id, L"data-bFreezed"), L"1") << id;
    EXPECT_EQ(Attr(w, 304, L"data-bFreezed"), L"0");
    EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr);
  });
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{304, 8}}));  // the first checked row in list order
  // Filtering by the new reason leaves out order 303, which was frozen beforehand and must keep
  // its own reason.
  EXPECT_EQ(QueryText("select group_concat(TradeID) from (select TradeID from g_trade_tradelist where bFreezed = 1 "
                      "and FreezeReason = '等工厂' order by TradeID)"),
            "300,301,302");
  EXPECT_EQ(refusedTitle_, L"冻结未成功订单");
  EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"冻结失败原因"}));
  ASSERT_EQ(refusedRows_.size(), 2u);
  // The refusals are listed in row order, 304 before 303, and the text for a frozen order ends
  // with the reason stored on that order.
  EXPECT_EQ(refusedRows_[0], (TradeErrorRow{L"Q304", L"订单无明细！"}));
  EXPECT_EQ(refusedRows_[1], (TradeErrorRow{L"Q303", L"订单被冻结,冻结原因: 缺货"}));

  // Unfreezing removes the mark of the orders it changed and lists one that was not frozen.
  db_.Exec("update g_trade_tradelist set bFreezed = 0 where TradeID = 303");
  refusedRows_.clear();
  Open([&](htmlayout::CCoolWindow* w) {
    Select(w, {300, 303});
    // The attribute is present before the click, so a "-" afterwards proves that it was removed
    // and not merely set to "0".
    Row(w, 300).set_attribute(L"data-bFreezed", L"1");
    Click(w, L"#mnu_unfreeze");
    win::PumpUntilIdle();
    EXPECT_EQ(Attr(w, 300, L"data-bFreezed"), L"-");
  });
  EXPECT_EQ(QueryText("select bFreezed from g_trade_tradelist where TradeID = 300"), "0");
  EXPECT_EQ(refusedTitle_, L"解冻未成功订单");
  ASSERT_EQ(refusedRows_.size(), 1u);
  EXPECT_EQ(refusedRows_[0][0], L"Q303");
  EXPECT_EQ(asked.size(), 1u);  // no reason is asked for unfreezing
}

// The reason is asked before any order is examined: with the dialog left, the query for the frozen
// state is never sent.
TEST_F(TradeQhLockTest, AFreezeWhoseReasonIsNotConfirmedChangesNothing) {
  StandInWindows input;
  input.Register("TradeInputWindow", 0, [](const StandInRun&, void*) {});
  Open([&](htmlayout::CCoolWindow* w) {
    Select(w, {300});
    Click(w, L"#mnu_freeze");
    EXPECT_EQ(Attr(w, 300, L"data-bFreezed"), L"0");
  });
  EXPECT_EQ(QueryText("select count(*) from g_trade_tradelist where bFreezed = 1"), "0");
  EXPECT_EQ(SentSince(0, "SELECT bFreezed"), 0u);
}

// ---- verification and shipping ----

// One-order commands act on the first checked row only (a marked row is not seen),
// refresh the list on success and show the server's reason otherwise.
TEST_F(TradeQhLockTest, OneOrderCommandsTakeTheFirstCheckedRow) {
  // Of the checked 301 and 302 the higher row is 302, so that id is expected. Row 303 stands above
  // both but is only marked.
  struct Case {
    const wchar_t* item;
    const char* call;
    std::vector<std::string> bound;
    const wchar_t* done;  // null: no message on success
  } cases[] = {
      {L"#mnu_checkout_cancel", "SP_CANCEL_CHECKOUT_TRADE_QH", {"9", "302"}, L"撤销验货成功！"},
      {L"#mnu_qh_send", "SP_CHECKOUT_TRADE_QH", {"302", "9"}, nullptr},
  };
  db_.Exec("update g_trade_tradelist set OuterTradeStatus = 2");
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.item));
    for (bool refused : {false, true}) {
      db_.Exec(refused ? "update qh_answer set Code = 1, Msg = '订单不是待发货的期货订单'"
                       : "update qh_answer set Code = 0, Msg = ''");
      if (refused)
        boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"订单不是待发货的期货订单");
      else if (c.done)
        boxes_.ExpectMessageBox(win::IDOK).Text(c.done);
      std::size_t from = 0;
      Open([&](htmlayout::CCoolWindow* w) {
        Select(w, {301, 302}, {303});  // 303 is the first row, only marked
        // The position is taken after the window has loaded and the page size has changed, so a
        // later list read can come only from the command.
        from = Requests().size();
        Click(w, c.item);
      });
      EXPECT_EQ(Plain(LastSince(from, c.call)), c.bound);
      if (!refused && c.done) {
        EXPECT_EQ(boxes_.Boxes().back().owner, nullptr);
      }  // the success box has no owner
      EXPECT_EQ(ListReads(from) > 0, !refused);
      // The error text is fetched only after a non-zero result code; a success must not cost the
      // extra request.
      EXPECT_EQ(SentSince(from, "select @ErrorMsg"), refused ? 1u : 0u);
    }
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单！");
  Open([&](htmlayout::CCoolWindow* w) {
    Select(w, {}, {300});
    Click(w, L"#mnu_qh_send");
  });
}

// A failing call is shown behind the command's prefix and the list is not read again.
TEST_F(TradeQhLockTest, ErrorsOfVerificationAndShippingCarryTheirPrefix) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"#mnu_checkout_cancel", L"撤销验货发生错误:"},
      {L"#mnu_checkout_cancel_batch", L"批量撤销验货发生错误:"},
      {L"#mnu_qh_send", L"期货订单发货发生错误:"},
      {L"#mnu_qh_send_batch", L"批量期货订单发货发生错误:"},
  };
  // All four procedure names contain "_QH", so one pattern makes each command fail while the list
  // still loads.
  FailWhere([](const DtiRequest& r) { return r.sql.find("_QH") != std::string::npos; });
  for (const auto& [item, prefix] : cases) {
    SCOPED_TRACE(qv::WideToUtf8(item));
    // No text is given here because the part after the prefix is the error of the failing call.
    // The checks below require the box to start with the prefix and to have something after it.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统");
    std::size_t from = 0;
    Open([&](htmlayout::CCoolWindow* w) {
      Select(w, {300});
      from = Requests().size();
      Click(w, item);
    });
    const std::wstring shown = boxes_.Boxes().back().text;
    EXPECT_EQ(shown.rfind(prefix, 0), 0u) << qv::WideToUtf8(shown);
    EXPECT_GT(shown.size(), std::wstring(prefix).size());
    EXPECT_EQ(ListReads(from), 0u);
  }
}

// 100 orders go in one call with their ids in row order; 101 are refused before
// anything is sent. The answer is the success text or the refused orders' list, and
// the list is read again in both cases.
TEST_F(TradeQhLockTest, BatchCommandsSendAtMostOneHundredOrders) {
  // This adds orders 304 to 400, which makes 101 together with the four from the set-up.
  db_.Exec(QhOrders(101).substr(QhOrders(4).size()));
  struct Case {
    const wchar_t* item;
    const char* call;
    const wchar_t* done;
    const wchar_t* title;
    const wchar_t* caption;
  } cases[] = {
      {L"#mnu_checkout_cancel_batch", "SP_CANCEL_CHECKOUT_TRADE_BATCH_QH", L"批量撤销验货成功！",
       L"批量撤销验货未成功订单", L"批量撤销验货失败原因"},
      {L"#mnu_qh_send_batch", "SP_SEND_TRADE_BATCH_QH", L"批量期货订单发货成功！", L"批量期货订单发货未成功订单",
       L"批量期货订单发货失败原因"},
  };
  // The expected ids run from 399 down to 300. Order 400 is the top row but stays unselected in
  // the runs of 100.
  std::string expected;
  for (int i = 99; i >= 0; --i) expected += (i < 99 ? "," : "") + std::to_string(300 + i);
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.item));
    for (int n : {100, 101}) {
      for (bool refused : {false, true}) {
        // A refusal for 101 orders would have no effect, because the call is never made.
        if (n == 101 && refused) continue;
        db_.Exec("delete from qh_refuse");
        if (refused) db_.Exec("insert into qh_refuse values('Q305', '订单不是待发货的期货订单')");
        refusedRows_.clear();
        // The title is cleared as well, since the runs without a refusal check that it is still
        // empty.
        refusedTitle_.clear();
        // checked and marked rows mixed below: both count
        if (n == 101)
          boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"一次操作的订单数量过多，请重试");
        else if (!refused)
          boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.done);
        std::size_t from = 0;
        Open([&](htmlayout::CCoolWindow* w) {
          std::vector<int> checked, marked;
          // Every third order is only marked. For 100 orders that gives 34 marked and 66 checked,
          // and for 101 it gives 34 and 67, so the limit is reached only if both kinds are counted
          // together.
          for (int i = 0; i < n; ++i) (i % 3 ? checked : marked).push_back(300 + i);
          Select(w, checked, marked);
          from = Requests().size();
          Click(w, c.item);
        });
        EXPECT_EQ(SentSince(from, c.call), n == 100 ? 1u : 0u);
        EXPECT_EQ(ListReads(from) > 0, n == 100);
        if (n == 100) {
          EXPECT_EQ(Plain(LastSince(from, c.call)), (std::vector<std::string>{expected, "9"}));
        }
        if (refused) {
          EXPECT_EQ(refusedTitle_, c.title);
          EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", c.caption}));
          EXPECT_EQ(refusedRows_, (TradeErrorRows{{L"Q305", L"订单不是待发货的期货订单"}}));
        } else {
          EXPECT_TRUE(refusedTitle_.empty());
        }
      }
    }
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单！");
  Open([&](htmlayout::CCoolWindow* w) {
    Select(w, {});
    Click(w, L"#mnu_qh_send_batch");
  });
  EXPECT_EQ(SentSince(0, "SP_SEND_TRADE_BATCH_QH"), 2u);  // the two runs of 100 above
}

}  // namespace
}  // namespace qvtest
