// The distributor order query over the dti test peer (SQLite): the distributor check,
// the shop table filled on the server from the session user only, the eight searches
// with their bound values, the filter panel's bound condition, the lazy detail tabs and
// an import that leaves the shared import table alone.
#include <functional>
#include <string>
#include <vector>

#include "money/distri_trade_query/distri_trade_query_window.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Login 1 works for distributor 5 (shops 11 and 12; 13 is blocked), login 7 for
// distributor 6 (shop 21); 4 is no distributor's and 8 is marked without one.
constexpr const char* kDistriTables = R"(
drop table g_sys_userlist;
create table g_sys_userlist(Uid INT, UserName VARCHAR(255), bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);
insert into g_sys_userlist values(1, '星河录单', 1, 5), (4, '总部', 0, 0), (7, '海港录单', 1, 6), (8, '无分销商', 1, 0),
  (9, '张敏', 0, 0);
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), OrderPos INT DEFAULT 0, bBlockUp INT DEFAULT 0,
  bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0, ShopType INT DEFAULT 1);
insert into g_cfg_shoplist(ShopID, ShopName, bBlockUp, bDistribute, DistributorID) values(1, '总店', 0, 0, 0),
  (11, '星河淘宝', 0, 1, 5), (12, '星河京东', 0, 1, 5), (13, '星河停用', 1, 1, 5), (21, '海港店', 0, 1, 6);
drop table g_trade_extend;
create table g_trade_extend(TradeID INT, bBalance INT DEFAULT 0);
create table temp_query_distri_shoplist(ShopID INT);
alter table g_trade_tradelist add column PickerID INT DEFAULT 0;
create table province(ProvinceID VARCHAR(255), ProvinceName VARCHAR(255));
insert into province values('浙江省', '浙江省'), ('O''Neil省', 'O''Neil省'), ('江苏省', '江苏省');
update g_trade_tradelist set ShopID=11 where TradeID=12;
update g_trade_tradelist set ShopID=12 where TradeID=15;
update g_trade_tradelist set ShopID=13 where TradeID=20;
insert into g_trade_tradelist(TradeID, TradeNO, ShopID, CustomerID) values(30, 'H30', 21, 2), (31, 'Z31', 1, 2);
insert into g_trade_extend values(12, 1);
)";

// Fixture for these tests. Each test records RequestCount(), drives the window inside Open() and
// then reads back what was sent with SentSince() or CountSince(), so it checks both what the list
// shows and which statements reached the server.
class DistriTradeQueryTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    // The order of these two scripts matters: kDistriTables drops and recreates tables and updates
    // orders 12, 15 and 20, so the tables and orders of kTradeQueryTables have to exist first.
    db_.Exec(kTradeQueryTables);
    db_.Exec(kDistriTables);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // Login 1, of distributor 5, is the default; a test that needs another login calls As() again
    // before it opens the window.
    As(1);
  }
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }
  // Switches the login on both sides: the client's login state is reset and filled again, and
  // cur_user_id is set in the database session, from which the shop table is filled. Changing only
  // one would leave the client check and the server's shops on different users.
  void As(int uid) {
    BasicTools::ResetLoginState();
    LogIn(uid);
    db_.SetSessionVariable("cur_user_id", uid);
  }
  // Runs act inside the window's modal loop. RunWindowModalByName returns only after the window
  // has closed, so the work is posted before the call, and the window is closed from within that
  // task. Windows left open are destroyed first, because the task takes the first open window as
  // its target.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w || GetWindowRegistryName(w) != "DistributorTradeQueryWindow") {
        ADD_FAILURE() << "DistributorTradeQueryWindow is not open";
        return;
      }
      // The handle is kept because act may close the window itself; afterwards only the handle is
      // tested, never w. A failed ASSERT inside act leaves just act, so the close below is still
      // posted and the modal loop ends.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("DistributorTradeQueryWindow", nullptr, nullptr, nullptr);
  }
  // from is an earlier RequestCount(). It is clamped to the number of requests, so a value past
  // the end gives an empty result instead of an invalid iterator.
  std::vector<DtiRequest> SentSince(std::size_t from) const {
    const std::vector<DtiRequest> all = Requests();
    return std::vector<DtiRequest>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
  // Counts requests that contain part, not occurrences: a statement with the text twice adds one,
  // since the comparison yields 0 or 1.
  std::size_t CountSince(std::size_t from, const std::string& part) const {
    std::size_t n = 0;
    for (const DtiRequest& r : SentSince(from)) n += r.sql.find(part) != std::string::npos;
    return n;
  }
  // Order ids in display order. Only direct child rows with a rec_id count, which leaves out the
  // header and filter rows; rows hidden by the filter row are still included.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // The name of the statement the list was last loaded with, or an empty string when the list has
  // no query parameters. Tests use it to tell which search was taken.
  static std::string ListKey(htmlayout::CCoolWindow* w, const wchar_t* list = L"#trade_list") {
    const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, list));
    return q ? q->statement : "";
  }
  // The bound values in binding order, all turned into text, so a numeric id is compared as L"7".
  static std::vector<std::wstring> ListValues(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    if (const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, L"#trade_list")))
      for (const json::value& v : q->values) out.push_back(v.to_string());
    return out;
  }
  // Goes through the controls as a user would. The old keyword is cleared first because typing
  // would otherwise add to it. A message box the search may raise has to be expected before this
  // call, as it appears during the click or the pump.
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(kind))) << kind;
    SetCtrlText(w, "#search_content", L"");
    if (!text.empty()) in::TypeText(Find(w, L"#search_content"), text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, (L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }

  // Holds the local config database. It is destroyed after TearDown(), so the database is closed
  // before its directory object goes away.
  TempDir dir_;
};

