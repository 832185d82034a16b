#pragma once
// "PurchaseReturnSendWindow" (采购退货-退货结算, a tab from 采  购 > 采购退货 > 退货结算):
// the pending purchase returns with the query window's searches, tabs, flags and
// notes, and the actions that move a return on: check, logistics, waybills, return
// bills, send, settle, merge, cancel and taking a check or a sending back.
#include <vector>

#include "purchase/purchase_return_stock/purchase_return_stock_window.h"

class CPurchaseReturnSendWindow : public CPurchaseReturnStockWindow {
 public:
  static const WindowClassRegistration& Registration();
  CPurchaseReturnSendWindow();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSend();
  void OnCheck();
  void OnSettle();
  void OnLogistic();
  void OnPrintExpress();
  void OnPrintBills();
  void OnCancel();
  void OnUndoCheck();
  void OnMerge();
  void OnChange();
  void RefreshLog();
};
