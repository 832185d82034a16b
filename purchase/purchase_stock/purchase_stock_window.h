#pragma once
// "PurchaseStockWindow" (采购单查询, a tab from 采  购 > 采购单查询): every purchase
// order with the status tree, searches, the clicked order's lines, stock-ins, notes and
// log, and the shared list actions. No parameter.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "purchase/common/purchase_order_list.h"

class CPurchaseStockWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseStockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowClick(const htmlayout::dom::element&, void* p) { return desk_.OnRowClick(p); }
  bool OnClass(const htmlayout::dom::element&, void* p) { return desk_.OnClass(p); }
  bool OnMenu(const htmlayout::dom::element&, void*) { return desk_.OnMenuStates(); }
  bool OnTab(const htmlayout::dom::element&, void* p) { return desk_.OnTabExpanded(p); }
  void OnDoubleClick() { desk_.OnModify(true); }
  void OnResubmit() { desk_.OnResubmit(); }
  void OnAbort() { desk_.OnAbort(); }
  void OnResume() { desk_.OnResume(); }
  void OnStopWait() { desk_.OnStopWait(); }
  void OnOuterQuery() { desk_.OnOuterQuery(); }
  void OnClearOnway() { desk_.OnClearOnway(); }
  void OnNewFault() { desk_.OnNewFault(); }
  bool OnFaultRule(const htmlayout::dom::element& he, void* p);
  bool OnStockinOpen(const htmlayout::dom::element&, void* p);
  void OnModify() { desk_.OnModify(false); }
  void OnPanelFilter() { desk_.OnPanelFilter(); }
  void OnPanelReset() { desk_.OnPanelReset(); }
  void OnNew() { desk_.OnNew(); }
  void OnDelete() { desk_.OnDelete(); }
  void OnSearch() { desk_.OnSearch(); }
  void OnSearchCancel() { desk_.OnSearchCancel(); }
  void OnCause() { desk_.OnCauseChanged(); }
  void OnProvider() { desk_.OnProvider(); }
  void OnCancel() { desk_.OnCancel(); }
  void OnBatchReview() { desk_.OnBatchReview(); }
  void OnReview() { desk_.OnReview(); }
  void OnMerge() { desk_.OnMerge(); }
  void OnSetFlag() { desk_.OnSetFlag(); }
  void OnFlagManager() { desk_.OnFlagManager(); }
  void OnExport() { desk_.ExportMain(); }
  void OnExportDetail() { desk_.ExportDetail(); }
  void OnNewNote() { desk_.OnNewNote(); }
  void OnChangeNote() { desk_.OnChangeNote(); }
  void OnPrint();
  void OnDesign();

  purchase_list::OrderListDesk desk_;
};
