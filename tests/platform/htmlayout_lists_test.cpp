#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/row_kids.h"

using htmlayout::Document;
using htmlayout::dom::element;
using namespace htmlayout;

namespace {

// A list page as the list behaviors fill it: a template row cloned once per record,
// each cell set, and an event raised per row.
const wchar_t kListPage[] =
    L"<style>table.listview { height: 400px } table.listview tr { height: 20px }"
    L" table.listview tr:current { color: red }</style>"
    L"<table id=list class=listview><tr class=header><th>a<th>b<th>c<th>d</tr>"
    L"<tr id=tpl hidden><td field=a><td field=b><td field=c><td field=d></tr></table>";

void Fill(Document& doc, int rows) {
  element list = doc.root().find_first(L"#list");
  element tpl = doc.root().find_first(L"#tpl");
  for (int i = 0; i < rows; ++i) {
    element row = tpl.clone();
    row.remove_attribute(L"id");
    row.remove_attribute(L"hidden");
    list.append(row);
    for (unsigned c = 0; c < row.children_count(); ++c) row.child(c).set_value(json::value(i * 10 + int(c)));
    row.send_event(FIRST_APPLICATION_EVENT_CODE + 5);
  }
  tpl.detach();
}

struct WindowLog : event_handler {
  WindowLog() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
  bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override {
    if (p.cmd != ROW_WINDOW_CHANGED) return false;
    RowWindow w = p.heTarget.row_window();
    seen += std::to_string(w.first) + "-" + std::to_string(w.end) + " ";
    return false;
  }
  std::string seen;
};

// End makes the last row current and brings it into view, as a grid does.
struct EndKey : event_handler {
  EndKey() : event_handler(HANDLE_KEY) {}
  bool handle_key(element he, KEY_PARAMS& p) override {
    if (p.cmd != KEY_DOWN || p.key_code != 35) return false;
    element last = he.child(he.children_count() - 1);
    last.set_state(STATE_CURRENT);
    last.scroll_to_view();
    return true;
  }
};

// Lists are found wherever their tables come from (markup, code, clones, another page,
// a class given later) and reported in document order.
TEST(HtmlRowWindow, ListsAreFoundWhereverTheyComeFrom) {
  struct Order : event_handler {
    Order() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
    bool handle_event(element, BEHAVIOR_EVENT_PARAMS& p) override {
      if (p.cmd == ROW_WINDOW_CHANGED) seen += p.heTarget.get_attribute(L"id", L"?") + L" ";
      return false;
    }
    std::wstring seen;
  } order;
  Document doc;
  doc.LoadHtmlW(
      L"<div id=a></div><table id=l1 class=listview><tr><td>x</tr></table><table id=plain></table>"
      L"<div id=b><table id=gone class=listview></table></div>");
  doc.root().attach_event_handler(&order);
  doc.UpdateRowWindows();
  EXPECT_EQ(order.seen, L"l1 gone ");

  element made = element::create(doc, L"TABLE");
  made.set_attribute(L"id", L"made");
  made.set_attribute(L"class", L"listview");
  doc.root().find_first(L"#a").append(made);
  doc.root().find_first(L"#plain").set_attribute(L"class", L"listview");
  element copy = doc.root().find_first(L"#l1").clone();
  copy.set_attribute(L"id", L"copy");
  doc.root().append(copy);
  Document other;
  other.LoadHtmlW(L"<table id=moved class=listview></table>");
  doc.root().append(other.root().find_first(L"#moved"));
  doc.root().find_first(L"#b").destroy();
  element nested = element::create(doc, L"table");
  nested.set_attribute(L"id", L"nested");
  nested.set_attribute(L"class", L"listview");
  doc.root().find_first(L"#l1 td").append(nested);

  order.seen.clear();
  doc.UpdateRowWindows();
  EXPECT_EQ(order.seen, L"made nested plain copy moved ");  // l1's window did not change
  doc.root().detach_event_handler(&order);
}

TEST(HtmlRowWindow, FollowsScrollingKeysAndRemovals) {
  Document doc;
  doc.LoadHtmlW(kListPage);
  element list = doc.root().find_first(L"#list");
  WindowLog log;
  EndKey keys;
  list.attach_event_handler(&log);
  list.attach_event_handler(&keys);
  Fill(doc, 5000);
  EXPECT_EQ(list.children_count(), 5001u);  // the DOM keeps every row
  doc.DoPostedEvents();
  // 400 px of view, 20 px rows: the header and 19 rows
  EXPECT_EQ(log.seen, "0-20 ");
  RowWindow w = list.row_window();
  EXPECT_EQ(w.space_before, 0);
  EXPECT_EQ(w.space_after, (5001 - 20) * 20);
  doc.DoPostedEvents();
  EXPECT_EQ(log.seen, "0-20 ");  // reported once while nothing moves

  log.seen.clear();
  list.set_scroll_pos({0, 2010});  // half a row cut at the top
  EXPECT_EQ(log.seen, "100-121 ");
  w = list.row_window();
  EXPECT_EQ(w.space_before, 100 * 20);
  EXPECT_EQ(w.space_after, (5001 - 121) * 20);
  input::Scroll(list, 3);
  EXPECT_EQ(log.seen, "100-121 103-124 ");

  log.seen.clear();
  list.set_focus();
  input::Key(doc, 35);
  EXPECT_EQ(log.seen, "4981-5001 ");
  EXPECT_EQ(list.row_window().space_after, 0);

  // fewer rows than fit: the window shrinks with them, and the scroll position too
  log.seen.clear();
  while (list.children_count() > 11) list.child(1).destroy();
  doc.DoPostedEvents();
  EXPECT_EQ(log.seen, "0-11 ");
  Point pos, size;
  Rect view;
  list.get_scroll_info(pos, view, size);
  EXPECT_EQ(pos.y, 0);
  EXPECT_EQ(size.y, 11 * 20);

  // a list in a page that scrolls: the view cuts it too
  list.clear_children();
  doc.DoPostedEvents();
  EXPECT_EQ(list.row_window(), RowWindow());
  list.detach_event_handler(&keys);
  list.detach_event_handler(&log);
}

TEST(HtmlRowWindow, ListWithoutHeightIsCutByTheView) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>tr { height: 30px }</style><div id=top style='height:100px'></div>"
      L"<table id=list class=listview></table>");
  Fill(doc, 0);
  element list = doc.root().find_first(L"#list");
  for (int i = 0; i < 100; ++i) list.append(element::create(doc, L"tr", std::to_wstring(i)));
  // 600 px of view less the 100 px above: 500 px, rows 0 to 16 (the last one cut)
  EXPECT_EQ(list.row_window().first, 0u);
  EXPECT_EQ(list.row_window().end, 17u);
  doc.root().set_scroll_pos({0, 400});
  EXPECT_EQ(list.row_window().first, 10u);
  EXPECT_EQ(list.row_window().end, 30u);
}

