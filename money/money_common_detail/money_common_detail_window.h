#pragma once
// "MoneyCommonDetailWindow": the common drill-down list. Shows any catalog
// statement with its filter value as a paged list, exports it, and hands a
// double-clicked row's record id to the opener's callback through the handle
// MoneyUtils::OpenCommonDetailWindow issued (see services/money_utils/money_lists.h).
#include <string>

#include "app/registry/window_classes.h"

class CMoneyCommonDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyCommonDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The export text of a stock-history cell: in and out type codes by name.
  static std::wstring StockHistoryCellText(const std::wstring& field, const std::wstring& value);

 private:
  void OnExport();
  void OnClose();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);

  htmlayout::dom::element list_;
  long long callback_ = 0;
  std::string statement_;
};
