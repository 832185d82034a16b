#pragma once
// "UserModiPasswordWindow" (设  置 > 用户密码修改, a dialog): the logged-in operator
// changes the own password. The old one is checked against the stored form, and the
// update holds only while that form is still stored, so a change made meanwhile (in
// another client or by an administrator) is refused, not overwritten.
#include "app/registry/window_classes.h"

class CUserModiPasswordWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  int uid_ = -1;
};
