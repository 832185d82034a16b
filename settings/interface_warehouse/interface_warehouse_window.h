#pragma once
// "InterfaceWarehouse": one outer-system authorisation, its connection data and the
// warehouses it may reach. Run modally by "InterfaceAuthorize" without a parameter for
// a new one, or with the address of a map {"InterfaceID", "recid"} to change one; 1
// after a save, 2 when nothing was changed. The stored U8 password never reaches the
// page: an empty password field keeps it.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CInterfaceWarehouse : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnChanged();
  void ShowU8Rows();
  void LoadInfo();
  void LoadWarehouses();
  std::wstring InfoText() const;
  void Write(const std::wstring& account, const std::string& ids);

  std::wstring LoadedInterfaceID;
  int Recid = 0;
  std::wstring storedPassword_;
  htmlayout::dom::element form_;
  change_outcome::LoadedRecord loaded_;  // the stored authorisation as the form shows it
};