TEST_F(DistriTradeQueryTest, OnlyADistributorsLoginSeesItsActiveShopsOrders) {
  for (const int uid : {4, 8}) {
    SCOPED_TRACE(uid);
    As(uid);
    const std::size_t at = RequestCount();
    // Registered before the window is requested, because the box appears inside that call.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"当前登录账号不是分销商账号，不能查看分销订单");
    // Told, and nothing opens.
    EXPECT_EQ(RunWindowModalByName("DistributorTradeQueryWindow", nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(FirstOpenWindow(), nullptr);
    // Not even a statement naming the shop table was sent, so the distributor check comes before
    // the table is filled.
    EXPECT_EQ(CountSince(at, "temp_query_distri_shoplist"), 0u);
  }
  // Login 1 gets order 12 through shop 11 and order 15 through shop 12. Order 20 lies in blocked
  // shop 13, order 30 in the other distributor's shop 21 and order 31 in shop 1, which has no
  // distributor. The larger id comes first.
  for (const auto& [uid, ids] : {std::pair{1, std::vector<int>{15, 12}}, std::pair{7, std::vector<int>{30}}}) {
    SCOPED_TRACE(uid);
    As(uid);
    // Taken before Open(), since the shop table is filled while the window opens.
    const std::size_t at = RequestCount();
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(ListKey(w), "distri_trade_query__select_all_trades");
      EXPECT_EQ(Ids(w), ids);
      // The status choice offers the seven codes.
      std::vector<std::wstring> codes;
      for (const element& o : Find(w, L"#trade_status widget").select_all(L"option"))
        codes.push_back(o.get_attribute(L"value", L""));
      EXPECT_EQ(codes, (std::vector<std::wstring>{L"0", L"1", L"2", L"4", L"5", L"10", L"11"}));
      // The settlement flag reads as text.
      if (uid == 1) {
        // Order 12 is the one order given a g_trade_extend row by the setup, with bBalance 1.
        EXPECT_EQ(Row(w, 12).find_first(L"[field=bBalance]").text(), L"已结算");
      }
    });
    // The shops come from the session user on the server: nothing is bound into them.
    bool filled = false;
    for (const DtiRequest& r : SentSince(at))
      if (r.sql.find("INSERT INTO temp_query_distri_shoplist") != std::string::npos) {
        filled = true;
        EXPECT_TRUE(r.uses.empty() && r.vector_uses.empty()) << r.sql;
      }
    // Without this the loop would also pass if no insert had been sent at all.
    EXPECT_TRUE(filled);
  }
}

