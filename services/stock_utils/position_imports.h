#pragma once
// The position imports, through the common import run (services/list_import/import_run.h):
// where each SKU is stored (warehouse, shelf, position, default flag, production date
// and shelf life), and the warehouse layout itself (which positions exist on which
// shelf). Both fill g_temp_import_positions, keyed by merchant code, warehouse and
// position: a positions row of a key already sent updates its flag and shelf, a
// shelves row of a key already sent is dropped.
#include <string>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace StockUtils {

// `options`: a map with the integer keys "bsetzero", "bclearposition" and
// "bdefpostion"; an undefined value, a missing key or a value that is no integer
// gives 0.
void ImportPositions(const json::value& options, win::HWND parent);
void AppendPositionsImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void ImportShelfPositions(win::HWND parent);
void AppendShelfPositionsImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);

// The members as the run sees them (heading map already chosen).
ListImport::ImportMember PositionsImport(const json::value& options);
ListImport::ImportMember ShelfPositionsImport();

// A production or shelf-life date as the import table takes it ("2024-5-06 08:30:00",
// month without a leading zero): year, month and day with punctuation between and an
// optional time, or 8 or 14 digits, a real date and time of the years 1000 to 9999.
// Anything else, the empty text included, is the zero date "0000-00-00 00:00:00".
std::wstring ImportDateText(const std::wstring& cell);

}  // namespace StockUtils
