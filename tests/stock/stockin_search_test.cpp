// 入库单查询 on the demo documents: searches, type and cause filter, tabs, notes, the
// context menu's states, write-off, re-check and the print switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "db/localconfig/local_config.h"
#include "widgets/page_init/page_rights.h"
#include "db/soci/soci_adapter.h"
#include "platform/win/printer.h"
#include "services/stock_utils/document_notes.h"
#include "stock/stockin_search/stockin_search_window.h"
#include "server/lost_commit_session.h"
#include "stockin_documents_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class StockinSearch : public StockinDocumentsOnServer {
 protected:
  // The demo's stock-ins on one page, whatever later demo files list above them.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act = {}) {
    // This Run hides the fixture's, so the qualified call is needed; without it the method would
    // call itself.
    return StockinDocumentsOnServer::Run(name, param, [act](htmlayout::CCoolWindow* w) {
      // The re-check test opens the check window through this same Run, so the page size is
      // touched for the search window alone.
      if (GetWindowRegistryName(w) == "StockInSearchWindow") {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
        qvview::Pump();
      }
      // act defaults to an empty std::function, and calling an empty one throws.
      if (act) act(w);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#stockin_list"); }
  // Looks the text up among all options first, so that a renamed type fails here with its name and
  // not later as a wrong list. ASSERT_TRUE leaves just this helper: after a failure the calling
  // test goes on with the filter it had.
  static void ChooseType(htmlayout::CCoolWindow* w, const std::wstring& text) {
    const element select = Find(w, L"#sel_stockin_type");
    element hit;
    for (const element& o : select.select_all(L"option"))
      if (o.text() == text) hit = o;
    ASSERT_TRUE(hit) << qv::WideToUtf8(text);
    // By its text: a cause's value may equal a type's.
    EXPECT_TRUE(in::ChooseOption(select, json::value(text)));
    qvview::Pump();
  }
  // The state of the three menu items after a right-click on the row.
  static std::vector<bool> MenuFor(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(List(w), id);
    EXPECT_TRUE(row) << id;
    if (!row) return {};
    EXPECT_TRUE(in::Click(row));
    EXPECT_TRUE(in::RightClick(row));
    qvview::Pump();
    std::vector<bool> on;
    for (const wchar_t* item : {L"#mnu_stockin_recheck", L"#mnu_stockin_cancel", L"#mnu_stockin_writeoff"})
      on.push_back(!Find(w, item).get_state(htmlayout::STATE_DISABLED));
    // Escape dismisses the menu, as one test calls this for several rows of the same window.
    in::Key(*row.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
    return on;
  }
  // The note input box answers these texts in turn; what it was opened with is kept.
  void Answer(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    StandIns().Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      // Title, hint and default are joined by "|", so one comparison covers all three; an empty
      // default leaves a trailing bar.
      prompts_.push_back(map->get_item("title").to_string() + L"|" + map->get_item("hint").to_string() + L"|" +
                         map->get_item("default").to_string());
      // Once the queue is used up, further openings get an empty text.
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }
  std::vector<std::wstring> answers_, prompts_;
  // Takes a document id where the base class takes a row. It hides the base method of the same
  // name, hence the qualified call at the end. The row is clicked first, then the item is picked
  // from its menu.
  static void Menu(htmlayout::CCoolWindow* w, int id, const wchar_t* item) {
    const element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    PickerOnServer::Menu(w, row, item);
  }
};

TEST_F(StockinSearch, NineSearchesMatchWholeValuesPrefixesOrWords) {
  struct Case {
    int mode;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"RK2026120342004", {42004}},
      {1, L"342004", {}},                               // the whole number only
      {2, L"QV42002", {42007, 42006, 42001}},
      {3, L"审核 帆布", {42007, 42006, 42001}},         // words in order
      {4, L"QV42001-M", {42005, 42004, 42002}},
      {5, L"6942000000001", {42008, 42004, 42003, 42001}},
      {6, L"演示", {42008, 42007, 42006, 42005, 42004, 42003, 42002, 42001}},
      {7, L"入库审核演示仓", {42008, 42007, 42006, 42005, 42004, 42003, 42002, 42001}},
      {8, L"zhangmin", {42002}},
      {9, L"SF4200000", {42005, 42004}},                 // a prefix
      {9, L"4200000", {}},
  };
  // The searches share one window, so each must replace the result of the one before; found keeps
  // one list per case, in the order of cases.
  std::vector<std::vector<int>> found;
  std::vector<int> all, back;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = DemoIds(List(w));
    for (const Case& c : cases) {
      Search(w, c.mode, c.keyword);
      found.push_back(DemoIds(List(w)));
    }
    // Three spaces count as no keyword. The cancel that follows must bring back the same list the
    // window opened with.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    Search(w, 1, L"   ");
    Click(w, L"#btn_search_cancel");
    back = DemoIds(List(w));
  });
  EXPECT_EQ(all, (std::vector<int>{42008, 42007, 42006, 42005, 42004, 42003, 42002, 42001}));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << i << " " << qv::WideToUtf8(cases[i].keyword);
  EXPECT_EQ(back, all);
}

