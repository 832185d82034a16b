#pragma once
#include "platform/win/win.h"

namespace ApiUtils {

// Imports district aliases of the logistics companies from a workbook or CSV file into
// the server's import table and lets the server apply them; its refusals are listed.
// The caller empties the import table before.
void ImportDistrictAlias(win::HWND owner);

}  // namespace ApiUtils
