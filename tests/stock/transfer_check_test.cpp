// 调拨单审核 on the query demo: the pending list and its bound search, both roads of the
// approval with their refusals, the change through the editor and the cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "services/list_export/export_field_window.h"
#include "stock/transfer_check/transfer_check_window.h"
#include "support/test_paths.h"
#include "server/lost_commit_session.h"
#include "transfer_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Opens the approval window by name, works it inside a callback and compares what it listed and
// what the database then holds with expected values. The tests mostly collect results in locals
// during the callback and check them after Open has returned. A message box is queued in boxes_,
// with the answer it gets, before the click that raises it. The fixture rewrites the demo around a
// whole test, so tests that loop over approvals or cancels restore it themselves for each case.
// The last test opens no window and checks the filter builder directly.
class TransferCheck : public TransferQueryOnServer {
 protected:
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("TransferCheckWindow", nullptr, act); }
};

TEST_F(TransferCheck, ListsThePendingOrdersAndSearchesWithBoundPatterns) {
  // field is the option value picked in the search list. By the filter test at the end, 1 searches
  // st.TransferNO, 2 st.TheCause, 3 wout.WarehouseName and 5 u.UserName. found holds the ids in
  // list order, highest first. The keyword made of quotes must be matched as plain text, so it
  // finds no order instead of all of them.
  struct Case {
    int field;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"DB2026121824851", {24851}},
      {1, L"DB20261218", {24853, 24852, 24851}},  // a part of the number, pending orders only
      {2, L"门店 补货", {24851}},                  // blanks are wildcards: not 24856 (门店补货, 待入库)
      {2, L"D'Arcy", {}},                          // 24854's cause, but it awaits its stock-out
      {3, L"查询发货", {24853, 24852, 24851}},
      {5, L"zhang", {24853}},
      {1, L"' OR ''='", {}},
  };
  std::vector<int> pending, afterCancel;
  std::vector<std::vector<int>> found;
  Open([&](htmlayout::CCoolWindow* w) {
    // Taken before any search, so it is the reference for what the cancel button has to bring
    // back.
    pending = DemoIds(List(w));
    for (const Case& c : cases) {
      Search(w, c.field, c.keyword);
      found.push_back(DemoIds(List(w)));
    }
    // The empty keyword is refused with a message, which has to be queued before Search clicks the
    // button.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键字");
    Search(w, 1, L"");
    Click(w, L"#btn_search_cancel");
    afterCancel = DemoIds(List(w));
  });
  EXPECT_EQ(pending, (std::vector<int>{24853, 24852, 24851}));
  // Stops here on a size mismatch, because the loop below indexes cases with the positions of
  // found.
  ASSERT_EQ(found.size(), std::size(cases));
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], cases[i].found) << qv::WideToUtf8(cases[i].keyword);
  EXPECT_EQ(afterCancel, pending);
}

