#pragma once
// "GoodsSetFixCostWindow" (设置成本价): asks for one cost. Run modally with the address
// of the opener's decimal, which receives the cost on result 1.
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "platform/htmlayout/events.h"

class CGoodsSetFixCostWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSetFixCostWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  decimal* cost_ = nullptr;
};
