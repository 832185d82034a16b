#pragma once
// "ModifyPasswordWindow": an administrator sets an operator's password (int* UID, run
// by the operator list); no old password is asked. Stored as the salted hash the login
// checks; nothing of the password is logged.
#include "app/registry/window_classes.h"

class CModifyPassword : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  int uid_ = 0;
};
