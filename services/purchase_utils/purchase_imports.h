#pragma once
// Imports of purchase arrival orders and purchase returns from sheets, through the
// common import run (services/list_import/import_run.h): the chooser's kinds 8 and 9.
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace PurchaseUtils {

void ImportArrivalOrders(win::HWND owner);
void AppendArrivalImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
// The member as the run sees it, heading map chosen.
ListImport::ImportMember ArrivalOrderImport();

void ImportReturnOrders(win::HWND owner);
void AppendReturnImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
ListImport::ImportMember ReturnOrderImport();

}  // namespace PurchaseUtils
