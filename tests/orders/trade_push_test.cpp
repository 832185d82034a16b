// The outer-system push window over the dti test peer (SQLite): the start list and
// the attached goods lines, the keyword searches and quick filters with the keys and
// values they bind, the condition panel's filter text and named values with its
// refusals, push and manual mark of the first checked order, and the menu item.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/export_fixture.h"
#include "tests/shell/main_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Interface 1 (type 0) serves warehouse 5, interface 2 (type 1) warehouse 6. Listed:
// 1 (awaiting) and 2 (failed); 3 pushed, 4 marked, 5 in the type-1 warehouse, 6 not
// completed, 7 in a warehouse without interface.
const char* kPushTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255) DEFAULT '',
  TradeStatus INT DEFAULT 11, OuterTradeStatus INT DEFAULT 0, OuterTradeNO2 VARCHAR(255) DEFAULT '',
  CheckMsg VARCHAR(255) DEFAULT '', HandleDays INT DEFAULT 0, NickName VARCHAR(255) DEFAULT '',
  ShopID INT DEFAULT 1, ShopName VARCHAR(255) DEFAULT '', WarehouseID INT DEFAULT 5, SndTo VARCHAR(255) DEFAULT '',
  CusArea VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '',
  GoodsTotal DECIMAL DEFAULT 0, PostageTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0,
  RcvTotal DECIMAL DEFAULT 0, TradeFrom VARCHAR(255) DEFAULT '1', LogisticID INT DEFAULT 0,
  LogisticName VARCHAR(255) DEFAULT '', CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '',
  AppendRemark VARCHAR(255) DEFAULT '', TradeFlagID INT DEFAULT 0, RemarkFlag INT DEFAULT 0,
  bFreezed INT DEFAULT 0, CheckoutOperatorID INT DEFAULT 0, RefundStatus INT DEFAULT 0, ChargeType INT DEFAULT 1,
  bInvoice INT DEFAULT 0, PayTime DATETIME, GoodsTypeCount DECIMAL DEFAULT 1, SellSkuCount DECIMAL DEFAULT 1,
  EstimateWeight DECIMAL DEFAULT 0);
create view V_TradeList3 as select *, GoodsTotal+PostageTotal-FavourableTotal as AllTotal from g_trade_tradelist;
create table g_cfg_interfacelist(InterfaceID INT, InterfaceType INT);
create table g_cfg_interfacewarehouse(InterfaceID INT, WarehouseID INT);
insert into g_cfg_interfacelist values(1, 0), (2, 1);
insert into g_cfg_interfacewarehouse values(1, 5), (2, 6);
create table V_TradeGoodsList(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT DEFAULT 1, SpecID INT DEFAULT 1,
  WareHouseID INT DEFAULT 5, SpecBarcode VARCHAR(255) DEFAULT '', TradeGoodsNO VARCHAR(255) DEFAULT '',
  TradeGoodsName VARCHAR(255) DEFAULT '', GoodsName2 VARCHAR(255) DEFAULT '', PlatGoodsName VARCHAR(255) DEFAULT '',
  PlatSpecName VARCHAR(255) DEFAULT '', TradeSpecCode VARCHAR(255) DEFAULT '', TradeSpecName VARCHAR(255) DEFAULT '',
  SellCount DECIMAL DEFAULT 1, SellPrice DECIMAL DEFAULT 10, DiscountMoney DECIMAL DEFAULT 0,
  SellTotal DECIMAL DEFAULT 10, PurchaseCount DECIMAL DEFAULT 0, SndCount DECIMAL DEFAULT 0,
  Remark VARCHAR(255) DEFAULT '', bSplitFit INT DEFAULT 0, bGift INT DEFAULT 0);
create table g_stock_spec(SpecID INT, WarehouseID INT, Stock DECIMAL, OrderCount DECIMAL, SndCount DECIMAL,
  OnwayCount DECIMAL);
create table V_TradeBarCodeList(TradeID INT, BarCode VARCHAR(255));
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, TradeGoodsNO VARCHAR(255),
  TradeGoodsName VARCHAR(255), PlatGoodsName VARCHAR(255) DEFAULT '');
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsName VARCHAR(255), GoodsName2 VARCHAR(255) DEFAULT '');
insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2, OuterTradeStatus, CheckMsg, HandleDays, NickName, ShopID,
  Adr, Tel, CustomerRemark)
  values(1, 'P_1', 'TB''1', 0, '', 0, 'li ming', 1, '北京 朝阳区', '13800000001', '快'),
        (2, 'P2', 'TB-2', 1, '仓库编码不存在', 5, 'wang', 2, '上海', '13900000002', '');
insert into g_trade_tradelist(TradeID, TradeNO, OuterTradeStatus) values(3, 'P3', 2), (4, 'P4', 3);
insert into g_trade_tradelist(TradeID, TradeNO, WarehouseID) values(5, 'P5', 6), (7, 'P7', 7);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(6, 'P6', 5);
insert into V_TradeGoodsList(TradeID, SpecID, TradeGoodsNO, TradeGoodsName, SellCount) values
  (1, 1, 'G1', '保温杯', 2), (1, 2, 'G2', '杯套', 1), (2, 3, 'G3', '水壶', 1);
insert into g_stock_spec values(1, 5, 10, 3, 2, 4);
insert into g_trade_goodslist(TradeID, GoodsID, TradeGoodsNO, TradeGoodsName) values
  (1, 1, 'G1', '保温杯'), (2, 3, 'G3', '水壶'), (6, 1, 'G1', '保温杯');
insert into g_goods_goodslist values(1, '保温杯', ''), (3, '水壶', '');
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), ShopType INT DEFAULT 1, bBlockUp INT DEFAULT 0,
  OrderPos INT DEFAULT 0);
