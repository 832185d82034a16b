#pragma once
// "TradeGoodsInfoWindow": links one unmatched platform item (SkuID, NumIID, its spec
// code) to the SKU whose merchant code the user picked. Run modally with a
// TradeGoodsInfoParams block; returns 1 once the server recorded the link.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"
#include "services/trade_utils/order_dialog_params.h"

class CTradeGoodsInfoWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  TradeGoodsInfoParams item_;
};
