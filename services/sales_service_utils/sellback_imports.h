#pragma once
// List operations on sellbacks: marking the checked rows with a record flag, and the
// sellback import from sheets through the common import run (the chooser's kind 6).
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace SalesServiceUtils {

// Flags the checked rows of the list (0 takes the flag away), paints them and logs each
// sellback. No checked row: tells the user. A database failure raises; rows already
// done keep their flag.
void SetSellbackFlag(int flagId, win::HWND owner, const htmlayout::dom::element& list);

void ImportSellbacks(win::HWND owner);
// Every row is taken: the procedure judges them.
void AppendSellbackImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
ListImport::ImportMember SellbackImport();

}  // namespace SalesServiceUtils
