// The waybill print window on the private MariaDB with the demo company 12000: the
// rows bind the orders' real data, the goods pages appear, the sort procedure's order
// reaches the goods text, and the platform and shop checks answer as on a workstation.
#include <gtest/gtest.h>

#include <string>

#include "app/binding/record_binding.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "printing/waybill/trade_express_window.h"

using htmlayout::dom::element;

namespace qvtest {
namespace waybill_print_server_test {

class WaybillPrintOnServer : public PickerOnServer {};

std::wstring W(const std::string& s) {
  return qv::Utf8ToWide(s);
}

TEST_F(WaybillPrintOnServer, DemoOrdersComposeWithTheirData) {
  WaybillPrintParams params;
  params.LogisticID = 12000;
  params.TradeIDs = {12003, 12000, 12002, 12999, 12001};
  bool seen = false;
  Run("TradeExpressWindow", &params, [&](htmlayout::CCoolWindow* w) {
    seen = true;
    auto* win = dynamic_cast<CTradeExpressWindow*>(w);
    ASSERT_NE(win, nullptr);
    const auto& rows = win->OrderRows();
    ASSERT_EQ(rows.size(), 4u) << "the unknown id is skipped";
    EXPECT_EQ(GetJsonRowField("TradeID", rows[0]).to_string(), L"12003");
    EXPECT_EQ(GetJsonRowField("SeqNO", rows[3]).get(0), 4);
    EXPECT_EQ(GetJsonRowField("MasterPostID", rows[2]).get_chars(), W("母单号QVM00012000"));
    EXPECT_EQ(GetJsonRowField("MasterPostID", rows[1]).get_chars(), L"") << "master equal to its own number";
    // sorted by goods number; names keep their commas; the template's separators
    EXPECT_EQ(GetJsonRowField("GoodsInfo", rows[1]).get_chars(),
              W("收纳盒,大号 x 2\r\n马克杯,白色 x 1\r\n帆布袋 x 1"));

    auto panels = w->root().select_all(L"#panel > .panel");
    // 12003: main page and three goods pages (7 lines, 3 a page); 12000 has 3 lines,
    // more than the threshold of 2: one goods page; 12002 one line: none; 12001 two: none
    ASSERT_EQ(panels.size(), 4u + 1u + 1u + 1u + 1u);
    element sndTo = panels[0].find_first(L"p[field=SndTo]");
    ASSERT_TRUE(sndTo);
    EXPECT_EQ(sndTo.text(), W("李四12003"));
    element adr = panels[0].find_first(L"p[field=Adr]");
    ASSERT_TRUE(adr);
    EXPECT_EQ(adr.text(), W("文三路12003号"));
    auto goodsRows = panels[1].select_all(L"table[bstyle=solid] tr");
    ASSERT_EQ(goodsRows.size(), 4u);
    EXPECT_EQ(goodsRows[1].child(0).text(), L"1");
    EXPECT_EQ(goodsRows[1].child(1).text(), W("收纳盒,大号"));
    // the sort procedure's order (goods number, then SKU), not the lines' own
    EXPECT_EQ(goodsRows[2].child(2).text(), L"4");
    EXPECT_EQ(goodsRows[3].child(2).text(), L"7");
    EXPECT_EQ(panels[3].select_all(L"table[bstyle=solid] tr").size(), 2u) << "the seventh line alone";
    element barcode = panels[0].find_first(L"picture[field=PostID]");
    ASSERT_TRUE(barcode);
    EXPECT_EQ(barcode.get_attribute(L"src", L""), L"barcode:encoding=20;scale=0.5;value=QVD00012003");
  });
  EXPECT_TRUE(seen);
}

TEST_F(WaybillPrintOnServer, PlatformFieldsAndShopChecks) {
  // the Dangdang cash-on-delivery order takes the platform's waybill number
  WaybillPrintParams dd;
  dd.LogisticID = 12000;
  dd.TradeIDs = {12036};
  Run("TradeExpressWindow", &dd, [&](htmlayout::CCoolWindow* w) {
    auto* win = dynamic_cast<CTradeExpressWindow*>(w);
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->OrderRows().size(), 1u);
    EXPECT_EQ(GetJsonRowField("PostID", win->OrderRows()[0]).get_chars(), L"DDCOD12036");
    EXPECT_EQ(GetJsonRowField("ShopNO", win->OrderRows()[0]).get_chars(), L"DD12001");
  });

  // the Yixun order on the Yixun company gets its cut fields
  WaybillPrintParams yx;
  yx.LogisticID = 12001;
  yx.TradeIDs = {12035};
  Run("TradeExpressWindow", &yx, [&](htmlayout::CCoolWindow* w) {
    auto* win = dynamic_cast<CTradeExpressWindow*>(w);
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->OrderRows().size(), 1u);
    const json::value& r = win->OrderRows()[0];
    EXPECT_EQ(GetJsonRowField("PackageCode", r).get_chars(), L"YX012035");
    EXPECT_EQ(GetJsonRowField("Random", r).get_chars(), L"1");
    EXPECT_EQ(GetJsonRowField("AuditDeliverySpan", r).get_chars(), W("晚上 ★ "));
    EXPECT_EQ(GetJsonRowField("PackageCount", r).get_chars(), L"001");
  });

  // a purchase return on the Yixun company: refused, with and without preview
  for (int noPreview : {0, 1}) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"店铺类型与物流公司不匹配");
    WaybillPrintParams ret;
    ret.LogisticID = 12001;
    ret.TradeIDs = {12000};
    ret.source = WaybillPrintSource::PurchaseReturns;
    ret.noPreview = noPreview;
    EXPECT_EQ(RunWindowModalByName("TradeExpressWindow", nullptr, &ret, nullptr), 2) << noPreview;
  }

  // the purchase return and the repair order bind their own statements
  for (auto source : {WaybillPrintSource::PurchaseReturns, WaybillPrintSource::RepairStockOuts}) {
    WaybillPrintParams p;
    p.LogisticID = 12000;
    p.TemplateID = 12000;
    p.TradeIDs = {12000};
    p.source = source;
    Run("TradeExpressWindow", &p, [&](htmlayout::CCoolWindow* w) {
      auto panels = w->root().select_all(L"#panel > .panel");
      ASSERT_EQ(panels.size(), 1u);
      element sndTo = panels[0].find_first(L"p[field=SndTo]");
      ASSERT_TRUE(sndTo);
      EXPECT_FALSE(sndTo.text().empty());
    });
  }
}

}  // namespace waybill_print_server_test
}  // namespace qvtest
