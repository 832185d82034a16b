#pragma once
// "MoneyInOutFundWindow" (账户资金明细): the bills that left the check, checked ones with
// the account balance each recorded, cancelled and written-off ones; checked bills are
// written off here. A tab of the main window; no parameter, nothing returned.
#include "app/registry/window_classes.h"
#include "money/common/money_list_frame.h"

class CMoneyInOutFundWindow : public CMoneyListFrame {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyInOutFundWindow();
  ~CMoneyInOutFundWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OwnTreeNode(int value, const char*& key, db::SqlFilter& condition) override;
  std::optional<OrderFilterWhere> ReadFilter() override;
  void ResetFilter() override;
  void ShowFilterTotals(const db::SqlFilter& condition) override;
  void OnWriteOff();
};
