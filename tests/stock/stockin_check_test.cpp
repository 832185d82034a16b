// 入库单审核 on the demo documents: searches, the batch check with refusals and a
// failing document, the cancel and the correction through the editor.
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "stock/stockin_check/stockin_check_window.h"
#include "server/lost_commit_session.h"
#include "stockin_documents_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the check window over demo documents 42001-42003, which the fixture resets to status 0
// before a case and again after it. The window cases do their clicks inside the callback given to
// Run and copy the rows they see into locals. Those are then compared with the expected ids, and
// the outcome is confirmed by the status and stock read from the database. A message box is
// announced through boxes_ before the click that raises it. Refusals arrive in reports_, which
// stays empty unless the case has called WatchReports.
class StockinCheck : public StockinDocumentsOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#stockin_list"); }
  // Catches the refusal report the check shows.
  void WatchReports() {
    reports_.clear();
    StandIns().Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      // Stored as a copy, because the cases read reports_ after Run has returned, when the list
      // behind the pointer may be gone.
      if (param) reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  std::vector<CErrorList> reports_;
};

TEST_F(StockinCheck, SearchesFindUncheckedDocumentsByPartOfTheirTexts) {
  struct Case {
    int mode;
    std::wstring keyword;
    // Ids in list order, so a row in the wrong place fails as well as a missing one.
    std::vector<int> found;
  } cases[] = {
      {1, L"342002", {42002}},
      {1, L"RK20261203420_3", {42003}},  // "_" is any one character
      {2, L"QV4200", {42003, 42002, 42001}},
      {3, L"帆布", {42001}},
      {4, L"审核演示%二", {42002}},      // "%" stays a wildcard
      {5, L"审核演示", {42003, 42002, 42001}},
      {6, L"zhang", {42002}},
      {1, L"a'b\\", {}},
  };
  std::vector<std::vector<int>> found;
  std::vector<int> all, afterBlank, afterCancel;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = DemoIds(List(w));
    // The searches run one after another in the same window. The case that matches nothing has to
    // stay last, because the blank search below relies on the empty list it leaves.
    for (const Case& c : cases) {
      Search(w, c.mode, c.keyword);
      found.push_back(DemoIds(List(w)));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    // Three blanks count as no keyword. The list must still show the empty result of the last
    // case; an unfiltered read would have brought 42003, 42002 and 42001.
    Search(w, 1, L"   ");
    afterBlank = DemoIds(List(w));
    Click(w, L"#btn_search_cancel");
    afterCancel = DemoIds(List(w));
    EXPECT_FALSE(GetCtrlText(w, "#edit_keyword", L"").empty());  // the keyword stays
  });
  EXPECT_EQ(all, (std::vector<int>{42003, 42002, 42001}));  // unchecked only, newest first
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << qv::WideToUtf8(cases[i].keyword);
  EXPECT_TRUE(afterBlank.empty());  // the last search stays
  EXPECT_EQ(afterCancel, all);
}

TEST_F(StockinCheck, ChoosingARowShowsItsLinesAndTheListRefreshEmptiesThem) {
  std::vector<int> lines, afterRefresh;
  std::wstring header;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 42001);
    const element detail = Find(w, L"#stockin_detail");
    // Entries without a positive id are dropped here, so lines holds detail records alone.
    // afterRefresh is taken unfiltered and must have no entry of either kind.
    for (int id : Ids(detail))
      if (id > 0) lines.push_back(id);
    header = detail.child(0).text();
    Click(w, L"#btn_refresh");
    afterRefresh = Ids(detail);
  });
  // These are the RecIDs of the two lines PutBack writes for document 42001; 42002 here is a line,
  // not the document of that number.
  EXPECT_EQ(lines, (std::vector<int>{42001, 42002}));
  EXPECT_NE(header.find(L"入库价格"), std::wstring::npos);
  EXPECT_TRUE(afterRefresh.empty());
}

