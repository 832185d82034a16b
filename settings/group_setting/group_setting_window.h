#pragma once
// "GroupSettingWindow": creates a position group of a warehouse or renames one.
// Parameter: a value map {GroupID (0 or missing: a new group), WarehouseID}; ends
// with 1 after a save.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CGroupSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  int groupId_ = 0;
  int warehouseId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored group as the form shows it
};
