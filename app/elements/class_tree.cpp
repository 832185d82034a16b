/*
 * Rebuilds the options of a drop-down as a tree from rows of id, father and name. FillClassTrees
 * finds the marked drop-downs and calls FillNestedOptions for each; that one reads the rows into
 * memory, removes the old options and adds the new ones depth first. The set of placed ids ensures
 * that an id gets one option, whatever the rows hold.
 */
#include "app/elements/class_tree.h"

#include <soci/soci.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

bool IsClassTreeKey(const std::wstring& key) {
  return key == L"goods_mgr__all_goodsclass" || key == L"goods_mgr__all_goodsbrand";
}

void FillNestedOptions(const element& dropdown, const char* key) {
  if (!dropdown) return;
  element popup = dropdown.find_first(L":root > popup");
  if (!popup) popup = dropdown;
  struct Node {
    int id, father;
    std::wstring name;
  };
  std::vector<Node> nodes;
  // The rows are read before the popup is touched, so an error thrown here leaves the old options
  // in place.
  ForEachServerRow(key, [&](const soci::row& r) {
    nodes.push_back({static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)),
                     qv::Utf8ToWide(db::CellText(r, 2))});
    return true;
  });
  const int fixed = dropdown.get_attribute_int(L"fixedrows", 0);
  for (int i = static_cast<int>(popup.children_count()) - 1; i >= fixed; --i)
    popup.child(static_cast<unsigned>(i)).destroy();
  std::set<int> listed, placed;
  for (const Node& n : nodes) listed.insert(n.id);
  // Fathers first, whatever order the rows came in; a cycle or a lost father ends at the top.
  std::function<void(const element&, int)> add = [&](const element& under, int father) {
    for (const Node& n : nodes) {
      if (n.father != father || !placed.insert(n.id).second) continue;
      element o = element::create(*popup.document(), L"option", n.name);
      o.set_attribute(L"value", std::to_wstring(n.id));
      under.append(o);
      add(o, n.id);
    }
  };
  for (const Node& n : nodes)
    if (n.father == 0 || !listed.count(n.father) || n.father == n.id) add(popup, n.father);
  // What is still unplaced belongs to a cycle or hangs from one: if 1 has father 2 and 2 has
  // father 1, the first row, say 1, goes to the top and 2 nests under it.
  for (const Node& n : nodes)
    if (!placed.count(n.id)) {
      placed.insert(n.id);
      element o = element::create(*popup.document(), L"option", n.name);
      o.set_attribute(L"value", std::to_wstring(n.id));
      popup.append(o);
      add(o, n.id);
    }
  popup.update();
}

void FillClassTrees(const element& root) {
  if (!root) return;
  for (const element& dd : root.select_all(L"widget[class_tree]"))
    FillNestedOptions(dd, qv::WideToUtf8(dd.get_attribute(L"class_tree", L"")).c_str());
}
