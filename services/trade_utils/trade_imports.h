#pragma once
// Imports of figures of existing orders through the common import run
// (services/list_import/import_run.h): compensations paid on orders.
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace TradeUtils {

void ImportTradeDrawbacks(win::HWND parent);
void AppendImportDrawbackRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);

// The member as the run sees it (heading map already chosen).
ListImport::ImportMember TradeDrawbackImport();

}  // namespace TradeUtils
