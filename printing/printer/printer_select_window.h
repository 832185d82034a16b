#pragma once
// "select_printer": the printer of every bill kind, whether to ask before each print,
// and the way into the template designers. Parameter: a pointer to the kind (1..11)
// whose row alone is editable; no pointer or another number makes every row editable.
#include "app/registry/window_classes.h"

class CPrinterSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  bool OnTemplateButton(const htmlayout::dom::element& button);

  int kind_ = 0;
};
