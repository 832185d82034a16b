#pragma once
// "SellbackStockInDetailWindow" (退换单详细, modal, int* SellbackID): one return read-only,
// its header and the returned goods, exchange goods and log tabs; the shown tab exports.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CSellbackStockInDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnExport();
};
