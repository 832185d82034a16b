#pragma once
// Ctrl+F in a tree asks for a keyword and jumps to the next node whose label holds
// it, opening the branches above; the question comes back until the user cancels.
#include <string>

#include "platform/htmlayout/events.h"

namespace htmlayout {

class treeview_search_behavior : public behavior {
 public:
  treeview_search_behavior();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;

  // The text a node is matched by: its first child's text when it has sub-nodes.
  static std::wstring NodeLabel(const dom::element& node);
  // The first matching node after `start` in document order (with includeStart, from
  // `start` itself); the keyword is already folded. Null when none.
  static dom::element FindForward(const dom::element& tree, const dom::element& start, bool includeStart,
                                  const std::wstring& keyword);
  // Opens the branches above the node, makes it current (telling the page) and
  // scrolls to it.
  static void RevealAndSelect(const dom::element& tree, const dom::element& node);
};

}  // namespace htmlayout
