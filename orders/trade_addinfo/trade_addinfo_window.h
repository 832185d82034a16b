#pragma once
// "StaTradeAddInfoWindow": the texts recorded on order goods lines at the stock-out
// verification, newest first; found by text, by merchant code, or by one order and
// one merchant code, and exported. A tab of the main window; no parameter.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CStaTradeAddInfoWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStaTradeAddInfoWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The condition of a search type over the text as typed; empty for an unknown type.
  static db::SqlFilter SearchFilter(int type, const std::wstring& typed);

 private:
  void OnSearch();
  void OnRefresh();
  void Page(const db::SqlFilter* filter);
  void OnFilter();
  void OnReset();
  void OnExport();

  htmlayout::dom::element list_;
  bool bound_ = false;
};
