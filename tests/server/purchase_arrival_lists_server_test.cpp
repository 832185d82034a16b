// The arrival review desk and query window end to end on the developer's server: a
// demo arrival reviewed into stock from the desk, another cancelled from the query
// window with its counts given back.
#include <gtest/gtest.h>

#include "purchase/arrival_lists_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Works the review desk and the query window as a user would, by selecting a demo arrival and
// pressing the button or menu entry, then checks the arrival, stock and order rows that result.
// The expected totals are mostly absolute figures, so they hold only on freshly restored demo
// data.
class PurchaseArrivalListsServer : public ArrivalListsOnServer {};

TEST_F(PurchaseArrivalListsServer, TheDeskReviewsAnArrivalIntoStock) {
  const int result = Run("PurchaseAReviewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The review button acts on the selected row, so the row is clicked first.
    ClickRow(w, 26304);
    Click(w, L"#btn_purchase_check");
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, '|', StockInStatus, '|', CHKOperatorID) FROM g_purchase_arrivalorder WHERE "
                "AOrderID=26304"),
            "1|2|1");
  // Grouping by stock-in keeps the pieces of separate stock-ins apart; this one holds 2.
  EXPECT_EQ(One("SELECT CONCAT(s.Status, '|', CAST(SUM(d.GoodsCount) AS SIGNED)) FROM g_stock_stockin s JOIN "
                "g_stock_stockindetail d ON d.StockinID=s.StockinID WHERE s.TargetID=26304 AND s.OperationType=1 "
                "GROUP BY s.StockinID"),
            "1|2");
  EXPECT_EQ(One("SELECT CAST(Stock AS SIGNED) FROM g_stock_spec WHERE WarehouseID=26301 AND SpecID=26301"), "32");
}

TEST_F(PurchaseArrivalListsServer, TheQueryWindowCancelsAnArrivalAndGivesItsCountsBack) {
  // Read before the cancellation, because the check below compares the change and not a fixed
  // total.
  const std::string purchaseBefore = One("SELECT CAST(PurchaseCount AS SIGNED) FROM g_goods_goodsspec WHERE SpecID=26301");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功");
  Run("PurchaseAStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    const element row = Row(List(w), 26302);
    ASSERT_TRUE(row);
    EXPECT_TRUE(htmlayout::input::Click(row));
    Menu(w, row, L"#mnu_cancel_purchase");
  });
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26302"), "3");
  EXPECT_EQ(One("SELECT CONCAT(CAST(OnwayCount AS SIGNED), '/', CAST(GoodsCount AS SIGNED)) FROM g_purchase_orderdetail "
                "WHERE RecID=26301"),
            "36/34");
  // The cancelled pieces count as on order again: the earlier figure plus 2.
  EXPECT_EQ(One("SELECT CAST(PurchaseCount AS SIGNED) FROM g_goods_goodsspec WHERE SpecID=26301"),
            std::to_string(std::stoi(purchaseBefore) + 2));
  // The arrival may have older log rows, so the newest is picked by RecID.
  EXPECT_EQ(One("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID=26302 ORDER BY RecID DESC LIMIT 1"),
            "取消到货单");
}

}  // namespace
}  // namespace qvtest
