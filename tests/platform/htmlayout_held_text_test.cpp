// A cell written with one text holds it without a text node; whatever reads or changes
// the cell sees what it sees of a cell whose text is a node.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/htmlayout/clone_match.h"
#include "platform/htmlayout/impl.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

const wchar_t kSheet[] =
    L"<style>table { width: 400px } td { height: 20px; width: 30px } td:empty { width: 7px }"
    L" td:first-child { height: 25px } td:nth-child(3) { height: 31px } td:last-child:empty { height: 9px }"
    L" tr:empty { height: 3px }</style>";

using Box = std::array<int, 4>;  // left, top, width, height

Box BoxOf(const element& e) {
  const Rect r = e.get_location();
  return {r.left, r.top, r.width(), r.height()};
}

std::vector<Box> Boxes(const element& row) {
  std::vector<Box> r{BoxOf(row)};
  for (unsigned i = 0; i < row.children_count(); ++i) r.push_back(BoxOf(row.child(i)));
  return r;
}

// What a reader sees of a row: markup, texts, element counts, selector matches, boxes and
// the cell a point of each box hits.
struct Seen {
  std::wstring html;
  std::vector<std::wstring> texts;
  std::vector<unsigned> counts;
  std::vector<bool> empty, third;
  std::vector<std::wstring> found;
  std::vector<Box> boxes;
  std::vector<unsigned> hits;
  bool operator==(const Seen&) const = default;
};

Seen SeenOf(Document& doc, const element& row) {
  Seen s;
  s.html = row.html();
  for (unsigned i = 0; i < row.children_count(); ++i) {
    const element c = row.child(i);
    s.texts.push_back(c.text());
    s.counts.push_back(c.children_count());
    s.empty.push_back(c.test(L"td:empty"));
    s.third.push_back(c.test(L"td:nth-child(3)"));
  }
  for (const element& e : row.select_all(L"td:empty, td > *, td:last-child")) s.found.push_back(e.html());
  s.boxes = Boxes(row);
  for (unsigned i = 0; i < row.children_count(); ++i) {
    const Rect b = row.child(i).get_location();
    const element at = doc.ElementAt(b.left + 1, b.top + 1);
    s.hits.push_back(at.parent() == row ? at.index() : 1000u + at.index());
  }
  return s;
}

bool Holds(const element& cell) {
  return cell.node()->held_text;
}

// Two pages alike: the cells' texts parsed as text nodes, and the same texts written by
// code into empty cells.
struct TwoPages {
  Document parsed, written;
  element p, w;  // the row of each
  explicit TwoPages(const std::vector<std::wstring>& texts) {
    std::wstring cells, empty;
    for (const std::wstring& t : texts) {
      std::wstring escaped;
      for (wchar_t c : t) escaped += c == L'<' ? L"&lt;" : c == L'&' ? L"&amp;" : std::wstring(1, c);
      cells += L"<td>" + escaped + L"</td>";
      empty += L"<td></td>";
    }
    parsed.LoadHtmlW(std::wstring(kSheet) + L"<table><tr id=r>" + cells + L"</tr></table>");
    written.LoadHtmlW(std::wstring(kSheet) + L"<table><tr id=r>" + empty + L"</tr></table>");
    p = parsed.root().find_first(L"#r");
    w = written.root().find_first(L"#r");
    for (unsigned i = 0; i < texts.size(); ++i) w.child(i).set_text(texts[i]);
  }
};

TEST(HtmlHeldText, APageWrittenByCodeReadsAsTheSamePageParsed) {
  TwoPages two({L"甲", L"", L"a<b & c", L"末"});
  EXPECT_TRUE(Holds(two.w.child(0)));
  EXPECT_FALSE(Holds(two.w.child(1)));  // nothing to hold
  EXPECT_FALSE(Holds(two.p.child(0)));  // a parsed text stays a node
  EXPECT_EQ(SeenOf(two.written, two.w), SeenOf(two.parsed, two.p));
  EXPECT_EQ(two.w.html(), L"<tr id=\"r\"><td>甲</td><td></td><td>a&lt;b &amp; c</td><td>末</td></tr>");
  EXPECT_EQ(two.w.text(), L"甲a<b & c末");
  // every read above left the texts held: none of them walks nodes
  EXPECT_TRUE(Holds(two.w.child(0)) && Holds(two.w.child(2)) && Holds(two.w.child(3)));
  // script and style elements' texts are written as they are
  Document doc;
  doc.LoadHtmlW(L"<div id=d><script></script></div>");
  element script = doc.root().find_first(L"script");
  script.set_text(L"if (a < b && c) {}");
  EXPECT_TRUE(Holds(script));
  EXPECT_EQ(doc.root().find_first(L"#d").html(false), L"<script>if (a < b && c) {}</script>");
}