// The causes follow the fixed types in one choice, each option by its value: no cause
// may take a value a type has.
TEST_F(StockinSearch, TheCausesOfTheTypeChoiceTakeNoTypesValue) {
  std::vector<std::wstring> types, causes;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element select = Find(w, L"#sel_stockin_type");
    // An option inside an optgroup is a cause, any other a type; the empty default keeps an option
    // without a value in the comparison.
    for (const element& o : select.select_all(L"option"))
      (o.parent().tag() == L"optgroup" ? causes : types).push_back(o.get_attribute(L"value", L""));
  });
  // With no causes the loop below would compare nothing and still pass.
  ASSERT_FALSE(causes.empty());
  for (const std::wstring& v : causes)
    EXPECT_EQ(std::find(types.begin(), types.end(), v), types.end()) << qv::WideToUtf8(v);
}

TEST_F(StockinSearch, TypeAndCauseFiltersReplaceASearch) {
  std::vector<int> stocktaking, other, cause, all, searchedAfter;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // This search leaves 42002 alone in the list. The next filter is expected to show 42006, which
    // is possible only if the keyword no longer applies.
    Search(w, 8, L"zhangmin");
    ChooseType(w, L"盘点入库");
    stocktaking = DemoIds(List(w));
    ChooseType(w, L"其它入库");
    other = DemoIds(List(w));
    ChooseType(w, L"赠品入库");
    cause = DemoIds(List(w));
    ChooseType(w, L"全部");
    all = DemoIds(List(w));
    // The other direction: after a filter has been used, a keyword search must still find its
    // document.
    Search(w, 1, L"RK2026120342006");
    searchedAfter = DemoIds(List(w));
  });
  EXPECT_EQ(stocktaking, (std::vector<int>{42006}));
  EXPECT_EQ(other, (std::vector<int>{42008, 42007, 42004, 42003, 42002, 42001}));
  // 42002 is also in the list for 其它入库 above, so choosing the cause picks one document out of that
  // type.
  EXPECT_EQ(cause, (std::vector<int>{42002}));
  EXPECT_EQ(all.size(), 8u);
  EXPECT_EQ(searchedAfter, (std::vector<int>{42006}));
}

TEST_F(StockinSearch, ARowShowsItsLinesLogAndNotes) {
  std::vector<int> lines;
  std::size_t logRows = 0, noteRows = 0;
  std::wstring statusCell, sumRow;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 42004);
    // Rows without a positive id, such as the sum row, are left out.
    for (int id : Ids(Find(w, L"#stockin_detail")))
      if (id > 0) lines.push_back(id);
    const element d = Find(w, L"#stockin_detail");
    // The sum is the last row of the detail table; its text is checked by its beginning, so later
    // columns may change.
    sumRow = d.child(d.children_count() - 1).text();
    // One is taken off for the header row, here and for the notes below.
    logRows = Find(w, L"#log_detail").children_count() - 1;
    noteRows = Find(w, L"#trade_notelist").children_count() - 1;
    statusCell = Row(List(w), 42004).find_first(L"td[field='Status']").text();
  });
  EXPECT_EQ(lines, (std::vector<int>{42005, 42006}));
  EXPECT_EQ(sumRow.rfind(L"合计:3", 0), 0u) << qv::WideToUtf8(sumRow);
  EXPECT_EQ(logRows, 2u);
  EXPECT_EQ(noteRows, 2u);
  EXPECT_EQ(statusCell, L"已审核");
}

