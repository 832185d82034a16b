// 采购单查询's later-state actions on the demo orders: abort (the reason before any
// outer cancel), resume, stop waiting, clearing one line's on-way count and faults;
// every state action and flag of both order lists when the reply of its commit is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purchase/purchase_review_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PurchaseLaterStates : public PurchaseListsOnServer {
 protected:
  // The base class goes first because the steps after it already run SQL. Clearing here as well as
  // in TearDown means rows left by an interrupted run cannot shift the counts that a test expects.
  void SetUp() override {
    PurchaseListsOnServer::SetUp();
    ClearTestRows();
    // High-water mark of the outer command log: later queries take rows with RecID above it, so
    // earlier commands are not counted. IFNULL yields 0 for an empty table, which keeps the
    // concatenated SQL valid.
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    // The callback runs whatever result is set for the dialog, so reasonAsked_ also counts a
    // dialog that is backed out of. The reason it fills in is the text expected at the end of the
    // abort log line.
    standIns_.Register("PurchaseAbortReasonWindow", 1, [this](const StandInRun&, void* p) {
      ++reasonAsked_;
      static_cast<json::value*>(p)->set_item("reason", json::value(std::wstring(L"供货商缺货")));
    });
  }
  // Reverse order of SetUp: the rows are removed while what the base class set up is still there.
  void TearDown() override {
    ClearTestRows();
    PurchaseListsOnServer::TearDown();
  }
  // Resets just the two specs and the warehouse whose on-way counts the tests alter. Orders, order
  // lines and arrival orders are not touched here.
  void ClearTestRows() {
    Exec("DELETE FROM g_stock_spec WHERE WarehouseID=25301 AND SpecID IN (25301,25302)");
    Exec("UPDATE g_goods_goodsspec SET PurchaseCount=0 WHERE SpecID IN (25301,25302)");
  }
  // Arguments of the cancel commands logged since SetUp, oldest first; an empty vector means that
  // no cancel went out.
  std::vector<std::string> OuterCancels() {
    return Column("SELECT Args FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_ +
                  " AND Module='outer' AND Method='cancel_order' ORDER BY RecID");
  }
  // Newest log line of the order by RecID, or an empty string if it has none, so a test can
  // compare with "" to show that nothing was logged.
  std::string LastLog(int id) {
    const auto c = Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=" + std::to_string(id) +
                          " ORDER BY RecID");
    return c.empty() ? std::string() : c.back();
  }

  // An item of a submenu of the row's menu: the submenu is opened as hovering would.
  static void SubMenuOn(htmlayout::CCoolWindow* w, int id, const wchar_t* item) {
    // The ASSERT macros return from this helper alone, so after a failed lookup the calling test
    // goes on with its failure recorded.
    const element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    EXPECT_TRUE(in::RightClick(row));
    const element target = Find(w, item);
    ASSERT_TRUE(target) << qv::WideToUtf8(item);
    // The item's parent is the submenu, and the submenu's own parent serves as the anchor at which
    // it pops up. It has to be shown before the item is clicked.
    const element sub = target.parent();
    sub.show_popup(sub.parent());
    EXPECT_TRUE(in::Click(target));
    qvview::Pump();
  }

  // Kept as text because it is pasted straight into the WHERE clauses.
  std::string lastCmd_;
  int reasonAsked_ = 0;
};

