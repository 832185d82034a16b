// The order edit window over the dti test peer with a SQLite file: line money and
// the discount sharing, the totals of manual and type-8 orders, the change log and
// the texts sent to the modification procedure, the save paths (stale order,
// refusal, deadlocks on the fake clock, review after the store, decimals), and the
// goods lines added by code and from the pickers.
#include <atomic>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "orders/trade_info/trade_info_money.h"
#include "orders/trade_info/trade_info_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "services/field_transform/transforms.h"
#include "services/goods_utils/picker_params.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Replaces four tables the base fixture has already made and adds the rest, so it must run after
// the base set-up. Each order's money adds up at the start: 8001 has 2 x 10 + 1 x 5 = 25 received,
// and 8002 has 25 + postage 8 = 33. Other orders exist for one rule each: 8003 sits in the type-8
// warehouse, 8004 has a status the window rejects, 8005 carries two numbers in TradeNO2, and 8006
// is split. modify_calls, modify_answer and check_refusals stand for the server procedures: what
// was sent, what is answered, and which orders a review refuses.
const char* kTradeInfoTables = R"(
drop table g_cfg_warehouselist;
create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255), WarehouseType INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, OrderPos INT DEFAULT 0);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '主仓', 0), (2, '外仓', 8);
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), ShopType INT DEFAULT 0, bBlockUp INT DEFAULT 0,
  OrderPos INT DEFAULT 0);
insert into g_cfg_shoplist(ShopID, ShopName) values(1, '旗舰店');
create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255), bBlockUp INT DEFAULT 0, OrderPos INT DEFAULT 0);
create table g_sys_userlist(UID INT, UserName VARCHAR(255), bBlockUp INT DEFAULT 0, bSalesman INT DEFAULT 1);
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values(1, '顺丰', 'SF', 0),
  (2, '京邦达', 'JBD', 0), (3, '中通', 'ZTO', 0);
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255) DEFAULT '',
  TradeStatus INT DEFAULT 2, TradeFrom INT DEFAULT 1, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1,
  LogisticID INT DEFAULT 1, ChargeType INT DEFAULT 1, AccountID INT DEFAULT 0, SalesManID INT DEFAULT 0,
  CustomerID INT DEFAULT 0, SndTo VARCHAR(255) DEFAULT '张三', Tel VARCHAR(255) DEFAULT '13812345678',
  Zip VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '', City VARCHAR(255) DEFAULT '',
  Town VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '某路1号', bInvoice INT DEFAULT 0,
  InvoiceTitle VARCHAR(255) DEFAULT '', InvoiceContent VARCHAR(255) DEFAULT '', CustomerRemark VARCHAR(255) DEFAULT '',
  Remark VARCHAR(255) DEFAULT '', AppendRemark VARCHAR(255) DEFAULT '', GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, TradeTime DATETIME,
  DistrictAlias VARCHAR(255) DEFAULT '', LastModifyTime DATETIME DEFAULT '2026-01-02 03:04:05', bSplit INT DEFAULT 0);
create view V_TradeList3 as select t.*, '旗舰店' AS ShopName, '顺丰' AS LogisticName, '' AS NickName
  from g_trade_tradelist t;
insert into g_trade_tradelist(TradeID, TradeNO, GoodsTotal, RcvTotal) values(8001, 'JY8001', 25, 25);
insert into g_trade_tradelist(TradeID, TradeNO, TradeFrom, GoodsTotal, PostageTotal, RcvTotal)
  values(8002, 'JY8002', 2, 25, 8, 33);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, WarehouseID, GoodsTotal, PostageTotal, RcvTotal)
  values(8003, 'JY8003', 1, 2, 25, 6, 31);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(8004, 'JY8004', 5);
insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2, Province, City, Town) values
  (8005, 'JY8005', 'TB1,TB2', '浙江省', '杭州市', '西湖区');
insert into g_trade_tradelist(TradeID, TradeNO, bSplit, ChargeType, Province, City, Town) values
  (8006, 'JY8006', 1, 4, '浙江省', '杭州市', '西湖区');
create table V_TradeGoodsList(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,
  SpecBarcode VARCHAR(255), TradeGoodsNO VARCHAR(255), TradeGoodsName VARCHAR(255), TradeSpecCode VARCHAR(255),
  TradeSpecName VARCHAR(255), PlatGoodsName VARCHAR(255) DEFAULT '', PlatSpecName VARCHAR(255) DEFAULT '',
  SellCount DECIMAL, SellPrice DECIMAL, DiscountMoney DECIMAL DEFAULT 0, SellTotal DECIMAL, Stock DECIMAL DEFAULT 5,
  Remark VARCHAR(255) DEFAULT '', bGift INT DEFAULT 0, SpecPicName VARCHAR(255) DEFAULT '',
  SpecPicUrl VARCHAR(255) DEFAULT '', PicName VARCHAR(255) DEFAULT '', PicUrl VARCHAR(255) DEFAULT '');
create view g_trade_goodslist as select RecID, TradeID, GoodsID, SpecID from V_TradeGoodsList;
insert into V_TradeGoodsList(RecID, TradeID, GoodsID, SpecID, SpecBarcode, TradeGoodsNO, TradeGoodsName,
  TradeSpecCode, TradeSpecName, SellCount, SellPrice, SellTotal) values
  (1, 8001, 11, 101, 'A-101', 'G11', '保温杯', 'C1', '蓝', 2, 10, 20),
  (2, 8001, 11, 102, 'A-102', 'G11', '保温杯', 'C2', '红', 1, 5, 5),
  (3, 8002, 21, 201, 'B-201', 'G21', '杯垫', 'D1', '默认', 1, 25, 25),
  (4, 8003, 21, 201, 'B-201', 'G21', '杯垫', 'D1', '默认', 1, 25, 25),
  (5, 8004, 21, 201, 'B-201', 'G21', '杯垫', 'D1', '默认', 1, 25, 25);
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255), bFit INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, bNeedSNcode INT DEFAULT 0, PriceDetail DECIMAL DEFAULT 0, PicName VARCHAR(255) DEFAULT '', PicUrl VARCHAR(255) DEFAULT '');
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, bFit, bBlockUp, PriceDetail) values
  (11, 'G11', '保温杯', 0, 0, 0), (21, 'G21', '杯垫', 0, 0, 0), (31, 'P31', '杯子套装', 1, 0, 30),
  (41, 'G41', '停售杯', 0, 1, 0);
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255), SpecCode VARCHAR(255),
  SpecBarcode VARCHAR(255), bBlockUp INT DEFAULT 0, SpecPriceDetail DECIMAL DEFAULT 0,
  SpecPicName VARCHAR(255) DEFAULT '', SpecPicUrl VARCHAR(255) DEFAULT '');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecCode, SpecBarcode, bBlockUp, SpecPriceDetail) values
  (101, 11, '蓝', 'C1', 'A-101', 0, 10), (102, 11, '红', 'C2', 'A-102', 0, 5), (103, 11, '绿', 'C3', 'A-103', 1, 5),
  (201, 21, '默认', 'D1', 'B-201', 0, 19.99), (301, 31, '', '', 'P-301', 0, 0), (401, 41, '默认', '', 'X-401', 0, 3);
create table g_goods_barcode(SpecID INT, BarCode VARCHAR(255), type INT, GoodsCount DECIMAL);
insert into g_goods_barcode values(102, 'BC-102', 0, 1), (301, 'BC-P31', 2, 1);
create table g_stock_spec(SpecID INT, WarehouseID INT, Stock DECIMAL);
insert into g_stock_spec values(201, 1, 7), (101, 2, 12);
create table g_cfg_districtalias(Province VARCHAR(255), City VARCHAR(255), District VARCHAR(255), LogisticID INT,
  DistrictAlias VARCHAR(255));
insert into g_cfg_districtalias values('浙江省', '杭州市', '西湖区', 3, '西湖(中通)');
create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, modual VARCHAR(255), Tel VARCHAR(255),
  Uid INT);
