#pragma once
// "TradeQhPAUcodeRegWindow": arrival registration of futures pieces, a tab of the
// main window (订  单 > 期货订单 > 采购到货唯一码登记), without parameter or result.
// A worker scans the labels of the arrived pieces into a list, then registers the
// whole list as arrived at once.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CTradeQhPAUcodeRegWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  std::vector<htmlayout::dom::element> Rows() const;
  std::vector<std::wstring> ListedCodes() const;
  void FocusScan(bool empty);
  void OnScanUcode();
  bool OnDeleteRow();
  void OnSave();
  void SetConfirmed(bool confirmed);

  htmlayout::dom::element list_;
  bool confirmed_ = false;
};
