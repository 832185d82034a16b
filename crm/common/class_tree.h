#pragma once
// The goods class and brand choices of the customer conditions: a drop-down whose
// popup keeps its fixed options (全部, 未分类/无) and holds the classes as options nested
// under their father, so a chosen class carries its sub-classes with it.
#include <string>

#include "platform/htmlayout/dom.h"

namespace crm_class_tree {

// Fills the popup from `key`, a statement of (id, father, name) rows; the popup's
// first `fixedrows` options stay. A node whose father is not listed goes to the top.
void FillNestedOptions(const htmlayout::dom::element& dropdown, const char* key);

// The statement of a condition drop-down that lists goods classes or brands.
bool IsClassTreeKey(const std::wstring& key);

}  // namespace crm_class_tree
