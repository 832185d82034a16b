#pragma once
// The totals line under a report list: one row of an aggregate statement over the
// list's own filter, written into its spans; a failed read empties them.
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/base/base_window.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"

namespace sta_totals {

// A span and whether it shows a count (rounded down) or money (four decimals).
struct TotalSpan {
  const char* span;
  bool count;
};

// The first row of the statement (catalog key or text) with the filter at its marker,
// a NULL cell (a column the user may not see) as nothing. Database errors raise.
std::vector<std::optional<decimal>> ReadTotalsRow(const char* keyOrSql, const db::SqlFilter& filter);
// The same with the values bound as a list statement binds them (by position).
std::vector<std::optional<decimal>> ReadTotalsRow(const char* keyOrSql, const db::SqlValues& values);
// The spans in column order; without a row (a failed read) or for a NULL cell, empty.
void ShowTotals(const CBaseWindow* w, std::initializer_list<TotalSpan> spans,
                const std::optional<std::vector<std::optional<decimal>>>& row);
// Reads and shows; a failed read empties the spans, since zero would pass it off as a result.
void RefreshTotals(const CBaseWindow* w, const char* keyOrSql, const db::SqlFilter& filter,
                   std::initializer_list<TotalSpan> spans);
void RefreshTotals(const CBaseWindow* w, const char* keyOrSql, const db::SqlValues& values,
                   std::initializer_list<TotalSpan> spans);

}  // namespace sta_totals
