// The purchase-return editor end to end on the developer's server: a new return of a
// scanned SKU and a pack read back whole with its tallies and log, and a demo return
// edited with its change log row.
#include <gtest/gtest.h>

#include "purchase/purchase_order_fixture.h"
#include "services/purchase_utils/purchase_params.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Enters a new return by barcode and edits a stored one in the return editor, then reads back
// header, lines, barcode tallies and log. Both tests share the ids noted in SetUp: returns and log
// rows above them are the test's own and are deleted in TearDown. The edited return is a demo row,
// so it cannot just be deleted; TearDown rebuilds its line and header from fixed values instead.
class PurchaseReturnServer : public PurchaseOrderOnServer {
 protected:
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    // Clears the flag on the demo goods for the length of a test; TearDown sets it to 1 again.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 27101 AND 27104");
    lastReturn_ = One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_return");
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchasereturn_log");
  }
  void TearDown() override {
    const std::string newer = " WHERE OrderID>" + lastReturn_;
    // Log rows go by their own id and not by return, because the edit test logs against the old
    // return 27102.
    Exec("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog_);
    // Barcodes and lines are deleted before the returns they belong to.
    Exec("DELETE FROM g_purchase_returnbarcode" + newer);
    Exec("DELETE FROM g_purchase_returndetail" + newer);
    Exec("DELETE FROM g_purchase_return" + newer);
    // The demo return 27102 as the demo file leaves it.
    Exec("DELETE FROM g_purchase_returndetail WHERE OrderID=27102");
    Exec("DELETE FROM g_purchase_returnbarcode WHERE OrderID=27102");
    // The line comes back under its own RecID, so the changed one has to be gone before this
    // insert.
    Exec("INSERT INTO g_purchase_returndetail (RecID, OrderID, SpecID, GoodsCount, Price, PriceDis, Amount, Remark) "
         "VALUES (27103, 27102, 27102, 1, 15, 1, 15, '')");
    // 15 is the one restored line, 1 x 15.
    Exec("UPDATE g_purchase_return SET MoneyTotal=15, WarehouseID=1, ProviderID=27101, FlagID=0, Remark='' WHERE "
         "OrderID=27102");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 27101 AND 27104");
    PurchaseOrderOnServer::TearDown();
  }
  // Gives the new return's id only after a save has added one; before that it is the id noted in
  // SetUp.
  std::string LastReturn() { return One("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_return"); }
  std::string lastReturn_, lastLog_;
};

TEST_F(PurchaseReturnServer, NewReturnOfAScanAndAPackIsStoredWhole) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
  Run("PurchaseReturnWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(27101)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_ware"), json::value(1)));
    qvview::Pump();
    Scan(w, L"6927100000011");
    Scan(w, L"6927100000011");
    // The third scan is the pack. It is stored as its parts, 3 towels for 20 and 2 cups for 30,
    // together its price of 50; 20 / 3 gives the towel price 6.6667, while the amount stays
    // exactly 20.
    Scan(w, L"6927100000003");
    in::SetEditValue(Find(w, L"[field=OrderRemark]"), L"包装破损");
    qvview::Pump();
    Save(w);
  });
  ASSERT_EQ(One("SELECT COUNT(*) FROM g_purchase_return WHERE OrderID>" + lastReturn_), "1");
  const std::string id = LastReturn();
  // 65 is 15 for the scanned towels and 50 for the pack. The four status columns are joined
  // without separators, so "0000" means that each of them is 0.
  EXPECT_EQ(One("SELECT CONCAT(ProviderID, '|', WarehouseID, '|', CAST(MoneyTotal AS CHAR), '|', Remark, '|', "
                "CurStatus, bChk, bSnd, bCharge, '|', RegOperatorID) FROM g_purchase_return WHERE OrderID=" + id),
            "27101|1|65.0000|包装破损|0000|1");
  // Two towels at 7.5; the pack at 50 as three towels and two cups.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS CHAR), '|', CAST(Price AS CHAR), '|', "
                   "CAST(PriceDis AS CHAR), '|', CAST(Amount AS CHAR), '|', Remark) FROM g_purchase_returndetail "
                   "WHERE OrderID=" + id + " ORDER BY RecID"),
            (std::vector<std::string>{"27101|2.0000|7.5000|1.0000|15.0000|",
                                      "27101|3.0000|6.6667|1.0000|20.0000|组合装拆分",
                                      "27102|2.0000|15.0000|1.0000|30.0000|组合装拆分"}));
  // Tallies count scans under the code that was read: the pack stands once under its own SKU
  // 27103, and its parts add nothing to the towel's 2.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', Barcode, ':', CAST(BarcodeCount AS CHAR)) FROM "
                   "g_purchase_returnbarcode WHERE OrderID=" + id + " ORDER BY SpecID"),
            (std::vector<std::string>{"27101:6927100000011:2.0000", "27103:6927100000003:1.0000"}));
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, '|', LogDetail) FROM g_purchasereturn_log WHERE OrderID=" + id),
            std::vector<std::string>{"1|手工新建采购退货单"});
}

TEST_F(PurchaseReturnServer, ADemoReturnIsEditedWithItsChangeLogRow) {
  json::value params = PurchaseUtils::OrderEditorParams(L"mod", 27102);
  const int result = Run("PurchaseReturnWindow", &params, [&](htmlayout::CCoolWindow* w) {
    in::SetEditValue(Line(w, 27102).find_first(L"[field=num]"), L"2");
    // Focus leaves the count field and the queue is pumped before saving, so whatever the window
    // does on leaving the field is done by then.
    Find(w, L"#edit_barcode").set_focus();
    qvview::Pump();
    Save(w);
  });
  EXPECT_EQ(result, 1);
  // The doubled count at the unchanged price: 2 x 15.
  EXPECT_EQ(One("SELECT CAST(MoneyTotal AS CHAR) FROM g_purchase_return WHERE OrderID=27102"), "30.0000");
  // The log text names discount and price as well although they did not change, with the same
  // figure on both sides, and writes numbers with two decimals where the table holds four.
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, '|', LogDetail) FROM g_purchasereturn_log WHERE RecID>" + lastLog_),
            std::vector<std::string>{"1|修改货品[商家编码:QR27102 品名：退货演示水杯 规格:标准 数量:1.00] 为 [ 数量:2.00] "
                                     "[折扣:1.00] 为 [ 折扣:1.00]  [单价:15.00] 为 [ 单价:15.00] "});
  // The log row carries the server's time.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE RecID>" + lastLog_ +
                " AND ABS(TIMESTAMPDIFF(SECOND, LogTime, NOW())) < 60"),
            "1");
}

}  // namespace
}  // namespace qvtest
