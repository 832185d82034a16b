#pragma once
// "ServicesRuleDetailWindow": new or edited template, run modally with {"Type",
// "RuleID" (0 new)}; 1 when written, 2 when closed without writing.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CServicesRuleDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  bool OnPlaceholder(const htmlayout::dom::element& he, void* params);
  void Say(const std::wstring& text);

  int ruleType_ = 0, ruleId_ = 0;
  std::wstring loadedName_, loadedInfo_;
};
