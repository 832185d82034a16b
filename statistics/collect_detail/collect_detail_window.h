#pragma once
// "collect_detail" (销售明细): the order lines of one SKU under the sales summary's last
// scope. Parameter: a map {SpecID, GoodsName, SpecName, sql: the scope as a filter value}.
#include "app/registry/window_classes.h"

class CSellCollectDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellCollectDetailWindow() override;
  void OnCreate(void* param) override;
};
