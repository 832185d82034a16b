#include "db/sql/row_cursor.h"

#include <algorithm>
#include <atomic>

#include "db/dti/dti_statement.h"

namespace db {

namespace {

std::atomic<std::uint64_t> g_cursors{0};  // made so far, for RowCursor::serial

// The exchange type SOCI binds a dynamic row's holder of each column type with.
int HolderExchangeType(soci::data_type holder) {
  switch (holder) {
    case soci::dt_date:
      return x_stdtm;
    case soci::dt_double:
      return x_double;
    case soci::dt_integer:
      return x_integer;
    case soci::dt_long_long:
      return x_long_long;
    case soci::dt_unsigned_long_long:
      return x_unsigned_long_long;
    default:
      return x_stdstring;
  }
}

}  // namespace

RowCursor::RowCursor(soci::session& session, const soci::details::prepare_temp_type& prep)
    : statement_(std::make_unique<soci::statement>(prep)), serial_(++g_cursors) {
  Start(session);
}

RowCursor::RowCursor(soci::session& session, std::unique_ptr<soci::statement> prepared)
    : statement_(std::move(prepared)), serial_(++g_cursors) {
  Start(session);
}

void RowCursor::Start(soci::session& session) {
  auto* dti = dynamic_cast<soci::dti_statement_backend*>(statement_->get_backend());
  if (!dti) {
    row_ = std::make_unique<soci::row>();
    statement_->exchange_for_rowset(soci::into(*row_));
    statement_->execute();
    return;
  }
  // As a rowset: the cursor's row takes the cells, nothing else may.
  if (dti->has_into()) throw soci::soci_error("Explicit into elements not allowed with rowset.");
  // Nothing is bound into: the backend is asked for the rows all the same, and
  // the cursor walks them itself.
  dti->AskForRows();
  statement_->execute(false);
  rows_ = &dti->rows();
  bytes_ = rows_->bytes;
  const bool fold = session.get_uppercase_column_names();
  const std::size_t n = dti->columns().size();
  columns_.reserve(n);
  properties_.reserve(n);
  types_.reserve(n);
  for (const soci::dti::DtiColumn& col : dti->columns()) {
    Column c;
    c.cell_type = col.type;
    c.holder = soci::dti::SociColumnType(col.type);
    c.target = HolderExchangeType(c.holder);
    c.convert = soci::dti::PickCellConverter(c.cell_type, c.target);
    columns_.push_back(c);
    soci::column_properties p;
    p.set_name(fold ? FoldName(col.name) : col.name);
    p.set_data_type(c.holder);
    properties_.push_back(p);
    // As a row records the reply's own type where SOCI's differs.
    const data_type described = FromSociDataType(c.holder);
    types_.push_back(col.type >= 0 && col.type != described &&
                             (c.holder == soci::dt_string || c.holder == soci::dt_long_long)
                         ? static_cast<data_type>(col.type)
                         : described);
  }
}

RowCursor::~RowCursor() = default;

bool RowCursor::KeepRows() {
  if (row_ || !rows_ || kept_) return !row_ && kept_;
  auto* dti = dynamic_cast<soci::dti_statement_backend*>(statement_->get_backend());
  if (!dti) return false;
  const std::size_t at = cells_ ? static_cast<std::size_t>(cells_ - rows_->starts.get()) : 0;
  kept_ = std::make_unique<soci::dti::CellRows>(dti->TakeRows());
  rows_ = kept_.get();
  bytes_ = rows_->bytes;
  if (cells_) cells_ = rows_->starts.get() + at;
  statement_.reset();
  return true;
}

bool RowCursor::SeekPast() {
  cells_ = nullptr;
  if (kept_) next_row_ = rows_->size();
  return false;
}

bool RowCursor::Next() {
  if (row_) return current_ = statement_->fetch();
  if (next_row_ >= rows_->size()) {
    cells_ = nullptr;
    return false;
  }
  cells_ = rows_->starts.get() + next_row_ * rows_->columns;
  ++next_row_;
  return true;
}

std::size_t RowCursor::size() const {
  return row_ ? row_->size() : columns_.size();
}

const soci::column_properties& RowCursor::get_properties(std::size_t pos) const {
  return row_ ? row_->get_properties(pos) : properties_.at(pos);
}

data_type RowCursor::column_type(std::size_t pos) const {
  return row_ ? ColumnType(*row_, pos) : types_.at(pos);
}

soci::indicator RowCursor::IndicatorElse(std::size_t pos) const {
  if (row_) return CurrentRow().get_indicator(pos);
  return *Cell(pos) ? soci::i_null : soci::i_ok;
}

const soci::row& RowCursor::CurrentRow() const {
  if (!current_) NoCurrentRow();
  return *row_;
}

void RowCursor::NoCurrentRow() {
  ThrowDbError(kErrUsage, "No current row to read.");
}

bool FindColumn(const RowCursor& r, std::string_view name, std::size_t& pos) {
  // A row hook asks the same few names of every row of a reply, and a cursor's columns
  // stay as they are for its whole life: the last places found answer by its serial.
  // Nothing a thread's end must destroy: a thread-local destructor would pin the
  // library, which the launcher unloads.
  struct Found {
    std::uint64_t serial;
    std::size_t pos, size;
    char name[48];
    std::string_view view() const { return {name, size}; }
  };
  thread_local Found found[4];
  thread_local unsigned next = 0;
  for (const Found& f : found)
    if (f.serial == r.serial() && f.view() == name) {
      pos = f.pos;
      return true;
    }
  auto find = [&](std::string_view asked) {
    for (std::size_t i = 0; i < r.size(); ++i)
      if (r.get_properties(i).get_name() == asked) {
        pos = i;
        return true;
      }
    return false;
  };
  if (!find(name) && !find(FoldName(name))) return false;
  if (name.size() <= sizeof(Found::name)) {
    Found& f = found[next++ % std::size(found)];
    f.serial = r.serial();
    f.pos = pos;
    f.size = name.size();
    std::copy(name.begin(), name.end(), f.name);
  }
  return true;
}

std::size_t ColumnIndex(const RowCursor& r, std::string_view name) {
  std::size_t pos = 0;
  if (!FindColumn(r, name, pos)) throw soci::soci_error("Column '" + std::string(name) + "' not found");
  return pos;
}

}  // namespace db
