// 出库单查询 on the demo documents: searches, the type and cause filter, notes, the
// context menu's states and actions (cancel, write-off, re-check, push again, stop)
// and printing.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/win/printer.h"
#include "services/list_export/export_field_window.h"
#include "services/list_import/sheet_reader.h"
#include "stock/stockout_search/stockout_search_window.h"
#include "stockout_documents_fixture.h"
#include "support/test_paths.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Opens the search window with a refreshed list, drives its context menu by row, and undoes the
// changes that Restore does not cover: prepared answers of the outer service, order numbers and
// the number plan.
class StockoutSearch : public StockoutDocumentsOnServer {
 protected:
  // The list shows the newest documents first; a page of 100 keeps this file's ones on
  // it whatever later demo files add for today.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act = {}) {
    // Hides the base Run, so every window opened through it needs #sel_page_size and #btn_refresh.
    // The caller's act starts after the refresh and can look up rows at once.
    return StockoutDocumentsOnServer::Run(name, param, [act](htmlayout::CCoolWindow* w) {
      SetCtrlInt(w, "#sel_page_size", 100);
      EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh")));
      qvview::Pump();
      if (act) act(w);
    });
  }
  void TearDown() override {
    // A refusal prepared for warehouse 51 would otherwise also answer the pushes of later cases.
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND FirstArg IN ('51', '57')");
    // A push gives the document a new OuterOrderNO, even when the push is refused, and Restore
    // leaves that column alone.
    Exec("UPDATE g_stock_stockout SET OuterOrderNO=CASE StockoutID WHEN 44007 THEN 'GSM44007' WHEN 44009 THEN "
         "'KJ44009' ELSE OuterOrderNO END WHERE StockoutID IN (44007, 44009)");
    // Matches a row only after the case that renamed the plan; otherwise it changes nothing.
    Exec("UPDATE g_sys_noplan SET _TableName='g_stock_stockout' WHERE _FieldName='OuterOrderNO' AND "
         "_TableName='g_stock_stockout_off'");
    StockoutDocumentsOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#stockout_list"); }
  static void ChooseType(htmlayout::CCoolWindow* w, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_stockout_type"), json::value(text))) << qv::WideToUtf8(text);
    qvview::Pump();
  }
  // recheck, cancel, write-off, push, stop: enabled after a right-click on the row.
  static std::vector<bool> MenuFor(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(List(w), id);
    EXPECT_TRUE(row) << id;
    if (!row) return {};
    // The plain click makes the row the chosen document before its menu opens.
    EXPECT_TRUE(in::Click(row));
    EXPECT_TRUE(in::RightClick(row));
    qvview::Pump();
    std::vector<bool> on;
    // This order gives the flags their positions; the tables of expected values rely on it.
    for (const wchar_t* item : {L"#mnu_stockout_recheck", L"#mnu_stockout_cancel", L"#mnu_stockout_writeoff",
                                L"#mnu_stockout_push", L"#mnu_stockout_stop"})
      on.push_back(!Find(w, item).get_state(htmlayout::STATE_DISABLED));
    // Closes the menu, so that the next row is clicked with none open.
    in::Key(*row.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
    return on;
  }
  static void Menu(htmlayout::CCoolWindow* w, int id, const wchar_t* item) {
    const element row = Row(List(w), id);
    // A failed ASSERT leaves just this helper. The case goes on, and its later checks report the
    // action that did not happen.
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    PickerOnServer::Menu(w, row, item);
  }
  void Answer(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    StandIns().Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      // With the queue used up the answer is an empty text, so one opening too many shows up as an
      // empty value.
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }
  std::vector<std::wstring> answers_;
};

// Runs all searches in one window, so each must fully replace the result of the one before it.
// Results are collected inside and compared after the window has closed.
TEST_F(StockoutSearch, NineSearchesMatchWholeValuesOrWords) {
  const std::vector<int> withGoods{44009, 44008, 44007, 44006, 44005, 44004, 44003, 44002, 44001};
  // The mode is the number of the search kind, and the found ids stand in list order, newest
  // first. For example, mode 6 with two words fits the remark 出库审核演示二 but not the ones ending in 一
  // or 三.
  struct Case {
    int mode;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"CK2026120444004", {44004}},
      {1, L"444004", {}},  // the whole number only
      {2, L"QV44001", withGoods},
      {3, L"出库 卫衣", withGoods},  // words in order
      {4, L"QV44001-XL", {44009, 44005, 44002, 44001}},
      {5, L"6944000000002", {44009, 44005, 44002, 44001}},
      {6, L"审核演示 二", {44002}},
      {7, L"出库审核演示仓", {44016, 44015, 44014, 44006, 44005, 44004, 44003, 44002, 44001}},
      {8, L"zhangmin", {44002}},
      {9, L"QT2026110050", {44005}},  // the sales stock-outs of that order
  };
  std::vector<std::vector<int>> found;
  std::vector<int> afterUnknownOrder;
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      Search(w, c.mode, c.keyword);
      found.push_back(DemoIds(List(w)));
    }
    // The box is expected before the search that raises it. The last table entry found 44005,
    // which is why that id must still be listed afterwards.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"不存在的关联订单号!");
    Search(w, 9, L"QT-NONE");
    afterUnknownOrder = DemoIds(List(w));
  });
  // Stops here if act did not run through all cases, because the loop below indexes both arrays
  // together.
  ASSERT_EQ(found.size(), std::size(cases));
  for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], cases[i].found) << qv::WideToUtf8(cases[i].keyword);
  EXPECT_EQ(afterUnknownOrder, (std::vector<int>{44005}));  // the last list stays
}

