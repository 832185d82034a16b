#pragma once
// "FaultNewWindow" (新建追责): records a fault on a source document, or edits one with
// {"bModify": 1, "FaultID"}. Run modally with a json map {"SourceType", "SourceID",
// "SourceInfo"}; result 1 after a save.
#include <string>

#include "aftersales/fault/fault_record.h"
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CFaultNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CFaultNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool LoadRecord();
  void OnPartyKindChanged();
  void OnSelectParty();
  void OnAddFaultType();
  void OnSave();
  void OnCancel();
  void OnOpenFault();
  void OnRelatedBusiness();
  void Say(const std::wstring& text);

  int sourceType_ = 0, sourceId_ = 0, faultId_ = 0;
  bool modify_ = false;
  std::wstring sourceNo_;
  htmlayout::dom::element list_;
};
