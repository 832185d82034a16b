#pragma once
// A long text shown in a large editor, read-only or editable, optionally filled from
// one column of a spreadsheet. The caller's value map carries "txt" in and out and
// "readonly" ("1" or absent: read-only).
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CExpandEditDisplayWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnImport();
  void OnCancel();

  htmlayout::dom::element editor_;
  json::value* params_ = nullptr;  // the caller's, not owned
};
