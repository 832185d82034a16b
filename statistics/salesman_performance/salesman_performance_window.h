/*
 * Ties CPerformanceWindow to sta_perf::Salesman(), the record the registration reads as well.
 */
#pragma once
#include "app/registry/window_classes.h"
#include "statistics/common/performance.h"

class CSalesManPerformanceWindow : public CPerformanceWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const sta_perf::Member& Member() const override { return sta_perf::Salesman(); }
};
