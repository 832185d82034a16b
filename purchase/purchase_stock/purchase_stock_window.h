#pragma once
// "PurchaseStockWindow" (采购单查询, a tab from 采  购 > 采购单查询): every purchase
// order with the status tree, searches, the clicked order's lines, stock-ins, notes and
// log, and the shared list actions. No parameter.
#include "app/registry/window_classes.h"
#include "purchase/common/order_list_window.h"

class CPurchaseStockWindow : public COrderListDeskWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnMenu(const htmlayout::dom::element&, void*) { return desk_.OnMenuStates(); }
  void OnResubmit() { desk_.OnResubmit(); }
  void OnAbort() { desk_.OnAbort(); }
  void OnResume() { desk_.OnResume(); }
  void OnStopWait() { desk_.OnStopWait(); }
  void OnOuterQuery() { desk_.OnOuterQuery(); }
  void OnClearOnway() { desk_.OnClearOnway(); }
  void OnNewFault() { desk_.OnNewFault(); }
  bool OnFaultRule(const htmlayout::dom::element& he, void* p);
  bool OnStockinOpen(const htmlayout::dom::element&, void* p);
  void OnPanelFilter() { desk_.OnPanelFilter(); }
  void OnPanelReset() { desk_.OnPanelReset(); }
  void OnPrint();
  void OnDesign();
};
