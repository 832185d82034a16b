#pragma once
// "SendPackageStatWindow" (发货包裹分析): shipped packages counted and summed by the
// order columns whose tiles the user drags into the grouping and measures areas.
#include "statistics/common/analysis_window.h"

class CSendPackageStatWindow : public CAnalysisWindow {
 public:
  static const WindowClassRegistration& Registration();
  CSendPackageStatWindow() : CAnalysisWindow(sta_analysis::Form::Package) {}
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnExportToFile();
  void ApplyExportSwitch();
};
