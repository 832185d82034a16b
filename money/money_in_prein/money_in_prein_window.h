#pragma once
// "MoneyInPreInWindow" (收预收款) and, through the same class with the other side,
// "MoneyOutPrePayWindow" (付预付款): one advance received or paid on an account,
// optionally tied to a sales order (typed) or a purchase order (picked). Opened from
// the menu as a tab; no parameter, nothing returned.
#include "app/registry/window_classes.h"
#include "money/common/money_entry_form.h"

class CMoneyInPreInWindow : public CBaseWindow {
 public:
  struct Side {
    bool payments;
  };
  CMoneyInPreInWindow() : CMoneyInPreInWindow(Side{false}) {}
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  explicit CMoneyInPreInWindow(Side side);

 private:
  bool OnCounterpartTypeChanged(const htmlayout::dom::element& he, void* params);
  bool OnBusinessTypeChanged(const htmlayout::dom::element& he, void* params);
  void OnPickCounterpart();
  void OnAddItem();
  void OnSelectPurchaseOrder();
  void OnSave();
  void OnReset();
  bool ValidateAdvance(int& kind, int& customerId);
  // The id of the related order's number (0 when not on file); false after telling
  // of a database error.
  bool LookUpOrder(const std::wstring& number, int& id);
  void SayFocus(const wchar_t* text);

  Side side_;
  money_entry::CounterpartSelector counterpart_;
};
