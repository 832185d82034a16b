#pragma once
// Import of a workbook or CSV sheet: the user picks the file and maps its columns to
// the caller's fields, then every data row goes to the caller's callback.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/list_io.h"
#include "platform/win/win.h"
#include "services/list_import/sheet_rows.h"

namespace ListImport {

struct ImportColumn {
  std::wstring name, caption;
  bool required = false;
};

// "(Name,caption)(Name2,caption2)..." read from the start; stops at the first text
// that does not begin a pair.
std::vector<ImportColumn> ParseHeadingMap(const std::wstring& columns, const std::wstring& required);

// The two choices the user makes; the defaults run "SelectExcelWindow" and
// "ImportFieldWindow".
struct ImportChoices {
  // -> false when cancelled.
  std::function<bool(win::HWND owner, const std::wstring& templatePath, std::wstring* path, int* sheet)> selectFile;
  // One entry per heading: the field names chosen for it. -> false when cancelled or refused.
  std::function<bool(win::HWND owner, const std::vector<ImportColumn>& columns,
                     const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen)>
      mapColumns;
};

// Null members restore the defaults.
void SetImportChoices(ImportChoices choices);

// The field names preset for each heading: fields whose trimmed caption equals the
// trimmed heading. A required field left without a heading is named in `missing`.
std::vector<std::vector<std::wstring>> PresetMapping(const std::vector<ImportColumn>& columns,
                                                     const std::vector<std::wstring>& headings,
                                                     std::wstring* missing);

bool ImportExcelFile(win::HWND owner, const std::wstring& columns, const std::wstring& requiredFields,
                     const std::wstring& header, const std::wstring& templatePath,
                     const ImportRowCallback& rowCallback);

// As ImportExcelFile, but the rows (blank ones left out) reach the callback together once
// the sheet is read, so it can look them up in a few statements rather than one per row.
// It answers one error text per row, empty for a row taken; they are listed in row order.
// Every row holds every field of `columns` and of the mapping, a field no heading was
// mapped to as the empty text. The rows are the callback's to keep: it may move them away.
using ImportRowsCallback = std::function<std::vector<std::wstring>(SheetRows& rows)>;
bool ImportExcelRows(win::HWND owner, const std::wstring& columns, const std::wstring& requiredFields,
                     const std::wstring& header, const std::wstring& templatePath,
                     const ImportRowsCallback& rowsCallback);

class Sheet;

// Reads a sheet's data rows into rows of the import's fields: the names of `columns`
// and of `chosen` (one entry per heading, as mapColumns answers), each cell trimmed,
// and in a CSV file without the guard against formulas.
class SheetRowReader {
 public:
  SheetRowReader(const Sheet& sheet, const std::vector<ImportColumn>& columns,
                 const std::vector<std::vector<std::wstring>>& chosen, bool csv);
  const std::shared_ptr<const SheetFields>& Fields() const { return fields_; }
  // Sheet row `r` (0 is the headings) into `row`, a fresh row of Fields(). False when
  // every cell is blank, mapped or not.
  bool Read(int r, SheetRow* row) const;

 private:
  const Sheet& sheet_;
  bool csv_;
  std::shared_ptr<const SheetFields> fields_;
  std::vector<std::vector<std::size_t>> ranks_;  // per heading
};

// Installs ImportExcelFile behind the common seam (a start-up step).
void InstallListImport();

}  // namespace ListImport