// Walks the abort through its exits in order: nothing selected, question answered No, reason
// dialog backed out of, and finally carried through. The order must stay at 9 until the last one.
TEST_F(PurchaseLaterStates, AbortAsksTheReasonBeforeTheOuterCancel) {
  // 25310 accepted (9) at a type-1 warehouse with its outer number and 20 on the way.
  Exec("UPDATE g_purchase_order SET WarehouseIDList='51', OuterOrderNO='WB25310' WHERE OrderID=25310");
  // Sets up the spec's total: the abort takes the order's 20 on the way off these 30, which leaves
  // the 10 checked at the end.
  Exec("UPDATE g_goods_goodsspec SET PurchaseCount=30 WHERE SpecID=25301");
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要中止的采购单");
    Click(w, L"#mnu_abort_purchase");
    // Answering No ends the action before the reason dialog, which the count of 1 after the next
    // attempt confirms.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定中止采购单?");
    MenuOn(w, 25310, L"#mnu_abort_purchase");
    // The reason dialog backed out of: the warehouse never hears of it.
    standIns_.SetResult("PurchaseAbortReasonWindow", 0);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定中止采购单?");
    MenuOn(w, 25310, L"#mnu_abort_purchase");
    EXPECT_EQ(reasonAsked_, 1);
    EXPECT_TRUE(OuterCancels().empty());
    EXPECT_EQ(State(25310), "9");

    // Same order and same menu item as before, so the dialog's result is the one thing that
    // differs from the attempt that sent nothing.
    standIns_.SetResult("PurchaseAbortReasonWindow", 1);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定中止采购单?");
    MenuOn(w, 25310, L"#mnu_abort_purchase");
  });
  const auto cancels = OuterCancels();
  // An ASSERT, since the next line indexes the first element. Exactly one command also shows that
  // the two attempts given up earlier sent none.
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_NE(cancels[0].find("WB25310"), std::string::npos) << cancels[0];
  EXPECT_EQ(State(25310), "6");
  EXPECT_EQ(LastLog(25310), "中止采购单，原因：供货商缺货");
  EXPECT_EQ(One("SELECT ROUND(OnwayCount) FROM g_purchase_orderdetail WHERE RecID=25310"), "0");
  EXPECT_EQ(One("SELECT ROUND(PurchaseCount) FROM g_goods_goodsspec WHERE SpecID=25301"), "10");
}

// The two refusals carry different texts, which tells the check made before the reason dialog from
// the one made by the procedure.
TEST_F(PurchaseLaterStates, AbortWithoutOuterCancelAndTheRefusals) {
  // 25310 at warehouse 53 (type 3): no outer command, the reason, the procedure.
  // 25309 at 59 (type 9) already aborted on the server: refused before the reason.
  // 25308 (7) was aborted meanwhile: the procedure refuses it.
  Exec("UPDATE g_purchase_order SET CurStatus=9, WarehouseIDList='59', OuterOrderNO='WB25309' WHERE OrderID=25309");
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定中止采购单?");
    MenuOn(w, 25310, L"#mnu_abort_purchase");
    // Changed after the window has opened, so the list still holds the old state and the action
    // meets a newer one on the server.
    Exec("UPDATE g_purchase_order SET CurStatus=6 WHERE OrderID=25309");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定中止采购单?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单状态错误，请刷新后重试！");
    MenuOn(w, 25309, L"#mnu_abort_purchase");
    Exec("UPDATE g_purchase_order SET CurStatus=6 WHERE OrderID=25308");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定中止采购单?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单状态错误，不能中止");
    MenuOn(w, 25308, L"#mnu_abort_purchase");
  });
  // Three aborts were confirmed but the dialog came up twice: 25309 was turned away before it,
  // while 25308 passed it and failed in the procedure.
  EXPECT_EQ(reasonAsked_, 2);  // 25310 and 25308
  EXPECT_TRUE(OuterCancels().empty());
  EXPECT_EQ(State(25310), "6");
  // A refusal by the procedure leaves no log line behind, even though a reason had been given.
  EXPECT_EQ(LastLog(25308), "");
}

// The outer cancel is sent before the local abort and is not taken back when that fails. The
// message therefore has to report both halves, and the order keeps the state 5 it had reached on
// the server.
TEST_F(PurchaseLaterStates, AnOuterCancelFollowedByALocalRefusalSaysSo) {
  // The list still shows 9; the server finished the order meanwhile.
  Exec("UPDATE g_purchase_order SET WarehouseIDList='51', OuterOrderNO='WB25310' WHERE OrderID=25310");
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    Exec("UPDATE g_purchase_order SET CurStatus=5 WHERE OrderID=25310");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定中止采购单?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"外部仓储已取消，本地中止失败：采购单状态错误，不能中止");
    MenuOn(w, 25310, L"#mnu_abort_purchase");
  });
  EXPECT_EQ(OuterCancels().size(), 1u);
  EXPECT_EQ(State(25310), "5");
}

