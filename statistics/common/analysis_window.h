#pragma once
// What both analysis windows do alike on their page: the query with its columns and
// total row, and the saved groups of tiles and filter values (Type 8 the package
// window's, 9 the order goods window's).
#include <string>

#include "platform/htmlayout/dom.h"
#include "statistics/common/analysis.h"

class CBaseWindow;

namespace sta_analysis {

int GroupType(Form form);
// The page's defaults: shipped from today's start up to now.
void SetDefaultRange(CBaseWindow* w);
// The filter bar's controls as the statement reads them.
FilterInput ReadFilter(const CBaseWindow* w, Form form);
// The tiles of the grouping and measures areas, in document order.
void ReadAreas(const CBaseWindow* w, std::vector<std::string>& groups, std::vector<std::string>& measures);
// 开始统计 with the filter read (the order window adds its SKU lists).
void RunQuery(CBaseWindow* w, Form form, const FilterInput& in);
void LoadGroupTags(CBaseWindow* w, Form form);
void SaveGroup(CBaseWindow* w, Form form);
void RestoreGroup(CBaseWindow* w, Form form, const std::wstring& name);
// `del` is a tag's "x" button.
void DeleteGroup(CBaseWindow* w, Form form, const htmlayout::dom::element& del);

}  // namespace sta_analysis