// The causes follow the fixed types in one choice, each option by its value: no cause
// may take a value a type has.
TEST_F(StockoutSearch, TheCausesOfTheTypeChoiceTakeNoTypesValue) {
  std::vector<std::wstring> types, causes;
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element select = Find(w, L"#sel_stockout_type");
    for (const element& o : select.select_all(L"option"))
      (o.parent().tag() == L"optgroup" ? causes : types).push_back(o.get_attribute(L"value", L""));
  });
  // Without any cause the loop below would check nothing and still pass.
  ASSERT_FALSE(causes.empty());
  for (const std::wstring& v : causes)
    EXPECT_EQ(std::find(types.begin(), types.end(), v), types.end()) << qv::WideToUtf8(v);
}

TEST_F(StockoutSearch, TypeAndCauseFiltersReplaceASearch) {
  std::vector<int> sales, other, cause, all;
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // This search leaves 44002 alone in the list. Were it still in force, the sales filter could
    // not show 44005.
    Search(w, 8, L"zhangmin");
    ChooseType(w, L"销售出库");
    sales = DemoIds(List(w));
    ChooseType(w, L"其它出库");
    other = DemoIds(List(w));
    ChooseType(w, L"样品出库");
    cause = DemoIds(List(w));
    ChooseType(w, L"全部");
    all = DemoIds(List(w));
  });
  EXPECT_EQ(sales, (std::vector<int>{44005}));
  EXPECT_EQ(other, (std::vector<int>{44009, 44008, 44007, 44006, 44004, 44003, 44002, 44001}));
  // The same list as for the type 其它出库 without 44002, so the cause narrows further than the type
  // does.
  EXPECT_EQ(cause, (std::vector<int>{44009, 44008, 44007, 44006, 44004, 44003, 44001}));
  // With neither search nor type in force, all documents 44001 to 44016 are back.
  EXPECT_EQ(all.size(), 16u);
}

// Kind and status decide together: 44004 and 44005 both have Status 1, yet the sales document
// 44005 gets no action at all.
TEST_F(StockoutSearch, TheMenuFollowsTheKindAndTheStatusOfTheChosenDocument) {
  const std::vector<bool> none(5, false);
  struct Case {
    int id;
    std::vector<bool> on;  // recheck, cancel, write-off, push, stop
  } cases[] = {
      {44001, {false, true, false, false, false}},  // 未审核
      {44004, {true, false, true, false, false}},   // 已审核
      {44015, {true, false, true, false, false}},   // 已审核, return to the factory
      {44005, none},                                // sales
      {44014, none},                                // processing
      {44010, none},                                // transfer, 已推送
      {44013, none},                                // warranty, 已中止
      {44006, none},                                // 已取消
      {44011, none},                                // 已接单
      {44007, {false, false, false, true, true}},   // 推送失败
      {44008, {false, false, false, true, true}},   // 待推送
  };
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // One window serves all rows, so this also shows that the flags are worked out anew for each
    // chosen document and do not carry over from the row before.
    for (const Case& c : cases) EXPECT_EQ(MenuFor(w, c.id), c.on) << c.id;
  });
}

