#pragma once
// "ProviderWindow": picks a supplier. Parameter: the map {"type": "GetProviderID",
// "data": 0}; a choice writes the supplier's id under "data" and ends with 1; any
// other end leaves "data" as it was.
#include "app/registry/window_classes.h"

class CProviderWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Choose(const htmlayout::dom::element& row);
  void OnRowDoubleClick(const htmlayout::dom::element& row);
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnOk();
  void OnCancel();

  json::value* map_ = nullptr;
};
