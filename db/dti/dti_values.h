#pragma once
// Result cells of dti statements and their conversion into the variables a
// caller binds. Type codes are the wire codes (db::data_type for cells,
// db::exchange_type for targets).
#include <bit>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "db/decimal.h"
#include "db/soci/type_codes.h"

namespace soci {

namespace dti {

struct DtiColumn {
  std::string name;
  int type = 0;  // db::data_type
};

namespace cell_detail {
// A little-endian integer from the wire: one load where the machine agrees
// (the byte loop is not merged into one at every optimisation level).
template <typename T>
T FromLE(const unsigned char* p) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(p[i]) << (8 * i);
  }
  return static_cast<T>(v);
}
}  // namespace cell_detail

// One result cell as a view into the reply bytes it was read from: numbers are
// held in place, a text or a decimal points at the bytes the server wrote, a
// date at its wire fields. Dates and decimals are converted only when fetched,
// so a reply costs no more to read than the cells a caller asks for.
struct DtiCell {
  int32_t null = 0;
  int32_t type = -1;  // db::data_type of the value; -1 for a null cell
  uint32_t size = 0;  // bytes of a text or of a decimal's text
  union Value {
    int32_t i32;
    uint32_t u32;
    int64_t i64;
    uint64_t u64;
    double f64;
    const char* text;           // a text, or a decimal as the server wrote it
    const unsigned char* date;  // kWireDateSize bytes: year - 1900 (32-bit LE), month 0-11, day, hour, minute, second
  } value{};
};

constexpr size_t kWireDateSize = 9;

// True when a decimal's text is exactly what parsing it and printing it back
// gives: an optional minus, an integer part without leading zeros, an optional
// fraction, at most 19 significant digits (so nothing rounds) and not a negative
// zero.
bool PrintsAsItself(std::string_view s);

// A date cell's wire fields as a broken-down time: normalised, except the zero
// date (0000-00-00), which keeps month -1 so that pages can tell it from a day.
std::tm WireDate(const unsigned char* fields);
void WireDate(const unsigned char* fields, std::tm& out);

// Where a reply's rows give back the frame buffer they took from the session, so
// that the next large reply lands in memory already mapped. It outlives either
// side: rows may end after their session, and a session after its rows.
struct FramePool {
  std::mutex mutex;
  std::unique_ptr<unsigned char[]> spare;  // one frame buffer at most

  void Give(std::unique_ptr<unsigned char[]> buffer);
  std::unique_ptr<unsigned char[]> Take();
};

// The cells of a reply, row after row: the reply's row bytes and the position of
// each cell in them. Nothing is converted until a cell is asked for.
struct CellRows {
  size_t columns = 0;
  size_t rows = 0;
  std::vector<int> types;              // db::data_type of each column
  std::unique_ptr<uint32_t[]> starts;  // rows * columns: each cell's null byte in `bytes`
  const unsigned char* bytes = nullptr;  // the first row's first byte, in `storage`
  std::unique_ptr<unsigned char[]> storage;
  // Set when `storage` is a whole frame buffer taken from the session: it goes
  // back there when these rows end.
  std::shared_ptr<FramePool> pool;

  CellRows() = default;
  ~CellRows() { GiveBack(); }
  // A moved-from value is left empty, not pointing into bytes it gave away.
  CellRows(CellRows&& other) noexcept { *this = std::move(other); }
  CellRows& operator=(CellRows&& other) noexcept {
    if (this == &other) return *this;
    GiveBack();
    columns = std::exchange(other.columns, 0);
    rows = std::exchange(other.rows, 0);
    types = std::move(other.types);
    starts = std::move(other.starts);
    bytes = std::exchange(other.bytes, nullptr);
    storage = std::move(other.storage);
    pool = std::move(other.pool);
    return *this;
  }

