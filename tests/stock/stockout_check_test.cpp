// 出库单审核 on the demo documents: searches, the batch check with refusals and a failing
// document, the check after the inspection, the cancel and the correction.
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "stock/stockout_check/stockout_check_window.h"
#include "stockout_documents_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class StockoutCheck : public StockoutDocumentsOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#stockout_list"); }
  // Clears earlier reports, so each case of a loop counts its own. The list is copied during the
  // call, because the pointer belongs to the window that opens the report.
  void WatchReports() {
    reports_.clear();
    StandIns().Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      if (param) reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  std::vector<CErrorList> reports_;
};

TEST_F(StockoutCheck, SearchesFindUncheckedDocumentsByPartOfTheirTexts) {
  struct Case {
    int mode;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"444002", {44002}},
      {1, L"CK20261204440_3", {44003}},  // "_" is any one character
      {2, L"QV4400", {44003, 44002, 44001}},  // 44001 has two matching lines: listed once
      {3, L"卫衣", {44003, 44002, 44001}},
      {4, L"出库审核演示%二", {44002}},
      {5, L"出库审核", {44003, 44002, 44001}},
      {6, L"zhang", {44002}},
      {4, L"出库查询演示", {}},  // checked documents are not here
  };
  std::vector<std::vector<int>> found;
  std::vector<int> all, afterCancel;
  Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = DemoIds(List(w));
    for (const Case& c : cases) {
      Search(w, c.mode, c.keyword);
      found.push_back(DemoIds(List(w)));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    // Two spaces count as no keyword; the cancel after it must restore the opening list.
    Search(w, 1, L"  ");
    Click(w, L"#btn_search_cancel");
    afterCancel = DemoIds(List(w));
  });
  EXPECT_EQ(all, (std::vector<int>{44003, 44002, 44001}));
  // Checked before the loop, which indexes cases by the position in found.
  ASSERT_EQ(found.size(), std::size(cases));
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], cases[i].found) << qv::WideToUtf8(cases[i].keyword);
  EXPECT_EQ(afterCancel, all);
}

TEST_F(StockoutCheck, ChoosingARowShowsItsLines) {
  std::vector<int> lines;
  std::wstring header;
  Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 44001);
    const element detail = Find(w, L"#stockout_detail");
    // Rows without a positive id are not goods lines and are left out.
    for (int id : Ids(detail))
      if (id > 0) lines.push_back(id);
    header = detail.child(0).text();
  });
  EXPECT_EQ(lines, (std::vector<int>{44001, 44010}));
  EXPECT_NE(header.find(L"单品总体积"), std::wstring::npos);
}

