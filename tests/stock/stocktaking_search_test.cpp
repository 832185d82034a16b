// 盘点单查询 on the demo sheets 49001-49004: searches, state and flag filters, cancel,
// flags, notes and fault records; the sheet picker and the detail window.
#include <gtest/gtest.h>

#include <memory>

#include "server/lost_commit_session.h"
#include "stock/stock_pd_search/stock_pd_search_window.h"
#include "stocktaking_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fixture for the search window. Its helpers act as the user would and pump messages where a
// choice takes effect later; Answer stands in for the input box, so notes can be typed without
// opening it.
class StocktakingSearch : public StocktakingOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#pd_list"); }
  // Keeps the demo sheets alone, so other sheets in the list cannot disturb a comparison. The
  // list's order is kept, which lets the tests check the sorting too.
  static std::vector<int> Demo(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 49001 && id <= 49004) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int field, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_cause"), json::value(field)));
    Type(w, L"#edit_keyword", text);
    Click(w, L"#btn_search");
  }
  static void Highlight(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(List(w), id);
    // A missing row fails the test but leaves this helper only; the caller goes on with its next
    // step.
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
  }
  // The input box answers these texts in turn.
  void Answer(std::vector<std::wstring> answers) {
    // Each call replaces the answers still waiting, while the prompts pile up over the whole test.
    // When the answers run out the box returns an empty text.
    answers_ = std::move(answers);
    StandIns().Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      // Title and preset text are noted as "title|default", so a test can see what the box offered
      // before the answer went in.
      prompts_.push_back(map->get_item("title").to_string() + L"|" + map->get_item("default").to_string());
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }
  std::vector<std::wstring> answers_, prompts_;
};

TEST_F(StocktakingSearch, SearchesStateAndFlagFiltersEachReplaceTheList) {
  // Gives sheet 49002 the user that the search for "liqiang" looks for.
  Exec("UPDATE g_stock_pd SET PdUid=3 WHERE PdID=49002");
  // The ids in found are compared with their order: the searches by fields 1 to 5 list the newest
  // sheet first, the ones by SKU code the oldest first. In the last case "_" stands for one
  // character, so "PD2026_205" fits a number that begins PD20261205.
  struct Case {
    int field;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"2026120549003", {49003}},              // anywhere in the number
      {2, L"演示", {49003, 49002, 49001}},
      {3, L"盘点演示", {49004, 49003, 49002, 49001}},
      {4, L"zhang", {49004}},
      {5, L"liqiang", {49002}},
      {6, L"QV49005-0", {49004}},                  // a prefix of the SKU code, oldest first
      {6, L"49005", {}},                           // not inside it
      {7, L"QV4900", {49001, 49002, 49003, 49004}},
      {1, L"PD2026_205", {49004, 49003, 49002, 49001}},  // "_" keeps its meaning
  };
  std::vector<std::vector<int>> found;
  std::vector<int> all, counted, cancelled, open, everything, flagged, back;
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Read before any search, as the measure for the later steps that must bring the full list
    // back.
    all = Demo(List(w));
    for (const Case& c : cases) {
      Search(w, c.field, c.keyword);
      found.push_back(Demo(List(w)));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    // Blanks alone count as no keyword. They stay in the field to the end, where the test checks
    // that cancelling the search does not clear it.
    Search(w, 1, L"   ");
    // State 1 is counted, -1 cancelled, 0 open, and -2 lifts the filter. It comes last, so the
    // flag filter after it starts from the full list.
    for (int status : {1, -1, 0, -2}) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_pd_status"), json::value(status)));
      qvview::Pump();
      (status == 1 ? counted : status == -1 ? cancelled : status == 0 ? open : everything) = Demo(List(w));
    }
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#pd_filter_flag"), json::value(49002)));
    qvview::Pump();
    flagged = Demo(List(w));
    // Cancelling must drop the flag filter as well: the list goes from one sheet back to four.
    Click(w, L"#btn_search_cancel");
    back = Demo(List(w));
    EXPECT_EQ(GetCtrlText(w, "#edit_keyword", L""), L"   ");
  });
  EXPECT_EQ(all, (std::vector<int>{49004, 49003, 49002, 49001}));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << i << " " << qv::WideToUtf8(cases[i].keyword);
  EXPECT_EQ(counted, (std::vector<int>{49002}));
  EXPECT_EQ(cancelled, (std::vector<int>{49003}));
  EXPECT_EQ(open, (std::vector<int>{49004, 49001}));
  EXPECT_EQ(everything, all);
  EXPECT_EQ(flagged, (std::vector<int>{49003}));
  EXPECT_EQ(back, all);
}

