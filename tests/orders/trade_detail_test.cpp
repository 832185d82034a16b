// The order detail over the dti test peer: the header at once, each other tab's
// statement on its first showing only, and nothing at all without an order.
#include <string>

#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "tests/services/export_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Order 7 is the one under test. The goods line and the log entry of order 8 are decoys that must
// not show up in any list. The script opens with a plain drop, so the base fixture has to have
// created g_trade_tradelist before it runs.
const char* kTradeTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255),
  ShopID INT, LogisticID INT, PostID VARCHAR(64), bInvoice TINYINT, GoodsTotal DECIMAL, PostageTotal DECIMAL,
  FavourableTotal DECIMAL, SndTo VARCHAR(255), InvoiceTitle VARCHAR(255), InvoiceContent TEXT, RcvTotal DECIMAL,
  Province VARCHAR(255), City VARCHAR(255), Town VARCHAR(255), Adr VARCHAR(255), Tel VARCHAR(255),
  CustomerRemark VARCHAR(255), Remark VARCHAR(255), WarehouseID INT, TradeTime DATETIME, ChargeID INT,
  RegTime DATETIME, RegOperatorID INT, ChkTime DATETIME, ChkOperatorID INT, SndTime DATETIME, PayTime DATETIME,
  SndOperatorID INT, TradeType INT, ChargeType INT, SellSkuCount DECIMAL, AppendRemark VARCHAR(255),
  AccountID INT, DistrictAlias VARCHAR(255), CustomerID INT);
create table g_customer_customerlist(CustomerID INT, NickName VARCHAR(255));
create table V_TradeGoodsList(TradeID INT, GoodsID INT, SpecID INT, SpecBarcode VARCHAR(255),
  TradeGoodsNO VARCHAR(255), TradeGoodsName VARCHAR(255), GoodsName2 VARCHAR(255), TradeSpecCode VARCHAR(255),
  TradeSpecName VARCHAR(255), PlatGoodsName VARCHAR(255), PlatSpecName VARCHAR(255), SellCount DECIMAL,
  SellPrice DECIMAL, DiscountMoney DECIMAL, SellTotal DECIMAL, Remark VARCHAR(255), bSplitFit TINYINT,
  bGift TINYINT);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail VARCHAR(255),
  LogTime DATETIME, Type INT);
create table g_sys_userlist(UID INT, UserName VARCHAR(255), bBlockUp TINYINT, bChecker TINYINT, bSender TINYINT);
insert into g_customer_customerlist values(5, '买家小林');
insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2, SndTo, Tel, SellSkuCount, TradeType, CustomerID)
  values(7, 'JY0007', 'P-9001', '林小姐', '13812345678', 3, 1, 5);
insert into V_TradeGoodsList values(7, 1, 11, 'SKU-A', 'G1', '保温杯', '杯', 'S1', '蓝', '', '', 2, 50.5, 10.1, 90.9, '',
  0, 0);
insert into V_TradeGoodsList values(7, 2, 22, 'SKU-GIFT', 'G2', '杯套', '', 'S2', '', '', '', 1, 0, 0, 0, '', 0, 1);
insert into V_TradeGoodsList values(8, 3, 33, 'SKU-OTHER', 'G3', '别的订单', '', '', '', '', '', 1, 1, 0, 1, '', 0, 0);
insert into g_sys_userlist values(1, '张敏', 0, 1, 1);
insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values(7, 1, '登记订单', '2026-01-02 03:04:05', 0);
insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values(7, 1, '客户要求改地址', '2026-01-02 04:00:00', 2);
insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values(8, 1, '别的订单', '2026-01-02 05:00:00', 0);
)";

class TradeDetailTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    // The base goes first: the script below needs the database open and the older order table
    // present.
    ServicesWindowTest::SetUp();
    // The transforms have to be registered before a window opens, because the test expects the
    // phone field to come out changed.
    FieldTransform::RegisterTransforms();
    db_.Exec(kTradeTables);
  }

  // Counts the requests whose SQL contains the part, by plain case-sensitive search. A table name
  // therefore counts whatever statement mentions it, joins included, while rows the test writes
  // through db_ are not counted.
  std::size_t RequestsWith(const std::string& part) const {
    std::size_t n = 0;
    for (const DtiRequest& r : Requests())
      if (r.sql.find(part) != std::string::npos) ++n;
    return n;
  }
  // Looks only inside the base panel, so a field of the same name on another tab is not read by
  // mistake. A value that is not text gives the empty string.
  static std::wstring Field(htmlayout::CCoolWindow* w, const wchar_t* name) {
    return Find(w, (std::wstring(L"#trade_baseinfo [field=") + name + L"]").c_str()).get_value().get(L"");
  }
  // Switches tabs by a click on the strip, so that the page's own handler runs and loads whatever
  // the tab needs.
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    htmlayout::input::Click(Find(w, (std::wstring(L".strip > div[panel=") + panel + L"]").c_str()));
  }
  // Data rows of a list, cells joined by "|", rows by "\n".
  static std::wstring Rows(htmlayout::CCoolWindow* w, const wchar_t* list) {
    // A row with the cells a and b becomes "a|b" and a line end. A list with nothing but its
    // header gives the empty string, which the test without an order relies on.
    std::wstring out;
    for (const element& row : Find(w, list).select_all(L"tr:not(.header)")) {
      std::wstring line;
      for (unsigned i = 0; i < row.children_count(); ++i) line += (i ? L"|" : L"") + row.child(i).text();
      out += line + L"\n";
    }
    return out;
  }
  // Returns the style attribute as written, not the computed style, so the expected texts must
  // match the page's wording exactly, as in "display:none".
  static std::wstring ExportStyle(htmlayout::CCoolWindow* w) {
    return Find(w, L"#btn_export").get_attribute(L"style", L"");
  }
};

