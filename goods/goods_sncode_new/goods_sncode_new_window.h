#pragma once
// "GoodsSNCodeNewWindow": adds one goods SN code (no parameter) or edits the code,
// state and remark of one (parameter: the address of its 32-bit SNID), run modally
// by the SN code list. Result 1 after a save, 2 when an edit changed nothing.
#include <string>

#include "app/registry/window_classes.h"

class CGoodsSNCodeNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSNCodeNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnPickSku();
  void OnSave();
  void OnCancel();
  // False after a refusal, which has been told.
  bool CodeAccepted(const std::wstring& code, int specId);
  void FocusCode();

  int snId_ = 0;
  htmlayout::dom::element form_;
  std::wstring loadedCode_;
};