insert into g_cfg_shoplist(ShopID, ShopName) values(1, '一店'), (2, '二店');
drop table g_cfg_warehouselist;
create table g_cfg_warehouselist(WarehouseID INT, WarehouseName VARCHAR(255), bBlockUp INT DEFAULT 0,
  WarehouseType INT DEFAULT 0, OrderPos INT DEFAULT 0);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, bBlockUp) values(5, '接口仓', 0), (6, '其他接口仓', 0);
insert into g_cfg_logisticlist(LogisticID, LogisticName, bBlockUp) values(1, '顺丰', 0), (2, '中通', 0);
insert into g_cfg_recordflag values(3, '#ff0000', '加急', 2), (4, '#00ff00', '赠品', 2);
)";

// Fixture for the push window's tests. SetUp builds the tables and the session, Open runs the real
// window, and the static helpers act on it from inside the callback given to Open. They take the
// window pointer as an argument and keep nothing between calls, so a test may mix them freely.
class TradePushTest : public RequestTrailTest {
 protected:
  void SetUp() override {
    // The base comes first. The script drops g_trade_tradelist, g_goods_goodslist and
    // g_cfg_warehouselist without "if exists", and inserts into g_cfg_logisticlist and
    // g_cfg_recordflag without creating them, so all five tables must be there before it runs.
    RequestTrailTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kPushTables);
    LogIn(9);
    // The local configuration gets its own SQLite file in the test's temporary folder, so settings
    // saved by one test do not reach the next.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  void TearDown() override {
    // Closed while dir_ still exists: the folder is a member and goes only when the fixture object
    // is destroyed, after TearDown.
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }

  // Runs act inside the window. The callback is handed over before the modal call, because that
  // call does not return until the window has ended. Whatever a test checks after Open is
  // therefore checked with the window gone.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    InWindow("OuterSysTradePushWindow", act);
    RunWindowModalByName("OuterSysTradePushWindow", nullptr, nullptr, nullptr);
  }
  // The condition text between the joins and the statement's fixed conditions.
  static std::string FilterText(const std::string& sql) {
    // The trailing space belongs to the marker, so the text returned keeps the blank that starts
    // the condition itself. For a statement with "ciw.WarehouseID  WHERE vt3.TradeStatus=11   AND
    // cif.InterfaceType=0" the result is " WHERE vt3.TradeStatus=11  ". The comparisons are exact
    // to the blank.
    const std::string from = "vt3.WarehouseID=ciw.WarehouseID ";
    const std::size_t a = sql.find(from);
    // If the first marker is missing, a is npos; a find starting there gives npos too, so the one
    // test below covers both markers.
    const std::size_t b = sql.find(" AND cif.InterfaceType=0", a);
    // The whole statement goes into the result, so a failed comparison shows what was sent.
    if (a == std::string::npos || b == std::string::npos) return "<no filter in: " + sql + ">";
    return sql.substr(a + from.size(), b - a - from.size());
  }
  // The ids in the order shown. Tests rely on that order: the start list gives {2, 1}, a search or
  // panel filter sorted by push state gives {1, 2}. Rows without rec_id, and rows nested deeper
  // than the list's direct children, are left out.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // Finds a row by its order id, not by its position: id 2 gives the selector #trade_list >
  // tr[rec_id="2"].
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, (L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // A missing cell gives a marker text instead of an empty one, so it cannot be mistaken for a
  // cell that is blank.
  static std::wstring Cell(htmlayout::CCoolWindow* w, int id, const wchar_t* field) {
    const element cell = Row(w, id).find_first((std::wstring(L"[field=") + field + L"]").c_str());
    return cell ? cell.text() : L"<no cell>";
  }
  // A fatal assertion leaves only the function it stands in. If the row is missing, the click is
  // skipped and the calling test goes on.
  static void ClickRow(htmlayout::CCoolWindow* w, int id) {
    ASSERT_TRUE(Row(w, id)) << id;
    in::Click(Row(w, id).find_first(L"[field=Adr]"));
    qvview::Pump();
  }
  // Clicks, then pumps the messages, so that work the click has posted is done before the caller
  // looks at the requests or the list.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Type 0 leaves the search type as it stands, which right after opening means none chosen. The
  // keyword is replaced in either case.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    if (type) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    }
    in::SetEditValue(Find(w, L"#search_keyword"), text);
    Press(w, L"#btn_search");
  }
  // Brings the tree's left tab to the front first, as a user does.
  static void ChooseInTree(htmlayout::CCoolWindow* w, const wchar_t* tree, int value) {
    // The tree's parent element carries the panel name, and the tab to click is the one in
    // #left_tabs whose panel attribute has the same name.
    const element panel = Find(w, tree).parent();
    EXPECT_TRUE(in::Click(
        Find(w, (L"#left_tabs [panel=" + std::wstring(panel.get_attribute(L"name", L"")) + L"]").c_str())));
    // Nodes with child options are expanded first, so that an entry below a parent is reachable by
    // the click that follows.
    for (const element& o : Find(w, tree).select_all(L"option"))
      if (o.find_first(L":root > option")) o.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    EXPECT_TRUE(in::ChooseOption(Find(w, tree), json::value(value))) << value;
    qvview::Pump();
  }
  // Sets the check marks to exactly these rows. The order of ids has no effect: "first checked"
  // goes by the list, so with rows 2, 1 shown, {1, 2} and {2, 1} both make order 2 the first.
  static void CheckRows(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    // Marks from an earlier call are taken off first; otherwise they would still count as checked
    // orders.
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // Clicks the item by its id, without opening the menu first.
  static void MenuItem(htmlayout::CCoolWindow* w, const wchar_t* id) { Press(w, id); }

  // Holds the local configuration file and the exported CSV.
  TempDir dir_;
  // Replaces windows that the push window opens, here the order detail.
  StandInWindows standIns_;
};

