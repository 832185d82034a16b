/*
 * Converts engine values and wide text into SqlValue and compares values kind by kind. The
 * constructor taking an engine value chooses the kind from the engine type and fills the field
 * that kind is read from, and SameSqlValue reads that same field, so the two switches have to
 * agree. Maps recurse in both: members are converted one by one here and compared one by one
 * through SameSqlMembers.
 */
#include "db/sql/sql_value.h"

#include <cstring>

#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"

namespace db {

// A null pointer becomes an empty String, not the Null kind.
SqlValue::SqlValue(const wchar_t* s) : kind_(String), text_(s ? qv::WideToUtf8(s) : std::string()) {}
SqlValue::SqlValue(const std::wstring& s) : kind_(String), text_(qv::WideToUtf8(s)) {}

SqlValue::SqlValue(const json::value& v) {
  switch (v.type()) {
    case json::T_UNDEFINED:
      break;
    case json::T_NULL:
      kind_ = Null;
      break;
    case json::T_BOOL:
      kind_ = Bool;
      int_ = v.get(false) ? 1 : 0;
      break;
    case json::T_INT:
      // Ids beyond 32 bits must not be cut to their low half.
      kind_ = v.is_int32() ? Int : Int64;
      int_ = v.get(0LL);
      break;
    case json::T_FLOAT:
      kind_ = Float;
      float_ = v.get(0.0);
      break;
    case json::T_STRING:
      kind_ = String;
      text_ = qv::WideToUtf8(v.get_chars());
      break;
    case json::T_MAP: {
      kind_ = Map;
      const int n = v.length();
      members_.reserve(static_cast<std::size_t>(n));
      // Members keep the order the map lists them in, which SameSqlMembers later relies on.
      for (int i = 0; i < n; ++i) members_.emplace_back(v.key(i).to_utf8(), SqlValue(v.get_item(i)));
      break;
    }
    case json::T_DATE:
      kind_ = Unsupported;
      text_ = "date";
      break;
    default:
      kind_ = Unsupported;
      text_ = v.type() == json::T_ARRAY ? "array" : "type " + std::to_string(static_cast<int>(v.type()));
      break;
  }
}

SqlValue SqlValue::MakeMap(Members members) {
  SqlValue v;
  v.kind_ = Map;
  v.members_ = std::move(members);
  return v;
}

SqlValue SqlValue::MakeUnsupported(std::string typeName) {
  SqlValue v;
  v.kind_ = Unsupported;
  v.text_ = std::move(typeName);
  return v;
}

bool SameSqlValue(const SqlValue& a, const SqlValue& b) {
  // The kind is compared first, so Int 5 and Int64 5 differ although both hold 5 in int_.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case SqlValue::Bool:
    case SqlValue::Int:
    case SqlValue::Int64:
      return a.AsInt64() == b.AsInt64();
    case SqlValue::Float: {
      const double x = a.AsFloat(), y = b.AsFloat();
      // Comparing bytes tells 0.0 from -0.0 and lets a NaN match an identical NaN, which == would
      // not.
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case SqlValue::Decimal:
      return a.AsDecimal().ToSci() == b.AsDecimal().ToSci();
    case SqlValue::String:
    case SqlValue::Unsupported:
      return a.AsText() == b.AsText();
    case SqlValue::Map:
      return SameSqlMembers(a.members(), b.members());
    default:
      // Undefined and Null carry no data, so the same kind is enough.
      return true;
  }
}

bool SameSqlMembers(const SqlValue::Members& a, const SqlValue::Members& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].first != b[i].first || !SameSqlValue(a[i].second, b[i].second)) return false;
  return true;
}

}  // namespace db
