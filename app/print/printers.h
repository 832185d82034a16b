#pragma once
// Small printer and device-context helpers shared by every print path.
#include <string>
#include <vector>

#include "platform/win/printer.h"

// Appends the names of local and connected printers, fax queues left out; the list is
// not cleared first. True when the enumeration succeeded.
bool EnumPrinterNames(std::vector<std::wstring>* names);
// Closes the held printer, then opens the named one.
bool OpenPrinterByName(win::HANDLE* holder, const std::wstring& name);
// Closes the held printer, then opens the system's default printer.
bool GetDefaultPrinterName(win::HANDLE* holder);
void ClosePrinterHandle(win::HANDLE* holder);

// What the printer information levels give of a printer.
struct PrinterInfo5 {
  std::wstring printerName;
};
struct PrinterInfo2 {
  std::wstring printerName;
  win::DEVMODEW devMode;
};
bool GetPrinterInfo5(win::HANDLE printer, PrinterInfo5* info);
bool GetPrinterInfo2(win::HANDLE printer, PrinterInfo2* info);

// A DC on the held printer with the settings (null: the printer's own); null when the
// printer has no name.
win::HDC CreatePrinterDc(win::HANDLE* holder, const win::DEVMODEW* settings);
void DeleteDcHandle(win::HDC* holder);

// Device units and HIMETRIC (0.01 mm) on the DC, by its map mode.
win::SIZE DpToHimetric(win::SIZE size, win::HDC dc);
win::SIZE HimetricToDp(win::SIZE size, win::HDC dc);
// Device units and logical units of the DC's current extents.
win::SIZE DpToLpSize(win::SIZE size, win::HDC dc);
win::SIZE LpToDpSize(win::SIZE size, win::HDC dc);

// A resource embedded in the library (the page archive) by url: the text after the
// last "." is its type, "HTML" when there is none. An empty url succeeds with nothing.
bool LoadModuleResource(const std::wstring& url, std::string* bytes);
