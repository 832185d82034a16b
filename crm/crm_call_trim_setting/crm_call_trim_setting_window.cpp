/*
 * Loads the trim texts and the allowed phone box addresses into a form and stores them again on
 * save. The two groups are stored by separate calls, the addresses first, and the window closes
 * with result 1 once both have succeeded.
 */
#include "crm/crm_call_trim_setting/crm_call_trim_setting_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_openers.h"

const WindowClassRegistration& CCallCenterTrimSettingWindow::Registration() {
  static const WindowClassRegistration r{"CallCenterTrimSettingWindow",
                                         "CCallCenterTrimSettingWindow",
                                         L"crm/callcenter/crm_call_trim_setting.html",
                                         L"来电提取设置",
                                         500,
                                         300,
                                         0x928C0000,
                                         0xD28C0000,
                                         0};
  return r;
}

CCallCenterTrimSettingWindow::~CCallCenterTrimSettingWindow() = default;

void CCallCenterTrimSettingWindow::OnCreate(void*) {
  std::wstring prefix, suffix, marker;
  // When the settings cannot be read the form stays unfilled, and the addresses are not fetched
  // either.
  if (!CrmUtils::GetCallCenterTrimSettings(prefix, suffix, marker)) {
    ShowMessage(true, L"获取当前配置失败!", hwnd());
    return;
  }
  SetCtrlText(this, "#edt_trim_pre", prefix);
  SetCtrlText(this, "#edt_trim_tail", suffix);
  SetCtrlText(this, "#edt_actiontype", marker);
  SetCtrlText(this, "#edt_allowed_peers", CrmUtils::GetCallCenterAllowedPeersText());
}

void CCallCenterTrimSettingWindow::OnSave() {
  // Not trimmed: the listener compares them as stored.
  const std::wstring prefix = GetCtrlText(this, "#edt_trim_pre", L"");
  const std::wstring suffix = GetCtrlText(this, "#edt_trim_tail", L"");
  const std::wstring marker = GetCtrlText(this, "#edt_actiontype", L"");
  // Only the prefix is required; suffix and marker may be empty. A prefix of blanks passes,
  // because blanks count as part of the text.
  if (prefix.empty()) return ShowMessage(true, L"提取前缀输入为空!", hwnd());
  // The phone box's addresses: the listener takes calls from these only (none: this
  // machine), so one typed wrong is refused here rather than silently later.
  std::wstring bad;
  const std::wstring peers = GetCtrlText(this, "#edt_allowed_peers", L"");
  // The addresses go first, so a mistyped one stops the save before the trim texts are touched. A
  // filled "bad" names the refused entry; an empty one means that storing failed.
  if (!CrmUtils::SetCallCenterAllowedPeers(peers, &bad)) {
    if (!bad.empty()) return ShowMessage(true, (L"来电设备的IP地址有误:" + bad).c_str(), hwnd());
    return ShowMessage(true, L"保存当前配置失败!", hwnd());
  }
  // The addresses are already stored at this point. The window stays open after a failure, so the
  // user can try again with the texts still in place.
  if (!CrmUtils::SetCallCenterTrimSettings(prefix, suffix, marker))
    return ShowMessage(true, L"保存当前配置失败!", hwnd());
  // Closes with 1 on this path alone; the failures above return with the window still open.
  CloseWithResult(this, 1);
}

bool CCallCenterTrimSettingWindow::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCallCenterTrimSettingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CCallCenterTrimSettingWindow);
