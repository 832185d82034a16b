#pragma once
// "TradeHgSpecBindWindow": one customs filing shown read-only, bound to a SKU or pack,
// unbound, or given a new tax rate. Run with a pointer to the filing's RecID; result 1
// after a binding was saved, 2 without a parameter.
#include "app/registry/window_classes.h"

class CTradeHgSpecBindWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgSpecBindWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void OnBindSpec();
  void OnBindPack();
  void OnClearBinding();
  void OnSave();
  void OnClose();
  void OnSaveTax();

  htmlayout::dom::element form_;
  int recId_ = 0;
};
