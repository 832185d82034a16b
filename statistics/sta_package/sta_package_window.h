#pragma once
// "SendPackageStatWindow" (发货包裹分析): shipped packages counted and summed by the
// order columns whose tiles the user drags into the grouping and measures areas.
#include "app/registry/window_classes.h"

class CSendPackageStatWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSendPackageStatWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnQuery();
  void OnExport();
  void OnExportToFile();
  void OnSaveGroup();
  bool OnRestoreGroup(const htmlayout::dom::element& span, void*);
  bool OnDeleteGroup(const htmlayout::dom::element& del, void*);
  void ApplyExportSwitch();

  htmlayout::dom::element filterTags_;
};
