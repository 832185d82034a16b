#pragma once
// "PurchaseAOrderSelectWindow" (选择到货单, modal): one arrival order chosen by a double
// click from the arrival lists' search and provider filter. Run with the address of a
// json map; `Type` 1 lists every arrival, anything else only those awaiting
// settlement. Result 1 with the chosen order's fields written into that map.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "purchase/common/arrival_list.h"

class CPurchaseAOrderSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAOrderSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  bool OnOrderRowClick(const htmlayout::dom::element& he, void* params);
  bool Confirm(const htmlayout::dom::element& he, void* params);

 private:
  void OnSearch() { desk_.OnSearch(); }
  void OnSearchCancel();
  void OnCause() { desk_.OnCauseChanged(); }
  void OnProvider() { desk_.OnProvider(); }

  arrival_list::ArrivalListDesk desk_;
  int currentArrivalOrderId_ = 0;
  json::value* params_ = nullptr;
};

namespace arrival_select {
// The picker's list setup: `type` 1 every arrival, else those awaiting settlement.
arrival_list::ArrivalListSetup SelectSetup(int type);
// The keys written back into the opener's map, read from a list row.
void WriteChosenRow(const htmlayout::dom::element& row, json::value& params);
}  // namespace arrival_select