// Each checked document in its own transaction: refusals and failures are listed and
// the loop goes on.
TEST_F(StockoutCheck, TheBatchCheckListsRefusedAndFailedDocuments) {
  struct Case {
    const char* name;
    const char* prepare;  // run before the check
    std::vector<std::string> status;  // of 44001, 44002, 44003 afterwards
    std::vector<std::wstring> report;
    // Stock left after the batch, from 10 L and 1 XL. 44001 takes 2 L and 0.5 XL, 44003 takes 3 L.
    // With just 44002 refused that leaves 10 - 2 - 3 = 5 and 1 - 0.5 = 0.5; when 44003 fails too,
    // L stays at 10 - 2 = 8.
    std::string stockL, stockXL;
  } cases[] = {
      // 44002 asks 5 of the one XL left.
      {"second refused", "", {"1", "0", "1"}, {L"CK2026120444002***库存不足，不能出库，单品ID：44002"}, "5", "0.5"},
      {"all refused", "UPDATE g_stock_spec SET Stock=0 WHERE RecID BETWEEN 44001 AND 44002",
       {"0", "0", "0"},
       {L"CK2026120444003***库存不足，不能出库，单品ID：44001", L"CK2026120444002***库存不足，不能出库，单品ID：44002",
        L"CK2026120444001***库存不足，不能出库，单品ID：44001"},
       "0", "0"},
      {"a database error",
       "CREATE TRIGGER qv_test_stockout_fault BEFORE UPDATE ON g_stock_stockout FOR EACH ROW IF "
       "NEW.StockoutID=44003 AND NEW.Status=1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='磁盘已满'; END IF",
       {"1", "0", "0"},
       {L"CK2026120444003***未知错误", L"CK2026120444002***库存不足，不能出库，单品ID：44002"}, "8", "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchReports();
    // An empty text means the case needs no preparation.
    if (*c.prepare) Exec(c.prepare);
    std::vector<int> left;
    Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {44001, 44002, 44003});
      Click(w, L"#btn_ok");
      // Read while the window is still open, to see the list as the batch left it.
      left = DemoIds(List(w));
      CloseThroughFrame(w);
    });
    EXPECT_EQ((std::vector<std::string>{StatusOf(44001), StatusOf(44002), StatusOf(44003)}), c.status);
    EXPECT_EQ(StockOf(44001), c.stockL);
    EXPECT_EQ(StockOf(44002), c.stockXL);
    // One report for the whole batch, however many documents failed; its rows follow the order of
    // the list, 44003 first.
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"审核失败出库单列表");
    EXPECT_EQ(reports_[0].Header, L"出库单号***错误原因");
    EXPECT_EQ(reports_[0].Rows, c.report);
    // Built from the database in list order, so it can be compared directly: in the first case
    // 44002 alone is left.
    std::vector<int> stillUnchecked;
    for (int id : {44003, 44002, 44001})
      if (StatusOf(id) == "0") stillUnchecked.push_back(id);
    EXPECT_EQ(left, stillUnchecked);
    // Each case counts from the full demo stock and unchecked documents, so the changes of this
    // one must be undone before the next.
    Restore();
  }
}

TEST_F(StockoutCheck, CheckingWithoutAChoiceOrWithEveryDocumentPassing) {
  WatchReports();
  Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要审核的出库单");
    Click(w, L"#btn_ok");
    // 44003 is highlighted but not ticked, 44001 ticked but not highlighted. Both end up checked,
    // so the highlighted row counts as chosen along with the ticks.
    Highlight(List(w), 44003);
    Tick(List(w), {44001});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
    Click(w, L"#btn_ok");
  });
  EXPECT_EQ(StatusOf(44001), "1");
  EXPECT_EQ(StatusOf(44003), "1");
  EXPECT_EQ(One("SELECT CHKOperatorID FROM g_stock_stockout WHERE StockoutID=44003"), "1");
  EXPECT_EQ(StockOf(44001), "5");  // 10 - 2 - 3
  // With every document passing, the error list is not opened.
  EXPECT_TRUE(reports_.empty());
}

TEST_F(StockoutCheck, TheInspectionDecidesWhetherTheDocumentIsChecked) {
  struct Case {
    int inspection;
    std::string status;
  } cases[] = {{2, "0"}, {1, "1"}};
  for (const Case& c : cases) {
    int opened = 0;
    StandIns().Register("StockOutCheckOkWindow", c.inspection,
                        [&](const StandInRun&, void* param) { opened = param ? *static_cast<int*>(param) : -1; });
    Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择出库单");
      Click(w, L"#btn_check_ok");
      Tick(List(w), {44003, 44001});  // the first ticked row only
      // Queued for result 1 alone; after any other result the window must not report a finished
      // check.
      if (c.inspection == 1) boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
      Click(w, L"#btn_check_ok");
    });
    EXPECT_EQ(opened, 44003);
    EXPECT_EQ(StatusOf(44003), c.status) << c.inspection;
    EXPECT_EQ(StatusOf(44001), "0");
  }
}