// Each change done to a cell holding its text and to the same cell with a text node:
// both rows read alike after it, and again after a second change.
TEST(HtmlHeldText, ChangesToAHeldTextActAsOnATextNode) {
  struct Case {
    const char* name;
    std::function<void(const element&)> change;
    bool held_after;  // the written cell still holds a text
  } cases[] = {
      {"a walk of its nodes", [](const element& c) { (void)c.node()->kids(); }, false},
      {"new text", [](const element& c) { c.set_text(L"乙乙乙乙乙乙乙乙乙乙乙乙"); }, true},
      {"emptied", [](const element& c) { c.set_text(L""); }, false},
      {"cleared", [](const element& c) { c.clear_children(); }, false},
      {"a value", [](const element& c) { c.set_value(json::value(L"12.50")); }, true},
      {"markup", [](const element& c) { c.set_html(L"<b>x</b>y"); }, false},
      {"an element after it", [](const element& c) { c.append(element::create(*c.document(), L"i", L"y")); },
       false},
      {"an element before it",
       [](const element& c) { c.insert(element::create(*c.document(), L"i", L"y"), 0); }, false},
      {"moved to another row", [](const element& c) { c.parent().parent().child(1).append(c); }, true},
      {"a clone appended", [](const element& c) { c.parent().append(c.clone()); }, true},
  };
  for (const Case& c : cases) {
    TwoPages two({L"甲", L"乙", L"丙"});
    for (Document* d : {&two.parsed, &two.written}) {
      element table = d->root().find_first(L"table");
      table.append(element::create(*d, L"tr"));
    }
    c.change(two.p.child(1));
    c.change(two.w.child(1));
    EXPECT_EQ(Holds(two.w.child(1)), c.held_after) << c.name;
    EXPECT_EQ(SeenOf(two.written, two.w), SeenOf(two.parsed, two.p)) << c.name;
    const element pt = two.parsed.root().find_first(L"table"), wt = two.written.root().find_first(L"table");
    EXPECT_EQ(wt.html(), pt.html()) << c.name;
    EXPECT_EQ(SeenOf(two.written, wt.child(1)), SeenOf(two.parsed, pt.child(1))) << c.name;
    // and a second change on top of the first
    for (const element& row : {two.p, two.w}) row.child(1).set_text(L"丁");
    EXPECT_EQ(SeenOf(two.written, two.w), SeenOf(two.parsed, two.p)) << c.name << ", written again";
  }
  // a node made by a walk is the cell's one kid, found by its uid, and keeps its text
  TwoPages two({L"甲"});
  const element cell = two.w.child(0);
  htmlayout::dom::Node* text = cell.node()->kids()[0];
  EXPECT_TRUE(text->text_node);
  EXPECT_EQ(text->parent, cell.node());
  EXPECT_EQ(text->text.view(), L"甲");
  EXPECT_EQ(cell.node()->doc->nodes.find(text->uid), text);
  EXPECT_EQ(cell.html(), L"<td>甲</td>");
}

