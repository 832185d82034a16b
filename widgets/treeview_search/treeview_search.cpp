/*
 * Handles Ctrl+F in a tree by prompting for a keyword in a loop and moving the selection to a
 * matching option element. Each round searches forward from the current node, then wraps round to
 * the first one, and either reveals the match or reports that there is none. The selection itself
 * carries the search position from one round to the next.
 */
#include "widgets/treeview_search/treeview_search.h"

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/framework/view.h"
#include "platform/base/textfuncs.h"
#include "widgets/checklists/check_lists.h"

namespace htmlayout {

using dom::element;

namespace {

treeview_search_behavior g_treeviewSearch;

constexpr unsigned kKeyF = 70;

bool IsNode(const element& e) {
  return e && e.tag() == L"option";
}

bool HasSubNodes(const element& node) {
  return static_cast<bool>(node.find_first(L"option"));
}

element FirstChildNode(const element& node) {
  for (unsigned i = 0; i < node.children_count(); ++i)
    if (IsNode(node.child(i))) return node.child(i);
  return element();
}

element NextSiblingNode(element e) {
  for (e = e.next_sibling(); e; e = e.next_sibling())
    if (IsNode(e)) return e;
  return element();
}

bool Matches(const element& node, const std::wstring& keyword) {
  // Only the label is folded here, so the keyword must arrive folded or differences in case would
  // hide a match.
  return FoldLatinCase(treeview_search_behavior::NodeLabel(node)).find(keyword) != std::wstring::npos;
}

// The node after `node` in document order; null at the end of the tree.
element NextNode(const element& tree, const element& node) {
  // HasSubNodes looks at all depths but FirstChildNode only at direct children, so the descent can
  // still come back empty and fall through to the siblings.
  if (HasSubNodes(node)) {
    if (element child = FirstChildNode(node)) return child;
  }
  // Climbs until some level has a following sibling. With A holding B and C, and E after A, the
  // node after C is E: C has no sibling, its parent A does.
  for (element e = node; e && e != tree; e = e.parent()) {
    if (element sib = NextSiblingNode(e)) return sib;
    element parent = e.parent();
    if (!IsNode(parent)) return element();  // back at the tree, or outside any node
  }
  return element();
}

}  // namespace

treeview_search_behavior::treeview_search_behavior() : behavior(HANDLE_KEY, "treeview-search") {}

// A branch's own text would include the labels of the nodes below it, so a parent would match on
// its children's words.
std::wstring treeview_search_behavior::NodeLabel(const element& node) {
  if (HasSubNodes(node)) {
    element first = node.child(0);
    return first ? first.text() : std::wstring();
  }
  return node.text();
}

element treeview_search_behavior::FindForward(const element& tree, const element& start, bool includeStart,
                                              const std::wstring& keyword) {
  if (includeStart && Matches(start, keyword)) return start;
  for (element n = NextNode(tree, start); n; n = NextNode(tree, n))
    if (Matches(n, keyword)) return n;
  return element();
}

void treeview_search_behavior::RevealAndSelect(const element& tree, const element& node) {
  if (!node.is_visible()) {
    // Stops at the first parent that is not an option, so only the node's own branches are opened.
    for (element p = node.parent(); IsNode(p); p = p.parent()) p.set_state(STATE_EXPANDED, STATE_COLLAPSED);
  }
  // A node that is already current is only scrolled to, so the page gets no second selection
  // event. Otherwise the old mark is cleared first, which leaves one current node.
  if (!node.test(L"option:current")) {
    for (const element& o : tree.select_all(L"option:current")) o.set_state(0, STATE_CURRENT);
    node.set_state(STATE_CURRENT);
    node.post_event(SELECT_SELECTION_CHANGED, 0, node);
  }
  node.scroll_to_view();
}

bool treeview_search_behavior::handle_key(element tree, KEY_PARAMS& p) {
  if (p.cmd != KEY_DOWN || p.key_code != kKeyF || !(p.alt_state & CONTROL_KEY_PRESSED)) return false;
  if (!tree.test(L"widget[type=tree]")) return false;
  const win::HWND owner = qvview::GetViewWindow(tree);
  std::wstring keyword;
  for (;;) {
    std::wstring answer;
    if (!PromptText(answer, L"请输入搜索关键字:", owner, L"输入搜索关键字", keyword.c_str(), kPromptLine, nullptr))
      break;
    // A blank answer ends the loop just as cancelling does.
    if (Trim(answer).empty()) break;
    // The question comes back with the keyword folded, as it was searched.
    keyword = FoldLatinCase(answer);
    // Looked up again in every round, so repeating the same keyword goes on from the node selected
    // last.
    element start = tree.find_first(L"option:current");
    if (!start) start = tree.find_first(L"option:first-child");
    if (!start) break;
    element found = FindForward(tree, start, false, keyword);
    if (!found) {
      element first = tree.child(0);
      // With nodes A, B, C and C current, a match in A is found only by this second pass. It
      // includes its starting node, which FindForward would otherwise skip.
      if (start != first) found = FindForward(tree, first, true, keyword);
    }
    if (found)
      RevealAndSelect(tree, found);
    else
      ShowMessage(false, L"未找到包含该关键字的节点!", owner);
  }
  return false;
}

}  // namespace htmlayout
