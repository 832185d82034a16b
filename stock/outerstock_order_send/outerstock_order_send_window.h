#pragma once
// "OuterStockOrderSendWindow" (委外出入库单执行, a tab from 库 存 > 委外出入库): the orders past their check that are neither cancelled nor completed; its menu resubmits, rejects the check and marks an order completed.
// No parameter.
#include "app/registry/window_classes.h"
#include "stock/common/outerstock_order_list.h"

class COuterStockOrderSendWindow : public COuterStockOrderListWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const outerstock_order_list::ListSetup& Setup() const override;
};
