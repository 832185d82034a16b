#pragma once
// The one header database code includes for SOCI. It adds what SOCI 4 lacks and the
// client relies on: wide-text values, unsigned 32-bit values, coded errors and row
// lookups that fold the asked column name. Heavy: include it from .cpp files only.
#include <soci/soci.h>
#include <soci/unsigned-types.h>

#include <cstddef>
#include <cstdio>
#include <typeinfo>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/type_codes.h"

namespace soci {

// Wide texts travel as UTF-8. A null cell gives the empty text.
template <>
struct type_conversion<std::wstring> {
  typedef std::string base_type;
  static void from_base(const std::string& in, indicator ind, std::wstring& out);
  static void to_base(const std::wstring& in, std::string& out, indicator& ind);
};

// Decimals travel as their exact text. Receiving accepts any text a numeric
// column gives; unreadable text gives 0.
template <>
struct type_conversion<decimal> {
  typedef std::string base_type;
  static void from_base(const std::string& in, indicator ind, decimal& out);
  static void to_base(const decimal& in, std::string& out, indicator& ind);
};

// A wide C text can be used but never received into (see do_into below).
template <>
struct type_conversion<const wchar_t*> {
  typedef std::string base_type;
  static void from_base(const std::string&, indicator, const wchar_t*&) {}
  static void to_base(const wchar_t* const& in, std::string& out, indicator& ind);
};

namespace details {

// Parameters of the types converted here are input only, as the built-in types are:
// SOCI would convert a used value back after the statement, which raises for a
// value bound with a null indicator (after the statement ran) or clears it.
template <typename T>
class input_use_type : public conversion_use_type<T> {
 public:
  using conversion_use_type<T>::conversion_use_type;

 private:
  void convert_from_base() override {}
};

// Decimal and unsigned 32-bit parameters go to the client's server backend with
// their own exchange types (decimal, unsigned long), which SOCI does not have; other
// backends get them as text and long long (see UseWithOwnType in the .cpp).
use_type_ptr MakeU32Use(const unsigned int& t, indicator* ind, const std::string& name);
use_type_ptr MakeDecimalUse(const decimal& t, indicator* ind, const std::string& name);

// The same for vectors (exchange types unsigned long and decimal, with or without indicators).
use_type_ptr MakeU32VectorUse(const std::vector<unsigned int>& t, std::vector<indicator>* ind,
                              const std::string& name);
use_type_ptr MakeDecimalVectorUse(const std::vector<decimal>& t, std::vector<indicator>* ind,
                                  const std::string& name);

// SOCI exchanges unsigned int as a signed 32-bit integer, which turns values from
// 2^31 up into negative numbers in the database. These overloads are found by
// argument-dependent lookup ahead of SOCI's templates.
inline use_type_ptr do_use(unsigned int& t, const std::string& name, basic_type_tag) {
  return MakeU32Use(t, nullptr, name);
}
inline use_type_ptr do_use(const unsigned int& t, const std::string& name, basic_type_tag) {
  return MakeU32Use(t, nullptr, name);
}
inline use_type_ptr do_use(unsigned int& t, indicator& ind, const std::string& name,
                           basic_type_tag) {
  return MakeU32Use(t, &ind, name);
}
inline use_type_ptr do_use(const unsigned int& t, indicator& ind, const std::string& name,
                           basic_type_tag) {
  return MakeU32Use(t, &ind, name);
}
inline use_type_ptr do_use(std::vector<unsigned int>& t, const std::string& name, basic_type_tag) {
  return MakeU32VectorUse(t, nullptr, name);
}
inline use_type_ptr do_use(std::vector<unsigned int>& t, std::vector<indicator>& ind, const std::string& name,
                           basic_type_tag) {
  return MakeU32VectorUse(t, &ind, name);
}
inline use_type_ptr do_use(const std::vector<unsigned int>& t, const std::string& name, basic_type_tag) {
  return MakeU32VectorUse(t, nullptr, name);
}
inline use_type_ptr do_use(const std::vector<unsigned int>& t, std::vector<indicator>& ind,
                           const std::string& name, basic_type_tag) {
  return MakeU32VectorUse(t, &ind, name);
}
// Receiving: a null cell sets the caller's indicator, or raises 41 without one; a
// value outside 0..2^32-1 raises 41.
struct u32_into_holder {
  long long wide = 0;
  indicator ownInd = i_ok;
};
class u32_into_type : private u32_into_holder, public into_type<long long> {
 public:
  explicit u32_into_type(unsigned int& v) : into_type<long long>(wide, ownInd), value_(v) {}
  u32_into_type(unsigned int& v, indicator& ind) : into_type<long long>(wide, ind), value_(v), userInd_(&ind) {}

