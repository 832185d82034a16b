// The invalid goods summary on the private MariaDB with the demo data: outsourced
// orders 8321-8323 hold lines of two platform items that no SKU matches (one with a
// quote in its SkuID); a SKU match exists for NUM-8321 only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/goods_utils/picker_params.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeInvalidGoodsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    barcode7_ = Column("SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=7").at(0);
    Reset();
  }
  void TearDown() override {
    Reset();
    PickerOnServer::TearDown();
  }
  void Reset() {
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode=:b WHERE SpecID=7", {barcode7_});
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_invalid_goods_log");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE TradeID BETWEEN 8321 AND 8323");
    ExecuteWithValues(s_, "UPDATE g_trade_goodslist SET GoodsID=0, SpecID=0, TradeGoodsNO=IF(NumIID='NUM-8321', "
                          "'PT8321', 'PT8322'), TradeGoodsName=IF(NumIID='NUM-8321', '平台纯棉T恤', '平台袜子'), "
                          "TradeSpecCode=IF(NumIID='NUM-8321', 'R', 'B'), TradeSpecName=IF(NumIID='NUM-8321', "
                          "'红色', '蓝色') WHERE TradeID BETWEEN 8321 AND 8323");
  }
  static element Summary(htmlayout::CCoolWindow* w) { return Find(w, L"#tb_list"); }
  static element ItemRow(htmlayout::CCoolWindow* w, const std::wstring& numIid) {
    for (const element& row : Summary(w).select_all(L":root > tr:not(.header)"))
      if (row.get_attribute(L"data-NumIID", L"") == numIid) return row;
    return element();
  }
  static void ClickRow(const element& row) {
    EXPECT_TRUE(row);
    if (row) {
      EXPECT_TRUE(in::Click(row.find_first(L"[field=TradeGoodsName]")));
    }
    qvview::Pump();
  }
  std::vector<std::string> Lines(const char* column) {
    return Column(std::string("SELECT ") + column + " FROM g_trade_goodslist WHERE TradeID BETWEEN 8321 AND 8323 "
                  "ORDER BY TradeID");
  }
  StandInWindows standIns_;
  std::string barcode7_;
};

TEST_F(TradeInvalidGoodsOnServer, ItemsSumAcrossShopsAndAQuotedSkuFindsItsOrders) {
  json::value drillDown;
  auto drill = std::make_unique<StandInWindows>();
  drill->Register("MoneyCommonDetailWindow", 2, [&](const StandInRun&, void* p) {
    drillDown = *static_cast<json::value*>(p);
  });
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element item = ItemRow(w, L"NUM-8321");
    ASSERT_TRUE(item);
    EXPECT_EQ(item.find_first(L"[field=TotalCount]").text(), L"3");  // shops 1 and 2, one row
    const element quoted = ItemRow(w, L"NUM-8322");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted.get_attribute(L"data-SkuID", L""), L"SKU'8322");
    ClickRow(quoted);
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), (std::vector<int>{8323}));
    ClickRow(item);
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), (std::vector<int>{8322, 8321}));

    ClickRow(quoted);
    Menu(w, quoted.find_first(L"[field=TradeGoodsName]"), L"#li_associated_trade");
  });
  ASSERT_TRUE(drillDown.is_map());
  EXPECT_EQ(drillDown.get_item("sqlname").to_string(), L"trade_associated_trade__sort");
  drill.reset();  // the real drill-down list reads the filter
  Run("MoneyCommonDetailWindow", &drillDown,
      [&](htmlayout::CCoolWindow* w) { EXPECT_EQ(Ids(Find(w, L"#tb_list")), (std::vector<int>{8323})); });
}

TEST_F(TradeInvalidGoodsOnServer, MatchingRefusesASkuWithoutBarcodeAndRereadsAfterALink) {
  int chosen = 0;
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<SpecPickParams*>(p)->SpecVector->push_back(chosen);
  });
  TradeGoodsInfoParams linked;
  standIns_.Register("TradeGoodsInfoWindow", 1, [&](const StandInRun&, void* p) {
    linked = *static_cast<TradeGoodsInfoParams*>(p);
  });
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element quoted = ItemRow(w, L"NUM-8322");
    ASSERT_TRUE(quoted);
    ClickRow(quoted);
    // No such SKU, and a SKU whose merchant code is empty.
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode='' WHERE SpecID=7");
    for (int spec : {987654, 7}) {
      SCOPED_TRACE(spec);
      chosen = spec;
      boxes_.ExpectMessageBox(win::IDOK).Text(L"货品不存在");
      Menu(w, ItemRow(w, L"NUM-8322").find_first(L"[field=TradeGoodsName]"), L"#li_associated_goods");
      EXPECT_TRUE(linked.SkuID.empty());
    }
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode=:b WHERE SpecID=7", {barcode7_});

    chosen = 1;
    ClickRow(ItemRow(w, L"NUM-8322"));
    Menu(w, ItemRow(w, L"NUM-8322").find_first(L"[field=TradeGoodsName]"), L"#li_associated_goods");
    EXPECT_EQ(linked.SkuID, L"SKU'8322");
    EXPECT_EQ(linked.NumIID, L"NUM-8322");
    EXPECT_EQ(linked.TradeSpecCode, L"B");
    EXPECT_FALSE(linked.SpecBarcode.empty());
    EXPECT_EQ(Find(w, L"#trade_list").select_all(L":root > tr:not(.header)").size(), 0u);  // cleared
  });
}

TEST_F(TradeInvalidGoodsOnServer, RefreshMatchesTheMatchableItemAndAFailureStillRereads) {
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ClickRow(ItemRow(w, L"NUM-8321"));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要刷新订单中的无效货品?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh_goods")));
    qvview::Pump();
    EXPECT_EQ(Lines("SpecID"), (std::vector<std::string>{"0", "0", "0"}));

    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要刷新订单中的无效货品?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh_goods")));
    qvview::Pump();
    EXPECT_EQ(Lines("CONCAT(GoodsID, ':', SpecID, ':', TradeGoodsNO)"),
              (std::vector<std::string>{"1:1:QV0001", "1:1:QV0001", "0:0:PT8322"}));
    EXPECT_EQ(Column("SELECT TradeID FROM g_trade_log WHERE TradeID BETWEEN 8321 AND 8323 ORDER BY TradeID"),
              (std::vector<std::string>{"8321", "8322"}));
    EXPECT_FALSE(ItemRow(w, L"NUM-8321"));
    EXPECT_TRUE(ItemRow(w, L"NUM-8322"));
    EXPECT_EQ(Find(w, L"#trade_list").select_all(L":root > tr:not(.header)").size(), 0u);
  });
  Reset();
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_invalid_goods_log BEFORE INSERT ON g_trade_log FOR EACH ROW "
                        "IF NEW.TradeID BETWEEN 8321 AND 8323 THEN SIGNAL SQLSTATE '45000' SET "
                        "MESSAGE_TEXT='日志写入失败'; END IF");
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ClickRow(ItemRow(w, L"NUM-8321"));
    ASSERT_FALSE(Find(w, L"#trade_list").select_all(L":root > tr:not(.header)").empty());
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要刷新订单中的无效货品?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新无效货品发生未知错误！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh_goods")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#trade_list").select_all(L":root > tr:not(.header)").size(), 0u);
    EXPECT_TRUE(ItemRow(w, L"NUM-8322"));
  });
}

}  // namespace
}  // namespace qvtest
