/*
 * Adds two things to the shared analysis window: a mark on the page body when logistic_post_usekdn
 * is off, and a switch between two export buttons. The setting is cached for the whole process and
 * dropped through a LoginStateReset hook. OnCreate applies both before it runs CreateCommon, and
 * events not handled here go on to CAnalysisWindow.
 */
#include "statistics/sta_package/sta_package_window.h"

#include <exception>
#include <mutex>
#include <optional>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

// logistic_post_usekdn is read once per login: a later change waits for the next one.
struct KdnSetting {
  // Guards text; both TrackingOn and ClearKdn take it.
  std::mutex mutex;
  // No value means not read yet. An empty string is a value that was read and counts as off.
  std::optional<std::string> text;
};
// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation, such as a hook registered at namespace scope.
KdnSetting& Kdn() {
  static KdnSetting s;
  return s;
}
void ClearKdn() {
  std::lock_guard<std::mutex> lock(Kdn().mutex);
  Kdn().text.reset();
}
const BasicTools::LoginStateReset kClearKdnAtLogout(&ClearKdn);

// An empty value or "0" means off, and any other text means on. A failed read also answers off but
// is not cached.
bool TrackingOn() {
  {
    // The lock ends with this block, so it is not held during the configuration read below. Two
    // callers may therefore both read the setting, and the later one stores its result.
    std::lock_guard<std::mutex> lock(Kdn().mutex);
    if (Kdn().text) return !Kdn().text->empty() && *Kdn().text != "0";
  }
  std::string text;
  try {
    text = BasicTools::GetSysConfig("logistic_post_usekdn");
  } catch (const std::exception&) {
    return false;  // unreadable now: asked again at the next open
  }
  std::lock_guard<std::mutex> lock(Kdn().mutex);
  Kdn().text = text;
  return !text.empty() && text != "0";
}

}  // namespace

const WindowClassRegistration& CSendPackageStatWindow::Registration() {
  static const WindowClassRegistration r{"SendPackageStatWindow",
                                         "CSendPackageStatWindow",
                                         L"statistic/sta_advance/sta_package.html",
                                         L"发货包裹分析",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

void CSendPackageStatWindow::OnCreate(void*) {
  if (!TrackingOn()) SetCtrlAttrUtf8(this, "body", L"close_kdn", "true");
  ApplyExportSwitch();
  CreateCommon();
}

bool CSendPackageStatWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSendPackageStatWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_optional", BUTTON_CLICK, &W::OnExportToFile),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#export_permit_csv", BUTTON_CLICK, &W::ApplyExportSwitch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CAnalysisWindow::HandleEvent(he, group, prm);
}

void CSendPackageStatWindow::OnExportToFile() {
  ListExport::ExportFixedRowsToFile(hwnd(), FindCtrl(this, "#trade_list"), L"");
}

void CSendPackageStatWindow::ApplyExportSwitch() {
  // Exactly one button is displayed: #btn_export_optional when the box is checked, #btn_export
  // otherwise. OnCreate calls this too, so the buttons match the box before the first click.
  const bool csv = GetCtrlBool(this, "#export_permit_csv", false);
  SetCtrlAttrUtf8(this, "#btn_export", L"style", csv ? "display:none" : "display:block");
  SetCtrlAttrUtf8(this, "#btn_export_optional", L"style", csv ? "display:block" : "display:none");
}

QV_REGISTER_WINDOW(CSendPackageStatWindow);