TEST_F(TransferCheck, ApprovalOnBothRoads) {
  // One approval attempt. before is SQL run between choosing the row and clicking approve; status,
  // log and newOuterNo are what the database must show afterwards.
  struct Case {
    const char* name;
    int id;
    const char* before;  // what happened meanwhile; may be null
    const wchar_t* message;
    std::string status;
    std::vector<std::string> log;
    bool newOuterNo;
  };
  // The accepted road depends on the order: 24851 ends at status 1 with a log line, 24852 ends at
  // status 4 without one. A refusal by the outer system leaves status 0 but still stores a new
  // outer number, so newOuterNo is true there. When the order was approved meanwhile, the number
  // stays as it was, because the attempt stops before one is stored.
  const Case cases[] = {
      {"ordinary, accepted", 24851, nullptr, L"审核完成", "1", {"调拨开单", "调拨单审核通过"}, false},
      {"ordinary, refused: no lines", 24853, nullptr, L"DB2026121824853 error:调拨单没有货品", "0", {}, false},
      {"outsourced, accepted", 24852, nullptr, L"审核完成", "4", {}, true},
      {"outsourced, refused", 24852, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES ('outer', 'deliver_order', "
       "'24851', 10, 0, '库存不足')",
       L"委外仓库返回错误：库存不足", "0", {}, true},
      {"outsourced, approved meanwhile", 24852,
       "UPDATE g_stock_transfer SET Status=1 WHERE TransferID=24852",
       L"调拨单状态不正确", "1", {}, false},
      {"ordinary, cancelled meanwhile", 24851,
       "UPDATE g_stock_transfer SET Status=-1 WHERE TransferID=24851",
       L"DB2026121824851 error:调拨单不是待审核状态", "-1", {"调拨开单"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestoreTransferQueryDemo(s_);
    // Read after the restore, so a number left by the previous case cannot pass for a new one.
    const std::string outerBefore = OuterNo(c.id);
    std::vector<int> after;
    Open([&](htmlayout::CCoolWindow* w) {
      Choose(w, c.id);
      // Runs while the window still shows the order as pending. The approval therefore has to
      // notice the changed status itself and cannot rely on its list.
      if (c.before) Exec(c.before);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Click(w, L"#btn_ok");
      after = DemoIds(List(w));
    });
    EXPECT_EQ(Status(c.id), c.status);
    EXPECT_EQ(Log(c.id), c.log);
    // A number counts as new only if it differs from the one before and is not empty; a number
    // that was merely wiped would not count.
    EXPECT_EQ(OuterNo(c.id) != outerBefore && !OuterNo(c.id).empty(), c.newOuterNo);
    // The order has to leave the list only after a success.
    if (std::wstring(c.message) == L"审核完成") {
      EXPECT_EQ(std::count(after.begin(), after.end(), c.id), 0);
    }
  }
  // Each attempt stores a number of its own.
  RestoreTransferQueryDemo(s_);
  std::vector<std::string> numbers;
  // The demo is not restored between the two passes. A refusal leaves the order at status 0, so it
  // is still listed and can be chosen a second time, now with the first attempt's number already
  // stored.
  for (int i = 0; i < 2; ++i) {
    RefuseNextDelivery("库存不足");
    Open([&](htmlayout::CCoolWindow* w) {
      Choose(w, 24852);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"委外仓库返回错误：库存不足");
      Click(w, L"#btn_ok");
    });
    numbers.push_back(OuterNo(24852));
  }
  EXPECT_NE(numbers[0], numbers[1]);
  EXPECT_EQ(Status(24852), "0");
}

// An outsourced approval the outer system took whose state update is lost: told
// unknown, sent once, the pending list read again.
TEST_F(TransferCheck, AnOutsourcedApprovalWhoseReplyIsLostIsToldUnknownAndSentOnce) {
  RestoreTransferQueryDemo(s_);
  std::vector<int> after;
  {
    // Scoped so that the session is gone before the status is read below.
    LostCommitSession lost(&s_);
    Open([&](htmlayout::CCoolWindow* w) {
      Choose(w, 24852);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
      // Armed after the row is chosen, so that opening the window and choosing run undisturbed and
      // the loss hits the approval's update to status 4.
      lost.ArmOn("Status=4");
      Click(w, L"#btn_ok");
      // Confirms that the loss really took place during the click.
      EXPECT_TRUE(lost.Dropped());
      after = DemoIds(List(w));
    });
  }
  // The user is told the result is unknown, yet the row holds 4: the update arrived and just its
  // reply was lost. That is why the reread list no longer offers the order.
  EXPECT_EQ(Status(24852), "4");
  EXPECT_EQ(std::count(after.begin(), after.end(), 24852), 0) << "read again";
}

TEST_F(TransferCheck, WithoutAChosenOrderEveryActionSaysSo) {
  // The four messages stand in the order of the clicks in the loop below: approve, change, cancel,
  // export. Reordering the buttons means reordering these too.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要审核的调拨单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的调拨单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择行");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择行");
  Open([&](htmlayout::CCoolWindow* w) {
    for (const wchar_t* b : {L"#btn_ok", L"#btn_transfer_chg", L"#btn_transfer_cancel", L"#btn_export"}) Click(w, b);
  });
  EXPECT_EQ(Status(24851), "0");
}

TEST_F(TransferCheck, ChangeRebindsOnlyWhenTheEditorSaved) {
  std::vector<int> given;
  std::vector<int> unchanged, rebound;
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, 24851);
    // The editor moved it on but did not end with a save: the list stays as it was.
    StandIns().Register("StockTransferWindow", 2, [&](const StandInRun&, void* p) {
      // Records the id handed to the editor, which arrives as a pointer to int.
      given.push_back(*static_cast<int*>(p));
      Exec("UPDATE g_stock_transfer SET Status=1 WHERE TransferID=24851");
    });
    Click(w, L"#btn_transfer_chg");
    unchanged = DemoIds(List(w));
    // From here the editor ends with 1, the result that makes the window load its list again.
    StandIns().Register("StockTransferWindow", 1,
                        [&](const StandInRun&, void* p) { given.push_back(*static_cast<int*>(p)); });
    // The row is still there because the first run left the list stale. A double click opens the
    // editor just like the button, and the reload afterwards drops 24851, whose status has been 1
    // since the first run.
    DoubleClick(Row(List(w), 24851));
    rebound = DemoIds(List(w));
  });
  EXPECT_EQ(given, (std::vector<int>{24851, 24851}));
  EXPECT_EQ(unchanged, (std::vector<int>{24853, 24852, 24851}));
  EXPECT_EQ(rebound, (std::vector<int>{24853, 24852}));
}

