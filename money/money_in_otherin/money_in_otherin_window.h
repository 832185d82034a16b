#pragma once
// "MoneyInOtherInWindow" (其它收款) and, through the same class with the other side,
// "MoneyOutOtherOutWindow" (其它付款): up to 40 lines of other income or expense for
// one counterpart, each booked on an account or against the counterpart's
// pre-deposit. Opened from the menu as a tab; no parameter, nothing returned.
#include "app/registry/window_classes.h"
#include "money/common/money_entry_form.h"

class CMoneyInOtherInWindow : public CBaseWindow {
 public:
  // What the payments window does otherwise.
  struct Side {
    int direction;  // of the pre-deposit display; also 1 for the expense items
    int inOutType;
    bool Enough(const decimal& balance, const decimal& total) const;
    decimal PreTotal(const decimal& amount) const { return direction == 0 ? -amount : amount; }
  };

  CMoneyInOtherInWindow() : CMoneyInOtherInWindow(Side{0, 3}) {}
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  explicit CMoneyInOtherInWindow(Side side);

 private:
  bool OnCounterpartTypeChanged(const htmlayout::dom::element& he, void* params);
  void OnPickCounterpart();
  void OnCounterpartChanged();
  void OnAmountEdited();
  void OnSave();
  void OnReset();
  // The check of every open line; the counterpart it resolved goes to the save.
  bool ValidateRows(int& kind, int& customerId);

  Side side_;
  money_entry::CounterpartSelector counterpart_;
  money_entry::LineTable lines_{"[data='save_result']"};
};
