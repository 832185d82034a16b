#pragma once
// "MoneyDueCollectWindow" (应收应付汇总帐): the net open amount per counterpart and
// whether it is to receive or to pay, beside the sums of all its dues not cancelled; a
// double click lists the counterpart's open dues under the last completed filter's
// dates and origin. A tab of the main window; no parameter.
#include "app/registry/window_classes.h"
#include "money/common/due_ledger_frame.h"

class CMoneyDueColectWindow : public CDueLedgerFrame {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyDueColectWindow();
  ~CMoneyDueColectWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  std::optional<OrderFilterWhere> ReadFilter() override;
  bool KindAllShowsAll() const override { return true; }
  void OnFiltered() override;
  bool OnCounterpartDblClick(const htmlayout::dom::element& list, void* params);

  // The dates and origin of the filter being run, and of the last completed one.
  money_list::DatePair pendingRange_, keptRange_;
  int pendingOrigin_ = -1, keptOrigin_ = -1;
};
