#pragma once
// The arrival review desk and query window on the private MariaDB with the demo
// arrivals 26301-26340, opened by name and driven as a user would. Every case gets the
// demo rows back as the demo file writes them.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/htmlayout/events.h"
#include "purchase/purchase_desk_fixture.h"
#include "support/stand_in_windows.h"
#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

class ArrivalListsOnServer : public PurchaseDeskOnServer {
 protected:
  void SetUp() override {
    PurchaseDeskOnServer::SetUp();
    RestoreDemo();
    // Has to follow the restore, which deletes and rewrites the goods rows and would lose this
    // update.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 26301 AND 26302");
  }
  void TearDown() override {
    // Dropped before the restore so that it cannot refuse a log insert during the replay. A
    // trigger lives in the database, not in the case, so it has to go here even when the case
    // failed early.
    Exec("DROP TRIGGER IF EXISTS qv_test_arrivallog_refuses");
    RestoreDemo();
    PurchaseDeskOnServer::TearDown();
  }

  // Child rows go before their parents. A stock-in written by a review may have an id outside
  // 26300-26499 and is then found only through its TargetID, so deleting g_stock_stockin first
  // would leave its log and detail rows with nothing to find them by.
  void RestoreDemo() {
    const char* const deletes[] = {
        "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE TargetID BETWEEN "
        "26300 AND 26499 AND OperationType=1)",
        "DELETE FROM g_stock_stockindetail WHERE RecID BETWEEN 26300 AND 26499 OR StockinID IN (SELECT StockinID "
        "FROM g_stock_stockin WHERE TargetID BETWEEN 26300 AND 26499 AND OperationType=1)",
        "DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 26300 AND 26499 OR (TargetID BETWEEN 26300 AND 26499 "
        "AND OperationType=1)",
        "DELETE FROM g_stock_positions WHERE WarehouseID=26301",
        "DELETE FROM g_stock_spec WHERE WarehouseID=26301",
        "DELETE FROM g_purchase_arrivallog WHERE AOrderID BETWEEN 26300 AND 26499",
        "DELETE FROM g_purchase_log WHERE OrderID BETWEEN 26300 AND 26499",
        "DELETE FROM g_note_list WHERE RecID BETWEEN 26300 AND 26499 OR (NoteType=1 AND TargetID BETWEEN 26300 AND "
        "26499)",
        "DELETE FROM g_purchase_arrivalorderdetail WHERE RecID BETWEEN 26300 AND 26499 OR AOrderID BETWEEN 26300 "
        "AND 26499",
        "DELETE FROM g_purchase_arrivalorder WHERE AOrderID BETWEEN 26300 AND 26499",
        "DELETE FROM g_purchase_orderdetail WHERE RecID BETWEEN 26300 AND 26499 OR OrderID BETWEEN 26300 AND 26499",
        "DELETE FROM g_purchase_order WHERE OrderID BETWEEN 26300 AND 26499",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 26300 AND 26499",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 26300 AND 26499",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 26300 AND 26499",
        "DELETE FROM g_cfg_recordflag WHERE FlagID BETWEEN 26300 AND 26499",
        "DELETE FROM g_cfg_warehouselist WHERE WarehouseID BETWEEN 26300 AND 26499",
        "DELETE FROM g_cfg_providerlist WHERE ProviderID BETWEEN 26300 AND 26499",
        "DELETE FROM g_cfg_sys WHERE CfgKey='stock_bStockinShowBarcodeInfo'",
    };
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("676-purchase-arrival-review.sql")) Exec(statement);
    SignInAsAdmin();
  }

  // The demo arrivals a list shows, in list order.
  static std::vector<int> DemoIds(const htmlayout::dom::element& list) {
    // Rows outside 26301-26340 are dropped, so other arrivals in the database do not disturb a
    // comparison.
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 26301 && id <= 26340) out.push_back(id);
    return out;
  }
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // Clicks the row alone (a plain click chooses it).
  static void ClickRow(htmlayout::CCoolWindow* w, int id) {
    // A failed ASSERT leaves this helper only; the calling case runs on.
    const htmlayout::dom::element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
  }
  // The note input box answers these texts in turn.
  void Answer(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    // The handler reads answers_ when the box opens, not when it is registered. Each box takes the
    // front text, and once the texts are used up it answers with an empty one.
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }

  StandInWindows standIns_;
  std::vector<std::wstring> answers_;
};

}  // namespace qvtest
