#pragma once
// Cross-border imports through the common import run (services/list_import/import_run.h):
// the customs filing of each goods item, and the identities consumers registered with
// their shopping sites. Neither shows a progress window; the customs-order windows
// start them.
#include <string>

#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace TradeHgUtils {

void ImportHgSpecMatches(win::HWND parent);
void AppendImportSpecMatchRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void ImportHgCustomers(win::HWND parent);
void AppendImportCustomerRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);

ListImport::ImportMember HgSpecMatchImport();
ListImport::ImportMember HgCustomerImport();

// The number of a shopping site by its name (exact, after trimming); -1 when no site
// has that name.
int HgSiteNumber(const std::wstring& name);

}  // namespace TradeHgUtils
