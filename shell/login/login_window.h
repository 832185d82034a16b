#pragma once
// The login window: account, user (with the remembered users), password, the
// remember-password and automatic-login switches, server host and port.
#include "app/registry/window_classes.h"
#include "shell/login/login_flow.h"

class CLoginWindow : public CLoginFlowWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnLoggedIn(const LoginInput& input) override;

 private:
  void OnLogin();
  void OnCancel();
  void OnSubAccount();
  void OnRememberChanged();

  bool keyringAvailable_ = false;
};

class CSubAccountLoginWindow : public CLoginFlowWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  // Run modally from the login window, which ends with it: its own end is no exit.
  void OnDestroy() override;

 protected:
  void OnLoggedIn(const LoginInput& input) override;

 private:
  void OnLogin();
  void OnCancel();
};
