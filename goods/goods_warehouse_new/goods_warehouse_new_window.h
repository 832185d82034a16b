#pragma once
// "GoodsWarehouseNewWindow" (仓库详细): keeps a SKU in a warehouse. Run modally with a
// json::value map {GoodsID, SpecID, WarehouseID, RecID (0: new), SpecName,
// WarehouseName}; result 1 after a real save, 2 when nothing was saved.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/goods_detail/goods_detail_window.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"

class CGoodsWarehouseNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsWarehouseNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnSync();
  void OnCancel();
  void MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p);
  std::wstring ChangeSummary() const;
  int goodsId_ = 0;
  int specId_ = 0;
  int warehouseId_ = 0;
  int recId_ = 0;
  std::wstring specName_;
  std::wstring warehouseName_;
  htmlayout::dom::element form_;
  std::vector<goods_detail::LoadedValue> loaded_;
};
