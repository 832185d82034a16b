// 委外出入库单审核, 处理 and 查询 on the demo orders 24400-24414 (one in each state): the
// searches of each window, the filter panel and the status tree, the query window's menu
// by state, the lines, log and notes of an order, opening it, and the state actions.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "outerstock_lists_fixture.h"
#include "server/lost_commit_session.h"
#include "services/list_export/export_field_window.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "services/basic_tools/current_user.h"
#include "stock/common/outerstock_order_list.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const char* kCheck = "OuterStockOrderCheckWindow";
constexpr const char* kSend = "OuterStockOrderSendWindow";
constexpr const char* kQuery = "OuterStockOrderQueryWindow";

// Counts down with both ends included, as the lists show their newest order first: Range(24414,
// 24412) gives 24414, 24413, 24412. A start below the end gives an empty vector.
std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int id = from; id >= to; --id) out.push_back(id);
  return out;
}

// Cases fill local variables from inside the callback given to InWindow and compare them after it
// returns, when the window is gone and no element of it may be used any more.
class OuterStockLists : public OuterStockListsOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#order_list"); }
  // A message box that the search raises has to be expected before this call, because the click on
  // the button happens inside it.
  static void Search(htmlayout::CCoolWindow* w, int cause, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(cause)));
    Type(w, L"#search_item", text);
    Click(w, L"#btn_search");
  }
  // Ticks the options of a check drop-down as a user would.
  static void TickChecks(htmlayout::CCoolWindow* w, const std::wstring& selector, const std::vector<int>& ids) {
    const element box = Find(w, selector.c_str());
    ASSERT_TRUE(box) << qv::WideToUtf8(selector);
    EXPECT_TRUE(in::Click(box));
    qvview::Pump();
    for (int id : ids) {
      const element o = box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]");
      EXPECT_TRUE(o) << qv::WideToUtf8(selector) << " " << id;
      // EXPECT_TRUE does not stop the helper, so a missing option is skipped here instead of being
      // clicked as a null element.
      if (o) {
        EXPECT_TRUE(in::Click(o));
      }
      qvview::Pump();
    }
    // Escape closes the drop-down before the caller goes on to other controls; the ticks made so
    // far stay.
    in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  }
  // Runs `act` in the window, which is closed afterwards.
  void InWindow(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) { Run(name, nullptr, act); }
  // A context menu item on the orders, the rows ticked first.
  static void MenuOn(htmlayout::CCoolWindow* w, const std::vector<int>& ids, const wchar_t* item) {
    // The first id is clicked plainly, which leaves it as the one marked row, and the others are
    // ticked on top. The order of ids therefore matters: {24406, 24402} opens the menu on 24406
    // with 24402 marked as well.
    if (!ids.empty()) {
      Highlight(List(w), ids.front());
      Tick(List(w), std::vector<int>(ids.begin() + 1, ids.end()));
    }
    const element row = ids.empty() ? List(w).child(1) : Row(List(w), ids.front());
    ASSERT_TRUE(row);
    PickerOnServer::Menu(w, row, item);
  }
  // Gives just the lines written since the case began. Order 24400 already shows one log line on
  // the page from the demo rows, yet LogOf(24400) is empty until a case adds to it.
  std::vector<std::string> LogOf(int order) { return OrderLog(std::to_string(order)); }
};

