#pragma once
// Printing archive pages to the PDF-folder printer and reading the PDFs back with
// poppler's tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "app/print/html_print.h"
#include "app/print/printers.h"
#include "platform/win/printer.h"
#include "support/test_paths.h"

namespace printtest {

inline std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

inline int PdfPages(const std::string& pdf) {
  std::string info = Shell("pdfinfo " + Quote(pdf));
  size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Page size in points of one page.
inline std::pair<double, double> PdfPageSize(const std::string& pdf, int page) {
  std::string info = Shell("pdfinfo -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + Quote(pdf));
  std::string key = "Page " + std::string(page < 10 ? "   " : page < 100 ? "  " : " ") + std::to_string(page) +
                    " size:";
  size_t at = info.find(key);
  if (at == std::string::npos) return {0, 0};
  double w = 0, h = 0;
  std::sscanf(info.c_str() + at + key.size(), " %lf x %lf", &w, &h);
  return {w, h};
}

// The barcodes on the PDF's pages, read from a picture of them ("CODE-128:QVD...").
inline std::string PdfBarcodes(const std::filesystem::path& pdf) {
  qvtest::TempDir pictures;
  Shell("pdftoppm -r 200 -png " + Quote(pdf.string()) + " " + Quote((pictures / "page").string()));
  std::string codes;
  for (const auto& e : std::filesystem::directory_iterator(pictures.path()))
    codes += Shell("zbarimg -q " + Quote(e.path().string()));
  return codes;
}

inline std::string PdfText(const std::string& pdf, int page) {
  std::string p = std::to_string(page);
  return Shell("pdftotext -f " + p + " -l " + p + " " + Quote(pdf) + " -");
}

// Page 1 as a grey picture at the resolution given.
struct Raster {
  int width = 0, height = 0;
  std::vector<unsigned char> px;
  bool Dark(int x, int y) const { return px[static_cast<size_t>(y) * width + x] < 128; }
  // The leftmost column with a dark pixel (-1: none).
  int FirstDarkColumn() const {
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        if (Dark(x, y)) return x;
    return -1;
  }
  int FirstDarkRow() const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (Dark(x, y)) return y;
    return -1;
  }
  bool AnyDark(int x0, int y0, int x1, int y1) const {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
        if (Dark(x, y)) return true;
    return false;
  }
};

inline Raster FirstPage(const std::string& pdf, int dpi, const std::string& dir) {
  std::string base = dir + "/raster";
  Shell("pdftoppm -f 1 -l 1 -singlefile -gray -r " + std::to_string(dpi) + " " + Quote(pdf) + " " + Quote(base));
  Raster r;
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int maxv = 0;
  in >> magic >> r.width >> r.height >> maxv;
  in.get();
  if (magic != "P5" || r.width <= 0 || r.height <= 0) return Raster{};
  r.px.resize(static_cast<size_t>(r.width) * r.height);
  in.read(reinterpret_cast<char*>(r.px.data()), static_cast<std::streamsize>(r.px.size()));
  return r;
}

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/qv-print-test-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir_ = templ;
    // the DCs' temporary PDFs go here, where the tests can see what is left
    spool_ = dir_ + "/spool";
    std::filesystem::create_directory(spool_);
    const char* tmp = std::getenv("TMPDIR");
    oldTmp_ = tmp ? tmp : "";
    hadTmp_ = tmp != nullptr;
    ::setenv("TMPDIR", spool_.c_str(), 1);
    service_ = std::make_unique<win::PdfFolderPrinterService>(dir_);
    AddPrinter(L"PDF", 300, 42);
    service_->SetDefault(L"PDF");
    previous_ = win::SetPrinterService(service_.get());
    AddResourceLoader(new CBarcodeResLoader());
  }
  void TearDown() override {
    if (hadTmp_) ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    else ::unsetenv("TMPDIR");
    win::SetPrinterService(previous_);
    FreeResourceLoaders();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void AddPrinter(const std::wstring& name, int dpi, int marginTenthsMm, win::DWORD attributes = 0) {
    win::FakePrinterService::Printer p;
    p.name = name;
    p.dpi = dpi;
    p.marginTenthsMm = marginTenthsMm;
    p.attributes = attributes;
    service_->AddPrinter(p);
  }

  // Loads the page into a print object.
  std::unique_ptr<htmlayout::CCoolPrint> Load(const std::string& html) {
    auto doc = std::make_unique<htmlayout::CCoolPrint>();
    EXPECT_TRUE(doc->LoadHtml(L"app:/print/test.html", html));
    return doc;
  }

  int Print(htmlayout::CCoolPrint& doc, const win::DEVMODEW* dm = nullptr, int marginLeft = 0, int marginTop = 0,
            bool panels = false, const std::wstring& printer = L"PDF") {
    win::HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterByName(&h, printer));
    int job = PrintHtmlDocument(h, dm, doc, L"测试", marginLeft, marginTop, 0, 0, 0, 0, panels);
    ClosePrinterHandle(&h);
    return job;
  }

  std::string Pdf(int job) const { return service_->PathOf(job); }
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir_))
      if (!e.is_directory()) out.push_back(e.path().filename().string());
    return out;
  }

  std::vector<std::string> SpoolFiles() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(spool_)) out.push_back(e.path().filename().string());
    return out;
  }

  std::string dir_, spool_, oldTmp_;
  bool hadTmp_ = false;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

inline win::DEVMODEW Paper(short paper, short width = 0, short length = 0, short orientation = win::DMORIENT_PORTRAIT) {
  win::DEVMODEW dm;
  dm.fields = win::DM_PAPERSIZE | win::DM_ORIENTATION;
  dm.paperSize = paper;
  dm.orientation = orientation;
  if (width > 0) {
    dm.fields |= win::DM_PAPERWIDTH | win::DM_PAPERLENGTH;
    dm.paperWidth = width;
    dm.paperLength = length;
  }
  return dm;
}

}  // namespace printtest
