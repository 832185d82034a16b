#pragma once
// "ServiceCaseCloseWindow" (事务关闭, a tab from 售 后 > 事务跟踪): the cases passed on
// for closing (status 1). Closes marked cases or sends them back to handling with
// one reason.
#include "aftersales/common/case_list_frame.h"
#include "app/registry/window_classes.h"

class CServiceCaseCloseWindow : public CServiceCaseListWindow {
 public:
  CServiceCaseCloseWindow();
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnCloseCases();
  void OnRejectToHandling();
};
