#pragma once
// "CrmCustomerListWindow": the customer chooser. Run modally with the address of a
// BasicTools::CustomerPickParams; a double-clicked customer's id goes into CustomerID
// and the result is 1. ShowHistory 0 hides the history orders item.
#include "app/registry/window_classes.h"
#include "services/basic_tools/pickers.h"

class CCrmCustomerListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmCustomerListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  bool OnChoose(const htmlayout::dom::element& list, void* params);
  void OnHistory();

  htmlayout::dom::element customers_;
  BasicTools::CustomerPickParams* pick_ = nullptr;
};
