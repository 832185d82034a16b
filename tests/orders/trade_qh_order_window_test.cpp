// The futures order desk over the dti test peer with a SQLite file: what a row click
// and the detail tabs read (the tab switch marks its list loaded, a click does not).
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "services/basic_tools/current_user.h"
#include "platform/htmlayout/input.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

const char* kQhoTables = R"(
drop table if exists g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 10,
  OuterTradeStatus INT DEFAULT 0, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, CustomerID INT DEFAULT 1,
  TradeNO2 TEXT DEFAULT '', RegTime TEXT, TradeTime TEXT, ChkTime TEXT, PayTime TEXT, SndTo TEXT DEFAULT '',
  Tel TEXT DEFAULT '', Province TEXT DEFAULT '', City TEXT DEFAULT '', Adr TEXT DEFAULT '', GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, TradeFrom INT DEFAULT 1,
  TradeFlagID INT DEFAULT 0, LogisticID INT DEFAULT 0, PostID TEXT DEFAULT '', CustomerRemark TEXT DEFAULT '',
  Remark TEXT DEFAULT '', AppendRemark TEXT DEFAULT '', bFreezed INT DEFAULT 0, SellSkuCount DECIMAL DEFAULT 1,
  GoodsTypeCount INT DEFAULT 1, CheckoutOperatorID INT DEFAULT 0, bPrintExpress INT DEFAULT 0, ChargeType INT DEFAULT 1,
  RefundStatus INT DEFAULT 0);
drop table if exists g_cfg_shoplist;
create table g_cfg_shoplist(ShopID INT, ShopName TEXT);
insert into g_cfg_shoplist values(1, '期货店');
drop table if exists g_customer_customerlist;
create table g_customer_customerlist(CustomerID INT, NickName TEXT, QQ TEXT DEFAULT '', EMail TEXT DEFAULT '');
insert into g_customer_customerlist(CustomerID, NickName) values(1, 'buyer_qh');
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '期货仓', 10), (2, '主仓', 1);
drop table if exists g_trade_goodslist;
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, TradeGoodsNO TEXT,
  TradeGoodsName TEXT, TradeSpecCode TEXT DEFAULT '', TradeSpecName TEXT, SellCount DECIMAL, SellPrice DECIMAL,
  DiscountMoney DECIMAL DEFAULT 0, Remark TEXT DEFAULT '');
drop table if exists g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecBarcode TEXT);
drop table if exists g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsName2 TEXT);
drop table if exists g_cfg_recordflag;
create table g_cfg_recordflag(FlagID INT, FlagName TEXT, BgColor TEXT, FlagType INT);
insert into g_cfg_recordflag values(4, '新品', '#99FF99', 2);
drop table if exists g_sys_userlist;
create table g_sys_userlist(Uid INT, UserName TEXT);
insert into g_sys_userlist values(9, 'clerk');
drop table if exists g_trade_log;
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT, Type INT DEFAULT 0,
  LogTime TEXT DEFAULT '2026-12-20 09:00:00');
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, CustomerRemark, TradeFlagID) values
  (300, 'Q300', '2026-12-20 08:00:00', '要快', 4), (301, 'Q301', '2026-12-20 09:00:00', '', 0);
insert into g_trade_tradelist(TradeID, TradeNO, WarehouseID) values(302, 'Q302', 2);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(303, 'Q303', 8);
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount, SellPrice,
  DiscountMoney) values(300, 1, 101, 'G1', '羽绒服', 'L', 2, 50, 10);
insert into g_trade_log(TradeID, OperatorID, LogDetail, Type) values(300, 9, '加急', 1), (300, 9, '审核', 0);
)";

class TradeQhOrderWindowTest : public RequestTrailTest {
 protected:
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kQhoTables);
    LogIn(9);
  }
  void Open(WindowStep act) {
    InWindowClosedByHandle("TradeQhOrderWindow", std::move(act));
    RunWindowModalByName("TradeQhOrderWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, L"#trade_list").find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  static void ClickRow(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(w, id);
    ASSERT_TRUE(row) << id;
    ASSERT_TRUE(in::Click(row.find_first(L"[field=Adr]")));
    qvview::Pump();
  }
  static void Tab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    ASSERT_TRUE(in::Click(Find(w, (std::wstring(L"#bottom_tabinfo .strip > [panel=") + panel + L"]").c_str())));
    qvview::Pump();
  }
};

