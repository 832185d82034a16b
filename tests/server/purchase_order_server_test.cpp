// The purchase order editor end to end on the developer's server: a new order of two
// scanned SKUs and a pack, read back whole, and an awaiting order modified.
#include <gtest/gtest.h>

#include "purchase/purchase_order_fixture.h"
#include "services/purchase_utils/purchase_params.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fills in the order editor the way a user would, by choosing, scanning and typing, saves, and
// compares the stored order with figures worked out by hand. One test begins with an empty editor
// and finds its order afterwards as the newest one; the other passes an order's id in and also
// checks the number the editor ends with. Both read the header, the lines and the log, since one
// save has to write all of them in agreement.
class PurchaseOrderServer : public PurchaseOrderOnServer {};

TEST_F(PurchaseOrderServer, NewOrderOfScannedGoodsIsStoredWhole) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_price"), json::value(1)));
    ChooseProvider(w, kProvider);
    ChooseWarehouses(w, {1, 2});
    Scan(w, kTowelWhite);
    Scan(w, kTowelWhite);
    Scan(w, kCup);
    Scan(w, kGiftBox);
    // The typed 16 is the price of the whole pack; it is shared out over the pack's parts when the
    // order is stored.
    in::SetEditValue(Line(w, 25105).find_first(L"[field=Price]"), L"16");
    in::SetEditValue(Find(w, L"[field=OtherFee]"), L"3");
    in::SetEditValue(Find(w, L"[field=OrderRemark]"), L"周一到货");
    qvview::Pump();
    // The pack still counts as one piece in the window: two towels, a cup and a pack make 4,
    // though the stored lines add up to 6.
    EXPECT_EQ(Text(w, "#goodstotalcount"), L"4");
    Save(w);
  });
  // Stops here unless exactly one order was added, as the checks below take the newest order to be
  // this one.
  ASSERT_EQ(NewOrders(), "1");
  const std::string id = LastNewOrder();
  // Two towels at 7.5, one cup at 14, the pack at 16 split into one white and two blue towels.
  EXPECT_EQ(One("SELECT CONCAT(ProviderID, '|', WarehouseIDList, '|', CurStatus, '|', PriceID, '|', "
                "CAST(GoodsTotal AS CHAR), '|', CAST(OtherFee AS CHAR), '|', CAST(TotalFee AS CHAR), '|', Remark, '|', "
                "RegOperatorID, '|', LEFT(OrderNO, 2)) FROM g_purchase_order WHERE OrderID=" + id),
            "25101|1,2|0|1|45.0000|3.0000|48.0000|周一到货|1|CG");
  // The pack's 16 goes 8 to the white towel and 8 to the two blue ones. The white towel joins the
  // two scanned ones on one line: 15 + 8 = 23, and 23 / 3 = 7.6667. The blue line is 2 x 4.
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"25101|3.0000|7.6667|1.0000|23.0000| 组合装拆分",
                                                       "25102|2.0000|4.0000|1.0000|8.0000| 组合装拆分",
                                                       "25103|1.0000|14.0000|1.0000|14.0000|"}));
  // The provider's prices follow what was scanned, not the split: the towel keeps 7.5 instead of
  // 7.6667, the pack has its own row, and the blue towel, which came in through the pack alone,
  // has none.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(Price AS CHAR)) FROM g_goods_provider WHERE ProviderID=25101 "
                   "ORDER BY SpecID"),
            (std::vector<std::string>{"25101|7.5000", "25103|14.0000", "25105|16.0000"}));
  // Three stored SKUs in each of the two chosen warehouses make six stamped rows, the pack's parts
  // included.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_spec WHERE SpecID IN (25101, 25102, 25103) AND WarehouseID IN (1, 2) "
                "AND LastPurchaseTime IS NOT NULL"),
            "6");
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, '|', LogDetail) FROM g_purchase_log WHERE OrderID=" + id),
            std::vector<std::string>{"1|手工新建采购单"});
}

TEST_F(PurchaseOrderServer, AwaitingOrderIsModifiedAndTheEditorEndsWithOne) {
  const std::string id = CopyOfAwaitingOrder();
  json::value params = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  const int result = OpenEditor(&params, [&](htmlayout::CCoolWindow* w) {
    in::SetEditValue(Line(w, 25103).find_first(L"[field=num]"), L"3");
    in::SetEditValue(Find(w, L"[field=OrderRemark]"), L"改为三件");
    qvview::Pump();
    Save(w);
  });
  EXPECT_EQ(result, 1);
  // Goods come to 5 x 7.5 + 3 x 20 = 97.5. The total lies 5 above that, a part the new line count
  // must leave alone.
  EXPECT_EQ(One("SELECT CONCAT(Remark, '|', CAST(GoodsTotal AS CHAR), '|', CAST(TotalFee AS CHAR)) FROM "
                "g_purchase_order WHERE OrderID=" + id),
            "改为三件|97.5000|102.5000");
  // Only the cup's count was typed; the other line and the cup's remark 加急 have to survive the
  // save.
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"25101|5.0000|7.5000|1.0000|37.5000|",
                                                       "25103|3.0000|20.0000|1.0000|60.0000|加急"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=" + id), std::vector<std::string>{"修改采购单"});
}

}  // namespace
}  // namespace qvtest
