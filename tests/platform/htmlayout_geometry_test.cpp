#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"

using htmlayout::Document;
using htmlayout::dom::element;
using namespace htmlayout;

namespace {

std::string Str(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::string Id(const element& e) {
  return e ? qv::WideToUtf8(e.get_attribute(L"id", e.tag())) : "-";
}

// Two nested scrolled containers in a page taller than the view:
//   outer: margin 4, border 2, padding 5, 200 high, holding head (50), inner and tail (400)
//   inner: margin 10, 100 high, ten rows of 30
const wchar_t kNested[] =
    L"<html><body>"
    L"<div id=outer style='height:200px; padding:5px; border-width:2px; margin:4px'>"
    L"<div id=head style='height:50px'>head</div>"
    L"<div id=inner style='height:100px; margin:10px'>"
    L"<div id=r0 class=row>0</div><div id=r1 class=row>1</div><div id=r2 class=row>2</div>"
    L"<div id=r3 class=row>3</div><div id=r4 class=row>4</div><div id=r5 class=row>5</div>"
    L"<div id=r6 class=row>6</div><div id=r7 class=row>7</div><div id=r8 class=row>8</div>"
    L"<div id=r9 class=row>9</div></div>"
    L"<div id=tail style='height:400px'>tail</div><div id=gone hidden>x</div></div>"
    L"<div id=filler style='height:1000px'></div>"
    L"</body></html>";

class HtmlGeometry : public ::testing::Test {
 public:
  void SetUp() override {
    doc.LoadHtmlW(kNested);
    doc.AppendStyleSheet(".row { height: 30px }");
  }
  element E(const char* id) { return doc.root().find_first(L"#" + qv::Utf8ToWide(id)); }
  Point Scroll(const char* id) {
    Point pos, size;
    Rect view;
    E(id).get_scroll_info(pos, view, size);
    return pos;
  }
  Document doc;
};

TEST_F(HtmlGeometry, BoxesInEachCoordinateBase) {
  E("inner").set_scroll_pos({0, 120});
  E("outer").set_scroll_pos({0, 40});
  doc.root().set_scroll_pos({0, 100});
  struct Case {
    const char* id;
    BoxKind kind;
    CoordBase base;
    const char* rect;
  } cases[] = {
      {"outer", MARGIN_BOX, DOCUMENT_COORDS, "0,0,800,222"},
      {"outer", BORDER_BOX, DOCUMENT_COORDS, "4,4,796,218"},
      {"outer", PADDING_BOX, DOCUMENT_COORDS, "6,6,794,216"},
      {"outer", CONTENT_BOX, DOCUMENT_COORDS, "11,11,789,211"},
      {"outer", CONTENT_BOX, SELF_COORDS, "7,7,785,207"},
      {"head", BORDER_BOX, CONTAINER_COORDS, "0,0,778,50"},
      {"inner", MARGIN_BOX, CONTAINER_COORDS, "0,50,778,170"},
      {"inner", BORDER_BOX, DOCUMENT_COORDS, "21,71,779,171"},
      {"r5", BORDER_BOX, DOCUMENT_COORDS, "21,221,779,251"},
      {"r5", BORDER_BOX, SELF_COORDS, "0,0,758,30"},
      // the parent's scrolling is left out of container coordinates...
      {"r5", BORDER_BOX, CONTAINER_COORDS, "0,150,758,180"},
      // ...and counted, for every ancestor below the root, in root coordinates
      {"r5", BORDER_BOX, ROOT_COORDS, "21,61,779,91"},
      {"inner", BORDER_BOX, ROOT_COORDS, "21,31,779,131"},
      {"r5", BORDER_BOX, VIEW_COORDS, "21,-39,779,-9"},
      {"tail", BORDER_BOX, DOCUMENT_COORDS, "11,181,789,581"},
      // a hidden element takes no room
      {"gone", BORDER_BOX, DOCUMENT_COORDS, "11,581,11,581"},
      {"filler", BORDER_BOX, DOCUMENT_COORDS, "0,222,800,1222"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " kind " + std::to_string(c.kind) + " base " + std::to_string(c.base));
    EXPECT_EQ(Str(E(c.id).get_box(c.kind, c.base)), c.rect);
  }
  EXPECT_EQ(Str(E("r5").get_location()), "21,221,779,251");  // document coordinates, as before
  EXPECT_EQ(Str(E("outer").get_box(ICON_BOX, DOCUMENT_COORDS)), "0,0,0,0");  // no foreground image
  EXPECT_EQ(Str(element().get_box(BORDER_BOX, ROOT_COORDS)), "0,0,0,0");
}

TEST_F(HtmlGeometry, ScrollPositionsStayWithinTheContent) {
  Point pos, size;
  Rect view;
  ASSERT_TRUE(E("inner").get_scroll_info(pos, view, size));
  EXPECT_EQ(Str(view), "0,0,758,100");
  EXPECT_EQ(size.y, 300);
  ASSERT_TRUE(E("outer").get_scroll_info(pos, view, size));
  EXPECT_EQ(size.y, 570);
  EXPECT_FALSE(E("head").get_scroll_info(pos, view, size));  // content fits

  struct Case {
    const char* id;
    Point want, got;
  } cases[] = {
      {"inner", {0, 1000}, {0, 200}},                                // past the end: the last view
      {"inner", {0, -5}, {0, 0}},     {"inner", {50, 80}, {0, 80}},  // nothing to scroll across
      {"outer", {0, 9999}, {0, 370}}, {"head", {0, 10}, {0, 0}},    {"html", {0, 5000}, {0, 622}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    element e = std::string(c.id) == "html" ? doc.root() : E(c.id);
    e.set_scroll_pos(c.want, true);
    e.get_scroll_info(pos, view, size);
    EXPECT_EQ(pos.x, c.got.x);
    EXPECT_EQ(pos.y, c.got.y);
  }
  // content that shrinks takes the position with it
  E("inner").set_scroll_pos({0, 200});
  for (int i = 9; i >= 5; --i) E(("r" + std::to_string(i)).c_str()).destroy();
  EXPECT_EQ(Scroll("inner").y, 50);
  // overflow: visible never scrolls
  E("outer").set_style_attribute(L"overflow", L"visible");
  E("outer").set_scroll_pos({0, 100});
  EXPECT_EQ(Scroll("outer").y, 0);
}

TEST_F(HtmlGeometry, ScrollToViewTopOrNearest) {
  struct Log : event_handler {
    Log() : event_handler(HANDLE_SCROLL) {}
    bool handle_scroll(element, SCROLL_PARAMS& p) override {
      if (p.cmd == SCROLL_POS)
        seen += Id(p.target) + "=" + std::to_string(p.pos) + (p.vertical ? "" : "x") + " ";
      return false;
    }
    std::string seen;
  } log;
  doc.root().attach_event_handler(&log);
  // nearest: the least scrolling of each container that shows the whole row
  E("r9").scroll_to_view();
  EXPECT_EQ(log.seen, "inner=200 ");
  // already in view: nothing moves
  log.seen.clear();
  E("r8").scroll_to_view();
  EXPECT_EQ(log.seen, "");
  // top: each container, inner first, brings it to its top as far as it can
  E("r9").scroll_to_view(true);
  EXPECT_EQ(log.seen, "outer=130 html=11 ");
  EXPECT_EQ(Str(E("r9").get_box(BORDER_BOX, VIEW_COORDS)), "21,0,779,30");
  // nearest for something taller than the view shows its top
  log.seen.clear();
  E("tail").scroll_to_view();
  EXPECT_EQ(log.seen, "outer=170 ");
  // going back up
  log.seen.clear();
  E("r0").scroll_to_view();
  EXPECT_EQ(log.seen, "inner=0 outer=60 ");
  // a hidden element moves nothing
  log.seen.clear();
  E("gone").scroll_to_view(true);
  E("gone").scroll_to_view();
  EXPECT_EQ(log.seen, "");
  // the wheel scrolls the nearest scrollable container when nobody takes the steps
  input::Scroll(E("r1"), 2);
  EXPECT_EQ(log.seen, "inner=40 ");
  doc.root().detach_event_handler(&log);
}

// ---- icons and drags ----

struct MouseLog : event_handler {
  MouseLog() : event_handler(HANDLE_MOUSE | HANDLE_EXCHANGE) {}
  bool handle_mouse(element, MOUSE_PARAMS& p) override {
    if (p.cmd & SINKING) return false;
    if (p.cmd == MOUSE_MOVE || p.cmd == MOUSE_UP)
      seen += std::string(p.cmd == MOUSE_MOVE ? "move" : "up") + ":" + Id(p.target) + "/" + Id(p.dragging) +
              "/" + Id(p.drop_target) + " ";
    if (p.cmd == MOUSE_DOWN) {
      seen += std::string("down:") + Id(p.target) + (p.is_on_icon ? "@icon " : " ");
      if (capture) p.target.document()->SetCapture(p.target);
    }
    return false;
  }
  bool handle_exchange(element, EXCHANGE_PARAMS& p) override {
    if (p.cmd & SINKING) return false;
    static const char* names[] = {"enter", "leave", "drag", "drop"};
    seen += std::string(p.cmd <= X_DROP ? names[p.cmd] : "?") + ":" + Id(p.target) + "<" + Id(p.source) + " ";
    return false;
  }
  std::string seen;
  bool capture = false;
};

// A table row lays its cells side by side: a short list in a tall table keeps its
// rows one cell high from the top, the cells of a column line up, hidden cells take
// no room and a cell with a width keeps it.
TEST(HtmlTableRows, CellsStandSideBySideAndRowsKeepTheirHeight) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><body><table id=t style='width:400px; height:300px'>"
      L"<tr id=h><th id=h0>编号</th><th id=h1>货品</th><th id=h2 style='display:none'>x</th><th id=h3>数量</th></tr>"
      L"<tr id=a><td id=a0>1</td><td id=a1><div>两</div><div>行</div></td><td id=a2 style='display:none'>x</td>"
      L"<td id=a3>3</td></tr>"
      L"<tr id=b><td id=b0 style='width:100px; padding:0 5px'>2</td><td id=b1>x</td><td id=b2>5</td></tr>"
      L"</table></body></html>");
  auto box = [&](const char* id) {
    return doc.root().find_first(L"#" + qv::Utf8ToWide(id)).get_location();
  };
  const Rect t = box("t");
  struct Case {
    const char* id;
    int left, top, right, bottom;  // relative to the table's top left
  } cases[] = {
      // heads at the top, one line high; the hidden head takes no room
      {"h", 0, 0, 400, 20},   {"h0", 0, 0, 133, 20},    {"h1", 133, 0, 266, 20},
      {"h3", 266, 0, 399, 20},
      // a cell two lines high makes its row two lines high
      {"a", 0, 20, 400, 60},  {"a0", 0, 20, 133, 40},   {"a1", 133, 20, 266, 60},
      {"a3", 266, 20, 399, 40},
      // a cell with a width keeps it (padding around), the others share the rest
      {"b", 0, 60, 400, 80},  {"b0", 0, 60, 110, 80},   {"b1", 110, 60, 255, 80},
      {"b2", 255, 60, 400, 80},
  };
  for (const Case& c : cases) {
    const Rect r = box(c.id);
    EXPECT_EQ(Str(Rect{r.left - t.left, r.top - t.top, r.right - t.left, r.bottom - t.top}),
              Str(Rect{c.left, c.top, c.right, c.bottom}))
        << c.id;
  }
  EXPECT_EQ(box("h2").width(), 0);
  EXPECT_EQ(t.height(), 300) << "the table keeps its own height";
}

// Rows wider than most lists (40 cells): the cells without a width share what the fixed
// one leaves, the hidden one takes no room, and each row sums its own cells (the next
// row's fixed cell is narrower, so its shares are wider).
TEST(HtmlTableRows, WideRowsShareTheirRoomRowByRow) {
  constexpr int kCells = 40, kHidden = 5;
  std::wstring html = L"<html><body><table id=t style='width:400px'>";
  for (const int fixed : {58, 20}) {
    html += L"<tr id=r" + std::to_wstring(fixed) + L">";
    for (int c = 0; c < kCells; ++c)
      html += c == 0         ? L"<td style='width:" + std::to_wstring(fixed) + L"px'>f</td>"
              : c == kHidden ? std::wstring(L"<td style='display:none'>h</td>")
                             : std::wstring(L"<td>x</td>");
    html += L"</tr>";
  }
  Document doc;
  doc.LoadHtmlW(html + L"</table></body></html>");
  const element table = doc.root().find_first(L"#t");
  const element rows[] = {doc.root().find_first(L"#r58"), doc.root().find_first(L"#r20")};
  const int t = table.get_location().left;
  struct Case {
    int row, cell, left, right;  // relative to the table's left
  } cases[] = {
      // 342 px left for 38 cells: 9 each
      {0, 0, 0, 58}, {0, 1, 58, 67}, {0, 4, 85, 94}, {0, 6, 94, 103}, {0, 39, 391, 400},
      // 380 px for 38: 10 each
      {1, 0, 0, 20}, {1, 1, 20, 30}, {1, 6, 60, 70}, {1, 39, 390, 400},
  };
  for (const Case& c : cases) {
    const Rect r = rows[c.row].child(unsigned(c.cell)).get_location();
    EXPECT_EQ(r.left - t, c.left) << c.row << "/" << c.cell;
    EXPECT_EQ(r.right - t, c.right) << c.row << "/" << c.cell;
  }
  EXPECT_EQ(rows[0].child(kHidden).get_location().width(), 0);
  EXPECT_EQ(rows[1].get_location().top, rows[0].get_location().bottom);
}

// Cells holding text alone and cells holding elements side by side, in two alike rows:
// each keeps its margin, border, padding and height, a % width is of the row, a hidden
// one takes no room, and the second row is the first moved down by its height.
TEST(HtmlTableRows, TextCellsKeepTheirEdgesBesideCellsOfElements) {
  const std::wstring row =
      L"<td style='width:50%; margin:2px 3px; border-width:1px; padding:0 4px'>甲</td>"
      L"<td style='height:30px; margin:0 0 5px 0'>乙</td>"
      L"<td><div style='height:10px'>丙</div></td>"
      L"<td style='display:none'>丁</td>"
      L"<td></td>";
  Document doc;
  doc.LoadHtmlW(L"<html><body><table id=t style='width:400px'><tr>" + row + L"</tr><tr>" + row +
                L"</tr></table></body></html>");
  const element table = doc.root().find_first(L"#t");
  const Rect t = table.get_location();
  struct Case {
    int cell, left, top, right, bottom;  // in the first row, relative to the table's top left
  } cases[] = {
      {0, 3, 2, 213, 24},   // 200 px wide inside its border and padding, 20 high inside its border
      {1, 216, 0, 277, 30},  // (400 - 216) / 3 for each of the three without a width
      {2, 277, 0, 338, 10},  // as high as what it holds
      {3, 338, 0, 338, 0},   // hidden: no room
      {4, 338, 0, 399, 20},
  };
  const int rowHeight = 35;  // the second cell and its bottom margin
  for (unsigned r = 0; r < 2; ++r)
    for (const Case& c : cases) {
      const Rect b = table.child(r).child(unsigned(c.cell)).get_location();
      if (c.cell == 3) {  // a hidden box: no edges to move
        EXPECT_EQ(b.width(), 0) << r;
        continue;
      }
      const int down = int(r) * rowHeight;
      EXPECT_EQ(Str(Rect{b.left - t.left, b.top - t.top, b.right - t.left, b.bottom - t.top}),
                Str(Rect{c.left, c.top + down, c.right, c.bottom + down}))
          << r << "/" << c.cell;
    }
  EXPECT_EQ(table.child(0).get_location().height(), rowHeight);
  EXPECT_EQ(table.child(1).get_location().top - t.top, rowHeight);
}

// A box laid out hidden has no edges, whatever style it takes while hidden; shown, it
// has its style's; and a clone or a cell made alike from it is laid out on its own.
TEST(HtmlHiddenBoxes, NoEdgesWhileHiddenTheirStylesOnceShown) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>.e { margin: 4px; padding: 3px; border-width: 2px } .f { margin: 6px } .h { display: none }"
      L" [title] { color: red } tr { height: 20px } td { padding: 1px }</style>"
      L"<div id=p><div id=c class=e>x</div><div id=h class='e h'>y</div></div>"
      L"<table id=t><tr id=r0><td>a<td>b</tr><tr id=r1><td>c<td>d</tr></table>");
  element p = doc.root().find_first(L"#p"), c = doc.root().find_first(L"#c");
  auto edges = [](const element& e) {
    const Rect m = e.get_box(MARGIN_BOX, DOCUMENT_COORDS), b = e.get_box(BORDER_BOX, DOCUMENT_COORDS),
               k = e.get_box(CONTENT_BOX, DOCUMENT_COORDS);
    return std::vector<int>{b.left - m.left, b.top - m.top, k.left - b.left, k.top - b.top};
  };
  EXPECT_EQ(edges(c), (std::vector<int>{4, 4, 5, 5}));
  // restyled with its box style as it was: the layout holds, the box stays without edges
  element h = doc.root().find_first(L"#h");
  EXPECT_EQ(edges(h), (std::vector<int>{0, 0, 0, 0}));
  h.set_attribute(L"title", L"t");
  EXPECT_EQ(edges(h), (std::vector<int>{0, 0, 0, 0}));
  p.set_style_attribute(L"display", L"none");
  EXPECT_EQ(edges(c), (std::vector<int>{0, 0, 0, 0}));
  c.set_attribute(L"class", L"e f");  // restyled while hidden
  EXPECT_EQ(edges(c), (std::vector<int>{0, 0, 0, 0}));
  element copy = c.clone();
  doc.root().find_first(L"#t").parent().append(copy);
  EXPECT_EQ(edges(copy), (std::vector<int>{6, 6, 5, 5}));
  EXPECT_EQ(edges(c), (std::vector<int>{0, 0, 0, 0}));
  p.set_style_attribute(L"display", nullptr);
  EXPECT_EQ(edges(c), (std::vector<int>{6, 6, 5, 5}));
  // a row hidden among its like: the rows laid out after it, new ones too, keep their edges
  element t = doc.root().find_first(L"#t"), r1 = doc.root().find_first(L"#r1");
  r1.set_style_attribute(L"display", L"none");
  EXPECT_EQ(edges(r1.child(0)), (std::vector<int>{0, 0, 0, 0}));
  element r2 = r1.clone();
  r2.remove_attribute(L"id");
  r2.set_style_attribute(L"display", nullptr);
  t.append(r2);
  for (const element& cell : {t.child(0).child(1), r2.child(0), r2.child(1)})
    EXPECT_EQ(edges(cell), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(edges(r1.child(1)), (std::vector<int>{0, 0, 0, 0}));
}

