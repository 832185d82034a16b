/*
 * The fill reads all rows before it builds anything, so a father may arrive after its children,
 * then adds options depth first from father 0. Options that turn out to have sub-nodes are tagged,
 * and the refusal relies on that tag alone, so the fill must have run first.
 */
#include "widgets/fields/tree_dropdown.h"

#include <functional>
#include <set>
#include <soci/soci.h>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

namespace goods_common {

void FillTreeDropdown(const element& dropdown, const char* key) {
  const element group = dropdown ? dropdown.find_first(L"optgroup") : element();
  if (!group) return;
  struct Node {
    int id, father;
    std::wstring name;
  };
  std::vector<Node> nodes;
  ForEachServerRow(key, [&](const soci::row& r) {
    nodes.push_back({static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)),
                     qv::Utf8ToWide(db::CellText(r, 2))});
    return true;
  });
  group.clear_children();
  // Each id is placed once, so a duplicate row or a loop of fathers cannot recurse forever. A node
  // whose chain of fathers never reaches 0 gets no option.
  std::set<int> placed;
  std::function<void(int, int)> add = [&](int father, int depth) {
    for (const Node& n : nodes) {
      if (n.father != father || !placed.insert(n.id).second) continue;
      element o = element::create(*group.document(), L"option", n.name);
      o.set_attribute(L"value", std::to_wstring(n.id).c_str());
      // Depth 0 gives 2px, depth 1 gives 16px and depth 2 gives 30px.
      o.set_style_attribute(L"padding-left", (std::to_wstring(depth * 14 + 2) + L"px").c_str());
      group.append(o);
      const std::size_t before = group.children_count();
      add(n.id, depth + 1);
      if (group.children_count() > before) o.set_attribute(L"has_children", L"1");
    }
  };
  add(0, 0);
}

bool RefuseTreeBranch(const element& dd, win::HWND owner, const wchar_t* text) {
  if (!dd) return false;
  const int v = ElementValueInt(dd, 0);
  // 0 stands for no choice and is never refused.
  if (v == 0) return false;
  const element option = dd.find_first(L"option[value=\"" + std::to_wstring(v) + L"\"]");
  if (!option || !option.has_attribute(L"has_children")) return false;
  ShowMessage(false, text, owner);
  win::SetFocus(owner);
  dd.set_value(json::value(0));
  return true;
}

}  // namespace goods_common
