#include "db/sql/row_cells.h"

#include <cstdlib>

#include "db/soci/soci_adapter.h"
#include "db/soci/type_codes.h"
#include "db/sql/row_cursor.h"

namespace db {

namespace {

// One rule for rows and cursors, so the two never read a cell differently.
template <typename Row>
std::string TextOf(const Row& r, std::size_t pos) {
  if (r.get_indicator(pos) == soci::i_null) return {};
  switch (db::ColumnType(r, pos)) {
    case db::dt_string:
      return r.template get<std::string>(pos);
    case db::dt_date:
      return {};
    default: {
      // Every numeric kind goes through the exact decimal; "3.000000" of a double
      // is 3 to the callers.
      std::string t = db::CellDecimal(r, pos).ToString(0);
      if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
      }
      return t;
    }
  }
}

template <typename Row>
long long IntOf(const Row& r, std::size_t pos, long long nullValue) {
  if (r.get_indicator(pos) == soci::i_null) return nullValue;
  return std::atoll(TextOf(r, pos).c_str());
}

}  // namespace

std::string CellText(const soci::row& r, std::size_t pos) {
  return TextOf(r, pos);
}
std::string CellText(const RowCursor& r, std::size_t pos) {
  return TextOf(r, pos);
}

long long CellInt(const soci::row& r, std::size_t pos, long long nullValue) {
  return IntOf(r, pos, nullValue);
}
long long CellInt(const RowCursor& r, std::size_t pos, long long nullValue) {
  return IntOf(r, pos, nullValue);
}

}  // namespace db
