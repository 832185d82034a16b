#pragma once
// "goods_purchase_detail" (采购明细账): the purchase-order lines one by one with the in-transit and
// stocked-in check boxes; a double click lists the order's lines.
#include "app/registry/window_classes.h"
#include "statistics/common/purchase_report.h"

class CPurchaseDetailWindow : public CPurchaseReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  CPurchaseDetailWindow() : CPurchaseReportWindow(sta_purchase::kLedger) {}
};
