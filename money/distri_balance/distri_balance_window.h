#pragma once
// "DistriBalanceWindow" (分销商结算), a tab: a distributor's orders of some of its shops
// over at most 31 days are collected by the server into a work table of the UI
// thread's session, paged with their totals, thinned by whole orders and settled from
// the distributor's balance or into a receipt account. No parameter, no result.
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CDistriBalanceWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistriBalanceWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The period of a filter as the server gets it ("YYYY-MM-DD 00:00:00" to
  // "YYYY-MM-DD 23:59:59"), or the refusal's text in `refusal`.
  struct Period {
    std::string start;
    std::string end;
  };
  static std::optional<Period> ReadPeriod(const std::wstring& start, const std::wstring& end,
                                          const wchar_t*& refusal);

  // The period of the last filter the server accepted (empty before one).
  const Period& KeptPeriod() const { return period_; }

 private:
  void OnFilter();
  bool OnChooseDistributor();
  void OnShopsChanged();
  void OnRemoveOrders();
  void OnBalanceSwitch();
  void OnSettle();
  void OnReset();
  void OnOrderDetail();

  std::vector<int> CheckedShops();
  // Refills the session's shop table with the checked shops.
  void StoreShops(const std::vector<int>& shops);
  void ShowTotals();
  void ClearTotals();
  void ShowBalance();
  void ClearList();
  void Say(const std::wstring& text);

  htmlayout::dom::element list_;
  Period period_;
  int distributorId_ = 0;
  std::wstring shopText_;
};
