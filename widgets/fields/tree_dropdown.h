#pragma once
// Class and brand drop-downs of the goods and pack editors: the tree filled from a
// statement of (id, father, name) rows, and the refusal of a node that has sub-nodes.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace goods_common {

// Fills the drop-down's option group depth first; a node with sub-nodes carries
// `has_children`, so it can be refused.
void FillTreeDropdown(const htmlayout::dom::element& dropdown, const char* key);

// When the drop-down's chosen node has sub-nodes: tells `text`, sets it back to 0 and
// answers true.
bool RefuseTreeBranch(const htmlayout::dom::element& dropdown, win::HWND owner, const wchar_t* text);

}  // namespace goods_common
