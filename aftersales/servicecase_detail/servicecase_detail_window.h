#pragma once
// "ServicesCaseDetailWindow" (事务处理): one service case with its handling log. Run
// modally with the value map {CaseID, bView}; bView non-zero shows it read-only. The
// save writes the case and a log row of every changed field, refusing over a change
// another user made since it was opened; handling notes are appended at once.
// Result: 1 after a save or that refusal, -1 without a valid CaseID, 2 when closed.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CServicesCaseDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // "修改事务:" and one item per changed field of the form, in page order.
  std::wstring ServiceCaseChangeLog();

 private:
  void OnSave();
  void OnAppend();
  void OnSelectType();
  bool OnTypeChosen(const htmlayout::dom::element&, void*);
  void OnCancel();
  void LoadCaseTypes();
  void ShowCaseType(int typeId);
  void ReloadLog();

  int caseId_ = 0;
  std::wstring lastModify_;
};
