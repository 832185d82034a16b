/*
 * Turns device context calls into a PDF and drives a replaceable printer service alongside it.
 * CreateDCW registers a context, StartDocW gets a job number from the service and opens a cairo
 * PDF surface, StartPage and EndPage bracket the cairo context of one page, and EndDoc closes the
 * file before the service receives its path. One mutex guards the shared tables of contexts and
 * printer handles; the service pointer and the screen dpi are atomics. The two services at the end
 * record jobs in memory, and the second also copies finished PDFs into a folder.
 */
#include "platform/win/printer.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "platform/win/print_surface.h"

namespace win {
namespace {

// Stands in while no service is installed, so callers need no null check. Enumeration succeeds
// with nothing added, while StartDoc gives -1, which StartDocW passes on as its failure.
class NoPrinters : public PrinterService {
public:
  bool Enumerate(DWORD, std::vector<PrinterInfo>*) override { return true; }
  std::wstring DefaultPrinter() override { return {}; }
  bool Exists(const std::wstring&) override { return false; }
  bool GetDefaults(const std::wstring&, DEVMODEW*) override { return false; }
  int DeviceCaps(const std::wstring&, const DEVMODEW*, int) override { return 0; }
  int StartDoc(const std::wstring&, const DEVMODEW*, const std::wstring&) override { return -1; }
  bool StartPage(int) override { return false; }
  bool EndPage(int) override { return false; }
  bool EndDoc(int, const std::string&) override { return false; }
  bool AbortDoc(int) override { return false; }
};

NoPrinters& None() {
  static NoPrinters n;
  return n;
}
std::atomic<PrinterService*> g_printerService{nullptr};  // null: no printers
std::atomic<int> g_displayDpi{96};

struct PrinterHandle {
  std::wstring name;
};

// State behind an HDC, whose value is the address of this object. Outside the document calls
// themselves, job is above 0 exactly while a document is open, and page is set only between
// StartPage and the end of that page.
struct Dc {
  bool display = false;
  std::wstring printer;
  // When false the service is passed null settings and uses the printer's own defaults.
  bool hasSettings = false;
  DEVMODEW settings;
  int mapMode = MM_TEXT;
  int job = 0;
  // the job's PDF
  cairo_surface_t* surface = nullptr;
  cairo_t* page = nullptr;
  std::string path;
  // True when StartDocW made the file itself; EndDoc then removes it once the service has
  // returned.
  bool temporary = false;
  double scaleX = 1, scaleY = 1;  // points per device unit
};

// Drops the job's PDF without handing it on.
void DiscardDocument(Dc* d) {
  // The drawing context goes first, then the surface, and the file is unlinked only after the
  // surface has closed it. Fields are cleared on the way, so a second call does nothing. This also
  // removes a file the caller named in lpszOutput. The job number is left alone because callers
  // still need it for AbortDoc.
  if (d->page) cairo_destroy(d->page);
  d->page = nullptr;
  if (d->surface) {
    cairo_surface_finish(d->surface);
    cairo_surface_destroy(d->surface);
  }
  d->surface = nullptr;
  if (!d->path.empty()) ::unlink(d->path.c_str());
  d->path.clear();
}

struct Handles {
  std::mutex mu;
  // Printer handles are numbers that are never given out twice: a closed handle
  // stays invalid instead of turning into the next printer opened at its address.
  std::map<HANDLE, std::unique_ptr<PrinterHandle>> printers;
  std::uintptr_t lastPrinter = 0;
  std::set<Dc*> dcs;
};
Handles& H() {
  static Handles h;
  return h;
}

// Compares the handle with the registered addresses and never dereferences it, so an unknown or
// null handle gives null. The mutex is not recursive: do not call this with it held. The lock
// covers only the lookup, and the pointer is good until DeleteDC frees the object.
Dc* FindDc(HDC h) {
  std::lock_guard<std::mutex> lk(H().mu);
  auto* d = reinterpret_cast<Dc*>(h);
  return H().dcs.count(d) ? d : nullptr;
}

PrinterHandle* FindPrinter(HANDLE h) {
  std::lock_guard<std::mutex> lk(H().mu);
  auto it = H().printers.find(h);
  return it == H().printers.end() ? nullptr : it->second.get();
}

constexpr int SP_ERROR = -1;

}  // namespace

// Ownership is not taken, so the service must outlive its use here. Each call asks for the service
// installed at that moment, and job numbers mean something only to the service that issued them,
// so swap services between jobs.
PrinterService* SetPrinterService(PrinterService* service) {
  return g_printerService.exchange(service);
}

PrinterService& GetPrinterService() {
  PrinterService* s = g_printerService.load();
  return s ? *s : None();
}

// GetDeviceCaps divides by this value for the screen's size in millimetres, so it must be above 0.
void SetDisplayDpi(int dpi) { g_displayDpi = dpi; }

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product of two ints fits in 64 bits, so nothing overflows before the division.
  long long p = static_cast<long long>(number) * numerator;
  bool negative = (p < 0) != (denominator < 0);
  unsigned long long a = p < 0 ? -static_cast<unsigned long long>(p) : p;
  unsigned long long b = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
  // Adding half the divisor to the magnitudes rounds halves away from zero: 7 * 1 / 2 gives (7 +
  // 1) / 2 = 4, and -7 * 1 / 2 gives -4. The sign is put back at the end.
  unsigned long long q = (a + b / 2) / b;
  if (q > 0x7fffffffULL) return -1;
  return negative ? -static_cast<int>(q) : static_cast<int>(q);
}

