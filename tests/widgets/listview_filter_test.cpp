// The filter row of list tables, driven on real pages by simulated input.
#include "widgets/listview_filter/listview_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/input.h"

namespace {

using htmlayout::Document;
using htmlayout::dom::element;
namespace input = htmlayout::input;

// Tests the filter row on whole HTML pages built in memory: LoadList writes the table, simulated
// input types, ticks or chooses, and Shown reads back which data rows lack the `hidden` attribute.
// A table of cases covers how the kinds of filter cell match; the other tests follow the reset of
// the selection, the states of a check box, and the clear and filter methods. Each test builds its
// own Document, but the steps within a test build on one another. The styles below attach the
// behaviors, so a page without them would filter nothing.
const wchar_t kStyle[] =
    L"<style>edit { behavior: edit } tr.fixed { behavior: listview-filter } .tf_clear { behavior: button }"
    L" .tf_src { behavior: listview-filter-src }</style>";

// A list with a header, the filter row (`filterCells`) and one data row per entry of
// `rows` (cells separated by "|"), ids r0, r1, ...
void LoadList(Document& doc, const std::wstring& filterCells, const std::vector<std::wstring>& rows,
              const std::wstring& tableAttrs = L"fixedrows=2") {
  // Everything is joined as raw markup, so `filterCells` can bring its own tags and attributes.
  // The header and the filter row come first, which is why the default fixedrows is 2.
  std::wstring html = std::wstring(L"<html><head>") + kStyle +
                      L"</head><body><span id=cnt>7</span><table class=listview selected_count=\"#cnt\" " +
                      tableAttrs + L"><tr id=head><th>h</th></tr><tr class=fixed id=f>" + filterCells + L"</tr>";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Each data row starts with check=1, so a test can see whether filtering took the mark away.
    html += L"<tr id=r" + std::to_wstring(i) + L" check=1><td>";
    // A "|" closes one cell and opens the next: "苹果|1" becomes two cells, 苹果 and 1. An empty entry
    // still gives one empty cell.
    for (wchar_t c : rows[i]) html += c == L'|' ? std::wstring(L"</td><td>") : std::wstring(1, c);
    html += L"</td></tr>";
  }
  html += L"</table></body></html>";
  doc.LoadHtmlW(html);
}

// Ids of the data rows left shown.
std::wstring Shown(const Document& doc) {
  std::wstring out;
  // The prefix match leaves out the ids `head` and `f`. Each id found is followed by a space, so
  // expected values end in one, as in "r0 r2 ", and no row shown gives an empty string.
  for (const element& r : doc.root().select_all(L"tr[id^=r]")) {
    if (!r.has_attribute(L"hidden")) out += std::wstring(r.get_attribute(L"id")) + L" ";
  }
  return out;
}

// Takes the id without its `#`. Key names no element, so the Enter depends on the focus being in
// the edit just typed into.
void TypeAndEnter(Document& doc, const wchar_t* id, const wchar_t* text) {
  input::TypeText(doc.root().find_first(std::wstring(L"#") + id), text);
  input::Key(doc, htmlayout::VK_RETURN);
}

