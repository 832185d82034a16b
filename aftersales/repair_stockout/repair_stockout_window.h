#pragma once
// "RepairStockoutWindow" (保修发货, a tab from 售 后 > 保修管理): repaired items waiting
// to go back, on the shared repair list frame; edits where an item goes
// (RepairStockoutOpWindow), prints its waybill, ships it, sends it back to handling or
// ends its SF screening wait.
#include "aftersales/common/repair_list_frame.h"
#include "app/registry/window_classes.h"

class CRepairStockoutWindow : public CRepairListWindow {
 public:
  CRepairStockoutWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnModifySendInfo();
  void OnPrint();
  void OnSend();
  void OnRevertToHandle();
  void OnEndSFWait();

 private:
  // The selected row unless it is frozen (then told); none without a selection.
  htmlayout::dom::element UnfrozenSelection();
};