// Work grows with the rows bound: binding 4,000 rows costs about 4 times 1,000, not 16.
TEST(HtmlLinearWork, FillingAListGrowsLinearly) {
  auto work = [](int rows) {
    Document doc;
    doc.LoadHtmlW(kListPage);
    doc.ResetWork();
    Fill(doc, rows);
    element list = doc.root().find_first(L"#list");
    doc.DoPostedEvents();  // row window: one layout
    list.child(rows / 2).set_state(STATE_CURRENT);
    list.child(rows / 2).scroll_to_view();
    EXPECT_TRUE(list.child(rows).is_visible());
    return doc.work();
  };
  EngineWork small = work(1000), big = work(4000);
  auto ratio = [](unsigned long long a, unsigned long long b) { return double(b) / double(a ? a : 1); };
  SCOPED_TRACE("styled " + std::to_string(small.styled) + " -> " + std::to_string(big.styled) +
               ", laid out " + std::to_string(small.laid_out) + " -> " + std::to_string(big.laid_out) +
               ", synced " + std::to_string(small.synced) + " -> " + std::to_string(big.synced) +
               ", scanned " + std::to_string(small.scanned) + " -> " + std::to_string(big.scanned));
  EXPECT_GT(small.total(), 1000u);
  EXPECT_LT(ratio(small.total(), big.total()), 5.0);
  EXPECT_GT(ratio(small.total(), big.total()), 3.0);
  EXPECT_LT(ratio(small.styled + 1, big.styled + 1), 5.0);
  EXPECT_LT(ratio(small.laid_out + 1, big.laid_out + 1), 5.0);
  EXPECT_LT(ratio(small.scanned + 1, big.scanned + 1), 5.0);
}

}  // namespace

namespace {

// Lookups by #id and [name=value] go through an index once the page holds still; it
// must never answer from a page that has changed since.
TEST(HtmlLookups, IndexedLookupsFollowChanges) {
  Document doc;
  doc.LoadHtmlW(
      L"<table id=t><tr id=a rec_id=1><td>1</td></tr><tr id=b rec_id=2><td>2</td></tr></table>"
      L"<div><p id=b rec_id=2>twin</p></div>");
  element root = doc.root(), t = root.find_first(L"#t");
  auto find = [&](const element& from, const wchar_t* sel) {
    element e = from.find_first(sel);
    return e ? qv::WideToUtf8(e.tag() + L"." + e.get_attribute(L"id", L"")) : std::string("-");
  };
  for (int round = 0; round < 2; ++round) {  // the walk, then the index
    SCOPED_TRACE(round);
    EXPECT_EQ(find(root, L"#b"), "tr.b");  // first in document order
    EXPECT_EQ(find(root, L"p#b"), "p.b");
    EXPECT_EQ(find(root, L"[rec_id=\"2\"]"), "tr.b");
    EXPECT_EQ(find(root, L"div [rec_id='2']"), "p.b");
    EXPECT_EQ(find(t, L"[rec_id=\"2\"]"), "tr.b");
    EXPECT_EQ(find(root.find_first(L"div"), L"#b"), "p.b");  // under the search root only
    EXPECT_EQ(find(root, L"[rec_id=\"3\"]"), "-");
  }
  root.find_first(L"tr#b").set_attribute(L"rec_id", L"3");
  EXPECT_EQ(find(root, L"[rec_id=\"3\"]"), "tr.b");
  EXPECT_EQ(find(root, L"[rec_id=\"2\"]"), "p.b");
  EXPECT_EQ(find(root, L"[rec_id=\"3\"]"), "tr.b");
  root.find_first(L"tr#b").swap(root.find_first(L"tr#a"));
  root.find_first(L"p").detach();
  EXPECT_EQ(find(root, L"#b"), "tr.b");
  EXPECT_EQ(find(root, L"[rec_id=\"2\"]"), "-");
  EXPECT_EQ(find(root, L"#b"), "tr.b");
  EXPECT_EQ(t.child(0).get_attribute(L"id", L""), L"b");
}

}  // namespace