TEST_F(StockoutSearch, WriteOffPutsTheStockBackAndGsmDocumentsAreRefused) {
  // 44008 starts with Status 6, where the menu offers no write-off. Status 1 gets the request past
  // the menu, so that the refusal comes from the kind of document.
  Exec("UPDATE g_stock_stockout SET Status=1 WHERE StockoutID=44008");
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Each expected box is queued just before the action that raises it, in the order of the three
    // actions.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, 44004, L"#mnu_stockout_writeoff");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"GSM仓储单据不允许冲销出库单");
    Menu(w, 44008, L"#mnu_stockout_writeoff");
    // Answering No must end the action here: no second box is queued, and 44015 has to keep Status
    // 1.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"出库单将驳回审核，到审核界面重新审核此出库单！");
    Menu(w, 44015, L"#mnu_stockout_recheck");
  });
  EXPECT_EQ(StatusOf(44004), "-1");
  EXPECT_EQ(StockOf(44001), "11");  // 10 + the 1 written off
  // The stock is kept per warehouse and per position, and both figures must move by the same
  // amount.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_positions WHERE RecID=44001"), "11.0000");
  // written off, and of the kind a look-up of the live stock-out (WriteOffType 0) passes by
  EXPECT_EQ(One("SELECT CONCAT(bWriteOff, '|', WriteOffType) FROM g_stock_stockout WHERE StockoutID=44004"), "1|1");
  EXPECT_EQ(StatusOf(44008), "1");
  EXPECT_EQ(StatusOf(44015), "1");  // answered No
}

// The commit runs on the server and its answer never comes back: the document's state
// read back tells the write-off is stored; the stock is put back once.
TEST_F(StockoutSearch, AWriteOffWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  {
    // The inner block ends this wrapper around the session before the final checks query the
    // server.
    LostCommitSession lost(&s_);
    Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
      // Armed only now, with the window open and its list loaded, so that the lost reply belongs
      // to the write-off.
      lost.Arm();
      Menu(w, 44004, L"#mnu_stockout_writeoff");
      // Proves the reply really was lost; without it a plain successful write-off could be
      // mistaken for the case under test.
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', bWriteOff) FROM g_stock_stockout WHERE StockoutID=44004"), "-1|1");
  // One write-off takes 10 to 11; a repeat after the reconnect would have made it 12.
  EXPECT_EQ(StockOf(44001), "11");
}

// A write-off whose log line fails half-way leaves the document checked and the stock
// where it was: the procedure's earlier stock updates roll back with it.
TEST_F(StockoutSearch, AFailedWriteOffChangesNothing) {
  // The condition on StockID confines the failure to 44004. SIGNAL aborts the insert of the log
  // line, and with it the procedure that writes it.
  Exec("CREATE TRIGGER qv_test_stockout_fault BEFORE INSERT ON g_stockout_log FOR EACH ROW "
       "IF NEW.StockID=44004 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志写入失败'; END IF");
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Menu(w, 44004, L"#mnu_stockout_writeoff");
  });
  // All three columns must keep their values from Restore; a written-off document would read
  // -1|1|1.
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', bWriteOff, '|', WriteOffType) FROM g_stock_stockout WHERE StockoutID=44004"),
            "1|0|0");
  EXPECT_EQ(StockOf(44001), "10");
  // Compared as text with all four decimals, so even a fraction left behind would show.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_positions WHERE RecID=44001"), "10.0000");
}

