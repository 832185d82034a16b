#pragma once
// The printer the workstation keeps for each kind of bill, the per-printer print
// offsets and the custom-paper device mode every bill print is made with.
#include <memory>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/printer.h"

// Kinds of printed bills, each with its own printer key.
enum BillPrinterType {
  kWaybillPrinter = 1,
  kSendBillPrinter = 2,
  kReturnBillPrinter = 3,
  kCollectBillPrinter = 4,
  kSingleCollectBillPrinter = 5,
  kSalesBillPrinter = 6,
  kPurchaseOrderPrinter = 7,
  kSellbackPrinter = 8,
  kPurchaseAOrderPrinter = 9,
  kOtherBillPrinter = 10,
  kProcessPrinter = 11,
};

// The local configuration key of a kind's printer name; null outside 1..11.
const char* BillPrinterKey(int kind);
// The printer name stored for the kind; false when the key is absent.
bool ReadBillPrinterName(int kind, std::wstring* name);

// Print offsets in hundredths of a millimetre.
struct PrintOffsets {
  int left = 0;
  int top = 0;
};

// The keys of a printer's offsets: waybills per logistics company, every other bill
// per printer only. The name enters as its digest, so any name makes a safe key.
std::string PrinterDigest(const std::wstring& printerName);
std::string WaybillMarginKey(bool left, int logisticId, const std::wstring& printerName);
std::string SendBillMarginKey(bool left, const std::wstring& printerName);

// Opens the kind's printer into `handle` (a held one is closed first), asking with
// the printer dialog first unless the workstation turned that off. False when the
// dialog was not saved (handle untouched) or no printer opens; `name` is the stored
// name, empty for the default printer.
bool OpenBillPrinter(std::wstring& name, win::HWND parent, win::HANDLE* handle, int kind);

// False when a stored offset is missing or not a whole number of hundredths; the
// output is then untouched.
bool GetWaybillPrintMargins(int logisticId, const wchar_t* printerName, PrintOffsets* out);
// Never fails: anything missing or unreadable gives {0, 0}.
bool GetSendBillPrintMargins(const wchar_t* printerName, PrintOffsets* out);

// The printer's current settings with a user paper of width x length tenths of a
// millimetre in the orientation; null when the printer's settings cannot be had.
std::unique_ptr<win::DEVMODEW> CreatePaperDevMode(win::HANDLE printer, short width, short length, short orientation);

// One <option> per name at the end of `popup`.
void AppendOptionElements(const std::vector<std::wstring>& names, const htmlayout::dom::element& popup);
// The same; an empty `chosen` becomes the first name.
void AppendPrinterOptions(const std::vector<std::wstring>& names, const htmlayout::dom::element& popup,
                          std::wstring& chosen);