BOOL EnumPrintersW(DWORD flags, std::vector<PrinterInfo>* printers) {
  if (!printers) return 0;
  return GetPrinterService().Enumerate(flags, printers) ? 1 : 0;
}

// A null name is allowed and just asks whether a default printer exists.
BOOL GetDefaultPrinterW(std::wstring* name) {
  std::wstring n = GetPrinterService().DefaultPrinter();
  if (n.empty()) return 0;
  if (name) *name = n;
  return 1;
}

BOOL OpenPrinterW(const wchar_t* name, HANDLE* printer, const void*) {
  if (!printer) return 0;
  *printer = nullptr;
  if (!name || !*name || !GetPrinterService().Exists(name)) {
    SetLastError(1801);  // the printer name is invalid
    return 0;
  }
  std::lock_guard<std::mutex> lk(H().mu);
  // Counting up from 0 in steps of 0x10 makes the first handle 0x10, so null is never a valid one.
  H().lastPrinter += 0x10;
  HANDLE h = reinterpret_cast<HANDLE>(H().lastPrinter);
  H().printers.emplace(h, std::make_unique<PrinterHandle>(PrinterHandle{name}));
  *printer = h;
  return 1;
}

BOOL ClosePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> lk(H().mu);
  return H().printers.erase(printer) ? 1 : 0;
}

BOOL GetPrinterNameW(HANDLE printer, std::wstring* name) {
  PrinterHandle* p = FindPrinter(printer);
  if (!p || !name) return 0;
  *name = p->name;
  return 1;
}

BOOL GetPrinterSettingsW(HANDLE printer, DEVMODEW* settings) {
  PrinterHandle* p = FindPrinter(printer);
  if (!p || !settings) return 0;
  return GetPrinterService().GetDefaults(p->name, settings) ? 1 : 0;
}

// The name DISPLAY is matched exactly, case included, and the settings are ignored for it. Printer
// settings are copied, so the caller's structure need not outlive the call.
HDC CreateDCW(const wchar_t*, const wchar_t* device, const wchar_t*, const DEVMODEW* settings) {
  if (!device || !*device) return nullptr;
  auto d = std::make_unique<Dc>();
  if (std::wstring(device) == L"DISPLAY") {
    d->display = true;
  } else {
    if (!GetPrinterService().Exists(device)) return nullptr;
    d->printer = device;
    if (settings) {
      d->hasSettings = true;
      d->settings = *settings;
    }
  }
  std::lock_guard<std::mutex> lk(H().mu);
  // Ownership is released only after the insert, so an insert that throws still frees the object.
  // From then on DeleteDC is what deletes it.
  H().dcs.insert(d.get());
  return reinterpret_cast<HDC>(d.release());
}

BOOL DeleteDC(HDC dc) {
  auto* d = reinterpret_cast<Dc*>(dc);
  {
    std::lock_guard<std::mutex> lk(H().mu);
    // Erasing first proves the handle is registered before it is dereferenced. The lock ends with
    // this block, so the service is called without it.
    if (!H().dcs.erase(d)) return 0;
  }
  // a document left open never reaches the printer
  if (d->job > 0) {
    DiscardDocument(d);
    GetPrinterService().AbortDoc(d->job);
  }
  delete d;
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  Dc* d = FindDc(dc);
  if (!d) return 0;
  if (d->display) {
    RECT desk = GetDisplayConfig().desktop;
    int dpi = g_displayDpi;
    switch (index) {
      case LOGPIXELSX:
      case LOGPIXELSY:
        return dpi;
      case HORZRES:
        return desk.right - desk.left;
      case VERTRES:
        return desk.bottom - desk.top;
      case HORZSIZE:
        // An inch is 25.4 mm, written as 254 / 10 to stay in integers: 1920 pixels at 96 dpi give
        // 1920 * 254 / 960 = 508 mm.
        return (desk.right - desk.left) * 254 / (dpi * 10);
      case VERTSIZE:
        return (desk.bottom - desk.top) * 254 / (dpi * 10);
    }
    return 0;
  }
  return GetPrinterService().DeviceCaps(d->printer, d->hasSettings ? &d->settings : nullptr, index);
}

