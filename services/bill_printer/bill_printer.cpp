/*
 * Looks up which printer serves a kind of bill, opens it, and supplies the offsets and paper
 * settings for printing on it. What is remembered is text in the local config table: a kind maps
 * to a fixed key, and offsets sit under keys built from the printer name's digest. OpenBillPrinter
 * comes first, because the name it returns selects the offsets and the handle it opens feeds
 * CreatePaperDevMode.
 */
#include "services/bill_printer/bill_printer.h"

#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/support/md5.h"
#include "platform/base/textconv.h"

namespace {

// Indexed by BillPrinterType, so the order must follow that enum; slot 0 is null because kinds
// start at 1. A new kind also needs the upper bound in BillPrinterKey raised.
const char* const kPrinterKeys[] = {
    nullptr,           "waybill_printer",        "sendbill_printer",     "returnbill_printer",
    "collectbill_printer", "singlecollectbill_printer", "salesbill_printer", "purchase_order_printer",
    "sellback_printer", "purchase_aorder_printer", "other_printer",        "process_printer",
};

// The key's text value; false when there is no row or it is null.
bool ReadConfigText(const std::string& key, std::string* value) {
  std::string k = key, v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
  if (!s.got_data() || ind != soci::i_ok) return false;
  *value = v;
  return true;
}

// Stored millimetres as hundredths; throws when not a whole number of them.
bool ReadHundredths(const std::string& key, int* out) {
  // The text "2.5" gives 250; "1.234" gives 123.4, which ToInt refuses.
  std::string text;
  if (!ReadConfigText(key, &text)) return false;
  *out = (decimal::Parse(text) * 100).ToInt();
  return true;
}

}  // namespace

const char* BillPrinterKey(int kind) {
  return kind >= 1 && kind <= 11 ? kPrinterKeys[kind] : nullptr;
}

bool ReadBillPrinterName(int kind, std::wstring* name) {
  const char* key = BillPrinterKey(kind);
  std::string value;
  if (!key || !ReadConfigText(key, &value)) return false;
  *name = qv::Utf8ToWide(value);
  return true;
}

std::string PrinterDigest(const std::wstring& printerName) {
  return Utf16Md5Hex(printerName);
}

std::string WaybillMarginKey(bool left, int logisticId, const std::wstring& printerName) {
  // For company 7 the left key is "print-margin-left-7-" followed by the digest.
  return std::string(left ? "print-margin-left-" : "print-margin-top-") + std::to_string(logisticId) + "-" +
         PrinterDigest(printerName);
}

std::string SendBillMarginKey(bool left, const std::wstring& printerName) {
  return std::string(left ? "sendbill-margin-left-" : "sendbill-margin-top-") + PrinterDigest(printerName);
}

bool OpenBillPrinter(std::wstring& name, win::HWND parent, win::HANDLE* handle, int kind) {
  // The result is ignored: without a stored row, name keeps what the caller passed in, so pass it
  // empty to fall back on the default printer.
  ReadBillPrinterName(kind, &name);
  // A missing setting means ask; a stored text that is not a number reads as 0 and skips the
  // dialog.
  int ask = 1;
  std::string text;
  if (ReadConfigText("show_printer_dlg", &text)) ask = std::atoi(text.c_str());
  if (ask != 0) {
    int param = kind;
    if (RunWindowModalByName("select_printer", parent, &param, nullptr) != 1) return false;
    // Read again, since the dialog may have stored another printer for this kind.
    ReadBillPrinterName(kind, &name);
  }
  if (name.empty()) return GetDefaultPrinterName(handle);
  return OpenPrinterByName(handle, name);
}

bool GetWaybillPrintMargins(int logisticId, const wchar_t* printerName, PrintOffsets* out) {
  if (!printerName || !*printerName) {
    *out = {};
    return true;
  }
  try {
    // Filled apart, so a top offset that fails leaves the caller's output as it was.
    PrintOffsets read;
    if (!ReadHundredths(WaybillMarginKey(true, logisticId, printerName), &read.left)) return false;
    if (!ReadHundredths(WaybillMarginKey(false, logisticId, printerName), &read.top)) return false;
    *out = read;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool GetSendBillPrintMargins(const wchar_t* printerName, PrintOffsets* out) {
  *out = {};
  if (!printerName || !*printerName) return true;
  try {
    PrintOffsets read;
    // Both offsets or none: a left one without a top one still prints at {0, 0}.
    if (ReadHundredths(SendBillMarginKey(true, printerName), &read.left) &&
        ReadHundredths(SendBillMarginKey(false, printerName), &read.top))
      *out = read;
  } catch (const std::exception&) {
  }
  return true;
}

std::unique_ptr<win::DEVMODEW> CreatePaperDevMode(win::HANDLE printer, short width, short length,
                                                  short orientation) {
  auto dm = std::make_unique<win::DEVMODEW>();
  if (!printer || !win::GetPrinterSettingsW(printer, dm.get())) return nullptr;
  // A DEVMODE member counts when its bit is set here; without these bits the paper size below
  // could be ignored.
  dm->fields |= win::DM_ORIENTATION | win::DM_PAPERSIZE | win::DM_PAPERLENGTH | win::DM_PAPERWIDTH;
  dm->orientation = orientation;
  dm->paperSize = win::DMPAPER_USER;
  dm->paperWidth = width;
  dm->paperLength = length;
  return dm;
}

void AppendOptionElements(const std::vector<std::wstring>& names, const htmlayout::dom::element& popup) {
  if (!popup || !popup.document()) return;
  for (const std::wstring& n : names) popup.append(htmlayout::dom::element::create(*popup.document(), L"option", n));
}

void AppendPrinterOptions(const std::vector<std::wstring>& names, const htmlayout::dom::element& popup,
                          std::wstring& chosen) {
  AppendOptionElements(names, popup);
  if (chosen.empty() && !names.empty()) chosen = names.front();
}
