#pragma once
// Goods processing orders printed from their template: the entry the processing
// window calls, the preview window "GoodsProcessPrintWindow" and the print at once.
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/document_print.h"

bool PrintGoodsProcessOrder(std::vector<int>& ids, win::HWND owner);

bool LoadGoodsProcessPrintData(const std::vector<int>& ids, PrintDocumentMap& docs, PrintGoodsMap& goods);
bool BuildGoodsProcessPrintPage(const htmlayout::dom::element& root, RenderedDocumentTemplate* out);
bool PrintGoodsProcessNow(const PrintDocumentMap& docs, const PrintGoodsMap& goods, win::HWND owner,
                          const std::vector<int>& ids);

extern const DocumentPrintKind kGoodsProcessPrint;

class CGoodsProcessPrintWindow : public CBaseWindowT<std::vector<int>> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(std::vector<int>& ids) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();

  PrintDocumentMap docs_;
  PrintGoodsMap goods_;
};