namespace {

// Styles are kept per element and computed again only for what a change can reach;
// each case changes the page in one way and reads a style the change must reach.
TEST(HtmlRestyle, ChangesReachEveryStyleTheyAffect) {
  const wchar_t kPage[] =
      L"<style>.on td { color: red } tr:first-child { color: blue } tr.x + tr { color: green }"
      L" div:empty { height: 5px } tr:current td { color: maroon } tr:last-child { width: 10px }"
      L" .big { height: 50px } @set s { td { color: teal } }</style>"
      L"<table id=t><tr id=r1><td id=c1>1</td></tr><tr id=r2><td id=c2>2</td></tr></table>"
      L"<div id=d></div><p id=after>after</p>";
  struct Case {
    const char* name;
    std::function<void(Document&)> change;
    const wchar_t* id;
    const wchar_t* prop;
    const wchar_t* before;
    const wchar_t* after;
  } cases[] = {
      {"ancestor's class", [](Document& d) { d.root().find_first(L"#t").set_attribute(L"class", L"on"); },
       L"c2", L"color", L"", L"red"},
      {"new first row", [](Document& d) { d.root().find_first(L"#t").insert(element::create(d, L"tr"), 0); },
       L"r1", L"color", L"blue", L""},
      {"sibling's class", [](Document& d) { d.root().find_first(L"#r1").set_attribute(L"class", L"x"); },
       L"r2", L"color", L"", L"green"},
      {"no longer empty", [](Document& d) { d.root().find_first(L"#d").set_text(L"x"); }, L"d", L"height",
       L"5px", L""},
      {"inherited from a runtime style",
       [](Document& d) { d.root().find_first(L"#t").set_style_attribute(L"color", L"navy"); }, L"c2",
       L"color", L"", L"navy"},
      {"state of the row", [](Document& d) { d.root().find_first(L"#r2").set_state(STATE_CURRENT); }, L"c2",
       L"color", L"", L"maroon"},
      {"appended row", [](Document& d) { d.root().find_first(L"#t").append(element::create(d, L"tr")); },
       L"r2", L"width", L"10px", L""},
      {"style set", [](Document& d) { d.root().find_first(L"#t").set_style_attribute(L"style-set", L"s"); },
       L"c2", L"color", L"", L"teal"},
      {"sheet appended", [](Document& d) { d.AppendStyleSheet("td { color: olive }"); }, L"c2", L"color", L"",
       L"olive"},
      {"master sheet", [](Document& d) { AppendMasterCSS("p { color: gray }"); }, L"after", L"color", L"",
       L"gray"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    doc.LoadHtmlW(kPage);
    element e = doc.root().find_first(std::wstring(L"#") + c.id);
    EXPECT_EQ(e.get_style_attribute(c.prop), c.before);
    e.behaviors();
    e.get_location();
    c.change(doc);
    EXPECT_EQ(e.get_style_attribute(c.prop), c.after);
  }
  ClearMasterCSS();
}

// A row reset for the next fill keeps each cell's text node, emptied; writing the
// cell's text into it in place must still reach :empty, and leave the styles that
// follow positions as they are.
TEST(HtmlRestyle, TextWrittenIntoAKeptTextNodeReachesEmpty) {
  Document doc;
  doc.LoadHtmlW(
      L"<style>td:empty { height: 5px } td:first-child { color: blue } tr:first-child td { width: 9px }</style>"
      L"<table id=t></table>");
  element t = doc.root().find_first(L"#t");
  const element templ = element::create(doc, L"tr");
  templ.append(element::create(doc, L"td"));
  templ.append(element::create(doc, L"td"));
  element row = templ.clone();
  row.child(0).set_text(L"5");
  row.child(1).set_text(L"6");
  ASSERT_TRUE(row.reuse_as_clone_of(templ));
  t.append(row);
  const element a = row.child(0), b = row.child(1);
  EXPECT_EQ(a.get_style_attribute(L"height"), L"5px");  // emptied: matches as none
  EXPECT_EQ(b.get_style_attribute(L"height"), L"5px");
  a.behaviors();
  a.set_text(L"7");
  EXPECT_EQ(a.text(), L"7");
  EXPECT_EQ(a.get_style_attribute(L"height"), L"");
  EXPECT_EQ(b.get_style_attribute(L"height"), L"5px");
  EXPECT_EQ(a.get_style_attribute(L"color"), L"blue");
  EXPECT_EQ(b.get_style_attribute(L"color"), L"");
  EXPECT_EQ(b.get_style_attribute(L"width"), L"9px");
  b.set_text(L"8");
  EXPECT_EQ(b.get_style_attribute(L"height"), L"");
  // a row put in front moves the first-row styles, text writes or not
  t.insert(element::create(doc, L"tr"), 0);
  a.set_text(L"9");
  EXPECT_EQ(b.get_style_attribute(L"width"), L"");
  EXPECT_EQ(a.get_style_attribute(L"color"), L"blue");
}

TEST(HtmlRestyle, ElementMovedToAnotherDocumentTakesItsStyles) {
  Document a, b;
  a.LoadHtmlW(L"<style>p { color: red; height: 7px }</style><p id=p>x</p>");
  b.LoadHtmlW(L"<style>p { color: blue }</style><div id=host></div>");
  element p = a.root().find_first(L"#p");
  for (int i = 0; i < 50; ++i) p.set_attribute(L"n", std::to_wstring(i));  // a's clock runs ahead
  EXPECT_EQ(p.get_style_attribute(L"color"), L"red");
  EXPECT_EQ(p.get_location().height(), 7);
  b.root().find_first(L"#host").append(p);
  EXPECT_EQ(p.get_style_attribute(L"color"), L"blue");
  EXPECT_EQ(p.get_location().height(), 20);
}

TEST(HtmlRestyle, LayoutFollowsStyleChanges) {
  Document doc;
  doc.LoadHtmlW(L"<style>.big { height: 50px }</style><div id=a>a</div><p id=b>b</p>");
  element a = doc.root().find_first(L"#a"), b = doc.root().find_first(L"#b");
  EXPECT_EQ(b.get_location().top, 20);
  a.set_attribute(L"class", L"big");
  EXPECT_EQ(b.get_location().top, 50);
  a.set_style_attribute(L"margin-top", L"7px");
  EXPECT_EQ(b.get_location().top, 57);
  a.set_attribute(L"hidden", L"");
  EXPECT_EQ(b.get_location().top, 0);
  a.remove_attribute(L"hidden");
  doc.SetViewSize(300, 200);
  EXPECT_EQ(b.get_location().right, 300);
  a.set_location({0, 0, 10, 5});
  EXPECT_EQ(b.get_location().top, 5);
  a.clear_location();
  EXPECT_EQ(b.get_location().top, 57);
}

}  // namespace

namespace {

// A row whose cells are made when first read, as the list fill makes them: the
// template's cells, each with its text.
struct CellsOf : dom::kid_maker {
  CellsOf(element tpl, int row, int* made) : tpl(std::move(tpl)), row(row), made(made) {}
  void make(const element& e) override {
    ++*made;
    for (unsigned c = 0; c < tpl.children_count(); ++c) {
      element cell = tpl.child(c).clone();
      e.append(cell);
      cell.set_text(std::to_wstring(row * 10 + int(c)));
    }
  }
  bool may_hold(std::wstring_view tag, std::wstring_view attr) const override {
    return tag.empty() ? attr == L"field" : tag == L"td";
  }
  element tpl;
  int row;
  int* made;
};

// Two lists of 60 rows, one made at once and one whose rows' cells wait, read alike.
struct TwoLists {
  TwoLists() {
    doc.LoadHtmlW(
        L"<style>table.listview { height: 100px } td { height: 20px }</style>"
        L"<table id=now class=listview></table><table id=later class=listview></table>"
        L"<table hidden><tr id=tpl><td field=a><td field=b></tr></table>");
    element tpl = doc.root().find_first(L"#tpl");
    tpl.remove_attribute(L"id");
    now = doc.root().find_first(L"#now");
    later = doc.root().find_first(L"#later");
    for (int i = 0; i < 60; ++i) {
      element a = tpl.clone();
      a.set_attribute(L"rec_id", std::to_wstring(i));
      now.append(a);
      for (unsigned c = 0; c < a.children_count(); ++c) a.child(c).set_text(std::to_wstring(i * 10 + int(c)));
      element b = tpl.clone_without_kids(std::make_unique<CellsOf>(tpl, i, &made));
      b.set_attribute(L"rec_id", std::to_wstring(i));
      later.append(b);
    }
  }
  Document doc;
  element now, later;
  int made = 0;
};

TEST(HtmlWaitingKids, ReadsMakeOnlyWhatTheyNeedAndSeeWhatAMadeRowHolds) {
  TwoLists t;
  // layout and the rows in view: the rows in view only, as high as made ones
  EXPECT_EQ(t.later.child(40).get_location().top - t.later.get_location().top,
            t.now.child(40).get_location().top - t.now.get_location().top);
  EXPECT_EQ(t.later.get_location().height(), t.now.get_location().height());
  EXPECT_EQ(t.made, 0);
  const RowWindow w = t.later.row_window();
  EXPECT_EQ(w.end - w.first, t.now.row_window().end - t.now.row_window().first);
  EXPECT_EQ(w.first, 0u);
  EXPECT_EQ(t.made, int(w.end - w.first));
  EXPECT_LT(t.made, 10);
  // searches for what no cell can have pass the waiting rows by
  const int before = t.made;
  EXPECT_EQ(t.later.select_all(L"tr[rec_id]").size(), 60u);
  EXPECT_EQ(t.later.find_first(L"[rec_id='33']").index(), 33u);
  EXPECT_EQ(t.doc.root().find_first(L"[rec_id='44']").parent(), t.now);
  EXPECT_FALSE(t.later.find_first(L"#nothing"));
  EXPECT_EQ(t.made, before);
  // reads of one row make that row
  EXPECT_EQ(t.later.child(50).children_count(), 2u);
  EXPECT_EQ(t.later.child(51).find_first(L"td[field=b]").text(), L"511");
  EXPECT_EQ(t.later.find_first(L"[field=b]").text(), L"1");
  EXPECT_EQ(t.made, before + 2);
  // a search that may find a cell makes every row, and then the lists are alike
  EXPECT_EQ(t.later.select_all(L"td[field=a]").size(), 60u);
  EXPECT_EQ(t.made, 60);
  std::wstring a = t.now.html(false), b = t.later.html(false);
  EXPECT_EQ(a, b);
  for (int r : {0, 20, 59}) {
    const Rect x = t.now.child(r).get_location(), y = t.later.child(r).get_location();
    EXPECT_EQ(y.top - t.later.get_location().top, x.top - t.now.get_location().top) << r;
    EXPECT_EQ(y.height(), x.height()) << r;
  }
}

// A row whose cells wait may be given what few nodes have (a style of its own, an
// expando, a fixed box) before they are made, or after: it still makes them once, when
// first read, and what it was given stays.
TEST(HtmlWaitingKids, AWaitingRowGivenASideBlockMakesItsCellsOnce) {
  TwoLists t;
  int freed = 0;
  auto finalize = [](void* p) { ++*static_cast<int*>(p); };
  const std::function<void(const element&)> give[] = {
      [](const element& r) { r.set_style_attribute(L"color", L"red"); },
      [&](const element& r) { r.set_expando(&freed, &freed, finalize); },
      [](const element& r) { r.set_location({0, 0, 50, 20}); },
  };
  for (size_t i = 0; i < std::size(give); ++i) {
    const element row = t.later.child(unsigned(10 + i));
    const int before = t.made;
    give[i](row);
    EXPECT_EQ(t.made, before) << i;  // given, not made
    EXPECT_EQ(row.children_count(), 2u) << i;
    EXPECT_EQ(row.child(1).text(), std::to_wstring((10 + int(i)) * 10 + 1)) << i;
    EXPECT_EQ(row.children_count(), 2u) << i;
    EXPECT_EQ(t.made, before + 1) << i;
  }
  EXPECT_EQ(t.later.child(10).get_style_attribute(L"color"), L"red");
  EXPECT_EQ(t.later.child(11).get_expando(&freed), &freed);
  // rows dropped with their cells still waiting, side block or none
  t.later.child(20).set_style_attribute(L"color", L"blue");
  t.later.child(21).set_expando(&freed, &freed, finalize);
  const int made = t.made;
  for (unsigned r : {21u, 20u, 11u}) t.later.child(r).detach();
  EXPECT_EQ(t.made, made);
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(t.later.children_count(), 57u);
}

TEST(HtmlWaitingKids, RowsThatGoOrAreRewrittenAreNeverMade) {
  TwoLists t;
  t.later.child(5).set_text(L"x");
  EXPECT_EQ(t.later.child(5).html(), t.now.child(5).html().substr(0, 0) + L"<tr rec_id=\"5\">x</tr>");
  t.later.child(6).clear_children();
  EXPECT_EQ(t.later.child(6).children_count(), 0u);
  EXPECT_FALSE(t.later.child(6).kids_pending());
  t.later.child(7).destroy();
  t.later.clear_children();
  EXPECT_EQ(t.made, 0);
  // a row taken back for the next fill: what a clone would be, its written attributes
  // kept for writing again; refused when it carries anything else
  TwoLists r;
  element tpl = r.doc.root().find_first(L"table[hidden] tr");
  element old = r.later.child(8), other = r.later.child(9);
  r.doc.UpdateBehaviors();  // the page lets go of the rows it had yet to look at
  old.detach();
  other.detach();
  other.set_attribute(L"check", L"1");
  std::unique_ptr<dom::kid_maker> maker = std::make_unique<CellsOf>(tpl, 30, &r.made);
  EXPECT_FALSE(other.reuse_without_kids(tpl, maker, {L"rec_id"}));
  ASSERT_TRUE(maker);
  EXPECT_TRUE(old.reuse_without_kids(tpl, maker, {L"rec_id"}));
  EXPECT_FALSE(maker);
  old.set_attribute(L"rec_id", L"30");
  r.later.append(old);
  EXPECT_EQ(old.html(), r.now.child(30).html());
  // the same by key: a row whose written names are others is refused
  element byKey = r.later.child(10);
  byKey.detach();
  maker = std::make_unique<CellsOf>(tpl, 31, &r.made);
  EXPECT_FALSE(dom::reuse_without_kids(byKey, tpl, maker, {dom::attribute_key(L"data-id")}));
  EXPECT_FALSE(dom::reuse_without_kids(byKey, tpl, maker, {}));
  EXPECT_TRUE(dom::reuse_without_kids(byKey, tpl, maker, {dom::attribute_key(L"rec_id")}));
  EXPECT_FALSE(maker);
  byKey.set_attribute(L"rec_id", L"31");
  r.later.append(byKey);
  EXPECT_EQ(byKey.html(), r.now.child(31).html());
  // the maker asked of a function once the row is taken: the row's own one made over
  // stays (the kids it makes are the new row's), or the one it gives replaces it; a row
  // refused asks for none
  {
    TwoLists m;
    element mtpl = m.doc.root().find_first(L"table[hidden] tr");
    element waits = m.later.child(12), held = m.later.child(13);
    m.doc.UpdateBehaviors();
    waits.detach();
    held.detach();
    const element holder = held;  // a second handle: refused
    int asked = 0;
    dom::kid_maker* given = nullptr;
    auto overRow = [&](int row) {
      return [&, row](dom::kid_maker* had) -> std::unique_ptr<dom::kid_maker> {
        ++asked;
        given = had;
        if (auto* cells = dynamic_cast<CellsOf*>(had)) {
          cells->row = row;
          return nullptr;
        }
        return std::make_unique<CellsOf>(mtpl, row, &m.made);
      };
    };
    EXPECT_FALSE(dom::reuse_without_kids(held, mtpl, overRow(40), {dom::attribute_key(L"rec_id")}));
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(dom::reuse_without_kids(waits, mtpl, overRow(40), {dom::attribute_key(L"rec_id")}));
    EXPECT_EQ(asked, 1);
    ASSERT_NE(given, nullptr);
    EXPECT_TRUE(waits.kids_pending());
    waits.set_attribute(L"rec_id", L"40");
    m.later.append(waits);
    EXPECT_EQ(waits.html(), m.now.child(40).html());
    // its kids made, a row asks with none, and takes the maker given
    waits.detach();
    ASSERT_TRUE(dom::reuse_without_kids(waits, mtpl, overRow(41), {dom::attribute_key(L"rec_id")}));
    EXPECT_EQ(given, nullptr);
    waits.set_attribute(L"rec_id", L"41");
    m.later.append(waits);
    EXPECT_EQ(waits.html(), m.now.child(41).html());
  }
  // taken back for a row filled at once, a waiting row gets the template's cells
  // without making its own first; one held elsewhere is refused, and stays unmade
  TwoLists q;
  element qtpl = q.doc.root().find_first(L"table[hidden] tr");
  element taken = q.later.child(10), held = q.later.child(12);
  q.doc.UpdateBehaviors();
  taken.detach();
  held.detach();
  const element holder = held;
  {
    EXPECT_TRUE(taken.reuse_as_clone_of(qtpl));
    EXPECT_FALSE(taken.kids_pending());
    EXPECT_EQ(taken.html(), qtpl.html());
  }
  EXPECT_FALSE(held.reuse_as_clone_of(qtpl));
  EXPECT_TRUE(held.kids_pending());
  EXPECT_EQ(q.made, 0);
  // a clone of a waiting row is the row as made
  TwoLists u;
  element copy = u.later.child(3).clone();
  EXPECT_EQ(copy.html(), u.now.child(3).html());
}

// A row whose cells come in one call, each given cell with its text (nullopt: as the
// template has it).
struct CellsInOneCall : dom::kid_maker {
  CellsInOneCall(element tpl, std::vector<std::optional<std::wstring>> texts) : tpl(std::move(tpl)), texts(std::move(texts)) {}
  void make(const element& e) override {
    std::vector<std::wstring_view> v;
    for (const auto& t : texts) v.push_back(t ? std::wstring_view(t->c_str(), t->size()) : std::wstring_view());
    dom::append_kid_clones(e, tpl, true, v);
  }
  bool may_hold(std::wstring_view, std::wstring_view) const override { return true; }
  element tpl;
  std::vector<std::optional<std::wstring>> texts;
};

// What the cells come out as: a clone of each of the template's, set_text where a text is given.
std::wstring ClonedCells(const element& tpl, const std::vector<std::optional<std::wstring>>& texts) {
  std::wstring out;
  for (unsigned i = 0; i < tpl.children_count(); ++i) {
    element c = tpl.child(i).clone();
    if (i < texts.size() && texts[i]) c.set_text(*texts[i]);
    out += c.html();
  }
  return out;
}

TEST(HtmlWaitingKids, CellsMadeInOneCallAreClonesAndTakeOnlyFreeCellsOfRowsTakenBack) {
  using Texts = std::vector<std::optional<std::wstring>>;
  struct Case {
    const char* name;
    Texts first, second;  // the row's texts, then those of the row made from its cells
  };
  const Case cases[] = {
      {"none given", {}, {}},
      {"written, then kept", {L"1", L"2", L"3"}, {}},
      {"kept, then written", {}, {L"4", L"5", L"6"}},
      {"emptied and written", {L"", L"7", std::nullopt}, {L"8", L"", L"9"}},
      {"longer texts", {L"1", L"2", L"3"}, {L"雀洛手机一二三四五六七八九十", L"22", std::nullopt}},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.LoadHtmlW(
        L"<style>table.listview { height: 100px } td { height: 20px }</style><table id=list class=listview></table>"
        L"<table hidden><tr id=tpl><td field=a>-</td><td field=b class=x></td><td field=c><b>k</b></td></tr></table>");
    element tpl = doc.root().find_first(L"#tpl"), list = doc.root().find_first(L"#list");
    tpl.remove_attribute(L"id");
    element row = tpl.clone_without_kids(std::make_unique<CellsInOneCall>(tpl, c.first));
    list.append(row);
    EXPECT_EQ(row.html(false), ClonedCells(tpl, c.first)) << c.name;
    std::vector<unsigned> oldUids;
    for (unsigned i = 0; i < row.children_count(); ++i) oldUids.push_back(row.child(i).uid());
    // taken back and made again from the same template: the new row takes the old cells
    row.detach();
    std::unique_ptr<dom::kid_maker> maker = std::make_unique<CellsInOneCall>(tpl, c.second);
    ASSERT_TRUE(dom::reuse_without_kids(row, tpl, maker, {})) << c.name;
    list.append(row);
    EXPECT_EQ(row.html(false), ClonedCells(tpl, c.second)) << c.name;
    for (unsigned i = 0; i < row.children_count(); ++i) {
      EXPECT_EQ(doc.GetElementByUID(row.child(i).uid()), row.child(i)) << c.name;
      EXPECT_FALSE(doc.GetElementByUID(oldUids[i])) << c.name << ", old cell " << i;
    }
    EXPECT_EQ(row.child(0).parent(), row) << c.name;
    EXPECT_GT(row.get_location().height(), 0) << c.name;
  }
  // a cell something else holds stays as it was: the row made next clones afresh
  Document doc;
  doc.LoadHtmlW(L"<table id=list class=listview></table><table hidden><tr id=tpl><td>-</td><td></td></tr></table>");
  element tpl = doc.root().find_first(L"#tpl"), list = doc.root().find_first(L"#list");
  element row = tpl.clone_without_kids(std::make_unique<CellsInOneCall>(tpl, Texts{L"a", L"b"}));
  list.append(row);
  const element held = row.child(1);
  row.detach();
  std::unique_ptr<dom::kid_maker> maker = std::make_unique<CellsInOneCall>(tpl, Texts{L"c", L"d"});
  ASSERT_TRUE(dom::reuse_without_kids(row, tpl, maker, {}));
  list.append(row);
  EXPECT_EQ(row.html(false), L"<td>c</td><td>d</td>");
  EXPECT_EQ(held.html(), L"<td>b</td>");
  EXPECT_FALSE(held.parent());
  EXPECT_NE(row.child(1), held);
}

// The rows a row window makes are laid out where they stand when they come out as big as
// their placeholders; any other size moves what follows. Either way the boxes are those
// a layout of the whole page makes.
TEST(HtmlWaitingKids, RowsMadeInViewLieWhereAWholeLayoutPutsThem) {
  struct Case {
    const char* name;
    const wchar_t* cells;  // style of the cells the rows make
    bool moves;            // whether the rows below the window move
  };
  const Case cases[] = {
      {"as high as the rows before", L"height: 20px", false},
      {"higher", L"height: 35px", true},
      {"wider than the table", L"height: 20px; width: 900px", false},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.LoadHtmlW(std::wstring(L"<style>table.listview { height: 100px } td { height: 20px } td.made { ") +
                  c.cells + L" }</style><table id=now class=listview></table><table id=later class=listview>"
                  L"</table><table hidden><tr id=tpl><td class=made field=a><td class=made field=b></tr></table>");
    element tpl = doc.root().find_first(L"#tpl");
    element now = doc.root().find_first(L"#now"), later = doc.root().find_first(L"#later");
    for (int i = 0; i < 3; ++i) now.append(element::create(doc, L"tr")), now.child(unsigned(i)).append(element::create(doc, L"td", L"x"));
    int made = 0;
    for (int i = 0; i < 40; ++i) later.append(tpl.clone_without_kids(std::make_unique<CellsOf>(tpl, i, &made)));
    const int before = later.child(39).get_location().top;
    const RowWindow w = later.row_window();
    ASSERT_GT(w.end, w.first) << c.name;
    EXPECT_GE(made, int(w.end - w.first)) << c.name;  // rows made higher leave fewer in view
    std::vector<Rect> seen;
    for (unsigned r = 0; r < later.children_count(); ++r) seen.push_back(later.child(r).get_location());
    const Rect table = later.get_location();
    EXPECT_EQ(seen.back().top != before, c.moves) << c.name;
    doc.root().find_first(L"#tpl").clear_location();  // the next read lays the page out anew
    for (unsigned r = 0; r < later.children_count(); ++r) {
      const Rect x = later.child(r).get_location();
      EXPECT_TRUE(x.top == seen[r].top && x.bottom == seen[r].bottom && x.left == seen[r].left &&
                  x.right == seen[r].right)
          << c.name << ", row " << r;
    }
    EXPECT_EQ(later.get_location().bottom, table.bottom) << c.name;
    EXPECT_EQ(later.row_window(), w) << c.name;
  }
}

// Cells made from one template under rows of several classes take the boxes their own
// row, place, state, emptiness and later writes give them, as cells parsed one by one do;
// rows of a few cells and of as many as a wide list has, the parsed ones with a text
// between their cells.
TEST(HtmlWaitingKids, CellsMadeAlikeTakeTheBoxesOfTheirOwnRow) {
  const std::wstring css =
      L"<style>table.listview { height: 400px } td { height: 20px } tr[flag='1'] > td { padding-left: 7px }"
      L" td:first-child { width: 30px } td:empty { padding-right: 5px } td:current { margin-left: 3px }"
      L" td.x { padding-right: 9px } td[field=c] { width: 41px } td.n { width: 1px }</style>";
  struct Maker : dom::kid_maker {
    Maker(element tpl, int row, unsigned cols) : tpl(std::move(tpl)), row(row), cols(cols) {}
    void make(const element& e) override {
      // every third row leaves its second cell empty
      const std::wstring a = std::to_wstring(row), b = row % 3 == 2 ? L"" : L"b", c = L"c";
      std::vector<std::wstring_view> texts(cols);
      texts[0] = a, texts[1] = b, texts[2] = c;
      dom::append_kid_clones(e, tpl, true, texts);
    }
    bool may_hold(std::wstring_view tag, std::wstring_view attr) const override {
      return tag.empty() ? attr == L"field" : tag == L"td";
    }
    element tpl;
    int row;
    unsigned cols;
  };
  constexpr int kRows = 12;
  auto flag = [](int i) { return i % 4 == 1 || i % 4 == 2; };
  for (const unsigned cols : {4u, 40u, 70u}) {
    std::wstring more, parsed_more;
    for (unsigned c = 4; c < cols; ++c) more += L"<td class=n>t", parsed_more += L" <td o=1 class=n>t";
    Document made;
    made.LoadHtmlW(css + L"<table id=t class=listview></table><table hidden><tr id=tpl><td field=a><td field=b>"
                         L"<td field=c><td>t" +
                   more + L"</tr></table>");
    element tpl = made.root().find_first(L"#tpl"), list = made.root().find_first(L"#t");
    for (int i = 0; i < kRows; ++i) {
      element r = tpl.clone_without_kids(std::make_unique<Maker>(tpl, i, cols));
      r.remove_attribute(L"id");
      if (flag(i)) r.set_attribute(L"flag", L"1");
      list.append(r);
    }
    // the same rows parsed, each cell with attributes of its own
    std::wstring html = css + L"<table id=t class=listview>";
    for (int i = 0; i < kRows; ++i)
      html += std::wstring(L"<tr") + (flag(i) ? L" flag=1" : L"") + L"><td o=1 field=a>" + std::to_wstring(i) +
              L"<td o=1 field=b>" + (i % 3 == 2 ? L"" : L"b") + L"<td o=1 field=c>c<td o=1>t" + parsed_more +
              L"</tr>";
    Document parsed;
    parsed.LoadHtmlW(html + L"</table>");
    element other = parsed.root().find_first(L"#t");
    auto same = [&](const char* when) {
      ASSERT_EQ(other.child(0).children_count(), cols) << when;
      for (unsigned r = 0; r < kRows; ++r)
        for (unsigned c = 0; c < cols; ++c) {
          const Rect x = list.child(r).child(c).get_location(), y = other.child(r).child(c).get_location();
          const Rect xc = list.child(r).child(c).get_box(CONTENT_BOX, SELF_COORDS);
          const Rect yc = other.child(r).child(c).get_box(CONTENT_BOX, SELF_COORDS);
          EXPECT_TRUE(x.left == y.left && x.right == y.right && x.top == y.top && x.bottom == y.bottom &&
                      xc.left == yc.left && xc.right == yc.right)
              << when << ", " << cols << " cells: row " << r << ", cell " << c;
        }
    };
    ASSERT_EQ(list.row_window().end, unsigned(kRows));
    same("made in view");
    // the fixture tells the cases apart: an empty cell and a flagged row's cell differ from
    // the cell made before them from the same template cell
    auto content = [&](unsigned r, unsigned c) { return list.child(r).child(c).get_box(CONTENT_BOX, SELF_COORDS); };
    EXPECT_EQ(content(1, 1).right - content(2, 1).right, 5) << cols;
    EXPECT_EQ(content(1, 2).left - content(0, 2).left, 7) << cols;
    // a state and an own write set two cells apart from the others of their class
    for (element* l : {&list, &other}) {
      l->child(4).child(1).set_state(STATE_CURRENT);
      l->child(5).child(0).set_attribute(L"class", L"x");
    }
    same("after a state and a write");
  }
}


// Rows made from a template and then given data names can have a row's property only
// where a rule that can give it (itself, or a style set that can) reads one of those
// names, anywhere in its selector; a rule that reads them for another property, such
// as a cell's colour, does not count; the template's own shape still does.
TEST(HtmlRowData, RowsMayHaveAPropertyWhereARuleGivingItReadsTheirNames) {
  const struct {
    const char* name;
    const wchar_t* css;
    bool behavior, after_bind;
  } cases[] = {
      {"a colour rule reads the flag", L"tr[data-flag='1'] > td:first-child { color: red }", false, false},
      {"a hook rule reads it", L"tr[data-flag='1'] { -after-bind: h }", false, true},
      {"a cell's behavior reads it", L"tr[data-flag='1'] > td { behavior: b }", true, false},
      {"the row after a flagged one", L"tr[data-flag='1'] + tr { -after-bind: h }", false, true},
      {"rows without the flag", L"tr:not([data-flag='1']) { behavior: b }", true, false},
      {"a style set given by the flag", L"tr[data-flag='1'] { style-set: s } @set s { :root { behavior: b } }", true,
       true},
      {"a style set's rule reads it", L"@set s { tr[data-flag='1'] { -after-bind: h } } table { style-set: s }",
       false, true},
      {"a name no row is given", L"tr[data-other='1'] { behavior: b; -after-bind: h }", false, false},
      {"the template's class, the flag for colour", L"tr.r { -after-bind: h } tr[data-flag='1'] td { color: red }",
       false, true},
  };
  const dom::attribute_key names[] = {dom::attribute_key(L"rec_id"), dom::attribute_key(L"data-flag")};
  const std::wstring behavior = L"behavior", after_bind = L"-after-bind";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    doc.LoadHtmlW(L"<style>" + std::wstring(c.css) + L"</style><table id=t></table>"
                  L"<table hidden><tr id=tpl class=r><td field=a><td field=b></tr></table>");
    const element tpl = doc.root().find_first(L"#tpl");
    EXPECT_EQ(dom::rows_may_have(tpl, names, behavior), c.behavior);
    EXPECT_EQ(dom::rows_may_have(tpl, names, after_bind), c.after_bind);
  }
}

// Data written to a list's rows as a fill writes it (by key, the same names on every
// row, what each touches asked once for all of them) shows and is found as on the same
// rows parsed with those attributes: whether or not a rule reads the names, written
// before the rows were styled, after they were laid out as placeholders or after they
// were shown, a sheet added after the names were written and asked about, a sibling
// rule, an id rule, a lookup index built before the writes; rows of two names and rows
// of tens, the names read among them.
TEST(HtmlRowData, WrittenNamesShowAndAreFoundAsOnAParsedPage) {
  struct Maker : dom::kid_maker {
    Maker(element tpl, int row) : tpl(std::move(tpl)), row(row) {}
    void make(const element& e) override {
      const std::wstring a = std::to_wstring(row);
      const std::wstring_view texts[] = {a, L"b"};
      dom::append_kid_clones(e, tpl, true, texts);
    }
    bool may_hold(std::wstring_view tag, std::wstring_view attr) const override {
      return tag.empty() ? attr == L"field" : tag == L"td";
    }
    element tpl;
    int row;
  };
  const struct {
    const char* name;
    const wchar_t* css;
    const char* later;  // appended after the first writes
  } cases[] = {
      {"a rule reads the flag", L"tr[data-flag='1'] > td:first-child { padding-left: 7px; behavior: ~flagged }"
                                L" tr[data-flag='1'] { height: 14px }", nullptr},
      {"no rule reads them", L"td { padding-left: 2px }", nullptr},
      {"a sheet that reads the flag comes later", L"td { padding-left: 2px }",
       "tr[data-flag='1'] > td { padding-left: 7px; behavior: ~flagged } tr[data-flag='1'] { height: 14px }"},
      {"a rule on the row after a flagged one", L"tr[data-flag='1'] + tr > td { padding-left: 5px; behavior: ~next }",
       nullptr},
      {"an id rule and the flag's", L"#r7 > td { padding-left: 9px; behavior: ~seven } tr[data-flag='1'] > td"
                                    L" { behavior: ~flagged }", nullptr},
  };
  enum When { kBeforeStyled, kAfterLaidOut, kAfterShown };
  constexpr int kRows = 50;  // more rows than a lookup walks before it takes the index, all in view
  const dom::attribute_key no(L"data-no"), flag(L"data-flag");
  // the names long rows carry before those two: an id and names no rule reads
  std::vector<dom::attribute_key> pads;
  for (int k = 0; k < 10; ++k) pads.emplace_back(k == 5 ? std::wstring(L"id") : L"data-p" + std::to_wstring(k));
  auto pad_value = [](int k, int i) { return k == 5 ? L"r" + std::to_wstring(i) : std::wstring(L"x"); };
  auto flagged = [](int i, bool second) { return (second ? i % 3 == 2 : i % 3 == 1) ? L"1" : L"0"; };
  for (const auto& c : cases)
    for (const int shape : {0, 1, 2})  // short rows by key alone, then with the names' uses; long rows
    for (When when : {kBeforeStyled, kAfterLaidOut, kAfterShown}) {
      const bool long_rows = shape == 2, with_uses = shape != 0;
      SCOPED_TRACE(std::string(c.name) + (long_rows ? ", long rows" : with_uses ? ", short rows" : ", by key") +
                   ", second writes " +
                   (when == kBeforeStyled ? "before any style" : when == kAfterLaidOut ? "after layout" : "after shown"));
      const unsigned pad = long_rows ? unsigned(pads.size()) : 0;
      dom::name_uses uses(pad + 2);  // the pads, then data-no and data-flag
      auto append = [&](const element& row, const dom::attribute_key& name, std::wstring_view value, unsigned i) {
        if (with_uses)
          dom::append_new_attribute(row, name, value, uses, i);
        else
          dom::append_new_attribute(row, name, value);
      };
      auto set_at = [&](const element& row, unsigned at, const dom::attribute_key& name, std::wstring_view value) {
        if (with_uses)
          dom::set_attribute_at(row, at, name, value, uses, at);
        else
          dom::set_attribute_at(row, at, name, value);
      };
      auto write_pads = [&](const element& row, int i) {
        for (unsigned k = 0; k < pad; ++k) append(row, pads[k], pad_value(int(k), i), k);
      };
      auto pad_text = [&](int i) {
        std::wstring t;
        for (unsigned k = 0; k < pad; ++k) t += L" " + pads[k].str() + L"=" + pad_value(int(k), i);
        return t;
      };
      const std::wstring head = L"<style>table.listview { height: 2000px } td { height: 10px } " +
                                std::wstring(c.css) + L"</style>";
      Document made;
      made.LoadHtmlW(head + L"<table id=t class=listview></table><table hidden><tr id=tpl><td field=a><td field=b>"
                            L"</tr></table>");
      element tpl = made.root().find_first(L"#tpl"), list = made.root().find_first(L"#t");
      std::vector<element> rows;
      for (int i = 0; i < kRows; ++i) {
        rows.push_back(tpl.clone_without_kids(std::make_unique<Maker>(tpl, i)));
        rows.back().remove_attribute(L"id");
        list.append(rows.back());
        write_pads(rows.back(), i);
        append(rows.back(), no, std::to_wstring(i), pad);
        append(rows.back(), flag, flagged(i, false), pad + 1);
      }
      // the index of the name is built (at the second lookup) before the second writes
      for (int twice = 0; twice < 2; ++twice) {
        ASSERT_EQ(made.root().find_first(L"[data-no='3']"), rows[3]);
        // past what a lookup walks first (the rows' cells not made yet): this one takes the index
        ASSERT_EQ(made.root().find_first(L"[data-no='" + std::to_wstring(kRows - 1) + L"']"), rows[kRows - 1]);
      }
      if (when == kAfterLaidOut) (void)list.get_location();
      if (when == kAfterShown) {
        ASSERT_EQ(list.row_window().end, unsigned(kRows));
      }
      if (c.later) {
        made.AppendStyleSheet(c.later);
        // the rows styled by the sheet now in force before the second writes
        if (when != kBeforeStyled)
          for (const element& row : rows) (void)row.get_style_attribute(L"height");
      }
      for (int i = 0; i < kRows; ++i) {
        set_at(rows[size_t(i)], pad, no, std::to_wstring(i + 100));
        set_at(rows[size_t(i)], pad + 1, flag, flagged(i, true));
      }
      // the last row's new and old number by the index, before the layout makes the rows'
      // cells: so many appends have the index built again, which would hide a stale one
      EXPECT_EQ(made.root().find_first(L"[data-no='" + std::to_wstring(kRows + 99) + L"']"), rows[kRows - 1]);
      EXPECT_FALSE(made.root().find_first(L"[data-no='" + std::to_wstring(kRows - 1) + L"']"));
      // the same rows parsed; with_first: a row 99 flagged in front of them
      auto parse = [&](Document& parsed, bool with_first) {
        std::wstring html = head + (c.later ? L"<style>" + qv::Utf8ToWide(c.later) + L"</style>" : L"") +
                            L"<table id=t class=listview>";
        if (with_first) html += L"<tr" + pad_text(-1) + L" data-no=99 data-flag=1><td field=a>-1<td field=b>b</tr>";
        for (int i = 0; i < kRows; ++i)
          html += L"<tr" + pad_text(i) + L" data-no=" + std::to_wstring(i + 100) + L" data-flag=" + flagged(i, true) +
                  L"><td field=a>" + std::to_wstring(i) + L"<td field=b>b</tr>";
        parsed.LoadHtmlW(html + L"</table>");
        return parsed.root().find_first(L"#t");
      };
      Document parsed;
      element other = parse(parsed, false);
      ASSERT_EQ(list.row_window().end, unsigned(kRows));
      auto same = [](const element& x, const element& y) {
        const Rect a = x.get_location(), b = y.get_location();
        return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
               x.behaviors() == y.behaviors() &&
               x.get_style_attribute(L"padding-left") == y.get_style_attribute(L"padding-left");
      };
      auto same_rows = [&](const element& other, unsigned from, unsigned end) {
        for (unsigned r = from; r < end; ++r) {
          EXPECT_TRUE(same(list.child(r), other.child(r))) << "row " << r;
          for (unsigned k = 0; k < 2; ++k)
            EXPECT_TRUE(same(list.child(r).child(k), other.child(r).child(k))) << r << "/" << k;
        }
      };
      same_rows(other, 0, kRows);
      for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(made.root().find_first(L"[data-no='103']"), rows[3]);
        EXPECT_FALSE(made.root().find_first(L"[data-no='3']"));
      }
      std::vector<unsigned> found, want;
      for (const element& e : made.root().select_all(L"tr[data-flag='1']")) found.push_back(e.index());
      for (const element& e : parsed.root().select_all(L"tr[data-flag='1']")) want.push_back(e.index());
      EXPECT_EQ(found, want);
      EXPECT_FALSE(want.empty());
      // a row put in front, flagged after the row behind it was styled
      element first = tpl.clone_without_kids(std::make_unique<Maker>(tpl, -1));
      first.remove_attribute(L"id");
      list.insert(first, 0);
      write_pads(first, -1);
      append(first, no, L"99", pad);
      append(first, flag, L"0", pad + 1);
      (void)list.child(1).child(0).get_style_attribute(L"padding-left");
      (void)list.child(1).child(0).behaviors();
      set_at(first, pad + 1, flag, L"1");
      Document parsed_first;
      const element with_first = parse(parsed_first, true);
      ASSERT_EQ(list.row_window().end, unsigned(kRows + 1));
      same_rows(with_first, 0, 3);
    }
}

