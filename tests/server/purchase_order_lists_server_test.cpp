// The purchase order review desk and query window end to end on the developer's
// server: demo orders reviewed one by one and in a batch, read back with their logs.
#include <gtest/gtest.h>

#include "purchase/purchase_review_fixture.h"

namespace qvtest {
namespace {

class PurchaseOrderListsServer : public PurchaseListsOnServer {};

TEST_F(PurchaseOrderListsServer, TheDeskReviewsOneOrderAndTheQueryWindowABatch) {
  Open("PurchaseReviewWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(htmlayout::input::Click(Row(List(w), 25301)));
    qvview::Pump();
    Click(w, L"#btn_check_purchase");
  });
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {25312, 25313});
    Click(w, L"#mnu_multicheck_purchase");
  });
  EXPECT_EQ(Column("SELECT CONCAT(OrderID, '|', CurStatus, '|', CHKOperatorID) FROM g_purchase_order WHERE OrderID IN "
                   "(25301, 25312, 25313) ORDER BY OrderID"),
            (std::vector<std::string>{"25301|1|1", "25312|1|1", "25313|1|1"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID IN (25301, 25312, 25313) AND LogDetail='审核采购单' "
                "AND LogTime IS NOT NULL"),
            "3");
  EXPECT_TRUE(refusedRows_.empty());
}

}  // namespace
}  // namespace qvtest