TEST_F(PurchaseLaterStates, ResubmitAndTheOuterQuery) {
  // 25308 failed at an ordinary warehouse: nothing goes out. 25309 failed at the WMS
  // warehouse 55 and goes out again. The outer query is only for WMS orders.
  Exec("UPDATE g_purchase_order SET WarehouseIDList='25301' WHERE OrderID=25308");
  Exec("UPDATE g_purchase_order SET WarehouseIDList='55' WHERE OrderID=25309");
  std::string sentBefore;
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库类型非委外仓！");
    MenuOn(w, 25308, L"#mnu_again_submit");
    // Counted between the two resubmits, because a total taken at the end could not show which
    // order a command came from.
    sentBefore = One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_);
    MenuOn(w, 25309, L"#mnu_again_submit");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择京东仓储的采购单");
    SubMenuOn(w, 25310, L"#li_mnu_sort_jos_detail");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询成功");
    SubMenuOn(w, 25309, L"#li_mnu_sort_jos_detail");
  });
  EXPECT_EQ(sentBefore, "0");
  EXPECT_EQ(State(25308), "7");
  // The exact list also covers 25310: had its refused query gone out, a further row would appear
  // between these two.
  EXPECT_EQ(Column("SELECT Method FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_ + " ORDER BY RecID"),
            (std::vector<std::string>{"create_wms_purchase", "get_wms_po_status"}));
}

// Covers resuming with both answers, then stopping the wait where it is refused for an unsettled
// arrival, accepted, and refused for the warehouse type.
TEST_F(PurchaseLaterStates, ResumeAndStopWaiting) {
  // 25304 (部分到货) has an arrival order waiting for settlement, 25305 a finished one
  // and a cancelled one.
  Exec("UPDATE g_purchase_order SET CurStatus=4 WHERE OrderID=25308");
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定恢复此采购单?恢复后该采购单进入待审核状态。");
    MenuOn(w, 25307, L"#mnu_resume_purchase");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"你确定恢复此采购单?恢复后该采购单进入待审核状态。");
    MenuOn(w, 25303, L"#mnu_resume_purchase");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该采购单对应的到货单尚未结算！");
    MenuOn(w, 25304, L"#mnu_part_purchase");
    // No message box is expected here: this stop goes through without a question or a notice.
    MenuOn(w, 25305, L"#mnu_part_purchase");
    // Warehouse 53 is outsourced (type 3).
    boxes_.ExpectMessageBox(win::IDOK).Text(L"委外仓库不支持此操作!");
    MenuOn(w, 25308, L"#mnu_part_purchase");
  });
  EXPECT_EQ(State(25307), "0");
  EXPECT_EQ(LastLog(25307), "恢复采购单");
  EXPECT_EQ(State(25303), "2");
  EXPECT_EQ(State(25304), "3");
  // The refusal must leave the open 10 on the line, since the second half of the test depends on
  // them.
  EXPECT_EQ(One("SELECT ROUND(OnwayCount) FROM g_purchase_orderdetail WHERE RecID=25304"), "10");
  EXPECT_EQ(State(25305), "5");
  EXPECT_EQ(LastLog(25305), "停止等待到货");
  EXPECT_EQ(State(25308), "4");

  // Settled meanwhile: 25304 stops waiting and its open 10 leave the warehouse's on-way count.
  Exec("UPDATE g_purchase_arrivalorder SET CurStatus=2 WHERE AOrderID=25301");
  // A warehouse count above the order's share shows a subtraction rather than a reset: 12 - 10 =
  // 2.
  Exec("INSERT INTO g_stock_spec (WarehouseID, SpecID, OnwayCount) VALUES (25301, 25301, 12)");
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) { MenuOn(w, 25304, L"#mnu_part_purchase"); });
  EXPECT_EQ(State(25304), "5");
  EXPECT_EQ(One("SELECT ROUND(OnwayCount) FROM g_purchase_orderdetail WHERE RecID=25304"), "0");
  EXPECT_EQ(One("SELECT ROUND(OnwayCount) FROM g_stock_spec WHERE WarehouseID=25301 AND SpecID=25301"), "2");
}