TEST_F(DistriTradeQueryTest, EverySearchKindBindsTheKeywordAsAValue) {
  // Gives order 15 a platform number for kind 3, and goods 7 with spec 8 for the lookups of kinds
  // 7 and 8. The doubled quotes are SQL escapes for a single one.
  db_.Exec(R"(
    insert into g_api_tradelist(BillID, TradeID, TradeNO, NickName, CreateTime) values
      ('P1', 15, 'TB-15', 'O''Brien', '2026-01-01 00:00:00');
    insert into g_goods_goodslist values(7, 'AB_1', '杯', '');
    insert into g_goods_goodsspec values(8, 7, '', 'O''Brien', '', 0);
  )");
  // One search: the kind and text entered, then either the expected statement with its values or
  // the message that refuses it.
  struct Case {
    int kind;
    std::wstring text;
    const char* key;  // null: refused, the list keeps all orders
    std::vector<std::wstring> values;
    const wchar_t* message = nullptr;
  };
  // The text is trimmed first, so " 李 " counts as one character and is refused. Prefix searches
  // escape the wildcards and add their own %: AB_1 becomes AB\_1%, and %% becomes \%\%%. In a
  // nickname a space turns into %, so li ming binds li%ming%. Kind 2 binds the trimmed text
  // unchanged. Kind 3 binds customer 2 and the create time for the known TB-15, but a zero date
  // and a prefix for the unknown TB_X. Kinds 7 and 8 look the text up and bind the id found.
  const Case cases[] = {
      {1, L"O'Brien", "distri_trade_query__search_by_nickname", {L"O'Brien%"}},
      {1, L"li ming", "distri_trade_query__search_by_nickname", {L"li%ming%"}},
      {1, L"AB_1", "distri_trade_query__search_by_nickname", {L"AB\\_1%"}},
      {1, L"%", nullptr, {}, L"按客户网名查询不得少于两字"},
      {1, L" 李 ", nullptr, {}, L"按客户网名查询不得少于两字"},
      {2, L"AB_1", "distri_trade_query__search_by_tradno", {L"AB_1"}},
      {2, L" O'Brien\\ ", "distri_trade_query__search_by_tradno", {L"O'Brien\\"}},
      {3, L"TB-15", "distri_trade_query__search_by_oritradno", {L"2", L"2026-01-01 00:00:00", L"TB-15"}},
      {3, L"TB_X", "distri_trade_query__search_by_oritradno2", {L"0000-00-00 00:00:00", L"TB\\_X%"}},
      {4, L"SF'12", "distri_trade_query__search_by_postid", {L"SF'12"}},
      {5, L"%%", "distri_trade_query__search_by_sndto", {L"\\%\\%%"}},
      {5, L"李", nullptr, {}, L"按收货人查询不得少于两字"},
      {6, L"138", nullptr, {}, L"按电话查询需至少输入前四位数"},
      {6, L"1381", "distri_trade_query__search_by_tel", {L"1381%"}},
      {7, L"AB_1", "distri_trade_query__search_by_goodsno", {L"7"}},
      {7, L"NONE", nullptr, {}, L"未找到该货品编号对应的货品!"},
      {8, L"O'Brien", "distri_trade_query__search_by_specbarcode", {L"8"}},
      {8, L"O'B", nullptr, {}, L"未找到该商家编码对应的商品!"},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.kind << " " << qv::WideToUtf8(c.text));
      // Back to all orders before each case; otherwise a refused search would be judged by the
      // statement the previous case left in the list.
      in::Click(Find(w, L"#btn_all_trades"));
      qvview::Pump();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      const std::size_t at = RequestCount();
      Search(w, c.kind, c.text);
      if (!c.key) {
        EXPECT_EQ(ListKey(w), "distri_trade_query__select_all_trades");
        continue;
      }
      EXPECT_EQ(ListKey(w), c.key);
      EXPECT_EQ(ListValues(w), c.values);
      const std::string typed = qv::WideToUtf8(Trim(c.text));
      // Short texts are skipped because they can occur in a statement by chance: %% is only two
      // bytes. The length is counted in UTF-8 bytes, not characters.
      if (typed.size() >= 4) {
        for (const DtiRequest& r : SentSince(at)) EXPECT_EQ(r.sql.find(typed), std::string::npos) << r.sql;
      }
    }
    // The nickname search finds the customer whose name holds a quote.
    Search(w, 1, L"O'Brien");
    // Customer 2 also has orders 30 and 31, but their shops are not distributor 5's, so the search
    // stays within the login's shops.
    EXPECT_EQ(Ids(w), (std::vector<int>{15}));
  });
}

