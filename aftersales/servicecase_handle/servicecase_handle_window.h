#pragma once
// "ServiceCaseHandleWindow" (事务处理, a tab from 售 后 > 事务跟踪): the cases being
// handled (status 0). Appends handling notes, cancels a case and passes marked cases
// on to the closing list.
#include "aftersales/common/case_list_frame.h"
#include "app/registry/window_classes.h"

class CServiceCaseHandleWindow : public CServiceCaseListWindow {
 public:
  CServiceCaseHandleWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnSubmitForClosing();
  void OnCancelCase();
  void OnAppendHandling();
};
