#pragma once
// "RepairHandleWindow" (保修处理, a tab from 售 后 > 保修管理): the received repair
// orders on the shared repair list frame. Repairers register as handler (also by force
// with the administrators' password), record handlings in RepairHandleOpWindow, finish
// an order, send it back to stock-in or revoke one handling record.
#include <vector>

#include "aftersales/common/repair_list_frame.h"
#include "app/registry/window_classes.h"

class CErrorList;

class CRepairHandleWindow : public CRepairListWindow {
 public:
  CRepairHandleWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnHandle();
  void OnHandleOver();
  void OnRevertToStockin();
  void OnCancelHandle();
  void OnCheckout();
  void OnCheckin();
  void OnForceCheckout();

 private:
  // Rows selected or ticked, in list order.
  std::vector<htmlayout::dom::element> CheckedRows() const;
  // The selected row unless it is frozen (then told); none without a selection.
  htmlayout::dom::element UnfrozenSelection();
  // Shows the report when it has rows and refreshes the list when a batch went out.
  void FinishBatch(const CErrorList& report, bool sent);
};