// The table pins which searches know wildcards: with cause 5 a typed "%" finds all fifteen orders,
// while with cause 2 "690000100001%" finds none although "6900001000013" finds fourteen. The same
// text is also tried in several windows, as each one limits the states it lists.
TEST_F(OuterStockLists, EachWindowSearchesItsOwnOrdersWithTheTextBound) {
  struct Case {
    const char* window;
    int cause;
    std::wstring text;
    std::vector<int> found;
  };
  // Every demo order except 24401, whose lines hold other goods; it is the one found by
  // 6900001000010 and QV0004.
  std::vector<int> sku13 = Range(24414, 24402);
  sku13.push_back(24400);
  // The same goods as the processing window sees them: 24412 (cancelled), 24413 (completed) and
  // 24400 (awaiting its check) drop out, which leaves 24414 and then 24411 down to 24402.
  std::vector<int> sentSku13{24414};
  for (int id : Range(24411, 24402)) sentSku13.push_back(id);
  const Case cases[] = {
      {kQuery, 5, L"含'引号", {24401}},
      {kQuery, 5, L"100%", {24402}},
      {kQuery, 5, L"%", Range(24414, 24400)},            // a typed "%" matches anything
      {kQuery, 5, L"委外列表演示_待审核", {24400}},       // "_" matches one character
      {kQuery, 5, L"A_B", {24403}},
      {kQuery, 5, L"C:\\仓", {24404}},                    // a backslash matches itself
      {kQuery, 6, L"WWD2026121924403", {24403}},
      {kQuery, 6, L"WWD20261219244%", {}},                // compared as typed
      {kQuery, 7, L"WW2026121924402", {24402}},
      {kQuery, 1, L"羽绒背心", {24401}},                  // two matching lines, listed once
      {kQuery, 1, L"针织", sku13},
      {kQuery, 2, L"6900001000013", sku13},
      {kQuery, 2, L"690000100001%", {}},
      {kQuery, 3, L"QV0004", {24401}},
      {kQuery, 4, L"6900001000010", {24401}},
      {kCheck, 1, L"针织", {24400}},                      // awaiting the check only
      {kCheck, 2, L"6900001000013", {24400}},
      {kCheck, 3, L"QV0005", {24400}},
      {kCheck, 4, L"6900001000013", {24400}},
      {kCheck, 5, L"%", {24400}},
      {kCheck, 6, L"WWD2026121924400", {24400}},
      {kCheck, 6, L"WWD2026121924403", {}},
      {kCheck, 7, L"WW2026121924402", {}},
      {kSend, 1, L"针织", sentSku13},                     // neither 0, 12 nor 13
      {kSend, 2, L"6900001000010", {24401}},
      {kSend, 3, L"QV0004", {24401}},
      {kSend, 4, L"6900001000011", {24401}},
      {kSend, 5, L"含'引号", {24401}},
      {kSend, 6, L"WWD2026121924412", {}},
      {kSend, 6, L"WWD2026121924411", {24411}},
      {kSend, 7, L"WW2026121924413", {}},
      {kSend, 7, L"WW2026121924402", {24402}},
  };
  for (const Case& c : cases) {
    std::vector<int> found;
    InWindow(c.window, [&](htmlayout::CCoolWindow* w) {
      Search(w, c.cause, c.text);
      // Ours drops rows outside 24400-24549, so orders of other demo files, such as 24250-24255,
      // do not disturb the comparison.
      found = Ours(List(w));
    });
    EXPECT_EQ(found, c.found) << c.window << " " << c.cause << " " << qv::WideToUtf8(c.text);
  }
  // StatementsWith looks at the SQL text alone and not at the bound values, so an empty result
  // means the typed text never became part of a statement.
  EXPECT_TRUE(StatementsWith("引号").empty());
  EXPECT_TRUE(StatementsWith("WWD2026121924403").empty());
}

TEST_F(OuterStockLists, AnEmptySearchIsRefusedAndShowAllClearsTheDetails) {
  std::vector<int> all, searched, back;
  // The starting values differ from the expected 0 and 2, so a callback that never reached these
  // lines could not pass by chance.
  std::size_t linesAfterSearch = 99, linesAfterClick = 0;
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    all = Ours(List(w));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
    Search(w, 5, L"   ");
    // The refused search has left the list as it was, so 24401 can still be picked here. Its two
    // lines fill the detail list, which gives the next search something to clear.
    Highlight(List(w), 24401);
    linesAfterClick = Ids(Find(w, L"#order_detail")).size();
    Search(w, 6, L"WWD2026121924401");
    searched = Ours(List(w));
    linesAfterSearch = Ids(Find(w, L"#order_detail")).size();
    Click(w, L"#btn_search_cancel");
    back = Ours(List(w));
  });
  EXPECT_EQ(all, Range(24414, 24400));
  EXPECT_EQ(linesAfterClick, 2u);
  EXPECT_EQ(searched, (std::vector<int>{24401}));
  EXPECT_EQ(linesAfterSearch, 0u);
  EXPECT_EQ(back, all);
}

TEST_F(OuterStockLists, TheFilterPanelBindsItsDatesAndChecksAndResets) {
  // Ids within one check box widen the result and separate conditions narrow it: states 3 and 14
  // together give 24403 and 24414, while warehouse 24251 with a start of 08:06 gives just 24407,
  // 24409, 24411 and 24413.
  struct Case {
    std::wstring start, end;
    std::vector<std::pair<std::wstring, std::vector<int>>> checks;
    std::vector<int> found;
    // The common part of the two control ids: "regtime" leads to #regtime_start and #regtime_over.
    std::string range = "regtime";  // 建单时间, else chktime 审核时间 or pre_rcv 成功递交时间
  };
  // The text a date control holds when no date is set. Both ends are written in each case, so an
  // open end has to be given as this value.
  const std::wstring unset = L"0000-00-00 00:00:00";
  const Case cases[] = {
      {L"2026-12-19 08:12:00", unset, {}, Range(24414, 24412)},   // start only, included
      {unset, L"2026-12-19 08:01:00", {}, {24401, 24400}},         // end only, included
      {L"2026-12-19 08:03:00", L"2026-12-19 08:05:00", {}, {24405, 24404, 24403}},
      {unset, unset, {}, Range(24414, 24400)},
      {unset, unset, {{L"#order_status", {3, 14}}}, {24414, 24403}},
      {unset, unset, {{L"#sel_regoperator", {2}}}, {24407, 24403}},
      {L"2026-12-19 08:06:00", unset, {{L"#warehouse", {24251}}}, {24413, 24411, 24409, 24407}},
      {unset, unset, {{L"#warehouse2", {53}}}, {24414, 24406, 24402}},
      {unset, unset, {{L"#sel_operator", {2}}}, {24407, 24403}},
      {L"2026-12-19 10:12:00", unset, {}, {24414, 24413}, "chktime"},
      {unset, L"2026-12-19 11:02:00", {}, {24402}, "pre_rcv"},
      {L"2026-12-19 10:10:00", unset, {{L"#sel_chkoperator", {1}}}, {24414, 24413, 24411, 24410}, "chktime"},
  };
  for (const Case& c : cases) {
    std::vector<int> found, afterReset;
    InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
      SetCtrlText(w, ("#" + c.range + "_start").c_str(), c.start.c_str());
      SetCtrlText(w, ("#" + c.range + "_over").c_str(), c.end.c_str());
      for (const auto& [box, ids] : c.checks) TickChecks(w, box, ids);
      Click(w, L"#btn_sort");
      found = Ours(List(w));
      // The reset is followed by a second filter run. Were any date or tick left behind by the
      // reset, that run would return fewer than the fifteen orders expected below.
      Click(w, L"#btn_reset");
      Click(w, L"#btn_sort");
      afterReset = Ours(List(w));
    });
    EXPECT_EQ(found, c.found) << qv::WideToUtf8(c.start) << " " << qv::WideToUtf8(c.end);
    EXPECT_EQ(afterReset, Range(24414, 24400));
  }
  // Dates travel as bound values, never in the statement.
  EXPECT_TRUE(StatementsWith("2026-12-19 08:03:00").empty());
}

