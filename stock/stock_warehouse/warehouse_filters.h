#pragma once
// What the per-warehouse stock list binds and what its totals line sums, for each tree,
// search and the filter panel. Every choice carries the warehouse id as a bound value;
// typed text and panel figures travel as bound values, ids are written as integers.
#include <map>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

namespace soci {
class session;
}

namespace stock_warehouse {

// Which columns the list shows: the body mark of the list kind.
enum class ListMark { All, NoProvider, OneProvider };

struct Choice {
  std::string key = "stock_warehouse__stocklist_all";
  std::vector<json::value> values;  // what page_bind gets after the key
  // The totals statement (filter marker in place) and its condition.
  std::string totalsSql;
  db::SqlFilter totals;
  ListMark mark = ListMark::All;
};

Choice AllChoice(int warehouse);
// Search types 1..8; the keyword trimmed and not empty. Another type lists everything.
Choice KeywordChoice(int type, const std::wstring& keyword, int warehouse);
// The class tree: 0 the root, -1..-9 the stock-state options, else a class with the ids
// of every class below it.
Choice ClassChoice(int value, const std::vector<int>& below, int warehouse);
// The brand tree: 0 all, -1 brand 0, else a brand with the ids below it.
Choice BrandChoice(int value, const std::vector<int>& below, int warehouse);
// The provider tree: 0 all, -1 unknown provider, else the provider id.
Choice ProviderChoice(int value, int warehouse);

// The filter panel as the user left it.
struct PanelInput {
  // Range edits by element id (alarmstock_count_min, ..., cansellcount_max) with their text.
  std::map<std::string, std::wstring> ranges;
  std::vector<int> providers;  // checked ids, 0 standing for "no provider"
  std::wstring goodsName;
  bool blocked = false;
  int classValue = -1;  // below 0: any class
  std::vector<int> classBelow;
  int brandValue = -1;
  std::vector<int> brandBelow;
};
// The element ids of the range edits, in page order.
extern const char* const kRangeEdits[12];
// The panel's list and totals. Throws std::invalid_argument with the message to show
// when a range holds something that is not a number.
Choice PanelChoice(const PanelInput& in, int warehouse);

// Each totals column with four decimals; empty when no row came back. Without
// `withCost` the statement does not read the cost: TotalPriceCost is 0.
// Totals named in `leftOut` are not read either: they come as 0.
std::map<std::string, std::string> ReadTotals(soci::session& s, const Choice& c, bool withCost = true,
                                              const std::vector<std::string>& leftOut = {});

}  // namespace stock_warehouse
