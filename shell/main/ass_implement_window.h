#pragma once
// The implementation assistant: helps an administrator bring a new account into
// use; its one destructive step clears the test data entered while setting up.
#include "app/registry/window_classes.h"

// The text the user types to confirm the clearing.
inline constexpr wchar_t kClearTestDataConfirmation[] = L"清空测试数据";

class CAssImplementWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnClearTestData();
  void OnCancel();
};
