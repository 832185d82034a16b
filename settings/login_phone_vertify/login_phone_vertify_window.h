#pragma once
// "LoginPhoneVerfityWindow": the SMS check of a login the server holds back
// (const wchar_t* phones the server offers, joined by ","). The code goes to the
// phone at a 1-based position of that list and is confirmed on the login's own
// session; result 1 lets the login go on, anything else abandons it.
#include <string>

#include "app/registry/window_classes.h"

namespace settings {
// "13800000002" -> "138****0002": an unverified client shows no whole number. A text
// already masked so stays as it is; seven characters or fewer are left alone.
std::wstring MaskedPhone(const std::wstring& phone);
// How long 发送验证短信 stays disabled after a code went out.
inline constexpr unsigned kResendLockMs = 15000;
}  // namespace settings

class CLoginPhoneVerfityWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSend();
  void OnConfirm();
};
