#pragma once
// "PurchaseAReviewWindow" (采购到货单审核, a tab from 采 购 > 到货单审核): the arrival
// orders awaiting review with the searches, filters, tabs, flags and notes of the
// arrival lists; 审核 turns the first checked order into a stock-in, 修改 opens it in
// the arrival editor. No parameter.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "purchase/common/arrival_list.h"

class CPurchaseAReviewWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAReviewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnReview();
  bool OnOpenArrival(const htmlayout::dom::element& he, void* params);

 private:
  bool OnRowClick(const htmlayout::dom::element&, void* p) { return desk_.OnRowClick(p); }
  bool OnClass(const htmlayout::dom::element&, void* p) { return desk_.OnClass(p); }
  bool OnTab(const htmlayout::dom::element&, void* p) { return desk_.OnTabExpanded(p); }
  void OnSearch() { desk_.OnSearch(); }
  void OnSearchCancel() { desk_.OnSearchCancel(); }
  void OnCause() { desk_.OnCauseChanged(); }
  void OnProvider() { desk_.OnProvider(); }
  void OnSetFlag() { desk_.OnSetFlag(); }
  void OnFlagManager() { desk_.OnFlagManager(); }
  void OnExport() { desk_.ExportMain(); }
  void OnExportDetail() { desk_.ExportList(desk_.detail_); }
  void OnExportSummary() { desk_.ExportList(desk_.summary_); }
  void OnNewNote() { desk_.OnNewNote(); }
  void OnChangeNote() { desk_.OnChangeNote(); }
  void OnSummary() { desk_.OnSummary(); }

  arrival_list::ArrivalListDesk desk_;
};

namespace arrival_review {
// The setup of the review desk's list: orders awaiting review, six causes.
arrival_list::ArrivalListSetup ReviewSetup();
// Whether the review must ask first: some line arrived beyond its purchase line. A
// null count (no line of the arrival is on its purchase order) asks nothing.
bool OverArrived(int aorderId);
}  // namespace arrival_review
