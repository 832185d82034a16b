// Warehouse SN codes on the private MariaDB with the demo codes of warehouses 21201
// and 21202 (whose pushes fail): the state tree, searches and the bottom tabs, and
// taking ticked codes out through the return-to-factory/lost dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/error_list.h"
#include "app/core/gui_task.h"
#include "widgets/pickers/picker_common.h"
#include "server/lost_commit_session.h"
#include "spec_list_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the warehouse SN code window and its return-to-factory/lost dialog against the demo
// codes, then checks code states, stockouts and logs in the database. Rows that the window hands
// to the error list are caught in errorRows instead of being shown. Since the saves really change
// the demo codes, TearDown removes what they added and sets the states back, so that each test
// starts from the same data.
class OuterSnCodes : public SpecListOnServer {
 protected:
  OuterSnCodes() { window_ = "GoodsOuterSnCodeWindow"; }
  void SetUp() override {
    SpecListOnServer::SetUp();
    // The rows are copied out while the window's parameter is at hand, and they are appended: a
    // test that saves twice has to clear errorRows in between.
    StandIns().Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
  }
  void TearDown() override {
    // Details go before their stockouts, because they are found through the stockout rows; in the
    // other order the subquery would match nothing and the details would stay behind. Stockouts
    // 21201 and 21202 are left alone.
    ExecuteWithValues(s_, "DELETE FROM g_stock_stockoutdetail WHERE StockoutID IN (SELECT StockoutID FROM "
                          "g_stock_stockout WHERE WarehouseID IN (21201, 21202) AND StockoutID NOT IN (21201, 21202))");
    ExecuteWithValues(s_, "DELETE FROM g_stock_stockout WHERE WarehouseID IN (21201, 21202) AND StockoutID NOT IN "
                          "(21201, 21202)");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sncode_io WHERE Type = 4 AND BillID <> 21202 AND SnCode LIKE 'SNW-%'");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sncode_log WHERE RecID > 21204 AND SnCode LIKE 'SNW-%'");
    // The saves move codes to 6 or 7. Those that started as 1 and those that started as 5 are put
    // back separately.
    ExecuteWithValues(s_, "UPDATE g_cfg_sncode SET CurStatus = 1 WHERE RecID IN (21202, 21211, 21212, 21213, 21214, "
                          "21215)");
    ExecuteWithValues(s_, "UPDATE g_cfg_sncode SET CurStatus = 5 WHERE RecID IN (21206, 21216)");
    ExecuteWithValues(s_, "DELETE FROM tmp_outersncode_import");
    SpecListOnServer::TearDown();
  }
  static element Codes(htmlayout::CCoolWindow* w) { return Find(w, L"#goodssncode_list"); }
  // Keeps only ids 21201 to 21299, so that other rows in the list don't disturb the counts. The
  // order is that of the list, hence the sort where a test compares a whole state.
  static std::vector<int> DemoIds(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (int id : Ids(Codes(w)))
      if (id >= 21201 && id <= 21299) out.push_back(id);
    return out;
  }
  // The dialog's save with a warehouse and a type; `boxes_` holds what it answers.
  static void SaveIn(int warehouseId, int type) {
    // Must be called before the menu click that opens the dialog. The two numbers are captured by
    // value because the handler runs after SaveIn has returned.
    InActiveDialog("GoodsSncodeBackLoseWindow", [warehouseId, type](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#qvx_warehouse"), json::value(warehouseId)));
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#qvx_type"), json::value(type)));
      in::Click(Find(d, L"#btn_save"));
      qvview::Pump();
    });
  }
  // Takes a ready quoted SQL list such as 'SNW-1','SNW-1A' and returns one string,
  // SNW-1:1,SNW-1A:1. The order is that of RecID, not of the argument.
  std::string States(const std::string& codes) {
    return Column("SELECT GROUP_CONCAT(CONCAT(SnCode, ':', CurStatus) ORDER BY RecID) FROM g_cfg_sncode WHERE SnCode "
                  "IN (" + codes + ")")
        .at(0);
  }

  std::vector<std::wstring> errorRows;
};