TEST(HtmlIcons, ForegroundImageRectangle) {
  Document doc;
  doc.LoadHtmlW(L"<div id=box style='width:100px; height:40px; padding:2px; border-width:1px'>x</div>");
  element box = doc.root().find_first(L"#box");
  // border box 0,0 - 106,46; padding box 1,1 - 105,45
  box.set_style_attribute(L"foreground-image", L"url(grip.png)");
  struct Case {
    const wchar_t* position;
    const wchar_t* size;
    const char* rect;
  } cases[] = {
      {nullptr, nullptr, "1,1,17,17"},  // left top, 16 x 16
      {L"right bottom", L"10px 10px", "95,35,105,45"},
      {L"bottom right", L"10px 10px", "95,35,105,45"},
      {L"top right", nullptr, "89,1,105,17"},
      {L"center", L"8px", "49,19,57,27"},
      {L"100% 50%", L"10px 10px", "95,18,105,28"},
      {L"5px 7px", L"4px 4px", "6,8,10,12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect);
    box.set_style_attribute(L"foreground-position", c.position);
    box.set_style_attribute(L"foreground-size", c.size);
    EXPECT_EQ(Str(box.get_box(ICON_BOX, DOCUMENT_COORDS)), c.rect);
  }
  box.set_style_attribute(L"foreground-image", L"none");
  EXPECT_EQ(Str(box.get_box(ICON_BOX, DOCUMENT_COORDS)), "0,0,0,0");
}

TEST(HtmlIcons, PressOnAndBesideTheGrip) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>#grip { height: 40px; width: 100px; foreground-image: url(grip.png);"
      L" foreground-position: right bottom; foreground-size: 10px 10px }</style>"
      L"<div id=grip></div>");
  MouseLog log;
  doc.root().attach_event_handler(&log);
  // a sizer-like handler sees the press in the sinking phase, before anything else
  struct Sizer : event_handler {
    Sizer() : event_handler(HANDLE_MOUSE) {}
    bool handle_mouse(element he, MOUSE_PARAMS& p) override {
      if (p.cmd == (MOUSE_DOWN | SINKING) && p.is_on_icon && p.target == he) {
        he.document()->SetCapture(he);
        return true;
      }
      return false;
    }
  } sizer;
  element grip = doc.root().find_first(L"#grip");
  grip.attach_event_handler(&sizer);
  input::MouseDown(doc, {50, 20});
  input::MouseUp(doc, {50, 20});
  EXPECT_EQ(log.seen, "down:grip up:grip/-/- ");
  EXPECT_FALSE(doc.capture());
  input::MouseDown(doc, {95, 35});  // on the icon: taken in the sinking phase
  EXPECT_EQ(doc.capture(), grip);
  input::MouseMove(doc, {300, 300});  // captured: still the grip's
  input::MouseUp(doc, {300, 300});
  EXPECT_EQ(log.seen, "down:grip up:grip/-/- move:grip/-/- up:grip/-/- ");
  grip.detach_event_handler(&sizer);
  doc.root().detach_event_handler(&log);
}

