#pragma once
// "TradeInputWindow": asks for one text about an order (a remark, reason, waybill
// number, invoice text, note or the password of a forced action). The caller's map
// carries `rec_id` and `type` (0-12); on acceptance the answer is set in that same
// map under the type's key and the result is 1. Nothing is saved here.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CTradeInputWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Preload();
  void OnSave();
  void OnCancel();

  json::value* map_ = nullptr;  // the caller's map: written only on acceptance
  int recId_ = 0;
  int type_ = -1;
};
