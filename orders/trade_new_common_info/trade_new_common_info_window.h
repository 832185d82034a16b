#pragma once
// "TradeCommonInfoWindow": seven common order values (logistics company, shop,
// warehouse, settlement type, order type, flag, invoice) picked in one small dialog
// and handed back in the opener's json map, as texts ("0" for "无"). Run modally
// by name with the map's address; 1 after 确定, the map untouched otherwise. The
// review desk's TradeCommonInfoModifyWindow changes orders itself; this one only
// answers its opener.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CTradeCommonInfo : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnConfirm();

  json::value* map_ = nullptr;  // the opener's: written only on confirmation
};