insert into g_cfg_sys(CfgKey, CfgValue) values('trade_bModifySellPriceAndDiscount', '1');
create table modify_calls(RecID INTEGER PRIMARY KEY, TradeStr TEXT, SndTo TEXT, Province TEXT, City TEXT, Town TEXT,
  Tel TEXT, Zip TEXT, Adr TEXT, Remark TEXT, AppendRemark TEXT, InvoiceTitle TEXT, InvoiceContent TEXT,
  SpecIDStr TEXT, RecIDStr TEXT, Log TEXT, DistrictAlias TEXT);
create table modify_answer(code INT, msg VARCHAR(255));
insert into modify_answer values(0, '');
create table check_refusals(BillID INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
)";

// Runs the real window against SQLite by swapping the statements SQLite cannot run. RewriteWhen
// matches a piece of the sent SQL and puts a query on the test tables in its place, so a test
// steers the server's answers with plain updates and reads back what was sent.
class TradeInfoTest : public ServicesWindowTest {
 protected:
  // The base set-up comes first because db_ is used right after it. The login as user 9 shows up
  // later in expected values: the first item of TradeStr, the Uid of the phone log and the end of
  // the saved picker setting's key.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    // The window keeps its settings for the whole process, so values read by an earlier test would
    // decide this one without the reset.
    ResetTradeInfoSettingsForTest();
    db_.Exec(kTradeInfoTables);
    LogIn(9);
    // The local configuration lives in this test's own temporary directory, so no test sees
    // another's file.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // The modification procedure becomes an insert of its bound values into modify_calls. The
    // placeholders must keep the names the window binds, or the value would not reach its column.
    // The order itself is not changed by this insert, so a test can save the same order again and
    // start from the same data.
    RewriteWhen("SP_MODIFY_TRADE",
                "insert into modify_calls(TradeStr, SndTo, Province, City, Town, Tel, Zip, Adr, Remark, AppendRemark, "
                "InvoiceTitle, InvoiceContent, SpecIDStr, RecIDStr, Log, DistrictAlias) values(:TradeStr, :SndTo, "
                ":Province, :City, :Town, :Tel, :Zip, :Adr, :Remark, :AppendRemark, :InvoiceTitle, :InvoiceContent, "
                ":SpecIDStr, :RecIDStr, :Log, :DistrictAlias)");
    // The procedure's result is read from modify_answer, whose single row starts as code 0 with no
    // text. A test makes the procedure refuse by updating that row, and must put it back before a
    // later save is to succeed.
    RewriteWhen("@ResultCode", "select code from modify_answer");
    RewriteWhen("@ErrorMsg", "select msg from modify_answer");
    // SQLite has no FOR UPDATE. The replacement still returns the order's current change time,
    // which the save compares with the one it loaded, so a test makes an order stale by updating
    // LastModifyTime.
    RewriteWhen("FOR UPDATE", "select CAST(LastModifyTime AS CHAR) from g_trade_tradelist where TradeID=:TradeID");
    // A row in check_refusals is a refused order and an empty table is a passed review. The
    // conditions use every bound parameter; a flag bound as NULL would fail its comparison and
    // hide the refusals.
    RewriteWhen("SP_CHECK_TRADES",
                "select BillID, TradeNO, ErrorMsg from check_refusals where :CurrentUserID>=0 and :bForceCheck>=0 "
                "and :bFinanceCheck>=0 and :bAutoCheck>=0 and :NeedCheckLock>=0 and :TradeIDs<>''");
    // SQLite has no stock function of packs.
    RewriteWhen("WHERE bFit=1 and g.GoodsID",
                "SELECT gs.SpecID, gs.SpecBarcode AS SpecBarCode, g.GoodsNO AS TradeGoodsNO, g.GoodsName AS "
                "TradeGoodsName, '' AS TradeSpecCode, '' AS TradeSpecName, 1.00 AS SellCount, g.PriceDetail AS "
                "SellPrice, g.PriceDetail AS SellTotal, g.PriceDetail AS SellPriceDis, 0.0 AS DiscountMoney, 1.0 AS "
                "Discount, 4 AS Stock, '' AS Remark, '' AS PicName FROM g_goods_goodslist g LEFT JOIN g_goods_goodsspec "
                "gs ON gs.GoodsID=g.GoodsID WHERE bFit=1 and g.GoodsID=:GoodsID AND :WarehouseID IS NOT NULL");
  }
  // The configuration database is closed before the fixture object, and with it the temporary
  // directory, is destroyed, because Windows does not delete a file that is still open. The last
  // reset keeps this test's settings from reaching tests that run later in the process.
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
    ResetTradeInfoSettingsForTest();
  }

  // Opens the order, runs `act` in the window and gives the window's result.
  int Open(int tradeId, std::function<void(htmlayout::CCoolWindow*)> act, const wchar_t* from = L"1") {
    // The parameter block is a local, which is enough because the modal call returns only after
    // the window is done with it.
    TradeInfoModifyParam p;
    p.TradeID = tradeId;
    p.TradeFrom = from;
    // The action has to be handed over before the window is run, since the modal call blocks until
    // the window closes.
    InWindow("TradeInfoModifyWindow", std::move(act));
    // The tests expect 1 when the order was stored or reviewed and 2 when the window closed
    // without either.
    const int result = RunWindowModalByName("TradeInfoModifyWindow", nullptr, &p, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    // By now any window still open has been destroyed, so a failed step cannot leave one behind
    // for the next Open in the same test.
    return result;
  }
  // Looks the rows up anew on each call, so call it again after lines were added or removed
  // instead of keeping an old list. Only direct rows of the list that have a rec_id attribute
  // count; a line not stored yet has rec_id 0 and is included.
  static std::vector<element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tradegoods_list").select_all(L":root > tr[rec_id]");
  }
  // Finds a cell by the field name in its markup, not by column position, so the column order does
  // not matter to the tests.
  static element Cell(const element& row, const wchar_t* field) {
    return row.find_first(std::wstring(L"[field=") + field + L"]");
  }
  static std::wstring Text(const element& row, const wchar_t* field) {
    return ElementValueText(Cell(row, field), L"");
  }
  static std::wstring Ctrl(htmlayout::CCoolWindow* w, const char* selector) {
    return GetCtrlText(w, selector, L"");
  }
  // ASSERT_TRUE leaves only this helper, not the calling test. After a refused edit the test goes
  // on, so its later expectations may fail too; the field name printed here points to the first
  // cause.
  static void Edit(const element& row, const wchar_t* field, const wchar_t* text) {
    ASSERT_TRUE(in::SetEditValue(Cell(row, field), text)) << qv::WideToUtf8(field);
  }
  // Counts requests, not occurrences, from all that Requests() holds. The count therefore carries
  // over from one Open to the next within a test, and a later section must compare with a count
  // taken before it. It matches the SQL as the window sent it, not the rewritten text.
  std::size_t Sent(const std::string& part) const {
    std::size_t n = 0;
    for (const DtiRequest& r : Requests()) n += r.sql.find(part) != std::string::npos;
    return n;
  }
  // Requests that bound a value holding `part`.
  std::size_t SentValue(const std::string& part) const {
    // Unlike Sent, this counts values: a request with two matching values adds two. It is needed
    // for keys that are bound as parameters and so never appear in the SQL text.
    std::size_t n = 0;
    for (const DtiRequest& r : Requests())
      for (const std::string& u : r.UseTexts()) n += u.find(part) != std::string::npos;
    return n;
  }
  // Gives the newest recorded call. If a save stored nothing, this is the row of an earlier save,
  // so check the window's result or the row count as well.
  std::string Last(const char* column) {
    return QueryText(std::string("select ") + column + " from modify_calls order by RecID desc limit 1");
  }
  // Register a box before the step that raises it, because the box is answered while that step is
  // still running.
  void ExpectBox(const std::wstring& text, int answer = win::IDOK) { boxes_.ExpectMessageBox(answer).Text(text); }

  TempDir dir_;
};

