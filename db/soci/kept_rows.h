#pragma once
// Rows of one statement kept after its reading moved on, for work that binds them
// later (lines whose cells are made when shown). A row's values are kept packed;
// the columns' description, their holder types and the reply's own types are kept
// once, in one row object that a row's values are loaded into when it is wanted.
// Costs per row its values, not a soci::row of holders.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace soci {
class row;
}

namespace db {
class RowCursor;

class KeptRows {
 public:
  KeptRows();
  ~KeptRows();
  KeptRows(const KeptRows&) = delete;
  KeptRows& operator=(const KeptRows&) = delete;

  // Keeps the row's values; the first row kept gives the columns. False, keeping
  // nothing, for a row of other columns than the first or of a column type kept rows
  // do not hold (anything but text, date, double and the integers).
  bool Keep(const soci::row& r, std::size_t* index = nullptr);
  // The same for a cursor's current row, its cells taken where the reply holds them:
  // read back, it reads as the row a rowset would have given for it.
  bool Keep(const RowCursor& r, std::size_t* index = nullptr);
  std::size_t size() const { return starts_.size(); }
  // Runs `use` with row `index`'s values loaded into a row object of the batch, read as
  // the row kept was read (values, nulls, names, db::ColumnType). A `use` that loads
  // another row meanwhile (a line made while another is filled) gets a row object of
  // its own. False, running nothing, past the last row.
  bool Read(std::size_t index, const std::function<void(const soci::row&)>& use);

 private:
  struct Shared;  // the columns and the row their values are loaded into
  template <typename Row>
  bool SameColumns(const Row& r);
  template <typename Row>
  bool KeepValues(const Row& r, std::size_t* index, bool checked = false);
  std::unique_ptr<Shared> shared_;
  std::string bytes_;  // every row's cells, one after the other
  std::uint64_t checkedCursor_ = 0;  // the serial of the cursor whose columns were found the same
  std::vector<std::uint32_t> starts_;
};

// `from`'s column names and reply types into `to`, a row described with the same
// columns (their properties added in order): db::ColumnType then reads `to` as
// `from`. Defined where the row's index is reached (soci_adapter.cpp).
void CopyColumnIndex(const soci::row& from, soci::row& to);
// Records `type` (a db::data_type) as the reply's own type of `to`'s column `pos`, where
// it differs from the column's described one, as a fetch records it.
void SetReplyColumnType(soci::row& to, std::size_t pos, int type);

}  // namespace db