// What a date cell can hand the filter: no date is no bound, a date alone the start of
// its day, anything that is no real date and time refuses the filter.
TEST(OuterStockListFilterBound, DatesAreCheckedBeforeTheyAreBound) {
  // Unset and refused are different outcomes: an unset date returns no bound and the filter goes
  // on without it, a refused one throws std::invalid_argument. 2026-02-30 has the right shape and
  // is still refused, so the calendar is checked and not just the format.
  struct Case {
    std::wstring text;
    const char* bound;  // null: unset
    bool refused;
  };
  const Case cases[] = {
      {L"0000-00-00 00:00:00", nullptr, false},
      {L"0000-00-00 08:30:00", nullptr, false},  // a time without a date
      {L"", nullptr, false},
      {L"2026-12-19 08:30:00", "2026-12-19 08:30:00", false},
      {L"2026-12-19", "2026-12-19 00:00:00", false},
      {L"2026-02-30 00:00:00", nullptr, true},
      {L"2026-12-19 25:00:00", nullptr, true},
      {L"2026-12-19' OR '1'='1", nullptr, true},
      {L"-1 ", nullptr, true},
  };
  for (const Case& c : cases) {
    std::optional<std::string> got;
    bool refused = false;
    try {
      got = outerstock_order_list::FilterBound(c.text);
    } catch (const std::invalid_argument&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused) << qv::WideToUtf8(c.text);
    // A refused text and an unset one both read "-" here, since got stays empty when the call
    // throws. That is why the refusal is compared on its own above.
    EXPECT_EQ(got.value_or("-"), c.bound ? c.bound : "-") << qv::WideToUtf8(c.text);
  }
}

TEST_F(OuterStockLists, TheStatusTreeListsOneStateOrAll) {
  std::vector<int> sent, cancelled, all, sendAll;
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#left_tabs [panel=tab_class]");
    // Choosing an entry reads the list at once, with no button pressed afterwards. The value is
    // the state itself, and -1 stands for all states.
    Click(w, L"#sel_class option[value=\"2\"]");
    sent = Ours(List(w));
    Click(w, L"#sel_class option[value=\"12\"]");
    cancelled = Ours(List(w));
    Click(w, L"#sel_class option[value=\"-1\"]");
    all = Ours(List(w));
  });
  InWindow(kSend, [&](htmlayout::CCoolWindow* w) { sendAll = Ours(List(w)); });
  EXPECT_EQ(sent, (std::vector<int>{24402}));
  EXPECT_EQ(cancelled, (std::vector<int>{24412}));
  EXPECT_EQ(all, Range(24414, 24400));
  // Without any search the processing window leaves out 24400, 24412 and 24413, whose states are
  // 0, 12 and 13.
  std::vector<int> expected{24414};
  for (int id : Range(24411, 24401)) expected.push_back(id);
  EXPECT_EQ(sendAll, expected);
}

