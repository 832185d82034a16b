#pragma once
// A class or brand tree shown in a drop-down: the options flat, each indented by its
// depth, and the ids below each node kept for the filters that take a node with
// everything under it.
#include <map>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace stock_common {

class TreeDropDown {
 public:
  // Appends the rows of `key` (id, father id, name) under the drop-down's popup after
  // its fixed options. A failed read leaves the fixed options only.
  void Fill(const htmlayout::dom::element& dropDown, const char* key);
  // Every id below `id`, at all depths, in tree order.
  std::vector<int> Below(int id) const;

 private:
  std::map<int, std::vector<int>> children_;
};

}  // namespace stock_common