TEST_F(PurchaseLaterStates, ClearingOneLinesOnwayCount) {
  // The order is clicked first so that its lines appear in the detail table, and the pump lets
  // that happen before the line is looked up. The line is then selected before its menu is used.
  auto clearLine = [this](htmlayout::CCoolWindow* w, int line) {
    const element order = Row(List(w), 25302);
    ASSERT_TRUE(order);
    EXPECT_TRUE(in::Click(order));
    qvview::Pump();
    const element row = Row(Find(w, L"#purchase_detail"), line);
    ASSERT_TRUE(row) << line;
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
    Menu(w, row, L"#mnu_stop_wait_goods");
  };
  // The only line still on the way cannot go alone.
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认清除货品 QV25301 的采购在途量？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"只有一个商品未到货，无法单独进行处理！");
    clearLine(w, 25302);
  });
  // Both counts are still 20, so the refusal came without a partial change, although the question
  // had been answered Yes.
  EXPECT_EQ(One("SELECT CONCAT(ROUND(OnwayCount), '|', ROUND(PurchaseCount)) FROM g_purchase_orderdetail WHERE RecID=25302"),
            "20|20");

  // A second open line; the warehouse holds less on the way than the line (5 < 20).
  Exec("INSERT INTO g_purchase_orderdetail (RecID, OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount, "
       "OnwayCount) VALUES (25330, 25302, 25302, 10, 8, 1, 80, 10)");
  Exec("UPDATE g_purchase_order SET GoodsTotal=180, TotalFee=180 WHERE OrderID=25302");
  // Taking 20 from 5 would give -15; the expected result is 0, so the warehouse count stops at
  // zero.
  Exec("INSERT INTO g_stock_spec (WarehouseID, SpecID, OnwayCount) VALUES (25301, 25301, 5)");
  Exec("UPDATE g_goods_goodsspec SET PurchaseCount=30 WHERE SpecID=25301");
  // The halved discount makes the cleared 20 worth 50. That amount is subtracted and not
  // recomputed from the new count: the line keeps an Amount of 50 at a PurchaseCount of 0, and the
  // order's totals go from 180 to 130.
  Exec("UPDATE g_purchase_orderdetail SET PriceDis=0.5 WHERE RecID=25302");
  std::wstring shownAfter;
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认清除货品 QV25301 的采购在途量？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购在途量处理完成！");
    clearLine(w, 25302);
    const element cell = Row(Find(w, L"#purchase_detail"), 25302).find_first(L"td[field=OnwayCount]");
    if (cell) shownAfter = cell.text();
  });
  EXPECT_EQ(One("SELECT CONCAT(ROUND(OnwayCount), '|', ROUND(PurchaseCount), '|', ROUND(Amount)) FROM g_purchase_orderdetail "
                "WHERE RecID=25302"),
            "0|0|50");
  EXPECT_EQ(One("SELECT CONCAT(ROUND(GoodsTotal), '|', ROUND(TotalFee)) FROM g_purchase_order WHERE OrderID=25302"), "130|130");
  EXPECT_EQ(One("SELECT ROUND(OnwayCount) FROM g_stock_spec WHERE WarehouseID=25301 AND SpecID=25301"), "0");
  // The spec's total drops by the line's full 20, from 30 to 10, and not by the 5 that the
  // warehouse held.
  EXPECT_EQ(One("SELECT ROUND(PurchaseCount) FROM g_goods_goodsspec WHERE SpecID=25301"), "10");
  EXPECT_EQ(LastLog(25302), "清空货品采购在途量：QV25301 变更数量：20 变更金额：50.0000");
  // Clearing a line changes counts and amounts but leaves the order's state alone.
  EXPECT_EQ(State(25302), "1");
  EXPECT_NE(shownAfter.find(L'0'), std::wstring::npos) << qv::WideToUtf8(shownAfter);

  // A cell that shows 0 is refused before anything is asked; a stale cell meets the
  // stored 0 inside the transaction.
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    // No question is queued before this box, as the refusal has to come first.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购在途量已经为0！");
    clearLine(w, 25302);
  });
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    const element order = Row(List(w), 25302);
    ASSERT_TRUE(order);
    EXPECT_TRUE(in::Click(order));
    qvview::Pump();
    // Runs after the order's lines are on screen, so the cell keeps its old 10. The steps are
    // written out here because clearLine would select the order again after the update.
    Exec("UPDATE g_purchase_orderdetail SET OnwayCount=0 WHERE RecID=25330");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认清除货品 QV25302 的采购在途量？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购在途量已经为0！");
    const element row = Row(Find(w, L"#purchase_detail"), 25330);
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
    Menu(w, row, L"#mnu_stop_wait_goods");
  });
  // Still the totals of the first clear: neither refusal took an amount off a second time.
  EXPECT_EQ(One("SELECT CONCAT(ROUND(GoodsTotal), '|', ROUND(TotalFee)) FROM g_purchase_order WHERE OrderID=25302"), "130|130");
}