TEST_F(TradePushTest, OpensOnOneCountAndOnePageAndReadsGoodsOnlyForAClickedOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"订单推送");
    // Newest id first. Orders 3 and 4 are out by their push state, 5 and 7 by their warehouse, 6
    // by its trade status.
    EXPECT_EQ(Ids(w), (std::vector<int>{2, 1}));
    EXPECT_EQ(Find(w, L"#total_count").text(), L"2");
    EXPECT_EQ(Cell(w, 2, L"OuterTradeStatus"), L"推送失败");
    EXPECT_EQ(Cell(w, 2, L"CheckMsg"), L"仓库编码不存在");
    EXPECT_EQ(Cell(w, 1, L"OuterTradeStatus"), L"待推送");
    // Exactly two list requests for opening: one for the total, one for the page.
    EXPECT_EQ(SentSince(0, "FROM g_cfg_interfacelist"), 2u);
    EXPECT_EQ(SentSince(0, "V_TradeGoodsList"), 0u);

    // The request count serves as a bookmark: the "since" helpers then look only at what was sent
    // after it.
    const std::size_t at = RequestCount();
    ClickRow(w, 1);
    const DtiRequest goods = LastSince(at, "FROM V_TradeGoodsList");
    // A bound value is written as name=value. Here, and in the searches, the name part is empty;
    // the condition panel's values carry names.
    EXPECT_EQ(Values(goods), (std::vector<std::string>{"=1"}));
    // Figures for the first line, spec 1 in warehouse 5: stock 10, ordered 3, sent 2, on the way
    // 4. 10 - 3 - 2 = 5; the 4 on the way are not added.
    const element list = Find(w, L"#goods_list");
    // The second line, G2, has no row in g_stock_spec and must still be listed.
    ASSERT_EQ(list.select_all(L"tr[rec_id]").size(), 2u);
    EXPECT_EQ(list.select_all(L"tr[rec_id]")[0].find_first(L"[field=SeqNO]").text(), L"1");
    EXPECT_EQ(list.select_all(L"tr[rec_id]")[1].find_first(L"[field=SeqNO]").text(), L"2");
    // Stock less what is ordered and sent; the counts without a needless fraction.
    EXPECT_EQ(list.select_all(L"tr[rec_id]")[0].find_first(L"[field=RemainderOrderCount]").text(), L"5");
    EXPECT_EQ(list.select_all(L"tr[rec_id]")[0].find_first(L"[field=SellCount]").text(), L"2");
  });
}

// Runs each search type in one window, one after the other, and compares the condition, the bound
// value and the rows found.
TEST_F(TradePushTest, SearchesBindTheirKeyAndValue) {
  struct Case {
    // The option value chosen in #sel_search_type.
    int type;
    std::wstring keyword;
    const char* condition;  // null: nothing bound
    // The value after trimming, splitting into words and escaping, with the "=" that Values puts
    // before it.
    std::string value;
    std::vector<int> ids;
  };
  // Types 1, 9, 11 and 12 compare with "=", so the keyword is trimmed but "%", "_" and the
  // backslash stay as typed. The others use LIKE: each blank between words, the full-width one
  // included, becomes "%", and a typed "%", "_" or backslash gets a backslash before it, so "50%"
  // is bound as %50\%%. Type 2 has no leading "%" and so matches from the start of the name; the
  // other LIKE types match anywhere.
  const Case cases[] = {
      {1, L" P_1 ", "vt3.TradeNO=:TradeNO", "=P_1", {1}},
      {1, L"P%", "vt3.TradeNO=:TradeNO", "=P%", {}},
      // Two words: the first, "%", the second and "%"; "_" taken literally.
      {2, L"li ming", "vt3.NickName LIKE :NickName", "=li%ming%", {1}},
      {2, L"l_", "vt3.NickName LIKE :NickName", "=l\\_%", {}},
      // A quote is bound once, as typed.
      {3, L"TB'1", "vt3.TradeNO2 LIKE :TradeNO2", "=%TB'1%", {1}},
      {4, L"北京 朝阳", "vt3.Adr LIKE :Adr", "=%北京%朝阳%", {1}},
      {4, L"北京\x3000朝阳", "vt3.Adr LIKE :Adr", "=%北京%朝阳%", {1}},
      {5, L"1380", "vt3.Tel LIKE :Tel", "=%1380%", {1}},
      {6, L"快", "vt3.CustomerRemark LIKE :CustomerRemark", "=%快%", {1}},
      {7, L"50%", "vt3.Remark LIKE :Remark", "=%50\\%%", {}},
      {8, L"a\\b", "vt3.AppendRemark LIKE :AppendRemark", "=%a\\\\b%", {}},
      {9, L"G3", "TradeGoodsNO=:TradeGoodsNO", "=G3", {2}},
      {10, L"杯 套", "TradeGoodsName LIKE :TradeGoodsName", "=%杯%套%", {1}},
      {11, L"69'01", "SpecBarcode=:SpecBarcode", "=69'01", {}},
      // The barcode as typed, backslash and all.
      {12, L"69\\01", "BarCode=:BarCode", "=69\\01", {}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    // No search type chosen: nothing happens, without a message.
    std::size_t at = RequestCount();
    Search(w, 0, L"P2");
    // The count covers all requests, so not even a lookup may be sent.
    EXPECT_EQ(RequestCount(), at);

    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.keyword));
      // A new bookmark for each case; without it LastSince could return the request of the case
      // before.
      at = RequestCount();
      Search(w, c.type, c.keyword);
      // LastSince takes the latest list request, the one that must carry the sort order checked
      // below.
      const DtiRequest r = LastSince(at, "FROM g_cfg_interfacelist");
      EXPECT_NE(r.sql.find(c.condition), std::string::npos) << r.sql;
      EXPECT_NE(r.sql.find("ORDER BY vt3.OuterTradeStatus"), std::string::npos);
      EXPECT_EQ(Values(r), (std::vector<std::string>{c.value}));
      EXPECT_EQ(Ids(w), c.ids);
    }

    // An empty keyword says so and binds nothing.
    at = RequestCount();
    // The expected box is announced before the click, because it opens while the click is being
    // handled.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入查询关键字!");
    // Two blanks count as an empty keyword: the trimming comes before the check.
    Search(w, 1, L"  ");
    EXPECT_EQ(RequestCount(), at);

    // "取消搜索" shows the start list again and keeps the keyword.
    Search(w, 1, L"P2");
    EXPECT_EQ(Ids(w), (std::vector<int>{2}));
    Press(w, L"#btn_search_cancel");
    EXPECT_EQ(Ids(w), (std::vector<int>{2, 1}));
    EXPECT_EQ(GetCtrlText(w, "#search_keyword", L""), L"P2");

    // A failing search says so.
    FailWhen("vt3.TradeNO=:TradeNO");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"搜索出错！");
    Search(w, 1, L"P2");
    FailWhen("");
  });
}

