#pragma once
// "TradeDetailWindow": one order read-only on three tabs (header, goods lines, log),
// run modally with an `int*` order id. Each tab runs its statement the first time it
// is shown; the goods lines can be exported. It changes nothing and returns nothing.
#include "app/registry/window_classes.h"

class CTradeDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnTabActivated(const htmlayout::dom::element& tabs, void* params);
  void OnExport();
  void OnClose();
  void LoadRegions();
  // Binds `target` with `key` unless it was bound before.
  void LoadOnce(const htmlayout::dom::element& target, const char* key);

  int tradeId_ = 0;
  htmlayout::dom::element baseInfo_, goodsList_, logList_;
};