// ---- money ----

TEST(TradeInfoMoney, LineTotalsAddUpToTheListTotal) {
  // Each case gives count, price and discount, then the expected total, discount money and
  // discounted price. For 3 x 33.33 at 0.9 the list total is 99.99, the line total 89.9910, the
  // discount money 9.9990 and the price per piece 29.9970.
  struct Case {
    const char *count, *price, *discount, *total, *discountMoney, *priceDis;
  } cases[] = {
      // Both rounded from the unrounded total would give 0.5001 + 0.5001 = 1.0002.
      {"1", "1.0001", "0.5", "0.5001", "0.5000", "0.5001"},
      {"3", "33.33", "0.9", "89.9910", "9.9990", "29.9970"},
      {"2.5", "19.99", "1", "49.9750", "0.0000", "19.9900"},
      {"2", "0", "0.5", "0.0000", "0.0000", "0.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count + std::string(" x ") + c.price + " at " + c.discount);
    const trade_info::LineMoney m = trade_info::LineFromDiscount(decimal(c.count), decimal(c.price), decimal(c.discount));
    EXPECT_EQ(trade_info::MoneyText(m.total), qv::Utf8ToWide(c.total));
    EXPECT_EQ(trade_info::MoneyText(m.discountMoney), qv::Utf8ToWide(c.discountMoney));
    EXPECT_EQ(m.priceDis.ToString(4), c.priceDis);
    // The rule that matters most: total plus discount money is exactly count x price. Only one of
    // the two may be rounded and the other must be the remainder; with 1.0001 at 0.5 the total
    // 0.50005 becomes 0.5001 and 0.5000 is left.
    EXPECT_EQ(m.total + m.discountMoney, decimal(c.count) * decimal(c.price));
  }
  // Here the discount is derived from the discounted price divided by the list price. With a list
  // price of 0 there is no such quotient, so the function returns an empty result that callers
  // must test for.
  EXPECT_FALSE(trade_info::LineFromDiscountedPrice(decimal(2), decimal(0), decimal(5)));
  const auto d = trade_info::LineFromDiscountedPrice(decimal(3), decimal("33.33"), decimal("30"));
  ASSERT_TRUE(d);
  // 30 / 33.33 is 0.90009, shown as 0.9001. The rounded discount must not break the sum, so the
  // next line checks it against 3 x 33.33.
  EXPECT_EQ(d->discount.ToString(4), "0.9001");
  EXPECT_EQ(d->total + d->discountMoney, decimal("99.99"));
}

TEST(TradeInfoMoney, SharingPutsTheRestOnTheLastLineWithAListTotal) {
  using trade_info::ShareLine;
  // `nothing` means no shares are returned. That happens both with a refusal text and without one:
  // sharing a discount of zero, or sharing over no lines, is simply no work.
  struct Case {
    const char* what;
    std::vector<ShareLine> lines;
    const char* favourable;
    const wchar_t* refusal;
    bool nothing;
  } cases[] = {
      {"three lines of 33.33", {{decimal(1), decimal("33.33")}, {decimal(1), decimal("33.33")}, {decimal(1), decimal("33.33")}},
       "10.00", L"", false},
      {"a zero-price gift last", {{decimal(2), decimal("19.99")}, {decimal(1), decimal("7.01")}, {decimal(1), decimal(0)}},
       "5.55", L"", false},
      {"no discount", {{decimal(1), decimal("10")}}, "0", L"", true},
      {"no lines", {}, "3", L"", true},
      {"list total 0", {{decimal(1), decimal(0)}}, "3", L"总货款为零，不能分摊", true},
      {"above the list total", {{decimal(1), decimal("10")}}, "10.01", L"优惠金额不能大于货款合计", true},
      {"all of it", {{decimal(3), decimal("0.01")}, {decimal(1), decimal("9.97")}}, "10.00", L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const trade_info::ShareResult r = trade_info::ShareFavourable(c.lines, decimal(c.favourable));
    // Checked for each case, so a case that succeeds also proves that no refusal text came with
    // its shares.
    EXPECT_EQ(r.refusal, c.refusal);
    if (c.nothing) {
      EXPECT_TRUE(r.lines.empty());
      continue;
    }
    ASSERT_EQ(r.lines.size(), c.lines.size());
    decimal sum;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
      sum += r.lines[i].discountMoney;
      // No line may end below zero. In the case that gives everything away, 3 x 0.01 + 9.97 equals
      // the whole discount of 10.00, so each line comes down to exactly 0.
      EXPECT_GE(r.lines[i].total, decimal(0)) << i;
      EXPECT_EQ(r.lines[i].total + r.lines[i].discountMoney, c.lines[i].count * c.lines[i].price) << i;
    }
    // The shares must add up to the discount to the fourth decimal. Three equal lines sharing
    // 10.00 get 3.3333 each after rounding, which makes 9.9999, so one line has to carry 3.3334.
    EXPECT_EQ(sum.ToString(4), decimal(c.favourable).ToString(4));
    // A gift with price 0 has nothing to discount. If the rounding rest went to it merely because
    // it is last, its total would turn negative; the rest belongs to the last line whose list
    // total is not zero.
    if (c.lines.back().price == decimal(0)) {
      EXPECT_EQ(r.lines.back().discountMoney, decimal(0));
    }
  }
}

TEST_F(TradeInfoTest, LineEditsWriteTheLineAndTheTotalsAndApplyToAllRows) {
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    std::vector<element> rows = Lines(w);
    ASSERT_EQ(rows.size(), 2u);
    // Only the beginning is compared, so the test does not depend on how many decimals the loaded
    // total is shown with.
    EXPECT_EQ(Ctrl(w, "#edit_goods_total").find(L"25"), 0u);
    Edit(rows[0], L"SellCount", L"1");
    Edit(rows[0], L"SellPrice", L"1.0001");
    Edit(rows[0], L"Discount", L"0.5");
    // The three edits follow one another and each recalculates the line: 1 x 1.0001 at 0.5 gives
    // 0.5001, and 0.5000 is left as discount money.
    EXPECT_EQ(Text(rows[0], L"SellTotal"), L"0.5001");
    EXPECT_EQ(Text(rows[0], L"DiscountMoney"), L"0.5000");
    EXPECT_EQ(Text(rows[0], L"SellPriceDis"), L"0.5001");
    // The goods total is the sum before line discounts: 1.0001 + 5 = 6.0001. The change is
    // measured from the total at opening, 6.0001 - 25 = -18.9999.
    EXPECT_EQ(Ctrl(w, "#edit_goods_total"), L"6.0001");
    EXPECT_EQ(Ctrl(w, "#amount_changed"), L"-18.9999");
    // Postage 0, received 25: the discount total follows the goods total.
    EXPECT_EQ(Ctrl(w, "#edit_favourable_total"), L"-18.9999");
    // This sum is taken after line discounts, 0.5001 + 5, which is why it differs from the goods
    // total above.
    EXPECT_EQ(Ctrl(w, "#span_all_selltotal"), L"5.5001");
    EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"changed", L""), L"true");

    // A discounted price on a line without price changes nothing.
    Edit(rows[1], L"SellPrice", L"0");
    const std::wstring before = Text(rows[1], L"Discount");
    Edit(rows[1], L"SellPriceDis", L"5");
    EXPECT_EQ(Text(rows[1], L"Discount"), before);

    // The click on the apply-to-all button names no field, so each step first edits the field on
    // row 0 and then expects that same field on row 1. The steps build on each other: row 1 starts
    // at price 0 and ends as 3 x 33.33 at 0.9.
    struct Apply {
      const wchar_t* field;
      const wchar_t* value;
      const wchar_t* shown;
      const wchar_t* total;
    } applies[] = {
        {L"SellPrice", L"33.33", L"33.3300", L"29.9970"},
        {L"Discount", L"0.9", L"0.9000", L"29.9970"},
        {L"SellCount", L"3", L"3", L"89.9910"},
    };
    for (const Apply& a : applies) {
      SCOPED_TRACE(qv::WideToUtf8(a.field));
      Edit(rows[0], a.field, a.value);
      in::Click(Find(w, L"#aplay_all"));
      EXPECT_EQ(Text(rows[1], a.field), a.shown);
    }
    EXPECT_EQ(Text(rows[1], L"SellTotal"), L"89.9910");
    EXPECT_EQ(Text(rows[1], L"DiscountMoney"), L"9.9990");
    // Both rows now hold 3 x 33.33, and the goods total ignores the discount: 2 x 99.99 = 199.98.
    EXPECT_EQ(Ctrl(w, "#edit_goods_total"), L"199.9800");
  });
}