// Tests the limit from both sides, at exactly 200 and at 201 orders. The added orders are in shop
// 1, which is not the distributor's, so the count covers the customer's orders in other shops too.
TEST_F(DistriTradeQueryTest, ThePlatformNumberGoesByPrefixBeyondTwoHundredChangedOrders) {
  db_.Exec("insert into g_api_tradelist(BillID, TradeID, TradeNO, NickName, CreateTime) values "
           "('P1', 15, 'TB-15', 'O''Brien', '2026-01-01 00:00:00')");
  // Customer 2 holds orders 15 and 30: with 198 more 200 orders, with 199 more 201.
  db_.Exec("with recursive n(i) as (select 1000 union all select i + 1 from n where i < 1197) "
           "insert into g_trade_tradelist(TradeID, CustomerID, ShopID) select i, 2, 1 from n");
  // Takes order 31 away from customer 2, leaving 2 + 198 = 200. Giving it back in the second round
  // makes 201.
  db_.Exec("update g_trade_tradelist set CustomerID=0 where TradeID=31");
  // false has to run first: the update for the larger count stays in the database and is not
  // undone.
  for (const bool more : {false, true}) {
    SCOPED_TRACE(more);
    if (more) db_.Exec("update g_trade_tradelist set CustomerID=2 where TradeID=31");
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, 3, L"TB-15");
      EXPECT_EQ(ListKey(w), more ? "distri_trade_query__search_by_oritradno2" : "distri_trade_query__search_by_oritradno");
    });
  }
}

TEST_F(DistriTradeQueryTest, HeavySearchesWaitAndNothingIsLookedUp) {
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_query_bshow_slow_alert','1')");
  // Fixes the server's hour at 10, inside the 9:00-19:00 span, so the result does not depend on
  // when the test runs.
  RewriteWhen("SELECT HOUR(NOW())", "SELECT 10");
  Open([&](htmlayout::CCoolWindow* w) {
    const std::size_t at = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!");
    Search(w, 7, L"G-1");
    EXPECT_EQ(ListKey(w), "distri_trade_query__select_all_trades");
    // The goods number was never looked up, so the warning stops the search before its first query
    // and not just before the list is loaded.
    EXPECT_EQ(CountSince(at, "WHERE GoodsNO"), 0u);
  });
}

TEST_F(DistriTradeQueryTest, TheFilterPanelBindsOneCondition) {
  // set fills the panel; text and values are the condition expected from it.
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::string text;  // the condition's code
    std::vector<std::string> values;
  };
  // One end gives a single comparison and both ends give BETWEEN, with parameters numbered in the
  // order they are used. A start date alone means 00:00:00, and an explicit midnight is not
  // appended a second time. Choosing all provinces drops the condition, while choosing all
  // statuses still lists the codes; these are written into the text, so no values are bound.
  const Case cases[] = {
      {"one end", [](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#regtime_start", L"2026-01-01"); },
       " AND tl.TradeTime >=:f1", {"2026-01-01 00:00:00"}},
      {"midnight adds no time",
       [](htmlayout::CCoolWindow* w) {
         SetCtrlText(w, "#sndtime_over", L"2026-01-05");
         SetCtrlText(w, "#sndtime_over_time", L"00:00:00");
       },
       " AND tl.SndTime <=:f1", {"2026-01-05 00:00:00"}},
      {"both ends with a time",
       [](htmlayout::CCoolWindow* w) {
         SetCtrlText(w, "#tradetime_start", L"2026-01-01");
         SetCtrlText(w, "#tradetime_over", L"2026-01-02");
         SetCtrlText(w, "#tradetime_over_time", L"12:30:00");
       },
       " AND tl.PayTime BETWEEN :f1 AND :f2", {"2026-01-01 00:00:00", "2026-01-02 12:30:00"}},
      {"all provinces add none",
       [](htmlayout::CCoolWindow* w) {
         for (element o : Find(w, L"#sel_province").select_all(L"option")) o.set_state(htmlayout::STATE_CHECKED, 0);
       },
       "", {}},
      {"a quoted province is bound",
       [](htmlayout::CCoolWindow* w) {
         for (element o : Find(w, L"#sel_province").select_all(L"option"))
           if (o.text() == L"O'Neil省") o.set_state(htmlayout::STATE_CHECKED, 0);
       },
       " AND tl.Province IN (:f1)", {"O'Neil省"}},
      {"all statuses give seven codes",
       [](htmlayout::CCoolWindow* w) {
         for (element o : Find(w, L"#trade_status widget").select_all(L"option"))
           o.set_state(htmlayout::STATE_CHECKED, 0);
       },
       " and tl.TradeStatus in (0,1,2,4,5,10,11)", {}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    // FilterWhere() belongs to the concrete window class, and the condition can be read from it
    // without sending a search.
    auto* q = dynamic_cast<CDistributorTradeQueryWindow*>(w);
    ASSERT_NE(q, nullptr);
    // Nothing changed yet: 筛选 does nothing.
    std::size_t at = RequestCount();
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    // The count is unchanged, so the click did not even reload the same list.
    EXPECT_EQ(RequestCount(), at);
    EXPECT_EQ(ListKey(w), "distri_trade_query__select_all_trades");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Each case starts from an empty panel; values left from the previous one would add their
      // own conditions.
      in::Click(Find(w, L"#btn_reset"));
      qvview::Pump();
      c.set(w);
      // The filter object is kept in f, as both the text and the values are read from it.
      const db::SqlFilter f = q->FilterWhere().filter();
      const std::string text = f.text();
      EXPECT_EQ(text, c.text);
      std::vector<std::string> values;
      for (const auto& v : f.values()) values.push_back(v.second.AsText());
      EXPECT_EQ(values, c.values);
    }
    // A changed value arms 筛选, which then lists through the bound condition.
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    // Removed by hand so that the check below can succeed only through the date change that
    // follows.
    Find(w, L"#tradesort").remove_attribute(L"changed");
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#regtime_start"), L"2026-01-01"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#tradesort").get_attribute(L"changed", L""), L"true");
    // The date has done its work of arming the button. It is emptied so that the province is the
    // only condition in the search.
    SetCtrlText(w, "#regtime_start", L"");
    for (element o : Find(w, L"#sel_province").select_all(L"option"))
      if (o.text() == L"O'Neil省") o.set_state(htmlayout::STATE_CHECKED, 0);
    at = RequestCount();
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    EXPECT_EQ(ListKey(w), "distri_trade_query__sort_trades");
    // No order has this province, so an empty list shows that the condition took effect.
    EXPECT_TRUE(Ids(w).empty());
    for (const DtiRequest& r : SentSince(at)) EXPECT_EQ(r.sql.find("O'Neil"), std::string::npos) << r.sql;
  });
}

