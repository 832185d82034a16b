#pragma once
// "DistriValdBalanceChglogWindow" (分销商可用余额台账), a tab: the balance ledger of one
// distributor over at most 31 days, newest first, with the order behind an order row
// and every ledger row of that order.
#include <optional>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace db {
class SqlFilter;
}

class CDistriValdBalanceChglogWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistriValdBalanceChglogWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The list's condition for the period and distributor, or the refusal's text in
  // `refusal` (then nothing).
  static std::optional<db::SqlFilter> LedgerFilter(const std::wstring& start, const std::wstring& end,
                                                   int distributorId, const wchar_t*& refusal);

 private:
  void OnFilter();
  void OnResetFilter();
  void OnOrderDetail();
  void OnOrderBalanceDetail();
  void OnExport();
  void OnFoldPanel();
  void SetDefaultPeriod();
  // The TargetID of the first ticked order row, 0 when refused (message shown).
  int TickedOrder();

  htmlayout::dom::element list_;
};
