#pragma once
// "GoodsWarehouseProvinceWindow" (地域匹配仓库): adds or changes one rule of which
// warehouse ships a SKU (or every SKU of the goods) to a province. Run modally with a
// json::value map {RecID (0: new), GoodsID}; result 1 after a save.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"

class CGoodsWarehouseProvinceWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsWarehouseProvinceWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  int recId_ = 0;
  int goodsId_ = 0;
};
