/*
 * Registers the window from the sta_perf::Salesman() record, so its name, page and caption are not
 * repeated here.
 */
#include "statistics/salesman_performance/salesman_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CSalesManPerformanceWindow::Registration() {
  const sta_perf::Member& m = sta_perf::Salesman();
  static const WindowClassRegistration r{m.name, m.className, m.page, m.caption, 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

QV_REGISTER_WINDOW(CSalesManPerformanceWindow);