// The commit runs on the server and its answer never comes back: each action reads the
// order's state back, says it is done, and neither the change nor its log line is sent
// a second time; the list is read again.
TEST_F(PurchaseLaterStates, StateActionsWhoseCommitReplyIsLostAreReadBackAndDoneOnce) {
  // One action per row, with the question it asks, the message after reconnecting, and the state
  // and log line that must result.
  struct Case {
    const char* window;
    int id;
    const wchar_t* item;
    const wchar_t* question;  // answered Yes; null: none
    const wchar_t* told;
    const char* state;  // "" once deleted
    const char* log;    // the order's log lines afterwards that the action wrote
  };
  const Case cases[] = {
      {"PurchaseReviewWindow", 25301, L"#mnu_check_purchase", nullptr, L"采购单已审核", "1", "审核采购单"},
      {"PurchaseReviewWindow", 25312, L"#mnu_cancel_purchase", L"你确定取消此采购单?", L"采购单已取消", "2",
       "取消采购单"},
      {"PurchaseReviewWindow", 25313, L"#mnu_del_purchase", L"你确定删除此采购单?", L"采购单已删除", "", ""},
      {"PurchaseStockWindow", 25307, L"#mnu_resume_purchase", L"你确定恢复此采购单?恢复后该采购单进入待审核状态。",
       L"采购单已恢复", "0", "恢复采购单"},
      {"PurchaseStockWindow", 25305, L"#mnu_part_purchase", nullptr, L"采购单已停止等待", "5", "停止等待到货"},
      // Warehouse 53 is of type 3: no outer cancel, the reason, the procedure.
      {"PurchaseStockWindow", 25310, L"#mnu_abort_purchase", L"确定中止采购单?", L"采购单已中止", "6",
       "中止采购单，原因：供货商缺货"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window + std::string(" ") + std::to_string(c.id));
    // Marks the end of the log before the action, so older lines of the same order do not count
    // towards the one expected.
    const std::string logsBefore = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchase_log");
    // Starts as true so that the review desk check fails if the code that reads the list never
    // ran.
    bool listed = true;
    {
      LostCommitSession lost(&s_);
      Open(c.window, [&](htmlayout::CCoolWindow* w) {
        if (c.question) boxes_.ExpectMessageBox(win::IDYES).Text(c.question);
        boxes_.ExpectMessageBox(win::IDOK).Text(std::wstring(L"网络中断，已重新连接并核对：") + c.told);
        // Armed after the window has loaded and just before the menu action, so the lost reply
        // belongs to the action's own commit.
        lost.Arm();
        MenuOn(w, c.id, c.item);
        // Proves that a reply really was dropped; without it the case would not show that the
        // recovery path ran.
        EXPECT_TRUE(lost.Dropped());
        listed = static_cast<bool>(Row(List(w), c.id));
      });
    }
    EXPECT_EQ(State(c.id), c.state);
    const std::vector<std::string> logs = Column("SELECT LogDetail FROM g_purchase_log WHERE RecID > " + logsBefore +
                                                 " AND OrderID=" + std::to_string(c.id));
    // A change sent again after the reconnect would show up as a second line. The deleted order
    // expects none.
    EXPECT_EQ(logs.size(), std::string(c.log).empty() ? 0u : 1u) << "written once";
    if (!logs.empty()) {
      EXPECT_EQ(logs[0], c.log);
    }
    // The review desk lists only orders awaiting review: the list shows the server.
    if (std::string(c.window) == "PurchaseReviewWindow") {
      EXPECT_FALSE(listed);
    }
  }
}

