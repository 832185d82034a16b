// The processing history on the private MariaDB: the context menu's enabling, the
// cancellation of a run across the states of its stock documents, the run kept from
// the menu's opening, the stock documents it opens and the name search.
#include <gtest/gtest.h>

#include "spec_list_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the run history window over real database rows and checks what a cancellation leaves in
// the runs, stock documents, logs and stock. A test queues the message boxes it expects, passes
// Open a callback that clicks inside the window, and then reads the tables. The tests share runs 1
// to 5 and stock documents 5301 to 5305, so their expected values hold only from the states that
// Restore writes after each test and after each case of the state table.
constexpr const wchar_t* kConfirm = L"确定撤销加工？撤销加工以后将不可还原，请谨慎操作。";

class ProcessHistory : public SpecListOnServer {
 protected:
  ProcessHistory() { window_ = "GoodsProcessHistoricalWindow"; }
  void SetUp() override {
    SpecListOnServer::SetUp();
    // Each row is kept as text, with warehouse, SpecID and stock joined by commas, so that Restore
    // can write back the very figures read before the test changed them.
    stock_ = Column(
        "SELECT CONCAT(WarehouseID, ',', SpecID, ',', Stock) FROM g_stock_spec WHERE SpecID IN (25, 28, 31)");
  }
  void TearDown() override {
    Restore();
    SpecListOnServer::TearDown();
  }
  void Restore() {
    ExecuteWithValues(s_, "UPDATE g_cfg_warehouselist SET bBlockUp=0 WHERE WarehouseID=2");
    // Run 4 is the one cancelled run of the five, with operator 1 and a time; the others go back
    // to completed, with operator 0 and a NULL time.
    ExecuteWithValues(s_,
                      "UPDATE g_goods_processlog SET Status=IF(ProcessLogID=4, 0, 1), "
                      "CancelOperatorID=IF(ProcessLogID=4, 1, 0), "
                      "CancelTime=IF(ProcessLogID=4, '2026-12-07 10:00:00', NULL) WHERE ProcessLogID<=5");
    // ELT counts from 1, so 5301 takes the first value, 0, and 5304 the fourth, -1.
    ExecuteWithValues(s_,
                      "UPDATE g_stock_stockin SET Status=ELT(StockinID-5300, 0, 1, 2, -1, 1) WHERE StockinID "
                      "BETWEEN 5301 AND 5305");
    // BillID ties a stock-out to its run: 5303 gets 5303-5300, run 3. It is written along with
    // Status because a test sets it to 0 to leave a run without a stock-out.
    ExecuteWithValues(
        s_,
        "UPDATE g_stock_stockout SET Status=ELT(StockoutID-5300, 0, 1, 1, -1), BillID=StockoutID-5300 "
        "WHERE StockoutID BETWEEN 5301 AND 5304");
    ExecuteWithValues(s_, "DELETE FROM g_stockin_log WHERE StockID BETWEEN 5301 AND 5305");
    ExecuteWithValues(s_, "DELETE FROM g_stockout_log WHERE StockID BETWEEN 5301 AND 5304");
    for (const std::string& row : stock_) {
      // For the row 1,25,98 the commas are at 1 and 4: the warehouse is the first character, the
      // SpecID the 4-1-1 = 2 characters after the first comma, and the stock the rest.
      const auto a = row.find(','), b = row.find(',', a + 1);
      ExecuteWithValues(s_, "UPDATE g_stock_spec SET Stock=" + row.substr(b + 1) + " WHERE WarehouseID=" +
                                row.substr(0, a) + " AND SpecID=" + row.substr(a + 1, b - a - 1));
    }
  }
  static element Runs(htmlayout::CCoolWindow* w) { return Find(w, L"#tab_processhistorical_list"); }
  // Checks only that run, as a click does.
  static void Check(htmlayout::CCoolWindow* w, int run) {
    EXPECT_TRUE(in::Click(Row(Runs(w), run)));
    qvview::Pump();
  }
  // Opens the run list's context menu on a run's cell; whether "撤销加工" is offered.
  static bool OpenMenu(htmlayout::CCoolWindow* w, int run) {
    const element row = Row(Runs(w), run);
    EXPECT_TRUE(in::RightClick(row.find_first(L"td")));
    qvview::Pump();
    return !Find(w, L"#cancel_process").get_state(htmlayout::STATE_DISABLED);
  }
  static void Pick(htmlayout::CCoolWindow* w, const wchar_t* item) {
    EXPECT_TRUE(in::Click(Find(w, item))) << qv::WideToUtf8(item);
    qvview::Pump();
  }
  // Cancels the run through its context menu, answering the question with Yes.
  void CancelFromMenu(int run, const std::wstring& outcome) {
    boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm).Icon(win::MB_ICONINFORMATION);
    boxes_.ExpectMessageBox(win::IDOK).Text(outcome);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, run);
      EXPECT_TRUE(OpenMenu(w, run));
      Pick(w, L"#cancel_process");
    });
  }
  // at throws on an empty result, so a missing row fails the test instead of being read as a
  // state.
  std::string State(const std::string& table, const std::string& key, int id) {
    return Column("SELECT Status FROM " + table + " WHERE " + key + "=" + std::to_string(id)).at(0);
  }
  // Folds a run into one string: 1/0/0 is completed, 0/1/1 cancelled by operator 1. The time
  // counts only as set or not, since its value changes with each cancellation.
  std::string Run(int id) {
    return Column(
               "SELECT CONCAT(Status, '/', CancelOperatorID, '/', CancelTime IS NOT NULL) FROM "
               "g_goods_processlog "
               "WHERE ProcessLogID=" +
               std::to_string(id))
        .at(0);
  }

 private:
  std::vector<std::string> stock_;
};