// Chooses entries in the four trees of the left tabs and checks that each builds its own condition
// instead of adding to the search before it.
TEST_F(TradePushTest, QuickFiltersReplaceTheListWithTheirStatement) {
  struct Case {
    const wchar_t* tree;
    // The option's value in the tree, not its position.
    int value;
    const char* condition;  // null: nothing bound
    // Empty for conditions with their numbers written into the statement; the status entries bind
    // theirs.
    std::vector<std::string> values;
    std::vector<int> ids;
  };
  // The rows follow from the seed data: order 1 has HandleDays 0 and a customer remark, order 2
  // has HandleDays 5 and none. So entry 1 (=0) finds order 1, entry 5 (>=3) finds order 2, and
  // entry 8 (>30) finds neither. Value 0 in the time and shop trees leads back to the start list
  // with its own sort order.
  const Case cases[] = {
      {L"#trade_filter_time", 1, "vt3.HandleDays=0 ORDER BY vt3.OuterTradeStatus", {}, {1}},
      {L"#trade_filter_time", 5, "vt3.HandleDays>=3", {}, {2}},
      {L"#trade_filter_time", 8, "vt3.HandleDays>30", {}, {}},
      {L"#trade_filter_time", 0, "vt3.OuterTradeStatus<2 ORDER BY vt3.TradeID DESC", {}, {2, 1}},
      {L"#trade_filter_type", 222, "IFNULL(vt3.CustomerRemark,'')<>'' AND IFNULL(vt3.Remark,'')=''", {}, {1}},
      {L"#trade_filter_type", 21, "IFNULL(vt3.CustomerRemark,'')='' AND IFNULL(vt3.Remark,'')=''", {}, {2}},
      {L"#trade_filter_type", 27, "vt3.ChargeType=4", {}, {}},
      {L"#trade_filter_type", 29, "vt3.bInvoice=1", {}, {}},
      // The parent node "其他" binds nothing.
      {L"#trade_filter_type", 2, nullptr, {}, {}},
      {L"#trade_filter_shop", 0, "vt3.OuterTradeStatus<2 ORDER BY vt3.TradeID DESC", {}, {2, 1}},
      {L"#trade_filter_status", 1, "vt3.OuterTradeStatus=:OuterTradeStatus", {"=1"}, {2}},
      {L"#trade_filter_status", 0, "vt3.OuterTradeStatus=:OuterTradeStatus", {"=0"}, {1}},
      // "全部" is the start list: states 2 and 3 never show.
      {L"#trade_filter_status", -1, "vt3.OuterTradeStatus<2 ORDER BY vt3.TradeID DESC", {}, {2, 1}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << qv::WideToUtf8(c.tree) << " " << c.value);
      // Each filter replaces a search.
      Search(w, 1, L"P2");
      // Taken after the search, so that only requests caused by the choice in the tree are looked
      // at.
      const std::size_t at = RequestCount();
      ChooseInTree(w, c.tree, c.value);
      if (!c.condition) {
        EXPECT_EQ(SentSince(at, "FROM g_cfg_interfacelist"), 0u);
        // The search result for P2 is still shown, so the parent node has neither bound anything
        // nor emptied the list.
        EXPECT_EQ(Ids(w), (std::vector<int>{2}));
        continue;
      }
      const DtiRequest r = LastSince(at, "FROM g_cfg_interfacelist");
      EXPECT_NE(r.sql.find(c.condition), std::string::npos) << r.sql;
      EXPECT_EQ(Values(r), c.values);
      EXPECT_EQ(Ids(w), c.ids);
    }
    // A shop binds its id.
    const std::size_t at = RequestCount();
    // Kept out of the table because the condition and the value are both found by the parameter's
    // name.
    ChooseInTree(w, L"#trade_filter_shop", 2);
    EXPECT_EQ(Values(LastSince(at, "vt3.ShopID=:ShopID")), (std::vector<std::string>{"=2"}));
    EXPECT_EQ(Ids(w), (std::vector<int>{2}));
  });
}

// The panel's controls as a user fills them; dates and check lists are set by code,
// as their widgets are.
struct PushPanel {
  // Borrowed from the callback given to Open; valid only while the window runs.
  htmlayout::CCoolWindow* w;
  // Returns the panel so that calls can be chained. The checks here are EXPECT, since a fatal
  // ASSERT cannot stand in a function that returns a value.
  PushPanel& Text(const wchar_t* sel, const std::wstring& text) {
    EXPECT_TRUE(in::SetEditValue(Find(w, sel), text)) << qv::WideToUtf8(sel);
    return *this;
  }
  // Picks by option value, through the input helper, so the window sees a choice as from a user;
  // the remark boxes depend on that.
  PushPanel& Choose(const wchar_t* sel, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, sel), json::value(value))) << qv::WideToUtf8(sel) << " " << value;
    return *this;
  }
  // Writes the value attribute directly, for the date and time widgets.
  PushPanel& Attr(const wchar_t* sel, const wchar_t* value) {
    Find(w, sel).set_attribute(L"value", value);
    return *this;
  }
  // Takes the checked ids as a JSON array, for example "[3,4]".
  PushPanel& Checks(const wchar_t* sel, const char* ids) {
    Find(w, sel).set_value(json::value::parse_json(ids));
    return *this;
  }
};