TEST(HtmlDrag, DraggedElementAndDropTargetInOrder) {
  Document doc;
  doc.LoadHtmlW(
      L"<ul id=list><li id=a draggable>A</li><li id=b draggable>B</li><li id=c draggable>C</li>"
      L"<li id=d draggable=false>D</li></ul><div id=bin>bin</div>");
  MouseLog log;
  doc.root().attach_event_handler(&log);
  auto center = [&](const char* id) {
    return doc.root().find_first(L"#" + qv::Utf8ToWide(id)).get_location().center();
  };
  Point a = center("a");
  input::MouseDown(doc, a);
  input::MouseMove(doc, {a.x + 2, a.y + 1});  // under the threshold: no drag yet
  input::MouseMove(doc, center("b"));
  input::MouseMove(doc, center("c"));
  input::MouseUp(doc, center("c"));
  EXPECT_EQ(log.seen,
            "down:a move:a/-/- "
            "enter:b<a move:b/a/b drag:b<a "
            "leave:b<a enter:c<a move:c/a/c drag:c<a "
            "up:c/a/c drop:c<a ");
  EXPECT_FALSE(doc.dragging());

  // the dragged element is never its own drop target; capture still routes the moves
  log.seen.clear();
  log.capture = true;
  input::MouseDown(doc, a);
  input::MouseMove(doc, {a.x, a.y + 6});
  EXPECT_EQ(doc.dragging(), doc.root().find_first(L"#a"));
  input::MouseMove(doc, center("bin"));
  input::MouseUp(doc, center("bin"));
  doc.SetCapture(element());
  EXPECT_EQ(log.seen,
            "down:a enter:list<a move:a/a/list drag:list<a "
            "leave:list<a enter:bin<a move:a/a/bin drag:bin<a "
            "up:a/a/bin drop:bin<a ");

  // not draggable: moves only
  log.seen.clear();
  log.capture = false;
  input::MouseDown(doc, center("d"));
  input::MouseMove(doc, center("bin"));
  input::MouseUp(doc, center("bin"));
  EXPECT_EQ(log.seen, "down:d move:bin/-/- up:bin/-/- ");
  doc.root().detach_event_handler(&log);
}

