#include "app/elements/template_lines.h"
#include "app/elements/waiting_figures.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

// A template with plain cells, edits inside cells, a nested wrapper and a field that
// occurs twice (the first one counts, as a search of the line finds it).
const char* kPage = R"(<html><body>
<table id="templ"><tr>
  <td field="Code"></td>
  <td><input type="text" field="Count" value="1"></td>
  <td><div><span field="Name"></span></div><span field="Code">second</span></td>
  <td><input type="text" field="Remark"></td>
  <td field="Skip" not_bind><span field="Inner"></span><i></i><b field=""></b></td>
</tr></table>
<table id="list"></table>
</body></html>)";

class TemplateLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { doc.LoadHtml(kPage); }
  element Templ() { return doc.root().find_first(L"#templ tr"); }
  Document doc;
};

TEST_F(TemplateLinesTest, ALineMadeFromTheTemplateGivesTheCellsASearchWouldFind) {
  const TemplateLines lines(Templ());
  const element list = doc.root().find_first(L"#list");
  for (bool joined : {false, true}) {
    const element line = lines.Make();
    ASSERT_TRUE(line);
    if (joined) list.append(line);
    for (const wchar_t* field : {L"Code", L"Count", L"Name", L"Remark"}) {
      const element searched = line.find_first(std::wstring(L"[field='") + field + L"']");
      EXPECT_EQ(lines.Cell(line, field), searched) << field << " joined=" << joined;
      EXPECT_EQ(lines.Placed(line, field), searched) << field;
      EXPECT_EQ(lines.Cell(line, lines.FieldOf(field)), searched) << field;
      EXPECT_EQ(lines.Placed(line, lines.FieldOf(field)), searched) << field;
    }
    EXPECT_FALSE(lines.Cell(line, L"Missing"));
    EXPECT_FALSE(lines.Cell(line, lines.FieldOf(L"Missing")));
    EXPECT_FALSE(lines.Cell(element(), L"Code"));
  }
}

TEST_F(TemplateLinesTest, ALineChangedSinceItWasMadeIsSearchedNotTakenByPosition) {
  const TemplateLines lines(Templ());
  const element line = lines.Make();
  // The count's cell now holds another edit first: its place shows no count any more.
  const element moved = line.child(1).child(0);
  moved.set_attribute(L"field", L"Other");
  const element count = element::create(doc, L"input");
  count.set_attribute(L"field", L"Count");
  line.child(3).append(count);
  EXPECT_FALSE(lines.Placed(line, L"Count"));
  EXPECT_EQ(lines.Cell(line, L"Count"), count);
  EXPECT_EQ(lines.Cell(line, lines.FieldOf(L"Count")), count);
  EXPECT_FALSE(lines.Placed(line, lines.FieldOf(L"Count")));
  // A line of another shape altogether.
  const element bare = element::create(doc, L"tr");
  const element code = element::create(doc, L"td");
  code.set_attribute(L"field", L"Code");
  bare.append(code);
  EXPECT_EQ(lines.Cell(bare, L"Code"), code);
  EXPECT_EQ(lines.Cell(bare, lines.FieldOf(L"Code")), code);
  EXPECT_FALSE(lines.Placed(bare, L"Remark"));
}

TEST_F(TemplateLinesTest, FieldsMayBeComparedWithoutRegardToCase) {
  const element line = TemplateLines(Templ()).Make();
  EXPECT_FALSE(TemplateLines(Templ()).Placed(line, L"count"));
  const TemplateLines anyCase(Templ(), true);
  EXPECT_EQ(anyCase.Placed(line, L"count"), line.find_first(L"[field='Count']"));
  EXPECT_EQ(anyCase.Placed(line, L"CODE"), line.child(0));
}

// A bind takes a made line's cells by place: they must be the ones, in the order, that
// its search "[field]:not([not_bind])" lists (a field inside a not_bind one included,
// an empty field too), and a line missing a place is left to the search.
TEST_F(TemplateLinesTest, ABoundLineGetsTheCellsTheBindSearchListsInItsOrder) {
  const TemplateLines lines(Templ());
  const element list = doc.root().find_first(L"#list");
  std::vector<element> cells;
  for (bool joined : {false, true}) {
    const element line = lines.Make();
    if (joined) list.append(line);
    ASSERT_TRUE(lines.BoundCells(line, cells));
    EXPECT_EQ(cells, line.select_all(L"[field]:not([not_bind])")) << "joined=" << joined;
    EXPECT_EQ(cells.size(), 7u);
    // Each field's place in that list is the cell Placed finds.
    for (const wchar_t* field : {L"Code", L"Count", L"Name", L"Remark", L"Inner"}) {
      const int at = lines.BoundIndex(lines.FieldOf(field));
      ASSERT_GE(at, 0) << field;
      EXPECT_EQ(cells[static_cast<std::size_t>(at)], lines.Placed(line, lines.FieldOf(field))) << field;
    }
  }
  EXPECT_EQ(lines.BoundIndex(lines.FieldOf(L"Skip")), -1) << "not bound";
  EXPECT_EQ(lines.BoundIndex(lines.FieldOf(L"Missing")), -1);
  const element cut = lines.Make();
  cut.child(4).child(0).destroy();
  cut.child(4).child(0).destroy();
  EXPECT_FALSE(lines.BoundCells(cut, cells));
  EXPECT_FALSE(lines.BoundCells(element(), cells));
  EXPECT_FALSE(TemplateLines().BoundCells(cut, cells));
}

