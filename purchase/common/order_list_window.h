/*
 * Forwards the window's events to one desk object, so the window itself keeps no list logic. Row,
 * class and tab events hand over their raw parameters and return the desk's answer, while the
 * plain actions carry no data either way.
 */
#pragma once
// A tab built on OrderListDesk: the list actions every purchase order list binds in
// its event map, and the desk released with the window.
#include "app/base/embedded_window.h"
#include "platform/htmlayout/dom.h"
#include "purchase/common/purchase_order_list.h"

class COrderListDeskWindow : public CEmbeddedWindow {
 public:
  // The body runs before the base class is destroyed, so the desk lets go of its page elements
  // while the window part still exists.
  ~COrderListDeskWindow() override { desk_.Release(); }

 protected:
  bool OnRowClick(const htmlayout::dom::element&, void* p) { return desk_.OnRowClick(p); }
  bool OnClass(const htmlayout::dom::element&, void* p) { return desk_.OnClass(p); }
  bool OnTab(const htmlayout::dom::element&, void* p) { return desk_.OnTabExpanded(p); }
  // Shares OnModify with the menu action; the flag marks the double click.
  void OnDoubleClick() { desk_.OnModify(true); }
  void OnModify() { desk_.OnModify(false); }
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

  purchase_list::OrderListDesk desk_;
};
