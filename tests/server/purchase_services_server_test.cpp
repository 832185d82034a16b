// Purchase services on the private MariaDB: the three logs, provider prices, the
// merge of a return's lines, the SKU rows by price source and the outer push of
// purchase orders with the stand-ins' and set answers. Rows are put back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_outer.h"
#include "services/purchase_utils/purchase_sku_rows.h"
#include "tests/server/admin_session_fixture.h"
#include "tests/server/server_keep.h"

namespace {

using TextRows = std::vector<std::string>;

class PurchaseOnServer : public qvtest::AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    keep_ = std::make_unique<qvtest::KeptRows>(s_);
    // The range spans the orders 5601 to 5607 used below. A test that writes to other rows needs
    // its own Keep here, ahead of the insert at the end.
    keep_->Keep("g_purchase_order", "OrderID BETWEEN 5600 AND 5699");
    keep_->Keep("g_purchase_returndetail", "OrderID BETWEEN 5600 AND 5699");
    keep_->Keep("g_goods_provider", "SpecID = 3");
    keep_->Keep("g_goods_goodsspec", "SpecID = 3");
    keep_->Keep("g_stock_spec", "SpecID = 3");
    keep_->Keep("g_sta_specallsell", "SpecID = 3");
    keep_->Keep("g_purchase_log", "OrderID = 5601");
    keep_->Keep("g_purchase_arrivallog", "AOrderID = 5601");
    keep_->Keep("g_purchasereturn_log", "OrderID = 5601");
    // Provider 1's price of SKU 3 (kept out of the demo data, which the provider lists count).
    ExecuteWithValues(s_, "INSERT INTO g_goods_provider (ProviderID, SpecID, Price) VALUES (1, 3, 66.5)");
  }
  void TearDown() override {
    // This table is emptied outright rather than kept, so no prepared answer reaches the next
    // test.
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer");
    // Has to come before the base's TearDown, since the kept rows work on the session s_.
    keep_.reset();
    AdminOnServer::TearDown();
  }
  std::string One(const std::string& sql, const db::SqlValues& values = {}) {
    const TextRows r = Column(sql, values);
    return r.empty() ? "<none>" : r[0];
  }
  // "SpecID:Price" of a filled row, or "-" when nothing came back.
  static std::string Priced(bool found, const soci::row& r) {
    // A row that was not filled has no columns to look up, so it is not touched.
    if (!found) return "-";
    return db::CellText(r, db::ColumnIndex(r, "SpecID")) + ":" + db::CellText(r, db::ColumnIndex(r, "Price"));
  }
  std::unique_ptr<qvtest::KeptRows> keep_;
};

TEST_F(PurchaseOnServer, LogsCarryTheUserAndTheirClocks) {
  PurchaseUtils::InsertPurchaseLog(5601, L"审核采购单");
  PurchaseUtils::InsertArrivalLog(5601, L"到货");
  // The return log's time must fall between two readings of this machine's clock. They are
  // compared as text, which works because year-first times of equal length sort by time.
  const std::string before = qv::WideToUtf8(GetNowText());
  PurchaseUtils::InsertReturnLog(5601, L"");
  const std::string after = qv::WideToUtf8(GetNowText());
  // CONCAT gives NULL as soon as one part is NULL, so a missing operator would fail the comparison
  // too.
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_purchase_log WHERE OrderID=5601"),
            (TextRows{"1:审核采购单"}));
  EXPECT_EQ(
      One("SELECT CONCAT(OperatorID, ':', LogDetail, ':', LogTime IS NOT NULL) FROM g_purchase_arrivallog "
          "WHERE AOrderID=5601"),
      "1:到货:1");
  const std::string stamped =
      One("SELECT DATE_FORMAT(LogTime, '%Y-%m-%d %H:%i:%s') FROM g_purchasereturn_log "
          "WHERE OrderID=5601");
  EXPECT_LE(before, stamped);
  EXPECT_GE(after, stamped);
  // An empty detail is still logged; the brackets make the empty text visible.
  EXPECT_EQ(
      One("SELECT CONCAT(OperatorID, ':[', LogDetail, ']') FROM g_purchasereturn_log WHERE OrderID=5601"),
      "1:[]");
}