TEST_F(OuterStockLists, TheQueryMenuFollowsTheFirstMarkedOrder) {
  struct Case {
    std::vector<int> marked;
    // One digit for each entry of kMenuItems: "01101001" means that the second, third, fifth and
    // eighth items are enabled. A change to the order of kMenuItems changes all these strings.
    std::string on;  // the eight items in menu order, 1 enabled
  };
  const Case cases[] = {
      {{24400}, "10100000"},
      {{24401}, "01101001"},         // 待递交
      {{24402}, "01000101"},         // 已递交, an outbound transfer
      {{24403}, "01101001"},
      {{24412}, "00010000"},         // 已取消
      {{24413}, "00000000"},         // 已完成
      {{24414}, "00000111"},         // 部分执行, partly executed: no plain reject
      {{24412, 24400}, "00010000"},  // the first marked row decides
  };
  for (const Case& c : cases) {
    std::string on;
    InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
      Highlight(List(w), c.marked.front());
      Tick(List(w), std::vector<int>(c.marked.begin() + 1, c.marked.end()));
      // The right click goes to the first marked row, so the other marks remain. In the case
      // {24412, 24400} the result is the string of 24412, not the "10100000" that 24400 gives
      // alone.
      const element row = Row(List(w), c.marked.front());
      EXPECT_TRUE(in::RightClick(row));
      qvview::Pump();
      // The states are read while the menu is open, because opening it is what sets them for the
      // marked row.
      for (const wchar_t* item : outerstock_order_list::kMenuItems)
        on += Find(w, item).get_state(htmlayout::STATE_DISABLED) ? '0' : '1';
      in::Key(*row.document(), htmlayout::VK_ESCAPE, 0, 0);
      qvview::Pump();
    });
    EXPECT_EQ(on, c.on) << c.marked.front();
  }
  // A right click marks its row, so only a list without a marked row reads state 0:
  // 审核 and 取消, which then tell that nothing is chosen.
  EXPECT_EQ(outerstock_order_list::MenuEnabling(0, 0, 0, 0), (std::array<bool, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
  // State 14 with the third argument set turns the second item on, which the row 24414 above shows
  // as off.
  EXPECT_EQ(outerstock_order_list::MenuEnabling(14, 0, 1, 0), (std::array<bool, 8>{0, 1, 0, 0, 0, 0, 1, 1}));
  // Differs from the call with four zeros in the last argument alone, and just the sixth flag
  // changes. It is the item that the outbound transfer 24402 has enabled.
  EXPECT_EQ(outerstock_order_list::MenuEnabling(0, 0, 0, 1), (std::array<bool, 8>{1, 0, 1, 0, 0, 1, 0, 0}));
}

TEST_F(OuterStockLists, TheForcedRejectShowsOnlyAfterTheNextLogin) {
  std::wstring before, during, after;
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    before = Find(w, L"#mnu_retcheck_force").get_style_attribute(L"display");
  });
  // Changes the setting in the database while the user stays logged in. The window opened next
  // must still go by the value read earlier.
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='show_outerstock_retcheck_force'");
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    during = Find(w, L"#mnu_retcheck_force").get_style_attribute(L"display");
  });
  // Dropping the login state and setting the user again stands for a new login, after which the
  // setting is read afresh. The user is UID 1 as before, the operator that other cases find in the
  // stored rows.
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    after = Find(w, L"#mnu_retcheck_force").get_style_attribute(L"display");
  });
  // The hidden item is tested as "not block", so it does not matter whether its display reads as
  // none or as something else.
  EXPECT_NE(before, L"block");
  EXPECT_NE(during, L"block");
  EXPECT_EQ(after, L"block");
}

TEST_F(OuterStockLists, ARowShowsItsLinesLogAndNotesAndOpensItsEditor) {
  std::vector<std::wstring> lines;
  std::size_t logRows = 0, noteRows = 0;
  std::vector<std::string> opened;
  StandIns().Register("OuterStockOrderNewWindow", 2, [&](const StandInRun&, void* p) {
    const json::value* m = static_cast<json::value*>(p);
    opened.push_back(qv::WideToUtf8(m->get_item("OrderID").to_string() + L"|" + m->get_item("ReadOnly").to_string()));
  });
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 24414);
    const element d = Find(w, L"#order_detail");
    // Starts at 1, as child 0 of the list is not an order line. The single line reads "2/1": two
    // ordered and one done outside, which fits the partly executed state of 24414.
    for (unsigned i = 1; i < d.children_count(); ++i)
      lines.push_back(CellOf(d.child(i), L"[field=GoodsCount]") + L"/" + CellOf(d.child(i), L"[field=OuterCount]"));
    Highlight(List(w), 24400);
    logRows = Ids(Find(w, L"#log_detail")).size();
    noteRows = Ids(Find(w, L"#note_list")).size();
    DoubleClick(Row(List(w), 24400));
    DoubleClick(Row(List(w), 24402));
  });
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"2/1"}));
  EXPECT_EQ(logRows, 1u);
  EXPECT_EQ(noteRows, 2u);
  // The state decides how the editor opens: 24400 still awaits its check and may be edited, while
  // 24402 has been submitted and opens read only.
  EXPECT_EQ(opened, (std::vector<std::string>{"24400|0", "24402|1"}));
}