// Fills the panel one condition at a time and compares the complete filter text, blanks included,
// then the named values and the rows.
TEST_F(TradePushTest, ConditionPanelBuildsItsFilterTextWithBoundValues) {
  // The blank marks the place of the remark condition. Flags, address, source, shops, warehouses,
  // goods and pay time come before it; counts, weight, cash on delivery and invoice come after it.
  // The two remark cases have their own text in that place.
  const std::string base = " WHERE vt3.TradeStatus=11 ", blank = " ";
  // Joined only for a contained goods name; the excluded name and the goods number are turned into
  // order ids by lookups of their own.
  const std::string join = " LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt3.TradeID ";
  using Fill = std::function<void(PushPanel&)>;
  struct Case {
    const char* what;
    // Fills the controls after the reset and before the filter button is pressed.
    Fill fill;
    std::string text;  // the filter text; empty: nothing bound
    std::vector<std::string> values;
    std::vector<int> ids;
    const wchar_t* message = nullptr;  // shown instead of binding
    bool cleared = false;              // both lists emptied instead of binding
  };
  // The three ranges share one rule, with an empty box as 0: 0-3 gives BETWEEN 0 AND 3, 2-0 gives
  // >=2, since a maximum of 0 means no limit, 1-1 gives =1, and 3-2 is refused with a message.
  // Weights that do not parse count as empty. A lookup without a hit differs by field: for the
  // excluded name the condition is dropped, for the goods number both lists are emptied, as no
  // order can match.
  const Case cases[] = {
      {"all empty", [](PushPanel&) {}, base + blank, {}, {1, 2}},
      {"kinds 0-3", [](PushPanel& p) { p.Text(L"#goods_type_count_max", L"3"); },
       base + blank + " AND vt3.GoodsTypeCount BETWEEN 0 AND 3", {}, {1, 2}},
      {"kinds 2-0", [](PushPanel& p) { p.Text(L"#goods_type_count_min", L"2"); },
       base + blank + " AND vt3.GoodsTypeCount>=2", {}, {}},
      {"kinds 3-2", [](PushPanel& p) { p.Text(L"#goods_type_count_min", L"3").Text(L"#goods_type_count_max", L"2"); },
       "", {}, {2, 1}, L"填写货品种类数区间有误!"},
      {"pieces 1-1",
       [](PushPanel& p) { p.Text(L"#goods_total_count_min", L"1").Text(L"#goods_total_count_max", L"1"); },
       base + blank + " AND vt3.SellSkuCount=1", {}, {1, 2}},
      {"pieces 5-4",
       [](PushPanel& p) { p.Text(L"#goods_total_count_min", L"5").Text(L"#goods_total_count_max", L"4"); }, "", {},
       {2, 1}, L"填写货品总数区间有误!"},
      {"weights 0-1.5", [](PushPanel& p) { p.Text(L"#es_weight_max", L"1.5"); },
       base + blank + " AND vt3.EstimateWeight BETWEEN 0 AND 1.5", {}, {1, 2}},
      {"weights that do not parse", [](PushPanel& p) { p.Text(L"#es_weight_min", L"1..5").Text(L"#es_weight_max", L"."); },
       base + blank, {}, {1, 2}},
      {"weights 2-1.5", [](PushPanel& p) { p.Text(L"#es_weight_min", L"2").Text(L"#es_weight_max", L"1.5"); }, "", {},
       {2, 1}, L"填写重量区间有误!"},
      {"flag state 1 without flags", [](PushPanel& p) { p.Choose(L"#flag_state", 1); },
       base + " AND vt3.TradeFlagID >0" + blank, {}, {}},
      {"flag state 1 with flags", [](PushPanel& p) { p.Choose(L"#flag_state", 1).Checks(L"#flag_content", "[3,4]"); },
       base + " AND vt3.TradeFlagID IN (3,4)" + blank, {}, {}},
      {"flag state 0", [](PushPanel& p) { p.Choose(L"#flag_state", 0); }, base + " AND vt3.TradeFlagID =0" + blank, {},
       {1, 2}},
      {"cash on delivery no", [](PushPanel& p) { p.Choose(L"#sel_filter_cod", -1); },
       base + blank + " AND vt3.ChargeType<>4 ", {}, {1, 2}},
      {"cash on delivery yes", [](PushPanel& p) { p.Choose(L"#sel_filter_cod", 1); },
       base + blank + " AND vt3.ChargeType=4 ", {}, {}},
      {"invoice no", [](PushPanel& p) { p.Choose(L"#sel_invoice", 2); }, base + blank + " AND vt3.bInvoice=0 ", {},
       {1, 2}},
      {"no remark", [](PushPanel& p) { p.Choose(L"#sel_remark", 0); },
       base + "  AND ((CustomerRemark IS NULL OR CustomerRemark=:NoText1) AND (vt3.Remark IS NULL OR "
              "vt3.Remark=:NoText2)) ",
       {"NoText1=", "NoText2="}, {2}},
      {"customer remark only, containing",
       [](PushPanel& p) { p.Choose(L"#sel_remark", 1).Text(L"#edit_customer_remark", L"快"); },
       base + " AND  ((CustomerRemark IS NOT NULL AND CustomerRemark<>:NoText1) AND (vt3.Remark IS  NULL OR "
              "vt3.Remark=:NoText2))    AND CustomerRemark LIKE :CustomerRemark",
       {"NoText1=", "NoText2=", "CustomerRemark=%快%"}, {1}},
      {"address with a quote", [](PushPanel& p) { p.Text(L"#edit_address", L" O'Brien_1 "); },
       base + " AND vt3.Adr LIKE :Address" + blank, {"Address=%O'Brien\\_1%"}, {}},
      {"order source, shops, warehouses, platform flag",
       [](PushPanel& p) {
         // The seeded orders all have source 1 and platform flag 0, so no row is found; the case
         // is about the order and form of the four conditions.
         p.Choose(L"#sel_tradefrom", 2).Checks(L"#sel_shoplist", "[1,2]").Checks(L"#sel_warehouselist", "[5]");
         p.Choose(L"#sel_remarkflag", 3);
       },
       base + " AND vt3.TradeFrom =2 AND vt3.ShopID IN (1,2) AND vt3.WarehouseID IN (5) AND RemarkFlag =3" + blank,
       {}, {}},
      {"contained goods name", [](PushPanel& p) { p.Text(L"#edt_have_goodsname", L"杯"); },
       join + base +
           " AND (vg.TradeGoodsName LIKE :HaveName1 OR vg.PlatGoodsName LIKE :HaveName2 OR vg.GoodsName2 LIKE "
           ":HaveName3)" + blank,
       {"HaveName1=%杯%", "HaveName2=%杯%", "HaveName3=%杯%"}, {1}},
      {"contained equals excluded",
       [](PushPanel& p) { p.Text(L"#edt_have_goodsname", L"杯").Text(L"#edt_nothave_goodsname", L" 杯"); }, "", {},
       {}, nullptr, true},
      {"excluded name of an order", [](PushPanel& p) { p.Text(L"#edt_nothave_goodsname", L"水壶"); },
       base + " AND vt3.TradeID NOT IN(2)" + blank, {}, {1}},
      {"excluded name of no order", [](PushPanel& p) { p.Text(L"#edt_nothave_goodsname", L"茶杯"); }, base + blank,
       {}, {1, 2}},
      // Order 6 holds G1 too but is not completed.
      {"goods number", [](PushPanel& p) { p.Text(L"#edt_filter_specbarcode", L"G1"); },
       base + " AND vt3.TradeID IN (1)" + blank, {}, {1}},
      {"goods number of no order", [](PushPanel& p) { p.Text(L"#edt_filter_specbarcode", L"G9"); }, "", {}, {},
       nullptr, true},
      {"begin at midnight binds the date alone", [](PushPanel& p) { p.Attr(L"#begin_date", L"2026-12-01"); },
       base + " AND vt3.PayTime >=:PayTimeBegin" + blank, {"PayTimeBegin=2026-12-01"}, {2}},
      {"begin with a time, end",
       [](PushPanel& p) {
         // Date and time are joined by one blank when a time is set; the end has none here, so its
         // date is bound alone.
         p.Attr(L"#begin_date", L"2026-12-01").Attr(L"#begin_time", L"10:30:00").Attr(L"#end_date", L"2026-12-05");
       },
       base + " AND vt3.PayTime BETWEEN :PayTimeBegin AND :PayTimeEnd" + blank,
       {"PayTimeBegin=2026-12-01 10:30:00", "PayTimeEnd=2026-12-05"}, {2}},
      {"end only", [](PushPanel& p) { p.Attr(L"#end_date", L"2026-12-05").Attr(L"#end_time", L"23:59:59"); },
       base + " AND vt3.PayTime <=:PayTimeEnd" + blank, {"PayTimeEnd=2026-12-05 23:59:59"}, {2}},
      {"a date that is none", [](PushPanel& p) { p.Attr(L"#begin_date", L"2026/12/01"); }, "", {}, {2, 1},
       L"时间格式不正确!"},
  };
  // Only order 2 gets a pay time. Order 1 keeps NULL, which meets no comparison, so the cases with
  // a valid date find order 2 alone.
  db_.Exec("update g_trade_tradelist set PayTime='2026-12-03 08:00:00' where TradeID=2");
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The panel and the list keep their state from case to case. The reset empties the controls,
      // the cancel button brings back the start list, and the click on order 1 fills the goods
      // list, so that a case can show whether it was emptied.
      Press(w, L"#btn_sort_reset");
      Press(w, L"#btn_search_cancel");
      ClickRow(w, 1);
      PushPanel panel{w};
      c.fill(panel);
      // Set after the fill and the row click, so what they sent is not taken for the filter's
      // request.
      const std::size_t at = RequestCount();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_sort");
      // With no matching request the result has an empty statement, which the next branch relies
      // on.
      const DtiRequest r = LastSince(at, "FROM g_cfg_interfacelist");
      if (c.text.empty()) {
        EXPECT_EQ(r.sql, "") << "nothing is bound";
        // After a refusal the goods of order 1 are still there; after a cleared case they are
        // gone.
        EXPECT_EQ(Find(w, L"#goods_list").select_all(L"tr[rec_id]").empty(), c.cleared);
        // {2, 1} shows that a refused filter left the start list alone; a filter that ran would
        // give {1, 2}.
        EXPECT_EQ(Ids(w), c.ids);
        continue;
      }
      EXPECT_EQ(FilterText(r.sql), c.text);
      EXPECT_NE(r.sql.find("ORDER BY vt3.OuterTradeStatus"), std::string::npos);
      EXPECT_EQ(Values(r), c.values);
      EXPECT_EQ(Ids(w), c.ids);
    }
  });
}

