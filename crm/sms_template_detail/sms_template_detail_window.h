#pragma once
// The two SMS template editors: one editor, registered twice. "SmsTemplateDetailWindow"
// keeps the templates of marketing and order messages, "SmsAfterSalesTemplateWindow"
// those of the after-sales rules (its new rows carry bAfterSales 1). Run modally with
// the address of a TemplateID, or none for a new template; 1 after a write, 2 when an
// edit changed nothing or was cancelled.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CSmsTemplateEditor : public CBaseWindow {
 public:
  ~CSmsTemplateEditor() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  explicit CSmsTemplateEditor(bool afterSales) : afterSales_(afterSales) {}

 private:
  bool OnMacro(const htmlayout::dom::element& button);
  void OnSave();

  const bool afterSales_;
  int templateId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored template as the form shows it
  htmlayout::dom::element form_;
};

class CSmsTemplateDetailWindow : public CSmsTemplateEditor {
 public:
  CSmsTemplateDetailWindow() : CSmsTemplateEditor(false) {}
  static const WindowClassRegistration& Registration();
};

class CSmsAfterSalesTemplateWindow : public CSmsTemplateEditor {
 public:
  CSmsAfterSalesTemplateWindow() : CSmsTemplateEditor(true) {}
  static const WindowClassRegistration& Registration();
};
