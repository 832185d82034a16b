#pragma once
// "StockFastPdWindow" (快速盘点): one SKU counted on its positions in one warehouse and
// handed to the server in one step. Run modally with the address of a json map {type,
// GoodsID, SpecID, WarehouseID}: type 0 starts on the default count warehouse, 1 on
// WarehouseID. 1 after a count the server took (the opener reads its row again), else 2.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CStockFastPdWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockFastPdWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnWarehouseChange();
  void OnSave();
  void OnCancel();
  void BindList();

  int goodsId_ = 0;
  int specId_ = 0;
  int warehouseId_ = 0;
  htmlayout::dom::element list_;
};
