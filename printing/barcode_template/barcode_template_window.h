#pragma once
// "BarcodeTemplateWindow" (条码模板设置): the label templates by name, opened as a
// dialog from 设  置 > 模板设计 > 条码设计 without parameter; new and rename through
// "BarcodeDetailWindow" (编辑模板, parameter: address of an int RecID, none or 0 for a
// new template; 1 after a save, 2 for an unchanged name), delete, and the designer
// "BarcodeDesignWindow" on the ticked template. Neither list nor dialog returns data.
#include <string>

#include "app/registry/window_classes.h"

class CBarcodeTemplateWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBarcodeTemplateWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  htmlayout::dom::element Ticked();
  void Refresh();
  void OnNew();
  void OnRename();
  void OnDelete();
  void OnDesign();

  htmlayout::dom::element list_;
};

class CBarcodeDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBarcodeDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  int recId_ = 0;
  htmlayout::dom::element form_;
};
