#pragma once
// Saved filter groups of the order windows (g_cfg_filter, by Type, Uid and Name):
// the values of a window's filter controls stored under a name, the tag that shows
// a saved group above the list, and enabling a control from a select's chosen
// option. The windows ask for names, refuse duplicates, delete groups and bind the
// tags' clicks. Types: 1 order review, 3 print center, 4 order query.
//
// Stored form of Value, kept for the rows already on servers: a map from control id
// to the control's value as a JSON literal, itself written as a JSON literal.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace TradeUtils {

using FilterControls = std::vector<htmlayout::dom::element>;

// Inserts the group for the current user. A failure is shown in a box without
// owner and the call returns normally.
void SaveFilterGroup(const std::wstring& name, int type, const FilterControls& controls);
// Sets every control from the stored group; a name without a row (or an empty
// value) touches nothing. A control missing from the group gets the value parsed
// from the empty text. `root` is not used. Database errors reach the caller.
void LoadFilterGroup(const htmlayout::dom::element& root, const std::wstring& name, int type,
                     const FilterControls& controls);
// Appends the tag of a saved group to the container; false when an element could
// not be made (what was made stays).
bool AddFilterGroupTag(const htmlayout::dom::element& container, const std::wstring& name);
// Enables `target` when the select's chosen option has a value reading as the
// integer 1, disables it otherwise (no option, no value, any other number).
void EnableByCheckedOption(const htmlayout::dom::element& select, const htmlayout::dom::element& target);

// Shared with TradeHgUtils.
// The stored Value text of the controls.
std::wstring FilterValueText(const FilterControls& controls);
// The Value of the current user's group, empty when there is no row.
std::wstring ReadFilterGroupValue(const std::wstring& name, int type);
// Sets the controls from a stored Value text; an empty text touches nothing.
void RestoreFilterValues(const std::wstring& stored, const FilterControls& controls);
// The tag element; `withStyles` adds the order windows' inline styles.
bool AppendFilterTag(const htmlayout::dom::element& container, const std::wstring& name,
                     const wchar_t* divAttribute, bool withStyles);

}  // namespace TradeUtils
