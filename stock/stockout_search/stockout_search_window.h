#pragma once
// "StockOutSearchWindow" (出库单查询, a tab from 库 存 > 货品出入库): every stock-out
// document, nine searches, the type and cause filter, the lines, log and notes of the
// current document, the lines' export, the detail window, printing, and the context
// menu's cancel, write-off, re-check, push again and stop. No parameter.
#include <string>

#include "app/registry/window_classes.h"
#include "stock/common/document_search_window.h"

class CStockOutSearchWindow : public CStockDocumentSearchWindow {
 public:
  static const WindowClassRegistration& Registration();
  CStockOutSearchWindow() : CStockDocumentSearchWindow(stock_documents_list::kStockouts) {}
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnNewNote();
  // The context menu (stockout_search_actions.cpp).
  bool OnMenuRequest(const htmlayout::dom::element& row, void* params);
  void OnCancel();
  void OnWriteOff();
  void OnRecheck();
  void OnPush();
  void OnStop();
  void RefreshList();
};

namespace stockout_search {
// What a search binds: the statement and its one value; an empty key for a mode
// without one. Mode 9 (the order number) is looked up by the window.
struct SearchBinding {
  const char* key = nullptr;
  std::wstring value;
};
SearchBinding SearchFor(int mode, const std::wstring& keyword);
}  // namespace stockout_search
