#pragma once
// Saved filter groups of the package and order statistics windows (Types 8 and 9):
// besides the filter controls' values (stored as the order windows store them)
// they keep the place of every field tile in btnValue, a JSON map from the
// field name to "#" + the id of the tile's container. A new group is inserted with its
// fields first, then its values are filled in.
#include <string>

#include "services/trade_utils/filter_groups.h"

namespace TradeHgUtils {

using TradeUtils::FilterControls;

// Inserts the group with its chosen fields. Failures are shown in a box without
// owner; the call returns normally.
void SaveFieldFilterGroup(const FilterControls& fields, const std::wstring& name, int type);
// Writes the controls' values into the group. Failures as above.
void UpdateFilterGroupValue(const std::wstring& name, int type, const FilterControls& controls);
// As TradeUtils::LoadFilterGroup, but a failure is shown in a box and the controls
// stay as they were.
void LoadFilterGroup(const htmlayout::dom::element& root, const std::wstring& name, int type,
                     const FilterControls& controls);
// The statistics windows' tag: no inline styles, attribute div_filter_group.
bool AddFilterGroupTag(const htmlayout::dom::element& container, const std::wstring& name);

}  // namespace TradeHgUtils
