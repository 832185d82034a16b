#include "services/basic_tools/row_cells.h"

#include <algorithm>

using htmlayout::dom::element;

namespace BasicTools {

namespace {
bool InRow(const element& cell, const element& row) {
  if (!cell || !cell.is_connected()) return false;
  for (element a = cell.parent(); a; a = a.parent())
    if (a == row) return true;
  return false;
}
}  // namespace

const std::vector<element>& RowCells::Of(const element& row, const Finder& find) {
  std::vector<element>& cells = kept_[row.uid()];
  // a row without one of the cells is looked through each time, as before
  if (cells.empty() || !std::all_of(cells.begin(), cells.end(), [&](const element& c) { return InRow(c, row); }))
    cells = find(row);
  return cells;
}

void RowCells::Prune(std::size_t rowsNow) {
  if (kept_.size() > 2 * rowsNow + 16) kept_.clear();
}

}  // namespace BasicTools