// Covers the two lookups made before the list is bound, then a failure of each lookup and of the
// bind.
TEST_F(TradePushTest, ConditionLookupsBindTheTypedTextsAndTheirFailuresAreTold) {
  const std::string base = " WHERE vt3.TradeStatus=11 ", blank = " ";
  Open([&](htmlayout::CCoolWindow* w) {
    PushPanel panel{w};
    // The excluded name's pattern, three times; the goods number as typed.
    std::size_t at = RequestCount();
    // Both fields are filled at once, so one press sends both lookups.
    panel.Text(L"#edt_nothave_goodsname", L"水_壶").Text(L"#edt_filter_specbarcode", L"G'1\\");
    Press(w, L"#btn_sort");
    // The excluded name is a LIKE pattern, so "_" is escaped. It is bound once for each of the
    // three name columns searched.
    EXPECT_EQ(Values(LastSince(at, "g.GoodsName2 LIKE :Name3")),
              (std::vector<std::string>{"=%水\\_壶%", "=%水\\_壶%", "=%水\\_壶%"}));
    // Compared with "=", so the quote and the backslash go out unchanged.
    EXPECT_EQ(Values(LastSince(at, "tg.TradeGoodsNO=:GoodsNO")), (std::vector<std::string>{"=G'1\\"}));
    Press(w, L"#btn_sort_reset");
    Press(w, L"#btn_search_cancel");

    // The excluded name's lookup fails: said, and the filter goes on without it.
    FailWhen("g.GoodsName2 LIKE :Name3");
    at = RequestCount();
    panel.Text(L"#edt_nothave_goodsname", L"水壶");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络异常!");
    Press(w, L"#btn_sort");
    // Nothing but the fixed start of the filter is left, so the failed exclusion added no
    // condition.
    EXPECT_EQ(FilterText(LastSince(at, "FROM g_cfg_interfacelist").sql), base + blank);
    Press(w, L"#btn_sort_reset");

    // The goods number's lookup fails: its text, and the list stays.
    FailWhen("tg.TradeGoodsNO=:GoodsNO");
    // Brings back the start list {2, 1}; the filter before left the rows sorted by push state, and
    // the check below needs a known order.
    Press(w, L"#btn_search_cancel");
    at = RequestCount();
    panel.Text(L"#edt_filter_specbarcode", L"G1");
    // The text of the failed request itself is shown, unlike the fixed message for the excluded
    // name.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"Table doesn't exist");
    Press(w, L"#btn_sort");
    // The press stops at the failed lookup, before the list request.
    EXPECT_EQ(SentSince(at, "FROM g_cfg_interfacelist"), 0u);
    EXPECT_EQ(Ids(w), (std::vector<int>{2, 1}));
    Press(w, L"#btn_sort_reset");

    // The bind itself fails.
    FailWhen(base);
    // A failed bind has its own message, different from the search's.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选失败！");
    Press(w, L"#btn_sort");
    FailWhen("");
  });
}

