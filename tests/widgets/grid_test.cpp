// The grid behaviors on real pages: selection by mouse and keys, the table events,
// scrolling, copying marked cells and sorting by a header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clipboard.h"
#include "support/test_paths.h"
#include "widgets/grid/grid.h"

using htmlayout::dom::element;
using namespace htmlayout;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Records the table events that reach the table.
struct EventLog : event_handler {
  EventLog() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
  bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override {
    if (p.cmd == TABLE_HEADER_CLICK || p.cmd == TABLE_ROW_CLICK || p.cmd == TABLE_ROW_DBL_CLICK)
      seen.push_back(std::to_string(p.cmd - 0x80) + ":" + std::to_string(p.reason) + ":" +
                     qv::WideToUtf8(p.he.get_attribute(L"id", p.he.tag())));
    return false;
  }
  std::string Take() {
    std::string out;
    for (const auto& s : seen) out += (out.empty() ? "" : " ") + s;
    seen.clear();
    return out;
  }
  std::vector<std::string> seen;
};

// Sees the keys that no element handled.
struct UnhandledKeys : event_handler {
  UnhandledKeys() : event_handler(HANDLE_KEY) {}
  bool handle_key(element, KEY_PARAMS& p) override {
    if (p.cmd == KEY_DOWN) ++count;
    return false;
  }
  int count = 0;
};

class Grid : public ::testing::Test {
 protected:
  void TearDown() override { doc_.DetachWindowEventHandler(&unhandled_); }
  // A table of `rows` data rows (ids r1..) under one header row, 20 px each, 100 px
  // of view: five rows show below the header.
  void Load(const std::wstring& attrs, int rows, const std::wstring& behaviorName = L"grid",
            const std::wstring& headerTag = L"th") {
    std::wstring html = L"<html><head><style>table { behavior: " + behaviorName +
                        L"; height: 100px } tr { height: 20px } .gone { display: none } "
                        L".icon { foreground-image: url(check.png); foreground-size: 10px }"
                        L"</style></head><body><span id=cnt></span><table class=listview id=t " +
                        attrs + L"><tr id=h><" + headerTag + L" id=h0>号</" + headerTag + L"><" + headerTag +
                        L" id=h1>名</" + headerTag + L"></tr>";
    for (int i = 1; i <= rows; ++i) {
      const std::wstring n = std::to_wstring(i);
      html += L"<tr id=r" + n + L"><td id=c" + n + L"a class=icon>" + n + L"</td><td id=c" + n + L"b>名" + n +
              L"</td></tr>";
    }
    html += L"</table></body></html>";
    doc_.LoadHtml(qv::WideToUtf8(html));
    doc_.UpdateBehaviors();
    T().attach_event_handler(&log_);
    doc_.AttachWindowEventHandler(&unhandled_);
  }
  element T() { return E("t"); }
  element E(const std::string& id) { return doc_.root().find_first(L"#" + qv::Utf8ToWide(id)); }
  std::string Events() {
    doc_.DoPostedEvents();
    return log_.Take();
  }
  // Ids of the rows in a state.
  std::string Rows(unsigned state) {
    std::string out;
    for (unsigned i = 0; i < T().children_count(); ++i) {
      element r = T().child(i);
      if (r.get_state(state)) out += (out.empty() ? "" : ",") + qv::WideToUtf8(r.get_attribute(L"id", L""));
    }
    return out;
  }
  std::string CurrentCell() {
    std::vector<element> all = T().select_all(L"[current]");
    std::string out;
    for (const element& c : all)
      out += (out.empty() ? "" : ",") + qv::WideToUtf8(c.get_attribute(L"id", L""));
    return out;
  }
  // Whether the grid handled the key.
  bool Key(unsigned code, unsigned alt = 0) {
    doc_.SetFocus(T());
    const int before = unhandled_.count;
    in::Key(doc_, code, alt);
    return unhandled_.count == before;
  }
  int ScrollY() {
    Point pos;
    Rect view;
    Point content;
    T().get_scroll_info(pos, view, content);
    return pos.y;
  }

  Document doc_;
  EventLog log_;
  UnhandledKeys unhandled_;
};

