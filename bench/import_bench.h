#pragma once
// The two sides of an import's comparison on a private MariaDB: the whole run of a
// member as the window starts it (the sheet read where the choices are made, the worker
// with its own session, the done message), and the bare side: the same sheet read,
// then the statements the run must send, written out on the bench's session.
#include <soci/soci.h>

#include <string>
#include <utility>
#include <vector>

#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "services/list_import/sheet_reader.h"

namespace qvbench {

// The file chooser answers `sheet` and the columns are mapped by their headings.
class SheetChoices {
 public:
  explicit SheetChoices(const std::string& sheet) {
    ListImport::ImportChoices c;
    const std::wstring path = qv::Utf8ToWide(sheet);
    c.selectFile = [path](win::HWND, const std::wstring&, std::wstring* p, int* index) {
      return *p = path, *index = 0, true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(c);
  }
  ~SheetChoices() { ListImport::SetImportChoices({}); }
  SheetChoices(const SheetChoices&) = delete;
  SheetChoices& operator=(const SheetChoices&) = delete;
};

// What an import sends, in order: `before` (the staging table made and emptied), the
// rows 100 a statement as multi-row inserts into `table`, the procedure with every row
// of its answer read, `answers` (the selects of its output variables) read, `after`.
struct BareImport {
  std::vector<std::string> before;
  std::string table;
  std::vector<std::string> columns;
  std::vector<db::SqlValues> rows;
  std::string procedure;
  db::SqlValues procedureValues;
  std::vector<std::string> answers;
  std::vector<std::string> after;
};

// The sheet read and the statements; false when the sheet could not be read whole.
inline bool SendBareImport(soci::session& s, const std::string& sheet, std::size_t sheetRows,
                           const BareImport& bare) {
  ListImport::Sheet read;
  if (ListImport::LoadSheet(qv::Utf8ToWide(sheet), 0, &read) != ListImport::LoadError::None) return false;
  if (read.RowCount() != static_cast<int>(sheetRows) + 1) return false;
  for (const std::string& sql : bare.before) ExecuteWithValues(s, sql);
  std::string head = "INSERT INTO " + bare.table + " (";
  std::string tuple = "(";
  for (std::size_t c = 0; c < bare.columns.size(); ++c) {
    head += (c ? ", " : "") + bare.columns[c];
    tuple += c ? ", ?" : "?";
  }
  head += ") VALUES ";
  tuple += ")";
  for (std::size_t at = 0; at < bare.rows.size(); at += 100) {
    std::string sql = head;
    db::SqlValues values;
    for (std::size_t i = at; i < at + 100 && i < bare.rows.size(); ++i) {
      sql += (i == at ? "" : ", ") + tuple;
      values.insert(values.end(), bare.rows[i].begin(), bare.rows[i].end());
    }
    ExecuteWithValues(s, sql, values);
  }
  ForEachRow(bare.procedure, s, [](const soci::row&) { return true; }, bare.procedureValues);
  for (const std::string& sql : bare.answers) ForEachRow(sql, s, [](const soci::row&) { return true; });
  for (const std::string& sql : bare.after) ExecuteWithValues(s, sql);
  return true;
}

}  // namespace qvbench
