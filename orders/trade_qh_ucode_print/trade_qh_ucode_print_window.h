#pragma once
// "TradeQhUcodePrintWindow": label printing of futures unique codes, a tab of the
// main window (订  单 > 期货订单 > 期货唯一码打印), without parameter or result. Codes
// come from the picker "TradeQhAddUcode"; printing moves them on to 待验货.
#include <vector>

#include "app/registry/window_classes.h"

class CTradeQhUcodePrintWindow : public CBaseWindow {
 public:
  ~CTradeQhUcodePrintWindow() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  std::vector<htmlayout::dom::element> Rows() const;
  bool Listed(const std::wstring& code) const;
  void LoadPrinters();
  void OnAddUcode();
  void OnDeleteItems();
  bool OnDeleteRow(const htmlayout::dom::element& row);
  void OnDeleteAll();
  bool OnRefreshTemplates();
  void OnApply();
  void OnExport();
  void OnPrint();
  void CheckSortLevel(int k);
  void OnSort1() { CheckSortLevel(1); }
  void OnSort2() { CheckSortLevel(2); }
  void OnSort3() { CheckSortLevel(3); }

  htmlayout::dom::element list_;
};
