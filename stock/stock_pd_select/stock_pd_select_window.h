#pragma once
// "StockPdSelectWindow" (选择盘点单): the uncounted stocktaking sheets, newest first.
// Run modally with the address of an int; a double-clicked sheet's PdID is written
// there and the result is 1; any other close leaves the int as it was.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CStockPdSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnChoose(const htmlayout::dom::element& list, void* params);

  int* chosen_ = nullptr;
};
