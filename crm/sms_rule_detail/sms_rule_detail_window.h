#pragma once
// "SmsRuleDetailWindow": one automatic SMS rule (shop, event, delays, template, off
// switch). Run modally with the address of a RuleID, or none for a new rule; 1 after
// a write, 2 when an edit changed nothing or was cancelled.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CSmsRuleDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSmsRuleDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnEventChanged(const htmlayout::dom::element& list);
  void SetForType(int activeStep);
  void OnSave();

  int ruleId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored rule as the form shows it
  htmlayout::dom::element form_;
};
