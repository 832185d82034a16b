#pragma once
// "LoginUserDetailWindow": one allowed operator (int* UserID, 0 new) and the phones a
// login from outside the allowed ranges may be verified on; the operator is fixed once
// the entry exists. Result 1 after a save.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

namespace settings {
// "a，b , ,c" -> "a,b,c": full-width commas as commas, blanks around items and empty
// items dropped (blanks inside an item stay).
std::wstring NormalPhoneList(const std::wstring& text);
}  // namespace settings

class CLoginUserDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  int userId_ = 0;
  htmlayout::dom::element form_;
  change_outcome::LoadedRecord loaded_;  // the stored entry as the form shows it
};