TEST_F(PurchaseOnServer, ProviderPriceIsOneRowWithTheLaterPrice) {
  PurchaseUtils::SaveProviderPrice(3, 9, decimal("12.5"));
  // The second save for the same SKU and provider replaces the first row, and 13.12345 is rounded
  // to the four decimals stored, 13.1235.
  PurchaseUtils::SaveProviderPrice(3, 9, decimal("13.12345"));
  EXPECT_EQ(Column("SELECT Price FROM g_goods_provider WHERE SpecID=3 AND ProviderID=9"), (TextRows{"13.1235"}));
  // Here the row exists from SetUp, so 66.5 becomes 60 and no second row appears.
  PurchaseUtils::SaveProviderPrice(3, 1, decimal(60));
  EXPECT_EQ(Column("SELECT 0 + Price FROM g_goods_provider WHERE SpecID=3 AND ProviderID=1"), (TextRows{"60"}));
}

TEST_F(PurchaseOnServer, MergeSumsTheLinesOfASkuAndAFailedStepStops) {
  EXPECT_TRUE(PurchaseUtils::MergeReturnDetailLines(5601));
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', GoodsCount) FROM g_purchase_returndetail WHERE OrderID=5601 "
                   "ORDER BY SpecID"),
            (TextRows{"1:10.0000", "4:1.0000"}));
  // An order whose SKUs have one line each counts as success, so the merge can be repeated.
  EXPECT_TRUE(PurchaseUtils::MergeReturnDetailLines(5601)) << "nothing left to merge";

  // A sum the column cannot hold: the partner line stays and the merge says so.
  ExecuteWithValues(s_,
                    "INSERT INTO g_purchase_returndetail (OrderID, SpecID, GoodsCount) VALUES "
                    "(5602, 7, 900000000000000), (5602, 7, 900000000000000), (5602, 8, 1), (5602, 8, 2)");
  // SKU 7 would add up to 1,800,000,000,000,000. The failure covers the order as a whole: SKU 8's
  // lines of 1 and 2, which could be summed, stay apart as well.
  EXPECT_FALSE(PurchaseUtils::MergeReturnDetailLines(5602));
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', GoodsCount) FROM g_purchase_returndetail WHERE OrderID=5602 "
                   "ORDER BY RecID"),
            (TextRows{"7:900000000000000.0000", "7:900000000000000.0000", "8:1.0000", "8:2.0000"}));
  // A failed merge must also close its transaction, or later statements would run inside it.
  EXPECT_FALSE(InTransaction());
}