TEST_F(StockoutSearch, RecheckSendsADocumentBackToTheCheckWindow) {
  std::vector<int> unchecked;
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Two boxes follow from one menu action, first the question and then the outcome, so they are
    // queued in that order.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"出库单将驳回审核，到审核界面重新审核此出库单！");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, 44004, L"#mnu_stockout_recheck");
  });
  // Unlike a write-off, a re-check leads to Status 0 and leaves bWriteOff at 0. The stock returns
  // all the same, which is why it reads 11 on the next line.
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', bWriteOff) FROM g_stock_stockout WHERE StockoutID=44004"), "0|0");
  EXPECT_EQ(StockOf(44001), "11");
  Run("StockOutCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    unchecked = DemoIds(Find(w, L"#stockout_list"));
    // Ticks just the returned document, so the three others that wait for a check keep their state
    // and their stock.
    Tick(Find(w, L"#stockout_list"), {44004});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
    Click(w, L"#btn_ok");
  });
  // The three documents that Restore leaves unchecked, joined by 44004 at the top as the newest.
  EXPECT_EQ(unchecked, (std::vector<int>{44004, 44003, 44002, 44001}));
  EXPECT_EQ(StatusOf(44004), "1");
  // The new check takes the 1 out again, 11 back to 10, so the round trip leaves the stock as it
  // was.
  EXPECT_EQ(StockOf(44001), "10");
}

TEST_F(StockoutSearch, PushAgainTakesTheOuterAnswer) {
  // The cases run one after another with no Restore between them. The third can use 44009 again
  // because the refused push leaves it at Status 4, from which a push is still offered.
  struct Case {
    const char* name;
    const char* prepare;
    int id;
    std::wstring message;  // empty: none shown
    std::string status, log;
    bool newNumber;
  } cases[] = {
      {"accepted", "", 44007, L"", "2", "手动推送成功", true},
      {"refused",
       "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES ('outer', "
       "'deliver_order', '51', 10, 0, '仓库停止接单')",
       44009, L"推送失败:仓库停止接单", "4", "推送失败:仓库停止接单", true},
      {"no number",
       "UPDATE g_sys_noplan SET _TableName='g_stock_stockout_off' WHERE _FieldName='OuterOrderNO' AND "
       "_TableName='g_stock_stockout'",
       44009, L"生成编号失败!", "4", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The SQL takes effect before the window opens. The third case renames the plan row for
    // OuterOrderNO, so that no number can be generated.
    if (*c.prepare) Exec(c.prepare);
    // Emptied first, so that the log can be compared as a whole: exactly one line, or none.
    Exec("DELETE FROM g_stockout_log WHERE StockID=" + std::to_string(c.id));
    // Taken as a baseline, because the command log may already hold calls from earlier cases.
    const std::string calls = One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='outer'");
    const std::string before = One("SELECT OuterOrderNO FROM g_stock_stockout WHERE StockoutID=" + std::to_string(c.id));
    std::vector<std::wstring> shownLog;
    Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      if (!c.message.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Menu(w, c.id, L"#mnu_stockout_push");
      const element log = Find(w, L"#log_detail");
      // Read while the window is still open, straight after the push and without another refresh.
      for (const element& cell : log.select_all(L"td[field=Content]")) shownLog.push_back(cell.text());
    });
    EXPECT_EQ(StatusOf(c.id), c.status);
    const std::string after = One("SELECT OuterOrderNO FROM g_stock_stockout WHERE StockoutID=" + std::to_string(c.id));
    // A refused push has used up a new number as well; the old one stays only when none could be
    // generated.
    EXPECT_EQ(after != before, c.newNumber) << before << " -> " << after;
    const std::string callsAfter = One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='outer'");
    // An empty log text marks the case that must stop before anything reaches the outer service.
    if (c.log.empty()) {
      EXPECT_EQ(callsAfter, calls);  // nothing sent
      EXPECT_TRUE(Column("SELECT Content FROM g_stockout_log WHERE StockID=" + std::to_string(c.id)).empty());
    } else {
      // The newest call carries the warehouse and the document, for example [57,6,44007] for the
      // first case.
      EXPECT_EQ(One("SELECT Args FROM dev_ext_cmd_log WHERE Module='outer' ORDER BY RecID DESC LIMIT 1"),
                std::string(c.id == 44007 ? "[57" : "[51") + ",6," + std::to_string(c.id) + "]");
      EXPECT_EQ(Column("SELECT Content FROM g_stockout_log WHERE StockID=" + std::to_string(c.id)),
                std::vector<std::string>{c.log});
      EXPECT_EQ(shownLog, std::vector<std::wstring>{qv::Utf8ToWide(c.log)});  // the log tab at once
    }
  }
}