int GetMapMode(HDC dc) {
  Dc* d = FindDc(dc);
  return d ? d->mapMode : 0;
}

// Returns the previous mode. Modes start at 1, so 0 can only mean failure. The mode affects the
// two extent queries, not the scale of the PDF page.
int SetMapMode(HDC dc, int mode) {
  Dc* d = FindDc(dc);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = d->mapMode;
  d->mapMode = mode;
  return old;
}

// Gives the logical units per inch in a fixed mode, to be paired with the device units per inch
// from GetViewportExtEx. In MM_LOMETRIC on a 96 dpi screen the pair is 254 by 254 and 96 by -96,
// so 254 units cover 96 pixels.
BOOL GetWindowExtEx(HDC dc, SIZE* size) {
  Dc* d = FindDc(dc);
  if (!d || !size) return 0;
  int perInch = 0;
  switch (d->mapMode) {
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
  }
  if (perInch == 0) {
    *size = SIZE{1, 1};
  } else {
    *size = SIZE{perInch, perInch};
  }
  return 1;
}

BOOL GetViewportExtEx(HDC dc, SIZE* size) {
  Dc* d = FindDc(dc);
  if (!d || !size) return 0;
  if (d->mapMode == MM_TEXT || d->mapMode == MM_ISOTROPIC || d->mapMode == MM_ANISOTROPIC) {
    *size = SIZE{1, 1};
  } else {
    // y grows upwards in the fixed modes
    *size = SIZE{GetDeviceCaps(dc, LOGPIXELSX), -GetDeviceCaps(dc, LOGPIXELSY)};
  }
  return 1;
}

int StartDocW(HDC dc, const DOCINFOW* info) {
  Dc* d = FindDc(dc);
  // The screen cannot print, and a context holds one document at a time.
  if (!d || d->display || d->job > 0) return SP_ERROR;
  const DEVMODEW* settings = d->hasSettings ? &d->settings : nullptr;
  PrinterService& service = GetPrinterService();
  int dpiX = service.DeviceCaps(d->printer, settings, LOGPIXELSX);
  int dpiY = service.DeviceCaps(d->printer, settings, LOGPIXELSY);
  int width = service.DeviceCaps(d->printer, settings, PHYSICALWIDTH);
  int height = service.DeviceCaps(d->printer, settings, PHYSICALHEIGHT);
  // These values become divisors and the page size below, so bad ones are refused before a job
  // exists that would need aborting.
  if (dpiX <= 0 || dpiY <= 0 || width <= 0 || height <= 0) return SP_ERROR;
  std::wstring name = info && info->lpszDocName ? info->lpszDocName : L"";
  int job = service.StartDoc(d->printer, settings, name);
  if (job <= 0) return job;

  if (info && info->lpszOutput && *info->lpszOutput) {
    d->path = qv::WideToUtf8(info->lpszOutput);
    d->temporary = false;
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-print-XXXXXX";
    // mkstemp replaces the X characters in place, so templ afterwards holds the real name. The
    // descriptor is closed because cairo opens the file by path.
    int fd = ::mkstemp(templ.data());  // created 0600
    if (fd < 0) {
      service.AbortDoc(job);
      return SP_ERROR;
    }
    ::close(fd);
    d->path = templ;
    d->temporary = true;
  }
  // PDF surfaces are measured in points, 72 to the inch. At 600 dpi the scale is 0.12, so a page
  // 4960 units wide becomes 595.2 points.
  d->scaleX = 72.0 / dpiX;
  d->scaleY = 72.0 / dpiY;
  d->surface = cairo_pdf_surface_create(d->path.c_str(), width * d->scaleX, height * d->scaleY);
  // cairo reports failure through the status of a non-null surface, so a null test would miss it.
  if (cairo_surface_status(d->surface) != CAIRO_STATUS_SUCCESS) {
    DiscardDocument(d);
    service.AbortDoc(job);
    return SP_ERROR;
  }
  cairo_pdf_surface_restrict_to_version(d->surface, CAIRO_PDF_VERSION_1_5);
  // Set last: the failure paths above abort the job themselves and leave the context free for
  // another StartDocW.
  d->job = job;
  return job;
}

