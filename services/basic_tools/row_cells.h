#pragma once
// Cells of list rows kept by the row: a desk that reads the same cells of every row per
// scan (its totals, its colours) finds them once per row, and again only for a row
// whose kept cell left it (cells replaced, the row rebound or cloned anew).
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace BasicTools {

class RowCells {
 public:
  // The row's cells, in a fixed order; null where the row has none.
  using Finder = std::function<std::vector<htmlayout::dom::element>(const htmlayout::dom::element& row)>;
  // What `find` answers for the row, kept while every cell found stays in it; one
  // finder per keeper.
  const std::vector<htmlayout::dom::element>& Of(const htmlayout::dom::element& row, const Finder& find);
  // Drops what is kept once far more rows were kept than the list holds now.
  void Prune(std::size_t rowsNow);

 private:
  std::unordered_map<unsigned, std::vector<htmlayout::dom::element>> kept_;
};

}  // namespace BasicTools
