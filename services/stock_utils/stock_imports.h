#pragma once
// The opening-stock import: stock on hand per SKU, warehouse and position, read from
// a sheet through the common import run (services/list_import/import_run.h). A key
// (merchant code, warehouse, position) that comes again updates the row already
// sent, so the later sheet row wins.
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace StockUtils {

void ImportStock(win::HWND parent);
void AppendStockImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);

// The member as the run sees it (heading map already chosen).
ListImport::ImportMember StockImport();

}  // namespace StockUtils