TEST_F(StocktakingSearch, AFlagFilterTheServerRefusesSaysSoAndKeepsTheList) {
  // The flag column is gone for the moment the filter runs; it comes back whatever happens.
  const std::shared_ptr<void> back(nullptr, [this](void*) {
    // A shared_ptr runs its deleter even when it holds a null pointer, so this runs on every way
    // out of the test. It asks first whether the renamed column exists, because renaming it back
    // without that would fail.
    if (One("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
            "TABLE_NAME='g_stock_pd' AND COLUMN_NAME='FlagID_off'") == "1")
      Exec("ALTER TABLE g_stock_pd RENAME COLUMN FlagID_off TO FlagID");
  });
  std::vector<int> before, after;
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Search(w, 1, L"2026120549003");
    // The list is cut down to one sheet first, so "kept" can be told from a list that was read
    // again in full.
    before = Demo(List(w));
    // Renamed after the search has run, so the filter is the first step in the window to meet the
    // missing column.
    Exec("ALTER TABLE g_stock_pd RENAME COLUMN FlagID TO FlagID_off");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"过滤失败！");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#pd_filter_flag"), json::value(49002)));
    qvview::Pump();
    after = Demo(List(w));
  });
  EXPECT_EQ(before, (std::vector<int>{49003}));
  EXPECT_EQ(after, before);
}

TEST_F(StocktakingSearch, OnlyAnUncountedSheetIsCancelled) {
  std::vector<bool> enabled;
  std::string states;
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The three sheets are open, counted and cancelled in this order, so the menu item may be
    // enabled for the first alone.
    for (int id : {49001, 49002, 49003}) {
      Highlight(w, id);
      EXPECT_TRUE(in::RightClick(Row(List(w), id)));
      qvview::Pump();
      enabled.push_back(!Find(w, L"#mnu_cancel_pd").get_state(htmlayout::STATE_DISABLED));
      // Escape closes the menu before the next row is highlighted, so the state read next belongs
      // to that row's own menu.
      in::Key(*Row(List(w), id).document(), htmlayout::VK_ESCAPE, 0, 0);
      qvview::Pump();
    }
    // Counted since the list was read: refused, and the list read again.
    Highlight(w, 49004);
    // Changed behind the window's back: the list still shows the sheet as open, so the refusal
    // must come from a fresh look at the stored state.
    Exec("UPDATE g_stock_pd SET Status=1 WHERE PdID=49004");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该盘点单已经完成");
    Menu(w, Row(List(w), 49004), L"#mnu_cancel_pd");
    EXPECT_EQ(GetElemText(Row(List(w), 49004), "[field='Status']"), L"已盘点");
    // The sheet is opened again and the list refreshed, so the next part starts from a row that
    // may be cancelled.
    Exec("UPDATE g_stock_pd SET Status=0 WHERE PdID=49004");
    Click(w, L"#btn_refresh");
    // Two chosen: only the first is cancelled.
    Highlight(w, 49004);
    // Ticks a second open sheet besides the highlighted one. 49004 stands above 49001 in the list,
    // which makes it the first of the two.
    Tick(List(w), {49001});
    Menu(w, Row(List(w), 49004), L"#mnu_cancel_pd");
    EXPECT_EQ(GetElemText(Row(List(w), 49004), "[field='Status']"), L"已取消");
  });
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
  // 49001 is still 0 although it was ticked, and 49002 and 49003 keep the states they had; 49004
  // alone has moved to -1.
  EXPECT_EQ(Column("SELECT Status FROM g_stock_pd WHERE PdID BETWEEN 49001 AND 49004 ORDER BY PdID"),
            (std::vector<std::string>{"0", "1", "-1", "-1"}));
  // Nothing but the state changed.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_pddetail WHERE PdID=49004"), "4");
}