TEST_F(OuterStockLists, NotesAreWrittenWithTheirLogLineAndOnlyByTheirWriter) {
  // The first answer has blanks around it on purpose; the log lines below hold it without them, so
  // the text is trimmed before it is stored.
  std::vector<std::wstring> answers{L"  到仓先验货  ", L"到仓先验货并拍照"};
  StandIns().Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    auto* map = static_cast<json::value*>(p);
    // Hands out one answer for each prompt, in order, and an empty text once they are used up.
    map->set_item("feedback", json::value(answers.empty() ? std::wstring() : answers.front()));
    if (!answers.empty()) answers.erase(answers.begin());
  });
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 24401);
    Click(w, L"#order_tab [panel=tab_note]");
    Click(w, L"#btn_new_note");
    const element notes = Find(w, L"#note_list");
    ASSERT_EQ(Ids(notes).size(), 1u);
    // The new note's id is not known beforehand. It is taken from the list, which the assertion
    // above has shown to hold exactly one note.
    Highlight(notes, Ids(notes).front());
    Click(w, L"#btn_mdy_note");
    // Another user's note, refused before the prompt and by the statement when its
    // writer is forged on the page.
    Highlight(List(w), 24400);
    Highlight(notes, 24401);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Click(w, L"#btn_mdy_note");
    // With the writer set to 1, the current user, the page's own check lets the prompt open, so
    // the refusal that follows can come only from the write.
    Row(notes, 24401).set_attribute(L"data-RegOperator", L"1");
    // Both earlier answers are used up by now, so the prompt that opens after the forged writer
    // needs a new one.
    answers = {L"改别人的便签"};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Click(w, L"#btn_mdy_note");
  });
  EXPECT_EQ(Column("SELECT CONCAT(RegOperator, '|', NoteInfo) FROM g_note_list WHERE NoteType=13 AND TargetID=24401"),
            (std::vector<std::string>{"1|到仓先验货并拍照"}));
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=24401"), "张敏的委外便签");
  // Adding and changing a note each leave one log line, and the second holds the old and the new
  // text. The refused changes on 24400 leave none, as the next check shows.
  EXPECT_EQ(LogOf(24401), (std::vector<std::string>{"添加便签：到仓先验货", "修改便签:由到仓先验货改为到仓先验货并拍照"}));
  EXPECT_TRUE(LogOf(24400).empty());
}

TEST_F(OuterStockLists, CancelResumeAndCompleteReadTheStateInTheirTransaction) {
  // The cases run on the same rows one after another, and their order matters. The first cancels
  // 24400, so the fourth finds it in state 12 and can choose resume; the one log line expected
  // there is the one the first case wrote.
  struct Case {
    const char* window;
    int order;
    const wchar_t* item;
    const wchar_t* question;
    const wchar_t* refusal;  // null: done
    std::string meanwhile;
    std::string state;
    std::vector<std::string> log;
  };
  // `meanwhile`: the state another session gives the order after the list showed it.
  const Case cases[] = {
      {kCheck, 24400, L"#mnu_cancel", L"确定取消单据?", nullptr, "", "12", {"取消委外出入库单"}},
      {kQuery, 24401, L"#mnu_cancel", L"确定取消单据?", L"所选单据不是待审核、待递交或递交失败状态！无法取消！", "2", "2", {}},
      {kQuery, 24412, L"#mnu_resume", L"确定恢复单据?", nullptr, "", "0", {"恢复委外出入库单"}},
      {kQuery, 24400, L"#mnu_resume", L"确定恢复单据?", L"所选单据不是已取消状态！无法恢复！", "13", "13", {"取消委外出入库单"}},
      {kQuery, 24414, L"#mnu_over", L"确定标记此单据为已完成？(仅标记状态)", nullptr, "", "13", {"委外出入库单标记为已完成"}},
      {kSend, 24411, L"#mnu_over", L"确定标记此单据为已完成?(仅标记状态)", L"所选单据不是部分执行状态！无法进行状态修改！", "", "11", {}},
  };
  for (const Case& c : cases) {
    // Clears the operator so that the check after the action can tell a write from a refusal: a
    // state change done by the test user sets 1, a refused one leaves 0.
    Exec("UPDATE g_outerstock_order SET OperatorID=0 WHERE OrderID=" + std::to_string(c.order));
    InWindow(c.window, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDYES).Text(c.question);
      if (c.refusal) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
      // Runs once the window has shown its list and before the menu is used. The page still holds
      // the old state, so the refusal has to come from reading the order again.
      if (!c.meanwhile.empty())
        Exec("UPDATE g_outerstock_order SET OuterStatus=" + c.meanwhile + " WHERE OrderID=" + std::to_string(c.order));
      MenuOn(w, {c.order}, c.item);
    });
    EXPECT_EQ(StateOf(c.order), c.state) << c.order;
    EXPECT_EQ(LogOf(c.order), c.log) << c.order;
    EXPECT_EQ(One("SELECT OperatorID FROM g_outerstock_order WHERE OrderID=" + std::to_string(c.order)),
              c.refusal ? "0" : "1");
  }
  // A No answer changes nothing.
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定取消单据?");
    MenuOn(w, {24403}, L"#mnu_cancel");
  });
  EXPECT_EQ(StateOf(24403), "3");
}

