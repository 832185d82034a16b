#pragma once
// "StockInSearchWindow" (入库单查询, a tab from 库 存 > 货品出入库): every stock-in
// document, nine searches, the type and cause filter, the lines, log and notes of the
// current document, the lines' export, the detail window, printing, and the context
// menu's cancel, write-off and re-check. No parameter.
#include <string>

#include "app/registry/window_classes.h"
#include "stock/common/document_search_window.h"

namespace db {
struct GuardedResult;
}

class CStockInSearchWindow : public CStockDocumentSearchWindow {
 public:
  static const WindowClassRegistration& Registration();
  CStockInSearchWindow() : CStockDocumentSearchWindow(stock_documents_list::kStockins) {}
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnNewNote();
  // The context menu (stockin_search_actions.cpp).
  bool OnMenuRequest(const htmlayout::dom::element& row, void* params);
  void OnCancel();
  void OnWriteOff();
  void OnRecheck();
  // Tells the outcome of a write-off or re-check; true when the list is to be read again.
  bool TellOutcome(const db::GuardedResult& r, const std::wstring& refused, const wchar_t* failed);
};

namespace stockin_search {
// What a search binds: the statement and its one value; an empty key for a mode
// without one.
struct SearchBinding {
  const char* key = nullptr;
  std::wstring value;
};
SearchBinding SearchFor(int mode, const std::wstring& keyword);
}  // namespace stockin_search
