#pragma once
// "MoneyDueChargeWindow" (往来对冲): one counterpart's open receivables offset against
// its open payables in one server transaction, no money moving through an account.
// Opened from the menu as a tab; no parameter, nothing returned.
#include "app/registry/window_classes.h"

class CMoneyDueChargeWindow : public CBaseWindow {
 public:
  ~CMoneyDueChargeWindow() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnTypeChanged(const htmlayout::dom::element& he, void* params);
  bool OnCounterpartChanged(const htmlayout::dom::element& he, void* params);
  void OnPickCounterpart();
  void OnShow();
  void ShowDuesOf(int kind, int id);
  bool OnAmountChanged(const htmlayout::dom::element& he, void* params);
  void UpdateDueTotal(const htmlayout::dom::element& list);
  void UpdateOffsetTotal(const htmlayout::dom::element& list);
  bool ValidateOffsets();
  void OnSave();
  void OnReset();

  htmlayout::dom::element recvList_;
  htmlayout::dom::element payList_;
};