TEST_F(TransferCheck, CancelAsksAndRefusesAnOrderThatMovedOn) {
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, 24851);
    // Answering no must leave the order untouched, which is checked before the second attempt
    // changes it.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要取消吗?");
    Click(w, L"#btn_transfer_cancel");
    EXPECT_EQ(Status(24851), "0");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要取消吗?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_transfer_cancel");
    Choose(w, 24853);
    // Moves the order on after it was chosen, so the row shown is out of date when cancel is
    // clicked.
    Exec("UPDATE g_stock_transfer SET Status=2 WHERE TransferID=24853");
    // No question is queued before this message: the refusal comes without asking for confirmation
    // first.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨单不是待审核或待出库状态, 不能取消");
    Click(w, L"#btn_transfer_cancel");
  });
  EXPECT_EQ(Status(24851), "-1");
  EXPECT_EQ(Log(24851), (std::vector<std::string>{"调拨开单", "取消调拨单"}));
  EXPECT_EQ(Status(24853), "2");
  EXPECT_TRUE(Log(24853).empty());
}

// An approval or a cancel whose commit reply is lost is read back by its log line: done
// once, told so, and the pending list read again.
TEST_F(TransferCheck, AStepWhoseCommitReplyIsLostIsReadBack) {
  // asked tells whether the button first raises a confirmation, which the cancel does and the
  // approval does not. log is the complete expected log, so a step carried out twice would show up
  // as an extra line.
  struct Case {
    const wchar_t* button;
    bool asked;
    const wchar_t* told;
    std::string status;
    std::vector<std::string> log;
  } cases[] = {
      {L"#btn_ok", false, L"网络中断，已重新连接并核对：审核完成", "1", {"调拨开单", "调拨单审核通过"}},
      {L"#btn_transfer_cancel", true, L"网络中断，已重新连接并核对：操作成功", "-1", {"调拨开单", "取消调拨单"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.button));
    RestoreTransferQueryDemo(s_);
    std::vector<int> after;
    {
      LostCommitSession lost(&s_);
      Open([&](htmlayout::CCoolWindow* w) {
        Choose(w, 24851);
        if (c.asked) boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要取消吗?");
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Armed last, after the choice has been read from the server, so that the commit caused by
        // the click is the one affected.
        lost.Arm();
        Click(w, c.button);
        EXPECT_TRUE(lost.Dropped());
        after = DemoIds(List(w));
      });
    }
    EXPECT_EQ(Status(24851), c.status);
    EXPECT_EQ(Log(24851), c.log);
    // The reloaded list must not offer the order again, or the user could repeat a step that is
    // already stored.
    EXPECT_EQ(std::count(after.begin(), after.end(), 24851), 0);
  }
}

TEST_F(TransferCheck, TheExportWritesTheFirstCheckedOrdersLinesWithWholeCounts) {
  TempDir dir;
  const std::filesystem::path file = dir / "lines.csv";
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, 24851);
    // Stands in for the field window: it changes just the file kind to CSV and ends with 1,
    // leaving the rest of the choice as the window prepared it.
    StandIns().Register("ExportFieldWindow", 1, [&](const StandInRun&, void* p) {
      static_cast<ListExport::ExportFieldChoice*>(p)->kind = ListExport::FileKind::Csv;
    });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // Answering no keeps the test from opening the written file in another program.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Click(w, L"#btn_export");
  });
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);  // captions and 24851's two lines
  EXPECT_NE(lines[1].find("QV24851-GL"), std::string::npos) << lines[1];
  // The commas on both sides make 3 a whole field, so a 3 inside a code or another number does not
  // satisfy the check.
  EXPECT_NE(lines[1].find(",3,"), std::string::npos) << lines[1];  // 3.0000 ordered
  EXPECT_EQ(lines[1].find("3.0000"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("QV24852-W"), std::string::npos) << lines[2];
}

// What reaches the server for a typed keyword: the column and the pending status as
// code, the keyword only inside the bound pattern.
TEST(TransferCheckSearch, TheKeywordTravelsAsTheBoundPattern) {
  // The expected patterns show the rules: blanks, including the wide U+3000, become %, and the
  // whole is wrapped in %. A backslash is doubled, so a\b_% turns into %a\\b_%%, while a typed _
  // or % stays a wildcard. Quotes pass through unchanged because the value is bound.
  struct Case {
    int field;
    const wchar_t* keyword;
    const char* column;
    const char* pattern;
  } cases[] = {
      {1, L"DB 2026", "st.TransferNO", "%DB%2026%"},
      {2, L"O'Neil\u3000补货", "st.TheCause", "%O'Neil%补货%"},
      {3, L"a\\b_%", "wout.WarehouseName", "%a\\\\b_%%"},
      {4, L"';--", "win.WarehouseName", "%';--%"},
      {5, L"zhang", "u.UserName", "%zhang%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const db::SqlFilter f = transfer_check::SearchFilter(c.field, c.keyword);
    EXPECT_EQ(f.text(), std::string(" and ") + c.column + " like :Keyword AND st.Status =0");
    // One value and no more; checked before it is indexed.
    ASSERT_EQ(f.values().size(), 1u);
    EXPECT_EQ(f.values()[0].second.AsText(), c.pattern);
  }
  // A field outside the known ones drops the keyword but keeps the pending status, so the list
  // never widens beyond pending orders.
  EXPECT_EQ(transfer_check::SearchFilter(9, L"x").text(), " AND st.Status =0");
}

}  // namespace
}  // namespace qvtest
