#include "settings/escale/escale_setting_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "platform/htmlayout/events.h"
#include "platform/serial/serial_port.h"

using htmlayout::dom::element;

namespace {

int ReadKey(soci::session& s, const char* key) {
  std::string value;
  const std::string name(key);
  soci::indicator ind = soci::i_null;
  s << "select value from config where key=:k", soci::use(name), soci::into(value, ind);
  if (ind != soci::i_ok) return 0;
  try {
    return std::stoi(value);
  } catch (...) {
    return 0;
  }
}

}  // namespace

const WindowClassRegistration& CEScaleSettingWindow::Registration() {
  static const WindowClassRegistration r{"EScaleSettingWindow", "CEScaleSettingWindow", L"setting/escale.html",
                                         L"电子秤设置", 450, 250, 0x928C0000, 0x928C0000, 0x80};
  return r;
}

void CEScaleSettingWindow::OnCreate(void*) {
  if (element popup = FindCtrl(this, "#com_port > popup")) {
    for (int port : qvserial::ListSerialPorts()) {
      element o = element::create(*popup.document(), L"option", L"COM" + std::to_wstring(port));
      o.set_attribute(L"value", std::to_wstring(port).c_str());
      popup.append(o);
    }
  }
  try {
    soci::session& s = LocalConfigSession();
    const int model = ReadKey(s, "escale_device_type");
    const int port = ReadKey(s, "escale_com_port");
    const int rate = ReadKey(s, "escale_bandrate");
    SetCtrlInt(this, "#device_type", model);
    SetCtrlInt(this, "#com_port", port);
    SetCtrlInt(this, "#bandrate", rate);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // Setting the stored values is no change of the user's.
  RemoveCtrlAttr(this, "#panel", L"changed");
}

bool CEScaleSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CEScaleSettingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#device_type", SELECT_SELECTION_CHANGED, &W::OnModel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CEScaleSettingWindow::OnModel() {
  const int model = GetCtrlInt(this, "#device_type", 0);
  if (model == 1) SetCtrlInt(this, "#bandrate", 1200);
  else if (model == 2 || model == 3) SetCtrlInt(this, "#bandrate", 9600);
}

void CEScaleSettingWindow::OnSave() {
  if (!GetCtrlAttr(this, "#panel", L"changed")) return CloseWithResult(this, 2);
  const int model = GetCtrlInt(this, "#device_type", 1);
  const int port = GetCtrlInt(this, "#com_port", 0);
  const int rate = GetCtrlInt(this, "#bandrate", 1200);
  // Checked before anything is stored, so a refused save leaves the three keys as they were.
  if (port == 0) return ShowMessage(false, L"请选择COM端口", nullptr);
  if (rate == 0) return ShowMessage(false, L"请设置波特率", nullptr);
  try {
    soci::session& s = LocalConfigSession();
    soci::transaction t(s);
    s << "insert or replace into config(key, value) values('escale_device_type', :v)", soci::use(model);
    s << "insert or replace into config(key, value) values('escale_com_port', :v)", soci::use(port);
    s << "insert or replace into config(key, value) values('escale_bandrate', :v)", soci::use(rate);
    t.commit();
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CEScaleSettingWindow);
