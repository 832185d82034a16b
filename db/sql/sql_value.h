#pragma once
// A parameter value for the statement helpers: what a page or a handler hands over
// (the engine's value type converts to it). Each kind binds as the server expects:
// null as a null text, bool and int as 32-bit integers, float as double, text as
// UTF-8, a map as one named binding per member. Other kinds cannot be bound.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

class SqlValue {
 public:
  enum Kind { Undefined, Null, Bool, Int, Float, String, Map, Unsupported };
  using Members = std::vector<std::pair<std::string, SqlValue>>;

  SqlValue() = default;  // undefined: ends a positional list
  SqlValue(std::nullptr_t) : kind_(Null) {}
  SqlValue(bool b) : kind_(Bool), int_(b ? 1 : 0) {}
  SqlValue(int i) : kind_(Int), int_(i) {}
  SqlValue(double d) : kind_(Float), float_(d) {}
  SqlValue(const char* s) : kind_(String), text_(s ? s : "") {}
  SqlValue(std::string s) : kind_(String), text_(std::move(s)) {}
  SqlValue(std::string_view s) : kind_(String), text_(s) {}
  SqlValue(const wchar_t* s);
  SqlValue(const std::wstring& s);

  static SqlValue MakeMap(Members members);
  // A value of a kind the helpers cannot bind; typeName goes into the error text.
  static SqlValue MakeUnsupported(std::string typeName);

  Kind kind() const { return kind_; }
  int AsInt() const { return int_; }
  double AsFloat() const { return float_; }
  // Text of a string value (UTF-8), or the unsupported kind's name.
  const std::string& AsText() const { return text_; }
  const Members& members() const { return members_; }

 private:
  Kind kind_ = Undefined;
  int int_ = 0;
  double float_ = 0.0;
  std::string text_;
  Members members_;
};

using SqlValues = std::vector<SqlValue>;

}  // namespace db
