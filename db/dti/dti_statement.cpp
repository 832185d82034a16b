#include "db/dti/dti_statement.h"

#include <algorithm>
#include <cstring>

#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "db/soci/type_codes.h"
#include "db/sql/table_writes.h"

namespace soci {

namespace dti {

int WireExchangeType(details::exchange_type type) {
  switch (type) {
    case details::x_char: return db::x_char;
    case details::x_stdstring: return db::x_stdstring;
    case details::x_short: return db::x_short;
    case details::x_integer: return db::x_integer;
    case details::x_long_long: return db::x_long_long;
    case details::x_unsigned_long_long: return db::x_unsigned_long_long;
    case details::x_double: return db::x_double;
    case details::x_stdtm: return db::x_stdtm;
    default:
      if (type == x_unsigned_long) return db::x_unsigned_long;
      if (type == x_decimal) return db::x_decimal;
      return -1;
  }
}

data_type SociColumnType(int cell_type) {
  // SOCI's rows know no decimal or unsigned 32-bit columns: decimals come as
  // their exact text, unsigned 32-bit values widened to 64 bits.
  switch (cell_type) {
    case db::dt_date: return dt_date;
    case db::dt_double: return dt_double;
    case db::dt_integer: return dt_integer;
    case db::dt_unsigned_long:
    case db::dt_long_long: return dt_long_long;
    case db::dt_unsigned_long_long: return dt_unsigned_long_long;
    default: return dt_string;
  }
}

}  // namespace dti

namespace {

template <typename T>
std::vector<T>& Vec(void* data) {
  return *static_cast<std::vector<T>*>(data);
}
template <typename T>
const std::vector<T>& Vec(const void* data) {
  return *static_cast<const std::vector<T>*>(data);
}

// Calls f with a typed null pointer of the element type of vectors of `type`;
// false when vectors of that type are not supported.
template <typename F>
bool WithVectorType(int type, F&& f) {
  switch (type) {
    case db::x_char: f(static_cast<char*>(nullptr)); return true;
    case db::x_stdstring: f(static_cast<std::string*>(nullptr)); return true;
    case db::x_short: f(static_cast<short*>(nullptr)); return true;
    case db::x_integer: f(static_cast<int*>(nullptr)); return true;
    case db::x_unsigned_long: f(static_cast<uint32_t*>(nullptr)); return true;
    case db::x_long_long: f(static_cast<long long*>(nullptr)); return true;
    case db::x_unsigned_long_long: f(static_cast<unsigned long long*>(nullptr)); return true;
    case db::x_double: f(static_cast<double*>(nullptr)); return true;
    case db::x_decimal: f(static_cast<decimal*>(nullptr)); return true;
    case db::x_stdtm: f(static_cast<std::tm*>(nullptr)); return true;
    default: return false;
  }
}

void WriteString(dti_session_backend& s, const std::string& text) {
  if (text.size() > static_cast<size_t>(dti::kBufferSize)) db::ThrowDbError(25, "out of memory to write");
  s.DtiWriteInt32(static_cast<int32_t>(text.size()));
  s.DtiWriteBytes(text.data(), static_cast<int>(text.size()));
}

void WriteTm(dti_session_backend& s, const std::tm& t) {
  s.DtiWriteInt32(t.tm_year);
  const unsigned char b[5] = {static_cast<unsigned char>(t.tm_mon), static_cast<unsigned char>(t.tm_mday),
                              static_cast<unsigned char>(t.tm_hour), static_cast<unsigned char>(t.tm_min),
                              static_cast<unsigned char>(t.tm_sec)};
  s.DtiWriteBytes(b, 5);
}

// The value of one variable in the encoding of its exchange type.
template <typename T>
void WriteValue(dti_session_backend& s, const T& v) {
  if constexpr (std::is_same_v<T, char>) {
    s.DtiWriteBytes(&v, 1);
  } else if constexpr (std::is_same_v<T, std::string>) {
    WriteString(s, v);
  } else if constexpr (std::is_same_v<T, short> || std::is_same_v<T, int>) {
    s.DtiWriteInt32(v);
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    s.DtiWriteInt32(static_cast<int32_t>(v));
  } else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long>) {
    s.DtiWriteInt64(static_cast<int64_t>(v));
  } else if constexpr (std::is_same_v<T, double>) {
    int64_t bits;
    std::memcpy(&bits, &v, 8);
    s.DtiWriteInt64(bits);
  } else if constexpr (std::is_same_v<T, decimal>) {
    WriteString(s, v.ToString(0));
  } else {
    static_assert(std::is_same_v<T, std::tm>);
    WriteTm(s, v);
  }
}

void DtiWriteUseValue(dti_session_backend& s, int type, const void* data, bool null) {
  const unsigned char type_byte = static_cast<unsigned char>(type);
  const unsigned char null_byte = null ? 1 : 0;
  auto head = [&] {
    s.DtiWriteBytes(&type_byte, 1);
    s.DtiWriteBytes(&null_byte, 1);
  };
  bool known = WithVectorType(type, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    head();
    if (!null) WriteValue(s, *static_cast<const T*>(data));
  });
  if (!known) db::ThrowDbError(41, "invalid data type");
}

