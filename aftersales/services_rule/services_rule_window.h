#pragma once
// "ServicesRuleWindow" (售后模板): the templates of one type, run modally with an int*
// holding the type; new, edit and delete open or change them.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

// The list window's title of a template type; null outside 0-5.
const wchar_t* ServicesRuleTitle(int ruleType);

class CServicesRuleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CServicesRuleWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind();
  int SelectedRule(const wchar_t* none);
  void OnNew();
  void OnModify();
  void OnDelete();
  void Say(const std::wstring& text);

  int ruleType_ = 0;
  htmlayout::dom::element list_;
};
