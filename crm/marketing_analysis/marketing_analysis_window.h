#pragma once
// "MarketingAnalysisWindow" (营销任务分析): a marketing task's repeat purchases day by
// day, finished days stored once, today live; drill-downs to the task's actions and a
// day's repeat customers. Run modally with the address of a task id, or none.
#include "app/registry/window_classes.h"

class CMarketingAnalysisWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnAnalyse();
  void OnActions();
  bool OnRowDblClick(const htmlayout::dom::element&);
  void AddLiveRow(int task, const std::wstring& startTime, long long total);

  int analysedTask_ = 0;
};
