#pragma once
// "MailAccountDetailWindow": one mail account. Run modally with an int* holding its
// AccountID, or none for a new account; result 1 after a save. "测试邮箱" sends the
// account a mail to itself and stores nothing. The stored password never reaches the
// page: the password edit starts empty and, for an existing account, an empty edit keeps
// (and tests with) the stored one.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CMailAccountDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  struct Form {
    std::wstring login, password, smtp, port, name;
    bool blocked = false;
  };
  bool ReadForm(Form& f);
  void OnTest();
  void OnSave();

  int accountId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored account as the form shows it
};
