#pragma once
// "purchase_collect_detail" (采购明细): the purchase-order lines of one SKU under the
// purchase summary's last filter, run modally with {"spec_id", "sql": that filter's
// value}; a value the program did not build lists nothing. A double click lists the
// row's purchase order.
#include "app/registry/window_classes.h"

class CCollectDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCollectDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
};
