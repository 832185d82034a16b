#pragma once
// Printing archive pages: a page is loaded into a print engine instance, filled through
// its elements and printed on a printer with the caller's paper and margins.
#include <memory>
#include <string>

#include "platform/htmlayout/events.h"
#include "platform/win/printer.h"

// Everything a page is printed with; integers are printer device units unless said.
struct PrintJobRecord {
  win::HDC printerDc = nullptr;
  win::HANDLE printer = nullptr;
  int marginLeft = 0, marginTop = 0;  // from HIMETRIC
  int extraLeft = 0, extraTop = 0, extraRight = 0, extraBottom = 0;
  int offsetX = 0, offsetY = 0;  // PHYSICALOFFSETX/Y
  int printableRight = 0, printableBottom = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // the page rectangle
  int pageWidth = 0, pageHeight = 0;
  int layoutWidth = 0, layoutHeight = 0;  // screen pixels at the display's DPI
};

// Makes the print engine instance of each print object; null means no engine is
// available. Returns the previous factory (null argument: the default).
using PrintEngineFactory = std::unique_ptr<htmlayout::PrintDocument> (*)();
PrintEngineFactory SetPrintEngineFactory(PrintEngineFactory factory);

// One print engine instance answering its notifications.
class PrintEx {
 public:
  PrintEx();
  virtual ~PrintEx();
  PrintEx(const PrintEx&) = delete;
  PrintEx& operator=(const PrintEx&) = delete;

  htmlayout::PrintDocument* engine() const { return engine_.get(); }
  // A resource the page asks for; true when bytes were delivered.
  virtual bool OnLoadData(const std::wstring& url, std::string& bytes);
  virtual bool OnQuery() { return true; }
  virtual void OnHyperlinkArea() {}
  virtual void OnNextPage() {}

 protected:
  std::unique_ptr<htmlayout::PrintDocument> engine_;
};

namespace htmlayout {

class CCoolPrint : public PrintEx {
 public:
  CCoolPrint();
  // Loads the page (url: its base url); false when no engine or the page was refused.
  bool LoadHtml(const std::wstring& url, const std::string& bytes, void* param = nullptr);
  // Called after a load; false rejects the page.
  virtual bool OnDocumentLoaded(void* param) { return true; }
  // Fits the record's rectangle into the printable area and sets the layout size.
  virtual void LayoutPage(PrintJobRecord& record);
  // Renders the current page into the rectangle, measuring again when the rectangle or
  // the layout size changed.
  bool RenderPage(win::HDC dc, int left, int top, int right, int bottom, int layoutWidth, int layoutHeight);
  // Measures (when needed) and gives the page count.
  int Measure(win::HDC dc, int left, int top, int right, int bottom, int layoutWidth, int layoutHeight);
  bool OnLoadData(const std::wstring& url, std::string& bytes) override;
  // The next Measure lays the page out again: for callers that changed the tree.
  void InvalidateMeasure() { deviceWidth_ = deviceHeight_ = layoutWidth_ = layoutHeight_ = 0; }

  dom::element root() const;
  bool loaded() const { return loaded_; }
  int currentPage() const { return currentPage_; }
  void setCurrentPage(int page) { currentPage_ = page; }
  int pageCount() const { return pageCount_; }

 private:
  int currentPage_ = 0;
  int pageCount_ = 0;
  int deviceWidth_ = 0, deviceHeight_ = 0, layoutWidth_ = 0, layoutHeight_ = 0;
  bool loaded_ = false;
};

}  // namespace htmlayout

// Fills the record for the printer DC: page size from the settings' paper (or the
// device's), the print position from the offsets (HIMETRIC), margins 0 and the layout
// size in screen pixels.
void FillPrintJobRecord(win::HANDLE printer, PrintJobRecord& record, win::HDC dc, const win::DEVMODEW* settings,
                        int left, int top);
// Fills the record and starts the document on the DC; the StartDocW result. The caller
// ends the document and releases DC, settings and printer.
int StartPrintJob(win::HANDLE printer, PrintJobRecord& record, win::HDC dc, const std::wstring& docName,
                  const win::DEVMODEW* settings, int left, int top);

// Prints the loaded document; the StartDocW result (a job number), or 0 or less when
// nothing was printed. Margins in HIMETRIC, extras in device units.
int PrintHtmlDocument(win::HANDLE printer, const win::DEVMODEW* settings, htmlayout::CCoolPrint& doc,
                      const std::wstring& docName, int marginLeft, int marginTop, int extraLeft, int extraTop,
                      int extraRight, int extraBottom, bool onePagePerPanel);
// Prints on the named printer (empty: the default one); 0 when no printer opens.
int PrintHtmlOnPrinter(htmlayout::CCoolPrint& doc, const std::wstring& printerName);
