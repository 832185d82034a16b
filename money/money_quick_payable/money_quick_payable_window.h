#pragma once
// "MoneyQuickPayableWindow" (快捷收付处理): settles one due in one step, by a bill on
// an account or against the pre-deposit. Run modally with a QuickDueParam*; result 1
// after a booking, 2 otherwise.
#include <string>

#include "app/registry/window_classes.h"

class CMoneyQuickPayableWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool Payable() const { return dueType_ == L"应付"; }
  void ShowBalance();
  void OnAddItem();
  void OnSave();

  int dueId_ = 0;
  std::wstring dueType_;
  int customerType_ = 0;
  int customerId_ = 0;
  // The key of a bill whose outcome stayed unknown: looked up, and sent again under it.
  std::string booking_;
};