// A cancel or a flag whose reply is lost is read back from the sheet: told as done once,
// and the list shows what is stored.
TEST_F(StocktakingSearch, AChangeWhoseReplyIsLostIsReadBack) {
  // The cancel loses its reply at the commit, the flag at its own UPDATE, hence the two ways of
  // arming. stored is the state and the flag expected afterwards as "state|flag".
  struct Case {
    const char* what;
    const char* dropAt;  // null: the commit
    const wchar_t* told;
    const char* stored;
  } cases[] = {
      {"cancel", nullptr, L"网络中断，已重新连接并核对：盘点单已取消", "-1|0"},
      {"flag", "UPDATE g_stock_pd SET FlagID", L"网络中断，已重新连接并核对：标记已设置", "0|49002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both rounds use the same sheet, so the cancelled state of the first is undone before the
    // flag round, which expects state 0.
    Exec("UPDATE g_stock_pd SET Status=0, FlagID=0 WHERE PdID=49004");
    std::wstring shown;
    {
      LostCommitSession lost(&s_);
      Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        Highlight(w, 49004);
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        if (c.dropAt) {
          lost.ArmOn(c.dropAt);
          EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(49002)));
          qvview::Pump();
          // The flag is read from the row's attribute, which shows that the list was brought up to
          // date and not just the table.
          shown = Row(List(w), 49004).get_attribute(L"data-FlagID", L"");
        } else {
          lost.Arm();
          Menu(w, Row(List(w), 49004), L"#mnu_cancel_pd");
          shown = GetElemText(Row(List(w), 49004), "[field='Status']");
        }
        // Without a lost reply the round would test the plain path, so the loss itself is checked.
        EXPECT_TRUE(lost.Dropped());
      });
    }
    EXPECT_EQ(shown, c.dropAt ? L"49002" : L"已取消");
    EXPECT_EQ(One("SELECT CONCAT(Status, '|', FlagID) FROM g_stock_pd WHERE PdID=49004"), c.stored);
  }
}

TEST_F(StocktakingSearch, FlagsAreSetOnEveryChosenSheetAndNoneClearsThem) {
  std::wstring colour, title;
  int shown = -1;
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要标记的记录");
    // No row is highlighted or ticked yet, so choosing a flag has no sheet to go to and is
    // refused.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(49002)));
    qvview::Pump();
    Highlight(w, 49001);
    // Highlighting a sheet puts its own flag into the choice box; it is read here before the next
    // choice changes it.
    shown = GetCtrlInt(w, "#sel_flag", -1);
    // Adds two ticks to the highlighted 49001, so the flag must reach three sheets at once.
    Tick(List(w), {49002, 49004});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(49002)));
    qvview::Pump();
    const element row = Row(List(w), 49004);
    colour = row.get_style_attribute(L"background-color");
    title = row.get_attribute(L"title", L"");
    // Highlighting one row drops the earlier choice: clearing the flag now touches 49002 and
    // leaves 49001 and 49004 as they are.
    Highlight(w, 49002);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(0)));
    qvview::Pump();
    EXPECT_EQ(Row(List(w), 49002).get_attribute(L"title", L""), std::wstring(L"无"));
  });
  EXPECT_EQ(shown, 49001);
  EXPECT_EQ(title, L"差异大");
  EXPECT_NE(colour.find(L"ffb0b0"), std::wstring::npos) << qv::WideToUtf8(colour);
  // 49001 and 49004 carry the new flag, 49002 is cleared again, and 49003 was not chosen and keeps
  // the flag it had.
  EXPECT_EQ(Column("SELECT FlagID FROM g_stock_pd WHERE PdID BETWEEN 49001 AND 49004 ORDER BY PdID"),
            (std::vector<std::string>{"49002", "0", "49002", "49002"}));
}