// A clone of a row holding its texts holds them too, apart from the row it came from;
// rows taken back as clones of a template read as fresh clones of it.
TEST(HtmlHeldText, ClonedAndReusedRowsReadAsFreshClones) {
  Document doc;
  doc.LoadHtmlW(
      std::wstring(kSheet) +
      L"<table id=t></table><table hidden><tr id=tpl><td>-</td><td></td><td><b>k</b></td></tr></table>");
  element t = doc.root().find_first(L"#t"), tpl = doc.root().find_first(L"#tpl");
  element row = tpl.clone();
  t.append(row);
  row.child(0).set_text(L"甲");
  row.child(1).set_text(L"乙");
  element copy = row.clone();
  t.append(copy);
  EXPECT_FALSE(Holds(copy.child(0)));  // the template's text node took the text in place
  EXPECT_TRUE(Holds(copy.child(1)));
  copy.child(0).set_text(L"丙");
  copy.child(1).set_text(L"丁");
  EXPECT_EQ(row.child(0).text(), L"甲");
  EXPECT_EQ(row.child(1).text(), L"乙");
  EXPECT_EQ(copy.html(), L"<tr id=\"tpl\"><td>丙</td><td>丁</td><td><b>k</b></td></tr>");
  // a cell written with the template's own text is what a clone would be
  element same = tpl.clone();
  t.append(same);
  same.child(0).set_text(L"");
  same.child(0).set_text(L"-");
  EXPECT_TRUE(Holds(same.child(0)));
  EXPECT_TRUE(htmlayout::dom::same_as_clone_of(same, tpl, {}));
  same.child(0).set_text(L"+");
  EXPECT_FALSE(htmlayout::dom::same_as_clone_of(same, tpl, {}));
  element fresh = tpl.clone();
  t.append(fresh);
  const Seen want = SeenOf(doc, fresh);
  // taken back as held, as emptied, and after a walk made the nodes
  const std::function<void(const element&)> before[] = {
      [](const element&) {},
      [](const element& r) { r.child(0).set_text(L""); },
      // held where t has a text
      [](const element& r) { r.child(0).set_text(L""), r.child(0).set_text(L"戊"); },
      [](const element& r) { (void)r.child(1).node()->kids(); },
  };
  for (size_t i = 0; i < std::size(before); ++i) {
    before[i](row);
    row.detach();
    ASSERT_TRUE(row.reuse_as_clone_of(tpl)) << i;
    t.insert(row, fresh.index());
    Seen got = SeenOf(doc, row), exp = want;
    // the rows stand in different places: their boxes' sizes and the cells hit are compared
    for (Seen* s : {&got, &exp}) {
      for (Box& b : s->boxes) b[0] = b[1] = 0;
      s->hits.clear();
    }
    EXPECT_EQ(got, exp) << i;
    row.child(0).set_text(L"甲");
    row.child(1).set_text(L"乙");
    EXPECT_EQ(row.child(0).text(), L"甲") << i;
    EXPECT_EQ(row.child(1).html(), L"<td>乙</td>") << i;
  }
}

// Cells given the same short text down a column share one block, though the texts
// written once (a row's number) come between; a write to one of them leaves the others'.
TEST(HtmlHeldText, CellsOfAColumnShareTheTextsTheyRepeat) {
  Document doc;
  doc.LoadHtmlW(std::wstring(kSheet) + L"<table id=t><tr id=tpl><td><td><td></tr></table>");
  element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl");
  const std::wstring repeated[] = {L"已审核", L"编辑中", L"2026-12-10 10:11:12", L"仓库1", L"仓库2"};
  std::vector<element> rows;
  for (int i = 0; i < 300; ++i) {
    element r = tpl.clone();
    t.append(r);
    r.child(0).set_text(L"CK" + std::to_wstring(100000 + i));
    r.child(1).set_text(repeated[i % 5]);
    r.child(2).set_text(repeated[(i / 5) % 5]);
    rows.push_back(r);
  }
  size_t shared = 0, cells = 0;
  for (size_t i = 5; i < rows.size(); ++i)
    for (unsigned c : {1u, 2u}) {
      const element cell = rows[i].child(c);
      const element first = rows[c == 1 ? i % 5 : (i / 5) % 5 * 5].child(c);
      ASSERT_TRUE(Holds(cell));
      ASSERT_EQ(cell.text(), first.text());
      ++cells;
      shared += cell.node()->text.shares_with(first.node()->text);
    }
  // a text put out of its slots by others is held anew, and shared from there on
  EXPECT_GE(shared * 10, cells * 9) << shared << " of " << cells;
  rows[5].child(1).set_text(L"改");
  EXPECT_EQ(rows[5].child(1).text(), L"改");
  EXPECT_EQ(rows[0].child(1).text(), L"已审核");
  EXPECT_EQ(rows[10].child(1).text(), L"已审核");
  EXPECT_TRUE(rows[10].child(1).node()->text.shares_with(rows[0].child(1).node()->text));
}

}  // namespace
