#pragma once
// "goods_purchase_collect" (采购汇总账): one row per SKU over the purchase-order lines of every state; a
// double click lists the SKU's lines under the last search (purchase_collect_detail).
#include "app/registry/window_classes.h"
#include "statistics/common/purchase_report.h"

class CPurchaseCollectWindow : public CPurchaseReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  CPurchaseCollectWindow() : CPurchaseReportWindow(sta_purchase::kCollect) {}
};
