#pragma once
// "MoneyDueSettledWindow" (已结账款): the dues that are no longer open (settled,
// cancelled, written off) with filters by creation and settlement date, searches and the
// settled totals; settled dues are written off here, their rows marked in place.
#include "app/registry/window_classes.h"
#include "money/common/due_ledger_frame.h"

class CMoneyDueSettledWindow : public CDueLedgerFrame {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyDueSettledWindow();
  ~CMoneyDueSettledWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  std::optional<OrderFilterWhere> ReadFilter() override;
  bool KindAllShowsAll() const override { return true; }
  void OnWriteOff();
};
