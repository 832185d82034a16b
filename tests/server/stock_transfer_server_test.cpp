// A transfer order written on the private MariaDB as a user would: the editor opened by
// name, two SKUs scanned, a demo counting sheet taken through the real sheet picker,
// the save; then the order edited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "support/transfer_editor_demo.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The demo rows are restored both before and after each test, so a run starts from the same data
// and leaves none of its own changes to them behind.
class StockTransferOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    RestoreTransferEditorDemo(s_);
    UnblockTransferEditorDemo(s_);
    // Read after the restore, so the baseline matches the table the test body will work on. An
    // empty table gives "0", not NULL.
    last_ = One("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer");
  }
  void TearDown() override {
    RestoreTransferEditorDemo(s_);
    PickerOnServer::TearDown();
  }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string("<none>") : c[0];
  }
  // Enter ends the code as a scanner would. The pump then lets the window handle the scan before
  // the next step.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const element edit = Find(w, L"#edit_barcode");
    edit.set_focus();
    in::TypeText(edit, code);
    EXPECT_TRUE(in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  std::string last_;
};

TEST_F(StockTransferOnServer, AnOrderFromScansAndACountingSheetThenItsEdit) {
  Run("StockTransferWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse_out"), json::value(24551)));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse_in"), json::value(24552)));
    qvview::Pump();
    Scan(w, L"6945500000001");  // 蓝色S
    Scan(w, L"6945500000004");  // 白色S
    // Set up before the click on #btn_get_stockcheckorder, because the picker needs its handler
    // while that click is still being processed.
    InActiveDialog("StockCheckSpecSelcetWindow", [](htmlayout::CCoolWindow* picker) {
      const element list = Find(picker, L"#order_list");
      const element row = Row(list, 24551);
      // ASSERT returns from this lambda only; the outer steps still run after a failure here.
      ASSERT_TRUE(row) << "sheet 24551 is not offered";
      in::Click(row);
      qvview::Pump();
      EXPECT_TRUE(in::Click(Find(picker, L"#btn_save")));
      qvview::Pump();
    });
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_get_stockcheckorder")));
    qvview::Pump();
    SetCtrlText(w, "#edit_remark", L"门店补货");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建调拨成功");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_ok")));
    qvview::Pump();
    // Saving a new order leaves the editor open, so it is closed by hand. The edit below needs no
    // such step.
    CloseThroughFrame(w);
  });
  const std::string id = One("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer");
  // Without a new row, id would still name an older order, so the test stops before checking the
  // wrong one.
  ASSERT_NE(id, last_);
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', OutWarehouseID, '|', InWarehouseID, '|', TheCause, '|', bOuterOrder) FROM "
                "g_stock_transfer WHERE TransferID=" + id),
            "0|24551|24552|门店补货|0");
  // The sheet's 3 of 蓝色S are added to the scanned one.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS SIGNED)) FROM g_stock_transferdetail WHERE "
                   "TransferID=" + id + " ORDER BY RecID"),
            (std::vector<std::string>{"24551|4", "24554|1"}));
  EXPECT_EQ(Column("SELECT Content FROM g_stock_transferlog WHERE TransferID=" + id),
            (std::vector<std::string>{"调拨开单"}));

  // A pointer to the id opens that order, where nullptr above started a new one.
  int edited = std::stoi(id);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Run("StockTransferWindow", &edited, [&](htmlayout::CCoolWindow* w) {
              Scan(w, L"6945500000002");  // 蓝色M
              EXPECT_TRUE(in::Click(Find(w, L"#btn_ok")));
              qvview::Pump();
            }),
            1);
  // The edit must leave saved lines alone: 24551 stays at 4, and the newly scanned 24552 follows
  // as a third line with 1.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(GoodsCount AS SIGNED)) FROM g_stock_transferdetail WHERE "
                   "TransferID=" + id + " ORDER BY RecID"),
            (std::vector<std::string>{"24551|4", "24554|1", "24552|1"}));
  EXPECT_EQ(Column("SELECT Content FROM g_stock_transferlog WHERE TransferID=" + id + " ORDER BY RecID"),
            (std::vector<std::string>{"调拨开单", "修改调拨单"}));
}

}  // namespace
}  // namespace qvtest
