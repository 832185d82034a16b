#pragma once
// "ImportInfoWindow": the "数据导入" chooser. The user picks a kind of import and
// "确定" starts it (ListImport::FindImportEntry); the dialog stays open for the next.
// Kinds without an import are shown disabled.
#include "app/registry/window_classes.h"

class CImportInfoWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnImport();
  void OnCancel();
};
