// A received repair order through the handling and ship-back desks on the private
// MariaDB: registered, handled with two spare parts, finished and shipped, with its
// stock documents, stock, SMS and log lines in the database.
#include <gtest/gtest.h>

#include "aftersales/repair_fixture.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The fixture remembers what the road changes beyond the repair order itself: the newest handling
// record and the stock of the two spare parts. Press and Pick drive the desks and pump the
// messages after each click, so the next step sees the refreshed window.
class RepairRoad : public RepairOnServer {
 protected:
  void SetUp() override {
    RepairOnServer::SetUp();
    lastHandle_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_repair_handlelist");
    // ORDER BY fixes which element belongs to which part: [0] is 30701 and [1] is 30702, as
    // TearDown and the stock check rely on.
    partStock_ = Column("SELECT Stock FROM g_stock_spec WHERE RecID IN (30701, 30702) ORDER BY RecID");
    ASSERT_EQ(partStock_.size(), 2u) << "demo 714 not loaded";
  }
  // Handling records are removed by the mark, while the stock is set back to the remembered
  // figures because the test lowers rows that were there before. Position rows of both parts are
  // deleted whatever wrote them.
  void TearDown() override {
    Exec("DELETE FROM g_repair_handlelist WHERE RecID>" + lastHandle_);
    Exec("UPDATE g_stock_spec SET Stock=" + partStock_[0] + " WHERE RecID=30701");
    Exec("UPDATE g_stock_spec SET Stock=" + partStock_[1] + " WHERE RecID=30702");
    Exec("DELETE FROM g_stock_positions WHERE SpecID IN (30701, 30702)");
    RepairOnServer::TearDown();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    EXPECT_TRUE(in::Click(Find(w, button)));
    qvview::Pump();
  }
  // The row is looked up anew on each call, so a list that was reloaded after a press causes no
  // stale element. A missing row ends only this helper.
  static void Pick(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(Find(w, L"#repair_list"), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
  }
  std::string lastHandle_;
  std::vector<std::string> partStock_;
};

TEST_F(RepairRoad, AnOrderIsRegisteredHandledWithTwoPartsFinishedAndShipped) {
  const int id = std::stoi(CopyOf(30701));  // received, held by nobody
  const std::string n = std::to_string(id);
  StandInWindows standIns;
  standIns.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    *static_cast<SpecPickParams*>(param)->SpecVector = {30701, 30702};
  });
  standIns.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"更换排线和电池,测试正常"));
  });
  // Both boxes are expected ahead of Run, since they open while the window's script is running.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修处理成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  Run("RepairHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Taking the order works on ticked rows, handling and finishing on the picked one, hence the
    // Tick first and a Pick before each later press.
    Tick(Find(w, L"#repair_list"), {id});
    Press(w, L"#btn_checkout");
    Pick(w, id);
    // The script for the handling dialog must be in place before btn_handle is pressed, as that
    // press opens it.
    InActiveDialog("RepairHandleOpWindow", [&](htmlayout::CCoolWindow* d) {
      SetCtrlInt(d, "#sel_handle_type", 30104);
      Type(d, L"#edt_remark", L"更换排线和电池");
      Press(d, L"#btn_add_goods");
      SetCtrlInt(d, "#sel_warehouse", 1);
      Press(d, L"#btn_save");
    });
    Press(w, L"#btn_handle");
    Pick(w, id);
    Press(w, L"#btn_handle_over");
    EXPECT_FALSE(Row(Find(w, L"#repair_list"), id));
    // Run returns only once the window has closed, so one that still has no result is closed
    // through its frame.
    if (w->ModalResult == -1) CloseThroughFrame(w);
  });
  // The handling record names the stock-out made for the parts; it is kept to tell it from the
  // shipping document later.
  const std::string parts = One("SELECT StockoutID FROM g_repair_handlelist WHERE RepairID=" + n);
  ASSERT_FALSE(parts.empty()) << "no handling record";
  EXPECT_EQ(One("SELECT CONCAT_WS('|', OperationType, Status, BillID) FROM g_stock_stockout WHERE StockoutID=" + parts),
            "7|1|" + n);
  // One piece of each part is used. With a stock of 10 the expected text is "30701:9"; the CAST
  // drops decimals so that it matches the integer from std::stoi.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CAST(Stock AS SIGNED)) FROM g_stock_spec WHERE RecID IN (30701, 30702) ORDER BY "
                   "RecID"),
            (std::vector<std::string>{"30701:" + std::to_string(std::stoi(partStock_[0]) - 1),
                                      "30702:" + std::to_string(std::stoi(partStock_[1]) - 1)}));
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', RepairManID, '|', RepairConclution) FROM g_repair_list WHERE "
                "RepairID=" + n),
            "3|0|更换排线和电池,测试正常");

  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  Run("RepairStockoutWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, id);
    Press(w, L"#btn_send");
    EXPECT_FALSE(Row(Find(w, L"#repair_list"), id));
  });
  // Shipping makes a second stock-out of its own, holding one piece of the repaired item, spec 6,
  // and not the parts.
  const std::string shipped = One("SELECT StockoutID FROM g_repair_list WHERE RepairID=" + n);
  EXPECT_NE(shipped, parts);
  EXPECT_EQ(One("SELECT CONCAT_WS('|', so.OperationType, so.Status, sd.SpecID, CAST(sd.GoodsCount AS SIGNED)) FROM "
                "g_stock_stockout so JOIN g_stock_stockoutdetail sd USING(StockoutID) WHERE so.StockoutID=" + shipped),
            "7|1|6|1");
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=" + n), "4");
  EXPECT_EQ(Column("SELECT SmsType FROM g_sms_send WHERE TargetID=" + n + " AND RecID>" + lastSms_),
            std::vector<std::string>{"14"});
  // The exact list in RecID order shows that each of the four steps logged once.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RepairID=" + n + " ORDER BY RecID"),
            (std::vector<std::string>{"保修处理登记", "进行保修处理", "保修单保修完成,等待发货", "保修单发货出库"}));
}

}  // namespace
}  // namespace qvtest