TEST_F(PurchaseOnServer, SkuRowsByPriceSource) {
  // Gives source 3 a figure of its own, 88.8, and leaves the member price NULL to show that a
  // missing price is read as 0.
  ExecuteWithValues(
      s_, "UPDATE g_goods_goodsspec SET SpecPriceWholesale=88.8, SpecPriceMember=NULL WHERE SpecID=3");
  struct Case {
    int provider, source;
    std::string price;
  };
  // Source 1 depends on the provider: provider 1 has the 66.5 from SetUp, provider 9 has no row
  // and gets 0. Sources 7 and 0 give 0 too, but still return the SKU's row.
  const Case cases[] = {
      {1, 1, "66.5"}, {9, 1, "0"},     {1, 2, "129"}, {1, 3, "88.8"},
      {1, 4, "0"},    {1, 5, "70.95"}, {1, 7, "0"},   {1, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.provider) + "/" + std::to_string(c.source));
    // Each query gets a fresh row, so a result left by one cannot pass for another's. The three
    // functions have to agree on the price.
    soci::row a, b, d;
    EXPECT_EQ(Priced(PurchaseUtils::QuerySpecWithPrice(3, c.provider, c.source, a), a), "3:" + c.price);
    EXPECT_EQ(Priced(PurchaseUtils::QueryProviderSpec(3, c.provider, c.source, b), b), "3:" + c.price);
    EXPECT_EQ(Priced(PurchaseUtils::QueryProviderSpecStock(c.source, L"1,2", d, 3, c.provider), d),
              "3:" + c.price);
  }
  // Source 5 gave 70.95 above; with the purchase price NULL it falls to 0.
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPricePurchase=NULL WHERE SpecID=3");
  soci::row n;
  EXPECT_EQ(Priced(PurchaseUtils::QuerySpecWithPrice(3, 1, 5, n), n), "3:0");
  soci::row none;
  // An unknown SKU is reported as false, unlike a known SKU without a price.
  EXPECT_FALSE(PurchaseUtils::QuerySpecWithPrice(999999, 1, 2, none));
}

TEST_F(PurchaseOnServer, StockFiguresAreSummedOverTheListedWarehouses) {
  ExecuteWithValues(s_, "UPDATE g_stock_spec SET Stock=3 WHERE SpecID=3 AND WarehouseID=1");
  ExecuteWithValues(s_, "UPDATE g_stock_spec SET Stock=4 WHERE SpecID=3 AND WarehouseID=2");
  ExecuteWithValues(s_, "UPDATE g_sta_specallsell SET SellCount7=1 WHERE SpecID=3 AND WarehouseID=1");
  ExecuteWithValues(s_, "UPDATE g_sta_specallsell SET SellCount7=2 WHERE SpecID=3 AND WarehouseID=2");
  // Warehouse 51 stays in the list below but has no stock row, so it must add nothing and must not
  // make the query fail.
  ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE SpecID=3 AND WarehouseID=51");
  soci::row r;
  // The blank after the comma is accepted. The sums are 3 + 4 = 7 in stock and 1 + 2 = 3 sold.
  ASSERT_TRUE(PurchaseUtils::QueryProviderSpecStock(1, L"1, 2,51", r, 3, 1));
  auto cell = [&](const char* name) { return db::CellText(r, db::ColumnIndex(r, name)); };
  EXPECT_EQ(cell("Stock"), "7");
  EXPECT_EQ(cell("SellCount7"), "3") << "a warehouse without a stock row adds no sales either";
  EXPECT_EQ(cell("Price"), "66.5");
  soci::row plain;
  ASSERT_TRUE(PurchaseUtils::QueryProviderSpec(3, 1, 1, plain));
  // Without a warehouse list the same columns exist, with stock 0 and an empty picture name, so
  // callers can read either kind of row.
  EXPECT_EQ(db::CellText(plain, db::ColumnIndex(plain, "Stock")), "0");
  EXPECT_EQ(db::CellText(plain, db::ColumnIndex(plain, "PicName")), "");
  soci::row refused;
  // A list holding anything besides warehouse numbers is turned down before a row comes back, and
  // the table still has its rows afterwards.
  EXPECT_FALSE(PurchaseUtils::QueryProviderSpecStock(2, L"1,2;DROP TABLE g_stock_spec", refused, 3, 1));
  EXPECT_EQ(One("SELECT COUNT(*) > 0 FROM g_stock_spec"), "1");
}