// The list's filter row narrows the loaded orders by the texts their cells show: a
// status or settlement choice keeps exactly the orders of that code, the shop and
// carrier choices come from the active shops and carriers, the invoice box has three
// states and the number cells take ranges.
TEST_F(DistriTradeQueryTest, TheFilterRowNarrowsTheLoadedOrdersByEveryKindOfCell) {
  // Orders 41 to 47 are in shops 11 and 12, so login 1 sees them all. They cover status codes 0,
  // 1, 4, 8, 9, 10 and 11. Orders 12 and 15 are set to amount 10 and count 1 to keep them outside
  // the ranges tested below.
  db_.Exec(R"(
    insert into g_cfg_logisticlist(LogisticID, LogisticName, bBlockUp) values(1, '顺丰', 0), (2, '中通', 0),
      (3, '停用快递', 1);
    insert into g_trade_tradelist(TradeID, TradeNO, ShopID, CustomerID, TradeStatus, bInvoice, LogisticID, RcvTotal,
      SellSkuCount) values(41, 'F41', 11, 1, 0, 1, 1, 50, 3), (42, 'F42', 12, 2, 11, 0, 2, 120.5, 1),
      (43, 'F43', 11, 1, 10, 1, 1, 99.99, 2), (44, 'F44', 12, 0, 8, 0, 0, 0, 2), (45, 'F45', 11, 0, 1, 0, 0, 0, 1),
      (46, 'F46', 12, 0, 4, 0, 0, 0, 1), (47, 'F47', 11, 0, 9, 0, 0, 0, 1);
    update g_trade_tradelist set RcvTotal=10, SellSkuCount=1 where TradeID in (12, 15);
  )");
  Open([&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#trade_list");
    const element row = list.find_first(L":root > tr.filter");
    ASSERT_TRUE(row);
    // Finds the filter cell by the position of the header cell with that hf. This relies on both
    // rows having the same number of cells, which is checked below.
    const auto cell = [&](const wchar_t* field) {
      return row.child(
          Find(w, (std::wstring(L"#trade_list > tr.header > [hf=") + field + L"]").c_str()).index());
    };
    // The filter row hides rows rather than removing them, so the visible ones are those without
    // the hidden attribute.
    const auto shown = [&] {
      std::vector<int> out;
      for (const element& r : list.select_all(L":root > tr[rec_id]"))
        if (!r.has_attribute(L"hidden")) out.push_back(r.get_attribute_int(L"rec_id", 0));
      return out;
    };
    // Works out the expected ids from the loaded rows themselves, hidden ones included, so the
    // result does not depend on the filter set before.
    const auto where = [&](const std::function<bool(const element&)>& keep) {
      std::vector<int> out;
      for (const element& r : list.select_all(L":root > tr[rec_id]"))
        if (keep(r)) out.push_back(r.get_attribute_int(L"rec_id", 0));
      return out;
    };
    // input picks the text box within the cell: in a range cell 0 is the lower end and 1 the
    // upper. The typed text is confirmed with Enter.
    const auto enter = [&](const wchar_t* field, int input, const std::wstring& text) {
      const element edit = cell(field).select_all(L"input[type=text]").at(static_cast<std::size_t>(input));
      in::TypeText(edit, text);
      in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
      qvview::Pump();
    };
    ASSERT_EQ(Ids(w), (std::vector<int>{47, 46, 45, 44, 43, 42, 41, 15, 12}));
    EXPECT_EQ(row.children_count(), list.find_first(L":root > tr.header").children_count());

    // Every status choice keeps exactly the orders of its code, whatever their number.
    const element status = cell(L"TradeStatus").find_first(L"widget");
    std::vector<std::wstring> codes;
    for (const element& o : status.select_all(L"option")) {
      const std::wstring code = o.get_attribute(L"value", L"");
      codes.push_back(code);
      // -1 stands for no restriction and no order carries it, so it is tested on its own after the
      // loop.
      if (code == L"-1") continue;
      SCOPED_TRACE(qv::WideToUtf8(o.text()));
      EXPECT_TRUE(in::ChooseOption(status, json::value(std::stoi(code))));
      qvview::Pump();
      EXPECT_EQ(shown(),
                where([&](const element& r) { return r.get_attribute(L"data-TradeStatus", L"") == code; }));
      // Two empty lists would also be equal, so each code needs at least one order. Codes 2 and 5
      // are in none of the orders added above and have to come from orders 12 and 15.
      EXPECT_FALSE(shown().empty());
    }
    EXPECT_EQ(codes,
              (std::vector<std::wstring>{L"-1", L"0", L"1", L"2", L"4", L"5", L"8", L"9", L"10", L"11"}));
    EXPECT_TRUE(in::ChooseOption(status, json::value(-1)));
    qvview::Pump();
    EXPECT_EQ(shown(), Ids(w));

    struct Case {
      const char* name;
      std::function<void()> act;
      std::vector<int> shown;
    };
    // Orders without a g_trade_extend row count as not settled. Ranges include both ends: counts 2
    // to 3 keep order 41 with 3 and orders 43 and 44 with 2, and 99.99 to 120.5 keeps exactly the
    // orders with those two amounts. The nickname matches o'b against O'Brien, ignoring case.
    const Case cases[] = {
        {"settled",
         [&] { EXPECT_TRUE(in::ChooseOption(cell(L"bBalance").find_first(L"widget"), json::value(1))); },
         {12}},
        {"not settled",
         [&] { EXPECT_TRUE(in::ChooseOption(cell(L"bBalance").find_first(L"widget"), json::value(0))); },
         {47, 46, 45, 44, 43, 42, 41, 15}},
        {"one shop",
         [&] { EXPECT_TRUE(in::ChooseOption(cell(L"ShopID").find_first(L"widget"), json::value(12))); },
         {46, 44, 42, 15}},
        {"one carrier",
         [&] { EXPECT_TRUE(in::ChooseOption(cell(L"LogisticID").find_first(L"widget"), json::value(1))); },
         {43, 41}},
        {"invoice wanted", [&] { in::Check(cell(L"bInvoice").find_first(L"input"), true); }, {43, 41}},
        {"no invoice wanted",
         [&] {
           // Switched on and then off, so that off is a choice made by the user and differs from
           // the untouched box, which does not filter.
           in::Check(cell(L"bInvoice").find_first(L"input"), true);
           in::Check(cell(L"bInvoice").find_first(L"input"), false);
         },
         {47, 46, 45, 44, 42, 15, 12}},
        {"goods count from 2 to 3",
         [&] {
           enter(L"SellSkuCount", 0, L"2");
           enter(L"SellSkuCount", 1, L"3");
         },
         {44, 43, 41}},
        {"received amount range",
         [&] {
           enter(L"RcvTotal", 0, L"99.99");
           enter(L"RcvTotal", 1, L"120.5");
         },
         {43, 42}},
        {"nickname text in any case", [&] { enter(L"NickName", 0, L"o'b"); }, {42, 15}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Filters of several cells would combine, so every case begins with a cleared row, and the
      // check that follows confirms that all orders are back.
      EXPECT_TRUE(row.xcall("clear", {}));
      qvview::Pump();
      EXPECT_EQ(shown(), Ids(w));
      c.act();
      qvview::Pump();
      EXPECT_EQ(shown(), c.shown);
    }
    // The choices name only active shops and carriers, by the names the cells show.
    std::vector<std::wstring> shops, carriers;
    // The shop choice is not limited to the login's distributor: 总店 and 海港店 are offered as well.
    // The blocked shop 13 and carrier 3 are missing.
    for (const element& o : cell(L"ShopID").select_all(L"option")) shops.push_back(o.text());
    for (const element& o : cell(L"LogisticID").select_all(L"option")) carriers.push_back(o.text());
    EXPECT_EQ(shops, (std::vector<std::wstring>{L"全部", L"总店", L"星河淘宝", L"星河京东", L"海港店"}));
    EXPECT_EQ(carriers, (std::vector<std::wstring>{L"全部", L"顺丰", L"中通"}));
    EXPECT_TRUE(cell(L"LogisticID").find_first(L"widget.dd_search"));
    EXPECT_EQ(Row(w, 42).find_first(L"[field=LogisticID]").text(), L"中通");
    // This column has no filter, yet its cell must exist to keep the positions in line with the
    // header.
    EXPECT_FALSE(cell(L"bPrintInvoice").find_first(L"input, widget"));
    // A new page of the list keeps the row and its inputs.
    in::Click(Find(w, L"#btn_all_trades"));
    qvview::Pump();
    // Compares the element itself, not its content: a rebuilt row would lose what had been
    // entered.
    EXPECT_EQ(list.find_first(L":root > tr.filter"), row);
  });
}

// The goods tab remembers the order it was read for in its loaded attribute, and these steps show
// when that is reused and when it is read again.
TEST_F(DistriTradeQueryTest, DetailTabsReadOncePerOrderAndTheImportLeavesTheSharedTable) {
  Open([&](htmlayout::CCoolWindow* w) {
    std::size_t at = RequestCount();
    EXPECT_TRUE(in::Click(Row(w, 12)));
    qvview::Pump();
    // Ctrl+clicks choose the row anew each time (off, then on again).
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(in::Click(Row(w, 12), htmlayout::CONTROL_KEY_PRESSED));
      qvview::Pump();
    }
    // Three selections of order 12 led to one read.
    EXPECT_EQ(CountSince(at, "FROM V_TradeGoodsList vg WHERE vg.TradeID"), 1u);
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno", L""), L"AB_1");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno2", L""), L"TB-12");
    EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L""), L"12");
    // The log tab reads when shown, for the checked order.
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_log]")));
    qvview::Pump();
    // Counted from before the first click on the order, so this also shows that selecting the
    // order did not read the log in advance.
    EXPECT_EQ(CountSince(at, "FROM g_trade_log"), 1u);
    // Back to the goods tab, so that it is the one shown when the order is clicked again after the
    // search.
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_goods]")));
    qvview::Pump();
    // A new search makes the same order read again.
    Search(w, 2, L"AB_1");
    // Counting restarts after the search, so the one read found below belongs to the new click.
    at = RequestCount();
    EXPECT_TRUE(in::Click(Row(w, 12)));
    qvview::Pump();
    EXPECT_EQ(CountSince(at, "FROM V_TradeGoodsList vg WHERE vg.TradeID"), 1u);
    // The import asks first; declined, it sent nothing, and never empties the table.
    at = RequestCount();
    boxes_.ExpectMessageBox(win::IDNO);
    in::Click(Find(w, L"#btn_import"));
    qvview::Pump();
    EXPECT_EQ(CountSince(at, "g_temp_import_trade"), 0u);
  });
}

}  // namespace
}  // namespace qvtest