TEST_F(StockinSearch, NotesAreWrittenAsTheSessionsUserAndChangedOnlyByTheirWriter) {
  // Counted beforehand, because the check is that exactly one note is added, whatever the table
  // already holds.
  const std::string before = One("SELECT COUNT(*) FROM g_note_list");
  // One text per opening of the box: the blank one is refused, the other must be stored without
  // its outer spaces but with both quote characters intact.
  Answer({L"   ", L" 到货'破损\" "});
  std::size_t shown = 0;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#stock_tab [panel=tab_note]"));
    // Nothing highlighted: no document for a note.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择入库单!");
    Click(w, L"#btn_new_note");
    Highlight(List(w), 42004);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"便签不能为空！");
    Click(w, L"#btn_new_note");
    Click(w, L"#btn_new_note");
    shown = Find(w, L"#trade_notelist").children_count();
  });
  // The header, the two notes the document already had and the new one: 1 + 2 + 1.
  EXPECT_EQ(shown, 4u);
  // Three clicks but two prompts: the click without a highlighted document stops before the input
  // box.
  ASSERT_EQ(prompts_.size(), 2u);
  EXPECT_EQ(prompts_[0], L"入库单便签|便签内容:|");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_note_list"), std::to_string(std::stoi(before) + 1));
  // NoteID=RecID and IS NOT NULL each yield 1 when true. The row "1|1|到货'破损\"|1" thus reads: both
  // ids agree, operator 1, the trimmed text, a creation time present.
  EXPECT_EQ(One("SELECT CONCAT(NoteID=RecID, '|', RegOperator, '|', NoteInfo, '|', CreateTime IS NOT NULL) FROM "
                "g_note_list WHERE NoteType=6 AND TargetID=42004 ORDER BY RecID DESC LIMIT 1"),
            "1|1|到货'破损\"|1");
}

TEST_F(StockinSearch, AnotherUsersNoteIsRefusedEvenWithAForgedWriter) {
  // Three texts for three openings: the forged change, the real change, and the same text once
  // more.
  Answer({L"改掉别人的便签", L"已核对", L"已核对"});
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 42004);
    in::Click(Find(w, L"#stock_tab [panel=tab_note]"));
    const element notes = Find(w, L"#trade_notelist");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的便签!");
    Click(w, L"#btn_mdy_note");
    const element theirs = notes.find_first(L"tr[data-noteid=\"42002\"]");
    ASSERT_TRUE(theirs);
    in::Click(theirs);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Click(w, L"#btn_mdy_note");
    EXPECT_TRUE(prompts_.empty());  // refused before the input box
    // The page says it is ours: the statement still refuses.
    theirs.set_attribute(L"data-RegOperator", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Click(w, L"#btn_mdy_note");
    // Our own note changes; the same text again writes nothing.
    in::Click(notes.find_first(L"tr[data-noteid=\"42001\"]"));
    Click(w, L"#btn_mdy_note");
    // The row is looked up again after the change rather than kept from before, so the test does
    // not depend on the old element still being in the list.
    in::Click(notes.find_first(L"tr[data-noteid=\"42001\"]"));
    Click(w, L"#btn_mdy_note");
  });
  // The forged attempt does reach the input box and accounts for the first prompt; the honest
  // refusal before it added none.
  ASSERT_EQ(prompts_.size(), 3u);
  EXPECT_EQ(prompts_[1], L"修改内部便签|便签内容:|管理员的便签");
  // The default is now the text just saved, so the list was refreshed after the change.
  EXPECT_EQ(prompts_[2], L"修改内部便签|便签内容:|已核对");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=42002"), "张敏的便签");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=42001"), "已核对");
  // The forged change and the real one each sent an UPDATE. The repeated text sent none, or there
  // would be three.
  EXPECT_EQ(Sent("UPDATE g_note_list SET NoteInfo").size(), 2u);
  // Called without the window, so the refusal has to come from the function itself and not from
  // the page's check of the writer.
  EXPECT_FALSE(StockUtils::ChangeDocumentNote(StockUtils::kStockinNote, 42002, L"x"));
  EXPECT_FALSE(StockUtils::ChangeDocumentNote(StockUtils::kStockoutNote, 42001, L"x"));  // another kind
}

