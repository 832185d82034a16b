#pragma once
// Result cells of dti statements and their conversion into the variables a
// caller binds. Type codes are the wire codes (db::data_type for cells,
// db::exchange_type for targets).
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <typeinfo>

namespace soci {

class any_type {
 public:
  virtual ~any_type() = default;
};

template <typename T>
class any_type_holder : public any_type {
 public:
  explicit any_type_holder(T v) : value(std::move(v)) {}
  T value;
};

namespace dti {

struct DtiColumn {
  std::string name;
  int type = 0;  // db::data_type
};

struct DtiCell {
  std::unique_ptr<any_type> holder;  // none for a null cell
  int32_t null = 0;
};

// The value of a cell through a checked downcast; a mismatch raises std::bad_cast.
template <typename T>
const T& CellValue(const DtiCell& cell) {
  auto* h = dynamic_cast<const any_type_holder<T>*>(cell.holder.get());
  if (!h) throw std::bad_cast();
  return h->value;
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
