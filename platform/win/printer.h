#pragma once
// Printers and print jobs. The calls keep the original's shape (printer handles,
// device contexts, documents and pages); the work is done by the installed
// PrinterService. The default service knows no printers; tests install the
// recording FakePrinterService; the print back-end installs the real spooler.
// A printer DC draws its pages into a PDF file (print_surface.h), which EndDoc hands
// to the service.
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace win {

struct HDC__;
using HDC = HDC__*;

inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x2, PRINTER_ENUM_CONNECTIONS = 0x4;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x4, PRINTER_ATTRIBUTE_NETWORK = 0x10,
                       PRINTER_ATTRIBUTE_FAX = 0x4000;

inline constexpr DWORD DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_PAPERLENGTH = 0x4, DM_PAPERWIDTH = 0x8,
                       DM_COPIES = 0x100;
inline constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
inline constexpr short DMPAPER_LETTER = 1, DMPAPER_A4 = 9, DMPAPER_A5 = 11, DMPAPER_USER = 256;

// GetDeviceCaps
inline constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90,
                     PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;
// Mapping modes
inline constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5,
                     MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;

// The printer settings that the program reads and changes.
struct DEVMODEW {
  std::wstring deviceName;
  DWORD fields = 0;  // DM_* bits of the members that are set
  short orientation = DMORIENT_PORTRAIT;
  short paperSize = DMPAPER_A4;
  short paperLength = 0;  // tenths of a millimetre
  short paperWidth = 0;
  short copies = 1;
};

struct SIZE {
  LONG cx = 0, cy = 0;
};

// number * numerator / denominator, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

struct PrinterInfo {
  std::wstring name;
  DWORD attributes = 0;
};

struct DOCINFOW {
  int cbSize = 20;
  const wchar_t* lpszDocName = nullptr;
  const wchar_t* lpszOutput = nullptr;
  const wchar_t* lpszDatatype = nullptr;
  DWORD fwType = 0;
};

class PrinterService {
public:
  virtual ~PrinterService() = default;
  virtual bool Enumerate(DWORD flags, std::vector<PrinterInfo>* printers) = 0;
  // Empty when there is no default printer.
  virtual std::wstring DefaultPrinter() = 0;
  virtual bool Exists(const std::wstring& name) = 0;
  virtual bool GetDefaults(const std::wstring& name, DEVMODEW* settings) = 0;
  // A device capability of the printer with the given settings (null: its defaults).
  virtual int DeviceCaps(const std::wstring& name, const DEVMODEW* settings, int index) = 0;
  // A job number above 0, or 0 or less on failure.
  virtual int StartDoc(const std::wstring& name, const DEVMODEW* settings, const std::wstring& docName) = 0;
  virtual bool StartPage(int job) = 0;
  virtual bool EndPage(int job) = 0;
  // The job's pages are complete in the PDF file at `document` (the file belongs to
  // the caller and may be removed once this returns).
  virtual bool EndDoc(int job, const std::string& document) = 0;
  virtual bool AbortDoc(int job) = 0;
};

// Installs a service (null: the one without printers); returns the previous one.
PrinterService* SetPrinterService(PrinterService* service);
PrinterService& GetPrinterService();

// Appends the printers to the list (it is not cleared).
BOOL EnumPrintersW(DWORD flags, std::vector<PrinterInfo>* printers);
BOOL GetDefaultPrinterW(std::wstring* name);
BOOL OpenPrinterW(const wchar_t* name, HANDLE* printer, const void* defaults);
BOOL ClosePrinter(HANDLE printer);
// What the printer information levels give: the name and the current settings.
BOOL GetPrinterNameW(HANDLE printer, std::wstring* name);
BOOL GetPrinterSettingsW(HANDLE printer, DEVMODEW* settings);

// device "DISPLAY" gives a context of the screen; any other names a printer.
HDC CreateDCW(const wchar_t* driver, const wchar_t* device, const wchar_t* output, const DEVMODEW* settings);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
int GetMapMode(HDC dc);
int SetMapMode(HDC dc, int mode);
// Extents of the map mode: logical units (window) per device units (viewport). The
// fixed modes follow the device's resolution; MM_TEXT and the scalable modes start at 1:1.
BOOL GetWindowExtEx(HDC dc, SIZE* size);
BOOL GetViewportExtEx(HDC dc, SIZE* size);
// Opens the job and its PDF: DOCINFOW::lpszOutput, or a private temporary file.
int StartDocW(HDC dc, const DOCINFOW* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// The screen's pixels per logical inch (96 unless a test changes it).
void SetDisplayDpi(int dpi);

// A printer service for tests: a configurable set of printers and a record of
// every job with the settings it was printed with.
class FakePrinterService : public PrinterService {
public:
  struct Printer {
    std::wstring name;
    DWORD attributes = 0;
    int dpi = 600;
    int marginTenthsMm = 42;  // unprintable margin on each side
    DEVMODEW defaults{};
  };
  struct Job {
    int id = 0;
    std::wstring printer;
    std::wstring docName;
    DEVMODEW settings;
    int pages = 0;
    bool ended = false;
    bool aborted = false;
    std::string document;  // what EndDoc was given
  };

  void AddPrinter(Printer p);
  void SetDefault(std::wstring name) { default_ = std::move(name); }
  void SetFailStartDoc(bool fail) { failStartDoc_ = fail; }
  const Printer* Find(const std::wstring& name) const;
  const std::vector<Job>& Jobs() const { return jobs_; }
  // "StartDoc <printer> <doc>", "StartPage 1", "EndPage 1", "EndDoc", "AbortDoc" in order.
  const std::vector<std::wstring>& Events() const { return events_; }

  bool Enumerate(DWORD flags, std::vector<PrinterInfo>* printers) override;
  std::wstring DefaultPrinter() override { return default_; }
  bool Exists(const std::wstring& name) override { return Find(name) != nullptr; }
  bool GetDefaults(const std::wstring& name, DEVMODEW* settings) override;
  int DeviceCaps(const std::wstring& name, const DEVMODEW* settings, int index) override;
  int StartDoc(const std::wstring& name, const DEVMODEW* settings, const std::wstring& docName) override;
  bool StartPage(int job) override;
  bool EndPage(int job) override;
  bool EndDoc(int job, const std::string& document) override;
  bool AbortDoc(int job) override;

protected:
  Job* FindJob(int id);

  std::vector<Printer> printers_;
  std::wstring default_;
  bool failStartDoc_ = false;
  std::vector<Job> jobs_;
  std::vector<std::wstring> events_;
};

// The fake's printers, each job's PDF kept as <folder>/job-<id>.pdf.
class PdfFolderPrinterService : public FakePrinterService {
public:
  explicit PdfFolderPrinterService(std::string folder) : folder_(std::move(folder)) {}
  std::string PathOf(int job) const;
  bool EndDoc(int job, const std::string& document) override;

private:
  std::string folder_;
};

}  // namespace win
