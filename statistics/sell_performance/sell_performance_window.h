/*
 * Adapts the shared live ranking window by overriding its list selector, statement key and sorting
 * switch, and adds no state of its own.
 */
#pragma once
// "SellPerformanceWindow" (销售业绩): today's ranking, refreshed every five minutes.
#include "statistics/common/live_ranking.h"

class CSellPerformanceWindow : public CLiveRankingWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* ListSelector() const override { return "#sell_performance"; }
  const char* KeyFor(const std::wstring& sortField) const override;
  bool Sortable() const override { return false; }
};
