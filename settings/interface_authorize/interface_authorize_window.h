#pragma once
// "InterfaceAuthorize": the authorisations of outer systems (U8, PDA, others) with the
// warehouses each may reach. Opened from the settings menu as a dialog; adds, changes
// and deletes through the editor "InterfaceWarehouse".
#include "app/registry/window_classes.h"

class CInterfaceAuthorize : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnAdd();
  void OnModify();
  void OnDelete();
  htmlayout::dom::element SelectedRow();

  htmlayout::dom::element list_, warehouses_;
};
