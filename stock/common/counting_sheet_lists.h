#pragma once
// What the counting sheet picker and the counting sheet search share over their sheet
// lists: the dropdown filter (integers only) and the keyword searches, whose typed
// text reaches the server only as a bound value.
#include <string>

#include "db/sql/sql_filter.h"

namespace counting_sheet_lists {

// The filter the lists start with: sheets neither merged nor deleted.
inline constexpr char kUnmergedUndeleted[] = " AND sc.MergeID=0 AND sc.bDel=0";

// The dropdown choices; -1 is "all".
struct FilterChoice {
  int type = -1;
  int merge = 0;  // -1 all, 0 unmerged, 1 merged
  bool deleted = false;
  int warehouse = -1;
};
std::string FilterText(const FilterChoice& c);

// A keyword search: the statement and the filter (the keyword's condition, then
// `sheetFilter`). An exact kind compares the keyword as typed; a pattern kind matches
// the words in order, "%" and "_" staying wildcards and a backslash matching itself.
// Kinds without a condition give `stock_checkspec_all` with `fallback`.
struct Search {
  const char* key = "stock_checkspec_all";
  db::SqlFilter filter;
};
Search SearchFor(int kind, const std::wstring& keyword, const std::string& sheetFilter, const std::string& fallback);

}  // namespace counting_sheet_lists
