#pragma once
// "CacheCleanerWindow": removes workstation settings from the local configuration (all,
// the list page sizes and column layouts, the automatic login, or one typed key). A tab
// of 工 具 > 缓存清理; no parameter.
#include "app/registry/window_classes.h"

class CCacheCleanerWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnCleanAll();
  void OnCleanTableHead();
  void OnCleanAutoLogin();
  void OnCleanOther();
  void Run(const char* sql, const std::string* key = nullptr);
};
