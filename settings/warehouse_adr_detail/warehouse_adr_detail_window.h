#pragma once
// "WarehouseAdrDetailWindow": one address-to-warehouse rule. Parameter: a pointer to
// the rule's 32-bit id, or none for a new rule; ends with 1 after a save.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CWarehouseAdrDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  int recId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored rule as the form shows it
};