TEST(ListviewFilter, ConditionsPerKindOfCell) {
  // `act` does the whole interaction, including Enter where the cell needs it; `shown` must equal
  // the result of Shown exactly, trailing space included.
  struct Case {
    const char* name;
    std::wstring cells;
    std::vector<std::wstring> rows;
    std::function<void(Document&)> act;
    std::wstring shown;
  } cases[] = {
      {"text contains, any case, on Enter only",
       L"<td first><edit id=a></edit></td>", {L"Apple pie", L"pineAPPLE", L"苹果"},
       [](Document& d) {
         input::TypeText(d.root().find_first(L"#a"), L"apple");
         EXPECT_EQ(Shown(d), L"r0 r1 r2 ");  // typing alone filters nothing
         input::Key(d, htmlayout::VK_RETURN);
       },
       L"r0 r1 "},
      {"Chinese text contains", L"<td first><edit id=a></edit></td>", {L"红苹果", L"青苹果", L"香蕉"},
       [](Document& d) { TypeAndEnter(d, L"a", L"苹果"); }, L"r0 r1 "},
      {"drop-down entry filters at once", L"<td><widget type=select-dropdown id=dd><option value=-1>全部</option>"
       L"<option value=3>红</option><option value=-2>空</option></widget></td>", {L"红", L"绿", L""},
       [](Document& d) { input::ChooseOption(d.root().find_first(L"#dd"), json::value(3)); }, L"r0 "},
      {"drop-down -2 keeps empty cells", L"<td><widget type=select-dropdown id=dd><option value=-1>全部</option>"
       L"<option value=3>红</option><option value=-2>空</option></widget></td>", {L"红", L"", L"空"},
       [](Document& d) { input::ChooseOption(d.root().find_first(L"#dd"), json::value(-2)); }, L"r1 "},
      {"drop-down -1 drops the condition", L"<td><widget type=select-dropdown id=dd><option value=-1>全部</option>"
       L"<option value=3>红</option></widget></td>", {L"红", L"绿"},
       [](Document& d) {
         // Choosing 3 first sets a condition that would leave only r0, so the -1 after it has
         // something to drop.
         element dd = d.root().find_first(L"#dd");
         input::ChooseOption(dd, json::value(3));
         input::ChooseOption(dd, json::value(-1));
       },
       L"r0 r1 "},
      {"an indented tree entry matches the bare name",
       L"<td><widget type=select-dropdown id=dd><option value=-1>全部</option><option value=7>父类</option>"
       L"<option value=8>\x3000\x3000子类</option></widget></td>", {L"子类", L"父类", L"\x3000子类"},
       [](Document& d) { input::ChooseOption(d.root().find_first(L"#dd"), json::value(8)); }, L"r0 "},
      {"check box with default texts", L"<td><input type=checkbox id=cb></td>", {L"是", L"否", L"是"},
       [](Document& d) { input::Check(d.root().find_first(L"#cb"), true); }, L"r0 r2 "},
      {"check box with its own texts, unchecked", L"<td yes=Y no=N><input type=checkbox id=cb></td>",
       {L"Y", L"N", L"否"},
       [](Document& d) {
         // The box is ticked first because an untouched one sets no condition. Unticked, it looks
         // for the cell's own no=N, so r1 stays and the default text 否 in r2 does not match.
         element cb = d.root().find_first(L"#cb");
         input::Check(cb, true);
         input::Check(cb, false);
       },
       L"r1 "},
      {"int range, from only means equal", L"<td cmp=int><edit id=a></edit><edit id=b></edit></td>",
       {L"5", L"50", L"5天", L"x"}, [](Document& d) { TypeAndEnter(d, L"a", L"5"); }, L"r0 r2 "},
      {"int range, to only", L"<td cmp=INT><edit id=a></edit><edit id=b></edit></td>", {L"5", L"50", L"-3", L"x"},
       [](Document& d) {
         // A lone upper bound also means equality, not "up to": with 0 typed, -3 (r2) is hidden,
         // while x (r3) stays because text without a number counts as 0 here.
         input::TypeText(d.root().find_first(L"#b"), L"0");
         input::Key(d, htmlayout::VK_RETURN);
       },
       L"r3 "},
      {"int range, both bounds", L"<td cmp=int><edit id=a></edit><edit id=b></edit></td>", {L"5", L"50", L"10"},
       [](Document& d) {
         // Enter in the second edit applies both bounds. 5 is below 6, 50 shows that the upper end
         // is included, and 10 stays only because the comparison is numeric; as text it would sort
         // before 6.
         input::TypeText(d.root().find_first(L"#a"), L"6");
         TypeAndEnter(d, L"b", L"50");
       },
       L"r1 r2 "},
      {"dec range, one bound is equal to it", L"<td cmp=dec><edit id=a></edit><edit id=b></edit></td>",
       {L"12.5", L"12.50", L"12.51", L"abc"}, [](Document& d) { TypeAndEnter(d, L"a", L"12.5"); }, L"r0 r1 "},
      {"dec range of two text inputs", L"<td cmp=dec><input type=text id=a><input type=text id=b></td>",
       {L"1", L"5.5", L"20"},
       [](Document& d) {
         // Plain text inputs pair up as a range just as edits do: of 1, 5.5 and 20, only 5.5 lies
         // between 2 and 10.
         input::TypeText(d.root().find_first(L"#a"), L"2");
         TypeAndEnter(d, L"b", L"10");
       },
       L"r1 "},
      {"dec range against unparsable cells", L"<td cmp=Dec><edit id=a></edit><edit id=b></edit></td>",
       {L"abc", L"-1", L"0.5"},
       [](Document& d) {
         // abc counts as 0 and so falls within -1 to 0, -1 matches the included lower end, and 0.5
         // is above the range.
         input::TypeText(d.root().find_first(L"#a"), L"-1");
         TypeAndEnter(d, L"b", L"0");
       },
       L"r0 r1 "},
      {"str range from only sorts at or after", L"<td cmp=str><edit id=a></edit><edit id=b></edit></td>",
       {L"A10", L"B", L"b", L"A"}, [](Document& d) { TypeAndEnter(d, L"a", L"A2"); }, L"r1 r2 "},
      {"str with one edit is equality", L"<td cmp=str><edit id=a></edit></td>", {L"B", L"Bb", L"b"},
       [](Document& d) { TypeAndEnter(d, L"a", L"B"); }, L"r0 "},
      {"the cell's value attribute wins over its text",
       L"<td first><edit id=a></edit></td>", {L"x"},
       [](Document& d) {
         // The attribute must be set before Enter, when the rows are compared. The text x does not
         // contain "mat", so the row stays only through its value "match".
         d.root().find_first(L"#r0 td").set_attribute(L"value", L"match");
         TypeAndEnter(d, L"a", L"mat");
       },
       L"r0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new page for each case keeps conditions and hidden marks from carrying over to the next.
    Document doc;
    LoadList(doc, c.cells, c.rows);
    c.act(doc);
    EXPECT_EQ(Shown(doc), c.shown);
  }
}

TEST(ListviewFilter, FilteringResetsSelectionAndSparesHeaderRows) {
  Document doc;
  LoadList(doc, L"<td first><edit id=a></edit></td><td style='display:none'><edit id=h></edit></td>",
           {L"苹果|1", L"香蕉|2", L"苹果汁|3"}, L"fixedrows=2 selected_count_value=2");
  // The hidden cell's input is ignored even when it holds a value.
  doc.root().find_first(L"#h").set_value(json::value(L"2"));
  element r0 = doc.root().find_first(L"#r0");
  // r0 matches the filter below, so this shows that the reset also reaches rows that stay visible,
  // not just those being hidden.
  r0.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT);
  TypeAndEnter(doc, L"a", L"苹果");
  // If the hidden cell's 2 counted, no row would be left: only r1 holds 2, and its first cell is
  // not 苹果.
  EXPECT_EQ(Shown(doc), L"r0 r2 ");
  EXPECT_FALSE(r0.get_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT));
  EXPECT_FALSE(r0.has_attribute(L"check"));
  EXPECT_FALSE(doc.root().find_first(L"#r1").has_attribute(L"check"));
  // The table's selected_count names this element by selector. It was loaded as 7 and the
  // attribute checked next as 2, so both zeros come from the filtering.
  EXPECT_EQ(doc.root().find_first(L"#cnt").text(), L"0");
  EXPECT_EQ(std::wstring(doc.root().find_first(L"table").get_attribute(L"selected_count_value")), L"0");
  EXPECT_FALSE(doc.root().find_first(L"#head").has_attribute(L"hidden"));
  EXPECT_FALSE(doc.root().find_first(L"#f").has_attribute(L"hidden"));

  // Without fixedrows only the filter row itself is spared; the header row is data.
  Document flat;
  // The empty string replaces the default attributes, so this table has no fixedrows at all.
  LoadList(flat, L"<td first><edit id=a></edit></td>", {L"苹果"}, L"");
  TypeAndEnter(flat, L"a", L"苹果");
  EXPECT_TRUE(flat.root().find_first(L"#head").has_attribute(L"hidden"));
  EXPECT_FALSE(flat.root().find_first(L"#f").has_attribute(L"hidden"));
  EXPECT_EQ(Shown(flat), L"r0 ");
}

