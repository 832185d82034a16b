// A laid-out page changed the ways a scan or a typed count changes a list row: what may
// move a box must move it as a layout of the whole page would, and what cannot (a text,
// a colour, an attribute no rule sizes by) lays nothing out again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"

using htmlayout::Document;
using htmlayout::dom::element;
using namespace htmlayout;

namespace {

// A scrolled list of rows with a note below it, and a block holding a row of side-by-side
// boxes: every later box stands where the ones before end.
const wchar_t kRelayoutPage[] =
    L"<html><body>"
    L"<div id=wrap style='height:120px'>"
    L"<table id=list class=listview>"
    L"<tr id=r0><td id=c00>a</td><td id=c01>1</td><td id=c02></td></tr>"
    L"<tr id=r1><td id=c10>b</td><td id=c11>2</td><td id=c12></td></tr>"
    L"<tr id=r2 hidden><td id=c20>c</td><td id=c21>3</td><td id=c22></td></tr>"
    L"<tr id=r3><td id=c30>d</td><td id=c31>4</td><td id=c32></td></tr>"
    L"<tr id=r4><td id=c40>e</td><td id=c41>5</td><td id=c42></td></tr>"
    L"<tr id=r5><td id=c50>f</td><td id=c51>6</td><td id=c52></td></tr>"
    L"<tr id=r6><td id=c60>g</td><td id=c61>7</td><td id=c62></td></tr>"
    L"</table></div>"
    L"<div id=note>共 7 行</div><div id=log></div>"
    L"<div id=bar style='flow:horizontal'><div id=b0>x</div><div id=b1>y</div></div>"
    L"<div id=tail>tail</div>"
    L"</body></html>";

const wchar_t kRelayoutSheet[] =
    L"tr:last-child td { padding-bottom: 5px } tr:nth-child(odd) { color: gray } tr[scanned] { color: green } tr[big] td { padding: 6px 0 }"
    L" tr.large { font-size: 18px; height: 30px } tr:checked { background: yellow }"
    L" div.pushed { margin-top: 9px } div.wide { width: 300px }";

std::string BoxText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class HtmlRelayout : public ::testing::Test {
 public:
  void SetUp() override { Load(); }
  void Load(const wchar_t* html = kRelayoutPage, const wchar_t* sheet = kRelayoutSheet) {
    page = std::make_unique<Document>();
    page->LoadHtmlW(html);
    page->AppendStyleSheet(qv::WideToUtf8(sheet));
    page->SetViewSize(1366, 768);
    page->root().get_location();  // laid out once, as a shown window is
  }
  element E(const char* id) { return page->root().find_first(L"#" + qv::Utf8ToWide(id)); }
  Document& doc() { return *page; }
  // Every element's box and scroll extent, in document order.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    std::vector<element> all = doc().root().select_all(L"*");
    all.insert(all.begin(), doc().root());
    for (const element& e : all) {
      Point pos, size;
      Rect view;
      e.get_scroll_info(pos, view, size);
      out.push_back(qv::WideToUtf8(e.get_attribute(L"id", e.tag())) + " " + BoxText(e.get_box(BORDER_BOX, DOCUMENT_COORDS)) +
                    " content " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    return out;
  }
  // The boxes a layout of the whole page gives now.
  std::vector<std::string> FreshBoxes() {
    doc().SetViewSize(1367, 768);
    doc().root().get_location();
    doc().SetViewSize(1366, 768);
    return Boxes();
  }
  int Top(const char* id) { return E(id).get_location().top; }
  std::unique_ptr<Document> page;
};

// Each change, after the page was laid out: the boxes read then are those of a layout of
// the whole page, and the later boxes moved by what the change made them move.
TEST_F(HtmlRelayout, ChangesMoveWhatALayoutOfThePageMoves) {
  struct Case {
    const char* what;
    std::function<void(HtmlRelayout&)> change;
    const char* later;  // a box after the changed one
    int moved;          // how far it moves down
    bool lays_out;      // whether anything is laid out again
  } cases[] = {
      {"a cell's text, as a scan counts", [](HtmlRelayout& t) { t.E("c31").set_text(L"12345678901234567890"); },
       "r4", 0, false},
      {"an empty cell's first text", [](HtmlRelayout& t) { t.E("c32").set_text(L"已扫描"); }, "r4", 0, false},
      {"a cell's text taken away", [](HtmlRelayout& t) { t.E("c30").set_text(L""); }, "r4", 0, false},
      {"a row's colour", [](HtmlRelayout& t) { t.E("r3").set_style_attribute(L"background", L"green"); }, "r4", 0,
       false},
      {"an attribute no rule reads", [](HtmlRelayout& t) { t.E("r3").set_attribute(L"data-bScan", L"1"); }, "r4", 0,
       false},
      {"an attribute a colour rule reads", [](HtmlRelayout& t) { t.E("r3").set_attribute(L"scanned", L""); }, "r4",
       0, false},
      {"a state a colour rule reads", [](HtmlRelayout& t) { t.E("r3").set_state(STATE_CHECKED); }, "r4", 0, false},
      {"a row growing taller", [](HtmlRelayout& t) { t.E("r3").set_style_attribute(L"height", L"45px"); }, "r4", 25,
       true},
      {"cells growing taller", [](HtmlRelayout& t) { t.E("r3").set_attribute(L"big", L"1"); },
       "r4", 12, true},
      {"a class that sets the font size and the height",
       [](HtmlRelayout& t) { t.E("r1").set_attribute(L"class", L"large"); }, "r3", 10, true},
      {"a row hidden", [](HtmlRelayout& t) { t.E("r1").set_attribute(L"hidden", L""); }, "r3", -20, true},
      {"a hidden row shown", [](HtmlRelayout& t) { t.E("r2").remove_attribute(L"hidden"); }, "r3", 20, true},
      {"a cell given a width", [](HtmlRelayout& t) { t.E("c30").set_style_attribute(L"width", L"500px"); }, "r4", 0,
       true},
      {"a block's margin", [](HtmlRelayout& t) { t.E("note").set_attribute(L"class", L"pushed"); }, "bar", 9, true},
      {"a side-by-side box's width", [](HtmlRelayout& t) { t.E("b0").set_attribute(L"class", L"wide"); }, "tail", 0,
       true},
      {"a row's text as elements", [](HtmlRelayout& t) { t.E("c31").set_html(L"<div>1</div><div>2</div>"); }, "r4",
       20, true},
      {"a row removed", [](HtmlRelayout& t) { t.E("r1").destroy(); }, "r3", -20, true},
      {"a row added", [](HtmlRelayout& t) { t.E("list").insert(t.E("r6").clone(), 1); }, "r3", 20, true},
      {"a row added below the last, in a wrapper of its own height",
       [](HtmlRelayout& t) { t.E("list").append(t.E("r6").clone()); }, "note", 0, true},
      {"a taller row added below the last",
       [](HtmlRelayout& t) {
         const element row = t.E("r5").clone();
         t.E("list").append(row);
         row.child(1).set_html(L"<div>1</div><div>2</div>");
       },
       "note", 0, true},
      {"a line added to an empty block as high as one line", [](HtmlRelayout& t) { t.E("log").append(t.E("b1").clone()); },
       "tail", 0, true},
      {"two lines added to it",
       [](HtmlRelayout& t) {
         t.E("log").append(t.E("b0").clone());
         t.E("log").append(t.E("b1").clone());
       },
       "tail", 20, true},
      {"a line added, then one more after a layout",
       [](HtmlRelayout& t) {
         t.E("log").append(t.E("b0").clone());
         t.E("log").get_location();
         t.E("log").append(t.E("b1").clone());
       },
       "tail", 20, true},
      {"the same row changed twice, back as it was",
       [](HtmlRelayout& t) {
         t.E("r3").set_style_attribute(L"height", L"45px");
         t.E("r3").set_style_attribute(L"height", nullptr);
       },
       "r4", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    const int before = Top(c.later);
    doc().ResetWork();
    c.change(*this);
    const std::vector<std::string> boxes = Boxes();
    const unsigned long long laid_out = doc().work().laid_out;
    EXPECT_EQ(Top(c.later) - before, c.moved);
    EXPECT_EQ(laid_out > 0, c.lays_out) << laid_out << " laid out";
    EXPECT_EQ(boxes, FreshBoxes());
  }
}

// A scan desk's shape: the lines list in a column of a side-by-side flow, a panel beside
// it, and below the flow a footer holding a hidden and a placed box.
const wchar_t kDeskPage[] =
    L"<html><body>"
    L"<div id=head>扫描</div>"
    L"<div id=main style='flow:horizontal'>"
    L"<div id=detail><table id=lines class=listview>"
    L"<tr id=h0><th>条码</th><th>数量</th></tr>"
    L"<tr id=l0><td>a</td><td>1</td></tr>"
    L"</table><div id=sum>合计</div></div>"
    L"<div id=side><div>1</div><div>2</div><div>3</div><div>4</div></div>"
    L"<div id=pad style='margin-bottom:7px'><table id=more class=listview><tr id=m0><td>x</td></tr></table></div>"
    L"</div>"
    L"<div id=pin style='position:absolute; left:4px; top:2px'>钉</div>"
    L"<div id=foot>foot<div id=gone style='display:none'>x</div>"
    L"<div id=mark style='position:absolute; left:5px; top:3px'>a</div></div>"
    L"</body></html>";
const wchar_t kDeskSheet[] = L"tr[big] td { padding: 6px 0 } #main2 { height: 40px }";

// Rows appended to a list standing in a side-by-side flow take their place within the
// flow: the flow grows only when the list's column passes the highest of its neighbours.
TEST_F(HtmlRelayout, RowsAppendedInASideBySideFlow) {
  struct Case {
    const char* what;
    std::function<void(HtmlRelayout&)> change;
    const char* later;
    int moved;  // each line is 20px, the panel beside 80px
  } cases[] = {
      {"one line, the panel beside still higher",
       [](HtmlRelayout& t) { t.E("lines").append(t.E("l0").clone()); }, "foot", 0},
      {"lines until the column passes the panel",
       [](HtmlRelayout& t) {
         for (int i = 0; i < 4; ++i) t.E("lines").append(t.E("l0").clone());
       },
       "foot", 60},
      {"lines one layout at a time past the panel",
       [](HtmlRelayout& t) {
         for (int i = 0; i < 5; ++i) {
           t.E("lines").append(t.E("l0").clone());
           t.E("foot").get_location();
         }
       },
       "foot", 80},
      {"a taller line past the panel",
       [](HtmlRelayout& t) {
         for (int i = 0; i < 2; ++i) t.E("lines").append(t.E("l0").clone());
         t.E("foot").get_location();
         const element row = t.E("l0").clone();
         row.set_attribute(L"big", L"1");
         t.E("lines").append(row);
       },
       "foot", 52},
      {"a line in the last column, whose margin counts",
       [](HtmlRelayout& t) {
         for (int i = 0; i < 4; ++i) t.E("more").append(t.E("m0").clone());
       },
       "foot", 27},
      {"lines in a flow given a fixed height: it moves only by that",
       [](HtmlRelayout& t) {
         t.E("main").set_attribute(L"id", L"main2");
         t.E("foot").get_location();
         for (int i = 0; i < 6; ++i) t.E("lines").append(t.E("l0").clone());
       },
       "foot", -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(kDeskPage, kDeskSheet);
    const int before = Top(c.later);
    c.change(*this);
    EXPECT_EQ(Top(c.later) - before, c.moved);
    EXPECT_EQ(Boxes(), FreshBoxes());
  }
}

// An appended line lays out that line, not the page, though a flow stands around it.
TEST_F(HtmlRelayout, ALineAppendedInAFlowLaysOutItsRowOnly) {
  Load(kDeskPage, kDeskSheet);
  const std::string side = BoxText(E("side").get_location());
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    doc().ResetWork();
    E("lines").append(E("l0").clone());
    E("foot").get_location();
    EXPECT_GT(doc().work().laid_out, 0u);
    EXPECT_LE(doc().work().laid_out, 3u) << "the row and its cells";
  }
  EXPECT_EQ(BoxText(E("side").get_location()), side);
  EXPECT_EQ(Boxes(), FreshBoxes());
}

// A change inside a row lays out that row, not the page: the other rows' boxes stand.
TEST_F(HtmlRelayout, ASizeKeepingChangeLaysOutItsRowOnly) {
  const std::string r0 = BoxText(E("r0").get_location()), c40 = BoxText(E("c40").get_location());
  doc().ResetWork();
  E("c31").set_style_attribute(L"padding", L"0 4px");  // wider inside, as high, same row
  E("c31").get_location();
  EXPECT_GT(doc().work().laid_out, 0u);
  EXPECT_LE(doc().work().laid_out, 4u) << "the row and its cells";
  EXPECT_EQ(BoxText(E("r0").get_location()), r0);
  EXPECT_EQ(BoxText(E("c40").get_location()), c40);
  EXPECT_EQ(Boxes(), FreshBoxes());
}

// Scrolling a changed row into view lays nothing out again when the change moved nothing,
// and scrolls to where the row stands after a change that moved it.
TEST_F(HtmlRelayout, ScrollToViewAfterAChange) {
  E("wrap").set_style_attribute(L"height", L"60px");
  E("wrap").get_location();
  E("c61").set_text(L"8");
  E("r6").set_style_attribute(L"background", L"green");
  doc().ResetWork();
  E("r6").scroll_to_view();
  EXPECT_EQ(doc().work().laid_out, 0u);
  auto scrolled = [&] {
    Point pos, size;
    Rect view;
    E("wrap").get_scroll_info(pos, view, size);
    return pos.y;
  };
  EXPECT_EQ(scrolled(), E("r6").get_location().bottom - E("wrap").get_location().top - 60) << "the last row at the bottom";

  E("r5").set_style_attribute(L"height", L"40px");
  E("r6").scroll_to_view();
  EXPECT_EQ(scrolled(), E("r6").get_location().bottom - E("wrap").get_location().top - 60);
  EXPECT_EQ(E("r6").get_box(BORDER_BOX, VIEW_COORDS).bottom, E("wrap").get_box(BORDER_BOX, VIEW_COORDS).bottom)
      << "the row ends where its wrapper does";
  EXPECT_EQ(Boxes(), FreshBoxes());
}

}  // namespace
