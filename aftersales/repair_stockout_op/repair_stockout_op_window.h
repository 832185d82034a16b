#pragma once
// "RepairStockoutOpWindow" (保修发货, modal from the ship-back desk with the address of
// a repair id): where a repaired item goes back and how; 1 after a save.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CRepairStockoutOpWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  void OnSave();
  void OnCancel();

 private:
  // The checks in the user's order; false once one refused.
  bool Checks();
  int repairId_ = 0;
  htmlayout::dom::element form_;
};