TEST_F(StockoutCheck, CancelTakesAnUncheckedDocumentOutAndARefusalLeavesTheList) {
  std::vector<int> afterCancel, afterRefusal;
  Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择出库单");
    Click(w, L"#btn_stockout_cancel");
    Highlight(List(w), 44001);
    Click(w, L"#btn_stockout_cancel");
    afterCancel = DemoIds(List(w));
    Highlight(List(w), 44003);
    // The status changes behind the open window, so the list still offers 44003 and the refusal
    // has to come from the current state in the database.
    Exec("UPDATE g_stock_stockout SET Status=1 WHERE StockoutID=44003");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"出库单不是待审核状态, 不能取消");
    Click(w, L"#btn_stockout_cancel");
    afterRefusal = DemoIds(List(w));
  });
  EXPECT_EQ(StatusOf(44001), "-1");
  EXPECT_EQ(One("SELECT Remark FROM g_stock_stockout WHERE StockoutID=44001"), "");
  EXPECT_EQ(afterCancel, (std::vector<int>{44003, 44002}));
  // A refused cancel leaves the row in place, though its document is no longer unchecked.
  EXPECT_EQ(afterRefusal, (std::vector<int>{44003, 44002}));
}

TEST_F(StockoutCheck, CancelOnALostConnectionSaysSoAndLeavesTheList) {
  std::vector<int> after;
  Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 44002);
    // Created once the window is open and the row highlighted, so that the cancel is what meets
    // the error.
    Exec("CREATE TRIGGER qv_test_stockout_fault BEFORE UPDATE ON g_stock_stockout FOR EACH ROW "
         "IF NEW.StockoutID=44002 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='连接中断'; END IF");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Click(w, L"#btn_stockout_cancel");
    after = DemoIds(List(w));
  });
  EXPECT_EQ(StatusOf(44002), "0");
  EXPECT_EQ(after, (std::vector<int>{44003, 44002, 44001}));
}

// A commit whose answer never comes back, for a check and for a cancel: the document's
// state read back tells it is stored; the loop goes on and the stock is taken once.
TEST_F(StockoutCheck, ACheckOrCancelWhoseCommitReplyIsLostIsReadBack) {
  WatchReports();
  {
    LostCommitSession lost(&s_);
    Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {44001, 44003});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
      // Two documents are checked in separate transactions while a reply is lost, and the usual
      // closing message must still appear. Arm is called again before the cancel, which does
      // mention the reconnect.
      lost.Arm();
      Click(w, L"#btn_ok");
      EXPECT_TRUE(lost.Dropped());
      Highlight(List(w), 44002);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：出库单已取消");
      lost.Arm();
      Click(w, L"#btn_stockout_cancel");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(StatusOf(44001), "1");
  EXPECT_EQ(StatusOf(44003), "1");
  EXPECT_EQ(StatusOf(44002), "-1");
  // 10 - 2 - 3 = 5: a check repeated after the lost reply would have taken its count twice.
  EXPECT_EQ(StockOf(44001), "5");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(StockoutCheck, ASavedCorrectionBringsBackTheWholeListAndAnUnsavedOneKeepsTheSearch) {
  struct Case {
    // 1 stands for a saved correction, 2 for an editor closed without saving.
    int editorResult;
    std::vector<int> after;
  } cases[] = {{2, {44002}}, {1, {44003, 44002, 44001}}};
  for (const Case& c : cases) {
    int opened = 0;
    StandIns().Register("StockOutWindow", c.editorResult,
                        [&](const StandInRun&, void* param) { opened = param ? *static_cast<int*>(param) : -1; });
    std::vector<int> after;
    Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // This search leaves 44002 alone in the list, so the list after the editor tells whether the
      // search was kept or dropped.
      Search(w, 6, L"zhangmin");
      DoubleClick(Row(List(w), 44002));
      after = DemoIds(List(w));
    });
    EXPECT_EQ(opened, 44002);
    EXPECT_EQ(after, c.after) << c.editorResult;
  }
}

}  // namespace
}  // namespace qvtest