void DtiWriteUseVector(dti_session_backend& s, int type, const void* data, const indicator* ind) {
  if (type == db::x_unsigned_long_long) db::ThrowDbError(41, "invalid type");
  bool known = WithVectorType(type, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    const auto& v = Vec<T>(data);
    const unsigned char type_byte = static_cast<unsigned char>(type);
    s.DtiWriteBytes(&type_byte, 1);
    s.DtiWriteInt32(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) {
      const unsigned char null_byte = ind && ind[i] == i_null ? 1 : 0;
      s.DtiWriteBytes(&null_byte, 1);
      if (!null_byte) WriteValue(s, v[i]);
    }
  });
  if (!known) db::ThrowDbError(41, "invalid type");
}

[[noreturn]] void NullWithoutIndicator() {
  db::ThrowDbError(41, "Null value fetched and no indicator defined.");
}

}  // namespace

// ---- statement ----

dti_statement_backend::~dti_statement_backend() { clean_up(); }

void dti_statement_backend::clean_up() {
  row_count_ = 0;
  rows_.clear();
  columns_.clear();
  current_row_ = 0;
  batch_size_ = 0;
  current_cells_ = nullptr;
}

void dti_statement_backend::SetCurrentCells() {
  current_cells_ = batch_size_ > 0 ? rows_.starts.get() + static_cast<size_t>(current_row_) * rows_.columns : nullptr;
}

void dti_statement_backend::prepare(std::string const& query, details::statement_type) {
  query_ = query;
  db::NoteTableWrites(query_);
}

std::string dti_statement_backend::rewrite_for_procedure_call(std::string const& query) {
  procedure_ = true;
  return query;
}

void dti_statement_backend::WriteRequest(bool rows_wanted) {
  dti_session_backend& s = session_;
  s.DtiBeginRequest(4);
  s.DtiWriteInt32(static_cast<int32_t>(uses_.size()));
  for (auto* u : uses_) {
    WriteString(s, u->name());
    DtiWriteUseValue(s, u->type(), u->data(), u->is_null());
  }
  s.DtiWriteInt32(static_cast<int32_t>(vector_uses_.size()));
  for (auto* u : vector_uses_) {
    WriteString(s, u->name());
    DtiWriteUseVector(s, u->type(), u->data(), u->indicators());
  }
  WriteString(s, query_);
  const unsigned char flags[2] = {static_cast<unsigned char>(procedure_ ? 1 : 0),
                                  static_cast<unsigned char>(rows_wanted ? 1 : 0)};
  s.DtiWriteBytes(flags, 2);
}

details::statement_backend::exec_fetch_result dti_statement_backend::execute(int number) {
  if (described_) {
    described_ = false;
  } else {
    if (!session_.is_connected()) db::ThrowDbError(21, "Session is not connected.");
    clean_up();
    WriteRequest(!no_rows_ && (number > 0 || has_into_ || rows_asked_));
    session_.DtiCompressRequest();
    session_.DtiSendFrame(true);
    dti::ExecuteResult result;
    session_.DtiReadExecuteReply(result);
    row_count_ = result.row_count;
    columns_ = std::move(result.columns);
    rows_ = std::move(result.rows);
  }
  current_cells_ = nullptr;
  if (rows_.empty()) return ef_no_data;
  current_row_ = 0;
  batch_size_ = 0;
  if (number < 1) return ef_success;
  return fetch(number);
}

details::statement_backend::exec_fetch_result dti_statement_backend::fetch(int number) {
  current_row_ += batch_size_;
  const int total = static_cast<int>(rows_.size());
  exec_fetch_result result = ef_no_data;
  if (current_row_ >= total) {
    batch_size_ = 0;
  } else if (total - current_row_ >= number) {
    batch_size_ = number;
    result = ef_success;
  } else {
    batch_size_ = total - current_row_;
  }
  SetCurrentCells();
  return result;
}

int dti_statement_backend::prepare_for_describe() {
  execute(1);
  described_ = true;
  return static_cast<int>(columns_.size());
}

void dti_statement_backend::describe_column(int col, data_type& dtype, std::string& name) {
  if (col < 1 || col > static_cast<int>(columns_.size())) db::ThrowDbError(41, "Unknown data type.");
  const dti::DtiColumn& c = columns_[static_cast<size_t>(col - 1)];
  dtype = dti::SociColumnType(c.type);
  name = c.name;
}

details::standard_into_type_backend* dti_statement_backend::make_into_type_backend() {
  has_into_ = true;
  return new dti_standard_into_type_backend(*this);
}

details::standard_use_type_backend* dti_statement_backend::make_use_type_backend() {
  return new dti_standard_use_type_backend(*this);
}

details::vector_into_type_backend* dti_statement_backend::make_vector_into_type_backend() {
  has_into_ = true;
  return new dti_vector_into_type_backend(*this);
}

details::vector_use_type_backend* dti_statement_backend::make_vector_use_type_backend() {
  return new dti_vector_use_type_backend(*this);
}

