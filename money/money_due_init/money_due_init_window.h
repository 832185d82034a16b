#pragma once
// "MoneyDueInitWindow" (期初建帐): up to 40 opening receivables or payables of one
// counterpart, each a due of its own with a log row. Opened from the menu as a tab;
// no parameter, nothing returned.
#include "app/registry/window_classes.h"
#include "money/common/money_entry_form.h"

class CMoneyDueInitWindow : public CBaseWindow {
 public:
  CMoneyDueInitWindow();
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnCounterpartTypeChanged(const htmlayout::dom::element& he, void* params);
  void OnPickCounterpart();
  void OnAmountEdited();
  void OnSave();
  void OnReset();
  bool ValidateRows(int& kind, int& customerId);

  money_entry::CounterpartSelector counterpart_;
  money_entry::LineTable lines_{"[type='saveresult']"};
};
