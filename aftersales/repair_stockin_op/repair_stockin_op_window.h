#pragma once
// "RepairStockinOpWindow" (保修货品入库, modal, {repair_id}): the arrived item of a
// repair order awaiting stock-in checked against its registration, then taken into
// stock through RepairUtils::StockinRepair. Result 1 after a stock-in.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CRepairStockinOpWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnSave();
  void OnCancel();
  void OnSelectGoods();
  void OnRepairManChosen();

 private:
  int repairId_ = 0;
  int registeredSpecId_ = 0;
  htmlayout::dom::element form_;
};