// A check box the user has not set filters nothing; once set it filters by its state
// until cleared, and clear also drops an unticked box's condition.
TEST(ListviewFilter, CheckBoxUntouchedTickedUntickedCleared) {
  Document doc;
  LoadList(doc, L"<td first><edit id=a></edit></td><td><input type=checkbox id=cb></td>",
           {L"苹果|是", L"苹果汁|否", L"香蕉|是"});
  element row = doc.root().find_first(L"#f");
  element cb = doc.root().find_first(L"#cb");
  TypeAndEnter(doc, L"a", L"苹果");
  EXPECT_EQ(Shown(doc), L"r0 r1 ") << "untouched";
  // The conditions of different cells must all hold: r2 has 是 too but fails the text 苹果, which is
  // still in force.
  input::Check(cb, true);
  EXPECT_EQ(Shown(doc), L"r0 ") << "ticked";
  input::Check(cb, false);
  EXPECT_EQ(Shown(doc), L"r1 ") << "unticked";
  EXPECT_TRUE(row.xcall("clear", {}));
  EXPECT_EQ(Shown(doc), L"r0 r1 r2 ") << "cleared";
  EXPECT_FALSE(cb.get_state(htmlayout::STATE_CHECKED));
  // After clearing the box is untouched again.
  TypeAndEnter(doc, L"a", L"香蕉");
  // If the box still counted as unticked it would ask for 否 and hide r2, whose second cell is 是.
  EXPECT_EQ(Shown(doc), L"r2 ");
  // A clear with a ticked box and nothing else set shows every row again.
  EXPECT_TRUE(row.xcall("clear", {}));
  input::Check(cb, true);
  EXPECT_EQ(Shown(doc), L"r0 r2 ");
  // The button sits in the first cell while the condition is in the second, so one button clears
  // the whole row.
  input::Click(row.find_first(L"td[first] .tf_clear"));
  EXPECT_EQ(Shown(doc), L"r0 r1 r2 ");
}

