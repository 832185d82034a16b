#pragma once
// What every login window shares: checking the typed values, the login itself and
// what follows each result (the main window, the version prompt, the phone
// verification, the failure message).
#include <initializer_list>
#include <string>

#include "app/base/base_window.h"

// The phone verification window; its parameter is a `const wchar_t*` to the phone
// numbers the server offers, joined by ",". Result 1: the server confirmed the code.
inline constexpr char kPhoneVerificationWindow[] = "LoginPhoneVerfityWindow";

// What the user typed; empty message when it can be sent to the server.
struct LoginInput {
  std::wstring host, account, user, password;
  int port = 0;
};
std::wstring CheckLoginInput(const std::wstring& host, const std::wstring& portText, const std::wstring& user,
                             const std::wstring& password, LoginInput* input);

// The region copy of the session set-up. The copy is a cache of the server's
// tables: when it cannot be written locally (a full disk) the login stands, the
// copy is repeated at the next login and the reason waits for TakeLocalSaveFailure.
void SyncRegionsKeepingLogin();
// The reason the last login could not write its local copy; empty when it could.
// Taking it clears it.
std::wstring TakeLocalSaveFailure();

class CLoginFlowWindow : public CBaseWindow {
 public:
  // Destroyed without a login: the program ends.
  void OnDestroy() override;

 protected:
  // Runs one login attempt with its messages. True when the window's work is done
  // (the main window is open, or the launcher is told to load another version);
  // the window then closes itself.
  bool RunLogin(const LoginInput& input);
  // After a successful login, before the main window opens.
  virtual void OnLoggedIn(const LoginInput& input) {}
  // A message box of this window with the product caption.
  void Warn(const wchar_t* text);
  // After a refused login: the password field has the focus with its text selected,
  // so the next try replaces what was typed instead of adding to it.
  void SelectPasswordForRetry();
  // The keyboard goes to the first of these fields that is empty (the last one when
  // none is): typing starts where the user has to.
  void FocusFirstEmpty(std::initializer_list<const char*> selectors);
  // After a refused input: the field the message was about takes the keyboard
  // (`userField` is this window's user field).
  void FocusFieldFor(const std::wstring& message, const char* userField);

  bool done_ = false;  // logged in or handed over to the launcher
};
