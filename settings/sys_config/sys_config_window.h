#pragma once
// "SysConfigWindow" (设  置 > 系统设置, a dialog without a parameter): every shared
// setting of g_cfg_sys on nine tabs, as a settings form. 保存 checks the rules that tie
// keys together, writes the changed keys, their side effects and one system-log row
// in one transaction and closes with 1; 取消 closes with 2.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

namespace sys_config {
// Runs after every successful save of shared settings: what caches them forgets them.
void AfterSave();
}  // namespace sys_config

class CSysConfigWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Load();
  bool CheckRules();
  void OnSave();
  void OnTotalLimitClicked(const htmlayout::dom::element& he);
  void OnLogisticMatchTypeChanged(const htmlayout::dom::element& he);
  void OnFinanceSndCountChanged(const htmlayout::dom::element& he);
  void OnConfirmedSwitch(const htmlayout::dom::element& he);
  void OnAnnouncement();
  void OnBlacklist();
  void OnColor();
  void OnAutoCheck();
  void OnUnneedLogistic();
  void OnThumbnailFolder();
  void OnDownloadCategories();

  int LoadedLogisticMatchType = 0;
};