TEST_F(StocktakingSearch, NotesAreWrittenByTheSessionsUserAndChangedOnlyByIt) {
  std::size_t notesShown = 0;
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择盘点单!");
    Click(w, L"#btn_new_note");
    Highlight(w, 49001);
    notesShown = Ids(Find(w, L"#purchase_notelist")).size();
    // The blanks are refused after the box has closed, so this attempt counts among the prompts
    // though it stores nothing.
    Answer({L"   "});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"便签不能为空！");
    Click(w, L"#btn_new_note");
    // Quotes, a double quote and a comma must come back unchanged, while the blanks at both ends
    // are cut off.
    Answer({L" 复盘'差异\",5件 "});
    Click(w, L"#btn_new_note");
    const element notes = Find(w, L"#purchase_notelist");
    EXPECT_EQ(Ids(notes).size(), 3u);
    // zhangmin's note: refused before the box opens.
    const element theirs = Row(notes, 49002);
    ASSERT_TRUE(theirs);
    EXPECT_TRUE(in::Click(theirs));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Click(w, L"#btn_mdy_note");
    const element mine = Row(notes, 49001);
    EXPECT_TRUE(in::Click(mine));
    Answer({L"管理员改过的便签"});
    Click(w, L"#btn_mdy_note");
  });
  EXPECT_EQ(notesShown, 2u);
  // Three prompts stand for the blank note, the stored one and the change of the user's own. A
  // fourth would mean that the box had opened for the note of another user.
  EXPECT_EQ(prompts_.size(), 3u);
  // EXPECT does not stop the test, so the size is asked again before the entries are used.
  if (prompts_.size() == 3) {
    EXPECT_EQ(prompts_[0], L"内部便签|");
    // When a note is changed the box is preset with its old text; for a new note the part after
    // the bar is empty.
    EXPECT_EQ(prompts_[2], L"修改内部便签|管理员的盘点便签");
  }
  // RecID beyond lastNote_ picks the notes added in this test, and there is one. NoteID=RecID
  // gives 1 when the row's two ids agree.
  EXPECT_EQ(Column("SELECT CONCAT(NoteType, '|', TargetID, '|', RegOperator, '|', NoteInfo, '|', NoteID=RecID) FROM "
                   "g_note_list WHERE RecID>" + lastNote_),
            (std::vector<std::string>{"4|49001|1|复盘'差异\",5件|1"}));
  EXPECT_EQ(Column("SELECT NoteInfo FROM g_note_list WHERE RecID IN (49001, 49002) ORDER BY RecID"),
            (std::vector<std::string>{"管理员改过的便签", "张敏的盘点便签"}));
}