// Fills many kinds of control, resets them and then filters once, so that a value left behind
// without being visible would show up in the statement.
TEST_F(TradePushTest, ResetEmptiesThePanelWithoutBindingAndRemarkChoiceGatesTheBoxes) {
  Open([&](htmlayout::CCoolWindow* w) {
    PushPanel panel{w};
    panel.Text(L"#edit_address", L"北京").Text(L"#goods_type_count_min", L"2").Text(L"#es_weight_max", L"3");
    panel.Choose(L"#sel_filter_cod", 1).Choose(L"#sel_invoice", 2).Choose(L"#flag_state", 0);
    panel.Choose(L"#sel_tradefrom", 3).Checks(L"#sel_shoplist", "[1]");
    panel.Attr(L"#begin_date", L"2026-12-01").Attr(L"#begin_time", L"10:00:00").Attr(L"#end_date", L"2026-12-05");

    // "无备注" turns both remark boxes off and empties them; "只有客户备注" the service one.
    panel.Text(L"#edit_customer_remark", L"甲").Text(L"#edit_remark", L"乙");
    // Both texts were typed before this choice, so the empty box below shows that the choice
    // itself cleared it.
    panel.Choose(L"#sel_remark", 0);
    EXPECT_TRUE(Find(w, L"#edit_customer_remark").get_state(htmlayout::STATE_DISABLED));
    EXPECT_TRUE(Find(w, L"#edit_remark").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(GetCtrlText(w, "#edit_customer_remark", L""), L"");
    panel.Choose(L"#sel_remark", 1);
    EXPECT_FALSE(Find(w, L"#edit_customer_remark").get_state(htmlayout::STATE_DISABLED));
    EXPECT_TRUE(Find(w, L"#edit_remark").get_state(htmlayout::STATE_DISABLED));
    // Typed again, because the choice of no remark had emptied it and the reset needs something to
    // clear.
    panel.Text(L"#edit_customer_remark", L"甲");

    std::size_t at = RequestCount();
    Press(w, L"#btn_sort_reset");
    EXPECT_EQ(RequestCount(), at) << "the reset binds nothing";
    EXPECT_EQ(GetCtrlText(w, "#edit_address", L""), L"");
    EXPECT_EQ(GetCtrlText(w, "#edit_customer_remark", L""), L"");
    EXPECT_FALSE(Find(w, L"#edit_remark").get_state(htmlayout::STATE_DISABLED)) << "全部 again: both boxes on";
    EXPECT_EQ(GetCtrlText(w, "#begin_date", L""), L"");
    EXPECT_EQ(GetCtrlInt(w, "#sel_filter_cod", 9), 0) << "back to 全部, not 否";
    EXPECT_EQ(GetCtrlText(w, "#sel_shoplist", L""), L"");

    at = RequestCount();
    Press(w, L"#btn_sort");
    // The dates, the shop, the source and the ranges set above must leave no trace: just the fixed
    // start and the blank remain.
    EXPECT_EQ(FilterText(LastSince(at, "FROM g_cfg_interfacelist").sql), " WHERE vt3.TradeStatus=11  ");
    EXPECT_EQ(Ids(w), (std::vector<int>{1, 2})) << "ordered by push state";

    // "全部" has no entry: it does nothing.
    at = RequestCount();
    Press(w, L"#btn_show_all");
    EXPECT_EQ(RequestCount(), at);
  });
}

// Follows orders 1 and 2 through push and manual mark in one window. The steps build on each
// other: the marks change the table, so the list gets shorter towards the end.
TEST_F(TradePushTest, PushAndMarkActOnTheFirstCheckedOrderOnly) {
  // Stands in for the server's command with a SELECT that SQLite can run. The three "? IS NOT
  // NULL" tests take up the three values the call binds and still give one row. Flag 1 is a
  // refusal with its text in Msg, Flag 0 an acceptance.
  RewriteWhen("sys_ext_cmd",
              "SELECT 1 AS Flag, '仓库拒收' AS Msg WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL");
  Open([&](htmlayout::CCoolWindow* w) {
    // Nothing checked.
    CheckRows(w, {});
    for (const wchar_t* item : {L"#mnu_trade_push", L"#mun_trade_setsucc_push"}) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单");
      MenuItem(w, item);
    }

    // A refused push: the server's text, then the list is read again and keeps it.
    CheckRows(w, {1, 2});
    std::size_t at = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单推送失败:仓库拒收");
    MenuItem(w, L"#mnu_trade_push");
    // One command for two checked orders.
    EXPECT_EQ(SentSince(at, "sys_ext_cmd"), 1u);
    EXPECT_EQ(Values(LastSince(at, "sys_ext_cmd")), (std::vector<std::string>{"=interface", "=push_trade", "=2"}));
    // At least one, since reading the list again may take more than one request.
    EXPECT_GE(SentSince(at, "FROM g_cfg_interfacelist"), 1u);
    EXPECT_EQ(Ids(w), (std::vector<int>{2, 1}));

    // An accepted push says nothing.
    RewriteWhen("sys_ext_cmd",
                "SELECT 0 AS Flag, '推送成功' AS Msg WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL");
    // Order 1 alone, to show that the id sent follows the check marks.
    CheckRows(w, {1});
    at = RequestCount();
    MenuItem(w, L"#mnu_trade_push");
    // The order id is the last of the three values.
    EXPECT_EQ(Values(LastSince(at, "sys_ext_cmd")).back(), "=1");

    // The mark changes the first checked order only and leaves the row until the next bind.
    CheckRows(w, {2, 1});
    at = RequestCount();
    MenuItem(w, L"#mun_trade_setsucc_push");
    // State 3 and an empty message: the mark also clears the text of the earlier failed push.
    EXPECT_EQ(QueryText("select OuterTradeStatus || '/' || CheckMsg from g_trade_tradelist where TradeID=2"), "3/");
    EXPECT_EQ(QueryText("select OuterTradeStatus from g_trade_tradelist where TradeID=1"), "0");
    EXPECT_EQ(SentSince(at, "FROM g_cfg_interfacelist"), 0u);
    // The cell still has the old text, though the table already holds state 3.
    EXPECT_EQ(Cell(w, 2, L"OuterTradeStatus"), L"推送失败");
    // Choosing "全部" binds the start list anew, and order 2, now in state 3, drops out.
    ChooseInTree(w, L"#trade_filter_status", -1);
    EXPECT_EQ(Ids(w), (std::vector<int>{1}));

    // A failing mark shows the error's text.
    FailWhen("OuterTradeStatus=3");
    CheckRows(w, {1});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"Table doesn't exist");
    MenuItem(w, L"#mun_trade_setsucc_push");
    // Ended before the next step, so that the mark below reaches the table.
    FailWhen("");

    // A mark whose reply is lost is not sent again: said, and the list read again.
    DropWhen("OuterTradeStatus=3", true);
    CheckRows(w, {1});
    at = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
    MenuItem(w, L"#mun_trade_setsucc_push");
    // The update was carried out and just its reply lost, which is why a second sending is not
    // wanted.
    EXPECT_EQ(QueryText("select OuterTradeStatus from g_trade_tradelist where TradeID=1"), "3");
    // Counted from the start of the test, so a repeated sending would raise it to four.
    EXPECT_EQ(SentSince(0, "OuterTradeStatus=3"), 3u) << "the first mark, the failed one and the lost one";
    // Both orders are in state 3 by now. The empty list shows it was read again, since the earlier
    // successful mark had left its row in place.
    EXPECT_EQ(Ids(w), (std::vector<int>{}));
  });
}

