#pragma once
// "StockoutHistoryWindow" (历史出库单): archived stock-out documents, read-only, a tab
// of the main window. Nine searches, a type or cause choice, and the clicked document's
// lines, log and notes. No parameter, no result.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CStockoutHistoryWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockoutHistoryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement and value of a search key; no key for 9 (looked up first) and for
  // an unknown key. The keyword is bound, never joined into SQL.
  struct Search {
    const char* key = nullptr;
    std::vector<json::value> values;
  };
  static Search BuildSearch(int type, const std::wstring& keyword);

 private:
  bool OnStockoutClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();
  bool OnTypeChosen(const htmlayout::dom::element& he, void* params);
  void OnExportDetail();
  void PageBind(const char* key, const std::vector<json::value>& values);
  htmlayout::dom::element stockoutList_, stockoutDetailList_, noteList_;
};
