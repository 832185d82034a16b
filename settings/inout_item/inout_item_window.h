#pragma once
// "InOutItemWindow": one income or expense item. Run modally by the catalogue window with
// an int* holding its ItemID, or none for a new item; result 1 after a save. The name must
// hold more than blanks and be unique among the items.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CInOutItemWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  int itemId_ = 0;
  htmlayout::dom::element form_;
  change_outcome::LoadedRecord loaded_;  // the stored item as the form shows it
};
