#pragma once
// "LogisticAddressWindow": the sender address kept for one logistics company, printed
// on its e-waybills in place of the warehouse's. Run modally by the authorisation
// window with the address of the company's LogisticID; 1 after a save.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CLogisticAddressWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  int LogisticID = 0;
  change_outcome::LoadedRecord loaded_;  // the stored address as the form shows it
};
