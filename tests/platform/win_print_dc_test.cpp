// Printer DCs draw their pages into a PDF that EndDoc hands to the printer service.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/print_surface.h"
#include "platform/win/printer.h"

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) ::pclose(p);
  return out;
}

// Records the document each job ended with, while it still exists.
class KeepingService : public win::FakePrinterService {
 public:
  bool EndDoc(int job, const std::string& document) override {
    struct stat st {};
    modes.push_back(::stat(document.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1);
    info = Shell("pdfinfo '" + document + "'");
    return FakePrinterService::EndDoc(job, document);
  }
  std::vector<int> modes;
  std::string info;
};

struct PrinterDc : ::testing::Test {
  PrinterDc() {
    Printer p;
    p.name = L"Laser";
    p.dpi = 300;
    service.AddPrinter(p);
    previous = win::SetPrinterService(&service);
    dir = fs::temp_directory_path() / ("qv-dc-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~PrinterDc() override {
    win::SetPrinterService(previous);
    fs::remove_all(dir);
  }
  using Printer = win::FakePrinterService::Printer;
  KeepingService service;
  win::PrinterService* previous = nullptr;
  fs::path dir;
};

TEST_F(PrinterDc, PagesTakeTheJobsPaperAndGoToAPrivateTemporaryFile) {
  win::DEVMODEW a5;
  a5.fields = win::DM_PAPERSIZE | win::DM_ORIENTATION;
  a5.paperSize = win::DMPAPER_A5;
  a5.orientation = win::DMORIENT_LANDSCAPE;
  win::HDC dc = win::CreateDCW(nullptr, L"Laser", nullptr, &a5);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(win::PrinterPage(dc), nullptr) << "no page before StartPage";
  win::DOCINFOW info;
  info.lpszDocName = L"单据";
  int job = win::StartDocW(dc, &info);
  ASSERT_GT(job, 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(win::StartPage(dc), 0);
    cairo_t* cr = win::PrinterPage(dc);
    ASSERT_NE(cr, nullptr);
    cairo_rectangle(cr, 0, 0, 300, 300);  // one inch in device units
    cairo_fill(cr);
    ASSERT_GT(win::EndPage(dc), 0);
  }
  ASSERT_GT(win::EndDoc(dc), 0);
  win::DeleteDC(dc);
  ASSERT_EQ(service.modes.size(), 1u);
  EXPECT_EQ(service.modes[0], 0600);
  EXPECT_NE(service.info.find("Pages:           2"), std::string::npos) << service.info;
  // A5 landscape at 300 dpi: 2480 x 1748 device units, in points
  EXPECT_NE(service.info.find("Page size:       595.2 x 419.52 pts"), std::string::npos) << service.info;
  EXPECT_FALSE(fs::exists(service.Jobs()[0].document)) << "the temporary file is removed";
}

TEST_F(PrinterDc, AnOutputPathKeepsThePdfAndBadOnesFailTheJob) {
  std::wstring out = (dir / "out.pdf").wstring();
  win::HDC dc = win::CreateDCW(nullptr, L"Laser", nullptr, nullptr);
  win::DOCINFOW info;
  info.lpszOutput = out.c_str();
  ASSERT_GT(win::StartDocW(dc, &info), 0);
  ASSERT_GT(win::StartPage(dc), 0);
  ASSERT_GT(win::EndPage(dc), 0);
  ASSERT_GT(win::EndDoc(dc), 0);
  EXPECT_TRUE(fs::exists(dir / "out.pdf"));

  // aborted: the half-written file goes
  std::wstring aborted = (dir / "aborted.pdf").wstring();
  info.lpszOutput = aborted.c_str();
  ASSERT_GT(win::StartDocW(dc, &info), 0);
  ASSERT_GT(win::StartPage(dc), 0);
  ASSERT_GT(win::AbortDoc(dc), 0);
  EXPECT_FALSE(fs::exists(dir / "aborted.pdf"));
  EXPECT_EQ(win::StartPage(dc), -1) << "no job after the abort";

  // an output that cannot be written: no job is left open
  std::wstring nowhere = (dir / "missing" / "x.pdf").wstring();
  info.lpszOutput = nowhere.c_str();
  EXPECT_LE(win::StartDocW(dc, &info), 0);
  EXPECT_TRUE(service.Jobs().back().aborted);

  // a DC deleted in the middle of a job cancels it
  info.lpszOutput = nullptr;
  ASSERT_GT(win::StartDocW(dc, &info), 0);
  ASSERT_GT(win::StartPage(dc), 0);
  win::DeleteDC(dc);
  EXPECT_TRUE(service.Jobs().back().aborted);
  EXPECT_EQ(service.Events().back(), L"AbortDoc");
}

}  // namespace

namespace {

// A handle closed and then held on to (a stale copy) must not name, nor close, the
// printer opened after it, however the allocator reuses memory.
TEST_F(PrinterDc, AClosedPrinterHandleStaysClosedWhenOthersOpen) {
  win::HANDLE first = nullptr;
  ASSERT_TRUE(win::OpenPrinterW(L"Laser", &first, nullptr));
  ASSERT_TRUE(win::ClosePrinter(first));
  std::vector<win::HANDLE> later(8, nullptr);
  for (win::HANDLE& h : later) ASSERT_TRUE(win::OpenPrinterW(L"Laser", &h, nullptr));
  std::wstring name;
  EXPECT_FALSE(win::GetPrinterNameW(first, &name));
  EXPECT_FALSE(win::ClosePrinter(first));
  for (win::HANDLE h : later) {
    EXPECT_NE(h, first);
    EXPECT_TRUE(win::GetPrinterNameW(h, &name));
    EXPECT_TRUE(win::ClosePrinter(h));
  }
}

}  // namespace