TEST_F(StockinSearch, TheMenuOffersActionsByTypeAndStatus) {
  // recheck, cancel, write-off
  struct Case {
    int id;
    std::vector<bool> on;
  } cases[] = {
      {42005, {false, false, false}},  // purchase
      {42006, {true, false, true}},    // checked stocktaking
      {42001, {false, true, false}},   // unchecked, kind 0
      {42008, {false, false, false}},  // cancelled
  };
  std::vector<std::vector<bool>> got;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The four menus are opened in one window and neighbouring cases expect different flags, so
    // states left over from the previous row would show up here.
    for (const Case& c : cases) got.push_back(MenuFor(w, c.id));
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got[i], cases[i].on) << cases[i].id;
}

TEST_F(StockinSearch, WriteOffReversesTheStockOrShowsTheServersRefusal) {
  std::wstring shown;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, 42004, L"#mnu_stockin_writeoff");
    // Read before the second write-off starts, so it shows what the first one did to its row.
    shown = Row(List(w), 42004).find_first(L"td[field='Status']").text();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"库存不足，不能冲销，单品ID：42003");
    Menu(w, 42007, L"#mnu_stockin_writeoff");
  });
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', bWriteOff, '|', WriteOffID) FROM g_stock_stockin WHERE StockinID=42004"),
            "-1|1|1");
  EXPECT_EQ(shown, L"已取消");
  // 42004 brought in 2 of this item, so 20 - 2 leaves 18; the stock at its position, read below,
  // must fall by the same amount.
  EXPECT_EQ(StockOf(42001), "18");
  EXPECT_EQ(StockOf(42002), "4");
  EXPECT_EQ(One("SELECT Stock+0 FROM g_stock_positions WHERE RecID=42001"), "18");
  // The refused document stays checked and the item named in the refusal keeps its 1 piece.
  EXPECT_EQ(StatusOf(42007), "1");
  EXPECT_EQ(StockOf(42003), "1");
}

TEST_F(StockinSearch, RecheckSendsADocumentBackToTheCheckWindow) {
  std::wstring shown;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Answering No must leave the document checked. That is read at once, as the next steps change
    // the status.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"入库单将驳回审核，到审核界面重新审核此入库单！");
    Menu(w, 42006, L"#mnu_stockin_recheck");
    EXPECT_EQ(StatusOf(42006), "1");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"入库单将驳回审核，到审核界面重新审核此入库单！");
    // The question comes first and the result second; the boxes are queued in that order.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, 42006, L"#mnu_stockin_recheck");
    shown = Row(List(w), 42006).find_first(L"td[field='Status']").text();
    // Refused by the server: rolled back, the document stays checked.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"入库单将驳回审核，到审核界面重新审核此入库单！");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"库存不足，不能冲销，单品ID：42003");
    Menu(w, 42007, L"#mnu_stockin_recheck");
  });
  // A re-check goes back to status 0 without the write-off mark, whereas a write-off ends at -1
  // with the mark set.
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', bWriteOff) FROM g_stock_stockin WHERE StockinID=42006"), "0|0");
  EXPECT_EQ(shown, L"未审核");
  // The stock 42006 had brought in is taken out again, 1 to 0; checking it anew in the other
  // window puts it back to 1.
  EXPECT_EQ(StockOf(42003), "0");
  EXPECT_EQ(StatusOf(42007), "1");
  // Listed for checking again, and checked anew.
  std::vector<int> listed;
  Run("StockInCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    listed = DemoIds(Find(w, L"#stockin_list"));
    Tick(Find(w, L"#stockin_list"), {42006});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
    Click(w, L"#btn_ok");
  });
  EXPECT_EQ(listed, (std::vector<int>{42006, 42003, 42002, 42001}));
  EXPECT_EQ(StatusOf(42006), "1");
  EXPECT_EQ(StockOf(42003), "1");
}