int StartPage(HDC dc) {
  Dc* d = FindDc(dc);
  if (!d || d->job <= 0 || !d->surface || d->page) return SP_ERROR;
  if (!GetPrinterService().StartPage(d->job)) return SP_ERROR;
  // Every page gets a new cairo context, so drawing state does not carry over and the scale has to
  // be applied again.
  d->page = cairo_create(d->surface);
  cairo_scale(d->page, d->scaleX, d->scaleY);
  return 1;
}

int EndPage(HDC dc) {
  Dc* d = FindDc(dc);
  if (!d || d->job <= 0 || !d->page) return SP_ERROR;
  // Emits the page into the PDF. The context is dropped before the service is asked, so the page
  // is closed even if the service reports failure.
  cairo_show_page(d->page);
  cairo_destroy(d->page);
  d->page = nullptr;
  return GetPrinterService().EndPage(d->job) ? 1 : SP_ERROR;
}

int EndDoc(HDC dc) {
  Dc* d = FindDc(dc);
  if (!d || d->job <= 0) return SP_ERROR;
  // A page still open is emitted, so its drawing is kept.
  if (d->page) {
    cairo_show_page(d->page);
    cairo_destroy(d->page);
    d->page = nullptr;
  }
  // Finishing writes the rest of the PDF and closes the file, so write errors show in the status
  // only after it, and the status must be read before the surface is destroyed.
  cairo_surface_finish(d->surface);
  bool written = cairo_surface_status(d->surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(d->surface);
  d->surface = nullptr;
  int job = d->job;
  d->job = 0;
  if (!written) {
    // Page and surface are already null here, so this just removes the incomplete file.
    DiscardDocument(d);
    GetPrinterService().AbortDoc(job);
    return SP_ERROR;
  }
  bool ok = GetPrinterService().EndDoc(job, d->path);
  // The service must have taken what it needs by now. A file named by the caller stays in place,
  // whether or not the service succeeded.
  if (d->temporary) ::unlink(d->path.c_str());
  d->path.clear();
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
  Dc* d = FindDc(dc);
  if (!d || d->job <= 0) return SP_ERROR;
  DiscardDocument(d);
  bool ok = GetPrinterService().AbortDoc(d->job);
  d->job = 0;
  return ok ? 1 : SP_ERROR;
}

// The context is borrowed: callers must not destroy it or keep it past the end of the page.
cairo_t* PrinterPage(HDC dc) {
  Dc* d = FindDc(dc);
  return d ? d->page : nullptr;
}

// ---- FakePrinterService ----

void FakePrinterService::AddPrinter(Printer p) {
  p.defaults.deviceName = p.name;
  printers_.push_back(std::move(p));
}

// The result points into the vector, so a later AddPrinter may invalidate it.
const FakePrinterService::Printer* FakePrinterService::Find(const std::wstring& name) const {
  for (auto& p : printers_)
    if (p.name == name) return &p;
  return nullptr;
}

// Finds open jobs only, so ending or aborting a job a second time fails. The pointer holds until
// the next StartDoc, which may move the vector's elements.
FakePrinterService::Job* FakePrinterService::FindJob(int id) {
  for (auto& j : jobs_)
    if (j.id == id && !j.ended && !j.aborted) return &j;
  return nullptr;
}

bool FakePrinterService::Enumerate(DWORD flags, std::vector<PrinterInfo>* printers) {
  for (auto& p : printers_) {
    bool network = p.attributes & PRINTER_ATTRIBUTE_NETWORK;
    // Network printers answer to the connections flag and the others to the local flag; with
    // neither flag nothing is added, yet the call succeeds.
    if ((network && (flags & PRINTER_ENUM_CONNECTIONS)) || (!network && (flags & PRINTER_ENUM_LOCAL)))
      printers->push_back(PrinterInfo{p.name, p.attributes});
  }
  return true;
}

bool FakePrinterService::GetDefaults(const std::wstring& name, DEVMODEW* settings) {
  const Printer* p = Find(name);
  if (!p) return false;
  *settings = p->defaults;
  return true;
}

int FakePrinterService::DeviceCaps(const std::wstring& name, const DEVMODEW* settings, int index) {
  const Printer* p = Find(name);
  if (!p) return 0;
  DEVMODEW dm = p->defaults;
  if (settings) {
    // Only members flagged in fields replace the defaults; an unflagged value is ignored.
    if (settings->fields & DM_ORIENTATION) dm.orientation = settings->orientation;
    if (settings->fields & DM_PAPERSIZE) dm.paperSize = settings->paperSize;
    if (settings->fields & DM_PAPERLENGTH) dm.paperLength = settings->paperLength;
    if (settings->fields & DM_PAPERWIDTH) dm.paperWidth = settings->paperWidth;
    dm.fields |= settings->fields;
  }
  int w = 2100, h = 2970;  // A4, tenths of a millimetre
  if (dm.paperSize == DMPAPER_LETTER) {
    w = 2159;
    h = 2794;
  } else if (dm.paperSize == DMPAPER_A5) {
    w = 1480;
    h = 2100;
  }
  // An explicit width or length beats the named paper size. Both are portrait measures, so the
  // landscape swap has to come after them.
  if ((dm.fields & DM_PAPERWIDTH) && dm.paperWidth > 0) w = dm.paperWidth;
  if ((dm.fields & DM_PAPERLENGTH) && dm.paperLength > 0) h = dm.paperLength;
  if (dm.orientation == DMORIENT_LANDSCAPE) std::swap(w, h);
  // Tenths of a millimetre to device units, rounded down: A4 width at 600 dpi is 2100 * 600 / 254
  // = 4960. The default margin of 42 gives 99, so HORZRES is 4960 - 198 = 4762.
  auto units = [&](int tenths) { return static_cast<int>(static_cast<long long>(tenths) * p->dpi / 254); };
  int offset = units(p->marginTenthsMm);
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return p->dpi;
    case PHYSICALWIDTH:
      return units(w);
    case PHYSICALHEIGHT:
      return units(h);
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
      return offset;
    case HORZRES:
      return units(w) - 2 * offset;
    case VERTRES:
      return units(h) - 2 * offset;
    case HORZSIZE:
      return (w - 2 * p->marginTenthsMm) / 10;
    case VERTSIZE:
      return (h - 2 * p->marginTenthsMm) / 10;
  }
  return 0;
}

