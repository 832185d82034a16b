#pragma once
// "MoneyAgentExcelChkWindow" (Excel导入对账), a dialog of the escrow reconciliation: a
// shop's JD settlement sheet imported and reconciled by the server, the reconciled
// count told and the refused rows listed. No parameter, no result of its own.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CMoneyAgentExcelChkWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyAgentExcelChkWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnImport();
};