// The step is handed over first and runs inside the modal call at the end. The request counts grow
// over the whole test: zero before a tab is shown, and still one after it has been shown again.
TEST_F(TradeDetailTest, HeaderAtOnceEachTabLoadedOnceExportOnlyOnGoods) {
  int tradeId = 7;
  InWindow("TradeDetailWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"订单明细");
    EXPECT_EQ(Field(w, L"TradeNO"), L"JY0007");
    // The order row holds only CustomerID 5; the name has to come from the customer table.
    EXPECT_EQ(Field(w, L"NickName"), L"买家小林");
    // This is SellSkuCount from the order row. The two goods lines would also add up to 2 + 1 = 3,
    // but the zero count below shows that they have not been read yet.
    EXPECT_EQ(Field(w, L"GoodsListCount"), L"3");
    EXPECT_EQ(Field(w, L"TradeType"), L"零售业务");
    // The phone goes through its transform: no right to see it whole here.
    EXPECT_NE(Field(w, L"Tel"), L"13812345678");
    EXPECT_FALSE(Field(w, L"Tel").empty());
    EXPECT_EQ(Find(w, L"#trade_baseinfo").get_attribute(L"loaded", L""), L"1");
    // Both zeros must be checked before the first tab click, since that click is what sends the
    // goods statement.
    EXPECT_EQ(RequestsWith("V_TradeGoodsList"), 0u);
    EXPECT_EQ(RequestsWith("g_trade_log"), 0u);

    ShowTab(w, L"trade_goodsinfo");
    EXPECT_EQ(ExportStyle(w), L"display:block");
    const std::wstring goods = Rows(w, L"#trade_goodslist");
    EXPECT_NE(goods.find(L"SKU-A"), std::wstring::npos) << goods;
    EXPECT_NE(goods.find(L"SKU-GIFT"), std::wstring::npos) << goods;
    // This line belongs to order 8, so its absence shows that the goods are read by TradeID.
    EXPECT_EQ(goods.find(L"SKU-OTHER"), std::wstring::npos) << goods;
    // 1 - 10 / (50 x 2), and 1 for the line without a price.
    element gift = Find(w, L"#trade_goodslist").find_first(L"tr[data-SpecID='22'][data-bGift='1']");
    EXPECT_TRUE(gift) << "row columns";
    EXPECT_NE(goods.find(L"0.9"), std::wstring::npos) << goods;

    ShowTab(w, L"trade_loginfo");
    EXPECT_EQ(ExportStyle(w), L"display:none");
    const std::wstring log = Rows(w, L"#trade_loglist");
    // Newest first; a note is marked as one.
    EXPECT_LT(log.find(L"NOTE:客户要求改地址"), log.find(L"登记订单")) << log;
    EXPECT_EQ(log.find(L"别的订单"), std::wstring::npos) << log;
    // The log stores OperatorID 1; the name shown comes from the user table.
    EXPECT_NE(log.find(L"张敏"), std::wstring::npos) << log;

    // Adds a line behind the window's back. If showing the goods tab again read the table anew,
    // SKU-LATE would appear in the list and the request count would be two.
    db_.Exec("insert into V_TradeGoodsList values(7, 9, 99, 'SKU-LATE', '', '', '', '', '', '', '', 1, 1, 0, 1, '', 0, 0)");
    ShowTab(w, L"trade_goodsinfo");
    ShowTab(w, L"trade_baseinfo");
    EXPECT_EQ(ExportStyle(w), L"display:none");
    EXPECT_EQ(RequestsWith("V_TradeGoodsList"), 1u);
    EXPECT_EQ(RequestsWith("FROM g_trade_log"), 1u);
    EXPECT_EQ(RequestsWith("g_customer_customerlist"), 1u);
    EXPECT_EQ(Rows(w, L"#trade_goodslist").find(L"SKU-LATE"), std::wstring::npos);
    htmlayout::input::Click(Find(w, L".btn_cancel"));
  });
  // The window takes the order id through a pointer to int. Leaving by the cancel button gives the
  // result 2.
  EXPECT_EQ(RunWindowModalByName("TradeDetailWindow", nullptr, &tradeId, nullptr), 2);
}

// Covers an id of zero, a negative id and no id pointer at all. The tabs are clicked as well,
// because their first showing would otherwise send the goods and log statements.
TEST_F(TradeDetailTest, NoOrderRunsNoStatementAndSaysNothing) {
  for (int id : {0, -3}) {
    InWindow("TradeDetailWindow", [&](htmlayout::CCoolWindow* w) {
      ShowTab(w, L"trade_goodsinfo");
      ShowTab(w, L"trade_loginfo");
      EXPECT_EQ(Field(w, L"TradeNO"), L"");
      // An empty text here means no data row at all, not a row of empty cells.
      EXPECT_EQ(Rows(w, L"#trade_goodslist"), L"");
    });
    RunWindowModalByName("TradeDetailWindow", nullptr, &id, nullptr);
  }
  // With a null pointer it is enough that the window opens and ends without a statement, so the
  // step does nothing.
  InWindow("TradeDetailWindow", [](htmlayout::CCoolWindow*) {});
  RunWindowModalByName("TradeDetailWindow", nullptr, nullptr, nullptr);
  // The three counts cover all the windows opened above, the one with the null pointer included.
  EXPECT_EQ(RequestsWith("g_trade_tradelist"), 0u);
  EXPECT_EQ(RequestsWith("V_TradeGoodsList"), 0u);
  EXPECT_EQ(RequestsWith("g_trade_log"), 0u);
}

}  // namespace
}  // namespace qvtest
