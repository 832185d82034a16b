#include "db/sql/row_cells.h"

#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "db/soci/soci_adapter.h"
#include "db/soci/type_codes.h"
#include "db/sql/row_cursor.h"
#include "platform/base/textconv.h"

namespace db {

namespace {

// An integer cell of at most 18 digits, whose text through the exact decimal is
// its plain digits: read without the decimal's round trip, which costs far more
// than reading the cell.
template <typename Row>
bool ShortInteger(const Row& r, std::size_t pos, long long& v) {
  constexpr long long kMost = 999999999999999999LL;
  switch (r.get_properties(pos).get_data_type()) {
    case soci::dt_integer:
      v = detail::CellGet<int>(r, pos);
      return true;
    case soci::dt_long_long:
      v = detail::CellGet<long long>(r, pos);
      return v >= -kMost && v <= kMost;
    case soci::dt_unsigned_long_long: {
      const unsigned long long u = detail::CellGet<unsigned long long>(r, pos);
      v = static_cast<long long>(u);
      return u <= static_cast<unsigned long long>(kMost);
    }
    default:
      return false;
  }
}

// One rule for rows and cursors, so the two never read a cell differently.
template <typename Row>
std::string TextOf(const Row& r, std::size_t pos) {
  if (r.get_indicator(pos) == soci::i_null) return {};
  switch (db::ColumnType(r, pos)) {
    case db::dt_string:
      return detail::CellGet<std::string>(r, pos);
    case db::dt_date:
      return {};
    default: {
      long long v = 0;
      if (ShortInteger(r, pos, v)) return std::to_string(v);
      // Every numeric kind goes through the exact decimal; "3.000000" of a double
      // is 3 to the callers. A decimal the server wrote as all its digits is that
      // decimal's text already.
      std::string t;
      if constexpr (std::is_same_v<Row, RowCursor>) {
        std::string_view digits;
        if (r.DecimalTextCell(pos, digits)) t.assign(digits);
      }
      if (t.empty()) t = db::CellDecimal(r, pos).ToString(0);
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
  long long v = 0;
  if (ShortInteger(r, pos, v)) return v;
  return std::atoll(TextOf(r, pos).c_str());
}

}  // namespace

std::string CellText(const soci::row& r, std::size_t pos) {
  return TextOf(r, pos);
}
std::string CellText(const RowCursor& r, std::size_t pos) {
  return TextOf(r, pos);
}

std::wstring CellWideText(const RowCursor& r, std::size_t pos) {
  std::string_view bytes;
  return r.TextCell(pos, bytes) ? qv::Utf8ToWide(bytes) : qv::Utf8ToWide(TextOf(r, pos));
}

long long CellInt(const soci::row& r, std::size_t pos, long long nullValue) {
  return IntOf(r, pos, nullValue);
}
long long CellInt(const RowCursor& r, std::size_t pos, long long nullValue) {
  return IntOf(r, pos, nullValue);
}

}  // namespace db
