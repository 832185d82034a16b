// The invalid goods summary on the private MariaDB with the demo data: outsourced
// orders 8321-8323 hold lines of two platform items that no SKU matches (one with a
// quote in its SkuID); a SKU match exists for NUM-8321 only.
#include <gtest/gtest.h>

#include <functional>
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

// Each case starts and ends with Reset, which undoes links, log rows, the blanked barcode and the
// two triggers. The triggers matter most: they belong to the database and not to the session, so
// one left behind would make inserts fail for other tests too.
class TradeInvalidGoodsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone, so without this
    // line the query below would still run.
    if (HasFatalFailure()) return;
    // Has to come before Reset, which writes this value back to SpecID 7. With the two swapped,
    // Reset would blank the barcode and the blank would then be read as the original.
    barcode7_ = Column("SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=7").at(0);
    Reset();
  }
  void TearDown() override {
    Reset();
    PickerOnServer::TearDown();
  }
  // Can run at any point, whether or not a case made its trigger or link, thanks to IF EXISTS and
  // deletes that may match nothing.
  void Reset() {
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode=:b WHERE SpecID=7", {barcode7_});
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_invalid_goods_log");
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_goods_association");
    ExecuteWithValues(s_, "DELETE FROM g_api_specmatch WHERE NumIID='NUM-8322'");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE TradeID BETWEEN 8321 AND 8323");
    // Sets the three order lines back to unmatched (both ids 0) with the platform's own names.
    // NumIID tells the two items apart and is not among the columns set here, so the choice still
    // works after a link has overwritten the rest.
    ExecuteWithValues(s_, "UPDATE g_trade_goodslist SET GoodsID=0, SpecID=0, TradeGoodsNO=IF(NumIID='NUM-8321', "
                          "'PT8321', 'PT8322'), TradeGoodsName=IF(NumIID='NUM-8321', '平台纯棉T恤', '平台袜子'), "
                          "TradeSpecCode=IF(NumIID='NUM-8321', 'R', 'B'), TradeSpecName=IF(NumIID='NUM-8321', "
                          "'红色', '蓝色') WHERE TradeID BETWEEN 8321 AND 8323");
  }
  static element Summary(htmlayout::CCoolWindow* w) { return Find(w, L"#tb_list"); }
  // Gives an empty element, which tests as false, when the item is not listed. Cases use that to
  // check that a matched item has gone. The lookup is fresh each time, so it also serves after the
  // list was read again.
  static element ItemRow(htmlayout::CCoolWindow* w, const std::wstring& numIid) {
    for (const element& row : Summary(w).select_all(L":root > tr:not(.header)"))
      if (row.get_attribute(L"data-NumIID", L"") == numIid) return row;
    return element();
  }
  // Clicks the name cell and pumps, so that the caller can read the order list right after. A
  // missing row is recorded as a failure and not clicked.
  static void ClickRow(const element& row) {
    EXPECT_TRUE(row);
    if (row) {
      EXPECT_TRUE(in::Click(row.find_first(L"[field=TradeGoodsName]")));
    }
    qvview::Pump();
  }
  // One value per order line, in the order 8321, 8322, 8323. The argument is pasted in as SQL, so
  // an expression such as a CONCAT works as well as a column name.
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
  // Keeps the filter the menu item passes, since it is fed to the real window after this run has
  // ended.
  drill->Register("MoneyCommonDetailWindow", 2, [&](const StandInRun&, void* p) {
    drillDown = *static_cast<json::value*>(p);
  });
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element item = ItemRow(w, L"NUM-8321");
    ASSERT_TRUE(item);
    EXPECT_EQ(item.find_first(L"[field=TotalCount]").text(), L"3");  // shops 1 and 2, one row
    const element quoted = ItemRow(w, L"NUM-8322");
    ASSERT_TRUE(quoted);
    // The quote has to survive unchanged in the row's attribute, as the queries for its orders
    // depend on it.
    EXPECT_EQ(quoted.get_attribute(L"data-SkuID", L""), L"SKU'8322");
    ClickRow(quoted);
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), (std::vector<int>{8323}));
    ClickRow(item);
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), (std::vector<int>{8322, 8321}));

    // Selects the quoted item again before its menu is used, because the last click was on the
    // other item and the filter is expected to lead to order 8323.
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
  // Captured by reference, so each step below decides what the goods picker returns by setting
  // this first.
  int chosen = 0;
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<SpecPickParams*>(p)->SpecVector->push_back(chosen);
  });
  TradeGoodsInfoParams linked;
  std::function<void()> onLinked;
  // Stands in for the association dialog and ends with 1. It keeps the parameters for the checks
  // at the end. onLinked stays empty until the last step, which uses it to make the database
  // change a real link would make.
  standIns_.Register("TradeGoodsInfoWindow", 1, [&](const StandInRun&, void* p) {
    linked = *static_cast<TradeGoodsInfoParams*>(p);
    if (onLinked) onLinked();
  });
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element quoted = ItemRow(w, L"NUM-8322");
    ASSERT_TRUE(quoted);
    ClickRow(quoted);
    // No such SKU, and a SKU whose merchant code is empty: the dialog never opens.
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode='' WHERE SpecID=7");
    // 987654 is a SpecID that finds nothing, while 7 exists but has just had its barcode blanked.
    // Both must give the same message.
    for (int spec : {987654, 7}) {
      SCOPED_TRACE(spec);
      chosen = spec;
      boxes_.ExpectMessageBox(win::IDOK).Text(L"货品不存在");
      Menu(w, ItemRow(w, L"NUM-8322").find_first(L"[field=TradeGoodsName]"), L"#li_associated_goods");
    }
    // Put back as soon as the refusals are done, so the link below runs against the normal goods
    // data.
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode=:b WHERE SpecID=7", {barcode7_});

    // The link itself is the dialog's own case below; here the opener's block and its
    // reread after a 1.
    chosen = 1;
    ClickRow(ItemRow(w, L"NUM-8322"));
    onLinked = [&] {
      // The doubled quote is SQL's way of writing the single one in SKU'8322. The procedure call
      // then applies the new match to the order lines, and without it the item would still be
      // listed when the window rereads.
      ExecuteWithValues(s_, "INSERT INTO g_api_specmatch (NumIID, SkuID, SpecID, GoodsID) VALUES "
                            "('NUM-8322', 'SKU''8322', 1, 1)");
      ExecuteWithValues(s_, "CALL SP_REFRESH_INVALID_GOODS(1)");
    };
    Menu(w, ItemRow(w, L"NUM-8322").find_first(L"[field=TradeGoodsName]"), L"#li_associated_goods");
    EXPECT_FALSE(ItemRow(w, L"NUM-8322"));  // matched and read again
    EXPECT_EQ(Find(w, L"#trade_list").select_all(L":root > tr:not(.header)").size(), 0u);  // cleared
  });
  // The opener must pass the platform's identifiers through as they are, with the barcode of the
  // SKU that was picked (SpecID 1).
  EXPECT_EQ(linked.SkuID, L"SKU'8322");
  EXPECT_EQ(linked.NumIID, L"NUM-8322");
  EXPECT_EQ(linked.TradeSpecCode, L"B");
  EXPECT_EQ(qv::WideToUtf8(linked.SpecBarcode), Column("SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=1").at(0));
}

