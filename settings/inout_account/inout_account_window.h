#pragma once
// "InOutAccountWindow": one money account (cash, bank, escrow). Run modally by the
// catalogue window with an int* holding its AccountID, or none for a new account; result
// 1 after a save. The name is tested as entered and must be unique; the balance is the
// money documents' to change, never this editor's.
#include <string>

#include "app/registry/window_classes.h"

class CInOutAccountWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  // An edit: refused when another editor changed the account since it was loaded.
  void SaveEdit();

  int accountId_ = 0;
  std::wstring loaded_;
  htmlayout::dom::element name_;
};