// Row data no rule reads can wait in its tail: every read of the row (a value by name or
// place, a search, a copy, the markup, a sheet that reads the name later) finds what
// writing it would have left, a write or removal before that read wins over the tail,
// and the tail goes with the last row that waits for it.
// A row's data left waiting in one run of names: after what the row held (its
// template's own, shared until then), in order, each given by the tail when read.
TEST(HtmlRowData, NamesLeftWaitingInOneRunReadAsWritten) {
  struct Tail : dom::attr_tail {
    void each(unsigned row, const std::function<void(const std::wstring*, std::wstring_view)>& put) const override {
      for (const wchar_t* n : {L"data-a", L"data-b", L"data-c"})
        put(dom::attribute_key(n).stored(), std::wstring(n + 5) + std::to_wstring(row));
    }
  };
  const dom::attribute_key names[] = {dom::attribute_key(L"data-a"), dom::attribute_key(L"data-b"),
                                      dom::attribute_key(L"data-c")};
  Document doc;
  doc.LoadHtmlW(L"<table id=t class=listview></table><table hidden><tr id=tpl class=r><td>x</tr></table>");
  const element tpl = doc.root().find_first(L"#tpl"), list = doc.root().find_first(L"#t");
  tpl.remove_attribute(L"id");
  auto* tail = new Tail;
  std::vector<element> rows;
  for (unsigned i = 0; i < 3; ++i) {
    element row = tpl.clone();  // the template's block, shared
    list.append(row);
    if (i == 1) row.reserve_attributes(3);
    // the run alone, split in two, and after a written value
    if (i == 0) dom::append_waiting_attributes(row, names, 3);
    if (i == 1) dom::append_waiting_attributes(row, names, 1), dom::append_waiting_attributes(row, names + 1, 2);
    if (i == 2) row.set_attribute(L"rec_id", L"7"), dom::append_waiting_attributes(row, names, 3);
    dom::set_attribute_tail(row, tail, i);
    rows.push_back(row);
  }
  EXPECT_EQ(tpl.attribute_count(), 1u) << "the template keeps its own block";
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const unsigned from = i == 2 ? 2 : 1;
    ASSERT_EQ(rows[i].attribute_count(), from + 3);
    EXPECT_EQ(rows[i].attribute_name(0), L"class");
    for (unsigned k = 0; k < 3; ++k) {
      EXPECT_EQ(rows[i].attribute_name(from + k), names[k].str());
      EXPECT_EQ(rows[i].get_attribute(names[k].str(), L"?"), std::wstring(1, L"abc"[k]) + std::to_wstring(i));
    }
  }
  EXPECT_EQ(rows[2].get_attribute(L"rec_id", L""), L"7");
  EXPECT_EQ(rows[0].get_attribute(L"class", L""), L"r");
}

