// Ticking rows of list tables, marking cells by dragging and copying them, and
// moving between the edits of list rows, on pages styled by the archive's sheets.
#include "page_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/display/mirror.h"
#include "platform/win/clipboard.h"
#include "services/basic_tools/pickers.h"
#include "widgets/list_rows/list_rows.h"

using htmlayout::Point;
using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class ListRowsTest : public ClipboardPageTest {
 protected:
  // Presses the check box drawn as the icon of the row's first cell.
  void PressIcon(const element& row) {
    const htmlayout::Rect icon = row.child(0).get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS);
    ASSERT_GT(icon.width(), 0) << "the row has no check box";
    in::MouseDown(*doc_, icon.center());
    in::MouseUp(*doc_, icon.center());
  }
  std::wstring Ticks() {
    std::wstring out;
    for (const element& r : W(L"#list").select_all(L":root > tr[id]"))
      out += std::wstring(r.get_attribute(L"id")) + L"=" + r.get_attribute(L"check", L"-") +
             (r.get_state(htmlayout::STATE_CHECKED) ? L"c " : L" ");
    return out;
  }
  std::wstring Counted() { return W(L"#list").get_attribute(L"selected_count_value", L"?"); }
};

const char* kCheckable = R"(<span id="cnt"></span>
<table class="listview" id="list" checkable multiple fixedrows="2" selected_count="#cnt">
<tr class="header"><th>编号</th><th>名称</th></tr>
<tr class="fixed" check="1"><td>筛选</td><td></td></tr>
<tr id="r1" check="0"><td>A1</td><td>甲</td></tr>
<tr id="r2" check="0"><td>A2</td><td>乙</td></tr>
<tr id="r3" check="0"><td>A3</td><td>丙</td></tr>
</table>)";

TEST_F(ListRowsTest, CheckableRowsTickByTheirCheckBoxAndTheCountLeavesFixedRowsOut) {
  LoadPage(kCheckable);
  PressIcon(W(L"#r1"));
  PressIcon(W(L"#r3"));
  EXPECT_EQ(Ticks(), L"r1=1c r2=0 r3=1c ");
  // The fixed filter row carries check=1 too, but is no data row.
  EXPECT_EQ(Counted(), L"2");
  EXPECT_EQ(W(L"#cnt").text(), L"2");
  EXPECT_EQ(W(L"#list").find_first(L":root > tr:current"), element()) << "a tick is no row click";
  EXPECT_EQ(W(L"#list").select_all(L"tr:checked,tr[check=\"1\"]").size(), 3u);  // what windows take, + filter row

  PressIcon(W(L"#r1"));
  EXPECT_EQ(Ticks(), L"r1=0 r2=0 r3=1c ");
  EXPECT_EQ(Counted(), L"1");

  // A plain click chooses one row; the ticks follow the choice.
  ASSERT_TRUE(in::Click(W(L"#r2 td:last-child")));
  doc_->DoPostedEvents();
  EXPECT_EQ(Ticks(), L"r1=0 r2=1c r3=0 ");
  EXPECT_EQ(Counted(), L"1");

  // Ctrl+A ticks every data row, from the keyboard.
  W(L"#list").set_focus();
  in::Key(*doc_, 'A', htmlayout::CONTROL_KEY_PRESSED);
  EXPECT_EQ(Ticks(), L"r1=1c r2=1c r3=1c ");
  // The list's own selection methods untick as well, so "tr[check=1]" finds nothing.
  EXPECT_TRUE(W(L"#list").xcall("unselect_all", {}));
  EXPECT_EQ(Ticks(), L"r1=0 r2=0 r3=0 ");
  // A right click chooses the row under it alone, so a context menu acts on it.
  ASSERT_TRUE(in::RightClick(W(L"#r2 td:last-child")));
  EXPECT_EQ(Ticks(), L"r1=0 r2=1c r3=0 ");
  EXPECT_TRUE(W(L"#list").xcall("rselect_all", {}));
  EXPECT_EQ(Ticks(), L"r1=1c r2=0 r3=1c ");
}

// A display reports a click with the point it was made at: on a row's check box it ticks
// that row beside those already chosen; on the row's text it chooses that row alone.
TEST_F(ListRowsTest, AClickReportedAtTheCheckBoxAddsTheRowToTheChoice) {
  LoadPage(kCheckable);
  qvdisplay::MirrorState st;
  const auto clickAt = [&](const element& cell, htmlayout::Point at) {
    EXPECT_TRUE(qvdisplay::ApplyViewMessage(
        *doc_, st, nlohmann::json{{"t", "click"}, {"uid", cell.uid()}, {"x", at.x}, {"y", at.y}}));
    doc_->DoPostedEvents();
  };
  ASSERT_TRUE(in::Click(W(L"#r1 td:last-child")));
  doc_->DoPostedEvents();
  const element box = W(L"#r3").child(0);
  clickAt(box, box.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS).center());
  EXPECT_EQ(Ticks(), L"r1=1c r2=0 r3=1c ");
  const element text = W(L"#r2").child(1);
  clickAt(text, text.get_location().center());
  EXPECT_EQ(Ticks(), L"r1=0 r2=1c r3=0 ");
}