// (order, TradeFrom) -> whether postage can be typed and what the totals become.
TEST_F(TradeInfoTest, TotalsOfManualTypeEightAndOtherOrders) {
  // A manual order with 更新实收金额: every line change moves the received total.
  Open(
      8002,
      [&](htmlayout::CCoolWindow* w) {
        EXPECT_EQ(Find(w, L"#chk_brefresh_rcvtotal").get_attribute(L"style", L""), L"display:block");
        // With the box ticked the received total follows the goods, so the discount total stays 0
        // when the quantity changes.
        in::Check(Find(w, L"#chk_brefresh_rcvtotal"), true);
        Edit(Lines(w)[0], L"SellCount", L"2");
        EXPECT_EQ(Ctrl(w, "#edit_trade_alltotal"), L"58.0000");  // 50 + postage 8
        EXPECT_EQ(Ctrl(w, "#edit_favourable_total"), L"0.0000");
        // Typing the received total works the other way round: the discount total becomes goods +
        // postage - received, 50 + 8 - 50 = 8.
        ASSERT_TRUE(in::SetEditValue(Find(w, L"#edit_trade_alltotal"), L"50"));
        EXPECT_EQ(Ctrl(w, "#edit_favourable_total"), L"8.0000");
      },
      L"2");
  // A pre-order in a type-8 warehouse: postage is typed, no review button.
  Open(8003, [&](htmlayout::CCoolWindow* w) {
    // This order has status 1 and warehouse 2, whose type is 8. It is opened with the same
    // TradeFrom as 8001, so the order's own data, not the caller's argument, makes the difference.
    EXPECT_EQ(Find(w, L"#btn_save_check").get_attribute(L"style", L""), L"display:none");
    ASSERT_TRUE(in::SetEditValue(Find(w, L"#edit_postage_total"), L"10"));
    EXPECT_EQ(Ctrl(w, "#edit_favourable_total"), L"4.0000");  // 25 + 10 - 31
  });
  // Any other order: postage and received total cannot be typed.
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    // SetEditValue reports false when the control does not take typing, so the returned value is
    // the check itself.
    EXPECT_FALSE(in::SetEditValue(Find(w, L"#edit_postage_total"), L"10"));
    EXPECT_FALSE(in::SetEditValue(Find(w, L"#edit_trade_alltotal"), L"10"));
  });
}

TEST_F(TradeInfoTest, SharingFromTheButtonMatchesTheDiscountTotal) {
  Open(
      8002,
      [&](htmlayout::CCoolWindow* w) {
        // The received box is not ticked here, so these edits leave the received total alone until
        // it is typed below.
        Edit(Lines(w)[0], L"SellCount", L"3");
        Edit(Lines(w)[0], L"SellPrice", L"33.33");
        ASSERT_TRUE(in::SetEditValue(Find(w, L"#edit_trade_alltotal"), L"97.99"));  // 99.99 + 8 - 10
        EXPECT_EQ(Ctrl(w, "#edit_favourable_total"), L"10.0000");
        in::Click(Find(w, L"#btn_share_favourable"));
        // The order has one line, so the whole discount lands on it whatever the proportions are:
        // 99.99 - 10 = 89.99. The discount total and the sum of the lines' discount money then
        // agree.
        EXPECT_EQ(Text(Lines(w)[0], L"DiscountMoney"), L"10.0000");
        EXPECT_EQ(Text(Lines(w)[0], L"SellTotal"), L"89.9900");
        EXPECT_EQ(Ctrl(w, "#span_all_selltotal"), L"89.9900");
      },
      L"2");
}

// Status 5 closes the window during loading. No action is registered because there is no usable
// window to act in, so the modal call is made directly instead of through Open.
TEST_F(TradeInfoTest, StatusOtherThanOneOrTwoClosesAtOnce) {
  ExpectBox(L"订单状态已发生变更!");
  TradeInfoModifyParam p;
  p.TradeID = 8004;
  EXPECT_EQ(RunWindowModalByName("TradeInfoModifyWindow", nullptr, &p, nullptr), 2);
}

// (order, company chosen, answer to the cash-on-delivery question) -> the company
// kept, the district alias and the message.
TEST_F(TradeInfoTest, LogisticsChangeRefusalsAndDistrictAlias) {
  // `ask` has three states: null expects no question, a text expects that question answered No,
  // and a set but empty one expects the question answered Yes so that the case goes on to the next
  // check.
  struct Case {
    const char* what;
    int order;
    int logistic;
    const wchar_t* ask;       // the cash-on-delivery question, answered No
    const wchar_t* message;   // a refusal
    int kept;
    const wchar_t* alias;     // null: unchanged
  } cases[] = {
      {"merged order to JBD", 8005, 2, nullptr, L"拆分合并的订单物流不允许修改为京邦达", 1, nullptr},
      {"alias of the company", 8005, 3, nullptr, nullptr, 3, L"西湖(中通)"},
      {"no alias: city and district", 8005, 1, nullptr, nullptr, 1, L"杭州市 西湖区"},
      {"cash on delivery, No", 8006, 3, L"订单JY8006是货到付款订单，你确定要修改该订单的物流？", nullptr, 1, nullptr},
      {"split order to JBD", 8006, 2, L"", L"拆分合并的订单物流不允许修改为京邦达", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.ask && *c.ask) ExpectBox(c.ask, win::IDNO);
    // For this split order the question comes before the refusal, so both boxes are registered, in
    // that order. Answering Yes does not get round the rule for split orders.
    if (c.ask && !*c.ask) ExpectBox(L"订单JY8006是货到付款订单，你确定要修改该订单的物流？", win::IDYES);
    if (c.message) ExpectBox(c.message);
    Open(c.order, [&](htmlayout::CCoolWindow* w) {
      // The order already has company 1, and choosing it again would be no change. Going to 3
      // first makes the return to 1 a real change, which must also replace the alias that company
      // 3 brought in.
      if (c.order == 8005 && c.logistic == 1) in::ChooseOption(Find(w, L"#logistic"), json::value(L"3"));
      ASSERT_TRUE(in::ChooseOption(Find(w, L"#logistic"), json::value(std::to_wstring(c.logistic))));
      // Lets the posted selection events run; without it the checks below could read the control
      // before the window has reacted.
      qvview::Pump();
      // After a refusal or a No the control must show the order's old company again, not the one
      // just chosen.
      EXPECT_EQ(GetCtrlInt(w, "#logistic"), c.kept);
      if (c.alias) {
        EXPECT_EQ(Ctrl(w, "#trade_info [field=DistrictAlias]"), c.alias);
      }
    });
  }
}

