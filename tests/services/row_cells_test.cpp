// Cells kept per row: a desk's walk over every row reads the cells it found before, and
// finds them again when a kept cell left its row.
#include "services/basic_tools/row_cells.h"

#include <gtest/gtest.h>

#include "platform/htmlayout/htmlayout.h"

using htmlayout::dom::element;

namespace {

TEST(RowCells, KeptCellsHoldUntilOneLeavesItsRow) {
  htmlayout::Document doc;
  doc.LoadHtml(R"(<html><body><table id="list">
    <tr id="r1"><td field="num">1</td><td field="price">2</td></tr>
    <tr id="r2"><td field="num">3</td></tr>
  </table></body></html>)");
  int finds = 0;
  const BasicTools::RowCells::Finder find = [&](const element& row) {
    ++finds;
    return std::vector<element>{row.find_first(L"[field=num]"), row.find_first(L"[field=price]")};
  };
  BasicTools::RowCells cells;
  const element r1 = doc.root().find_first(L"#r1"), r2 = doc.root().find_first(L"#r2");
  EXPECT_EQ(cells.Of(r1, find)[1].text(), L"2");
  EXPECT_EQ(cells.Of(r1, find)[0].text(), L"1");
  EXPECT_EQ(finds, 1) << "a row's cells are found once";

  // The price cell replaced: the new one is read, not the one gone.
  r1.child(1).destroy();
  element fresh = element::create(doc, L"td", L"9");
  r1.append(fresh);
  fresh.set_attribute(L"field", L"price");
  EXPECT_EQ(cells.Of(r1, find)[1].text(), L"9");

  // A row without a price is looked through each time, and reads none.
  EXPECT_FALSE(cells.Of(r2, find)[1]);
  const int before = finds;
  EXPECT_FALSE(cells.Of(r2, find)[1]);
  EXPECT_EQ(finds, before + 1);

  // A cell moved to another row is no cell of its first row.
  const element moved = r1.child(0);
  moved.detach();
  r2.append(moved);
  EXPECT_EQ(cells.Of(r1, find)[0], element());
}

}  // namespace
