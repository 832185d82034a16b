#pragma once
// "StockInCheckWindow" (入库单审核, a tab from 库 存 > 货品出入库): the stock-in documents
// still unchecked, their lines, six searches, correction in the stock-in editor, the
// cancel and the batch check with the refused documents listed. No parameter.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CStockInCheckWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockInCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnCheck();
  void OnCancel();
  void OnSearch();
  void OnSearchCancel();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
};

namespace stockin_check {
// "%keyword%": typed "%" and "_" stay wildcards; a backslash matches itself.
std::wstring ContainsPattern(const std::wstring& keyword);
}  // namespace stockin_check
