#pragma once
// Returns printed as bills from the return bill template: the entry the return search
// calls, the preview window "SellbackPrintWindow" and the print at once.
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/document_print.h"

// Workstation switch of the preview (preview when unset).
inline constexpr const char* kSellbackPreviewKey = "selback_query_bprint_preview";

// Preview (switch not 0) or print at once; true when the bills went to the printer.
bool PrintSellbacks(win::HWND owner, std::vector<int>& ids, const htmlayout::dom::element& list);

// Every return's detail row and its goods lines ("GOODSTYPE" and "SeqNO" added);
// false after "信息加载失败，无法打印！", the maps keeping what loaded before.
bool LoadSellbackPrintData(PrintDocumentMap& details, PrintGoodsMap& goods, const std::vector<int>& ids);
bool BuildSellbackBillLayout(const htmlayout::dom::element& root, RenderedDocumentTemplate* out);
// True only when the printer took the job; the print log is written then.
bool PrintSellbacksNow(win::HWND owner, const PrintGoodsMap& goods, const std::vector<int>& ids,
                       const PrintDocumentMap& details);

// The picture size PrintSellbacks reads at every call (millimetres as written).
const std::wstring& SellbackPictureSize();
void SetSellbackPictureSize(const std::wstring& size);

extern const DocumentPrintKind kSellbackPrint;

class CSellbackPrintWindow : public CBaseWindowT<PrintRequestRecord> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(PrintRequestRecord& request) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();
  void OnCancel();

  PrintDocumentMap details_;
  PrintGoodsMap goods_;
  bool loaded_ = false;
};
