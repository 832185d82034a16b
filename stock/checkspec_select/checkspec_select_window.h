#pragma once
// "StockCheckSpecSelcetWindow" (选择计数单): picks counting sheets for a document that
// takes their quantities. Run modally with the address of an empty std::vector<int>;
// on 1 it holds the chosen sheet ids in list order (newest first), 2 when none was
// checked. The window marks nothing on the sheets.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CStockCheckSpecSelcetWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockCheckSpecSelcetWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void ListSheets(const char* key, const json::value& filter);
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnConfirm();
  void OnSearch();
  void OnSearchCancel();
  void OnFiltersChanged();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
  std::string sheetFilter_;
  std::vector<int>* picked_ = nullptr;
};
