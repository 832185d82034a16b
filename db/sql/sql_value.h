#pragma once
// A parameter value for the statement helpers: what a page or a handler hands over
// (json::value converts to it). Each kind binds as the server expects: null as a
// null text, bool and int as 32-bit integers (wider ints as 64-bit), float as
// double, text as UTF-8, decimal as its exact text, a map as one named binding per
// member. Other kinds (dates, arrays) cannot be bound.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/decimal.h"

namespace json {
class value;
}

namespace db {

class SqlValue {
 public:
  enum Kind { Undefined, Null, Bool, Int, Int64, Float, String, Decimal, Map, Unsupported };
  using Members = std::vector<std::pair<std::string, SqlValue>>;

  SqlValue() = default;  // undefined: ends a positional list
  SqlValue(std::nullptr_t) : kind_(Null) {}
  SqlValue(bool b) : kind_(Bool), int_(b ? 1 : 0) {}
  SqlValue(int i) : kind_(Int), int_(i) {}
  SqlValue(long long i) : kind_(Int64), int_(i) {}
  SqlValue(const decimal& d) : kind_(Decimal), decimal_(d) {}
  SqlValue(double d) : kind_(Float), float_(d) {}
  SqlValue(const char* s) : kind_(String), text_(s ? s : "") {}
  SqlValue(std::string s) : kind_(String), text_(std::move(s)) {}
  SqlValue(std::string_view s) : kind_(String), text_(s) {}
  SqlValue(const wchar_t* s);
  SqlValue(const std::wstring& s);
  // undefined, null, bool, int, float, string and map values; others are unsupported.
  SqlValue(const json::value& v);

  static SqlValue MakeMap(Members members);
  // A value of a kind the helpers cannot bind; typeName goes into the error text.
  static SqlValue MakeUnsupported(std::string typeName);

  Kind kind() const { return kind_; }
  int AsInt() const { return static_cast<int>(int_); }
  long long AsInt64() const { return int_; }
  const decimal& AsDecimal() const { return decimal_; }
  double AsFloat() const { return float_; }
  // Text of a string value (UTF-8), or the unsupported kind's name.
  const std::string& AsText() const { return text_; }
  const Members& members() const { return members_; }

 private:
  Kind kind_ = Undefined;
  long long int_ = 0;
  decimal decimal_;
  double float_ = 0.0;
  std::string text_;
  Members members_;
};

using SqlValues = std::vector<SqlValue>;

// Whether two values bind alike: one kind, numbers bit for bit, decimals with the same
// digits and exponent (1.50 is not 1.5), texts and map members in one order.
bool SameSqlValue(const SqlValue& a, const SqlValue& b);
// The same for lists of named values: one order, names and values alike.
bool SameSqlMembers(const SqlValue::Members& a, const SqlValue::Members& b);

}  // namespace db