// Unselecting touches only the rows holding a choice or a mark, yet leaves every row as
// a walk of all of them did: no state, the mark of an unchosen row (none in a plain list,
// "0" in a checkable one, rows added since included), fixed rows as they were; the row
// chosen next (BasicTools::UnselectAllRows) ends chosen with that same mark.
TEST_F(ListRowsTest, UnselectingLeavesEveryRowAsAWalkOfAllRowsWould) {
  constexpr unsigned both = htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT;
  const char* kPlain = R"(<table class="listview" id="list" multiple fixedrows="2">
<tr class="header"><th>编号</th></tr><tr class="fixed" check="1"><td>筛选</td></tr>
<tr id="r1"><td>A1</td></tr><tr id="r2"><td>A2</td></tr><tr id="r3"><td>A3</td></tr></table>)";
  struct Case {
    const char* name;
    const char* page;
    const wchar_t* chooseNext;  // a row for UnselectAllRows, or none for "unselect_all"
    const wchar_t* want;
  } cases[] = {
      {"plain", kPlain, nullptr, L"r1=- r2=- r3=- r4=- "},
      {"plain, the next row chosen before", kPlain, L"#r1", L"r1=-c r2=- r3=- r4=- "},
      {"plain, another row next", kPlain, L"#r3", L"r1=- r2=- r3=-c r4=- "},
      {"checkable", kCheckable, nullptr, L"r1=0 r2=0 r3=0 r4=0 "},
      {"checkable, the next row chosen before", kCheckable, L"#r1", L"r1=0c r2=0 r3=0 r4=0 "},
      {"checkable, a row added since next", kCheckable, L"#r4", L"r1=0 r2=0 r3=0 r4=0c "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadPage(c.page);
    const element list = W(L"#list");
    // r1 chosen and marked, r2 current only, r3 marked by hand without a choice, r4 added
    // after the last walk (no mark of its own)
    W(L"#r1").set_state(both);
    htmlayout::listview_select_behavior::SyncCheckMarks(list);
    W(L"#r2").set_state(htmlayout::STATE_CURRENT);
    W(L"#r3").set_attribute(L"check", L"1");
    element added = W(L"#r3").clone();
    list.append(added);
    added.set_attribute(L"id", L"r4");
    added.remove_attribute(L"check");
    if (c.chooseNext)
      BasicTools::UnselectAllRows(W(c.chooseNext));
    else
      EXPECT_TRUE(list.xcall("unselect_all", {}));
    EXPECT_EQ(Ticks(), c.want);
    for (const wchar_t* r : {L"#r1", L"#r2", L"#r3", L"#r4"})
      EXPECT_EQ(W(r).get_state() & both, c.chooseNext && std::wstring(r) == c.chooseNext ? both : 0u) << r;
    EXPECT_EQ(W(L"#list > tr.fixed").get_attribute(L"check", L"-"), std::wstring(L"1")) << "a fixed row is no row";
    EXPECT_EQ(Counted(), L"0");
  }
}

TEST_F(ListRowsTest, ChosenRowsOfAPlainListCarryCheckOnlyWhileChosen) {
  LoadPage(R"(<table class="listview" id="list" multiple fixedrows="1">
<tr class="header"><th>编号</th></tr><tr id="r1"><td>A1</td></tr><tr id="r2"><td>A2</td></tr></table>)");
  ASSERT_TRUE(in::Click(W(L"#r1 td")));
  ASSERT_TRUE(in::Click(W(L"#r2 td"), htmlayout::CONTROL_KEY_PRESSED));
  EXPECT_EQ(Ticks(), L"r1=1c r2=1c ");
  ASSERT_TRUE(in::Click(W(L"#r1 td"), htmlayout::CONTROL_KEY_PRESSED));
  EXPECT_EQ(Ticks(), L"r1=- r2=1c ");
  // Nothing to press in a list without check boxes.
  EXPECT_EQ(W(L"#r1 td").get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS).width(), 0);
}

// A grid of 4 data rows of 3 cells, each cell 100 x 20, placed as a display lays it out.
const char* kGrid = R"(<table class="listview" id="grid" fixedrows="1">
<tr><th>a</th><th>b</th><th>c</th></tr>
<tr><td>A1</td><td>B1</td><td>C1</td></tr>
<tr><td>A2</td><td>B2</td><td>C2</td></tr>
<tr><td>A3</td><td>B3</td><td>C3</td></tr>
<tr><td>A4</td><td>B4</td><td>C4</td></tr>
</table>)";