int FakePrinterService::StartDoc(const std::wstring& name, const DEVMODEW* settings, const std::wstring& docName) {
  const Printer* p = Find(name);
  if (!p || failStartDoc_) return -1;
  Job j;
  // Jobs are never removed, so ids run 1, 2, 3 in step with the vector and stay unique. A refused
  // start adds no job and no event.
  j.id = static_cast<int>(jobs_.size()) + 1;
  j.printer = name;
  j.docName = docName;
  j.settings = settings ? *settings : p->defaults;
  jobs_.push_back(j);
  events_.push_back(L"StartDoc " + name + L" " + docName);
  return j.id;
}

bool FakePrinterService::StartPage(int job) {
  Job* j = FindJob(job);
  if (!j) return false;
  j->pages++;
  events_.push_back(L"StartPage " + std::to_wstring(j->pages));
  return true;
}

bool FakePrinterService::EndPage(int job) {
  Job* j = FindJob(job);
  if (!j) return false;
  events_.push_back(L"EndPage " + std::to_wstring(j->pages));
  return true;
}

bool FakePrinterService::EndDoc(int job, const std::string& document) {
  Job* j = FindJob(job);
  if (!j) return false;
  j->ended = true;
  j->document = document;
  events_.push_back(L"EndDoc");
  return true;
}

bool FakePrinterService::AbortDoc(int job) {
  Job* j = FindJob(job);
  if (!j) return false;
  j->aborted = true;
  events_.push_back(L"AbortDoc");
  return true;
}

// ---- PdfFolderPrinterService ----

std::string PdfFolderPrinterService::PathOf(int job) const {
  return folder_ + "/job-" + std::to_string(job) + ".pdf";
}

bool PdfFolderPrinterService::EndDoc(int job, const std::string& document) {
  // Checked before copying, so an unknown or finished job cannot overwrite a kept PDF.
  if (!FindJob(job)) return false;
  std::error_code ec;
  // The copy is needed because the source may be deleted as soon as this returns. If it fails, the
  // job is not marked as ended.
  std::filesystem::copy_file(document, PathOf(job), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  // Records the kept copy's path as the job's document instead of the source path.
  return FakePrinterService::EndDoc(job, PathOf(job));
}

}  // namespace win
