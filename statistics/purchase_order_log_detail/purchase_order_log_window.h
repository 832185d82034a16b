/*
 * Adapts CPurchaseLogWindow to purchase orders by overriding its key prefix, its invalid-row text
 * and the way a document opens.
 */
#pragma once
// "PurchaseOrderLogMgrWindow" (采购单日志管理界面): the purchase-order log.
#include "statistics/common/purchase_log.h"

class CPurchaseOrderLogMgrWindow : public CPurchaseLogWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* KeyPrefix() const override { return "purchaseorder"; }
  const wchar_t* InvalidRowText() const override { return L"无效的采购单!"; }
  int OpenDocument(int id) override;
};