// A state change whose commit reply is lost is read back by its log line: done once,
// told so, and the lists read again.
TEST_F(OuterStockLists, AStateChangeWhoseCommitReplyIsLostIsReadBack) {
  // Each order starts in the state its action needs, so the change itself goes through and the
  // lost reply is the one thing that goes wrong.
  struct Case {
    const char* window;
    int order;
    const wchar_t* item;
    const wchar_t* question;
    std::string state;
    std::vector<std::string> log;
  } cases[] = {
      {kCheck, 24400, L"#mnu_cancel", L"确定取消单据?", "12", {"取消委外出入库单"}},
      {kQuery, 24412, L"#mnu_resume", L"确定恢复单据?", "0", {"恢复委外出入库单"}},
      {kQuery, 24414, L"#mnu_over", L"确定标记此单据为已完成？(仅标记状态)", "13", {"委外出入库单标记为已完成"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    {
      // Lives in a block of its own, so it is gone before the state and the log are read below.
      LostCommitSession lost(&s_);
      InWindow(c.window, [&](htmlayout::CCoolWindow* w) {
        boxes_.ExpectMessageBox(win::IDYES).Text(c.question);
        boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
        // Armed after the window has loaded its lists, directly before the action, so that the
        // drop falls on the commit of the state change.
        lost.Arm();
        MenuOn(w, {c.order}, c.item);
        EXPECT_TRUE(lost.Dropped());
      });
    }
    EXPECT_EQ(StateOf(c.order), c.state);
    // Exactly one log line: had the action been repeated after the reconnect, there would be two.
    EXPECT_EQ(LogOf(c.order), c.log);
  }
}

// What the server gets for a cancel, from the transaction's start to its end: the read
// locks the order, and nothing is written when the read refuses.
TEST_F(OuterStockLists, ACancelReadsForUpdateWritesAndLogsInOneTransaction) {
  // The statements from the one before the n-th locking read up to the end of its
  // transaction, each with its bound values.
  const auto sequence = [&](int n) {
    // Puts the statements of all connections into one list, one connection after another. Order
    // holds within a connection, which is enough, as a transaction never spans two.
    std::vector<std::string> all;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) {
        std::string line = q.sql;
        // Adds the bound values behind the statement, so the locking read of 24400 ends in " |
        // =3:24400".
        for (const std::string& u : q.UseTexts()) line += " | " + u;
        all.push_back(line);
      }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
      // The count goes down only at a locking read, because the first condition ends the test for
      // all other statements. With n = 2 the first read leaves 1 and is passed over, the second
      // leaves 0 and is taken.
      if (all[i].find("FOR UPDATE") == std::string::npos || --n > 0) continue;
      // Steps back one statement to include START TRANSACTION. The test for 0 keeps the unsigned
      // index from wrapping round.
      for (std::size_t j = i == 0 ? 0 : i - 1; j < all.size(); ++j) {
        out.push_back(all[j]);
        if (all[j] == "COMMIT" || all[j] == "ROLLBACK") break;
      }
      break;
    }
    return out;
  };
  InWindow(kCheck, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消单据?");
    MenuOn(w, {24400}, L"#mnu_cancel");
  });
  // The second cancel is refused and supplies the second locking read. A further FOR UPDATE sent
  // in between would shift the numbers given to sequence below.
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消单据?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选单据不是待审核、待递交或递交失败状态！无法取消！");
    Exec("UPDATE g_outerstock_order SET OuterStatus=2 WHERE OrderID=24403");
    MenuOn(w, {24403}, L"#mnu_cancel");
  });
  const std::string read = "SELECT OuterStatus FROM g_outerstock_order WHERE OrderID=:OrderID FOR UPDATE";
  EXPECT_EQ(sequence(1),
            (std::vector<std::string>{
                "START TRANSACTION", read + " | =3:24400",
                "UPDATE g_outerstock_order SET OuterStatus=12,OperatorID=:OperatorID WHERE OrderID=:OrderID | =3:1 | "
                "=3:24400",
                "INSERT INTO g_outerstock_orderlog(OrderID, LogDetail, OperatorID) VALUES (:OrderID, :LogDetail, "
                ":OperatorID) | =3:24400 | =1:取消委外出入库单 | =3:1",
                // The log line's id, what a lost commit is read back by.
                "select last_insert_id()", "COMMIT"}));
  // The rollback follows directly on the read: a refusal sends no update and no log line, and it
  // still ends the transaction, which releases the lock on the order.
  EXPECT_EQ(sequence(2), (std::vector<std::string>{"START TRANSACTION", read + " | =3:24403", "ROLLBACK"}));
  EXPECT_EQ(StateOf(24403), "2");
}

