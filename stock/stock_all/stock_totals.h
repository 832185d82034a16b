#pragma once
// What the total stock list binds and what its totals line sums: one choice per filter,
// the warehouse table the list statements join, and the totals statement. Class, brand
// and provider conditions are written from integers only; typed keywords travel as
// bound values, in the list and in the totals alike.
#include <map>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

namespace soci {
class session;
}

namespace stock_all {

inline constexpr char kAllRows[] = "stock_all__stocklist_all";

// What the totals line sums: kind 0 usable goods, 1 with the providers joined,
// 2 blocked goods; the condition narrows that set further.
struct StockTotalsFilter {
  int kind = 0;
  db::SqlFilter condition;
};

// A list statement with its one value (undefined for none) and the totals that go with it.
struct ListChoice {
  std::string key = kAllRows;
  json::value value;
  StockTotalsFilter totals;
  bool providerFilter = false;
};

// The class tree: 0 the root, -1..-9 the stock-state options, else a class with the ids
// of every class below it.
ListChoice ClassChoice(int value, const std::vector<int>& below);
// The brand tree: 0 the root, -1 brand 0, else a brand with the ids below it.
ListChoice BrandChoice(int value, const std::vector<int>& below);
// The provider tree: 0 the root, -1 no provider, else the provider id.
ListChoice ProviderChoice(int value);
// Search types 1..11 but 9; the keyword as typed (trimmed by the caller, not empty).
ListChoice KeywordChoice(int type, const std::wstring& keyword);
// The flag search: -1 all, 0 no flag, else the flag id.
ListChoice FlagChoice(int flag);

// The LIKE pattern of a keyword: blanks and ideographic spaces become "%", typed
// wildcards stay wildcards, and the whole is wrapped in "%".
std::string KeywordPattern(const std::wstring& keyword);
// The keyword's leading whole number, 0 without one.
long long LeadingNumber(const std::wstring& keyword);

// Makes the session's warehouse table hold exactly these warehouses, or all usable ones
// when the list is empty.
void FillWarehouseTable(soci::session& s, const std::vector<int>& warehouses);
// Rebuilds the table from `warehouses` only when the session lost it. True when rebuilt.
bool EnsureWarehouseTable(soci::session& s, const std::vector<int>& warehouses);

// The totals statement text of a kind, its filter marker where the condition goes.
std::string TotalsSql(int kind);
inline constexpr const char* kTotalColumns[] = {"TotalStock",    "TotalPriceCost",  "TotalWeight",
                                                "TotalPriceDetail", "TotalOrderCount", "TotalSndCount",
                                                "TotalOnwayCount", "TotalCanSell"};
// Each totals column written with four decimals; empty when the statement gave no row.
// Totals named in `leftOut` (a user's rights withhold them) are not read: they come as 0.
std::map<std::string, std::string> ReadTotals(soci::session& s, const StockTotalsFilter& f,
                                              const std::vector<std::string>& leftOut = {});
// The same for any statement selecting the totals columns in that order, the condition
// at its filter marker.
std::map<std::string, std::string> ReadTotalsOf(soci::session& s, const std::string& sql,
                                                const db::SqlFilter& condition,
                                                const std::vector<std::string>& leftOut = {});

}  // namespace stock_all
