/*
 * Reads a whole tree into children_, a map from father to children, and serves both the drop-down
 * options and Below() from it. Fill() has to run first; before it Below() finds nothing.
 */
#include "stock/common/tree_dropdown.h"

#include <exception>
#include <functional>
#include <set>
#include <soci/soci.h>

#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

namespace stock_common {

void TreeDropDown::Fill(const element& dd, const char* key) {
  children_.clear();
  std::map<int, std::wstring> names;
  std::vector<std::pair<int, int>> order;  // id, father, in the statement's order
  try {
    ForEachServerRow(key, [&](const soci::row& r) {
      const int id = r.get<int>(0, 0), father = r.get_indicator(1) == soci::i_null ? 0 : r.get<int>(1);
      names[id] = qv::Utf8ToWide(r.get_indicator(2) == soci::i_null ? std::string() : r.get<std::string>(2));
      order.emplace_back(id, father);
      return true;
    });
  } catch (const std::exception&) {
    return;
  }
  // Linked only after all rows are read, since a father may come later than its child. Rows (3,9),
  // (9,0), (4,77) give children_[9]={3} and children_[0]={9,4}: 77 is unknown, so 4 moves to the
  // top. A row that is its own father is left out.
  for (const auto& [id, father] : order)
    if (id != father) children_[names.count(father) ? father : 0].push_back(id);
  // children_ is complete by now, so Below() works without a drop-down too.
  if (!dd) return;
  element popup = dd.find_first(L"popup");
  if (!popup) popup = dd;
  std::set<int> seen;
  std::function<void(int, int)> add = [&](int parent, int depth) {
    for (int id : children_[parent]) {
      if (!seen.insert(id).second) continue;  // a loop in the stored tree
      element o = element::create(*dd.document(), L"option", std::wstring(depth, L'\x3000') + names[id]);
      o.set_attribute(L"value", std::to_wstring(id).c_str());
      popup.append(o);
      add(id, depth + 1);
    }
  };
  add(0, 0);
}

std::vector<int> TreeDropDown::Below(int id) const {
  std::vector<int> out;
  // Starting with `id` as seen keeps it out of the result even when a loop leads back to it; a
  // caller who wants the node itself adds it.
  std::set<int> seen{id};
  std::function<void(int)> walk = [&](int parent) {
    const auto it = children_.find(parent);
    if (it == children_.end()) return;
    for (int c : it->second)
      if (seen.insert(c).second) {
        out.push_back(c);
        walk(c);
      }
  };
  walk(id);
  return out;
}

}  // namespace stock_common
