#include "statistics/sta_package/sta_package_window.h"

#include <exception>
#include <mutex>
#include <optional>

#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "statistics/common/analysis_window.h"

using htmlayout::dom::element;
using sta_analysis::Form;

namespace {

// logistic_post_usekdn is read once per login: a later change waits for the next one.
struct KdnSetting {
  std::mutex mutex;
  std::optional<std::string> text;
};
KdnSetting& Kdn() {
  static KdnSetting s;
  return s;
}
void ClearKdn() {
  std::lock_guard<std::mutex> lock(Kdn().mutex);
  Kdn().text.reset();
}
const BasicTools::LoginStateReset kClearKdnAtLogout(&ClearKdn);

bool TrackingOn() {
  {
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

CSendPackageStatWindow::~CSendPackageStatWindow() { filterTags_ = element(); }

void CSendPackageStatWindow::OnCreate(void*) {
  filterTags_ = FindCtrl(this, "#div_filter");
  sta_analysis::SetDefaultRange(this);
  if (!TrackingOn()) SetCtrlAttrUtf8(this, "body", L"close_kdn", "true");
  ApplyExportSwitch();
  sta_analysis::LoadGroupTags(this, Form::Package);
}

bool CSendPackageStatWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSendPackageStatWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_query", BUTTON_CLICK, &W::OnQuery),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_optional", BUTTON_CLICK, &W::OnExportToFile),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#export_permit_csv", BUTTON_CLICK, &W::ApplyExportSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_filter", BUTTON_CLICK, &W::OnSaveGroup),
      QV_EVENT(HANDLE_MOUSE, "span[filter]", MOUSE_UP, &W::OnRestoreGroup),
      QV_EVENT(HANDLE_MOUSE, "[filter_del]", MOUSE_UP, &W::OnDeleteGroup),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSendPackageStatWindow::OnQuery() {
  sta_analysis::RunQuery(this, Form::Package, sta_analysis::ReadFilter(this, Form::Package));
}

void CSendPackageStatWindow::OnExport() { ExportFixedRowsByExcelApp(FindCtrl(this, "#trade_list"), hwnd(), L"", nullptr); }

void CSendPackageStatWindow::OnExportToFile() {
  ListExport::ExportFixedRowsToFile(hwnd(), FindCtrl(this, "#trade_list"), L"");
}

void CSendPackageStatWindow::OnSaveGroup() { sta_analysis::SaveGroup(this, Form::Package); }

bool CSendPackageStatWindow::OnRestoreGroup(const element& span, void*) {
  sta_analysis::RestoreGroup(this, Form::Package, span.text());
  return true;
}

bool CSendPackageStatWindow::OnDeleteGroup(const element& del, void*) {
  sta_analysis::DeleteGroup(this, Form::Package, del);
  return true;
}

void CSendPackageStatWindow::ApplyExportSwitch() {
  const bool csv = GetCtrlBool(this, "#export_permit_csv", false);
  SetCtrlAttrUtf8(this, "#btn_export", L"style", csv ? "display:none" : "display:block");
  SetCtrlAttrUtf8(this, "#btn_export_optional", L"style", csv ? "display:block" : "display:none");
}

QV_REGISTER_WINDOW(CSendPackageStatWindow);
