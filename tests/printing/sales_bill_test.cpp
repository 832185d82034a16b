// Sales receipts: the preview and the print at once from the receipt template, the
// receipt number drawn per rendering, the goods columns with their fixed widths, the
// paper from the template, and the refusals (no template, no paper size).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "platform/htmlayout/input.h"
#include "printing/sales_bill/sales_bill.h"
#include "tests/printing/document_print_fixture.h"

namespace {

using htmlayout::dom::element;
using qvtest::DocumentPrintTest;
using qvtest::Find;

// The order table of the base fixture is replaced by one with the columns a receipt needs. Order 5
// adds up to 2 x 39.5 + 1 x 39 = 118, and its Reserved3 of 120 is the money tendered. Order 6 has
// no goods and a NULL there, which covers the empty receipt.
const char* kSalesTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, ShopID INT DEFAULT 1, CustomerID INT DEFAULT 0,
  WarehouseID INT DEFAULT 1, TradeTime DATETIME DEFAULT '2026-12-18 10:00:00', GoodsTotal DECIMAL(19,4) DEFAULT 0,
  PostageTotal DECIMAL(19,4) DEFAULT 0, FavourableTotal DECIMAL(19,4) DEFAULT 0, RcvTotal DECIMAL(19,4) DEFAULT 0,
  SndTo TEXT DEFAULT '', Adr TEXT DEFAULT '', Zip TEXT DEFAULT '', CustomerRemark TEXT DEFAULT '', Tel TEXT DEFAULT '',
  SellSkuCount DECIMAL(19,4) DEFAULT 0, Reserved3 TEXT);
create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName TEXT, Tel TEXT, Website TEXT);
create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName TEXT);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,
  TradeGoodsNO TEXT DEFAULT '', TradeGoodsName TEXT DEFAULT '', TradeSpecName TEXT DEFAULT '',
  SellCount DECIMAL(19,4), SellPrice DECIMAL(19,4), DiscountMoney DECIMAL(19,4) DEFAULT 0);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT);
insert into g_cfg_shoplist values(1, '雀洛门店', '0571-88880000', 'https://shop.example.com');
insert into g_trade_tradelist(TradeID, TradeNO, GoodsTotal, RcvTotal, SellSkuCount, Reserved3)
  values(5, 'XS2026005', 118, 118, 3, '120'), (6, 'XS2026006', 0, 0, 0, NULL);
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, GoodsName2) values(1, 'G1', '保温杯', '杯'), (2, 'G2', 'T恤', '');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, SpecCode, SpecName) values(1, 1, 'BWB', 'W', '白色'), (2, 2, 'TX', 'R', '红色');
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount, SellPrice)
  values(5, 1, 1, 'G1', '保温杯', '白色', 2, 39.5), (5, 2, 2, 'G2', 'T恤', '红色', 1, 39);
)";

// Both fixed widths name column 1, counted from 0 and so TradeGoodsName, with 40 and 20 to show
// which one wins. The text in extra is spliced between two members and must begin with its own
// comma.
std::string ReceiptTemplate(const std::string& width = "58", const std::string& extra = "") {
  return R"({"width":")" + width + R"(","height":"120","fixcolindex1":1,"fixcolwidth1":40,"fixcolindex2":1,"fixcolwidth2":20)" +
         extra +
         R"(,"title":{"rows":[{"field":"ShopName","name":"店铺","single":1}]},)"
         R"("header":{"rows":[{"fields":[{"field":"SalesNO","name":"小票号"},{"field":"TradeNO","name":"订单号"}]}]},)"
         R"("table":{"grid":0,"rows":[{"field":"SeqNO","name":"序号"},{"field":"TradeGoodsName","name":"货品"},)"
         R"({"field":"SellCount","name":"数量"},{"field":"SellTotal","name":"金额","breplace":"true","replacename":"小计"}]},)"
         R"("footer":{"rows":[{"field":"StaticText","name":"谢谢 惠顾"},{"field":"RcvTotal","name":"实收"},)"
         R"({"field":"ChargeMoney","name":"找零"},{"field":"TradeNO","name":"","barcode":1,"scale":"2"}]}})";
}

class SalesBill : public DocumentPrintTest {
 protected:
  void SetUp() override {
    DocumentPrintTest::SetUp();
    db_.Exec(kSalesTables);
    // A valid template is the default; tests about paper or a missing template overwrite it before
    // they print.
    SetSys("trade_SalesBillTemplate", ReceiptTemplate());
  }
  static std::vector<std::wstring> Texts(const element& root, const wchar_t* selector) {
    std::vector<std::wstring> out;
    for (const element& e : root.select_all(selector)) out.push_back(e.text());
    return out;
  }
  // Joins the log texts of one order with commas, so a second entry would show as a longer string
  // and no entry gives an empty one.
  std::string Log(int tradeId) {
    return QueryText("select group_concat(LogDetail) from g_trade_log where TradeID=" + std::to_string(tradeId));
  }
};

