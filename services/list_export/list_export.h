#pragma once
// Export of lists to files: tables shown now, and query results re-read from the server.
#include <functional>
#include <string>
#include <vector>

#include "app/common/list_io.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/list_export/query_export.h"

namespace db {
class RowCursor;
}

namespace ListExport {

// The rows after the table's `fixedrows` header rows, with the last header row's cells
// as captions; the header cells' `hf` attributes name the fields the callback sees.
// Asks for an .xlsx/.csv/.html file, then offers to open it.
bool ExportFixedRows(const htmlayout::dom::element& table, win::HWND owner, const std::wstring& name,
                     const ExportRowCallback& rowCallback);
// As above, offering the HTML page first (pictures are kept, 20 mm high).
bool ExportFixedRowsToHtml(const htmlayout::dom::element& table, const std::wstring& title, win::HWND owner);
// Workbook or CSV only; the HTML kind is refused.
bool ExportFixedRowsToFile(win::HWND owner, const htmlayout::dom::element& table, const std::wstring& title);

struct ExportListOptions {
  // "(Field,caption)" pairs: columns of the list's statement offered besides the visible ones.
  std::wstring extraColumns;
  // Title of an HTML page and the list's name in the system log; empty for the default.
  std::wstring title;
  unsigned flags = 0;  // reserved; callers pass 0
  // Fields never written, even when the list shows them or the user ticks them.
  std::vector<std::wstring> leftOut;
  // In place of the converter, for lists whose written value depends on the rest of the
  // row (a value the list only shows masked, read again by the row's key).
  std::function<std::wstring(const db::RowCursor&, const std::wstring& field, const std::wstring& value)>
      rowConverter;
};

// A bound db-list's whole result, read again page by page with the statement and values
// it was last bound with. Each cell goes through the converter (field, stored value);
// without one, through the column transforms the list shows it with. The rows are read,
// converted and written on a worker thread with its own server session under the
// progress window, so converters must not touch page elements. Server errors raise
// soci_error and leave no file; file errors are shown. Logged by the list's name.
bool ExportListData(const htmlayout::dom::element& list, win::HWND owner, const ExportListOptions& options,
                    const CellConverter& converter);

// Installs ExportFixedRows behind ExportFixedRowsByExcelApp (a start-up step).
void InstallListExport();

}  // namespace ListExport
