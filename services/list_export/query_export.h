#pragma once
// Export of a query's whole result, read again from the server page by page.
#include <functional>
#include <string>

#include "db/sql/sql_value.h"
#include "platform/win/win.h"

namespace ListExport {

// (field name, raw value as text) -> the text written.
using CellConverter = std::function<std::wstring(const std::wstring& field, const std::wstring& value)>;

// `sql`: a SELECT without LIMIT; `captions`: "(Field,caption)" pairs naming the columns
// written, in order. Pages of `sys_common_export_pagesize` rows. Server errors raise
// soci_error (no file is left); file errors are shown. The system log names the export,
// never its rows. `values` are bound by position on every page.
bool ExportQueryToExcel(win::HWND owner, const std::string& sql, const std::wstring& captions,
                        const CellConverter& converter, const db::SqlValues& values = {});

}  // namespace ListExport
