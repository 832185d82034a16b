#pragma once
// "UserDetailWindow": one operator. Run modally with an int* holding its UID, -1 for a
// new operator; result 1 after a save, 2 when closed otherwise (an unchanged operator
// included). A new operator's password is stored as the salted hash the login checks.
// The dynamic-code key is made by the server and shown as a QR code only; it is never
// logged or kept by the window.
#include <map>
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CUserDetail : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  htmlayout::dom::element Body();
  void BuildGroupTable();
  void Load();
  bool OnAdminSwitch(const htmlayout::dom::element& he);
  void ShowKeyMenus();
  void OnKeyGet();
  void OnKeyRetrieve();
  void OnAppAndroid();
  void OnAppIos();
  void OnDynamicCodeSwitch();
  void OnBlockUp();
  void OnSave();
  bool StoredKey(std::string* key, bool* found);
  bool MakeKey(std::string* key);
  void ShowKey(const std::string& key);
  bool NameFree(const char* sql, const std::wstring& value, const wchar_t* failure);

  int uid_ = -1;
  htmlayout::dom::element groups_, form_;
  std::map<std::wstring, json::value> rememberedPositions_;
  change_outcome::LoadedRecord loaded_;  // the stored user as the form shows it
};
