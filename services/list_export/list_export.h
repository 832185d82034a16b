#pragma once
// Export of lists to files: tables shown now, and query results re-read from the server.
#include <string>

#include "app/common/list_io.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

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

// Installs ExportFixedRows behind ExportFixedRowsByExcelApp (a start-up step).
void InstallListExport();

}  // namespace ListExport