TEST_F(ProcessHistory, MenuOffersCancellingOnlyForACompletedRun) {
  struct Case {
    const char* what;
    int run;  // 0: the header row, no run
    bool offered;
  } cases[] = {{"no run", 0, false}, {"cancelled run", 4, false}, {"completed run", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.run) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择加工历史！");
      // The document items still run, and find nothing.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"未找到对应出库单!");
    }
    // Starts as the wrong answer, so a callback that never reaches the menu cannot pass.
    bool offered = !c.offered;
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Ids(Runs(w)), (std::vector<int>{1, 2, 3, 4, 5}));
      const element cell =
          c.run ? Row(Runs(w), c.run).find_first(L"td") : Runs(w).find_first(L"tr.header > td");
      EXPECT_TRUE(in::RightClick(cell));
      qvview::Pump();
      offered = !Find(w, L"#cancel_process").get_state(htmlayout::STATE_DISABLED);
      if (!c.run) Pick(w, L"#show_stockout");
    });
    EXPECT_EQ(offered, c.offered);
  }
}

// Cancels run 1 once for each pairing. State 0 ends at -1 with a 取消 log line and state 1 at -1
// with a 冲销 line, on either side; a stock-in in state 2 stays as it is, without a log line, while
// the run itself is still cancelled.
TEST_F(ProcessHistory, CancellationTakesBackEachDocumentByItsState) {
  // Stock-in state × stock-out state (-9: the run has none) and what each ends as.
  struct Case {
    int in, out;
    std::string inAfter, outAfter;
    std::vector<std::string> inLogs, outLogs;
  } cases[] = {
      {0, 0, "-1", "-1", {"取消入库单"}, {"取消出库单"}},
      {0, 1, "-1", "-1", {"取消入库单"}, {"冲销出库单"}},
      {0, -9, "-1", "", {"取消入库单"}, {}},
      {1, 0, "-1", "-1", {"冲销入库单"}, {"取消出库单"}},
      {1, 1, "-1", "-1", {"冲销入库单"}, {"冲销出库单"}},
      {1, -9, "-1", "", {"冲销入库单"}, {}},
      {2, 0, "2", "-1", {}, {"取消出库单"}},
      {2, 1, "2", "-1", {}, {"冲销出库单"}},
      {2, -9, "2", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " x " + std::to_string(c.out));
    ExecuteWithValues(s_,
                      "UPDATE g_stock_stockin SET Status=" + std::to_string(c.in) + " WHERE StockinID=5301");
    // Clearing BillID cuts the stock-out loose from run 1, so its state is not compared for this
    // case and its log must stay empty.
    if (c.out == -9)
      ExecuteWithValues(s_, "UPDATE g_stock_stockout SET BillID=0 WHERE StockoutID=5301");
    else
      ExecuteWithValues(
          s_, "UPDATE g_stock_stockout SET Status=" + std::to_string(c.out) + " WHERE StockoutID=5301");
    const std::string product =
        Column("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=25").at(0);
    CancelFromMenu(1, L"操作成功");
    EXPECT_EQ(Run(1), "0/1/1");
    EXPECT_EQ(State("g_stock_stockin", "StockinID", 5301), c.inAfter);
    if (c.out != -9) {
      EXPECT_EQ(State("g_stock_stockout", "StockoutID", 5301), c.outAfter);
    }
    EXPECT_EQ(Column("SELECT Content FROM g_stockin_log WHERE StockID=5301"), c.inLogs);
    EXPECT_EQ(Column("SELECT Content FROM g_stockout_log WHERE StockID=5301"), c.outLogs);
    // A written-off stock-in takes its products back out of stock.
    const double taken = c.in == 1 ? 2 : 0;
    // For 1 x 0 the stock must end 2 lower than it began; for 0 x 0 and 2 x 0 it must not move.
    EXPECT_DOUBLE_EQ(
        std::stod(Column("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=25").at(0)),
        std::stod(product) - taken);
    EXPECT_EQ(State("g_goods_processlog", "ProcessLogID", 2), "1");  // no other run touched
    // Run 1 must be completed again before the next case, or its menu would not offer the
    // cancellation.
    Restore();
  }
}