// The commit runs on the server and its answer never comes back: the document's state
// read back tells the write-off is stored; the stock is taken back once.
TEST_F(StockinSearch, AWriteOffWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  std::wstring shown;
  {
    // The inner braces end this object's life before the database is read below.
    LostCommitSession lost(&s_);
    Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
      // Armed just before the menu action, so that loading the window is not what loses its reply.
      lost.Arm();
      Menu(w, 42004, L"#mnu_stockin_writeoff");
      // Without this the test could pass on an ordinary commit and prove nothing.
      EXPECT_TRUE(lost.Dropped());
      shown = Row(List(w), 42004).find_first(L"td[field='Status']").text();
    });
  }
  EXPECT_EQ(shown, L"已取消");
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', bWriteOff) FROM g_stock_stockin WHERE StockinID=42004"), "-1|1");
  // Taken back once is 20 - 2 = 18; a repeat after the reconnect would leave 16.
  EXPECT_EQ(StockOf(42001), "18");
}

TEST_F(StockinSearch, WriteOffOnAFailingServerSaysNetworkErrorAndKeepsTheList) {
  // The trigger makes the server itself raise an error on any update of 42004, so the write-off
  // fails partway through its statements.
  Exec("CREATE TRIGGER qv_test_stockin_fault BEFORE UPDATE ON g_stock_stockin FOR EACH ROW "
       "IF NEW.StockinID=42004 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='连接中断'; END IF");
  std::wstring shown;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Menu(w, 42004, L"#mnu_stockin_writeoff");
    shown = Row(List(w), 42004).find_first(L"td[field='Status']").text();
  });
  EXPECT_EQ(shown, L"已审核");
  EXPECT_EQ(StatusOf(42004), "1");
  // Still the full 20: no part of the failed write-off stays behind in the stock.
  EXPECT_EQ(StockOf(42001), "20");
}

TEST_F(StockinSearch, PrintRemembersThePreviewSwitchAndPrintsTheChosenBills) {
  win::FakePrinterService printers;
  win::FakePrinterService::Printer p;
  p.name = L"PDF";
  p.dpi = 300;
  printers.AddPrinter(p);
  printers.SetDefault(L"PDF");
  // The service is process-wide and printers is local, so the previous one is kept and put back
  // before this test returns.
  win::PrinterService* previous = win::SetPrinterService(&printers);
  // Stored before the window opens, so it is in place when printing starts.
  LocalConfigSession() << "insert or replace into config(key, value) values('show_printer_dlg', '0')";
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_print");  // nothing chosen: nothing happens
    EXPECT_TRUE(printers.Jobs().empty());
    Tick(List(w), {42005, 42004});
    in::Click(Find(w, L"#chk_print_preview"));  // off: print at once
    Click(w, L"#btn_print");
  });
  win::SetPrinterService(previous);
  std::string value;
  // Read after the window has run: the switch turned off there must be found in the local
  // configuration as "0".
  LocalConfigSession() << "SELECT value FROM config WHERE key='stock_stockin_bprint_preview'", soci::into(value);
  EXPECT_EQ(value, "0");
  // Both chosen bills in one job, in list order, each with its print log row.
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].docName.rfind(L"入库单-RK", 0), 0u) << qv::WideToUtf8(printers.Jobs()[0].docName);
  // The log rows are joined in the order they were written, so "42005,42004" also proves the
  // printing order.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(StockID ORDER BY RecID) FROM g_stockin_log WHERE Content='打印入库单' AND "
                "StockID BETWEEN 42001 AND 42008"),
            "42005,42004");
}

