#pragma once
// "SellbackSearchWindow" (退换查询, a tab from 售 后 > 退换管理): every return in any
// state by eighteen searches, the status tree or the filter; its goods, notes and
// log; the openers, export and print; the corrective actions of the context menu and
// the cause, flag and note edits. No parameter, no result.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CSellbackSearchWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellbackSearchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  // Lists and details
  void OnSearch();
  void OnSearchCancel();
  bool OnTree(const htmlayout::dom::element& tree, void* params);
  void OnFilter();
  void OnReset();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  void OnDetail();
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnStockinDetail();
  void OnTradeInfo();
  void OnExport();
  void OnPrint();
  // Corrective actions
  bool OnMenuStates(const htmlayout::dom::element& row, void* params);
  bool StatusUnchanged(int sellbackId);
  void OnRejectReview();
  void OnRejectStockin();
  void OnResubmit();
  void OnQueryOuter();
  void OnCancelOuter();
  void OnStop();
  void OnEndSfWait();
  void OnBatchClose();
  void OnNewFault();
  bool OnFaultFromRule(const htmlayout::dom::element& item);
  // Cause, flags and notes
  bool OnCause(const htmlayout::dom::element& select, void* params);
  void OnSetFlag();
  void OnAddFlag();
  void OnNewNote();
  void OnChangeNote();

  void Bind(const char* key, const json::value& value = json::value());
  void Refresh();
  int CurrentId();
  bool Holds(const wchar_t* right);

  htmlayout::dom::element list_;
  htmlayout::dom::element notes_;
  htmlayout::dom::element current_;
};