TEST_F(StockoutSearch, PushIsRefusedOutsideItsStatusesAndWarehouseTypes) {
  // Status 4 makes the menu offer the push for a document of the demo's own warehouse, so that the
  // refusal has to come from the warehouse type.
  Exec("UPDATE g_stock_stockout SET Status=4 WHERE StockoutID=44001");
  const std::string calls = One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='outer'");
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The list still shows it as 推送失败 while it has moved on.
    Exec("UPDATE g_stock_stockout SET Status=2 WHERE StockoutID=44007");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"出库单状态不允许推送");
    Menu(w, 44007, L"#mnu_stockout_push");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库类型不支持！");
    Menu(w, 44001, L"#mnu_stockout_push");
  });
  // Both refusals must come before any call to the outer service.
  EXPECT_EQ(One("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='outer'"), calls);
}

TEST_F(StockoutSearch, StopEndsAGsmDocumentOnlyAndReleasesItsCodes) {
  // A warehouse code held by the document waiting for its push.
  Exec("INSERT INTO g_cfg_sncode (SpecID, WarehouseID, CurStatus, SnCode) VALUES (44001, 57, 2, 'QVSN-44008')");
  Exec("INSERT INTO g_cfg_sncode_io (BillID, BillNO, SnCode, Type) VALUES (44008, 'CK2026120444008', 'QVSN-44008', 4)");
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, 44008, L"#mnu_stockout_stop");
    // 44009 has a status from which the menu offers the stop, so its refusal depends on the kind
    // of document alone.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"出库单类型不对");
    Menu(w, 44009, L"#mnu_stockout_stop");
  });
  EXPECT_EQ(StatusOf(44008), "7");
  EXPECT_EQ(StatusOf(44009), "4");
  // Read into locals before the rows are deleted. The clean-up stands here because Restore does
  // not touch these two tables.
  const std::string released = One("SELECT CurStatus FROM g_cfg_sncode WHERE SnCode='QVSN-44008'");
  const std::string held = One("SELECT COUNT(*) FROM g_cfg_sncode_io WHERE BillID=44008 AND Type=4");
  Exec("DELETE FROM g_cfg_sncode WHERE SnCode='QVSN-44008'");
  Exec("DELETE FROM g_cfg_sncode_io WHERE SnCode='QVSN-44008'");
  EXPECT_EQ(released, "1");
  EXPECT_EQ(held, "0");
}

TEST_F(StockoutSearch, CancelFromTheMenuTellsTheOutcome) {
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, 44003, L"#mnu_stockout_cancel");
  });
  EXPECT_EQ(StatusOf(44003), "-1");
  // Cancelling also empties the remark, which was 出库审核演示三; Restore writes it back.
  EXPECT_EQ(One("SELECT Remark FROM g_stock_stockout WHERE StockoutID=44003"), "");
}

TEST_F(StockoutSearch, NotesAreWrittenByTheUserAndOnlyTheWriterChangesThem) {
  // The first text goes to the new note, the second to the later change. Its outer spaces must be
  // trimmed, and the quote must come through the SQL unharmed.
  Answer({L"  新的出库'便签  ", L"改过的便签"});
  std::vector<std::wstring> notes;
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element row = Row(List(w), 44004);
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
    in::Click(Find(w, L"#stock_tab [panel=tab_note]"));
    qvview::Pump();
    Click(w, L"#btn_new_note");
    const element list = Find(w, L"#trade_notelist");
    for (const element& cell : list.select_all(L"td[field=noteinfo]")) notes.push_back(cell.text());
    // zhangmin's note.
    Highlight(list, 44002);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Click(w, L"#btn_mdy_note");
    Highlight(list, 44001);
    Click(w, L"#btn_mdy_note");
  });
  EXPECT_EQ(notes, (std::vector<std::wstring>{L"管理员的出库便签", L"张敏的出库便签", L"新的出库'便签"}));
  // RecID above 44002 picks out the new note among those of 44004. Its writer is operator 1, and
  // its NoteID equals its own RecID.
  EXPECT_EQ(One("SELECT CONCAT(RegOperator, '|', NoteID=RecID) FROM g_note_list WHERE NoteType=7 AND "
                "TargetID=44004 AND RecID>44002"),
            "1|1");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=44001"), "改过的便签");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=44002"), "张敏的出库便签");
}