TEST_F(StockinSearch, DoubleClickOpensTheDetailWindow) {
  int opened = 0;
  // The id is copied while the caller's pointer is valid. -1 marks a null parameter, and 0 means
  // the window was not opened.
  StandIns().Register("StockinDetailWindow", 1,
                      [&](const StandInRun&, void* param) { opened = param ? *static_cast<int*>(param) : -1; });
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) { DoubleClick(Row(List(w), 42005)); });
  EXPECT_EQ(opened, 42005);
}

// A user whose rights hide stock-in prices: the lines come from the statement without
// them, so neither the list nor its export can hold them.
class HidePricesRights : public PageRightsSource {
 public:
  std::wstring GetUserGroupIds() override { return L"5"; }
  std::vector<PageRight> GetRestrictedRights(const std::string& window) override {
    if (window == "StockInSearchWindow") return {PageRight{1, L"show_stockindetail_price"}};
    return {};
  }
  // Nothing is granted to any group, so the restriction above stands.
  std::vector<PageRight> GetGrantedRights(const std::string&, const std::wstring&) override { return {}; }
};

TEST_F(StockinSearch, HiddenPricesNeverLeaveTheServer) {
  HidePricesRights rights;
  // rights is a local object, so the source is replaced again before this test returns.
  SetPageRightsSource(&rights);
  std::wstring header;
  // Both start at the failing value, so a callback that did not get this far cannot pass.
  bool priceCell = true, flagged = false;
  Run("StockInSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    flagged = Find(w, L"body").has_attribute(L"show_stockindetail_price");
    Highlight(List(w), 42004);
    const element detail = Find(w, L"#stockin_detail");
    header = detail.child(0).text();
    priceCell = static_cast<bool>(detail.find_first(L"td[field=Price], td[field=TotalMoney]"));
  });
  BasicTools::InstallPageRights();
  EXPECT_TRUE(flagged);
  EXPECT_EQ(header.find(L"入库价格"), std::wstring::npos) << qv::WideToUtf8(header);
  // A column that must remain: an empty header would satisfy the check above as well.
  EXPECT_NE(header.find(L"数量"), std::wstring::npos);
  EXPECT_FALSE(priceCell);
  const auto sent = Sent("FROM g_stock_stockindetail sid LEFT JOIN g_stock_stockin");
  // If no statement matched, the loop below would check nothing.
  ASSERT_FALSE(sent.empty());
  for (const auto& q : sent) EXPECT_EQ(q.sql.find("Price"), std::string::npos) << q.sql;
}

TEST(StockinSearchBinding, ModesBindWholeValuesPatternsAndPrefixes) {
  struct Case {
    int mode;
    const char* key;
    std::wstring value;
  } cases[] = {
      {1, "stock_io__stockinlist_by_stockinno", L"a b"},
      {3, "stock_io__stockinlist_by_goodsname", L"%a%b%"},
      {6, "stock_io__stockinlist_by_remark", L"%50\\\\%"},
      {9, "stock_io__stockinlist_by_logisticno", L"a b%"},
      {0, nullptr, L""},
      {10, nullptr, L""},
  };
  for (const Case& c : cases) {
    const std::wstring typed = c.mode == 6 ? L"50\\" : L"a b";
    const stockin_search::SearchBinding b = stockin_search::SearchFor(c.mode, typed);
    // Modes outside 1 to 9, here 0 and 10, have a null key. It is turned into an empty string
    // first, since a std::string must not be built from null.
    EXPECT_EQ(b.key ? std::string(b.key) : std::string(), c.key ? std::string(c.key) : std::string()) << c.mode;
    if (c.key) {
      EXPECT_EQ(b.value, c.value) << c.mode;
    }
  }
}

}  // namespace
}  // namespace qvtest
