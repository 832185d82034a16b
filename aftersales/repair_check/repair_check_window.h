#pragma once
// "RepairCheckWindow" (保修审核, a tab from 售 后 > 保修管理 > 保修单审核): the repair
// orders awaiting review on the shared repair list frame; 审核通过 reviews the first
// checked order, the menu changes, cancels or ends its SF screening wait.
#include "aftersales/common/repair_list_frame.h"
#include "app/registry/window_classes.h"

class CRepairCheckWindow : public CRepairListWindow {
 public:
  CRepairCheckWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnCheckPass();
  void OnChange();
  void OnCancel();
  void OnEndSFWait();
};
