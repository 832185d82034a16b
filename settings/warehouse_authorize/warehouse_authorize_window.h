#pragma once
// "WarehouseAuthorizeWindow": the access settings of one outsourced warehouse's outer
// system. Run modally by the warehouse editor with the address of its settings map
// (json::value, member WMSType = the warehouse kind); result 1 after 保存 with the
// kind's members written into that map, the map untouched otherwise. Secrets are never
// put into the page: an empty secret field keeps the stored value.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CWarehouseAuthorizeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CWarehouseAuthorizeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  void ShowShopKey();
  void StoreShopKey();
  void LoadShopKeys();
  std::wstring ShopKeyInfoText() const;

  json::value* map_ = nullptr;
  int kind_ = 0;
};