// (trade_check_bmodify_sellcount, the user's groups, the groups allowed) -> whether
// quantities can be changed; the settings are read once per process.
TEST_F(TradeInfoTest, QuantityRightBySettingAndGroups) {
  // With setting 0 the groups do not matter. With 1 the user needs one group in common with the
  // allowed list: 5,7 and 3,7 share 7, while 5 and 3,7 share none. A group value of 0 passes
  // without being in the list, and a user with no groups is refused.
  struct Case {
    const char* setting;
    const wchar_t* groups;
    const char* allowed;
    bool mayEdit;
  } cases[] = {
      {"0", L"5", "7", true}, {"1", L"0", "7", true}, {"1", L"5,7", "3,7", true}, {"1", L"5", "3,7", false},
      {"1", L"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting + qv::WideToUtf8(std::wstring(L" ") + c.groups) + " " + c.allowed);
    // Needed in every round: the cached settings of the first case would otherwise answer for all
    // the others.
    ResetTradeInfoSettingsForTest();
    // The old rows are deleted first, so that each key has one row and a previous case's value
    // cannot be picked up.
    db_.Exec(std::string("delete from g_cfg_sys where CfgKey like 'trade_check_bmodify%'; insert into g_cfg_sys(CfgKey, "
                         "CfgValue) values('trade_check_bmodify_sellcount', '") + c.setting +
             "'), ('trade_check_bmodify_user_group', '" + c.allowed + "')");
    CurrentUserRecord u;
    u.UID = 9;
    u.GroupIds = c.groups;
    BasicTools::SetCurrentUser(u);
    Open(8001, [&](htmlayout::CCoolWindow* w) {
      // Checked on every line, because the right applies to the whole list and not just to the row
      // edited first.
      for (const element& row : Lines(w))
        EXPECT_EQ(!Cell(row, L"SellCount").get_state(htmlayout::STATE_DISABLED), c.mayEdit);
    });
  }
  // Read once until the program ends: a second window asks no more.
  const std::size_t reads = SentValue("trade_check_bmodify_sellcount");
  // The key travels as a bound value, hence SentValue. Five cases with a reset before each make
  // exactly five reads.
  EXPECT_EQ(reads, std::size(cases));
  Open(8001, [](htmlayout::CCoolWindow*) {});
  EXPECT_EQ(SentValue("trade_check_bmodify_sellcount"), reads);
}

// ---- the change log and the texts sent ----

TEST_F(TradeInfoTest, ChangeLogAndSentTexts) {
  // SpecIDStr holds six items per line: RecID, SpecID, count with 2 decimals, price with 4,
  // remark, and discount money with 4. A line not stored yet has RecID 0. RecIDStr lists the
  // stored lines to delete. A null specIdStr or tel leaves that column unchecked.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> act;
    const wchar_t* log;       // the whole log
    const char* specIdStr;    // null: not checked
    const char* recIdStr;
    const char* tel;
    const wchar_t* confirm = nullptr;  // a question answered Yes on the way
  } cases[] = {
      {"field", [](htmlayout::CCoolWindow* w) { in::SetEditValue(Find(w, L"#edt_sndto"), L"李四"); },
       L"收货人从\"张三\"修改为\"李四\";  ", "", "", "13812345678"},
      {"masked phone untouched",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(Find(w, L"#edt_snd_zip"), L"100000"); },
       L"邮编从\"\"修改为\"100000\";  ", "", "", "13812345678"},
      {"changed line",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(Lines(w)[0].find_first(L"[field=SellCount]"), L"3"); },
       L"修改货品[商家编码:A-101 品名：保温杯 规格:蓝 数量:2.00] 为 [ 数量:3.00] [总额:20.00] 为 [ 总额:30.00]  ",
       "1,101,3.00,10.0000,,0.0000,2,102,1.00,5.0000,,0.0000", "", nullptr},
      {"remark only, with a comma",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(Lines(w)[1].find_first(L"[field=Remark]"), L"急,快"); },
       L"修改货品[商家编码:A-102 品名：保温杯 规格:红 备注:] 为 [备注:急,快]  ",
       "1,101,2.00,10.0000,,0.0000,2,102,1.00,5.0000,急 快,0.0000", "", nullptr},
      {"removed line",
       [](htmlayout::CCoolWindow* w) {
         in::DoubleClick(Lines(w)[1]);
         qvview::Pump();  // the list posts its row events
       },
       L"删除货品[商家编码:A-102 品名:保温杯 规格:红 数量:1.00]  ", "1,101,2.00,10.0000,,0.0000", "2", nullptr,
       L"确定删除此货品吗？"},
      {"new line by merchant code",
       [](htmlayout::CCoolWindow* w) {
         // Selects entry by merchant code, which decides how the text typed next is looked up.
         in::ChooseOption(Find(w, L"#sel_addgoods_type"), json::value(L"1"));
         in::TypeText(Find(w, L"#edt_addgoods_inputcode"), L"B-201");
         in::Key(*w->root().document(), htmlayout::VK_RETURN);
       },
       L"添加货品[商家编码:B-201 品名：杯垫 规格:默认 数量:1.00]  ",
       "1,101,2.00,10.0000,,0.0000,2,102,1.00,5.0000,,0.0000,0,201,1.00,19.9900,,0.0000", "", nullptr},
      {"SKU change",
       [](htmlayout::CCoolWindow* w) {
         // The SKU chosen here is already on the second line. The lines are not merged: the old
         // line is deleted by its RecID and a new one with RecID 0 carries the quantity and price
         // over.
         in::ChooseOption(Lines(w)[0].find_first(L"[field=TradeSpecName]"), json::value(L"红"));
       },
       L"添加货品[商家编码:A-102 品名：保温杯 规格:红 数量:2.00]  删除货品[商家编码:A-101 品名:保温杯 规格:蓝 数量:2.00]  ",
       "2,102,1.00,5.0000,,0.0000,0,102,2.00,10.0000,,0.0000", "1", nullptr},
  };
  // All cases edit the same order. The recorded saves never touch its tables, so each case starts
  // from the same two lines and the expected texts stay independent of the order of cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The deletion question appears before the success message, so it is registered first.
    if (c.confirm) ExpectBox(c.confirm, win::IDYES);
    ExpectBox(L"修改成功");
    EXPECT_EQ(Open(8001,
                   [&](htmlayout::CCoolWindow* w) {
                     c.act(w);
                     in::Click(Find(w, L"#btn_save"));
                   }),
              1);
    // Goods changes also move the order's totals, logged first as field changes.
    const std::wstring log = qv::Utf8ToWide(Last("Log"));
    // Compares only the end of the log. A quantity change from 2 to 3, for example, also moves the
    // goods total from 25 to 35, and that entry stands in front of the goods text.
    EXPECT_TRUE(log.size() >= std::wcslen(c.log) && log.compare(log.size() - std::wcslen(c.log), std::wstring::npos, c.log) == 0)
        << Last("Log");
    // Commas separate the items of this string, so a comma inside a remark has to be replaced by a
    // blank; left in, it would shift every item after it.
    if (c.specIdStr) {
      EXPECT_EQ(Last("SpecIDStr"), c.specIdStr);
    }
    EXPECT_EQ(Last("RecIDStr"), c.recIdStr);
    // The page shows the phone masked, yet an untouched phone must reach the procedure whole.
    // Sending what the control shows would overwrite the stored number with the masked one.
    if (c.tel) {
      EXPECT_EQ(Last("Tel"), c.tel);
    }
    // Tests that the string starts with this text; rfind from position 0 can match only there. It
    // begins with the user and the order.
    EXPECT_EQ(Last("TradeStr").rfind("9,8001,1,0,1,1,0,1,0,", 0), 0u) << Last("TradeStr");
  }
  // None of these cases edits the phone, so no entry may appear in the phone log.
  EXPECT_EQ(QueryText("select count(1) from g_sys_seetellog"), "0");
}