TEST_F(OuterSnCodes, TheTreeTheSearchesAndTheBottomTabsShowTheDemoCodes) {
  std::vector<int> all, broken, purchase, byCode, byBarcode, afterCancel;
  std::vector<std::wstring> io, log;
  Open([&](htmlayout::CCoolWindow* w) {
    all = DemoIds(w);
    in::Click(Find(w, L"#sncode_status option[value=\"5\"]"));
    qvview::Pump();
    broken = DemoIds(w);
    // Back to all states before the searches start, so that the filter on state 5 is no longer
    // chosen.
    in::Click(Find(w, L"#sncode_status option[value=\"-1\"]"));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(1)));
    // The blanks around the number are part of the test: the search must still find both codes of
    // the document.
    Type(w, L"#search_item", L" CG21201 ");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    purchase = DemoIds(w);  // SNW-4 moved by two documents is listed once
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(4)));
    // The quotes must be searched for as plain text. Taken as SQL, the condition would hold for
    // every row and byCode would not be empty.
    Type(w, L"#search_item", L"SNW-1' OR '1'='1");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    byCode = DemoIds(w);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(5)));
    Type(w, L"#search_item", L"QV21201-W");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    byBarcode = DemoIds(w);
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    afterCancel = DemoIds(w);
    // Selecting the code fills the lower tabs; the log is read only after its own tab has been
    // clicked.
    in::Click(Row(Codes(w), 21205));  // SNW-4
    qvview::Pump();
    for (const element& r : goods_pick::DataRows(Find(w, L"#goods_sncode_io"))) io.push_back(r.text());
    in::Click(Find(w, L"#bottom_tabinfo [panel=\"tab_sncode_log\"]"));
    qvview::Pump();
    for (const element& r : goods_pick::DataRows(Find(w, L"#goods_sncode_log"))) log.push_back(r.text());
  });
  EXPECT_EQ(all.size(), 16u);
  std::sort(broken.begin(), broken.end());
  EXPECT_EQ(broken, (std::vector<int>{21206, 21216}));
  EXPECT_EQ(purchase, (std::vector<int>{21202, 21205}));
  EXPECT_TRUE(byCode.empty());
  EXPECT_EQ(byBarcode.size(), 7u);
  EXPECT_EQ(afterCancel.size(), 16u);
  ASSERT_EQ(io.size(), 2u);
  EXPECT_NE(io[0].find(L"采购单"), std::wstring::npos);
  EXPECT_NE(io[1].find(L"订单"), std::wstring::npos);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(L"订单发货"), std::wstring::npos);
}

TEST_F(OuterSnCodes, TickedCodesOfAnotherWarehouseBlockTheSaveThenThreeGoOut) {
  Open([&](htmlayout::CCoolWindow* w) {
    // SNW-4 is in neither of the two states the message asks for, so the menu answers with the box
    // and no dialog opens; that is why no SaveIn is queued here.
    Tick(Codes(w), {21202, 21205});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择待使用或已破损状态的SN码");
    Menu(w, Row(Codes(w), 21202), L"#li_sncode_bl");
    // Tick toggles, so 21202 stays ticked from the first call and the set is now 21202, 21211,
    // 21212 and 21214.
    Tick(Codes(w), {21205, 21211, 21212, 21214});  // SNW-4 off again; SNW-F1 is of 21202
    SaveIn(21201, 1);
    Menu(w, Row(Codes(w), 21202), L"#li_sncode_bl");
  });
  EXPECT_EQ(errorRows, std::vector<std::wstring>{L"SNW-F1***该SN码在该仓库不存在"});
  // One code of the wrong warehouse holds back all four: the three that belong to 21201 keep state
  // 1 as well.
  EXPECT_EQ(States("'SNW-1','SNW-1A','SNW-1B','SNW-F1'"), "SNW-1:1,SNW-1A:1,SNW-1B:1,SNW-F1:1");
  // The one stockout is the demo's own, 21202, which the query after the second save leaves out.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_stockout WHERE WarehouseID=21201"), std::vector<std::string>{"1"});

  errorRows.clear();
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Codes(w), {21202, 21211, 21212});
    SaveIn(21201, 1);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, Row(Codes(w), 21202), L"#li_sncode_bl");
  });
  EXPECT_TRUE(errorRows.empty());
  EXPECT_EQ(States("'SNW-1','SNW-1A','SNW-1B'"), "SNW-1:6,SNW-1A:6,SNW-1B:6");
  // Builds state/cause/quantity/number. Three codes give a quantity of 3.0000, and of the number
  // only the prefix FCDS is compared.
  const auto out = Column("SELECT CONCAT(s.Status, '/', s.TheCause, '/', SUM(d.GoodsCount), '/', s.StockoutNO) FROM "
                          "g_stock_stockout s JOIN g_stock_stockoutdetail d ON d.StockoutID=s.StockoutID WHERE "
                          "s.WarehouseID=21201 AND s.StockoutID<>21202 GROUP BY s.StockoutID");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].starts_with("2/返厂/3.0000/FCDS")) << out[0];
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE Type=4 AND SnCode IN ('SNW-1','SNW-1A','SNW-1B')"),
            std::vector<std::string>{"3"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_cfg_sncode_log WHERE RecID > 21204 AND SnCode IN ('SNW-1','SNW-1A','SNW-1B')"),
            std::vector<std::string>{"3"});
}

