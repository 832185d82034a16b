#pragma once
// Best and slow sellers (畅销货品分析, 滞销货品分析): the SKUs of the stock rows ranked by
// their sales of a period in g_sta_specdaysell. The $WHERE$ text of marketable__in_where
// is code with the dates bound and the thresholds and ids as integers.
#include <string>
#include <variant>
#include <vector>

#include "db/sql/sql_filter.h"

namespace sta_sellers {

struct Input {
  bool slow = false;
  std::wstring begin, end;  // dates as the fields read
  std::wstring sales, stocks;
  std::wstring lastStockIn;  // slow only; empty: no condition
  int blocked = -1;          // slow only: 0 active, 1 blocked, other any
  std::vector<int> warehouses, classes, brands;
};

struct Query {
  db::SqlFilter where;
  std::string begin, end;  // "YYYY-MM-DD 00:00:00", "YYYY-MM-DD 23:59:59"
};

// A refused search: the message, and the field that takes the focus after it (null
// for the dates, which keep it where it is).
struct Refusal {
  std::wstring text;
  const char* field = nullptr;
};

// The refusal to show, or the filter of the list.
std::variant<Refusal, Query> Build(const Input& in);
// The best sellers' drill-down over marketable__details_all.
db::SqlFilter DetailFilter(int specId, const Query& q);

}  // namespace sta_sellers
