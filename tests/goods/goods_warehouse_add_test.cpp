// Batch warehouse assignment on the private MariaDB, opened with a list of goods rows
// as the goods archive hands it over: the checks, what is written for goods 1 (SKUs
// 1-3) in warehouse 3, an existing stock row kept, and a failure writing nothing.
#include <gtest/gtest.h>

#include "platform/htmlayout/dom.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class WarehouseBatch : public SpecListOnServer {
 protected:
  WarehouseBatch() { window_ = "GoodsWarehouseMultiAddWindow"; }
  void SetUp() override {
    SpecListOnServer::SetUp();
    // The highest log id before the test divides old rows from new ones: Logs() reads and
    // TearDown() deletes only above it. IFNULL turns an empty table into 0, which keeps the text
    // usable inside the SQL.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
    rowsDoc_.LoadHtml(
        "<html><body><table id='goods'><tr rec_id='1'><td>1</td></tr><tr rec_id='2'><td>2</td></tr>"
        "<tr><td>no id</td></tr></table></body></html>");
  }
  void TearDown() override {
    // The trigger of the failing-log test must not outlive it, or every later save that writes a
    // log row would fail. IF EXISTS lets the other tests pass through here too.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_editlog_fails");
    // Goods 1 and 2 together own SKUs 1 to 6, so this range covers whatever a test here can store
    // in warehouse 3.
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE WarehouseID=3 AND SpecID BETWEEN 1 AND 6");
    ExecuteWithValues(s_, "DELETE FROM g_stock_positions WHERE PositionsID=-3 AND SpecID BETWEEN 1 AND 6");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    SpecListOnServer::TearDown();
  }
  // The goods rows handed over: goods ids, 0 for the row without one.
  std::vector<element> Rows(const std::vector<int>& goods) {
    std::vector<element> out;
    for (int g : goods)
      out.push_back(g ? rowsDoc_.root().find_first(L"tr[rec_id=\"" + std::to_wstring(g) + L"\"]")
                      : rowsDoc_.root().find_first(L"tr:not([rec_id])"));
    return out;
  }
  // Runs the dialog with the rows; `fill` enters the values, then "保存".
  int Save(const std::vector<int>& goods, std::function<void(htmlayout::CCoolWindow*)> fill) {
    std::vector<element> rows = Rows(goods);
    // The modal call below does not return until the dialog ends, so the user's part is posted
    // first and runs from the dialog's own message loop.
    PostGuiTask([fill] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      // The handle is taken before the click because a successful save may destroy the window.
      // IsWindow is then asked first, and w is read only if the window still exists.
      const win::HWND h = w->hwnd();
      fill(w);
      in::Click(Find(w, L"#btn_save"));
      qvview::Pump();
      // A ModalResult of -1 means the dialog is still open after a refusal. Closing it ends the
      // modal loop with a result other than 1, where the test would otherwise hang.
      if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    const int result = RunWindowModalByName(window_, nullptr, &rows, nullptr);
    rows.clear();  // the dialog kept its own copy
    win::PumpUntilIdle();
    return result;
  }
  static void Warehouse(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse_list"), json::value(id)));
  }
  // One text per SKU in the form SKU:position/alarm count/alarm type/alarm days, so 1:-3/12/1/15
  // is SKU 1 at position -3 with count 12, type 1 and 15 days.
  std::vector<std::string> StockRows() {
    return Column(
        "SELECT CONCAT(SpecID, ':', PositionsID, '/', CAST(AlarmCount AS SIGNED), '/', AlarmType, '/', "
        "AlarmDays) FROM "
        "g_stock_spec WHERE WarehouseID=3 AND SpecID BETWEEN 1 AND 6 ORDER BY SpecID");
  }
  std::vector<std::string> Positions() {
    return Column(
        "SELECT SpecID FROM g_stock_positions WHERE PositionsID=-3 AND WarehouseID=3 AND Priority>0 "
        "AND SpecID BETWEEN 1 AND 6 ORDER BY SpecID");
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', OperatorID, '|', Summary) FROM g_goods_editlog WHERE RecID>" +
                  lastLog_ + " ORDER BY RecID");
  }

 private:
  htmlayout::Document rowsDoc_;
  std::string lastLog_;
};

