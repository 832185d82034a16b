#pragma once
// "EmailTemplateWindow": the customer mail templates, a tab of the main window (CRM >
// 数据库营销 > 邮件模板) or a modal dialog, without a parameter and without a result. The
// tree lists the templates by name; new, rename and delete act on names, save writes the
// subject, the HTML flag and the body into the template chosen at that moment, and the
// macro buttons insert into the subject or the body, whichever had the focus last.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CEmailTemplateWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CEmailTemplateWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  int ChosenTemplate();
  bool AskName(const wchar_t* defaultText, std::wstring& name);
  bool NameTaken(const std::wstring& name, const std::wstring* currentName, bool& taken);
  bool CreateTemplate(const std::wstring& name, int* newId);
  void OnNew();
  void OnModify();
  void OnDelete();
  bool OnMacro(const htmlayout::dom::element& button);
  void OnChosen();
  void LoadTemplate(int id);
  bool OnFocus(const htmlayout::dom::element& target);
  void OnSave();

  htmlayout::dom::element content_;
  htmlayout::dom::element tree_;
  bool TitleHadFocus = false;
  change_outcome::LoadedRecord loaded_;  // the chosen template as the page shows it
};