// The association dialog on its own: a refused merchant code keeps it open and a second
// save asks again, a server error keeps it open with its text, cancel sends nothing, and
// a link ends with 1.
TEST_F(TradeInvalidGoodsOnServer, AssociationDialogKeepsRefusalsAndEndsWithOneOnALink) {
  TradeGoodsInfoParams unknown{L"SKU'8322", L"NUM-8322", L"B", L"QV-NO-SUCH-CODE"};
  EXPECT_NE(Run("TradeGoodsInfoWindow", &unknown, [&](htmlayout::CCoolWindow* d) {
              // A merchant code that matches nothing leaves the goods name blank when the dialog
              // opens.
              EXPECT_EQ(GetCtrlText(d, "[field=GoodsName]", L""), L"");
              // The second round shows that a refusal leaves the save button working, not just the
              // dialog open.
              for (int i = 0; i < 2; ++i) {
                boxes_.ExpectMessageBox(win::IDOK).Text(L"商家编码不存在");
                EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
                qvview::Pump();
                // -1 is the value while no result has been set, so the dialog has not been ended
                // by the save.
                EXPECT_EQ(d->ModalResult, -1);
              }
              EXPECT_TRUE(in::Click(Find(d, L".btn_cancel")));
            }),
            1);
  const std::string code1 = Column("SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=1").at(0);
  TradeGoodsInfoParams item{L"SKU'8322", L"NUM-8322", L"B", qv::Utf8ToWide(code1)};
  EXPECT_NE(Run("TradeGoodsInfoWindow", &item, [&](htmlayout::CCoolWindow* d) {
              EXPECT_TRUE(in::Click(Find(d, L".btn_cancel")));
            }),
            1);
  // Checked before the trigger is made, so an empty table here can only come from cancel and the
  // refused saves.
  EXPECT_TRUE(Column("SELECT RecID FROM g_api_specmatch WHERE NumIID='NUM-8322'").empty());

  // Makes the server refuse the insert with a known text, which the dialog is expected to pass on
  // to the user.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_goods_association BEFORE INSERT ON g_api_specmatch FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='对应关系写入失败'");
  EXPECT_NE(Run("TradeGoodsInfoWindow", &item, [&](htmlayout::CCoolWindow* d) {
              // Expected without a text, because the message is made of a fixed prefix and the
              // server's own words. The two parts are checked separately below.
              boxes_.ExpectMessageBox(win::IDOK);
              EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
              qvview::Pump();
              EXPECT_EQ(d->ModalResult, -1);
            }),
            1);
  // Has to stop the test when no box came up, since back() on an empty list is undefined.
  ASSERT_FALSE(boxes_.Boxes().empty());
  const std::wstring failure = boxes_.Boxes().back().text;
  EXPECT_EQ(failure.rfind(L"关联失败:", 0), 0u) << qv::WideToUtf8(failure);
  EXPECT_NE(failure.find(L"对应关系写入失败"), std::wstring::npos) << qv::WideToUtf8(failure);
  // The same parameters are saved again next, and that insert has to get through.
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_goods_association");

  EXPECT_EQ(Run("TradeGoodsInfoWindow", &item, [&](htmlayout::CCoolWindow* d) {
              boxes_.ExpectMessageBox(win::IDOK).Text(L"关联成功");
              EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
              qvview::Pump();
            }),
            1);
  // The link reaches the order line as well as the match table: SpecID goes from 0 to 1, and the
  // platform's PT8322 gives way to the goods number QV0001.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', TradeGoodsNO) FROM g_trade_goodslist WHERE TradeID=8323"),
            (std::vector<std::string>{"1:QV0001"}));
}