// The last case mixes goods 1 with a row that has no id: the bad row refuses the whole batch, so
// goods 1 gets no stock row either.
TEST_F(WarehouseBatch, RefusalsWriteNothingAndKeepTheDialog) {
  struct Case {
    const char* what;
    std::vector<int> goods;
    std::function<void(htmlayout::CCoolWindow*)> fill;
    const wchar_t* message;
  } cases[] = {
      {"no warehouse", {1}, [](htmlayout::CCoolWindow*) {}, L"没有选择仓库！"},
      {"refresh without days",
       {1},
       [](htmlayout::CCoolWindow* w) {
         Warehouse(w, 3);
         in::Click(Find(w, L"#fresh_day"));
       },
       L"警戒库存天数请输入大于0的整数"},
      {"refresh with 0 days",
       {1},
       [](htmlayout::CCoolWindow* w) {
         Warehouse(w, 3);
         in::Click(Find(w, L"#fresh_day"));
         SetCtrlText(w, "#edt_fresh_day", L"0");
       },
       L"警戒库存天数请输入大于0的整数"},
      {"a row without goods id",
       {1, 0},
       [](htmlayout::CCoolWindow* w) { Warehouse(w, 3); },
       L"存在无效的货品ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer is queued before the dialog runs, since the box appears while Save is still
    // inside the modal call.
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_NE(Save(c.goods, c.fill), 1);
    EXPECT_EQ(StockRows(), std::vector<std::string>{});
    EXPECT_EQ(Logs(), std::vector<std::string>{});
  }
}

TEST_F(WarehouseBatch, EverySkuGetsARowAndAnExistingRowKeepsItsValues) {
  // SKU 5 belongs to goods 2 and already has a row with stock 4 and alarm count 7, which the batch
  // must leave as it is.
  ExecuteWithValues(
      s_,
      "INSERT INTO g_stock_spec (WarehouseID, SpecID, PositionsID, Stock, AlarmCount, AlarmType, AlarmDays) "
      "VALUES (3, 5, -3, 4, 7, 0, 0)");
  const int result = Save({1, 2}, [](htmlayout::CCoolWindow* w) {
    Warehouse(w, 3);
    // The typed 12.7 is stored as 12, the whole part, as the expected rows show.
    SetCtrlText(w, "#warehouse_detail [field='AlarmCount']", L"12.7");
    in::Click(Find(w, L"#fresh_day"));
    SetCtrlText(w, "#edt_fresh_day", L"15");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StockRows(), (std::vector<std::string>{"1:-3/12/1/15", "2:-3/12/1/15", "3:-3/12/1/15",
                                                   "4:-3/12/1/15", "5:-3/7/0/0", "6:-3/12/1/15"}));
  EXPECT_EQ(Column("SELECT CAST(Stock AS SIGNED) FROM g_stock_spec WHERE WarehouseID=3 AND SpecID=5"),
            std::vector<std::string>{"4"});
  // SKU 5 is expected here as well: its stock row is kept, yet it still has to end up with a
  // position row.
  EXPECT_EQ(Positions(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  // The log has one row for each goods, not one for each SKU.
  EXPECT_EQ(Logs(), (std::vector<std::string>{"1|1|物流宝仓", "2|1|物流宝仓"}));
}

// A save whose commit reply is lost is read back by its log rows: stored once, told so,
// and the dialog ends as saved.
TEST_F(WarehouseBatch, ASaveWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  int result = 0;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    result = Save({1, 2}, [&](htmlayout::CCoolWindow* w) {
      Warehouse(w, 3);
      // Armed after the warehouse is chosen and right before Save clicks the button, so the commit
      // whose reply gets lost is the one of the save.
      lost.Arm();
    });
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Positions(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  // Exactly one log row per goods shows that the save was not run a second time after the
  // reconnect.
  EXPECT_EQ(Logs(), (std::vector<std::string>{"1|1|物流宝仓", "2|1|物流宝仓"}));
}

TEST_F(WarehouseBatch, DaysAreIgnoredWithoutRefreshAndAnEmptyListWritesNothing) {
  EXPECT_EQ(Save({}, [](htmlayout::CCoolWindow* w) { Warehouse(w, 3); }), 1);
  EXPECT_EQ(StockRows(), std::vector<std::string>{});
  EXPECT_EQ(Logs(), std::vector<std::string>{});
  EXPECT_EQ(Save({1},
                 [](htmlayout::CCoolWindow* w) {
                   Warehouse(w, 3);
                   // The same 0 that is refused with the refresh box ticked is accepted here,
                   // because the box is not ticked; type and days are both stored as 0.
                   SetCtrlText(w, "#edt_fresh_day", L"0");
                 }),
            1);
  EXPECT_EQ(StockRows(), (std::vector<std::string>{"1:-3/0/0/0", "2:-3/0/0/0", "3:-3/0/0/0"}));
  EXPECT_EQ(Logs(), std::vector<std::string>{"1|1|物流宝仓"});
}

// The trigger refuses the log row, and the stock and position rows have to vanish with it, so all
// three must be written in one transaction.
TEST_F(WarehouseBatch, AFailedLogWriteLeavesNoStockRowsAndShowsItsText) {
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_editlog_fails BEFORE INSERT ON g_goods_editlog FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='log refused'");
  // No text is given here because the box may wrap the server's message in other words; the part
  // that matters is searched for below.
  boxes_.ExpectMessageBox(win::IDOK);
  EXPECT_NE(Save({1}, [](htmlayout::CCoolWindow* w) { Warehouse(w, 3); }), 1);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  const std::wstring shown = boxes_.Boxes()[0].text;
  EXPECT_NE(shown.find(L"log refused"), std::wstring::npos) << qv::WideToUtf8(shown);
  EXPECT_EQ(StockRows(), std::vector<std::string>{});
  EXPECT_EQ(Positions(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qvtest
