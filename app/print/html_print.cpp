#include "app/print/html_print.h"

#include <atomic>
#include <exception>
#include <vector>

#include "app/loaders/res_loader.h"
#include "app/print/printers.h"

namespace {

std::unique_ptr<htmlayout::PrintDocument> DefaultEngine() { return htmlayout::CreatePrintDocument(); }

std::atomic<PrintEngineFactory> g_factory{&DefaultEngine};

int DisplayDpi(int index) {
  win::HDC screen = win::CreateDCW(L"DISPLAY", L"DISPLAY", nullptr, nullptr);
  int dpi = screen ? win::GetDeviceCaps(screen, index) : 0;
  if (screen) win::DeleteDC(screen);
  return dpi > 0 ? dpi : 96;
}

// A size in device units as screen pixels of the page layout.
int LayoutPixels(int himetric, int dpi) { return static_cast<int>(static_cast<long long>(himetric) * dpi / 2540); }

}  // namespace

namespace {
int PrintLaidOut(win::HANDLE printer, const win::DEVMODEW* settings, htmlayout::CCoolPrint& doc,
                 const std::wstring& docName, int marginLeft, int marginTop, int extraLeft, int extraTop,
                 int extraRight, int extraBottom, int panels);
}  // namespace

PrintEngineFactory SetPrintEngineFactory(PrintEngineFactory factory) {
  return g_factory.exchange(factory ? factory : &DefaultEngine);
}

PrintEx::PrintEx() : engine_(g_factory.load()()) {
  if (!engine_) return;
  engine_->SetLoader([this](const std::wstring& url, std::string& bytes) { return OnLoadData(url, bytes); });
  // the pages' style sheets pick their print rules by this media type
  engine_->SetMediaType(L"print");
}

PrintEx::~PrintEx() = default;

bool PrintEx::OnLoadData(const std::wstring& url, std::string& bytes) {
  std::string data;
  if (!LoadModuleResource(url, &data) || data.empty()) return false;
  bytes = std::move(data);
  return true;
}

namespace htmlayout {

CCoolPrint::CCoolPrint() = default;

bool CCoolPrint::OnLoadData(const std::wstring& url, std::string& bytes) {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  if (::LoadResource(url, &data, &size)) {
    bytes.assign(reinterpret_cast<const char*>(data), size);
    ::ReleaseResource(url);
    return true;
  }
  return PrintEx::OnLoadData(url, bytes);
}

bool CCoolPrint::LoadHtml(const std::wstring& url, const std::string& bytes, void* param) {
  currentPage_ = 0;
  pageCount_ = 0;
  deviceWidth_ = deviceHeight_ = 0;
  loaded_ = engine_ && engine_->LoadHtml(bytes, url);
  if (!OnDocumentLoaded(param)) loaded_ = false;
  return loaded_;
}

dom::element CCoolPrint::root() const { return engine_ ? engine_->document().root() : dom::element(); }

void CCoolPrint::LayoutPage(PrintJobRecord& r) {
  r.left += r.offsetX + r.extraLeft;
  r.top += r.offsetY + r.extraTop;
  r.right = r.printableRight - r.extraRight;
  r.bottom = r.printableBottom - r.extraBottom;
  win::SIZE size = DpToHimetric(win::SIZE{r.right - r.left, r.bottom - r.top}, r.printerDc);
  r.layoutWidth = LayoutPixels(size.cx, DisplayDpi(win::LOGPIXELSX));
  r.layoutHeight = LayoutPixels(size.cy, DisplayDpi(win::LOGPIXELSY));
  if (dom::element e = root()) e.set_style_attribute(L"width", (std::to_wstring(r.layoutWidth) + L"px").c_str());
}

int CCoolPrint::Measure(win::HDC dc, int left, int top, int right, int bottom, int layoutWidth, int layoutHeight) {
  if (!loaded_ || !engine_) return 0;
  int w = right - left, h = bottom - top;
  if (w != deviceWidth_ || h != deviceHeight_ || layoutWidth != layoutWidth_ || layoutHeight != layoutHeight_) {
    int pages = engine_->Measure(dc, layoutWidth, layoutHeight, w, h);
    pageCount_ = pages > 0 ? pages : 0;
    deviceWidth_ = w;
    deviceHeight_ = h;
    layoutWidth_ = layoutWidth;
    layoutHeight_ = layoutHeight;
  }
  return pageCount_;
}

bool CCoolPrint::RenderPage(win::HDC dc, int left, int top, int right, int bottom, int layoutWidth,
                            int layoutHeight) {
  if (!loaded_) return false;
  Measure(dc, left, top, right, bottom, layoutWidth, layoutHeight);
  if (currentPage_ >= pageCount_) currentPage_ = pageCount_ - 1;
  if (currentPage_ < 0) return false;
  return engine_->RenderPage(dc, left, top, currentPage_);
}

}  // namespace htmlayout

int PrintHtmlDocument(win::HANDLE printer, const win::DEVMODEW* settings, htmlayout::CCoolPrint& doc,
                      const std::wstring& docName, int marginLeft, int marginTop, int extraLeft, int extraTop,
                      int extraRight, int extraBottom, bool onePagePerPanel) {
  int panels = 0;
  std::vector<htmlayout::dom::element> breaks;
  if (onePagePerPanel && doc.root()) {
    // every panel starts a page of its own, and no more pages than panels print
    for (auto& panel : doc.root().select_all(L"[class=panel]")) {
      if (panel.get_style_attribute(L"page-break-before") != L"always") {
        panel.set_style_attribute(L"page-break-before", L"always");
        breaks.push_back(panel);
      }
      ++panels;
    }
  }
  int result = PrintLaidOut(printer, settings, doc, docName, marginLeft, marginTop, extraLeft, extraTop, extraRight,
                            extraBottom, panels);
  for (auto& e : breaks) e.set_style_attribute(L"page-break-before", nullptr);
  return result;
}