TEST_F(SalesBill, PreviewShowsTheReceiptAndItsPrintHasItsOwnNumber) {
  std::wstring previewNumber;
  // The steps are registered before PrintSalesBill opens the window, and they run while it waits
  // in the preview.
  qvtest::InWindow("PrintSalesBillWindow", [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#trade_list");
    ASSERT_TRUE(list.find_first(L"[class=saleslist]"));
    // Three captions for four columns: SeqNO sits outside the salestyle block. The last one is 小计
    // because breplace puts replacename in place of 金额.
    EXPECT_EQ(Texts(list, L".saleslist > .header [sign=salestyle] > *"),
              (std::vector<std::wstring>{L"货品", L"数量", L"小计"}));
    EXPECT_EQ(Texts(list, L".saleslist > div:not(.header) [field=TradeGoodsName]"),
              (std::vector<std::wstring>{L"保温杯", L"T恤"}));
    // The child selector matters here: the sequence number is a direct child of the goods row, not
    // part of the block with the other columns.
    EXPECT_EQ(Texts(list, L".saleslist > div:not(.header) > [field=SeqNO]"), (std::vector<std::wstring>{L"1", L"2"}));
    const std::vector<std::wstring> totals = Texts(list, L".saleslist > div:not(.header) [field=SellTotal]");
    ASSERT_EQ(totals.size(), 2u);
    // The line total is count times price, 2 x 39.5 = 79; comparing as numbers keeps the test
    // independent of the decimals shown.
    EXPECT_DOUBLE_EQ(std::stod(totals[0]), 79.0);
    EXPECT_DOUBLE_EQ(std::stod(totals[1]), 39.0);
    // The first fixed width wins when both name the same column.
    const element goods = list.find_first(L".saleslist > div:not(.header) [field=TradeGoodsName]");
    EXPECT_EQ(goods.get_style_attribute(L"width"), std::wstring(L"40%"));
    ASSERT_EQ(Texts(list, L"[field=ChargeMoney]").size(), 1u);
    EXPECT_DOUBLE_EQ(std::stod(Texts(list, L"[field=ChargeMoney]")[0]), 2.0);  // 120 tendered for 118
    EXPECT_EQ(Texts(list, L"[field=ShopName]"), std::vector<std::wstring>{L"雀洛门店"});
    const element barcode = list.find_first(L"picture[barcode][field=TradeNO]");
    ASSERT_TRUE(barcode);
    // The template's scale of 2 reaches the picture as 0.5.
    EXPECT_EQ(barcode.get_attribute(L"scale", L""), std::wstring(L"0.5"));
    // Kept for after the window has closed, when it is compared with the number on paper.
    previewNumber = list.find_first(L"[field=SalesNO]").text();
    EXPECT_FALSE(previewNumber.empty());
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_print")));
  });
  int tradeId = 5;
  EXPECT_TRUE(PrintSalesBill(&tradeId, nullptr));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].docName, L"小票-XS2026005");
  // The paper size is handed over in tenths of a millimetre: 58 x 120 in the template becomes 580
  // x 1200.
  EXPECT_EQ(Jobs()[0].settings.paperWidth, 580);
  EXPECT_EQ(Jobs()[0].settings.paperLength, 1200);
  const std::string text = PdfAllText(0);
  for (const char* part : {"雀洛门店", "XS2026005", "保温杯", "T恤", "小计", "谢谢", "惠顾"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  // The print drew the next number; the preview's is not on paper.
  ASSERT_EQ(previewNumber.rfind(L"NO", 0), 0u);
  // If the preview showed NO1, for example, the paper must carry NO2.
  const std::string printedNumber = "NO" + std::to_string(std::stoi(previewNumber.substr(2)) + 1);
  EXPECT_NE(text.find(printedNumber), std::string::npos) << printedNumber << " in " << text;
  // The line break ends the number, so a preview number NO1 is not found by mistake inside a
  // printed NO10.
  EXPECT_EQ(text.find(qv::WideToUtf8(previewNumber) + "\n"), std::string::npos) << text;
  // A single entry shows that the log is written for the print and not for the preview as well.
  EXPECT_EQ(Log(5), "打印小票");
}

TEST_F(SalesBill, WithoutPreviewItPrintsAtOnce) {
  Put("trade_bSalesBillPreview", "0");
  SetSys("trade_SalesBillTemplate", ReceiptTemplate("57.95"));
  int tradeId = 6;  // no goods: the blocks and the caption row only
  EXPECT_TRUE(PrintSalesBill(&tradeId, nullptr));
  ASSERT_EQ(Jobs().size(), 1u);
  // Tenths are cut off, not rounded: 57.95 gives 579.5 and then 579.
  EXPECT_EQ(Jobs()[0].settings.paperWidth, 579);
  const std::string text = PdfAllText(0);
  EXPECT_NE(text.find("XS2026006"), std::string::npos) << text;
  // The caption row is printed even though no goods follow it.
  EXPECT_NE(text.find("货品"), std::string::npos) << text;
  EXPECT_EQ(Log(6), "打印小票");
}

TEST_F(SalesBill, MissingTemplateOrPaperPrintsNothing) {
  Put("trade_bSalesBillPreview", "0");
  struct Case {
    std::string tpl;
    const wchar_t* message;
  };
  // The second template has a width of 0 but keeps its height of 120, so one missing dimension is
  // enough for a refusal.
  for (const Case& c : std::vector<Case>{{"", L"小票打印模板未设置"}, {ReceiptTemplate("0"), L"小票纸张大小未设置"}}) {
    SetSys("trade_SalesBillTemplate", c.tpl);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    int tradeId = 5;
    EXPECT_FALSE(PrintSalesBill(&tradeId, nullptr));
  }
  EXPECT_TRUE(Jobs().empty());
  // The log entry belongs to a finished print, so a refusal must leave the order without one.
  EXPECT_EQ(Log(5), "");
}

}  // namespace
