#pragma once
// "StockSynGlobalSettingWindow" (设  置 > 库存同步全局设置, a dialog): the server's global
// stock synchronisation settings (g_cfg_sys keys apistock_*): automatic pushes and their
// interval, automatic listing, pushing zero stock and the default mode. Closes with 1
// after a save. No parameter.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CStockSynGlobalSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
};
