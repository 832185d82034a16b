#pragma once
// The imports the "数据导入" chooser offers, by the value of its option. Each import
// registers its entry where it is defined; the chooser disables the options that
// have none.
#include "platform/win/win.h"

namespace ListImport {

enum ImportKind {
  kImportSpecs = 1,
  kImportFitGoods = 2,
  kImportTrades = 3,
  kImportStock = 4,
  kImportCustomers = 5,
  kImportSellbacks = 6,
  kImportTradeDrawbacks = 7,
  kImportArrivalOrders = 8,
  kImportReturnOrders = 9,
  kImportBarcodes = 10,
  kImportProviderGoods = 11,
  kImportSnCodes = 12,
  kImportMembers = 13,
  kImportKindCount = 13,
};

// Runs one import with `owner` as the owner of its windows and messages.
using ImportEntry = void (*)(win::HWND owner);

// A kind outside 1..13 is ignored; a later registration replaces an earlier one.
void RegisterImportEntry(int kind, ImportEntry entry);
// Null when the kind has none.
ImportEntry FindImportEntry(int kind);

struct ImportEntryRegistration {
  ImportEntryRegistration(int kind, ImportEntry entry) { RegisterImportEntry(kind, entry); }
};

}  // namespace ListImport
