#pragma once
// A query's rows one at a time, read with soci::row's own calls (size, get<T>,
// get_indicator, get_properties) and giving what a soci::rowset<soci::row> row
// gives. Over the client's server backend the cells are read straight from the
// reply as it arrived: SOCI would convert every cell of every row into the row's
// holders and find each holder again by a dynamic_cast on every get, which costs
// more than the reply's deciphering. Other backends go through a soci::row.
//
//   db::RowCursor c(sql, (sql.prepare << "select TradeID, TradeNo from ...", soci::use(x)));
//   while (c.Next()) total += c.get<int>(0);
//
// A cell is converted when it is read rather than when its row is fetched; the
// conversions into a row's holder types cannot fail on a reply the backend took,
// so that changes no result. Heavy (SOCI headers): include from .cpp files only.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "db/dti/dti_values.h"
#include "db/soci/soci_adapter.h"
#include "db/soci/type_codes.h"
#include "db/sql/sql_value.h"

namespace db {

class RowCursor {
 public:
  // Runs the statement, as constructing a rowset from it does.
  RowCursor(soci::session& session, const soci::details::prepare_temp_type& prep);
  // Runs a statement its caller bound its values into and prepared (alloc, prepare,
  // define_and_bind), with no into of its own.
  RowCursor(soci::session& session, std::unique_ptr<soci::statement> prepared);
  ~RowCursor();
  RowCursor(const RowCursor&) = delete;
  RowCursor& operator=(const RowCursor&) = delete;

  // Moves to the next row (the first on the first call); false past the last.
  bool Next();

  // The columns, known from the start.
  std::size_t size() const;
  const soci::column_properties& get_properties(std::size_t pos) const;
  // The client's type code of a column, as db::ColumnType gives it for a row.
  data_type column_type(std::size_t pos) const;

  // The current row's cells, as soci::row gives them: std::out_of_range past the
  // last column, std::bad_cast for a type other than the column's holder type,
  // type_conversion's own rule for a null cell. Without a current row raises 41.
  // (inline for the reply's cells: a list reads one of every cell)
  [[gnu::always_inline]] soci::indicator get_indicator(std::size_t pos) const {
    if (!row_ && cells_ && pos < columns_.size()) return bytes_[cells_[pos]] ? soci::i_null : soci::i_ok;
    return IndicatorElse(pos);
  }
  template <typename T>
  [[gnu::always_inline]] inline T get(std::size_t pos) const;
  template <typename T>
  T get(std::size_t pos, const T& nullValue) const {
    return get_indicator(pos) == soci::i_null ? nullValue : get<T>(pos);
  }

  // Takes the reply's rows from the statement, which goes with its session's part:
  // the cursor reads on from its own copy (a list keeps its rows as data). False, and
  // nothing changed, through SOCI.
  bool KeepRows();
  // Row `index` (from 0) becomes the current one; false, with no current row, past
  // the last. Only on kept rows.
  bool Seek(std::size_t index) {
    if (!kept_ || index >= rows_->size()) return SeekPast();
    cells_ = rows_->starts.get() + index * rows_->columns;
    next_row_ = index + 1;
    return true;
  }
  std::size_t RowCount() const { return rows_ ? rows_->size() : 0; }
  // This cursor among all the process made (from 1): its columns stay as they are for
  // the whole of its life, so a reader of many rows checks them once per cursor.
  std::uint64_t serial() const { return serial_; }
  // The current row's index, or -1 without one (kept rows only).
  long CurrentIndex() const {
    return kept_ && cells_ && rows_->columns ? static_cast<long>((cells_ - rows_->starts.get()) / rows_->columns) : -1;
  }
  // The row read through SOCI; null when the cells are read from the reply.
  const soci::row* sociRow() const { return row_.get(); }

  // The bytes of a non-null text cell of a text column, where they lie in the reply:
  // what get<std::string> would copy. False for any other cell, and through SOCI.
  bool TextCell(std::size_t pos, std::string_view& out) const { return CountedCell(pos, dt_string, out); }
  // The same for a decimal cell of a column held as text, where get<std::string>
  // would give the server's text unchanged.
  bool DecimalTextCell(std::size_t pos, std::string_view& out) const {
    return CountedCell(pos, dt_decimal, out) && soci::dti::PrintsAsItself(out);
  }

 private:
  struct Column {
    int cell_type = 0;                           // db::data_type of the reply's cells
    soci::data_type holder = soci::dt_string;    // the type a row's holder of the column has
    int target = 0;                              // db::exchange_type of that holder
    soci::dti::CellConverter convert = nullptr;  // picked for (cell_type, target), or null
  };

  template <typename Base>
  static constexpr int HolderOf() {
    if constexpr (std::is_same_v<Base, std::string>)
      return soci::dt_string;
    else if constexpr (std::is_same_v<Base, std::tm>)
      return soci::dt_date;
    else if constexpr (std::is_same_v<Base, double>)
      return soci::dt_double;
    else if constexpr (std::is_same_v<Base, int>)
      return soci::dt_integer;
    else if constexpr (std::is_same_v<Base, long long>)
      return soci::dt_long_long;
    else if constexpr (std::is_same_v<Base, unsigned long long>)
      return soci::dt_unsigned_long_long;
    else
      return -1;
  }