TEST_F(TradeInfoTest, NewPhoneIsLoggedAndSent) {
  ExpectBox(L"修改成功");
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    // The page never carries the unmasked number.
    EXPECT_EQ(Find(w, L"#trade_info").get_attribute(L"data-Tel", L"none"), L"none");
    EXPECT_NE(Ctrl(w, "#edt_snd_tel"), L"13812345678");
    in::SetEditValue(Find(w, L"#edt_snd_tel"), L"13900001111");
    in::Click(Find(w, L"#btn_save"));
  });
  // The procedure gets the full number although the change log shows it masked; the two must not
  // be built from the same text.
  EXPECT_EQ(Last("Tel"), "13900001111");
  const std::wstring log = qv::Utf8ToWide(Last("Log"));
  EXPECT_EQ(log.rfind(L"电话从\"", 0), 0u) << Last("Log");
  EXPECT_EQ(log.find(L"13900001111"), std::wstring::npos) << "the new number is masked";
  // Joining the columns checks all three at once: the module text ends with the new number, Tel
  // holds the old one, and Uid is the logged-in user.
  EXPECT_EQ(QueryText("select modual || '|' || Tel || '|' || Uid from g_sys_seetellog"),
            "订单审核修改(新)13900001111|13812345678|9");
}

// ---- save paths ----

TEST_F(TradeInfoTest, SavePaths) {
  // Unchanged: nothing is sent.
  EXPECT_EQ(Open(8001, [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }), 2);
  EXPECT_EQ(Sent("SP_MODIFY_TRADE"), 0u);

  // Someone else changed the order after it was loaded.
  ExpectBox(L"订单已经被系统或者其它人员修改，请刷新后重新进行修改！");
  EXPECT_EQ(Open(8001,
                 [&](htmlayout::CCoolWindow* w) {
                   // Runs while the window is open, so the loaded change time is one second behind
                   // the stored one when the save compares them.
                   db_.Exec("update g_trade_tradelist set LastModifyTime='2026-01-02 03:04:06' where TradeID=8001");
                   in::SetEditValue(Find(w, L"#edt_sndto"), L"李四");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            2);
  EXPECT_EQ(Sent("SP_MODIFY_TRADE"), 0u);
  // Puts the time back to the fixture's value, so the following sections work on the order as it
  // was first set up.
  db_.Exec("update g_trade_tradelist set LastModifyTime='2026-01-02 03:04:05' where TradeID=8001");

  // The procedure refuses: its text, the window stays open with the buttons enabled.
  db_.Exec("update modify_answer set code=3, msg='订单已被李四签出'");
  ExpectBox(L"订单已被李四签出");
  EXPECT_EQ(Open(8001,
                 [&](htmlayout::CCoolWindow* w) {
                   in::SetEditValue(Find(w, L"#edt_sndto"), L"李四");
                   in::Click(Find(w, L"#btn_save"));
                   // The buttons must come back after a refusal, or the user could neither correct
                   // the order nor save again.
                   EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
                   // A refused save leaves the window open, so the test closes it itself and gets
                   // result 2.
                   in::Click(Find(w, L".btn_cancel"));
                 }),
            2);
  // The answer row stays refused until it is reset, which would affect any later save in this
  // test.
  db_.Exec("update modify_answer set code=0, msg=''");

  // A count finer than the procedure takes is refused before anything is sent.
  const std::size_t before = Sent("SP_MODIFY_TRADE");
  ExpectBox(L"请正确输入货品数量");
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    // Counts go out with 2 decimals, as in 3.00. The value 1.555 would lose its last digit on the
    // way, so the window refuses it instead of storing another quantity.
    Edit(Lines(w)[0], L"SellCount", L"1.555");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Sent("SP_MODIFY_TRADE"), before);

  // All lines deleted.
  ExpectBox(L"确定删除此货品吗？", win::IDYES);
  ExpectBox(L"确定删除此货品吗？", win::IDYES);
  ExpectBox(L"订单无货品");
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    // The second line goes first, so index 0 still means the same row afterwards. Each deletion
    // raises its own question and is pumped through before the next one starts.
    in::DoubleClick(Lines(w)[1]);
    qvview::Pump();
    in::DoubleClick(Lines(w)[0]);
    qvview::Pump();
    EXPECT_EQ(Ctrl(w, "#edit_goods_total"), L"0");
    EXPECT_EQ(Ctrl(w, "#amount_changed"), L"-25.0000");
    in::Click(Find(w, L"#btn_save"));
  });
  // Compared with the earlier count because the refused save above did reach the procedure; the
  // total is not zero at this point.
  EXPECT_EQ(Sent("SP_MODIFY_TRADE"), before);
}