// A flag and an on-way clear leave the order's state unchanged, so the state cannot show whether
// the commit went through; the log line can.
TEST_F(PurchaseLaterStates, AFlagOrAnOnwayClearWhoseCommitReplyIsLostIsReadBackFromItsLogLine) {
  // A second open line is needed, as clearing the sole line still on the way is refused.
  Exec("INSERT INTO g_purchase_orderdetail (RecID, OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount, "
       "OnwayCount) VALUES (25330, 25302, 25302, 10, 8, 1, 80, 10)");
  const std::string logsBefore = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchase_log");
  {
    LostCommitSession lost(&s_);
    Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {25301});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：标记已设置");
      // Armed separately for each of the two actions, and Dropped is checked after each, so both
      // commits lose their reply.
      lost.Arm();
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(L"审单加急")));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
      // Read while the window is still open: the list itself must show the new flag, not just the
      // stored order.
      EXPECT_EQ(std::wstring(Row(List(w), 25301).get_attribute(L"data-FlagID", L"")), L"25301");

      const element order = Row(List(w), 25302);
      ASSERT_TRUE(order);
      EXPECT_TRUE(in::Click(order));
      qvview::Pump();
      const element line = Row(Find(w, L"#purchase_detail"), 25302);
      ASSERT_TRUE(line);
      EXPECT_TRUE(in::Click(line));
      qvview::Pump();
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确认清除货品 QV25301 的采购在途量？");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：采购在途量处理完成！");
      lost.Arm();
      Menu(w, line, L"#mnu_stop_wait_goods");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(One("SELECT FlagID FROM g_purchase_order WHERE OrderID=25301"), "25301");
  EXPECT_EQ(One("SELECT ROUND(OnwayCount) FROM g_purchase_orderdetail WHERE RecID=25302"), "0");
  const std::vector<std::string> logs =
      Column("SELECT LogDetail FROM g_purchase_log WHERE RecID > " + logsBefore + " ORDER BY RecID");
  // One line for the flag and one for the clear; a repeated send would make it more than two. It
  // is an ASSERT because both elements are indexed below.
  ASSERT_EQ(logs.size(), 2u) << "each written once";
  EXPECT_EQ(logs[0], "添加标记：审单加急");
  // Finding the text at position 0 makes this a prefix test, so the amount that ends the line is
  // left open.
  EXPECT_EQ(logs[1].rfind("清空货品采购在途量：QV25301 变更数量：20 ", 0), 0u) << logs[1];
}

// Checks what the fault window is handed when opened without a rule and when opened from a rule in
// the submenu.
TEST_F(PurchaseLaterStates, FaultsOnAPurchaseOrder) {
  json::value handed;
  // Keeps what the window was last given, so after the second opening the values of the first are
  // gone and have to be checked before it.
  standIns_.Register("FaultNewWindow", 1, [&](const StandInRun&, void* p) { handed = *static_cast<json::value*>(p); });
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#mun_new_fault_rule > li[value=\"25301\"]"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要新建追责的采购单！");
    Click(w, L"#mun_new_fault");
    MenuOn(w, 25304, L"#mun_new_fault");
    // The fallbacks -1 and 0 differ from the expected values, so a missing item fails the check
    // instead of passing by default.
    EXPECT_EQ(handed.get_item("SourceType").get(-1), 1);
    EXPECT_EQ(handed.get_item("SourceID").get(0), 25304);
    SubMenuOn(w, 25305, L"#mun_new_fault_rule > li[value=\"25301\"]");
  });
  EXPECT_EQ(handed.get_item("SourceID").get(0), 25305);
  // Choosing a rule from the submenu also passes its text along as the source information.
  EXPECT_EQ(handed.get_item("SourceInfo").get(L""), L"到货数量与采购单不符");
}

}  // namespace
}  // namespace qvtest
