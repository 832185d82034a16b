#pragma once
// "MoneyInReceivablesWindow" (收应收款) and, through the same class with the other
// side, "MoneyOutPayableWindow" (付应付款): the open dues of one counterpart, an amount
// spread over them and one bill (or pre-deposit booking) per due. Opened from the menu
// as a tab; no parameter, nothing returned.
#include <string>

#include "app/registry/window_classes.h"
#include "money/common/money_entry_form.h"

class CMoneyInReceivablesWindow : public CBaseWindow {
 public:
  // What the payables window does otherwise.
  struct Side {
    int direction;  // 0 receivables, 1 payables: item type and pre-deposit direction
    const char* statement;
    const char* amountField;
    const wchar_t* accountEmpty;
    const wchar_t* itemEmpty;
    const wchar_t* totalsDiffer;
    const wchar_t* zeroAmount;
    const wchar_t* aboveOpen;
    const wchar_t* rowSaved;
    const wchar_t* done;
    bool Payables() const { return direction == 1; }
    bool Enough(const decimal& balance, const decimal& total) const;
  };
  static const Side kReceivables;
  static const Side kPayables;

  CMoneyInReceivablesWindow() : CMoneyInReceivablesWindow(kReceivables) {}
  ~CMoneyInReceivablesWindow() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Shared with the quick receipt and payment dialog: choose or add an income or
  // expense item and select it in `#sel_itemtype`.
  static void OnAddItem(CBaseWindow* w);

 protected:
  explicit CMoneyInReceivablesWindow(const Side& side);

 private:
  bool OnTypeChanged(const htmlayout::dom::element& he, void* params);
  void OnShowDues();
  void OnPickCounterpart();
  void ShowDuesOf(int kind, int counterpartId);
  void OnAutoDispatch() { AutoDispatch(false); }
  void OnAutoDispatchChecked() { AutoDispatch(true); }
  void AutoDispatch(bool tickedOnly);
  void UpdateDueTotal();
  void UpdatePayTotal();
  bool ValidateRows();
  void OnSave();
  void OnReset();
  void OnAddItemClicked() { OnAddItem(this); }
  bool OnOpenSourceBill(const htmlayout::dom::element& he, void* params);
  std::wstring AmountSel() const;

  const Side& side_;
  htmlayout::dom::element list_;
};