class DragCheckTest : public ListRowsTest {
 protected:
  void LoadGrid() {
    LoadPage(kGrid);
    element t = W(L"#grid");
    t.set_location({0, 0, 300, 100});
    for (unsigned i = 0; i < t.children_count(); ++i) {
      element row = t.child(i);
      row.set_location({0, int(i) * 20, 300, int(i) * 20 + 20});
      for (unsigned j = 0; j < row.children_count(); ++j)
        row.child(j).set_location({int(j) * 100, int(i) * 20, int(j) * 100 + 100, int(i) * 20 + 20});
    }
  }
  Point At(int row, int col) { return {col * 100 + 50, row * 20 + 10}; }
  // The marked cells as a picture, one text per data row ("x" marked, "." not),
  // with "*" after rows marked as holding a marked cell.
  std::string Marks() {
    std::string out;
    element t = W(L"#grid");
    for (unsigned i = 1; i < t.children_count(); ++i) {
      element row = t.child(i);
      for (unsigned j = 0; j < row.children_count(); ++j) out += row.child(j).has_attribute(L"dragchecked") ? 'x' : '.';
      out += row.has_attribute(L"rowdragchecked") ? "* " : " ";
    }
    return out;
  }
};

TEST_F(DragCheckTest, MarksFollowTheRectangleAsItGrowsAndShrinksInOneDrag) {
  LoadGrid();
  in::MouseDown(*doc_, At(1, 0));
  EXPECT_EQ(Marks(), "x..* ... ... ... ");
  in::MouseMove(*doc_, At(3, 2));
  EXPECT_EQ(Marks(), "xxx* xxx* xxx* ... ");
  in::MouseMove(*doc_, At(2, 1));
  EXPECT_EQ(Marks(), "xx.* xx.* ... ... ");
  // Leaving the table right and below marks up to its last row and cell only.
  in::MouseMove(*doc_, {900, 900});
  EXPECT_EQ(Marks(), "xxx* xxx* xxx* xxx* ");
  // Over the header the rectangle stops at the first data row.
  in::MouseMove(*doc_, At(0, 1));
  EXPECT_EQ(Marks(), "xx.* ... ... ... ");
  in::MouseMove(*doc_, At(2, 1));
  in::MouseUp(*doc_, At(2, 1));
  EXPECT_EQ(Marks(), "xx.* xx.* ... ... ");
  in::MouseMove(*doc_, At(4, 2));
  EXPECT_EQ(Marks(), "xx.* xx.* ... ... ") << "moves after the release mark nothing";

  // Ctrl+C copies exactly the marked cells, row by row.
  W(L"#grid").set_focus();
  in::Key(*doc_, 'C', htmlayout::CONTROL_KEY_PRESSED);
  std::wstring copied;
  ASSERT_TRUE(win::GetClipboardUnicodeText(&copied));
  EXPECT_EQ(copied, L"A1\tB1\nA2\tB2");

  // A new press starts a new rectangle.
  in::MouseDown(*doc_, At(4, 2));
  in::MouseUp(*doc_, At(4, 2));
  EXPECT_EQ(Marks(), "... ... ... ..x* ");
}

TEST_F(DragCheckTest, PressesOutsideTheDataRowsMarkNothing) {
  LoadGrid();
  in::MouseDown(*doc_, At(0, 1));  // header
  in::MouseMove(*doc_, At(3, 2));
  in::MouseUp(*doc_, At(3, 2));
  EXPECT_EQ(Marks(), "... ... ... ... ");
  LoadPage(R"(<table class="listview" id="empty" fixedrows="1"><tr><th>a</th></tr></table>)");
  element t = W(L"#empty");
  in::MouseDown(*doc_, t.child(0).get_location().center());
  in::MouseMove(*doc_, {5, 500});
  in::MouseUp(*doc_, {5, 500});
  EXPECT_EQ(t.find_first(L"[dragchecked],[rowdragchecked]"), element());
}

TEST_F(ListRowsTest, EditsOfListRowsMoveByEnterAndArrows) {
  LoadPage(R"(<style>table.listview edit { behavior: edit listview_edit_movefocus; -next: selector(edit.qty); }
div edit { behavior: edit listview_edit_movefocus; -next: selector(edit); }</style>
<table class="listview" id="lines" fixedrows="1"><tr><th>数量</th></tr>
<tr><td><edit class="qty" id="q1">1</edit></td></tr>
<tr><td><edit class="qty" id="q2">2</edit></td></tr>
<tr><td>无</td></tr></table>
<div><table><tr><td><edit id="o1"></edit></td></tr><tr><td><edit id="o2"></edit></td></tr></table></div>)");
  W(L"#q1").set_focus();
  in::Key(*doc_, htmlayout::VK_RETURN);
  EXPECT_EQ(doc_->focus(), W(L"#q2"));
  in::Key(*doc_, htmlayout::VK_UP);
  EXPECT_EQ(doc_->focus(), W(L"#q1"));
  in::Key(*doc_, htmlayout::VK_DOWN);
  in::Key(*doc_, htmlayout::VK_DOWN);  // a row without an edit lets the key through
  EXPECT_EQ(doc_->focus(), W(L"#q2"));
  // Outside list tables the behavior leaves the keys alone.
  W(L"#o1").set_focus();
  in::Key(*doc_, htmlayout::VK_RETURN);
  EXPECT_EQ(doc_->focus(), W(L"#o1"));
}

}  // namespace
}  // namespace qvtest