// The reply of the commit is lost: reconnected, the order's last change time tells
// whether the edit is stored, the user is told which, and nothing is stored twice.
TEST_F(TradeInfoTest, LostReplyOfTheCommitIsReadBack) {
  // The modification moves the order's last change time, as the server's trigger does.
  db_.Exec("create trigger modify_moves_the_order after insert on modify_calls begin "
           "update g_trade_tradelist set LastModifyTime='2026-01-02 03:04:09' where TradeID=8001; end");
  // Does not close the window itself: in the first part the stored edit closes it, and in the
  // second part the same steps are followed by another click on save.
  auto edit = [](htmlayout::CCoolWindow* w) {
    in::SetEditValue(Find(w, L"#edt_sndto"), L"李四");
    in::Click(Find(w, L"#btn_save"));
  };

  // Stored: said so, and the window closes as saved.
  DropWhen("COMMIT", true);
  // Here the commit has run and only its reply is lost. The trigger has moved the change time, so
  // reading it back after reconnecting proves that the edit was stored.
  ExpectBox(L"网络中断，已重新连接并核对：修改成功");
  EXPECT_EQ(Open(8001, edit), 1);
  // Count and text in one value show that exactly one row was stored, so the window did not send
  // the edit again after reconnecting.
  EXPECT_EQ(QueryText("select count(1) || SndTo from modify_calls"), "1李四");
  EXPECT_EQ(QueryText("select LastModifyTime from g_trade_tradelist where TradeID=8001"), "2026-01-02 03:04:09");

  // Lost before the commit ran: not stored, said so; the second 保存 goes through the
  // reopened session.
  db_.Exec("delete from modify_calls");
  // The trigger writes one fixed time. Without this reset the order would already have that time
  // at loading, and a stored edit could no longer be told from a lost one by comparing times.
  db_.Exec("update g_trade_tradelist set LastModifyTime='2026-01-02 03:04:05' where TradeID=8001");
  DropWhen("COMMIT", false);
  ExpectBox(L"网络中断，订单修改未保存，已重新连接，请重新保存");
  ExpectBox(L"修改成功");
  EXPECT_EQ(Open(8001,
                 [&](htmlayout::CCoolWindow* w) {
                   edit(w);
                   // Checked inside the window, between the two saves: the lost commit must leave
                   // no row, or the second save would store the edit twice.
                   EXPECT_EQ(QueryText("select count(1) from modify_calls"), "0");
                   EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(QueryText("select count(1) from modify_calls"), "1");
}

// A text the order cannot hold whole is refused with its field (and limit) before it
// is sent; the server's own refusal of a long text names the field too.
TEST_F(TradeInfoTest, TextsTheOrderCannotHoldAreRefusedWithTheirField) {
  // 256 characters is one more than the limit of 255. The strings with a NUL are built with an
  // explicit length, because a constructor that takes only the pointer would stop at the NUL and
  // drop what the test is about.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> act;
    std::wstring message;
  } cases[] = {
      {"too long", [](htmlayout::CCoolWindow* w) { in::SetEditValue(Find(w, L"#edt_sndto"), std::wstring(256, L'张')); },
       L"收货人过长，最多255个字"},
      {"NUL in a field",
       [](htmlayout::CCoolWindow* w) {
         in::SetEditValue(Find(w, L"#trade_info [field=InvoiceTitle]"), std::wstring(L"某公司\0附加", 7));
       },
       L"发票抬头含有空字符，请删除后再保存"},
      {"NUL in a line's remark",
       [](htmlayout::CCoolWindow* w) {
         in::SetEditValue(Lines(w)[0].find_first(L"[field=Remark]"), std::wstring(L"急\0件", 3));
       },
       L"货品备注含有空字符，请删除后再保存"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectBox(c.message);
    EXPECT_EQ(Open(8001,
                   [&](htmlayout::CCoolWindow* w) {
                     c.act(w);
                     in::Click(Find(w, L"#btn_save"));
                     EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
                     in::Click(Find(w, L".btn_cancel"));
                   }),
              2);
  }
  // Proves that the texts were refused by the window itself. The procedure must not see them,
  // since a text cut at its limit or at the NUL would be stored as if it were whole.
  EXPECT_EQ(Sent("SP_MODIFY_TRADE"), 0u);

  // Imitates the MySQL error for a column that is too short. The window has to take the column
  // name from that text and turn it into the field's label and limit.
  db_.Exec("create trigger modify_refuses_long before insert on modify_calls begin "
           "select raise(abort, 'Data too long for column ''Adr'' at row 1'); end");
  ExpectBox(L"地址过长，最多255个字");
  EXPECT_EQ(Open(8001,
                 [&](htmlayout::CCoolWindow* w) {
                   // This text is short, so the window's own length check lets it pass and the
                   // refusal can come only from the database.
                   in::SetEditValue(Find(w, L"#edt_snd_adr"), L"某路2号");
                   in::Click(Find(w, L"#btn_save"));
                   in::Click(Find(w, L".btn_cancel"));
                 }),
            2);
  EXPECT_EQ(QueryText("select count(1) from modify_calls"), "0");
}

TEST_F(TradeInfoTest, DeadlockRetriesTheWholeSaveOnceAfterAPause) {
  // The pause before the retry is measured on this clock, so the test can check its length exactly
  // instead of timing the real machine.
  win::FakeClock clock;
  win::ScopedClock scoped(&clock);
  std::mutex mu;
  std::vector<std::int64_t> calls;
  // Used only to observe: it notes the fake time of each call to the procedure and returns false,
  // so no request fails because of it. The list is read and cleared under the same mutex.
  FailWhere([&](const DtiRequest& r) {
    if (r.sql.find("SP_MODIFY_TRADE") != std::string::npos) {
      std::lock_guard<std::mutex> lock(mu);
      calls.push_back(clock.NowMs());
    }
    return false;
  });
  // Moves the clock a millisecond at a time while the window waits on it.
  struct Ticker {
    // The member order matters: done must be initialised before thread, because the thread starts
    // at once and reads it. The clock is held by reference and was declared earlier, so it
    // outlives the ticker.
    win::FakeClock& clock;
    std::atomic<bool> done{false};
    std::thread thread{[this] {
      while (!done) {
        clock.Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }};
    // Stops the loop before joining; a join without the flag would wait for ever, and destroying a
    // thread that was not joined ends the program.
    ~Ticker() {
      done = true;
      thread.join();
    }
  } ticker{clock};
  // One deadlock is overcome by the second call. Two use up the single retry, so there are again
  // two calls, but the save fails and no third call may follow.
  struct Case {
    int deadlocks;
    const wchar_t* message;
    int result;
    std::size_t calls;
  } cases[] = {{1, L"修改成功", 1, 2}, {2, L"保存失败", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deadlocks);
    {
      std::lock_guard<std::mutex> lock(mu);
      calls.clear();
    }
    const std::size_t locks = Sent("FOR UPDATE");
    DeadlockWhen("SP_MODIFY_TRADE", c.deadlocks);
    ExpectBox(c.message);
    EXPECT_EQ(Open(8001,
                   [&](htmlayout::CCoolWindow* w) {
                     in::SetEditValue(Find(w, L"#edt_sndto"), L"李四");
                     in::Click(Find(w, L"#btn_save"));
                     // Only the failed save leaves the window open and needs closing.
                     if (c.result == 2) in::Click(Find(w, L".btn_cancel"));
                   }),
              c.result);
    std::lock_guard<std::mutex> lock(mu);
    // Must stop the test on a mismatch, since the next lines read calls[1].
    ASSERT_EQ(calls.size(), c.calls);
    EXPECT_GE(calls[1] - calls[0], 100);
    EXPECT_LT(calls[1] - calls[0], 230);  // 100-199 ms and the requests of the retry
    // The retry repeats the version check inside its own transaction.
    EXPECT_EQ(Sent("FOR UPDATE") - locks, 2u);
  }
  // One row for both cases: the retry of the first stored the edit once, and the failed save of
  // the second left nothing.
  EXPECT_EQ(QueryText("select count(1) from modify_calls"), "1");
}

TEST_F(TradeInfoTest, ReviewAfterTheStore) {
  // Refused review: stored once, the refusal list, result 1.
  db_.Exec("insert into check_refusals values(8001, 'JY8001', '库存不足')");
  ExpectBox(L"订单修改保存成功,但是自动审核失败!");
  // The result is 1 although the review failed, because the modification is already stored; the
  // caller has to treat the order as changed.
  EXPECT_EQ(Open(8001,
                 [&](htmlayout::CCoolWindow* w) {
                   in::SetEditValue(Find(w, L"#edt_sndto"), L"李四");
                   in::Click(Find(w, L"#btn_save_check"));
                 }),
            1);
  EXPECT_EQ(Sent("SP_MODIFY_TRADE"), 1u);
  EXPECT_EQ(Sent("SP_CHECK_TRADES"), 1u);

  // Unchanged and reviewed: no modification, result 1.
  db_.Exec("delete from check_refusals");
  // With nothing edited the modification is skipped and the order goes straight to review. No box
  // is registered for this path.
  EXPECT_EQ(Open(8001, [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save_check")); }), 1);
  EXPECT_EQ(Sent("SP_MODIFY_TRADE"), 1u);
  EXPECT_EQ(Sent("SP_CHECK_TRADES"), 2u);

  // A database error reviewing an unchanged order: its text, the window stays open.
  RewriteWhen("SP_CHECK_TRADES", "select * from no_review_here");
  // The table does not exist, so the review ends in a database error. The box is expected without
  // a text because the database words it; the check after the window looks only for the table's
  // name in it.
  boxes_.ExpectMessageBox(win::IDOK);
  EXPECT_EQ(Open(8001,
                 [](htmlayout::CCoolWindow* w) {
                   in::Click(Find(w, L"#btn_save_check"));
                   in::Click(Find(w, L".btn_cancel"));
                 }),
            2);
  EXPECT_NE(boxes_.Boxes().back().text.find(L"no_review_here"), std::wstring::npos);
}

// ---- goods lines ----

TEST_F(TradeInfoTest, GoodsLinesByCodeAndFromThePickers) {
  // The picker is replaced by a function that fills in the parameters as a user's choice would, so
  // the test controls the chosen SKU, number, price and remark.
  StandInWindows stand;
  int pickedNumber = 3;
  std::vector<int> pickerWarehouses;
  stand.Register("GoodsSpecInfoSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    pickerWarehouses.push_back(p->WarehouseID);
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(L"101"));
    row.set_item("Number", json::value(std::to_wstring(pickedNumber)));
    row.set_item("Price", json::value(L"9"));
    row.set_item("SellDis", json::value(L"1"));
    row.set_item("Remark", json::value(L"备"));
    // Clears the caller's list before adding one row, so a second opening does not hand back the
    // choice of the first as well.
    p->SpecInfo->clear();
    p->SpecInfo->push_back(row);
  });
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    // Enter goes to the document that holds the focus, so it must follow the typing directly.
    auto byCode = [&](const wchar_t* code) {
      in::TypeText(Find(w, L"#edt_addgoods_inputcode"), code);
      in::Key(*w->root().document(), htmlayout::VK_RETURN);
    };
    in::ChooseOption(Find(w, L"#sel_addgoods_type"), json::value(L"1"));
    byCode(L"B-201");
    ASSERT_EQ(Lines(w).size(), 3u);
    EXPECT_EQ(Lines(w)[2].get_attribute(L"rec_id", L""), L"0");
    // The stock comes from the row of SKU 201 in warehouse 1, the order's own warehouse.
    EXPECT_EQ(Text(Lines(w)[2], L"Stock"), L"7");
    // The same code again asks; No leaves the line and still empties the input.
    ExpectBox(L"商家编码B-201货品已存在，继续添加该货品数量将加1，继续添加？", win::IDNO);
    byCode(L"B-201");
    EXPECT_EQ(Text(Lines(w)[2], L"SellCount"), L"1");
    EXPECT_EQ(Ctrl(w, "#edt_addgoods_inputcode"), L"");
    // A pack is raised without asking.
    byCode(L"P-301");
    byCode(L"P-301");
    ASSERT_EQ(Lines(w).size(), 4u);
    EXPECT_EQ(Lines(w)[3].get_attribute(L"data-bFit", L""), L"1");
    EXPECT_EQ(Lines(w)[3].get_attribute(L"data-FitID", L""), L"31");
    EXPECT_EQ(Text(Lines(w)[3], L"SellCount"), L"2");
    // The second entry raised the pack to 2, and 2 x 30 gives 60 without any question being asked.
    EXPECT_EQ(Text(Lines(w)[3], L"SellTotal"), L"60.0000");
    // Blocked goods and unknown codes add nothing.
    byCode(L"X-401");
    // The two codes are blocked at different levels: X-401 belongs to blocked goods, while A-103
    // is a blocked SKU of goods that can be sold. Both levels have to be checked.
    byCode(L"A-103");
    byCode(L"nope");
    EXPECT_EQ(Lines(w).size(), 4u);
    // 25 from the loaded lines + 19.99 + 60. The codes that were turned away have left no money
    // behind.
    EXPECT_EQ(Ctrl(w, "#edit_goods_total"), L"104.9900");

    // The SKU picker on an existing line: the add flag decides add or replace.
    for (bool add : {true, false}) {
      SCOPED_TRACE(add);
      in::Check(Find(w, L"#chk_goodspic_add"), add);
      // Read before the click, because the question quotes the current number and the click
      // changes it.
      const std::wstring current = Text(Lines(w)[0], L"SellCount");
      ExpectBox(add ? L"商家编码：A-101；品名：保温杯；规格名：蓝；规格码：C1；将在当前数量：" + current +
                          L"上增加数量：3.0000。是否继续？"
                    : L"商家编码：A-101；品名：保温杯；规格名：蓝；规格码：C1；将用数量：3.0000覆盖当前数量：" + current +
                          L"。是否继续？",
                win::IDYES);
      in::Click(Find(w, L"#btn_select_goods"));
      // Adding comes first: 2 + 3 = 5. Then the same choice replaces the 5 with 3. Price and
      // remark are taken from the picker in both cases.
      EXPECT_EQ(Text(Lines(w)[0], L"SellCount"), add ? L"5" : L"3");
      EXPECT_EQ(Text(Lines(w)[0], L"SellPrice"), L"9.0000");
      EXPECT_EQ(Text(Lines(w)[0], L"Remark"), L"备");
    }
    // The flag is saved per user, and the second round switched it off last, hence 0.
    EXPECT_EQ(QueryText("select CfgValue from g_cfg_sys where CfgKey='trade_Change_GoodsSpec_ADD_9'"), "0");
    EXPECT_EQ(Lines(w).size(), 4u);
    // the picker opened on the order's own warehouse each time
    const int orderWarehouse = GetCtrlInt(w, "#warehouse", 0);
    // Guards the comparison below: GetCtrlInt was given 0 as its default, so a control that could
    // not be read would otherwise pass for a warehouse.
    EXPECT_GT(orderWarehouse, 0);
    EXPECT_EQ(pickerWarehouses, std::vector<int>(2, orderWarehouse));
  });
}

// Scanning a barcode: a line already there asks before it is raised by one (No keeps
// it and still empties the input); a pack's barcode adds the pack line.
TEST_F(TradeInfoTest, BarcodesOfALineAndOfAPack) {
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    auto scan = [&](const wchar_t* code) {
      in::TypeText(Find(w, L"#edt_addgoods_inputcode"), code);
      in::Key(*w->root().document(), htmlayout::VK_RETURN);
    };
    // The question names the merchant code of the line that was found, not the barcode that was
    // scanned.
    ExpectBox(L"商家编码A-102货品已存在，继续添加该货品数量将加1，继续添加？", win::IDNO);
    scan(L"BC-102");
    EXPECT_EQ(Text(Lines(w)[1], L"SellCount"), L"1");
    EXPECT_EQ(Ctrl(w, "#edt_addgoods_inputcode"), L"");
    ExpectBox(L"商家编码A-102货品已存在，继续添加该货品数量将加1，继续添加？", win::IDYES);
    scan(L"BC-102");
    EXPECT_EQ(Text(Lines(w)[1], L"SellCount"), L"2");
    scan(L"BC-P31");
    ASSERT_EQ(Lines(w).size(), 3u);
    // This barcode is stored with type 2 and belongs to goods 31, which is marked as a pack, so
    // the new line carries the pack's goods ID.
    EXPECT_EQ(Lines(w)[2].get_attribute(L"data-FitID", L""), L"31");
    EXPECT_EQ(Ctrl(w, "#edit_goods_total"), L"60.0000");  // 20 + 2 x 5 + 30
  });
}

TEST_F(TradeInfoTest, AnotherWarehouseShowsItsStock) {
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    // The first figure comes with the order's line. After the change of warehouse it has to come
    // from the stock table, where SKU 101 has 12 in warehouse 2.
    EXPECT_EQ(Text(Lines(w)[0], L"Stock"), L"5");
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(L"2")));
    qvview::Pump();
    EXPECT_EQ(Text(Lines(w)[0], L"Stock"), L"12");
    EXPECT_EQ(Text(Lines(w)[1], L"Stock"), L"0");  // no stock row
  });
}