// A waiting line is made only when read, and then is what Make() and the same fill give:
// a search that cannot match in it passes it by, one that can makes it first; a line
// dropped unread never runs its fill.
TEST_F(TemplateLinesTest, AWaitingLineIsMadeWhenReadAsAMadeLineWouldBe) {
  const TemplateLines lines(Templ());
  const element list = doc.root().find_first(L"#list");
  int fills = 0;
  const auto fill = [&](const element& line) {
    ++fills;
    lines.Cell(line, L"Code").set_text(L"A-1");
    lines.Cell(line, L"Count").set_value(json::value(L"3"));
    lines.Cell(line, L"Name").set_attribute(L"data-note", L"n");
  };
  const element made = lines.Make();
  list.append(made);
  fill(made);
  fills = 0;
  const element waiting = lines.MakeWaiting(fill, {L"data-note"});
  ASSERT_TRUE(waiting);
  list.append(waiting);
  EXPECT_TRUE(waiting.kids_pending());
  // nothing of the line's cells is asked for: it stays as data
  EXPECT_FALSE(doc.root().find_first(L"#nowhere"));
  EXPECT_FALSE(doc.root().find_first(L"button"));
  EXPECT_FALSE(doc.root().find_first(L"[data-other]"));
  EXPECT_TRUE(waiting.kids_pending());
  EXPECT_EQ(fills, 0);
  // a declared attribute is looked for in it
  EXPECT_EQ(list.select_all(L"[data-note]").size(), 2u);
  EXPECT_FALSE(waiting.kids_pending());
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(waiting.html(), made.html());
  EXPECT_EQ(lines.Cell(waiting, L"Count").get_value().to_string(), L"3");
  EXPECT_EQ(lines.Cell(waiting, L"Code").text(), L"A-1");

  // read by place, as the editors read their lines
  const element second = lines.MakeWaiting(fill);
  list.append(second);
  EXPECT_EQ(lines.Cell(second, L"Code").text(), L"A-1");
  EXPECT_EQ(second.html(), made.html());
  EXPECT_EQ(fills, 2);

  lines.MakeWaiting(fill).destroy();
  const element gone = lines.MakeWaiting(fill);
  list.append(gone);
  gone.destroy();
  EXPECT_EQ(fills, 2);
}

// What an editor sums is what a line shows: the figures given while it waits, its cells
// once it has been made (an edit typed into it since then counts), nothing for a line
// made at once or dropped.
TEST_F(TemplateLinesTest, AWaitingLinesFiguresAreGivenOnlyWhileItWaits) {
  const TemplateLines lines(Templ());
  const element list = doc.root().find_first(L"#list");
  const auto fill = [&](const element& line) { lines.Cell(line, L"Count").set_value(json::value(L"3")); };
  WaitingFigures<int> figures;
  const element made = lines.Make();
  list.append(made);
  figures.Keep(made, 3);
  EXPECT_EQ(figures.Given(made), nullptr);

  const element waiting = lines.MakeWaiting(fill), other = lines.MakeWaiting(fill), dropped = lines.MakeWaiting(fill);
  for (const element& line : {waiting, other, dropped}) list.append(line);
  figures.Keep(waiting, 3);
  figures.Keep(other, 4);
  figures.Keep(dropped, 5);
  ASSERT_NE(figures.Given(waiting), nullptr);
  EXPECT_EQ(*figures.Given(waiting), 3);
  EXPECT_TRUE(waiting.kids_pending());
  figures.Forget(dropped);
  EXPECT_EQ(figures.Given(dropped), nullptr);

  // read, then edited: the cells say what it holds from now on, even once it waits no more
  lines.Cell(waiting, L"Count").set_value(json::value(L"7"));
  EXPECT_EQ(figures.Given(waiting), nullptr);
  EXPECT_EQ(*figures.Given(other), 4);
  figures.Clear();
  EXPECT_EQ(figures.Given(other), nullptr);
  EXPECT_TRUE(other.kids_pending());
}

}  // namespace
