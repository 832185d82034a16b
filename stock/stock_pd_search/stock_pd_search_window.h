#pragma once
// "StockPdSearchWindow" (盘点单查询, a tab from 库 存 > 货品盘点): the stocktaking sheets
// page by page, seven searches, the state and flag filters, the lines of a sheet, the
// cancel of an uncounted one, and the flags, notes and fault records of sheets
// (stock_pd_search_marks.cpp). No parameter, no result.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CStockPdSearchWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockPdSearchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnStatusChosen();
  void OnFlagFilter();
  bool OnMenuRequest(const htmlayout::dom::element& row, void* params);
  void OnCancel();
  // Flags, notes and fault records (stock_pd_search_marks.cpp).
  void OnSetFlag();
  void OnEditFlags();
  void OnNewNote();
  void OnChangeNote();
  void OnNewFault();
  bool OnFaultFromRule(const htmlayout::dom::element& item);

  void Bind(const char* key, const json::value& value);

  htmlayout::dom::element list_;
  htmlayout::dom::element notes_;
};

namespace stock_pd_search {
// What a search binds: the statement and its LIKE pattern; no key for an unknown field.
struct SearchBinding {
  const char* key = nullptr;
  std::wstring pattern;
};
SearchBinding SearchFor(int field, const std::wstring& keyword);
}  // namespace stock_pd_search
