#pragma once
// "OuterStockOrderQueryWindow" (委外出入库单查询, a tab from 库 存 > 委外出入库): every outsourced order; its menu offers every state action, each enabled by the first marked order's state.
// No parameter.
#include "app/registry/window_classes.h"
#include "stock/common/outerstock_order_list.h"

class COuterStockOrderQueryWindow : public COuterStockOrderListWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const outerstock_order_list::ListSetup& Setup() const override;
};
