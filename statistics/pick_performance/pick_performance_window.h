#pragma once
// "PickPerformanceWindow" (拣货业绩): today's ranking, refreshed every five minutes.
#include "statistics/common/live_ranking.h"

class CPickPerformanceWindow : public CLiveRankingWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* ListSelector() const override { return "#picker_performance"; }
  const char* KeyFor(const std::wstring& sortField) const override;
};