TEST_F(StockoutSearch, PrintRemembersThePreviewSwitchAndPrintsTheChosenBills) {
  win::FakePrinterService printers;
  win::FakePrinterService::Printer p;
  p.name = L"PDF";
  p.dpi = 300;
  printers.AddPrinter(p);
  printers.SetDefault(L"PDF");
  // The fake is a local object, so the previous service has to be set again before this function
  // ends.
  win::PrinterService* previous = win::SetPrinterService(&printers);
  // Turns the printer dialog off, so that the job goes to the default printer PDF without a
  // question.
  LocalConfigSession() << "insert or replace into config(key, value) values('show_printer_dlg', '0')";
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_print");  // nothing chosen: nothing happens
    EXPECT_TRUE(printers.Jobs().empty());
    Tick(List(w), {44004, 44001});
    // After this one click the switch is off, and the print that follows stores it as 0.
    in::Click(Find(w, L"#chk_print_preview"));
    Click(w, L"#btn_print");
  });
  win::SetPrinterService(previous);
  std::string value;
  LocalConfigSession() << "SELECT value FROM config WHERE key='stock_stockout_bprint_preview'", soci::into(value);
  EXPECT_EQ(value, "0");
  // Two bills make one job, named after the first of them.
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].docName, L"出库单-CK2026120444004");
  // Ordered by RecID, the log lines show the order of printing: 44004 before 44001, as in the
  // list.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(StockID ORDER BY RecID) FROM g_stockout_log WHERE Content='打印出库单' AND "
                "StockID BETWEEN 44001 AND 44016"),
            "44004,44001");
}

// The lines tab of the clicked document goes to a file as shown: its SKU line and remark,
// nothing of the other documents.
TEST_F(StockoutSearch, TheLinesOfTheClickedDocumentAreExported) {
  TempDir dir;
  const std::filesystem::path file = dir / "lines.csv";
  std::vector<std::wstring> offered;
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element row = Row(List(w), 44004);
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
    // Stands in for the field window: notes the captions on offer, leaves the columns as they are
    // and picks CSV.
    StandIns().Register("ExportFieldWindow", 1, [&](const StandInRun&, void* p) {
      auto* choice = static_cast<ListExport::ExportFieldChoice*>(p);
      for (const ListExport::ExportColumn& c : choice->columns) offered.push_back(c.caption);
      choice->kind = ListExport::FileKind::Csv;
    });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // Answering No keeps the test from opening the file in another program.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Click(w, L"#btn_export_detail");
  });
  ListImport::Sheet sheet;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
  ASSERT_EQ(sheet.RowCount(), 2);  // captions and the one line of 44004
  std::wstring line;
  // Joins the cells of the data row, so that the check does not depend on the column in which the
  // remark ends up.
  for (int c = 0; c < 40; ++c) line += BasicTools::GetExcelCellText(sheet, 1, c) + L"|";
  EXPECT_NE(line.find(L"出库查询演示行"), std::wstring::npos) << qv::WideToUtf8(line);
  EXPECT_FALSE(offered.empty());
}

TEST_F(StockoutSearch, DoubleClickOpensTheDetailWindow) {
  // 0 means the window did not open and -1 that it opened without a parameter; any other value is
  // the document id it was given.
  int opened = 0;
  StandIns().Register("StockoutDetailWindow", 1,
                      [&](const StandInRun&, void* param) { opened = param ? *static_cast<int*>(param) : -1; });
  Run("StockOutSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) { DoubleClick(Row(List(w), 44009)); });
  EXPECT_EQ(opened, 44009);
}

}  // namespace
}  // namespace qvtest
