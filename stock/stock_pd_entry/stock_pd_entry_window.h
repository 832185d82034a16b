#pragma once
// "StockPdEntryWindow" (盘点录入, a tab from 库 存 > 货品盘点): the counts of one open
// stocktaking sheet, typed, scanned or filled, confirmed on the server in chunks of 100
// lines. No parameter, no result.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CStockPdEntryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockPdEntryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnChooseSheet();
  void OnScan();
  void OnApplyToAll();
  void OnZeroEmpty();
  void OnShowStyle();
  void OnReferCountSheets();
  void OnConfirm();
  bool OnCountFocus(const htmlayout::dom::element& edit, void*);
  bool IntegerDisplay() const;
  std::vector<htmlayout::dom::element> Rows() const;

  htmlayout::dom::element list_;
  htmlayout::dom::element lastCount_;
};

namespace stock_pd_entry {
// "13.0000" -> "13", "2.5000" -> "2.5"; four decimals otherwise.
std::wstring CountText(const std::wstring& count, bool integerDisplay);
}  // namespace stock_pd_entry
