#pragma once
// "ScanPerformanceWindow" (扫描业绩): today's ranking, refreshed every five minutes.
#include "statistics/common/live_ranking.h"

class CScanPerformanceWindow : public CLiveRankingWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* ListSelector() const override { return "#scanner_performance"; }
  const char* KeyFor(const std::wstring& sortField) const override;
};