TEST_F(OuterSnCodes, AFailingPushMarksTheStockoutAndStillEndsTheDialog) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The empty dialog from the button.
    InActiveDialog("GoodsSncodeBackLoseWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(goods_pick::DataRows(Find(d, L"#goodssncode_list")).empty());
      // Saving an empty list does nothing.
      in::Click(Find(d, L"#btn_save"));
      qvview::Pump();
      EXPECT_EQ(d->ModalResult, -1);
    });
    in::Click(Find(w, L"#btn_loseandback"));
    qvview::Pump();
    // One code in state 1 and one in state 5, both of warehouse 21202: either state may go out.
    Tick(Codes(w), {21214, 21216});
    SaveIn(21202, 2);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"推送失败:外部仓库无响应");
    Menu(w, Row(Codes(w), 21214), L"#li_sncode_bl");
  });
  // The failed push does not take the save back. The codes stay out as 7, the state for type 2,
  // where type 1 gives 6.
  EXPECT_EQ(States("'SNW-F1','SNW-F3'"), "SNW-F1:7,SNW-F3:7");
  // State 4 marks the failed push, against 2 for the stockout that went through in the test above.
  EXPECT_EQ(Column("SELECT CONCAT(Status, '/', TheCause) FROM g_stock_stockout WHERE WarehouseID=21202"),
            std::vector<std::string>{"4/丢失"});
}

// The save reads the codes staged on its session, which a reconnect drops: a lost reply
// is told as unknown, the dialog reads its list again and stays, and nothing is sent
// twice: one stockout, not pushed.
TEST_F(OuterSnCodes, ALostSaveReplyIsToldUnknownAndNeverSentAgain) {
  LostCommitSession lost(&s_);
  bool open = false;
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Codes(w), {21202, 21211, 21212});
    InActiveDialog("GoodsSncodeBackLoseWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#qvx_warehouse"), json::value(21201)));
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#qvx_type"), json::value(1)));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
      // Tied to the save's procedure call, so replies to the statements before it still arrive.
      lost.ArmAfter("CALL SP_OUTERSNCODE_BLSAVE");
      in::Click(Find(d, L"#btn_save"));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
      // Read before the dialog is closed through its frame, which would change the result.
      open = d->ModalResult == -1;
      CloseThroughFrame(d);
    });
    Menu(w, Row(Codes(w), 21202), L"#li_sncode_bl");
  });
  EXPECT_TRUE(open);
  // State 6 shows that the save did take effect on the server, although its reply never arrived.
  EXPECT_EQ(States("'SNW-1','SNW-1A','SNW-1B'"), "SNW-1:6,SNW-1A:6,SNW-1B:6");
  const auto out =
      Column("SELECT s.Status FROM g_stock_stockout s WHERE s.WarehouseID=21201 AND s.StockoutID<>21202");
  // Exactly one new stockout: a save sent again could have shown up here as a second.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0], "2") << "pushed though its outcome was not known";
}

}  // namespace
}  // namespace qvtest
