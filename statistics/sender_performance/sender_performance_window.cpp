/*
 * Registers the window with name, class, page and caption taken from sta_perf::Sender(); only size
 * and style values are set here.
 */
#include "statistics/sender_performance/sender_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CSenderPerformanceWindow::Registration() {
  const sta_perf::Member& m = sta_perf::Sender();
  static const WindowClassRegistration r{m.name, m.className, m.page, m.caption, 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

QV_REGISTER_WINDOW(CSenderPerformanceWindow);