TEST_F(TradePushTest, DoubleClickOpensTheOrderDetail) {
  int shown = 0;
  standIns_.Register("TradeDetailWindow", 1, [&](const StandInRun&, void* p) { shown = *static_cast<int*>(p); });
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::DoubleClick(Row(w, 2).find_first(L"[field=Adr]")));
    qvview::Pump();
  });
  // Checked after the window has ended; 0 would mean the detail never opened.
  EXPECT_EQ(shown, 2);
}

TEST_F(TradePushTest, ExportWritesTheListedOrdersWithTheirStateText) {
  const std::filesystem::path file = dir_.path() / "push.csv";
  Open([&](htmlayout::CCoolWindow* w) {
    // The column choice runs over the push window: it is the active window then.
    PostGuiTask([] {
      // The window object is read from the active window's user data, since the test has no
      // pointer of its own to the column choice.
      auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      // Makes sure the click goes to the column choice and not to the push window below. The
      // assertion leaves only this task.
      ASSERT_TRUE(d && GetWindowRegistryName(d) == "ExportFieldWindow");
      in::Click(Find(d, L"#btn_ok"));
    });
    // Both dialogs are announced before the export button is pressed, as they open during that
    // press.
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // Answered with No, so the test does not open the exported file in another program.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Press(w, L"#btn_export");
  });
  const std::string csv = ReadFileBytes(file);
  // The state is written as the text shown in the list, not as the number 1 stored for order 2.
  EXPECT_NE(csv.find("推送失败"), std::string::npos) << csv;
  EXPECT_NE(csv.find("仓库编码不存在"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("P3"), std::string::npos) << "pushed orders are not listed";
}

class TradePushMenuTest : public MainWindowFixture {};

TEST_F(TradePushMenuTest, TheOrderMenuOpensThePushWindowAsATab) {
  standIns.Register("OuterSysTradePushWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_trade #li_trade_push #li_m_trade_push").text(), L"订单推送");
  // Fatal, because without the click there is no run to look at below.
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_trade_push"));
  const auto runs = standIns.Runs();
  // Fatal as well: the next lines read the first entry.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "OuterSysTradePushWindow");
  // Opened from the menu the window is a tab in the main window, while the tests above run it
  // modally.
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"OuterSysTradePushWindow\"]").has_attribute(L"selected"));
}

}  // namespace
}  // namespace qvtest