 private:
  void convert_from_base() override;
  unsigned int& value_;
  indicator* userInd_ = nullptr;
};
inline into_type_ptr do_into(unsigned int& t, basic_type_tag) { return into_type_ptr(new u32_into_type(t)); }
inline into_type_ptr do_into(unsigned int& t, indicator& ind, basic_type_tag) {
  return into_type_ptr(new u32_into_type(t, ind));
}

// Receiving a decimal: a null cell sets the caller's indicator, or raises 41 when
// the caller gave none (SOCI's generic conversion cannot tell the two apart).
struct decimal_into_holder {
  std::string text;
  indicator ownInd = i_ok;
};
class decimal_into_type : private decimal_into_holder, public into_type<std::string> {
 public:
  explicit decimal_into_type(decimal& v) : into_type<std::string>(text, ownInd), value_(v) {}
  decimal_into_type(decimal& v, indicator& ind)
      : into_type<std::string>(text, ind), value_(v), userInd_(&ind) {}

 private:
  void convert_from_base() override;
  decimal& value_;
  indicator* userInd_ = nullptr;
};
inline into_type_ptr do_into(decimal& t, user_type_tag) { return into_type_ptr(new decimal_into_type(t)); }
inline into_type_ptr do_into(decimal& t, indicator& ind, user_type_tag) {
  return into_type_ptr(new decimal_into_type(t, ind));
}

inline use_type_ptr do_use(decimal& t, const std::string& name, user_type_tag) {
  return MakeDecimalUse(t, nullptr, name);
}
inline use_type_ptr do_use(const decimal& t, const std::string& name, user_type_tag) {
  return MakeDecimalUse(t, nullptr, name);
}
inline use_type_ptr do_use(decimal& t, indicator& ind, const std::string& name, user_type_tag) {
  return MakeDecimalUse(t, &ind, name);
}
inline use_type_ptr do_use(const decimal& t, indicator& ind, const std::string& name, user_type_tag) {
  return MakeDecimalUse(t, &ind, name);
}

inline use_type_ptr do_use(std::vector<decimal>& t, const std::string& name, user_type_tag) {
  return MakeDecimalVectorUse(t, nullptr, name);
}
inline use_type_ptr do_use(std::vector<decimal>& t, std::vector<indicator>& ind, const std::string& name,
                           user_type_tag) {
  return MakeDecimalVectorUse(t, &ind, name);
}
inline use_type_ptr do_use(const std::vector<decimal>& t, const std::string& name, user_type_tag) {
  return MakeDecimalVectorUse(t, nullptr, name);
}
inline use_type_ptr do_use(const std::vector<decimal>& t, std::vector<indicator>& ind, const std::string& name,
                           user_type_tag) {
  return MakeDecimalVectorUse(t, &ind, name);
}

// Wide-text parameters are input only too (see input_use_type).
inline use_type_ptr do_use(std::wstring& t, const std::string& name, user_type_tag) {
  return use_type_ptr(new input_use_type<std::wstring>(t, name));
}
inline use_type_ptr do_use(std::wstring& t, indicator& ind, const std::string& name, user_type_tag) {
  return use_type_ptr(new input_use_type<std::wstring>(t, ind, name));
}

// Dynamic rows: SOCI's row knows no decimal or unsigned 32-bit columns (they arrive
// as text and as long long). Rows filled through this binding also keep the
// reply's own column types, which db::ColumnType reports.
class typed_row_into_type : public into_type<row> {
 public:
  explicit typed_row_into_type(row& r) : into_type<row>(r), row_(r) {}

