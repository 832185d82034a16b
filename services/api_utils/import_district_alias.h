#pragma once
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace ApiUtils {

// The import of the logistics companies' district aliases: rows with an empty
// company, province, city, district or alias are refused in that order; the others
// go to the session's own copy of the import table, and the server's procedure
// applies them and answers the rows it refused.
ListImport::ImportMember DistrictAliasImport();
void AppendDistrictAliasRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row);

// Lets the user pick the workbook or CSV file and runs the import.
void ImportDistrictAlias(win::HWND owner);

}  // namespace ApiUtils
