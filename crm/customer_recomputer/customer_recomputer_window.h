#pragma once
// "CustomerReCoumputer": offers to recompute customers' trade count and total. Run
// modally with the address of the current CustomerID; it recomputes nothing, so it
// never answers 1.
#include "app/registry/window_classes.h"

class CCustomerReCoumputer : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCustomerReCoumputer() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  int* customerId_ = nullptr;
};