TEST_F(TradeInvalidGoodsOnServer, RefreshMatchesTheMatchableItemAndAFailureStillRereads) {
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ClickRow(ItemRow(w, L"NUM-8321"));
    // Answering no must leave all three lines unmatched, which also shows that opening the window
    // alone matches nothing.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要刷新订单中的无效货品?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh_goods")));
    qvview::Pump();
    EXPECT_EQ(Lines("SpecID"), (std::vector<std::string>{"0", "0", "0"}));

    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要刷新订单中的无效货品?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh_goods")));
    qvview::Pump();
    // Orders 8321 and 8322 hold the item that has a match and get its ids and goods number. Order
    // 8323 has no match and keeps 0:0 with the platform's number.
    EXPECT_EQ(Lines("CONCAT(GoodsID, ':', SpecID, ':', TradeGoodsNO)"),
              (std::vector<std::string>{"1:1:QV0001", "1:1:QV0001", "0:0:PT8322"}));
    // One log row for each order that changed, and none for 8323.
    EXPECT_EQ(Column("SELECT TradeID FROM g_trade_log WHERE TradeID BETWEEN 8321 AND 8323 ORDER BY TradeID"),
              (std::vector<std::string>{"8321", "8322"}));
    EXPECT_FALSE(ItemRow(w, L"NUM-8321"));
    EXPECT_TRUE(ItemRow(w, L"NUM-8322"));
    EXPECT_EQ(Find(w, L"#trade_list").select_all(L":root > tr:not(.header)").size(), 0u);
  });
  // Without this the first half would have left NUM-8321 matched: it would not be in the list to
  // click, and the refresh would have nothing to log.
  Reset();
  // Fails the log insert for these three orders alone, so the refresh breaks partway while log
  // rows of other orders still go in.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_invalid_goods_log BEFORE INSERT ON g_trade_log FOR EACH ROW "
                        "IF NEW.TradeID BETWEEN 8321 AND 8323 THEN SIGNAL SQLSTATE '45000' SET "
                        "MESSAGE_TEXT='日志写入失败'; END IF");
  Run("TradeInvalidGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ClickRow(ItemRow(w, L"NUM-8321"));
    // Makes sure that the order list is filled first. Otherwise the zero rows expected after the
    // failure would prove nothing.
    ASSERT_FALSE(Find(w, L"#trade_list").select_all(L":root > tr:not(.header)").empty());
    // Two boxes in a row from one click: the question, then the error once the refresh has failed.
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
