/*
 * Reads one named column of a TransformRowRecord as a number, decimal or text, or tells whether it
 * exists. The cursor is tried first, then the row, then the map (which the 64-bit reader skips); a
 * null record gives zero, empty text or false. Cursor and row cells are checked for their type
 * before they are read, while map members are converted by the GetJsonRow functions.
 */
#include "widgets/rows/transform_row.h"

#include <climits>
#include <cwchar>
#include <typeinfo>

#include "app/binding/record_binding.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "platform/htmlayout/value.h"

namespace {

// The column's position after checking its type and that it is not null.
template <typename Row>
std::size_t CheckedColumn(const Row& r, const char* name, int type) {
  const std::size_t pos = db::ColumnIndex(r, name ? name : "");
  // The type is tested before the null indicator, so a null cell in a column of the wrong type
  // raises std::bad_cast, not the database error.
  if (db::ColumnType(r, pos) != type) throw std::bad_cast();
  if (r.get_indicator(pos) == soci::i_null)
    db::ThrowDbError(db::kErrUsage, "Null value not allowed for this type");
  return pos;
}

std::wstring TextForm(const json::value& v) {
  // A missing and a null member both become empty text, which GetJsonRowInt then reads as 0.
  if (v.is_undefined() || v.is_null()) return {};
  if (v.is_string()) return v.get_chars();
  return v.to_string();
}

template <typename Row>
std::wstring RowCellText(const Row& r, const char* name) {
  const std::size_t pos = db::ColumnIndex(r, name ? name : "");
  if (db::ColumnType(r, pos) != db::dt_string) throw std::bad_cast();
  // A null cell is accepted here, which is why CheckedColumn, which raises on null, is not used.
  if (r.get_indicator(pos) == soci::i_null) return {};
  return r.template get<std::wstring>(pos);
}

}  // namespace

int GetTransformRowInt(const char* name, const TransformRowRecord* row) {
  if (!row) return 0;
  if (row->cursor) return row->cursor->get<int>(CheckedColumn(*row->cursor, name, db::dt_integer));
  if (row->row) return row->row->get<int>(CheckedColumn(*row->row, name, db::dt_integer));
  return row->map ? GetJsonRowInt(name, *row->map) : 0;
}

long long GetTransformRowInt64(const char* name, const TransformRowRecord* row) {
  if (!row) return 0;
  if (row->cursor) return row->cursor->get<long long>(CheckedColumn(*row->cursor, name, db::dt_long_long));
  if (!row->row) return 0;
  return row->row->get<long long>(CheckedColumn(*row->row, name, db::dt_long_long));
}

decimal GetTransformRowDecimal(const char* name, const TransformRowRecord* row) {
  if (!row) return decimal();
  if (row->cursor) return db::CellDecimal(*row->cursor, CheckedColumn(*row->cursor, name, db::dt_decimal));
  if (row->row) return db::CellDecimal(*row->row, CheckedColumn(*row->row, name, db::dt_decimal));
  return row->map ? GetJsonRowDecimal(name, *row->map) : decimal();
}

bool HasTransformRowColumn(const char* name, const TransformRowRecord* row) {
  if (!row || !name) return false;
  std::size_t pos = 0;
  if (row->cursor) return db::FindColumn(*row->cursor, name, pos);
  if (row->row) return db::FindColumn(*row->row, name, pos);
  // Only an undefined member counts as absent; one that is present but null still gives true.
  return row->map && !GetJsonRowField(name, *row->map).is_undefined();
}

std::wstring GetTransformRowText(const char* name, const TransformRowRecord* row) {
  if (!row) return {};
  if (row->cursor) return RowCellText(*row->cursor, name);
  if (row->row) return RowCellText(*row->row, name);
  return row->map ? GetJsonRowText(name, *row->map) : std::wstring();
}

int GetJsonRowInt(const char* name, const json::value& map) {
  const json::value v = GetJsonRowField(name, map);
  if (v.is_int()) return v.get(0);
  const std::wstring text = TextForm(v);
  wchar_t* end = nullptr;
  // "12abc" gives 12. "3000000000" ends as INT_MAX whatever the width of long: wcstol saturates a
  // 32-bit long itself, and the tests below clamp a 64-bit one before the cast.
  const long n = std::wcstol(text.c_str(), &end, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

std::wstring GetJsonRowText(const char* name, const json::value& map) {
  return TextForm(GetJsonRowField(name, map));
}

decimal GetJsonRowDecimal(const char* name, const json::value& map) {
  return decimal(TextForm(GetJsonRowField(name, map)));
}