TEST_F(StockinCheck, ARefusedDocumentIsReportedAndTheOthersAreChecked) {
  WatchReports();
  std::vector<int> left;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The ticks are set before the status changes in the database, so the window still offers
    // 42002 as waiting and the check itself has to refuse it.
    Tick(List(w), {42001, 42002, 42003});
    // Someone else checks the second one meanwhile.
    Exec("UPDATE g_stock_stockin SET Status=1 WHERE StockinID=42002");
    Click(w, L"#btn_ok");
    left = DemoIds(List(w));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(StatusOf(42001), "1");
  EXPECT_EQ(StatusOf(42003), "1");
  // StockOf takes a spec id. Document 42001 brings 2 of this spec and 42003 brings the 4; the
  // refused 42002 must add nothing.
  EXPECT_EQ(StockOf(42001), "26");  // 20 + 2 + 4
  EXPECT_EQ(StockOf(42003), "2.5");   // 1 + 1.5
  // PutBack sets this operator to 0, so the 1 was written by the check.
  EXPECT_EQ(One("SELECT ChkOperatorID FROM g_stock_stockin WHERE StockinID=42003"), "1");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"审核失败入库单列表");
  EXPECT_EQ(reports_[0].Header, L"入库单号***错误原因");
  ASSERT_EQ(reports_[0].Rows.size(), 1u);
  EXPECT_EQ(reports_[0].Rows[0], L"RK2026120342002***入库单不存在或不是待审核状态");
  EXPECT_TRUE(left.empty());
}

TEST_F(StockinCheck, ADatabaseFailureOnOneDocumentIsUnknownAndTheLoopGoesOn) {
  WatchReports();
  // Fails just the update that sets 42002 to status 1, so the other two documents pass. PutBack
  // drops the trigger when the case ends.
  Exec("CREATE TRIGGER qv_test_stockin_fault BEFORE UPDATE ON g_stock_stockin FOR EACH ROW "
       "IF NEW.StockinID=42002 AND NEW.Status=1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='磁盘已满'; END IF");
  std::vector<int> left;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {42001, 42002, 42003});
    Click(w, L"#btn_ok");
    left = DemoIds(List(w));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(StatusOf(42001), "1");
  EXPECT_EQ(StatusOf(42002), "0");
  EXPECT_EQ(StatusOf(42003), "1");
  // The failed document's stock went back with its transaction.
  EXPECT_EQ(StockOf(42002), "5");
  ASSERT_EQ(reports_.size(), 1u);
  ASSERT_EQ(reports_[0].Rows.size(), 1u);
  // The row carries a general text; the trigger's own 磁盘已满 does not appear in it.
  EXPECT_EQ(reports_[0].Rows[0], L"RK2026120342002***未知错误");
  EXPECT_EQ(left, (std::vector<int>{42002}));
}

// The first check's commit reply is lost: read back as checked, the loop goes on over
// the reopened session and each document is booked once.
TEST_F(StockinCheck, ACheckWhoseCommitReplyIsLostIsReadBackAndTheLoopGoesOn) {
  WatchReports();
  {
    LostCommitSession lost(&s_);
    Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {42001, 42003});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
      // Armed last, right before the click, so that the lost reply belongs to the check and not to
      // an earlier step.
      lost.Arm();
      Click(w, L"#btn_ok");
      // Without a dropped reply the case would pass as an ordinary check and prove nothing about
      // reading back.
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(StatusOf(42001), "1");
  EXPECT_EQ(StatusOf(42003), "1");
  // 20 + 2 + 4. Booking 42001 twice would give 28, and 42003 twice 30.
  EXPECT_EQ(StockOf(42001), "26");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(StockinCheck, CheckingWithoutAChoiceOrWithEveryDocumentPassing) {
  WatchReports();
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要审核的入库单");
    Click(w, L"#btn_ok");
    // Highlighted and ticked: checked once.
    Highlight(List(w), 42003);
    Tick(List(w), {42001});
    // When every document passes, this box ends the check and no report is shown. The cases with a
    // refused or failed document get the report and expect no box.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
    Click(w, L"#btn_ok");
  });
  EXPECT_EQ(StatusOf(42001), "1");
  EXPECT_EQ(StatusOf(42003), "1");
  EXPECT_EQ(StockOf(42001), "26");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(StockinCheck, CancelTakesAnUncheckedDocumentOutAndARefusalLeavesTheList) {
  std::vector<int> afterCancel, afterRefusal;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择入库单");
    Click(w, L"#btn_stockin_cancel");
    Highlight(List(w), 42001);
    Click(w, L"#btn_stockin_cancel");
    afterCancel = DemoIds(List(w));
    Highlight(List(w), 42003);
    Exec("UPDATE g_stock_stockin SET Status=1 WHERE StockinID=42003");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"入库单不是待审核状态, 不能取消");
    Click(w, L"#btn_stockin_cancel");
    afterRefusal = DemoIds(List(w));
  });
  EXPECT_EQ(StatusOf(42001), "-1");
  EXPECT_EQ(One("SELECT Remark FROM g_stock_stockin WHERE StockinID=42001"), "");
  EXPECT_EQ(afterCancel, (std::vector<int>{42003, 42002}));
  // 42003 now has status 1, so reading the list again would have dropped it.
  EXPECT_EQ(afterRefusal, (std::vector<int>{42003, 42002}));  // not re-read
}