 private:
  void define(statement_impl& st, int& position) override;
  void post_fetch(bool gotData, bool calledFromFetch) override;
  row& row_;
  statement_impl* statement_ = nullptr;
  bool recorded_ = false;
};
inline into_type_ptr do_into(row& r, basic_type_tag) { return into_type_ptr(new typed_row_into_type(r)); }
inline into_type_ptr do_into(row& r, indicator&, basic_type_tag) {
  return into_type_ptr(new typed_row_into_type(r));
}

// Receiving into a wide C text has no storage to write to.
[[noreturn]] void RefuseWideCTextInto();
inline into_type_ptr do_into(const wchar_t*&, user_type_tag) { RefuseWideCTextInto(); }
inline into_type_ptr do_into(const wchar_t*&, indicator&, user_type_tag) { RefuseWideCTextInto(); }

}  // namespace details
}  // namespace soci

namespace db {

// ASCII letters in upper case, other bytes as they are: how sessions fold result
// column names, and how the client compares names and markers without case.
std::string FoldName(std::string_view name);
// Column lookup that folds the asked name the way sessions fold result names, so
// TradeID, TRADEID and tradeid find the same column. Returns false when absent.
bool FindColumn(const soci::row& r, std::string_view name, std::size_t& pos);
// As FindColumn, raising soci_error "Column '<name>' not found" when absent.
std::size_t ColumnIndex(const soci::row& r, std::string_view name);
// The client's data type code of a row's column: the reply's own type where the
// backend has one (decimal, unsigned 32-bit), else the one SOCI describes.
data_type ColumnType(const soci::row& r, std::size_t pos);
// A row cell as a decimal, whatever numeric or text type the backend gave it:
// text is read exactly (unreadable text gives 0), doubles through their "%f"
// text. A null cell raises 41; a date cell raises std::bad_cast.
decimal CellDecimal(const soci::row& r, std::size_t pos);

namespace detail {
// As r.get<T>(pos) for the types a dynamic row's holders have (std::string,
// std::tm, double, int, long long, unsigned long long), with one copy instead of
// two and without a dynamic_cast on every call: SOCI's library has its own copy
// of its holders' type information, so each cast compares type names.
template <typename T>
T HolderGet(const soci::row& r, std::size_t pos);
// A cell of a row through HolderGet, of anything else (a RowCursor) through its get.
template <typename T, typename Row>
T CellGet(const Row& r, std::size_t pos) {
  if constexpr (std::is_same_v<Row, soci::row>)
    return HolderGet<T>(r, pos);
  else
    return r.template get<T>(pos);
}

// CellDecimal over anything read as a soci::row is (a row, or a RowCursor).
template <typename Row>
decimal CellDecimalOf(const Row& r, std::size_t pos) {
  if (r.get_indicator(pos) == soci::i_null) {
    ThrowDbError(kErrUsage, "Null value fetched and no indicator defined.");
  }
  switch (r.get_properties(pos).get_data_type()) {
    case soci::dt_string:
      return decimal(CellGet<std::string>(r, pos));
    case soci::dt_double: {
      char text[512];
      std::snprintf(text, sizeof text, "%f", CellGet<double>(r, pos));
      return decimal(text);
    }
    case soci::dt_integer:
      return decimal(CellGet<int>(r, pos));
    case soci::dt_long_long:
      return decimal(CellGet<long long>(r, pos));
    case soci::dt_unsigned_long_long:
      return decimal(CellGet<unsigned long long>(r, pos));
    default:
      throw std::bad_cast();
  }
}
}  // namespace detail

template <typename T>
T RowGet(const soci::row& r, std::string_view name) {
  return r.get<T>(ColumnIndex(r, name));
}
template <typename T>
T RowGet(const soci::row& r, std::string_view name, const T& nullValue) {
  return r.get<T>(ColumnIndex(r, name), nullValue);
}

// Makes the SQLite backend that the library links known under "sqlite3", so
// "sqlite3://" connection texts never try to load a backend module. Idempotent.
void RegisterSqliteBackend();

}  // namespace db
