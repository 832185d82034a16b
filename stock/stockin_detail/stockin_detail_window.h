#pragma once
// "StockinDetailWindow": one stock-in document read-only, its lines with pictures,
// exports and the business document behind it. Run modally with an `int*` StockinID.
#include "app/registry/window_classes.h"

class CStockinDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockinDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadLines();
  void OnExport();
  void OnExportHtml();
  void OnLinkOp();

  int stockinId_ = 0;
};

// The document type the business document of a stock-in opens as, by operation type;
// 0 for none (transfer), -1 for a type that has no business document.
int StockinSourceDocumentType(int operationType);
// The same for a stock-out; 0 for every type without one.
int StockoutSourceDocumentType(int operationType);
