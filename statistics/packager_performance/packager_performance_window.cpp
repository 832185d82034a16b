/*
 * Registers the packager performance window, taking its name, class, page and caption from the
 * shared sta_perf::Packager() entry.
 */
#include "statistics/packager_performance/packager_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CPackagerPerformanceWindow::Registration() {
  const sta_perf::Member& m = sta_perf::Packager();
  static const WindowClassRegistration r{m.name, m.className, m.page, m.caption, 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

QV_REGISTER_WINDOW(CPackagerPerformanceWindow);
