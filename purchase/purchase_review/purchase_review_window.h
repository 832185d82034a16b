#pragma once
// "PurchaseReviewWindow" (采购单审核, a tab from 采  购 > 采购单审核): the purchase
// orders awaiting review with their searches, the clicked order's lines, notes and
// log, and the shared list actions. No parameter.
#include "app/registry/window_classes.h"
#include "purchase/common/order_list_window.h"

class CPurchaseReviewWindow : public COrderListDeskWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
};
