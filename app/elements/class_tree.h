#pragma once
// Goods class and brand choices: a drop-down whose popup keeps its fixed options (全部,
// 未分类/无) and holds the classes as options nested under their father, so the name is
// shown (a plain bind of these statements would show the father's id) and a chosen
// class carries its sub-classes with it.
#include <string>

#include "platform/htmlayout/dom.h"

// Fills the popup from `key`, a statement of (id, father, name) rows; the popup's
// first `fixedrows` options stay. A node whose father is not listed goes to the top.
void FillNestedOptions(const htmlayout::dom::element& dropdown, const char* key);

// Fills every drop-down under `root` that names its statement in a `class_tree`
// attribute. Database errors propagate.
void FillClassTrees(const htmlayout::dom::element& root);

// The statement of a condition drop-down that lists goods classes or brands.
bool IsClassTreeKey(const std::wstring& key);