  // A text cell's value on the wire: its length, then its bytes.
  static std::string_view TextBytes(const unsigned char* v) {
    const int32_t n = soci::dti::cell_detail::FromLE<int32_t>(v);
    return std::string_view(reinterpret_cast<const char*>(v + 4), n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  // A non-null cell of a column of cell type `type` held as text: its bytes in the reply.
  bool CountedCell(std::size_t pos, int type, std::string_view& out) const {
    if (!cells_ || pos >= columns_.size()) return false;
    const Column& c = columns_[pos];
    const unsigned char* cell = bytes_ + cells_[pos];
    if (c.holder != soci::dt_string || c.cell_type != type || *cell) return false;
    out = TextBytes(cell + 1);
    return true;
  }
  template <typename T>
  T Read(std::size_t pos) const;
  soci::indicator IndicatorElse(std::size_t pos) const;
  bool SeekPast();
  void Start(soci::session& session);
  const soci::row& CurrentRow() const;
  [[noreturn]] static void NoCurrentRow();
  // The current row's cell at `pos` (its null byte first).
  const unsigned char* Cell(std::size_t pos) const {
    if (!cells_) NoCurrentRow();
    if (pos >= columns_.size()) (void)columns_.at(pos);  // raises as the row's own check does
    return bytes_ + cells_[pos];
  }
  static void Convert(const Column& c, const unsigned char* value, void* target) {
    if (c.convert)
      c.convert(value, target);
    else
      soci::dti::ConvertCellValue(value, c.cell_type, c.target, target);
  }

  std::unique_ptr<soci::statement> statement_;
  // Through SOCI:
  std::unique_ptr<soci::row> row_;
  bool current_ = false;
  // Straight from the reply (the statement's backend keeps it):
  const soci::dti::CellRows* rows_ = nullptr;
  std::unique_ptr<soci::dti::CellRows> kept_;
  const unsigned char* bytes_ = nullptr;
  const uint32_t* cells_ = nullptr;
  std::size_t next_row_ = 0;
  std::vector<Column> columns_;
  std::vector<soci::column_properties> properties_;
  std::vector<data_type> types_;
  std::uint64_t serial_;
};

template <typename T>
inline T RowCursor::get(std::size_t pos) const {
  // A non-null cell read as the holder type of its column, inline at the caller;
  // anything else takes Read.
  if constexpr (HolderOf<T>() >= 0 && std::is_same_v<T, typename soci::type_conversion<T>::base_type>) {
    if (cells_ && pos < columns_.size()) {
      const Column& c = columns_[pos];
      const unsigned char* cell = bytes_ + cells_[pos];
      if (c.holder == HolderOf<T>() && !*cell) {
        const unsigned char* v = cell + 1;
        using soci::dti::cell_detail::FromLE;
        if constexpr (std::is_same_v<T, int>) {
          if (c.cell_type == dt_integer) return FromLE<int32_t>(v);
        } else if constexpr (std::is_same_v<T, long long>) {
          if (c.cell_type == dt_long_long) return FromLE<int64_t>(v);
          if (c.cell_type == dt_unsigned_long) return FromLE<uint32_t>(v);
        } else if constexpr (std::is_same_v<T, unsigned long long>) {
          if (c.cell_type == dt_unsigned_long_long) return FromLE<uint64_t>(v);
        } else if constexpr (std::is_same_v<T, double>) {
          if (c.cell_type == dt_double) {
            const uint64_t bits = FromLE<uint64_t>(v);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
          }
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (c.cell_type == dt_string) return std::string(TextBytes(v));
        } else if constexpr (std::is_same_v<T, std::tm>) {
          if (c.cell_type == dt_date) {
            std::tm t;
            soci::dti::WireDate(v, t);
            return t;
          }
        }
        T out{};
        Convert(c, v, &out);
        return out;
      }
    }
  }
  return Read<T>(pos);
}

template <typename T>
[[gnu::noinline]] T RowCursor::Read(std::size_t pos) const {
  if (row_) return CurrentRow().template get<T>(pos);
  using Base = typename soci::type_conversion<T>::base_type;
  const unsigned char* cell = Cell(pos);
  const Column& c = columns_[pos];
  if (HolderOf<Base>() != c.holder) throw std::bad_cast();
  Base base{};
  soci::indicator ind = soci::i_null;
  if (!*cell) {
    Convert(c, cell + 1, &base);
    ind = soci::i_ok;
  }
  T out;
  soci::type_conversion<T>::from_base(base, ind, out);
  return out;
}

// The row helpers of soci_adapter.h for cursors.
inline data_type ColumnType(const RowCursor& r, std::size_t pos) {
  return r.column_type(pos);
}
inline decimal CellDecimal(const RowCursor& r, std::size_t pos) {
  return detail::CellDecimalOf(r, pos);
}
bool FindColumn(const RowCursor& r, std::string_view name, std::size_t& pos);
std::size_t ColumnIndex(const RowCursor& r, std::string_view name);
template <typename T>
T RowGet(const RowCursor& r, std::string_view name) {
  return r.get<T>(ColumnIndex(r, name));
}
template <typename T>
T RowGet(const RowCursor& r, std::string_view name, const T& nullValue) {
  return r.get<T>(ColumnIndex(r, name), nullValue);
}

}  // namespace db

// ForEachServerRow (db/sql/statement_helpers.h) reading the cells where the reply holds
// them: no row's holders are filled for cells the caller never reads.
using CursorCallback = std::function<bool(const db::RowCursor&)>;
void ForEachServerCursorRow(std::string_view keyOrSql, const CursorCallback& onRow,
                            const db::SqlValues& values = {});
// The same on `session` (ForEachRow).
void ForEachCursorRow(std::string_view keyOrSql, soci::session& session, const CursorCallback& onRow,
                      const db::SqlValues& values = {});
