#pragma once
// "RepairQueryWindow" (保修查询, a tab from 售 后 > 保修管理): repair orders in every
// state on the shared repair list frame; the menu steps the first checked order back
// one state (or cancels it), prints its waybill and ends its SF screening wait.
#include "aftersales/common/repair_list_frame.h"
#include "app/registry/window_classes.h"

class CRepairQueryWindow : public CRepairListWindow {
 public:
  CRepairQueryWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  bool OnQueryMenuStates(const htmlayout::dom::element& he, void* params);
  bool OnRevert(const htmlayout::dom::element& he, void* params);
  void OnPrint();
  void OnEndSFWait();
};

namespace repair_query {
// The revert item enabled for an order status; none for a cancelled order.
const char* RevertItemFor(int repairStatus);
// The waybill print of one order, refused while it waits for the SF screening; the
// ship-back desk prints through it as well.
void ConfirmAndPrintWaybill(int repairId, win::HWND owner);
}  // namespace repair_query