TEST_F(Grid, SingleSelectionByClicks) {
  Load(L"fixedrows=1", 5);
  in::Click(E("c2b"));
  EXPECT_EQ(Events(), "2:2:r2");
  EXPECT_EQ(Rows(STATE_CURRENT), "r2");
  EXPECT_EQ(Rows(STATE_CHECKED), "r2");
  EXPECT_EQ(CurrentCell(), "c2b");

  in::Click(E("c4a"));
  EXPECT_EQ(Events(), "2:4:r4");
  EXPECT_EQ(Rows(STATE_CURRENT | STATE_CHECKED), "r4") << "current and checked move together";
  EXPECT_EQ(CurrentCell(), "c4a");

  // Again on the current row: only the cell marker moves, nothing is posted.
  in::Click(E("c4b"));
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(CurrentCell(), "c4b");

  // A header click posts the header event with the cell's index and selects nothing.
  in::Click(E("h1"));
  EXPECT_EQ(Events(), "1:1:h1");
  EXPECT_EQ(Rows(STATE_CURRENT), "r4");

  // A double click on the current row is a double click event; the marker stays.
  in::DoubleClick(E("c4a"));
  EXPECT_EQ(Events(), "3:4:r4");
  EXPECT_EQ(CurrentCell(), "c4a");
}

TEST_F(Grid, MultipleSelectionWithCtrlAndShift) {
  Load(L"fixedrows=1 multiple selected_count=#cnt", 6);
  E("r4").set_attribute(L"class", L"gone");
  in::Click(E("c2a"));
  in::Click(E("c5a"), CONTROL_KEY_PRESSED);
  EXPECT_EQ(Rows(STATE_CHECKED), "r2,r5");
  EXPECT_EQ(Rows(STATE_CURRENT), "r5");
  EXPECT_EQ(Rows(STATE_ANCHOR), "r5");
  in::Click(E("c2a"), CONTROL_KEY_PRESSED);
  EXPECT_EQ(Rows(STATE_CHECKED), "r5") << "Ctrl toggles";
  EXPECT_EQ(Events(), "2:2:r2 2:5:r5 2:2:r2");

  // Shift checks the visible rows from the anchor (r2 now) to the row; the anchor stays.
  in::Click(E("c6a"), SHIFT_KEY_PRESSED);
  EXPECT_EQ(Rows(STATE_CHECKED), "r2,r3,r5,r6");
  EXPECT_EQ(Rows(STATE_ANCHOR), "r2");
  EXPECT_EQ(E("cnt").text(), L"4");
  in::Click(E("c1a"), SHIFT_KEY_PRESSED);
  EXPECT_EQ(Rows(STATE_CHECKED), "r1,r2");

  // A plain click leaves exactly the clicked row checked.
  in::Click(E("c3a"));
  EXPECT_EQ(Rows(STATE_CHECKED), "r3");
  EXPECT_EQ(Rows(STATE_CURRENT), "r3");

  // Ctrl+A checks every visible data row and counts them; without Ctrl it is no key of ours.
  EXPECT_TRUE(Key('A', CONTROL_KEY_PRESSED));
  EXPECT_EQ(Rows(STATE_CHECKED), "r1,r2,r3,r5,r6");
  EXPECT_EQ(E("cnt").text(), L"5");
  EXPECT_FALSE(Key('A'));
}

TEST_F(Grid, CtrlAIsNotHandledInSingleMode) {
  Load(L"fixedrows=1", 3);
  EXPECT_FALSE(Key('A', CONTROL_KEY_PRESSED));
  EXPECT_EQ(Rows(STATE_CHECKED), "");
}

