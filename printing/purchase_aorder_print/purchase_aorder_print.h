#pragma once
// Purchase arrival orders printed from their template: the entry the arrival list
// calls, the preview window "PurchaseAOrderPrintWindow" and the print at once.
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/document_print.h"

// Preview (workstation switch; preview when unset) or print at once; true when the
// documents went to the printer.
bool PrintPurchaseAOrder(win::HWND owner, std::vector<int>& ids, const htmlayout::dom::element& list);

bool LoadPurchaseAOrderPrintData(const std::vector<int>& ids, PrintDocumentMap& docs, PrintGoodsMap& goods);
bool BuildPurchaseAOrderPrintPage(const htmlayout::dom::element& root, RenderedDocumentTemplate* out);
bool PrintPurchaseAOrderNow(const PrintDocumentMap& docs, const PrintGoodsMap& goods, win::HWND owner,
                            const std::vector<int>& ids);

// The picture size every arrival print entry reads anew (millimetres as written).
const std::wstring& PurchaseAOrderPictureSize();
void SetPurchaseAOrderPictureSize(const std::wstring& size);

extern const DocumentPrintKind kPurchaseAOrderPrint;

class CPurchaseAOrderPrintWindow : public CBaseWindowT<PrintRequestRecord> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(PrintRequestRecord& request) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();

  PrintDocumentMap docs_;
  PrintGoodsMap goods_;
};
