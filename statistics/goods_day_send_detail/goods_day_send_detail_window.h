#pragma once
// "goods_day_send_detail": the goods lines of one purchase order, run modally with
// {"method": "GetPurchaseOrderDetail", "rec_id": the order id}; it then reads "采购单明细".
// Its list pages, so an order of more than 30 lines is read whole.
#include "app/registry/window_classes.h"

class CGoodsDaySendDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsDaySendDetailWindow() override;
  void OnCreate(void* param) override;
};