TEST_F(Grid, KeysMoveOverVisibleRowsAndKeepTheRowInView) {
  Load(L"fixedrows=1 enter_dbclick", 20);
  for (const char* id : {"r1", "r19", "r20"}) E(id).set_attribute(L"class", L"gone");
  EXPECT_TRUE(Key(VK_DOWN));
  EXPECT_EQ(Rows(STATE_CURRENT), "r2") << "from the first data row when there is none";
  EXPECT_TRUE(Key(VK_UP));
  EXPECT_EQ(Rows(STATE_CURRENT), "r2") << "nothing visible above";
  EXPECT_TRUE(Key(VK_END));
  EXPECT_EQ(Rows(STATE_CURRENT), "r18");
  EXPECT_TRUE(Key(VK_DOWN));
  EXPECT_EQ(Rows(STATE_CURRENT), "r18");
  // r18 is the 17th visible data row: its bottom (header 20 + 17 * 20) at the view's bottom.
  EXPECT_EQ(ScrollY(), 20 + 17 * 20 - 100);
  const RowWindow w = T().row_window();
  EXPECT_LT(E("r18").index(), w.end);
  EXPECT_GE(E("r18").index(), w.first);
  EXPECT_TRUE(Key(VK_HOME));
  EXPECT_EQ(Rows(STATE_CURRENT), "r2");
  EXPECT_EQ(ScrollY(), 0) << "up to just below the header";
  Events();

  // Page Down: the lowest row ending within one view below the view (hidden rows aside).
  EXPECT_TRUE(Key(VK_NEXT));
  EXPECT_EQ(Rows(STATE_CURRENT), "r10");
  EXPECT_TRUE(Key(VK_NEXT));
  const int y = ScrollY();
  EXPECT_GT(y, 0);
  EXPECT_TRUE(Key(VK_PRIOR));
  element cur = doc_.root().find_first(L"#t > tr:current");
  const Rect box = cur.get_box(BORDER_BOX, CONTAINER_COORDS);
  EXPECT_GE(box.top, ScrollY() + 20) << "the row shows below the header";
  EXPECT_LE(box.bottom, ScrollY() + 100);
  EXPECT_EQ(log_.seen.size(), 0u) << "posted, not sent";
  Events();

  // Enter sends the double click at once.
  Key(VK_RETURN);
  EXPECT_EQ(log_.Take(),
            "3:" + std::to_string(cur.index()) + ":" + qv::WideToUtf8(cur.get_attribute(L"id", L"")));
  T().remove_attribute(L"enter_dbclick");
  EXPECT_FALSE(Key(VK_RETURN));
  EXPECT_EQ(Events(), "");
}

TEST_F(Grid, CheckableIconPressLeavesTheRow) {
  Load(L"fixedrows=1 checkable", 3);
  in::Click(E("c1b"));
  Events();
  const Rect icon = E("c2a").get_box(ICON_BOX, DOCUMENT_COORDS);
  ASSERT_GT(icon.width(), 0);
  in::MouseDown(doc_, {icon.left + 2, icon.top + 2});
  in::MouseUp(doc_, {icon.left + 2, icon.top + 2});
  EXPECT_EQ(Rows(STATE_CURRENT), "r1");
  EXPECT_EQ(Events(), "");
  // Beside the icon the press selects.
  in::MouseDown(doc_, {icon.right + 5, icon.top + 2});
  in::MouseUp(doc_, {icon.right + 5, icon.top + 2});
  EXPECT_EQ(Rows(STATE_CURRENT), "r2");
  // Without checkable the icon is part of the cell.
  T().remove_attribute(L"checkable");
  const Rect icon3 = E("c3a").get_box(ICON_BOX, DOCUMENT_COORDS);
  in::MouseDown(doc_, {icon3.left + 2, icon3.top + 2});
  EXPECT_EQ(Rows(STATE_CURRENT), "r3");
}

TEST_F(Grid, CtrlCCopiesMarkedCellsOfVisibleRows) {
  Load(L"fixedrows=1", 4);
  win::EmptyClipboard();
  EXPECT_TRUE(Key('C', CONTROL_KEY_PRESSED));
  std::wstring w = L"?";
  ASSERT_TRUE(win::GetClipboardUnicodeText(&w));
  EXPECT_EQ(w, L"") << "nothing marked";

  for (const char* r : {"r1", "r3", "r4"}) E(r).set_attribute(L"rowdragchecked", L"");
  for (const char* c : {"c1a", "c1b", "c3b", "c4a"}) E(c).set_attribute(L"dragchecked", L"");
  E("c3b").set_text(L"a\t\"b\"");
  E("r4").set_attribute(L"class", L"gone");
  EXPECT_TRUE(Key('C', CONTROL_KEY_PRESSED));
  ASSERT_TRUE(win::GetClipboardUnicodeText(&w));
  EXPECT_EQ(w, L"1\t名1\na\t\"b\"");
  std::string a;
  ASSERT_TRUE(win::GetClipboardAnsiText(&a));
  EXPECT_FALSE(a.empty());
  EXPECT_FALSE(Key('C'));
}

