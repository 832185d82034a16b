#pragma once
// "PackagePerformanceWindow" (打包业绩): today's ranking, refreshed every five minutes.
#include "statistics/common/live_ranking.h"

class CPackagePerformanceWindow : public CLiveRankingWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* ListSelector() const override { return "#packager_performance"; }
  const char* KeyFor(const std::wstring& sortField) const override;
};
