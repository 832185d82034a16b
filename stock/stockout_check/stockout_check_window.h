#pragma once
// "StockOutCheckWindow" (出库单审核, a tab from 库 存 > 货品出入库): the stock-out documents
// still unchecked, their lines, six searches, correction in the stock-out editor, the
// cancel, the batch check with the refused documents listed, and the check after an
// inspection by scanning. No parameter.
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CStockOutCheckWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockOutCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnCheck();
  void OnCheckAfterInspection();
  void OnCancel();
  void OnSearch();
  void OnSearchCancel();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
};
