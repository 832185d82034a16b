/*
 * Collects three choices in a small dialog and starts a sheet import with them. The window keeps
 * no state: OnImport reads the controls at the click, OperatorImport turns the values into an
 * import description, and RunImport carries it out with this window as its owner.
 */
#include "statistics/import_performance/import_performance_window.h"

#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

const WindowClassRegistration& CImportPerformanceWindow::Registration() {
  static const WindowClassRegistration r{"ImportPerformanceWindow",
                                         "CImportPerformanceWindow",
                                         L"statistic/sta_performance/import_performance.html",
                                         L"批量登记操作员",
                                         350,
                                         200,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

bool CImportPerformanceWindow::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CImportPerformanceWindow;
  // The button is matched by class, not by id, so any element of that class in the page would
  // start the import.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnImport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CImportPerformanceWindow::OnImport() {
  // Only an exact 1 selects order numbers; 0, a missing control or a stray value such as 5 falls
  // back to waybill numbers. The role is passed on unchanged.
  const int typeNo = GetCtrlInt(this, "#sel_type_no", 0) == 1 ? 1 : 0;
  const int role = GetCtrlInt(this, "#sel_type_user", 0);
  const int cover = GetCtrlBool(this, "#input_cover") ? 1 : 0;
  ListImport::RunImport(hwnd(), sta_perf::OperatorImport(typeNo, role, cover));
}

QV_REGISTER_WINDOW(CImportPerformanceWindow);