TEST_F(PurchaseOnServer, OuterPushByWarehouseTypeAndAnswer) {
  struct Case {
    int order, warehouse, type;
    const char* answer;  // "" the stand-in's, "refuse", "norow"
    int orderStatus;
    std::string status;
  };
  // Success moves the order to 10 for type 1 and to 9 for types 3, 5, 7 and 9. A refusal gives 7,
  // or 8 for type 7. Types 0 and 2 report success and leave the order at 2.
  const Case cases[] = {
      {5601, 51, 1, "", 1, "10"},      {5602, 53, 3, "", 1, "9"},       {5603, 55, 5, "", 1, "9"},
      {5604, 57, 7, "", 1, "9"},       {5605, 59, 9, "", 1, "9"},       {5601, 51, 1, "refuse", 0, "7"},
      {5602, 53, 3, "refuse", 0, "7"}, {5603, 55, 5, "refuse", 0, "7"}, {5604, 57, 7, "refuse", 0, "8"},
      {5605, 59, 9, "refuse", 0, "7"}, {5602, 53, 3, "norow", 0, "7"},  {5603, 55, 5, "norow", 0, "7"},
      {5607, 1, 0, "", 1, "2"},        {5607, 3, 2, "", 1, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + c.answer);
    // Orders come up more than once, so each case starts without prepared answers and with the
    // order back at status 2; an order left at 9 would be refused for its state.
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer");
    ExecuteWithValues(s_, "UPDATE g_purchase_order SET CurStatus=2 WHERE OrderID=?", {c.order});
    const std::string a = c.answer;
    const bool wms = c.type == 5;
    // Answers are found by the call's first argument: the order for type 5, the warehouse
    // otherwise. So {5603, 55, 5} needs '5603' and {5602, 53, 3} needs '53'.
    const std::string first = std::to_string(wms ? c.order : c.warehouse);
    const std::string head = std::string("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, ");
    const std::string target = wms ? "'wms', 'create_wms_purchase', '" : "'outer', 'deliver_order', '";
    // The two modules put a refusal differently: Flag 1 for wms, Code 10 with Flag 0 for outer.
    if (a == "refuse")
      ExecuteWithValues(s_, head + (wms ? "Flag, Msg) VALUES (" : "Code, Flag, Msg) VALUES (") + target +
                                first + "', " + (wms ? "1" : "10, 0") + ", '仓库拒收')");
    if (a == "norow") ExecuteWithValues(s_, head + "bNoRow) VALUES (" + target + first + "', 1)");
    const OuterPushResult r = PurchaseUtils::PushPurchaseOrderToOuter(c.order, c.warehouse, c.type);
    // The default -1 matches neither outcome, so a result without this item fails.
    EXPECT_EQ(r.get_item("OrderStatus").get(-1), c.orderStatus);
    if (a == "refuse") {
      EXPECT_EQ(r.get_item("StatusMessage").get(L""), L"仓库拒收");
    }
    if (a == "norow") {
      // With no answer row there is no text to pass on, and the general failure message takes its
      // place.
      EXPECT_EQ(r.get_item("StatusMessage").get(L""), L"操作失败");
    }
    EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_order WHERE OrderID=?", {c.order}), c.status);
  }
  // Already taken by its 奇门 warehouse: refused, nothing sent or written.
  const OuterPushResult taken = PurchaseUtils::PushPurchaseOrderToOuter(5606, 59, 9);
  // Order 5606 is not used by the cases above, so its 9 is the status it was loaded with, and it
  // must be the same after the refusal.
  EXPECT_EQ(taken.get_item("OrderStatus").get(-1), 0);
  EXPECT_EQ(taken.get_item("StatusMessage").get(L""), L"采购单状态错误，请刷新后重试！");
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_order WHERE OrderID=5606"), "9");

  const OuterQueryResult q = PurchaseUtils::QueryOuterPurchaseOrder(5603, 5);
  EXPECT_EQ(q.get_item("success").get(0), 1);
  EXPECT_EQ(PurchaseUtils::QueryOuterPurchaseOrder(5602, 3).get_item("msg").get(L""),
            L"该仓储类型不支持查询功能");
  EXPECT_EQ(PurchaseUtils::QueryOuterPurchaseOrder(999999, 5).get_item("msg").get(L""), L"WMS没有该采购单");
}

}  // namespace