TEST(HtmlRowData, WaitingValuesReadAsWritten) {
  struct Tail : dom::attr_tail {
    Tail(int* alive, int* asked, bool throws) : alive(alive), asked(asked), throws(throws) { ++*alive; }
    ~Tail() override { --*alive; }
    void each(unsigned row, const std::function<void(const std::wstring*, std::wstring_view)>& put) const override {
      ++*asked;
      if (throws) throw std::runtime_error("the reply is gone");
      put(dom::attribute_key(L"data-a").stored(), L"a" + std::to_wstring(row));
      put(dom::attribute_key(L"data-b").stored(), row == 1 ? L"" : L"b" + std::to_wstring(row));
    }
    int *alive, *asked;
    bool throws;
  };
  const dom::attribute_key rec(L"rec_id"), a(L"data-a"), flag(L"data-flag"), b(L"data-b");
  const struct {
    const char* name;
    std::function<void(const std::vector<element>&, Document&)> read;
    int asked;  // rows whose values came from the tail; -1: those the sheet styles
  } cases[] = {
      {"count and names alone", [](const std::vector<element>& r, Document&) {
         ASSERT_EQ(r[2].attribute_count(), 4u);
         EXPECT_EQ(r[2].attribute_name(1), L"data-a");
         EXPECT_EQ(r[2].attribute_name(3), L"data-b");
         EXPECT_EQ(r[2].get_attribute(L"rec_id", L""), L"2");
         EXPECT_EQ(r[2].get_attribute(L"data-flag", L""), L"1");
       }, 0},
      {"a value by name, twice", [](const std::vector<element>& r, Document&) {
         EXPECT_EQ(r[2].get_attribute(L"data-b", L"?"), L"b2");
         EXPECT_STREQ(r[2].get_attribute(L"data-a"), L"a2");
         EXPECT_TRUE(r[1].has_attribute(L"data-b"));
         EXPECT_EQ(r[1].get_attribute(L"data-b", L"?"), L"");
       }, 2},
      {"a value by place", [](const std::vector<element>& r, Document&) {
         EXPECT_EQ(r[3].attribute_value(1), L"a3");
         EXPECT_EQ(r[3].attribute_value(3), L"b3");
       }, 1},
      {"a search by a waiting value", [](const std::vector<element>& r, Document& d) {
         EXPECT_EQ(d.root().find_first(L"tr[data-a='a3']"), r[3]);
         EXPECT_EQ(d.root().select_all(L"tr[data-b]").size(), r.size());
       }, 5},
      {"a copy and the markup", [](const std::vector<element>& r, Document&) {
         const element copy = r[4].clone();
         EXPECT_EQ(copy.get_attribute(L"data-a", L""), L"a4");
         EXPECT_NE(r[0].html().find(L"data-b=\"b0\""), std::wstring::npos) << r[0].html();
       }, 2},
      {"written and removed before a read", [](const std::vector<element>& r, Document&) {
         r[2].set_attribute(L"data-a", L"mine");
         r[3].remove_attribute(L"data-b");
         r[3].set_attribute(L"data-c", L"c");
         EXPECT_EQ(r[2].get_attribute(L"data-a", L""), L"mine");
         EXPECT_EQ(r[2].get_attribute(L"data-b", L""), L"b2");
         EXPECT_FALSE(r[3].has_attribute(L"data-b"));
         EXPECT_EQ(r[3].get_attribute(L"data-a", L""), L"a3");
         EXPECT_EQ(r[3].attribute_count(), 4u);
       }, 2},
      {"a sheet read it later", [](const std::vector<element>& r, Document& d) {
         d.AppendStyleSheet("tr[data-a='a2'] > td { padding-left: 7px }");
         EXPECT_EQ(r[2].child(0).get_style_attribute(L"padding-left"), L"7px");
         EXPECT_NE(r[1].child(0).get_style_attribute(L"padding-left"), L"7px");
       }, -1},
  };
  for (const bool throws : {false, true})
    for (const auto& c : cases) {
      if (throws && c.asked == 0) continue;
      SCOPED_TRACE(std::string(c.name) + (throws ? ", the tail fails" : ""));
      int alive = 0, asked = 0, alive2 = 0, asked2 = 0;
      {
        Document doc;
        doc.LoadHtmlW(L"<style>tr[data-flag='1'] > td { color: red }</style><table id=t class=listview></table>"
                      L"<table hidden><tr id=tpl><td>x<td>y</tr></table>");
        const element tpl = doc.root().find_first(L"#tpl"), list = doc.root().find_first(L"#t");
        dom::name_uses uses(4);
        const element probe = tpl.clone();
        EXPECT_FALSE(dom::attribute_can_wait(probe, rec, uses, 0));   // no data
        EXPECT_TRUE(dom::attribute_can_wait(probe, a, uses, 1));
        EXPECT_FALSE(dom::attribute_can_wait(probe, flag, uses, 2));  // a rule reads it
        auto* tail = new Tail(&alive, &asked, throws);
        std::vector<element> rows;
        for (unsigned i = 0; i < 5; ++i) {
          element row = tpl.clone();
          row.remove_attribute(L"id");
          list.append(row);
          dom::append_new_attribute(row, rec, std::to_wstring(i), uses, 0);
          dom::append_waiting_attributes(row, &a, 1);
          dom::append_new_attribute(row, flag, i == 2 ? L"1" : L"0", uses, 2);
          dom::append_waiting_attributes(row, &b, 1);
          dom::set_attribute_tail(row, tail, i);
          rows.push_back(row);
        }
        EXPECT_EQ(rows[2].child(0).get_style_attribute(L"color"), L"red");
        EXPECT_EQ(asked, 0) << "styling reads no waiting value";
        if (throws) {
          // what the tail could not give reads as empty, and nothing else is lost
          EXPECT_EQ(rows[2].get_attribute(L"data-a", L"?"), L"");
          EXPECT_EQ(rows[2].get_attribute(L"rec_id", L""), L"2");
          EXPECT_EQ(rows[2].attribute_count(), 4u);
          continue;
        }
        c.read(rows, doc);
        if (c.asked >= 0)
          EXPECT_EQ(asked, c.asked);
        else
          EXPECT_GE(asked, 2);
        // rows given another tail let the first go, which no row waits for then
        auto* next = new Tail(&alive2, &asked2, false);
        for (unsigned i = 0; i < rows.size(); ++i) dom::set_attribute_tail(rows[i], next, i + 10);
        EXPECT_EQ(alive, 0);
        const std::wstring last = rows[4].get_attribute(L"data-a", L"");
        EXPECT_EQ(last, asked2 ? L"a14" : L"a4");
        rows.clear();
        EXPECT_EQ(alive2, 1) << "the list's rows still hold it";
      }
      EXPECT_EQ(alive, 0);
      EXPECT_EQ(alive2, 0) << "gone with the page";
    }
}

}  // namespace
