#pragma once
// Imports of orders and of figures of existing orders through the common import run
// (services/list_import/import_run.h): orders kept elsewhere, compensations paid on
// orders, and real weights and postage by waybill number.
#include <set>
#include <string>
#include <utility>

#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace TradeUtils {

// What the order rows are checked against besides their own cells.
struct TradeImportChecks {
  // Numbering prefix of the system's own order numbers; empty when it has none.
  std::wstring prefix;
  // (order number, merchant code) of every row accepted so far.
  std::set<std::pair<std::wstring, std::wstring>> accepted;
};

// Asks first whether the order numbers are not of the system's own form.
void ImportTrades(win::HWND parent);
void AppendImportTradeRow(ListImport::ImportRunContext& context, TradeImportChecks& checks,
                          const ListImport::ImportRow& row);
// The member as the run sees it: numbering prefix read and heading map chosen.
ListImport::ImportMember TradeImport();

void ImportTradeDrawbacks(win::HWND parent);
void AppendImportDrawbackRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
ListImport::ImportMember TradeDrawbackImport();

// Fills the session's temporary postage table, emptied first, and lets the server
// write weight and postage cost to the orders. A failure of the table's set-up
// raises to the caller.
void ImportTradePostInfo(win::HWND parent);
void AppendImportPostInfoRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
ListImport::ImportMember TradePostInfoImport();

}  // namespace TradeUtils