// Run 1's stock-in is in state 0, which can be cancelled, but blocking warehouse 2 makes the
// stock-out's write-off fail. The stock-in staying at 0 with no log line shows that the run and
// both its documents change together or not at all.
TEST_F(ProcessHistory, RefusedStockoutWriteOffLeavesEverythingAsItWas) {
  ExecuteWithValues(s_, "UPDATE g_stock_stockout SET Status=1 WHERE StockoutID=5301");
  ExecuteWithValues(s_, "UPDATE g_cfg_warehouselist SET bBlockUp=1 WHERE WarehouseID=2");
  CancelFromMenu(1, L"仓库已停用，不能冲销");
  EXPECT_EQ(Run(1), "1/0/0");
  EXPECT_EQ(State("g_stock_stockin", "StockinID", 5301), "0");
  EXPECT_EQ(State("g_stock_stockout", "StockoutID", 5301), "1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stockin_log WHERE StockID=5301").at(0), "0");
}

TEST_F(ProcessHistory, CancelsTheRunTakenWhenTheMenuOpened) {
  boxes_.ExpectMessageBox(win::IDYES).Text(kConfirm);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, 2);
    EXPECT_TRUE(in::RightClick(Row(Runs(w), 2).find_first(L"td")));
    qvview::Pump();
    // While the menu is open the list reads itself again and another run is checked.
    Runs(w).xcall("refresh", {});
    qvview::Pump();
    // Moves the check mark to run 5 by state alone, without a click. set_state takes the bits to
    // set, then those to clear, so row 5 gains the mark and the others lose it.
    for (const element& row : Runs(w).select_all(L":root > tr[rec_id]"))
      row.set_state(row.get_attribute_int(L"rec_id", 0) == 5 ? htmlayout::STATE_CHECKED : 0,
                    row.get_attribute_int(L"rec_id", 0) == 5 ? 0 : htmlayout::STATE_CHECKED);
    Pick(w, L"#cancel_process");
  });
  EXPECT_EQ(Run(2), "0/1/1");
  EXPECT_EQ(Run(5), "1/0/0");
  EXPECT_EQ(State("g_stock_stockin", "StockinID", 5302), "-1");
  EXPECT_EQ(State("g_stock_stockin", "StockinID", 5305), "1");
}

TEST_F(ProcessHistory, OpensTheCheckedRunsStockDocuments) {
  std::vector<std::pair<std::string, int>> opened;
  for (const char* name : {"StockinDetailWindow", "StockoutDetailWindow"})
    StandIns().Register(name, 1, [&opened, name](const StandInRun&, void* param) {
      opened.push_back({name, *static_cast<int*>(param)});
    });
  // Run 5 has no stock-out tied to it, as BillID reaches only runs 1 to 4; its first pick gives
  // this message, and opened ends with three entries instead of four.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"未找到对应出库单!");
  Open([&](htmlayout::CCoolWindow* w) {
    for (int run : {1, 5}) {
      Check(w, run);
      EXPECT_TRUE(in::RightClick(Row(Runs(w), run).find_first(L"td")));
      Pick(w, L"#show_stockout");
      EXPECT_TRUE(in::RightClick(Row(Runs(w), run).find_first(L"td")));
      Pick(w, L"#show_stockin");
    }
  });
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"StockoutDetailWindow", 5301},
                                                              {"StockinDetailWindow", 5301},
                                                              {"StockinDetailWindow", 5305}}));
}

TEST_F(ProcessHistory, ClickShowsTheRunsLinesAndSearchKeepsBlanks) {
  std::vector<int> found;
  std::size_t products = 0, materials = 0;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容!");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, 1);
    products = Find(w, L"#tab_products_list").select_all(L":root > tr:not(.header)").size();
    materials = Find(w, L"#tab_material_list").select_all(L":root > tr:not(.header)").size();
    Type(w, L"#search_item", L" T恤 印花 ");
    in::Click(Find(w, L"#btn_search"));
    found = Ids(Runs(w));
    Type(w, L"#search_item", L"   ");
    in::Click(Find(w, L"#btn_search"));
  });
  EXPECT_EQ(products, 1u);
  EXPECT_EQ(materials, 2u);
  EXPECT_EQ(found, std::vector<int>{3});  // not run 4, "T恤印花"
}

}  // namespace
}  // namespace qvtest
