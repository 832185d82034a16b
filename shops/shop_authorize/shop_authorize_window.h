#pragma once
// "ShopAuthorizeWindow": the account's active shops and their authorisation state, the
// routes to a platform session key (dictionary address, built-in pages with the relay
// callback, keys typed by hand) and withdrawing an authorisation. Opened by name as a
// tab from 设  置 > 授权 > 店铺授权, without a parameter.
#include <memory>

#include "app/registry/window_classes.h"
#include "services/shop_auth/auth_flow.h"
#include "services/shop_auth/shop_auth_params.h"

class CShopAuthorizeWindow : public CBaseWindow {
 public:
  CShopAuthorizeWindow();
  ~CShopAuthorizeWindow() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  void OnDestroy() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The view the platform pages show in; null when the display has none.
  ShopAuth::AuthBrowser* browser() const { return browser_.get(); }
  // Tests replay the platform's pages through a fake view.
  void ReplaceBrowser(std::unique_ptr<ShopAuth::AuthBrowser> browser);

 private:
  bool OnShopRowClick(const htmlayout::dom::element& row);
  bool OnShopRowDoubleClick(const htmlayout::dom::element& row);
  void OnShopAuthorize();
  void OnManualInput();
  void OnCancelAuthorize();
  void OnAlipayAuthorize();
  void OnPluginAuthorize();
  // The checked shop's id and name; 0 after the refusal was shown.
  int CheckedShop(const wchar_t* noneText, const wchar_t* invalidText, std::wstring* name = nullptr);
  void RunPinduoduoNotice(int shopId);
  void OpenManualEntry(int shopId);
  void Message(const std::wstring& text);
  void RefreshList();
  void MakeFlow();

  htmlayout::dom::element list_;
  std::unique_ptr<ShopAuth::AuthBrowser> browser_;
  std::unique_ptr<ShopAuth::ShopAuthFlow> flow_;
  ShopAuthInputParam manualParam_;
};
