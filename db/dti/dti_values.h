#pragma once
// Result cells of dti statements and their conversion into the variables a
// caller binds. Type codes are the wire codes (db::data_type for cells,
// db::exchange_type for targets).
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "db/decimal.h"

namespace soci {

namespace dti {

struct DtiColumn {
  std::string name;
  int type = 0;  // db::data_type
};

// One result cell, without a heap object of its own: numbers are held in place;
// a text, date or decimal points into the CellRows it belongs to.
struct DtiCell {
  int32_t null = 0;
  int32_t type = -1;  // db::data_type of the value; -1 for a null cell
  uint32_t size = 0;  // bytes of a text
  union Value {
    int32_t i32;
    uint32_t u32;
    int64_t i64;
    uint64_t u64;
    double f64;
    const char* text;
    const std::tm* tm;
    const decimal* dec;
    size_t index;  // while a reply is read: position in the dates or decimals
  } value{};
};

// The cells of a reply, row after row, with the storage of their texts, dates and
// decimals: a few flat blocks instead of an object per cell. Move-only, since the
// cells point into the blocks (moving keeps the blocks where they are).
struct CellRows {
  size_t columns = 0;
  std::vector<DtiCell> cells;
  std::vector<char> text;  // reserved whole before the first text goes in: never moves
  std::vector<std::tm> dates;
  std::vector<decimal> decimals;

  CellRows() = default;
  CellRows(CellRows&&) noexcept = default;
  CellRows& operator=(CellRows&&) noexcept = default;
  CellRows(const CellRows&) = delete;
  CellRows& operator=(const CellRows&) = delete;

  size_t size() const { return columns ? cells.size() / columns : 0; }
  bool empty() const { return cells.empty(); }
  const DtiCell& at(size_t row, size_t column) const { return cells[row * columns + column]; }
  void clear() { *this = CellRows(); }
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
  else if constexpr (std::is_same_v<T, std::tm>) return *cell.value.tm;
  else if constexpr (std::is_same_v<T, decimal>) return *cell.value.dec;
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

// Date and time text ("2024-03-05 06:07:08", "2024-03-05", "10:20:30") as a
// normalised broken-down time. Raises 41 "Cannot convert data to std::tm.".
std::tm ParseTmText(const std::string& text);

// Brings out-of-range fields back into range (2024-02-30 -> 2024-03-01) on the
// plain calendar, so no time-zone or daylight-saving rule moves the wall time.
void NormaliseTm(std::tm& t);

}  // namespace dti
}  // namespace soci