// ---- into ----

void dti_standard_into_type_backend::define_by_pos(int& position, void* data, details::exchange_type type) {
  data_ = data;
  type_ = dti::WireExchangeType(type);
  position_ = position++;
  converter_cell_type_ = -1;
  converter_ = nullptr;
}

// Called for every cell of every row: the current row's cells are found once per
// row (by the statement's fetch), not once per cell.
void dti_standard_into_type_backend::post_fetch(bool got_data, bool, indicator* ind) {
  if (!got_data) return;
  const uint32_t* cells = statement_.current_cells();
  if (!cells) return;
  const dti::CellRows& rows = statement_.rows();
  const size_t col = static_cast<size_t>(position_ - 1);  // a position below 1 wraps past any column count
  if (col >= rows.columns) db::ThrowDbError(41, "Unknown data type.");
  const unsigned char* cell = rows.bytes + cells[col];
  if (*cell) {
    if (!ind) NullWithoutIndicator();
    *ind = i_null;
    return;
  }
  const int cell_type = rows.types[col];
  if (cell_type != converter_cell_type_) {
    converter_ = dti::PickCellConverter(cell_type, type_);
    converter_cell_type_ = cell_type;
  }
  if (converter_)
    converter_(cell + 1, data_);
  else
    dti::ConvertCellValue(cell + 1, cell_type, type_, data_);
  if (ind) *ind = i_ok;
}

void dti_vector_into_type_backend::define_by_pos(int& position, void* data, details::exchange_type type) {
  data_ = data;
  type_ = dti::WireExchangeType(type);
  position_ = position++;
}

void dti_vector_into_type_backend::resize(std::size_t n) {
  if (type_ == db::x_decimal || !WithVectorType(type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        Vec<T>(data_).resize(n);
      }))
    db::ThrowDbError(41, "Into vector element used with non-supported type.");
}

std::size_t dti_vector_into_type_backend::size() {
  std::size_t n = 0;
  if (type_ == db::x_decimal || !WithVectorType(type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        n = Vec<T>(data_).size();
      }))
    db::ThrowDbError(41, "Into vector element used with non-supported type.");
  return n;
}

void dti_vector_into_type_backend::post_fetch(bool got_data, indicator* ind) {
  if (!got_data) return;
  const int col = position_ - 1;
  if (col < 0 || col >= static_cast<int>(statement_.columns().size())) db::ThrowDbError(41, "Unknown data type.");
  const dti::CellRows& rows = statement_.rows();
  const int first = statement_.current_row();
  const int count = std::min<int>(statement_.batch_size(), static_cast<int>(size()));
  bool ok = WithVectorType(type_, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    auto& v = Vec<T>(data_);
    for (int i = 0; i < count; ++i) {
      const size_t row = static_cast<size_t>(first + i);
      if (rows.null(row, static_cast<size_t>(col))) {
        if (!ind) NullWithoutIndicator();
        ind[i] = i_null;
        continue;
      }
      dti::ConvertCell(rows, row, static_cast<size_t>(col), type_, &v[static_cast<size_t>(i)]);
      if (ind) ind[i] = i_ok;
    }
  });
  if (!ok) db::ThrowDbError(41, "invalid type");
}

// ---- use ----

dti_standard_use_type_backend::dti_standard_use_type_backend(dti_statement_backend& st) : statement_(st) {
  statement_.uses_.push_back(this);
}

dti_standard_use_type_backend::~dti_standard_use_type_backend() {
  auto& v = statement_.uses_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void dti_standard_use_type_backend::bind_by_pos(int& position, void* data, details::exchange_type type, bool) {
  data_ = data;
  type_ = dti::WireExchangeType(type);
  position_ = position++;
  name_.clear();
}

void dti_standard_use_type_backend::bind_by_name(std::string const& name, void* data, details::exchange_type type,
                                                 bool) {
  data_ = data;
  type_ = dti::WireExchangeType(type);
  position_ = 0;
  name_ = name;
}

dti_vector_use_type_backend::dti_vector_use_type_backend(dti_statement_backend& st) : statement_(st) {
  statement_.vector_uses_.push_back(this);
}

dti_vector_use_type_backend::~dti_vector_use_type_backend() {
  auto& v = statement_.vector_uses_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void dti_vector_use_type_backend::bind_by_pos(int& position, void* data, details::exchange_type type) {
  data_ = data;
  type_ = dti::WireExchangeType(type);
  position_ = position++;
  name_.clear();
}

void dti_vector_use_type_backend::bind_by_name(std::string const& name, void* data, details::exchange_type type) {
  data_ = data;
  type_ = dti::WireExchangeType(type);
  position_ = 0;
  name_ = name;
}

std::size_t dti_vector_use_type_backend::size() {
  std::size_t n = 0;
  if (type_ == db::x_unsigned_long_long || !WithVectorType(type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        n = Vec<T>(data_).size();
      }))
    db::ThrowDbError(41, "Use vector element used with non-supported type.");
  return n;
}

}  // namespace soci
