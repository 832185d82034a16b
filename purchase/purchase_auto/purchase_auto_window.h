#pragma once
// "PurchaseAutoWindow" (智能采购): the smart purchase conditions of the whole account,
// kept as one json map under the server setting "purchase_condition". A successful
// save opens the suggestion tab, or has the open one reload. Ends with 1 after a save.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/win/win.h"

// Sent to the open suggestion window: read the condition again and recompute.
inline constexpr win::UINT kReloadConditionMessage = win::WM_USER + 0x310;

class CPurchaseAutoWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAutoWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  int Mode() const { return mode_; }

 private:
  void LoadCondition();
  // Ids of the ticked warehouses of one tab; empty (after telling why) when an
  // outsourced warehouse is ticked with others.
  std::wstring Collect(const htmlayout::dom::element& list);
  void OnSave();
  bool OnTabExpanded(const htmlayout::dom::element& tab);

  htmlayout::dom::element list1_, list2_;
  int mode_ = 0;
};
