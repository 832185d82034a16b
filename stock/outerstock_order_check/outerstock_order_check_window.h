#pragma once
// "OuterStockOrderCheckWindow" (委外出入库单审核, a tab from 库 存 > 委外出入库): the outsourced orders awaiting their check; its menu checks and cancels them.
// No parameter.
#include "app/registry/window_classes.h"
#include "stock/common/outerstock_order_list.h"

class COuterStockOrderCheckWindow : public COuterStockOrderListWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const outerstock_order_list::ListSetup& Setup() const override;
};
