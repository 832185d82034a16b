#pragma once
// "StockPositionImportSettingWindow" (货位库存导入设置): the positions import with
// options; each "确定" runs one import with the ticked options. Opened modally
// without a parameter; its result is not used.
#include "app/registry/window_classes.h"

class CStockPositionImportSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  bool OnGroupChanged(const htmlayout::dom::element& he, void* params);
};