TEST_F(OuterStockLists, CheckAndResubmitTakeOneToThirtyOrdersAndRefuseAWrongState) {
  // Thirty orders awaiting their check beside the demo's.
  Exec("INSERT INTO g_outerstock_order (OrderNO, OuterType, WarehouseID, WarehouseType, Remark, OuterStatus, "
       "CreateTime) SELECT CONCAT('WWDT', seq), 0, 24250, 3, '批量审核', 0, '2026-12-18 08:00:00' FROM seq_1_to_31");
  // The sequence table yields 31 rows, one more than a single check accepts. The ids are sorted,
  // so made[0] is the oldest and can be left out for the permitted thirty.
  const std::vector<int> made = IntColumn("SELECT OrderID FROM g_outerstock_order WHERE Remark='批量审核' ORDER BY OrderID");
  ASSERT_EQ(made.size(), 31u);
  InWindow(kCheck, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要审核的单据");
    Click(w, L"#mnu_check");
    // A larger page, so that all 31 new orders can be marked in one list; the click on the next
    // line reads the list again with that size.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    Click(w, L"#btn_search_cancel");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"选择的单据过多，请重新选择");
    MenuOn(w, made, L"#mnu_check");
  });
  EXPECT_TRUE(CommandsSent().empty());
  InWindow(kCheck, [&](htmlayout::CCoolWindow* w) {
    // Leaves out made[0], which brings the number down to exactly thirty. That order has to stay
    // in state 0 while the others reach state 2, with one command sent for each.
    MenuOn(w, std::vector<int>(made.begin() + 1, made.end()), L"#mnu_check");
  });
  const std::string sent = One("SELECT COUNT(*) FROM g_outerstock_order WHERE Remark='批量审核' AND OuterStatus=2");
  EXPECT_EQ(sent, "30");
  EXPECT_EQ(StateOf(made[0]), "0");
  EXPECT_EQ(CommandsSent().size(), 30u);
  // Taken out at once, so the steps that follow work on the demo orders alone.
  Exec("DELETE FROM g_outerstock_order WHERE Remark='批量审核'");

  // One order no longer awaiting its check refuses both.
  InWindow(kCheck, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选单据存在1个单据不为待审核状态");
    Exec("UPDATE g_outerstock_order SET OuterStatus=1 WHERE OrderID=24253");  // checked elsewhere meanwhile
    // The check is all or nothing: 24253 is no longer in state 0, so 24400 is not checked either,
    // although its own state would allow it.
    MenuOn(w, {24400, 24253}, L"#mnu_check");
  });
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要重新递交的单据");
    Click(w, L"#mnu_again_submit");
  });
  EXPECT_EQ(StateOf(24400), "0");
  EXPECT_EQ(StateOf(24253), "1");
  EXPECT_TRUE(LogOf(24400).empty());

  // A resubmit the warehouse refuses is told twice: its own answer and the count.
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES ('outer', 'deliver_other_inorder', "
       "'24401', 0, '委外仓库暂停收货')");
  InWindow(kSend, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"委外仓库暂停收货");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选单据存在1个单据递交失败");
    // Unlike the check, a resubmit is settled order by order. 24403 has no prepared answer and
    // moves on to state 2, while 24401 meets the refusal prepared above, stays in state 3 and
    // keeps the warehouse's words in CheckMsg.
    MenuOn(w, {24403, 24401}, L"#mnu_again_submit");
  });
  EXPECT_EQ(StateOf(24403), "2");
  EXPECT_EQ(One("SELECT CONCAT(OuterStatus, '|', CheckMsg) FROM g_outerstock_order WHERE OrderID=24401"),
            "3|委外仓库暂停收货");
}

TEST_F(OuterStockLists, ARejectNotDoneLeavesTheListAndOneDoneReturnsTheOrder) {
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES ('outer', 'cancel_other_order', "
       "'24405', 0, '仓库已拣货')");
  std::vector<int> before, after;
  InWindow(kSend, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库已拣货");
    before = Ours(List(w));
    // Changes a different order behind the window's back. The old remark still on the page after
    // the failed reject shows that the list was not read again.
    Exec("UPDATE g_outerstock_order SET Remark='别处改过' WHERE OrderID=24406");
    MenuOn(w, {24405}, L"#mnu_retcheck");
    after = Ours(List(w));
    EXPECT_EQ(Row(List(w), 24406).find_first(L"td[field=Remark]").text(), L"委外列表演示-拣货");  // not read again
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核?");
    MenuOn(w, {24402}, L"#mnu_retcheck");
  });
  EXPECT_EQ(after, before);
  EXPECT_EQ(StateOf(24405), "5");
  // The failed reject leaves the state at 5 and yet writes a log line with the warehouse's reason,
  // so a log line alone does not mean that the order came back.
  EXPECT_EQ(LogOf(24405), (std::vector<std::string>{"委外出入库单驳回审核，外部单取消失败，原因：\n仓库已拣货"}));
  // A reject that went through returns the order to state 0 and empties its outer order number,
  // hence nothing after the bar.
  EXPECT_EQ(One("SELECT CONCAT(OuterStatus, '|', OuterOrderNO) FROM g_outerstock_order WHERE OrderID=24402"), "0|");
  EXPECT_EQ(LogOf(24402), (std::vector<std::string>{"委外出入库单驳回审核"}));
}

