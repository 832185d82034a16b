#pragma once
// "StockCheckSpecSearchWindow" (计数单查询, a tab from 库 存 > 货品计数): the counting
// sheets with their filters and keyword searches, the lines and log of the clicked
// sheet, opening a sheet in the editor, delete and restore, merge and the exports.
// No parameter.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CStockCheckSpecSearchWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockCheckSpecSearchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const char* key, const json::value& filter);
  void AttachPanels();
  void Refresh();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnFiltersChanged();
  void OnDeleteOrRestore();
  void OnExport();
  void OnExportLines();
  // checkspec_merge.cpp
  void OnMerge();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
  htmlayout::dom::element log_;
  std::string sheetFilter_;
  bool deletedView_ = false;
};
