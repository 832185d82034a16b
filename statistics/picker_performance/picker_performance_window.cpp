/*
 * Registers the picker performance window, taking its name, class, page and caption from the
 * shared sta_perf::Picker() entry.
 */
#include "statistics/picker_performance/picker_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CPickerPerformanceWindow::Registration() {
  const sta_perf::Member& m = sta_perf::Picker();
  static const WindowClassRegistration r{m.name, m.className, m.page, m.caption, 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

QV_REGISTER_WINDOW(CPickerPerformanceWindow);
