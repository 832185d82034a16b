#pragma once
// The waybill print engine: a waybill template (sprites placed as fractions of the
// panel) and the data of orders become absolutely placed panels of the page
// "/setting/listprint.html", one per waybill, plus goods-overflow panels when an
// order has more goods lines than its waybill holds. Printed either as one batch
// document (AddWaybillPages, then PrintDocument) or page by page on a GDI document
// the caller started with StartPrintJob (PrintWaybillPages).
#include <map>
#include <string>
#include <vector>

#include "app/print/html_print.h"
#include "platform/htmlayout/value.h"

// The extra watermark field: value 1 prints kSecondWatermarkText as a picture.
inline constexpr const wchar_t* kSecondWatermarkField = L"WaterRemark2";

// One page per panel in PrintDocument. The waybill print sets it once per process from
// the server setting "print_postorder_cutstring".
void SetWaybillOnePagePerPanel(bool on);
bool WaybillOnePagePerPanel();

class CListPrint : public htmlayout::CCoolPrint {
 public:
  static constexpr const wchar_t* kPagePath = L"/setting/listprint.html";

  CListPrint();
  ~CListPrint() override;

  // Loads the page for the template; false when the page cannot be had or the
  // template has no width (no panel shape): nothing can be printed then.
  bool LoadPage(const json::value& waybillTemplate);

  // Batch document: appends the order's waybill panel and its overflow panels.
  void AddWaybillPages(const json::value& order, const std::wstring& templateText,
                       const std::vector<json::value>& goodsRows);
  // Prints the whole document; offsets in hundredths of a millimetre. The print
  // routine's result.
  int PrintDocument(const std::wstring& docName, win::HANDLE printer, const win::DEVMODEW* settings, int left,
                    int top);

  // Page by page on a document started with StartPrintJob: each panel is printed as
  // its own page at once and removed. The number of pages printed.
  int PrintWaybillPages(const json::value& order, win::HDC dc, PrintJobRecord& record,
                        const std::wstring& templateText, const std::vector<json::value>& goodsRows);
  // Prints the document's first panel as one page and removes it; false (and no page)
  // when the document has no panel or the page fails.
  bool PrintPanel(PrintJobRecord& record, win::HDC dc);

  bool OnDocumentLoaded(void* param) override;
  void LayoutPage(PrintJobRecord& record) override;
  // Pictures of the picture folder (static pictures, watermarks) besides the loaders'.
  bool OnLoadData(const std::wstring& url, std::string& bytes) override;

  double aspectRatio() const { return aspectRatio_; }

 private:
  // Appends one panel; false when an overflow panel was dropped (its first goods line
  // lies beyond the order's lines).
  bool RenderWaybillPanel(const json::value& order, int page, bool overflow);
  // The overflow step shared by both ways of printing. With a record each kept panel
  // is printed at once; the number of pages printed.
  int AddOverflowPanels(const json::value& order, const std::wstring& templateText,
                        const std::vector<json::value>& goodsRows, PrintJobRecord* record, win::HDC dc);
  // The source of the text's watermark picture, drawn once per text and kept in
  // memory under a source of its own; empty for an empty text.
  std::wstring WatermarkSource(const std::wstring& text);
  bool BuildGoodsTable(const htmlayout::dom::element& cell, const htmlayout::dom::element& panel, int page);

  double aspectRatio_ = 0;
  json::value sprites_;
  json::value overflowSprites_;
  std::vector<json::value> goodsRows_;
  std::vector<std::wstring> goodsFields_;
  int rowsPerPage_ = 0;
  bool rowNumbers_ = false;
  int firstGoodsRow_ = 0;
  bool remarkForSpec_ = false;
  std::map<std::wstring, std::string> drawnPictures_;      // resolved source -> bytes
  std::map<std::wstring, std::wstring> watermarkSources_;  // text -> source
};