TEST_F(TradeInfoTest, SkuDropdownsComeFromOneQuery) {
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    // Goods 11 has three SKUs and one of them is blocked, which leaves two to choose from.
    const element dropdown = Lines(w)[0].find_first(L"[field=TradeSpecName]");
    // The blocked SKU is not offered.
    EXPECT_EQ(dropdown.select_all(L"option").size(), 2u);
    EXPECT_FALSE(dropdown.get_state(htmlayout::STATE_DISABLED));
  });
  // The SKUs are read with one IN query for the whole list, so the number of requests does not
  // grow with the number of lines.
  EXPECT_EQ(Sent("FROM g_goods_goodsspec WHERE GoodsID IN"), 1u);
  EXPECT_EQ(Sent("trade_chk__goods_spec"), 0u);
}

TEST_F(TradeInfoTest, LackServiceCaseOpensTheNewCaseWithTheOrderAndItsLine) {
  // The new service case window is replaced, and what it is given is kept in `seen` for checking
  // after the order window has closed.
  StandInWindows stand;
  json::value seen;
  stand.Register("NewServiceCaseWindow", 2, [&](const StandInRun&, void* param) {
    seen = *static_cast<json::value*>(param);
  });
  Open(8001, [&](htmlayout::CCoolWindow* w) {
    in::RightClick(Lines(w)[0].find_first(L"[field=SpecBarCode]"));
    // The first argument holds the bits to set, the second those to clear. Marking the row as
    // checked makes it the selected line that the menu command works on.
    Lines(w)[0].set_state(htmlayout::STATE_CHECKED, 0);
    in::Click(Find(w, L"#cmd_quick_lack_servicescase"));
    qvview::Pump();
  });
  // If the command opened no window, `seen` is still undefined; the test stops here instead of
  // reading items from it.
  ASSERT_TRUE(seen.is_map());
  EXPECT_EQ(seen.get_item("tradeid").get(0), 8001);
  // Only the beginning of the text is fixed here, so the rest of the line's description can change
  // without breaking the test.
  EXPECT_EQ(seen.get_item("caseinfo").to_string().rfind(L"编号:", 0), 0u);
}

}  // namespace
}  // namespace qvtest
