/*
 * Adapts the shared purchase log window to arrival orders through a key prefix, an invalid-row
 * message and a document opener.
 */
#pragma once
// "PurchaseAOrderLogMgrWindow" (到货单日志管理界面): the arrival-order log.
#include "statistics/common/purchase_log.h"

class CPurchaseAOrderLogMgrWindow : public CPurchaseLogWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* KeyPrefix() const override { return "purchaseaorder"; }
  const wchar_t* InvalidRowText() const override { return L"无效的到货单!"; }
  int OpenDocument(int id) override;
};