TEST_F(StockinCheck, CancelOnALostConnectionSaysSoAndLeavesTheList) {
  std::vector<int> after;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 42002);
    // The connection stays up; a trigger error plays the failure. It hits any update of 42002, so
    // PutBack has to drop it before its own UPDATE of the documents.
    Exec("CREATE TRIGGER qv_test_stockin_fault BEFORE UPDATE ON g_stock_stockin FOR EACH ROW "
         "IF NEW.StockinID=42002 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='连接中断'; END IF");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Click(w, L"#btn_stockin_cancel");
    after = DemoIds(List(w));
  });
  EXPECT_EQ(StatusOf(42002), "0");
  EXPECT_EQ(after, (std::vector<int>{42003, 42002, 42001}));
}

// The commit runs on the server and its answer never comes back: the document's state
// read back tells it is cancelled, and the list is read again.
TEST_F(StockinCheck, ACancelWhoseCommitReplyIsLostIsReadBackAndTheListReadAgain) {
  std::vector<int> after;
  {
    LostCommitSession lost(&s_);
    Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Highlight(List(w), 42002);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：入库单已取消");
      lost.Arm();
      Click(w, L"#btn_stockin_cancel");
      EXPECT_TRUE(lost.Dropped());
      after = DemoIds(List(w));
    });
  }
  EXPECT_EQ(StatusOf(42002), "-1");
  EXPECT_EQ(after, (std::vector<int>{42003, 42001}));
}

TEST_F(StockinCheck, ASavedCorrectionBringsBackTheWholeListAndAnUnsavedOneKeepsTheSearch) {
  struct Case {
    // 2 stands for an editor closed without saving and 1 for a saved correction, as the expected
    // lists show.
    int editorResult;
    std::vector<int> after;
  } cases[] = {{2, {42002}}, {1, {42003, 42002, 42001}}};
  for (const Case& c : cases) {
    // Stays 0 if the editor never opens and becomes -1 if it opens without an id, so a failure
    // tells which happened.
    int opened = 0;
    StandIns().Register("StockInWindow", c.editorResult,
                        [&](const StandInRun&, void* param) { opened = param ? *static_cast<int*>(param) : -1; });
    std::vector<int> after;
    Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // This leaves 42002 alone in the list, so a kept search and a full re-read give different
      // results.
      Search(w, 6, L"zhangmin");
      DoubleClick(Row(List(w), 42002));
      after = DemoIds(List(w));
    });
    EXPECT_EQ(opened, 42002);
    EXPECT_EQ(after, c.after) << c.editorResult;
  }
}

TEST_F(StockinCheck, ACorrectionInTheRealEditorIsWhatGetsChecked) {
  std::vector<int> after;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Search(w, 4, L"审核演示一");
    InActiveDialog("StockInWindow", [&](htmlayout::CCoolWindow* editor) {
      // 42001 is the RecID of the document's first line, whose count goes from 2 to 5.
      Put(Line(editor, 42001), L"[field=GoodsCount]", L"5");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      Save(editor);
    });
    DoubleClick(Row(List(w), 42001));
    after = DemoIds(List(w));
    // Ticked only after the save, because the save reads the list again.
    Tick(List(w), {42001});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
    Click(w, L"#btn_ok");
  });
  EXPECT_EQ(after, (std::vector<int>{42003, 42002, 42001}));  // the whole list again
  EXPECT_EQ(StatusOf(42001), "1");
  EXPECT_EQ(StockOf(42001), "25");  // 20 + the corrected 5
}

TEST(StockinCheckPattern, KeepsTypedWildcardsAndMatchesABackslashItself) {
  EXPECT_EQ(stockin_check::ContainsPattern(L"a_b%"), L"%a_b%%");
  EXPECT_EQ(stockin_check::ContainsPattern(L"x\\"), L"%x\\\\%");
}

}  // namespace
}  // namespace qvtest
