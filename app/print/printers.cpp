/*
 * Opens, names and closes printers through handle holders, makes device contexts on them, converts
 * sizes between units and reads resources out of the page archive. A holder is the caller's own
 * HANDLE slot: opening first closes what it held, and closing leaves null in it, so a second close
 * does nothing. CreatePrinterDc works from such a holder, so a printer has to be opened into it
 * first. The HIMETRIC conversions go through the logical-unit conversions unless the DC's map mode
 * is a scalable one.
 */
#include "app/print/printers.h"

#include <cwctype>
#include <mutex>

#include "app/loaders/res_loader.h"

bool EnumPrinterNames(std::vector<std::wstring>* names) {
  std::vector<win::PrinterInfo> printers;
  if (!win::EnumPrintersW(win::PRINTER_ENUM_LOCAL | win::PRINTER_ENUM_CONNECTIONS, &printers)) return false;
  for (auto& p : printers)
    if (!(p.attributes & win::PRINTER_ATTRIBUTE_FAX) && names) names->push_back(p.name);
  return true;
}

void ClosePrinterHandle(win::HANDLE* holder) {
  if (!holder) return;
  if (*holder) win::ClosePrinter(*holder);
  *holder = nullptr;
}

bool OpenPrinterByName(win::HANDLE* holder, const std::wstring& name) {
  if (!holder) return false;
  ClosePrinterHandle(holder);
  return win::OpenPrinterW(name.c_str(), holder, nullptr) && *holder;
}

// The held printer is closed before the default is looked up, so the holder is empty when no
// default exists.
bool GetDefaultPrinterName(win::HANDLE* holder) {
  if (!holder) return false;
  ClosePrinterHandle(holder);
  // the profile entry reads "name,driver,port"
  std::wstring entry;
  if (!win::GetDefaultPrinterW(&entry)) entry = L",,,";
  // An entry "Office,driver,port" gives "Office"; the fallback ",,," gives an empty name, which
  // ends the call before any open.
  std::wstring name = entry.substr(0, entry.find(L','));
  if (name.empty()) return false;
  return win::OpenPrinterW(name.c_str(), holder, nullptr) && *holder;
}

bool GetPrinterInfo5(win::HANDLE printer, PrinterInfo5* info) {
  if (!info) return false;
  return win::GetPrinterNameW(printer, &info->printerName) != 0;
}

bool GetPrinterInfo2(win::HANDLE printer, PrinterInfo2* info) {
  if (!info || !win::GetPrinterNameW(printer, &info->printerName)) return false;
  win::GetPrinterSettingsW(printer, &info->devMode);
  return true;
}

win::HDC CreatePrinterDc(win::HANDLE* holder, const win::DEVMODEW* settings) {
  if (!holder || !*holder) return nullptr;
  std::wstring name;
  PrinterInfo5 i5;
  PrinterInfo2 i2;
  // The DC is created by name, so the name is read back from the handle. The second lookup runs
  // only when the first one fails, not when it yields an empty name.
  if (GetPrinterInfo5(*holder, &i5)) name = i5.printerName;
  else if (GetPrinterInfo2(*holder, &i2)) name = i2.printerName;
  if (name.empty()) return nullptr;
  return win::CreateDCW(nullptr, name.c_str(), nullptr, settings);
}

void DeleteDcHandle(win::HDC* holder) {
  if (holder && *holder) win::DeleteDC(*holder);
  if (holder) *holder = nullptr;
}

namespace {

bool ScalableMode(int mode) {
  return mode == win::MM_TEXT || mode == win::MM_ISOTROPIC || mode == win::MM_ANISOTROPIC;
}

}  // namespace

win::SIZE DpToLpSize(win::SIZE size, win::HDC dc) {
  win::SIZE window, viewport;
  if (!win::GetWindowExtEx(dc, &window) || !win::GetViewportExtEx(dc, &viewport)) return size;
  // Absolute extents keep sizes positive where an axis runs upwards. With a window extent of 1000
  // and a viewport extent of 500, 50 device units become 100 logical ones.
  return win::SIZE{win::MulDiv(size.cx, std::abs(window.cx), std::abs(viewport.cx)),
                   win::MulDiv(size.cy, std::abs(window.cy), std::abs(viewport.cy))};
}

win::SIZE LpToDpSize(win::SIZE size, win::HDC dc) {
  win::SIZE window, viewport;
  if (!win::GetWindowExtEx(dc, &window) || !win::GetViewportExtEx(dc, &viewport)) return size;
  return win::SIZE{win::MulDiv(size.cx, std::abs(viewport.cx), std::abs(window.cx)),
                   win::MulDiv(size.cy, std::abs(viewport.cy), std::abs(window.cy))};
}

win::SIZE DpToHimetric(win::SIZE size, win::HDC dc) {
  int mode = win::GetMapMode(dc);
  // These modes have no fixed physical unit, so the DC's resolution decides: at 96 dots per inch,
  // 48 device units are 48 * 2540 / 96 = 1270. The DC is not switched, which would replace extents
  // its caller has set.
  if (ScalableMode(mode)) {
    return win::SIZE{win::MulDiv(size.cx, 2540, win::GetDeviceCaps(dc, win::LOGPIXELSX)),
                     win::MulDiv(size.cy, 2540, win::GetDeviceCaps(dc, win::LOGPIXELSY))};
  }
  win::SetMapMode(dc, win::MM_HIMETRIC);
  win::SIZE out = DpToLpSize(size, dc);
  win::SetMapMode(dc, mode);
  return out;
}

win::SIZE HimetricToDp(win::SIZE size, win::HDC dc) {
  int mode = win::GetMapMode(dc);
  if (ScalableMode(mode)) {
    return win::SIZE{win::MulDiv(size.cx, win::GetDeviceCaps(dc, win::LOGPIXELSX), 2540),
                     win::MulDiv(size.cy, win::GetDeviceCaps(dc, win::LOGPIXELSY), 2540)};
  }
  win::SetMapMode(dc, win::MM_HIMETRIC);
  win::SIZE out = LpToDpSize(size, dc);
  win::SetMapMode(dc, mode);
  return out;
}

bool LoadModuleResource(const std::wstring& url, std::string* bytes) {
  if (url.empty()) return true;
  if (url.size() >= 260) return false;
  size_t dot = url.rfind(L'.');
  std::wstring name = dot == std::wstring::npos ? url : url.substr(0, dot);
  std::wstring type = dot == std::wstring::npos ? L"HTML" : url.substr(dot + 1);
  for (auto& c : type) c = static_cast<wchar_t>(std::towupper(c));
  // The library's resources are the entries of its page archive; HTML resources are
  // the archive's .html pages.
  std::wstring entry = type == L"HTML" ? name + L".html" : name + L"." + url.substr(dot + 1);
  static std::mutex mu;
  // The lock covers the archive's construction, the load and the copy into bytes.
  std::lock_guard<std::mutex> lk(mu);
  static htmlayout::CZipResLoader archive(L"SKIN");
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  if (!archive.Load(entry, &data, &size) && !(dot != std::wstring::npos && archive.Load(url, &data, &size)))
    return false;
  if (size == 0) return false;
  if (bytes) bytes->assign(reinterpret_cast<const char*>(data), size);
  return true;
}