TEST(ListviewFilter, ClearButtonAndMethods) {
  Document doc;
  LoadList(doc,
           L"<td first><edit id=a></edit></td><td><widget type=select-dropdown id=dd>"
           L"<option value=-1>全部</option><option value=3>红</option></widget></td>",
           {L"苹果|红", L"香蕉|绿"});
  element row = doc.root().find_first(L"#f");
  // Attaching twice adds the buttons once, in every cell.
  EXPECT_EQ(row.select_all(L".tf_clear").size(), 2u);
  EXPECT_EQ(std::wstring(row.find_first(L"td[first] .tf_clear").get_attribute(L"title")), L"清除过滤条件");
  EXPECT_EQ(row.select_all(L".tf_src").size(), 2u);
  // Method names are matched by exact case, and an unknown name is refused with false.
  EXPECT_FALSE(row.xcall("Filter", {}));
  EXPECT_FALSE(row.xcall("sort", {}));

  input::ChooseOption(doc.root().find_first(L"#dd"), json::value(3));
  EXPECT_EQ(Shown(doc), L"r0 ");
  input::Click(row.find_first(L"td[first] .tf_clear"));
  EXPECT_EQ(Shown(doc), L"r0 r1 ");
  // Clearing puts the drop-down back on -1, the entry that sets no condition.
  EXPECT_EQ(doc.root().find_first(L"#dd").get_value().get(0), -1);

  // Nothing to clear: the rows are not filtered again (a hand-set mark stays).
  doc.root().find_first(L"#r1").set_attribute(L"hidden", L"");
  // The call still returns true with nothing to clear. The hidden mark on r1 is what reveals
  // whether the rows were gone through again.
  EXPECT_TRUE(row.xcall("clear", {}));
  EXPECT_EQ(Shown(doc), L"r0 ");
  // Unlike clear, filter always goes through the rows, and with no condition set it removes the
  // mark from r1.
  EXPECT_TRUE(row.xcall("filter", {}));
  EXPECT_EQ(Shown(doc), L"r0 r1 ");

  // The value is set from code without Enter, so it is the filter call that reads it and applies
  // it.
  doc.root().find_first(L"#a").set_value(json::value(L"香"));
  EXPECT_TRUE(row.xcall("filter", {}));
  EXPECT_EQ(Shown(doc), L"r1 ");
  EXPECT_TRUE(row.xcall("clear", {}));
  EXPECT_EQ(Shown(doc), L"r0 r1 ");
  EXPECT_EQ(doc.root().find_first(L"#a").get_value().to_string(), L"");

  // The source switch toggles the row's `db` mark.
  element src = row.find_first(L"td[first] .tf_src");
  input::Click(src);
  EXPECT_TRUE(row.has_attribute(L"db"));
  input::Click(src);
  EXPECT_FALSE(row.has_attribute(L"db"));
}

}  // namespace