TEST_F(TradeQhOrderWindowTest, OnlyFuturesOrdersAreListedNewestReviewFirst) {
  Open([&](htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> ids;
    for (const element& r : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      ids.push_back(r.get_attribute(L"rec_id", L""));
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"301", L"300"}));  // 302 another warehouse, 303 shipped
  });
}

TEST_F(TradeQhOrderWindowTest, AClickReadsTheCurrentTabAndATabSwitchReadsOncePerOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    const std::size_t mark = Requests().size();
    const auto goodsReads = [&] { return SentSince(mark, "FROM g_trade_goodslist tg"); };
    const auto noteReads = [&] { return SentSince(mark, "tl.Type=1 ORDER BY"); };
    Tab(w, L"tab_note");  // no order chosen yet: nothing is read
    EXPECT_EQ(noteReads(), 0u);
    ClickRow(w, 300);
    EXPECT_EQ(noteReads(), 1u);
    EXPECT_EQ(goodsReads(), 0u);
    EXPECT_EQ(Find(w, L"#trade_notelist").select_all(L":root > tr:not(.header)").size(), 1u);
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");
    EXPECT_EQ(GetCtrlText(w, "#customer_remark"), L"要快");
    // The flag drop-down shows the order's flag without changing any order.
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 4);
    EXPECT_EQ(SentSince(mark, "SP_TRADES_MODIFY_BATCH"), 0u);
    Tab(w, L"tab_goods");
    EXPECT_EQ(goodsReads(), 1u);
    Tab(w, L"tab_note");  // the click did not mark the notes loaded
    EXPECT_EQ(noteReads(), 2u);
    Tab(w, L"tab_goods");
    EXPECT_EQ(goodsReads(), 1u);
    const element line = Find(w, L"#tradegoods_list").find_first(L":root > tr[rec_id], :root > tr:not(.header)");
    ASSERT_TRUE(line);
    EXPECT_EQ(GetElemText(line, "[field=SellTotal]").substr(0, 2), L"90");  // 2 x 50 - 10
    // An order without notes shows 0 in the plain style.
    ClickRow(w, 301);
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"0");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"");
  });
}

TEST_F(TradeQhOrderWindowTest, ResetEmptiesTheFilterFieldsByKindAndLeavesTheList) {
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]")));
    qvview::Pump();
    ASSERT_TRUE(in::SetEditValue(Find(w, L"#edt_customer_remark"), L"红色"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_customer_remark"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(1)));
    qvview::Pump();
    EXPECT_FALSE(Find(w, L"#flag_content").get_state(htmlayout::STATE_DISABLED));
    const std::size_t mark = Requests().size();
    ASSERT_TRUE(in::Click(Find(w, L"#btn_reset")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_customer_remark"), L"");
    EXPECT_EQ(GetCtrlInt(w, "#sel_customer_remark", 0), -1);
    EXPECT_EQ(GetCtrlInt(w, "#flag_state", 0), -1);
    EXPECT_EQ(GetCtrlText(w, "#regtime_start_time"), L"");
    EXPECT_TRUE(Find(w, L"#flag_content").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(SentSince(mark, "FROM g_trade_tradelist tl"), 0u);  // read again only by 筛选
  });
}

// The pre-sync item's setting is kept for the login, not for the process.
TEST_F(TradeQhOrderWindowTest, PreLogisticSyncSettingIsReadOncePerLogin) {
  const auto set = [&](const char* v) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('trade_PreLogisticSyn', '") + v +
             "')");
  };
  BasicTools::ResetLoginState();
  set("0");
  EXPECT_FALSE(trade_qh_order::PreLogisticSynOn());
  set("1");
  EXPECT_FALSE(trade_qh_order::PreLogisticSynOn());
  BasicTools::ResetLoginState();
  EXPECT_TRUE(trade_qh_order::PreLogisticSynOn());
  set("0");
  BasicTools::ResetLoginState();
}

}  // namespace
}  // namespace qvtest