// A press, a move past the threshold, a move to `to` and the release there.
void DragTo(Document& doc, const element& from, Point to) {
  const Point a = from.get_location().center();
  input::MouseDown(doc, a);
  input::MouseMove(doc, {a.x + 6, a.y});
  input::MouseMove(doc, to);
  input::MouseUp(doc, to);
}

TEST(HtmlDrag, PageRulesPlaceCopiesAndMovesAtThePointer) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>#tools > div { -drag: copy; -draggable: true; height: 20px }"
      L" .box { -drop: \"[f]\"; height: 80px } .row { -drop: \"[f]\"; flow: horizontal; height: 20px }"
      L" .row > div { -drag: move; -draggable: true } #cols { -drop: \"#cols > div\"; flow: horizontal }"
      L" #cols > div { -drag: move; -draggable: true }</style>"
      L"<div id=tools><div id=t1 f=1 desc=x><span>one</span></div><div id=t2 f=2>two</div><div id=tr r>row</div></div>"
      L"<div id=box class=box><div id=k f=k>kept</div></div>"
      L"<div id=cols><div id=c1>1</div><div id=c2>2</div><div id=c3>3</div></div>");
  struct Drops : event_handler {
    Drops() : event_handler(HANDLE_MOUSE) {}
    bool handle_mouse(element, MOUSE_PARAMS& p) override {
      if (p.cmd == DROP) seen += Id(p.target) + "/" + std::to_string(p.target.uid()) + " ";
      return false;
    }
    std::string seen;
  } drops;
  element root = doc.root(), box = root.find_first(L"#box"), tools = root.find_first(L"#tools");
  element kept = root.find_first(L"#k");
  box.attach_event_handler(&drops);
  // below the kept field: a copy after it, with fresh UIDs inside too
  DragTo(doc, root.find_first(L"#t1"), {box.get_location().left + 5, box.get_location().bottom - 5});
  ASSERT_EQ(box.children_count(), 2u);
  element copy = box.child(1);
  EXPECT_EQ(copy.get_attribute(L"desc", L""), L"x");
  EXPECT_NE(copy.uid(), root.find_first(L"#t1").uid());
  EXPECT_NE(copy.child(0).uid(), root.find_first(L"#t1 > span").uid());
  EXPECT_EQ(drops.seen, "t1/" + std::to_string(copy.uid()) + " ");
  // left of the kept field's middle: before it
  const Rect k = kept.get_location();
  DragTo(doc, root.find_first(L"#t2"), {k.left + 1, (k.top + k.bottom) / 2});
  EXPECT_EQ(box.child(0).get_attribute(L"f", L""), L"2");
  EXPECT_EQ(tools.children_count(), 3u);  // the toolbox keeps its items
  // a row is refused: the box takes only [f]; so is a drop outside any container
  drops.seen.clear();
  DragTo(doc, root.find_first(L"#tr"), box.get_location().center());
  DragTo(doc, root.find_first(L"#t1"), root.find_first(L"#c2").get_location().center());
  EXPECT_EQ(box.children_count(), 3u);
  EXPECT_EQ(root.find_first(L"#cols").children_count(), 3u);
  EXPECT_EQ(drops.seen, "");
  // a column moved right of its neighbour's middle
  const Rect c2 = root.find_first(L"#c2").get_location();
  DragTo(doc, root.find_first(L"#c1"), {c2.right - 2, (c2.top + c2.bottom) / 2});
  std::string order;
  for (const element& c : root.find_first(L"#cols").select_all(L":root > div")) order += Id(c) + " ";
  EXPECT_EQ(order, "c2 c1 c3 ");
  box.detach_event_handler(&drops);
}

TEST(HtmlDrag, MouseHandlersComeBeforeTheControls) {
  Document doc;
  doc.LoadHtmlW(L"<div id=wrap><input type=checkbox id=chk></div>");
  struct Veto : event_handler {
    Veto() : event_handler(HANDLE_MOUSE) {}
    bool handle_mouse(element, MOUSE_PARAMS& p) override {
      if (p.cmd == (MOUSE_DOWN | SINKING)) {
        pos = p.pos_document;
        target = p.target;
      }
      return veto && (p.cmd & SINKING);
    }
    bool veto = true;
    Point pos;
    element target;
  } veto;
  element wrap = doc.root().find_first(L"#wrap"), chk = doc.root().find_first(L"#chk");
  wrap.attach_event_handler(&veto);
  input::Click(chk);
  EXPECT_EQ(veto.target, chk);
  EXPECT_EQ(veto.pos.y, chk.get_location().center().y);
  EXPECT_FALSE(chk.get_state(STATE_CHECKED));  // the control never saw the click
  veto.veto = false;
  input::Click(chk);
  EXPECT_TRUE(chk.get_state(STATE_CHECKED));
  wrap.detach_event_handler(&veto);
}

}  // namespace
