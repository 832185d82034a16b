#pragma once
// The statement side of the dti backend: statements, their bindings and the
// result set held between fetches.
#include <soci/soci-backend.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/dti/dti_values.h"
#include "db/soci/type_codes.h"

namespace soci {

class dti_session_backend;
class dti_statement_backend;

namespace dti {
// Exchange types beyond SOCI's own, for variables bound straight to a dti
// statement: unsigned 32-bit (uint32_t) and decimal. Their values lie past
// SOCI's last exchange type and inside the range its enum can hold.
constexpr auto x_unsigned_long = static_cast<details::exchange_type>(details::x_longstring + 1);
constexpr auto x_decimal = static_cast<details::exchange_type>(details::x_longstring + 2);
static_assert(details::x_longstring + 2 <= 15);
// The wire code (db::exchange_type) of a SOCI exchange type; -1 when the type
// has none.
int WireExchangeType(details::exchange_type type);
// The SOCI column type under which a cell type is offered to dynamic rows.
data_type SociColumnType(int cellType);
}  // namespace dti

class dti_standard_into_type_backend : public details::standard_into_type_backend {
 public:
  explicit dti_standard_into_type_backend(dti_statement_backend& st) : statement_(st) {}
  void define_by_pos(int& position, void* data, details::exchange_type type) override;
  void pre_fetch() override {}
  void post_fetch(bool gotData, bool calledFromFetch, indicator* ind) override;
  void clean_up() override {}

 private:
  dti_statement_backend& statement_;
  void* data_ = nullptr;
  int type_ = -1;
  int position_ = 0;
  // The converter of the column's cells, for the cell type it was picked for (a
  // reply may type a column differently from the one before).
  int converter_cell_type_ = -1;
  dti::CellConverter converter_ = nullptr;
};

class dti_vector_into_type_backend : public details::vector_into_type_backend {
 public:
  explicit dti_vector_into_type_backend(dti_statement_backend& st) : statement_(st) {}
  void define_by_pos(int& position, void* data, details::exchange_type type) override;
  void pre_fetch() override {}
  void post_fetch(bool gotData, indicator* ind) override;
  void resize(std::size_t sz) override;
  std::size_t size() override;
  void clean_up() override {}

 private:
  dti_statement_backend& statement_;
  void* data_ = nullptr;
  int type_ = -1;
  int position_ = 0;
};

class dti_standard_use_type_backend : public details::standard_use_type_backend {
 public:
  explicit dti_standard_use_type_backend(dti_statement_backend& st);
  ~dti_standard_use_type_backend() override;
  void bind_by_pos(int& position, void* data, details::exchange_type type, bool readOnly) override;
  void bind_by_name(std::string const& name, void* data, details::exchange_type type, bool readOnly) override;
  void pre_use(indicator const* ind) override { null_ = ind && *ind == i_null; }
  void post_use(bool, indicator*) override { clean_up(); }
  void clean_up() override {}

  const void* data() const { return data_; }
  int type() const { return type_; }
  const std::string& name() const { return name_; }
  bool is_null() const { return null_; }

 private:
  dti_statement_backend& statement_;
  void* data_ = nullptr;
  int type_ = -1;
  int position_ = 0;
  std::string name_;
  bool null_ = false;
};

class dti_vector_use_type_backend : public details::vector_use_type_backend {
 public:
  explicit dti_vector_use_type_backend(dti_statement_backend& st);
  ~dti_vector_use_type_backend() override;
  void bind_by_pos(int& position, void* data, details::exchange_type type) override;
  void bind_by_name(std::string const& name, void* data, details::exchange_type type) override;
  void pre_use(indicator const* ind) override { indicators_ = ind; }
  std::size_t size() override;
  void clean_up() override {}

  const void* data() const { return data_; }
  int type() const { return type_; }
  const std::string& name() const { return name_; }
  const indicator* indicators() const { return indicators_; }

 private:
  dti_statement_backend& statement_;
  void* data_ = nullptr;
  int type_ = -1;
  int position_ = 0;
  std::string name_;
  const indicator* indicators_ = nullptr;
};

class dti_statement_backend : public details::statement_backend, public db::ReplyColumnTypes {
 public:
  explicit dti_statement_backend(dti_session_backend& session) : session_(session) {}
  ~dti_statement_backend() override;

  void alloc() override {}
  void clean_up() override;
  void prepare(std::string const& query, details::statement_type eType) override;
  exec_fetch_result execute(int number) override;
  exec_fetch_result fetch(int number) override;
  long long get_affected_rows() override { return row_count_; }
  int get_number_of_rows() override { return static_cast<int>(rows_.size()) - current_row_; }
  std::string get_parameter_name(int) const override { return std::string(); }
  std::string rewrite_for_procedure_call(std::string const& query) override;
  int prepare_for_describe() override;
  void describe_column(int colNum, data_type& dtype, std::string& columnName) override;
  details::standard_into_type_backend* make_into_type_backend() override;
  details::standard_use_type_backend* make_use_type_backend() override;
  details::vector_into_type_backend* make_vector_into_type_backend() override;
  details::vector_use_type_backend* make_vector_use_type_backend() override;

  // The caller reads no rows: the requests ask the server for none, so a large
  // result can never overrun the frame limit.
  void AskForNoRows() { no_rows_ = true; }
  // The caller reads the rows from rows() itself, with nothing bound into.
  void AskForRows() { rows_asked_ = true; }
  bool has_into() const { return has_into_; }
  const std::string& query() const { return query_; }
  int ReplyColumnType(int column) const override {
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(column)].type : -1;
  }

  // The result set, for the bindings and for tests.
  const std::vector<dti::DtiColumn>& columns() const { return columns_; }
  const dti::CellRows& rows() const { return rows_; }
  // The result set for a reader that outlives the statement; none is left here.
  dti::CellRows TakeRows() {
    current_row_ = 0;
    return std::move(rows_);
  }
  dti::DtiCell cell(int row, int column) const {
    return rows_.at(static_cast<size_t>(row), static_cast<size_t>(column));
  }
  size_t row_total() const { return rows_.size(); }
  int current_row() const { return current_row_; }
  // Where the cells of the current row start in rows().bytes; null while no row is current.
  const uint32_t* current_cells() const { return current_cells_; }
  int batch_size() const { return batch_size_; }
  bool procedure() const { return procedure_; }

 private:
  friend class dti_standard_use_type_backend;
  friend class dti_vector_use_type_backend;
  void WriteRequest(bool rows_wanted);
  void SetCurrentCells();

  dti_session_backend& session_;
  std::vector<dti_standard_use_type_backend*> uses_;
  std::vector<dti_vector_use_type_backend*> vector_uses_;
  std::string query_;
  int32_t current_row_ = 0;
  int32_t batch_size_ = 0;
  bool described_ = false;
  int64_t row_count_ = 0;
  std::vector<dti::DtiColumn> columns_;
  bool has_into_ = false;
  dti::CellRows rows_;
  const uint32_t* current_cells_ = nullptr;
  bool procedure_ = false;
  bool no_rows_ = false;
  bool rows_asked_ = false;
};

}  // namespace soci
