#pragma once
// "StaTradeListWindow" (订单列表): the orders awaiting shipment, shipped or completed of one
// customer, given as a pointer to its id; a row opens the order.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CTradeListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);

  const int* customerId_ = nullptr;
  htmlayout::dom::element list_;
};
