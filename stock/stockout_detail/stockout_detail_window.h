#pragma once
// "StockoutDetailWindow": one stock-out document read-only, its lines with volumes,
// the export and the business document behind it. Run modally with an `int*` StockoutID.
#include "app/registry/window_classes.h"

class CStockoutDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockoutDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnExport();
  void OnLinkOp();
};
