#pragma once
// "SellbackCleaningOPWindow": settles one return awaiting settlement on a money
// account, with the proposed refund or the amounts the user corrected.
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CSellbackCleaningOPWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Goods returned − goods sent in exchange − postage charged.
  static decimal ProposedTotal(const decimal& goodsPay, const decimal& goodsRcv, const decimal& postage);
  // Amounts as the dialog writes them: four decimals.
  static std::wstring AmountText(const decimal& amount);

 private:
  decimal FieldAmount(const wchar_t* selector) const;
  decimal Proposal() const;
  void WriteDue();
  void OnPostageChanged();
  void OnAmountChanged();
  void OnSave();
  void OnCancel();
  void Tell(const std::wstring& text);

  int sellbackId_ = 0;
};
