#pragma once
// Spreadsheet export and import of lists. The implementations belong to the business
// services layer, which installs them at start-up; until then (and in windows built
// below that layer) both calls do nothing and answer false.
#include <functional>
#include <map>
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

// One exported row (cells by field) -> false drops it from the export.
using ExportRowCallback = std::function<bool(std::map<std::wstring, std::wstring>& row)>;
// One imported row, column name -> cell text; answers an error text, empty when the
// row is accepted.
using ImportRowCallback = std::function<std::wstring(const std::map<std::wstring, std::wstring>& row)>;

using ExportFixedRowsFn = bool (*)(const htmlayout::dom::element& table, win::HWND owner,
                                   const std::wstring& name, const ExportRowCallback& rowCallback);
using ImportExcelFileFn = bool (*)(win::HWND owner, const std::wstring& columns,
                                   const std::wstring& keyColumn, const std::wstring& header,
                                   const std::wstring& templatePath, const ImportRowCallback& rowCallback);

// Exports the rows of a table with `fixedrows` (the header rows first).
bool ExportFixedRowsByExcelApp(const htmlayout::dom::element& table, win::HWND owner,
                               const std::wstring& name, const ExportRowCallback& rowCallback);
// Lets the user pick a workbook and map its columns to `columns` ("(Name,caption)"
// pairs), then hands every row to the callback. True when the rows were handed over.
bool ImportExcelFile(win::HWND owner, const std::wstring& columns, const std::wstring& keyColumn,
                     const std::wstring& header, const std::wstring& templatePath,
                     const ImportRowCallback& rowCallback);

// Null restores the default that answers false.
void SetExportFixedRowsFunction(ExportFixedRowsFn fn);
void SetImportExcelFileFunction(ImportExcelFileFn fn);
