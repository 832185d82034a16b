// The purchase order review desk and query window end to end on the developer's
// server: demo orders reviewed one by one and in a batch, aborted and resumed, one
// line's on-way count cleared, read back with their logs.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "purchase/common/purchase_order_list.h"
#include "purchase/purchase_review_fixture.h"
#include "support/dti_mariadb_executor.h"
#include "support/test_db.h"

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
  // The single review and the batch must leave the same trace: status 1 and operator 1 on each of
  // the three orders.
  EXPECT_EQ(Column("SELECT CONCAT(OrderID, '|', CurStatus, '|', CHKOperatorID) FROM g_purchase_order WHERE OrderID IN "
                   "(25301, 25312, 25313) ORDER BY OrderID"),
            (std::vector<std::string>{"25301|1|1", "25312|1|1", "25313|1|1"}));
  // One log row for each order; a row missing or written twice moves the total away from 3.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID IN (25301, 25312, 25313) AND LogDetail='审核采购单' "
                "AND LogTime IS NOT NULL"),
            "3");
  EXPECT_TRUE(refusedRows_.empty());
}

TEST_F(PurchaseOrderListsServer, AnOrderIsAbortedAndResumedAndALinesOnwayCountCleared) {
  // Stands in for the reason dialog by writing the reason into the JSON value the caller passed;
  // the text comes back in the abort's log row checked below.
  standIns_.Register("PurchaseAbortReasonWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("reason", json::value(std::wstring(L"价格变动")));
  });
  // A second line for order 25304, amount 4 x 8 = 32, with 4 still on the way. It gives the order
  // a line that the clearing of the other one must not need.
  Exec("INSERT INTO g_purchase_orderdetail (RecID, OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount, "
       "OnwayCount) VALUES (25331, 25304, 25302, 4, 8, 1, 32, 4)");
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定中止采购单?");
    MenuOn(w, 25302, L"#mnu_abort_purchase");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定恢复此采购单?恢复后该采购单进入待审核状态。");
    MenuOn(w, 25302, L"#mnu_resume_purchase");

    EXPECT_TRUE(htmlayout::input::Click(Row(List(w), 25304)));
    qvview::Pump();
    // 25304 is a line's RecID here, while the click above used the same number as an OrderID. The
    // order is chosen and the queue pumped first because the line is looked up in the detail list.
    const htmlayout::dom::element line = Row(Find(w, L"#purchase_detail"), 25304);
    ASSERT_TRUE(line);
    EXPECT_TRUE(htmlayout::input::Click(line));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认清除货品 QV25301 的采购在途量？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购在途量处理完成！");
    Menu(w, line, L"#mnu_stop_wait_goods");
  });
  // Resuming puts the order back to status 0, not to the status it had reached before the abort.
  EXPECT_EQ(State(25302), "0");
  EXPECT_EQ(One("SELECT ROUND(OnwayCount) FROM g_purchase_orderdetail WHERE RecID=25302"), "0");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25302 ORDER BY RecID"),
            (std::vector<std::string>{"中止采购单，原因：价格变动", "恢复采购单"}));
  EXPECT_EQ(State(25304), "3");
  EXPECT_EQ(One("SELECT CONCAT(ROUND(OnwayCount), '|', ROUND(PurchaseCount), '|', ROUND(Amount)) FROM "
                "g_purchase_orderdetail WHERE RecID=25304"),
            "0|10|50");
  // The header stays at the 50 of the cleared line: clearing the on-way count takes nothing off
  // the order's money.
  EXPECT_EQ(One("SELECT CONCAT(ROUND(GoodsTotal), '|', ROUND(TotalFee)) FROM g_purchase_order WHERE OrderID=25304"),
            "50|50");
  // Just the newest log row is compared, so rows written earlier for this order do not matter.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25304 ORDER BY RecID").back(),
            "清空货品采购在途量：QV25301 变更数量：10 变更金额：50.0000");
}

// The query panel's warehouses: an order stored for several warehouses is found by
// each of them, and by a choice naming any of them.
TEST(PurchaseOrderPanel, AnOrderForSeveralWarehousesMatchesAnyOfThem) {
  // The ids must match as whole list entries, not as digits: 2 finds "1,2" but not "25301,25302",
  // and 12 finds neither. With {2, 25302} one match is enough, so both orders come back.
  const struct {
    std::vector<int> warehouses;
    std::vector<int> among;  // of the demo orders 25101 ("1,2") and 25314 ("25301,25302")
  } cases[] = {
      {{1}, {25101}}, {{2}, {25101}}, {{25302}, {25314}}, {{25301}, {25314}},
      {{2, 25302}, {25101, 25314}}, {{3}, {}}, {{12}, {}},
  };
  DtiMariadbExecutor db(TestDb());
  for (const auto& c : cases) {
    purchase_list::PanelValues v;
    v.warehouses = c.warehouses;
    DtiRequest q;
    q.command = 4;
    q.sql = ReplaceWhereMarker(ResolveSql("purchase_mgr__select_order"), purchase_list::PanelFilter(v).text());
    const DtiResultSet r = db.Run(q);
    ASSERT_EQ(r.status, 0) << r.message;
    std::vector<int> found;
    // Orders other than these two are ignored, so further demo data cannot upset the cases; column
    // 0 must stay the order's id.
    for (const auto& row : r.rows)
      if (row.at(0).i == 25101 || row.at(0).i == 25314) found.push_back(static_cast<int>(row.at(0).i));
    std::sort(found.begin(), found.end());
    // The message reads the first warehouse, so each case needs at least one.
    EXPECT_EQ(found, c.among) << c.warehouses.size() << " warehouses from " << c.warehouses[0];
  }
}

}  // namespace
}  // namespace qvtest
