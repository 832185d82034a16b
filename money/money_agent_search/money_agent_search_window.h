#pragma once
// "MoneyAgentSearchWindow" (担保交易查询), a tab or dialog: every escrow bill in every
// state with its reconciliation time, searched and filtered as the reconciliation list
// does, and the money bills the platform reconciliation booked for a bill's order.
// No parameter, no result; it changes nothing.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "money/common/money_agent_list.h"

class CMoneyAgentSearchWindow : public CMoneyAgentListFrame {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyAgentSearchWindow();
  ~CMoneyAgentSearchWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The condition of the reconciliation detail: OperationType 12 and the BillIDs of the
  // platform orders ("-1" for one never downloaded), bound.
  static db::SqlFilter ReconcileDetailCondition(const std::vector<std::wstring>& billIds);

 protected:
  void ReadOwnFilter(money_agent::FilterForm& form) override;
  void ResetOwnFilter() override;

 private:
  void OnShowReconcileDetail();
};
