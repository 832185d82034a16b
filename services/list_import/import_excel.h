#pragma once
// Import of a workbook or CSV sheet: the user picks the file and maps its columns to
// the caller's fields, then every data row goes to the caller's callback.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/common/list_io.h"
#include "platform/win/win.h"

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
// The rows are the callback's to keep: it may move them away.
using ImportRowsCallback =
    std::function<std::vector<std::wstring>(std::vector<std::map<std::wstring, std::wstring>>& rows)>;
bool ImportExcelRows(win::HWND owner, const std::wstring& columns, const std::wstring& requiredFields,
                     const std::wstring& header, const std::wstring& templatePath,
                     const ImportRowsCallback& rowsCallback);

// Installs ImportExcelFile behind the common seam (a start-up step).
void InstallListImport();

}  // namespace ListImport