namespace {

int PrintLaidOut(win::HANDLE printer, const win::DEVMODEW* settings, htmlayout::CCoolPrint& doc,
                 const std::wstring& docName, int marginLeft, int marginTop, int extraLeft, int extraTop,
                 int extraRight, int extraBottom, int panels) {
  constexpr int kFailed = -1;  // what a spooler gives for a document it cannot start

  win::HANDLE holder = printer;
  win::HDC dc = CreatePrinterDc(&holder, settings);
  if (!dc) return kFailed;

  PrintJobRecord r;
  FillPrintJobRecord(printer, r, dc, settings, marginLeft, marginTop);
  r.extraLeft = extraLeft;
  r.extraTop = extraTop;
  r.extraRight = extraRight;
  r.extraBottom = extraBottom;
  doc.LayoutPage(r);

  // A page that cannot be laid out would come out as a blank sheet reported as
  // printed: no job is started for it.
  if (doc.Measure(dc, r.left, r.top, r.right, r.bottom, r.layoutWidth, r.layoutHeight) <= 0) {
    win::DeleteDC(dc);
    return 0;
  }

  win::DOCINFOW info;
  info.cbSize = 20;
  info.lpszDocName = docName.c_str();
  int job = win::StartDocW(dc, &info);
  if (job <= 0) {
    win::DeleteDC(dc);
    return job;
  }

  int printed = 0;
  bool ok = true;
  while (true) {
    try {
      ok = win::StartPage(dc) > 0 &&
           doc.RenderPage(dc, r.left, r.top, r.right, r.bottom, r.layoutWidth, r.layoutHeight) &&
           win::EndPage(dc) > 0;
    } catch (const std::exception&) {
      // A page the engine cannot draw (out of memory on a long run) fails the job like a
      // refused page: aborted, so the caller says so rather than the error ending the run.
      ok = false;
    }
    if (!ok) break;
    ++printed;
    // printing moves the document's current page: a second print starts at its last page
    int next = doc.currentPage() + 1;
    doc.setCurrentPage(next);
    if (next >= doc.pageCount()) {
      doc.setCurrentPage(doc.pageCount() - 1);
      break;
    }
    if (next < 0) {
      doc.setCurrentPage(0);
      break;
    }
    if (panels > 0 && printed >= panels) break;
  }
  if (!ok) {
    win::AbortDoc(dc);
    win::DeleteDC(dc);
    return 0;
  }
  bool spooled = win::EndDoc(dc) > 0;
  win::DeleteDC(dc);
  return spooled ? job : 0;
}

}  // namespace

void FillPrintJobRecord(win::HANDLE printer, PrintJobRecord& r, win::HDC dc, const win::DEVMODEW* settings,
                        int left, int top) {
  r = PrintJobRecord{};
  r.printerDc = dc;
  r.printer = printer;
  r.pageWidth = win::GetDeviceCaps(dc, win::PHYSICALWIDTH);
  r.pageHeight = win::GetDeviceCaps(dc, win::PHYSICALHEIGHT);
  if (settings && settings->paperWidth > 0 && settings->paperLength > 0) {
    // tenths of a millimetre; the paper is given upright, the page may be turned
    win::SIZE paper{settings->paperWidth * 10, settings->paperLength * 10};
    if ((settings->fields & win::DM_ORIENTATION) && settings->orientation == win::DMORIENT_LANDSCAPE)
      std::swap(paper.cx, paper.cy);
    win::SIZE page = HimetricToDp(paper, dc);
    r.pageWidth = page.cx;
    r.pageHeight = page.cy;
  }
  r.offsetX = win::GetDeviceCaps(dc, win::PHYSICALOFFSETX);
  r.offsetY = win::GetDeviceCaps(dc, win::PHYSICALOFFSETY);
  r.printableRight = win::GetDeviceCaps(dc, win::HORZRES) + r.offsetX;
  r.printableBottom = win::GetDeviceCaps(dc, win::VERTRES) + r.offsetY;
  win::SIZE position = HimetricToDp(win::SIZE{left, top}, dc);
  r.marginLeft = position.cx;
  r.marginTop = position.cy;
  r.left = r.marginLeft;
  r.top = r.marginTop;
  r.right = r.left + r.pageWidth;
  r.bottom = r.top + r.pageHeight;
  win::SIZE page = DpToHimetric(win::SIZE{r.pageWidth, r.pageHeight}, dc);
  r.layoutWidth = LayoutPixels(page.cx, DisplayDpi(win::LOGPIXELSX));
  r.layoutHeight = LayoutPixels(page.cy, DisplayDpi(win::LOGPIXELSY));
}

int StartPrintJob(win::HANDLE printer, PrintJobRecord& record, win::HDC dc, const std::wstring& docName,
                  const win::DEVMODEW* settings, int left, int top) {
  FillPrintJobRecord(printer, record, dc, settings, left, top);
  win::DOCINFOW info;
  info.cbSize = 20;
  info.lpszDocName = docName.c_str();
  return win::StartDocW(dc, &info);
}

int PrintHtmlOnPrinter(htmlayout::CCoolPrint& doc, const std::wstring& printerName) {
  win::HANDLE printer = nullptr;
  bool open = printerName.empty() ? GetDefaultPrinterName(&printer) : OpenPrinterByName(&printer, printerName);
  if (!open) return 0;
  int result = PrintHtmlDocument(printer, nullptr, doc, L"", 0, 0, 0, 0, 0, 0, false);
  ClosePrinterHandle(&printer);
  return result;
}
