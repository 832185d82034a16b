#pragma once
// "SysConfigAutoCheckWindow" (系统设置 > 审核条件, run modally with -1, which it does not
// use): the conditions of the server's automatic order review, the g_cfg_sys keys
// "trade_auto_check_*", as a settings form. 确定 checks and saves in one transaction
// and closes with 1; 取消 closes with 2.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CSysConfigAutoCheckWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Load();
  bool CheckConditions();
  void OnSave();
};