  size_t size() const { return rows; }
  bool empty() const { return rows == 0; }
  bool null(size_t row, size_t column) const { return bytes[starts[row * columns + column]] != 0; }
  // A cell as a view into `bytes`, valid as long as these rows.
  DtiCell at(size_t row, size_t column) const {
    DtiCell cell;
    const unsigned char* p = bytes + starts[row * columns + column];
    if (*p++) {
      cell.null = 1;
      return cell;
    }
    cell.type = types[column];
    switch (cell.type) {
      case db::dt_string:
      case db::dt_decimal: {
        const int32_t n = cell_detail::FromLE<int32_t>(p);
        cell.size = n > 0 ? static_cast<uint32_t>(n) : 0;
        cell.value.text = reinterpret_cast<const char*>(p + 4);
        break;
      }
      case db::dt_date: cell.value.date = p; break;
      case db::dt_integer:
      case db::dt_unsigned_long: cell.value.u32 = cell_detail::FromLE<uint32_t>(p); break;
      case db::dt_double: {
        const uint64_t bits = cell_detail::FromLE<uint64_t>(p);
        std::memcpy(&cell.value.f64, &bits, 8);
        break;
      }
      default: cell.value.u64 = cell_detail::FromLE<uint64_t>(p); break;
    }
    return cell;
  }
  void clear() { *this = CellRows(); }

 private:
  void GiveBack() noexcept {
    if (pool && storage) pool->Give(std::move(storage));
    pool.reset();
  }
};

namespace cell_detail {
template <typename T>
struct TypeOf;
template <> struct TypeOf<std::string> { static constexpr int value = 0; };
template <> struct TypeOf<std::tm> { static constexpr int value = 1; };
template <> struct TypeOf<double> { static constexpr int value = 2; };
template <> struct TypeOf<decimal> { static constexpr int value = 3; };
template <> struct TypeOf<int32_t> { static constexpr int value = 4; };
template <> struct TypeOf<uint32_t> { static constexpr int value = 5; };
template <> struct TypeOf<int64_t> { static constexpr int value = 6; };
template <> struct TypeOf<uint64_t> { static constexpr int value = 7; };
}  // namespace cell_detail

// The value of a cell of data type T; a null cell or one of another type raises
// std::bad_cast.
template <typename T>
T CellValue(const DtiCell& cell) {
  if (cell.null || cell.type != cell_detail::TypeOf<T>::value) throw std::bad_cast();
  if constexpr (std::is_same_v<T, std::string>) return std::string(cell.value.text, cell.size);
  else if constexpr (std::is_same_v<T, std::tm>) return WireDate(cell.value.date);
  else if constexpr (std::is_same_v<T, decimal>) return decimal(std::string(cell.value.text, cell.size));
  else if constexpr (std::is_same_v<T, double>) return cell.value.f64;
  else if constexpr (std::is_same_v<T, int32_t>) return cell.value.i32;
  else if constexpr (std::is_same_v<T, uint32_t>) return cell.value.u32;
  else if constexpr (std::is_same_v<T, int64_t>) return cell.value.i64;
  else return cell.value.u64;
}

// A text cell's bytes without a copy; std::bad_cast as CellValue.
inline std::string_view CellText(const DtiCell& cell) {
  if (cell.null || cell.type != 0) throw std::bad_cast();
  return std::string_view(cell.value.text, cell.size);
}

// Converts a non-null cell of data type `cellType` into `*target`, a variable of
// exchange type `targetType` (char, std::string, int16_t, int32_t, uint32_t,
// int64_t, uint64_t, double, decimal, std::tm). Raises 41 when the pair is not
// supported or the value cannot be read; the target is then left as it was.
void ConvertCell(const DtiCell& cell, int cellType, int targetType, void* target);
// The same for a cell of a reply's rows; a null cell raises std::bad_cast.
void ConvertCell(const CellRows& rows, size_t row, size_t column, int targetType, void* target);
// The same for the value bytes of a non-null cell of a reply's rows (after its null byte).
void ConvertCellValue(const unsigned char* value, int cellType, int targetType, void* target);
// ConvertCellValue for one pair of cell type and target type, chosen once for a
// column instead of for each of its cells; null for a pair without one of its own
// (ConvertCellValue takes those).
using CellConverter = void (*)(const unsigned char* value, void* target);
CellConverter PickCellConverter(int cellType, int targetType);

// Date and time text ("2024-03-05 06:07:08", "2024-03-05", "10:20:30") as a
// normalised broken-down time. Raises 41 "Cannot convert data to std::tm.".
std::tm ParseTmText(const std::string& text);

// Brings out-of-range fields back into range (2024-02-30 -> 2024-03-01) on the
// plain calendar, so no time-zone or daylight-saving rule moves the wall time.
void NormaliseTm(std::tm& t);

}  // namespace dti
}  // namespace soci
