// A desk's lines kept with their shares of the totals: each line read once per change,
// added up in the page's order, and read again whenever the rows are not the ones kept.
#include "services/basic_tools/kept_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/htmlayout/htmlayout.h"

using htmlayout::dom::element;

namespace {

class KeptLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.LoadHtml(R"(<html><body><table id="list">
      <tr class="header"><td>n</td></tr>
      <tr k="1"><td>1</td></tr><tr k="2"><td>2</td></tr><tr k="3"><td>3</td></tr>
    </table></body></html>)");
    list = doc.root().find_first(L"#list");
    lines.Attach(list);
  }
  BasicTools::KeptLines::Hooks Hooks() {
    BasicTools::KeptLines::Hooks h;
    h.isLine = [](const element& row) { return row.tag() == L"tr" && !row.test(L".header"); };
    h.key = [](const element& line) { return BasicTools::KeptLines::Key{false, line.get_attribute_int(L"k", 0)}; };
    h.share = [this](const element& line) {
      ++reads;
      return BasicTools::KeptLines::Share{decimal(line.child(0).text()), decimal(1), decimal()};
    };
    return h;
  }
  element Line(int k) {
    for (unsigned i = 0; i < list.children_count(); ++i)
      if (list.child(i).get_attribute_int(L"k", 0) == k) return list.child(i);
    return element();
  }
  element Append(int k, const wchar_t* n) {
    element row = element::create(doc, L"tr");
    list.append(row);
    row.set_attribute(L"k", std::to_wstring(k));
    row.append(element::create(doc, L"td", n));
    return row;
  }
  std::wstring Sum() {
    const auto s = lines.Sum();
    return s[0].ToWString(0) + L"/" + s[1].ToWString(0);
  }

  htmlayout::Document doc;
  element list;
  int reads = 0;
  BasicTools::KeptLines lines{Hooks()};
};

TEST_F(KeptLinesTest, ALineIsReadOnceAfterEachChangeNotedOrAppended) {
  EXPECT_EQ(Sum(), L"6/3");
  EXPECT_EQ(Sum(), L"6/3");
  EXPECT_EQ(reads, 3);

  Line(2).child(0).set_text(L"20");
  lines.Note(Line(2));
  EXPECT_EQ(Sum(), L"24/3");
  EXPECT_EQ(reads, 4) << "a noted line alone is read again";

  ASSERT_TRUE(lines.Kept());
  lines.KeepNew(Append(4, L"4"));
  EXPECT_EQ(Sum(), L"28/4");
  EXPECT_EQ(reads, 5);
  EXPECT_EQ(lines.Find({false, 4}), Line(4));

  // A line the keeper was not told of: every line is read again.
  Append(5, L"5");
  EXPECT_EQ(Sum(), L"33/5");
  EXPECT_EQ(reads, 10);
  EXPECT_FALSE(lines.Find({false, 9}));
}

TEST_F(KeptLinesTest, LinesTakenAwayOrReplacedLeaveTheTotals) {
  lines.KeepNew(Append(4, L"4"));  // not kept before a first reading: read with the rest
  EXPECT_EQ(Sum(), L"10/4");
  // The last line taken away, then another appended and kept.
  Line(4).destroy();
  EXPECT_EQ(Sum(), L"6/3");
  lines.KeepNew(Append(5, L"5"));
  EXPECT_EQ(Sum(), L"11/4");
  Line(5).destroy();
  // The middle line taken away: the others keep what was read, and are found by key.
  Line(2).destroy();
  EXPECT_EQ(Sum(), L"4/2");
  EXPECT_EQ(reads, 5);
  EXPECT_EQ(lines.Find({false, 3}), Line(3));
  EXPECT_FALSE(lines.Find({false, 2}));
  EXPECT_FALSE(lines.Find({false, 5}));

  // As many rows as before, the last one another line: it is no kept line.
  Line(3).destroy();
  Append(7, L"7");
  EXPECT_EQ(Sum(), L"8/2");
  EXPECT_EQ(lines.Find({false, 7}), Line(7));

  // A line noted that was never kept reads the page again.
  lines.Clear();
  lines.Note(Line(1));
  EXPECT_EQ(Sum(), L"8/2");
  lines.Attach(element());
  EXPECT_EQ(Sum(), L"0/0");
}

}  // namespace