// A note added or changed whose reply is lost is read back from the note rows: written
// once, told so, and the notes read again.
TEST_F(StocktakingSearch, ANoteWhoseReplyIsLostIsReadBack) {
  std::size_t shown = 0;
  {
    LostCommitSession lost(&s_);
    Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Highlight(w, 49001);
      Answer({L"断线便签"});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      // The first loss hits the commit of the new note, the second below the UPDATE of an existing
      // one, so both ways of writing a note are covered by one session.
      lost.Arm();
      Click(w, L"#btn_new_note");
      EXPECT_TRUE(lost.Dropped());
      const element notes = Find(w, L"#purchase_notelist");
      shown = Ids(notes).size();
      EXPECT_TRUE(in::Click(Row(notes, 49001)));
      // A fresh answer for the change; the one for the new note has been used up.
      Answer({L"断线改过的便签"});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      lost.ArmOn("UPDATE g_note_list SET NoteInfo");
      Click(w, L"#btn_mdy_note");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  // The two notes the sheet had and one new: a note written again after the loss would make four.
  EXPECT_EQ(shown, 3u);
  EXPECT_EQ(Column("SELECT NoteInfo FROM g_note_list WHERE RecID>" + lastNote_), std::vector<std::string>{"断线便签"});
  EXPECT_EQ(Column("SELECT NoteInfo FROM g_note_list WHERE RecID=49001"), std::vector<std::string>{"断线改过的便签"});
}

TEST_F(StocktakingSearch, FaultRecordsOpenWithTheSheetAndTheTemplateText) {
  std::vector<std::string> opened;
  // Takes the place of the fault window and notes the type, id and text it was given. A number
  // missing from the map would show as -1.
  StandIns().Register("FaultNewWindow", 1, [&](const StandInRun&, void* p) {
    const auto* map = static_cast<const json::value*>(p);
    opened.push_back(std::to_string(map->get_item("SourceType").get(-1)) + "|" +
                     std::to_string(map->get_item("SourceID").get(-1)) + "|" +
                     qv::WideToUtf8(map->get_item("SourceInfo").to_string()));
  });
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(w, 49003);
    Menu(w, Row(List(w), 49003), L"#mun_new_fault");
    EXPECT_TRUE(in::RightClick(Row(List(w), 49003)));
    qvview::Pump();
    const element rule = Find(w, L"#mun_new_fault_rule li[value=\"49001\"]");
    ASSERT_TRUE(rule);
    // The template stands in a submenu. It is opened by hand if it is not showing, because a click
    // needs a visible item.
    const element sub = rule.parent();
    if (!sub.is_visible()) sub.show_popup(sub.parent());
    EXPECT_TRUE(in::Click(rule));
    qvview::Pump();
  });
  ASSERT_EQ(opened.size(), 2u);
  // The first eight characters are "4|49003|", so type and sheet are checked and the text of the
  // plain entry is left open. The entry with a template must match in full.
  EXPECT_EQ(opened[0].substr(0, 8), "4|49003|");
  EXPECT_EQ(opened[1], "4|49003|盘点发现库存差异，请仓库负责人说明原因。");
}

TEST_F(StocktakingSearch, ThePickerListsUncountedSheetsAndAnswersTheChosenOne) {
  int chosen = 0;
  std::vector<int> listed;
  const int result = Run("StockPdSelectWindow", &chosen, [&](htmlayout::CCoolWindow* w) {
    listed = Demo(Find(w, L"#pd_list"));
    DoubleClick(Row(Find(w, L"#pd_list"), 49004));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(chosen, 49004);
  // The counted 49002 and the cancelled 49003 are missing, and the newest open sheet comes first.
  EXPECT_EQ(listed, (std::vector<int>{49004, 49001}));
  // Any value that is no sheet id will do: closing the picker must neither answer 1 nor write to
  // the caller's variable.
  int untouched = 7;
  EXPECT_NE(Run("StockPdSelectWindow", &untouched, [](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 1);
  EXPECT_EQ(untouched, 7);
  // The detail window lists the sheet's lines.
  int pd = 49002;
  std::vector<int> lines;
  std::wstring counted;
  Run("StockPdDetailWindow", &pd, [&](htmlayout::CCoolWindow* w) {
    lines = Ids(Find(w, L"#pd_detail"));
    counted = GetElemText(Row(Find(w, L"#pd_detail"), 49004), "[field='StockPd']");
  });
  EXPECT_EQ(lines, (std::vector<int>{49004, 49005}));
  EXPECT_EQ(counted, L"5");
  // A double click in the search window shows the lines in the common detail window.
  std::string shown;
  // Notes the title, the name of the catalog statement and its argument, which is all the common
  // window needs to show the lines of a sheet.
  StandIns().Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* p) {
    const auto* map = static_cast<const json::value*>(p);
    shown = qv::WideToUtf8(map->get_item("title").to_string() + L"|" + map->get_item("sqlname").to_string() + L"|" +
                           map->get_item("sqlwhere").to_string());
  });
  Run("StockPdSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) { DoubleClick(Row(List(w), 49002)); });
  EXPECT_EQ(shown, "查看盘点单详情|stock_pd__get_pddetail|49002");
}

}  // namespace
}  // namespace qvtest
