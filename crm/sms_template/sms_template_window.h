#pragma once
// "SmsTemplateWindow" (短信模板及策略): the SMS templates and the automatic sending
// rules in two tabs, created, changed and deleted through their editors. The client
// only stores the rules; the application server applies them.
#include "app/registry/window_classes.h"

class CSmsTemplateWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSmsTemplateWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindTemplates();
  void BindRules();
  void OnNewTemplate();
  void OnNewAfterSalesTemplate();
  void OnModifyTemplate();
  void OnDeleteTemplate();
  void OnNewRule();
  void OnModifyRule();
  void OnDeleteRule();
  bool OnRowClick(const htmlayout::dom::element& row);
  bool OnTemplateDoubleClick(const htmlayout::dom::element& row);
  bool OnRuleDoubleClick(const htmlayout::dom::element& row);
  bool OnCheckBox(const htmlayout::dom::element&) { return true; }

  htmlayout::dom::element templates_, rules_;
};