TEST(GridOnListview, RowClicksRecountTheCheckedRows) {
  // The shared listview rule puts the grid and the db-list on one table: the grid's
  // posted row clicks make the db-list recount.
  Document doc;
  doc.LoadHtml(R"(<html><body><span id=n>?</span>
<table class="listview" id=t fixedrows=1 multiple selected_count="#n">
<tr><th>号</th></tr><tr id=a><td>1</td></tr><tr id=b><td>2</td></tr><tr id=c><td>3</td></tr></table></body></html>)");
  doc.AppendStyleSheet(ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
  doc.UpdateBehaviors();
  element t = doc.root().find_first(L"#t");
  in::Click(t.find_first(L"#a > td"));
  in::Click(t.find_first(L"#c > td"), CONTROL_KEY_PRESSED);
  doc.DoPostedEvents();
  EXPECT_EQ(doc.root().find_first(L"#n").text(), L"2");
  EXPECT_EQ(t.get_attribute(L"selected_count_value", L""), L"2");
}

TEST(GridRowSorter, ComparesUtf16CodeUnits) {
  Document doc;
  doc.LoadHtml("<html><body><table id=t></table></body></html>");
  element t = doc.root().find_first(L"#t");
  auto row = [&](const std::wstring& text) {
    element r = element::create(doc, L"tr");
    t.append(r);
    r.append(element::create(doc, L"td", L"x"));
    r.append(element::create(doc, L"td", text));
    return r;
  };
  const sortable_grid::row_sorter by1{1};
  const struct {
    std::wstring a, b;
    int expected;
  } cases[] = {
      {L"abc", L"abd", -1},
      {L"ab", L"abc", -1},  // the shorter prefix first
      {L"10", L"9", -1},    // text, not numbers
      {L"B", L"a", -1},
      {L"同", L"同", 0},
      {L"\U0001F600", L"\uE000", -1},  // a surrogate pair sorts before U+E000
      {L"\uFF01", L"\U0001F600", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.a + L" / " + c.b));
    EXPECT_EQ(by1(row(c.a), row(c.b)), c.expected);
    EXPECT_EQ(by1(row(c.b), row(c.a)), -c.expected);
  }
  EXPECT_EQ(by1(row(L"a"), element()), 0) << "a missing row";
}

TEST_F(Grid, SortableGridSortsOnceByAThHeader) {
  Load(L"fixedrows=1", 0, L"sortable-grid");
  const wchar_t* names[] = {L"b", L"a10", L"a9", L"\U0001F600", L"\uE000"};
  for (int i = 0; i < 5; ++i) {
    element r = element::create(doc_, L"tr");
    r.set_attribute(L"id", L"s" + std::to_wstring(i));
    T().append(r);
    r.append(element::create(doc_, L"td", std::to_wstring(5 - i)));
    r.append(element::create(doc_, L"td", names[i]));
  }
  in::Click(E("s1").child(0));
  in::Click(E("h1"));
  EXPECT_EQ(Events(), "2:2:s1 1:1:h1");
  auto order = [&] {
    std::string out;
    for (unsigned i = 1; i < T().children_count(); ++i)
      out += qv::WideToUtf8(T().child(i).get_attribute(L"id", L""));
    return out;
  };
  EXPECT_EQ(order(), "s1s2s0s3s4");
  EXPECT_TRUE(E("h1").get_state(STATE_CHECKED));
  EXPECT_EQ(Rows(STATE_CURRENT), "s1") << "the current row stays current";

  // The same th again does nothing; another one sorts by its column.
  T().insert(E("s4"), 1);
  in::Click(E("h1"));
  EXPECT_EQ(order(), "s4s1s2s0s3");
  in::Click(E("h0"));
  EXPECT_EQ(order(), "s4s3s2s1s0");
  EXPECT_FALSE(E("h1").get_state(STATE_CHECKED));
}

TEST_F(Grid, SortableGridWithTdHeadersSortsOnEveryClick) {
  Load(L"fixedrows=1", 3, L"sortable-grid", L"td");
  in::Click(E("h1"));
  T().insert(E("r3"), 1);
  in::Click(E("h1"));
  EXPECT_EQ(T().child(1).get_attribute(L"id", L""), L"r1");
}

}  // namespace
}  // namespace qvtest
