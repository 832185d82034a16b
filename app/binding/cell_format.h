#pragma once
// Cell values as text, shared by record binding, lists and forms. They format alike
// but each writes its fields and its "data-" attributes its own way: one table of
// rules per caller, one formatter.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace soci {
class row;
}
namespace db {
class RowCursor;
}
namespace json {
class value;
}

struct CellFormat {
  bool zeroDateAsNone;          // the all-zero date shows as "无"
  const wchar_t* doubleFormat;  // printf format with one floating conversion
  const char* decimalFormat;    // decimal::Format spec; null or empty: every digit the value has
};

// Record binding (fields take their formats from the element, see RecordFieldFormat).
extern const CellFormat kRecordDataFormat;
// List cells and their rows' "data-" attributes.
extern const CellFormat kListCellFormat;
extern const CellFormat kListDataFormat;
// Form fields and the form's "data-" attributes.
extern const CellFormat kFormFieldFormat;
extern const CellFormat kFormDataFormat;

// The all-zero date ("0000-00-00 00:00:00") as the database client hands it over.
bool IsZeroDate(const std::tm& t);

// Which parts of a date a field shows (the element's `convert`).
enum class DateParts { DateTime, Date, Time };
DateParts DatePartsOf(const wchar_t* convert);

// The text of a cell that is not null, by its client type code (db::data_type).
// False, with nothing written, for a type without a text form.
bool FormatCellText(const soci::row& r, std::size_t pos, int type, const CellFormat& f, std::wstring& out,
                    DateParts parts = DateParts::DateTime);
bool FormatCellText(const db::RowCursor& r, std::size_t pos, int type, const CellFormat& f, std::wstring& out,
                    DateParts parts = DateParts::DateTime);

// A page style's printf format for a double when it holds exactly one floating
// conversion (%[flags][width][.precision] with f, e or g, text around it, "%%"
// allowed); otherwise def. A style can never make the formatter read an argument
// it was not given.
std::wstring SafeDoubleFormat(std::wstring_view style, const wchar_t* def);
std::wstring FormatDouble(double v, const wchar_t* format);
// The same into out's room.
void FormatDoubleInto(double v, const wchar_t* format, std::wstring& out);
// Where FormatDoubleInto writes v with `format` as the digits of a whole number of
// units of 10^-decimals (its sign, the units' digits, the point before the last
// `decimals`), those units: a sum of such cells needs no text made and read back. False
// for any other format or text ("-0.0000" among them).
bool FixedDoubleUnits(double v, const wchar_t* format, long long& units, int& decimals);

// A decimal the server sent as text, formatted by `pattern` (a decimal::Format pattern) as
// FormatCellText writes it: every digit it has when the pattern is empty.
std::wstring DecimalCellText(std::string_view text, const char* pattern);

// A cursor's cell as RowCellToJson (record_binding.h) gives a row's: the value a row's map
// holds for it, for a column whose db::ColumnType the caller read once.
json::value RowCellToJson(const db::RowCursor& row, std::size_t i, int type);