// The outer warehouse steps after a lost reply. The check is ours, read back by its
// log: lost before its commit ran it is told not checked and nothing goes out; lost
// after, it is told checked and the orders go out once. A resubmit or a reject that
// reached the outer warehouse cannot be read back: told unknown, the list read again,
// the command sent once.
TEST_F(OuterStockLists, OuterStepsAfterALostReplyAreReadBackOrToldUnknown) {
  {
    LostCommitSession lost(&s_);
    InWindow(kCheck, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，单据未审核，已重新连接，请重新审核");
      // The connection goes before the commit has run, so the server keeps nothing of the check.
      // The three checks after this block expect state 0, no log line and no command.
      lost.ArmBeforeCommit();
      MenuOn(w, {24400}, L"#mnu_check");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(StateOf(24400), "0");
  EXPECT_TRUE(LogOf(24400).empty());
  EXPECT_TRUE(CommandsSent().empty());
  {
    LostCommitSession lost(&s_);
    InWindow(kCheck, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：审核成功");
      // This time the commit has run and just its reply is lost. The log line is found after the
      // reconnect, so the work goes on to the submission instead of asking for a second check.
      lost.Arm();
      MenuOn(w, {24400}, L"#mnu_check");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(StateOf(24400), "2");
  const std::vector<std::string> log = LogOf(24400);  // checked once, numbered, sent once
  // An assertion and not an expectation, since the next lines index the vector. The second entry
  // is compared by its beginning, because the number after it is generated.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "委外出入库单审核");
  EXPECT_TRUE(log[1].starts_with("生成委外单号：")) << log[1];
  EXPECT_EQ(log[2], "委外出入库单递交");
  // Counted from the start of the case, so the one command belongs to this second attempt and the
  // first sent none.
  EXPECT_EQ(CommandsSent().size(), 1u);

  std::vector<int> shown;
  {
    LostCommitSession lost(&s_);
    InWindow(kSend, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
      lost.ArmOn("OuterStatus=2");
      MenuOn(w, {24401}, L"#mnu_again_submit");
      EXPECT_TRUE(lost.Dropped());
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核?");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
      // The same session is armed a second time for the reject, after the resubmit has had its own
      // drop.
      lost.Arm();
      // Written after the list was read again for the resubmit, so the new remark can reach the
      // page only through the reading that follows the reject.
      Exec("UPDATE g_outerstock_order SET Remark='别处改过' WHERE OrderID=24406");
      MenuOn(w, {24402}, L"#mnu_retcheck");
      EXPECT_TRUE(lost.Dropped());
      EXPECT_EQ(Row(List(w), 24406).find_first(L"td[field=Remark]").text(), L"别处改过") << "read again";
    });
  }
  // Both steps did take effect although the user was told that the result is unknown, which is why
  // the message asks to check the order and not to repeat the action.
  EXPECT_EQ(StateOf(24401), "2");
  EXPECT_EQ(StateOf(24402), "0");
  // One command each for the check, the resubmit and the reject; a repeat after any of the lost
  // replies would make it more.
  EXPECT_EQ(CommandsSent().size(), 3u);
}

// The order list goes to a file with its codes, warehouses and users as names.
TEST_F(OuterStockLists, TheExportWritesTheListWithItsCodesAsTexts) {
  TempDir dir;
  const std::filesystem::path file = dir / "orders.csv";
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    // Narrows the list to one order, so the file must have exactly two rows: the headings and
    // 24414.
    Search(w, 6, L"WWD2026121924414");
    StandIns().Register("ExportFieldWindow", 1, [&](const StandInRun&, void* p) {
      // Stands for the user's choice in the field window: the file kind is written into the
      // caller's own structure, and the other choices keep what the caller has set.
      static_cast<ListExport::ExportFieldChoice*>(p)->kind = ListExport::FileKind::Csv;
    });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // Answered with No, so the test does not open the finished file in another program.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Click(w, L"#btn_export");
  });
  ListImport::Sheet sheet;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
  ASSERT_EQ(sheet.RowCount(), 2);
  std::wstring line;
  // Joins the cells with bars, so that "|出库|" matches a whole cell and not a part of a longer
  // text. The columns may come in any order.
  for (int c = 0; c < 30; ++c) line += BasicTools::GetExcelCellText(sheet, 1, c) + L"|";
  for (const wchar_t* text : {L"WWD2026121924414", L"|出库|", L"|调拨|", L"|部分执行|", L"|admin|", L"|顺丰委外二仓|"})
    EXPECT_NE(line.find(text), std::wstring::npos) << qv::WideToUtf8(text) << " in " << qv::WideToUtf8(line);
}

TEST_F(OuterStockLists, ANewInboundOrderStartsFromTheChosenOutboundTransfer) {
  json::value got;
  // Copies the whole parameter, because it is looked at only after the window has closed.
  StandIns().Register("OuterStockOrderNewWindow", 1, [&](const StandInRun&, void* p) { got = *static_cast<json::value*>(p); });
  InWindow(kQuery, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择单据!");
    Click(w, L"#mnu_newin");
    // Two orders are marked and the new one is based on the first, 24406. The editor gets that
    // order's id with NewByOrder set, and ReadOnly is 1 as well.
    MenuOn(w, {24406, 24402}, L"#mnu_newin");
  });
  EXPECT_EQ(got.get_item("OrderID").get(0), 24406);
  EXPECT_EQ(got.get_item("ReadOnly").get(0), 1);
  EXPECT_EQ(got.get_item("NewByOrder").get(0), 1);
}

}  // namespace
}  // namespace qvtest
