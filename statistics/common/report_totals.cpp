/*
 * Reads one row of totals and writes it into the spans of a page. RefreshTotals joins the two
 * steps and turns a read error into "no row"; callers that handle errors themselves use
 * ReadTotalsRow directly.
 */
#include "statistics/common/report_totals.h"

#include <soci/soci.h>

#include <exception>
#include <stdexcept>

#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/thread_session.h"

namespace sta_totals {

// The whole filter travels as a single value in the list of values.
std::vector<std::optional<decimal>> ReadTotalsRow(const char* keyOrSql, const db::SqlFilter& filter) {
  return ReadTotalsRow(keyOrSql, db::SqlValues{db::SqlValue(filter.ToValue())});
}

std::vector<std::optional<decimal>> ReadTotalsRow(const char* keyOrSql, const db::SqlValues& values) {
  const db::ListStatement ls = db::BuildStatementText(keyOrSql, values, false);
  if (!ls.error.empty()) throw std::runtime_error(ls.error);
  soci::row r;
  // Declared before the statement so that the bound values outlive it.
  CAnyTypeHolderList holders;
  soci::statement st(*CreateDbConnection());
  db::BindListValues(st, holders, ls);
  st.exchange(soci::into(r));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  std::vector<std::optional<decimal>> out;
  // No row gives an empty vector, which differs from a row of NULL cells: that one keeps its
  // length.
  if (!st.execute(true)) return out;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r.get_indicator(i) == soci::i_null)
      out.emplace_back();
    else
      out.emplace_back(decimal(db::CellText(r, i)));
  }
  return out;
}

void ShowTotals(const CBaseWindow* w, std::initializer_list<TotalSpan> spans,
                const std::optional<std::vector<std::optional<decimal>>>& row) {
  // Spans and cells pair up by position, so the span list must follow the statement's column
  // order. 1234.5 shows as "1234" for a count and "1234.5000" for money.
  std::size_t i = 0;
  for (const TotalSpan& s : spans) {
    std::string text;
    if (row && i < row->size() && (*row)[i]) text = s.count ? (*row)[i]->Floor().ToString(0) : (*row)[i]->ToString(4);
    SetCtrlTextUtf8(w, s.span, text);
    ++i;
  }
}

void RefreshTotals(const CBaseWindow* w, const char* keyOrSql, const db::SqlFilter& filter,
                   std::initializer_list<TotalSpan> spans) {
  RefreshTotals(w, keyOrSql, db::SqlValues{db::SqlValue(filter.ToValue())}, spans);
}

void RefreshTotals(const CBaseWindow* w, const char* keyOrSql, const db::SqlValues& values,
                   std::initializer_list<TotalSpan> spans) {
  std::optional<std::vector<std::optional<decimal>>> row;
  try {
    row = ReadTotalsRow(keyOrSql, values);
  } catch (const std::exception&) {
    row.reset();
  }
  ShowTotals(w, spans, row);
}

}  // namespace sta_totals
