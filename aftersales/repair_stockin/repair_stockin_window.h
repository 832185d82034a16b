#pragma once
// "RepairStockinWindow" (保修入库, a tab from 售 后 > 保修管理): the repair orders
// awaiting their item on the shared repair list frame; 保修入库 receives the first
// checked order in RepairStockinOpWindow, 驳回审核 sends it back to review.
#include "aftersales/common/repair_list_frame.h"
#include "app/registry/window_classes.h"

class CRepairStockinWindow : public CRepairListWindow {
 public:
  CRepairStockinWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnStockin();
  void OnRejectCheck();

 private:
  // The checked row unless it is frozen (then told); none without a checked row.
  htmlayout::dom::element UnfrozenSelection();
};
