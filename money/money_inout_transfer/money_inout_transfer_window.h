#pragma once
// "MoneyInOutTransferWindow" (内部转账): moves an amount from one money account to
// another in one server transaction, then logs it under the chosen 经办人. Opened
// from the menu as a tab; no parameter, nothing returned.
#include <string>

#include "app/registry/window_classes.h"
#include "money/common/money_entry_form.h"

class CMoneyTransferWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnReset();
  bool ValidateTransfer();

  // The key of a transfer whose outcome stayed unknown: sent again under it.
  std::string booking_;
};
