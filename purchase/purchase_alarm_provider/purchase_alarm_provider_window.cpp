/*
 * Lets the user settle a provider and a number of days, and hands both back through a json map
 * that belongs to the caller. OnCreate keeps a plain pointer to that map, fills the provider list
 * and writes HaveProvider straight away, so that key is set even when the user cancels.
 * PickProvider can select a provider from another window, and OnSave writes the final choice. The
 * map has to outlive the window, since OnSave still writes through the pointer.
 */
#include "purchase/purchase_alarm_provider/purchase_alarm_provider_window.h"

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;

namespace {

// Only a value stored as an integer is read; a text such as "7" gives 0.
int ProviderMapInt(const json::value& map, const char* key) {
  const json::value v = map.get_item(key);
  return v.is_int() ? v.get(0) : 0;
}

// OnCreate looks for an option right after this call, so the page function must have filled the
// list by the time it returns.
void BindProviders(const element& select, bool all, int specId) {
  if (all)
    select.xcall("bind_select", {json::value("goods_mgr_all_provider")});
  else
    select.xcall("bind_select", {json::value("purchase_mgr_get_provider"), json::value(specId)});
}

}  // namespace

const WindowClassRegistration& CPurchaseAlarmProviderWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAlarmProviderWindow", "CPurchaseAlarmProviderWindow",
                                         L"purchase/purchase_auto/purchase_alarm_provider.html", L"选择供货商",
                                         500, 300, 0x928C0000, 0x928C0000, 0};
  return r;
}

CPurchaseAlarmProviderWindow::~CPurchaseAlarmProviderWindow() { map_ = nullptr; }

void CPurchaseAlarmProviderWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  // A parameter that is no map counts as none: the window still opens, but no results are written.
  if (map_ && !map_->is_map()) map_ = nullptr;
  if (map_) {
    const int specId = ProviderMapInt(*map_, "SpecID");
    if (element select = FindCtrl(this, "#sel_provider")) {
      BindProviders(select, false, specId);
      map_->set_item("HaveProvider", json::value(1));
      // Having no option in the list is the test for a SKU without providers; HaveProvider then
      // goes from 1 to 0.
      if (!select.find_first(L"option")) {
        map_->set_item("HaveProvider", json::value(0));
        allProviders_ = true;
        BindProviders(select, true, 0);
      }
    }
  }
  try {
    const std::string condition = BasicTools::GetSysConfig("purchase_condition");
    if (!condition.empty()) {
      const json::value c = json::value::from_string(qv::Utf8ToWide(condition), json::CVT_JSON_LITERAL);
      // A stored condition that is no map shows 0.
      SetCtrlInt(this, "#edt_count", c.is_map() ? ProviderMapInt(c, "PurchaseDay") : 0);
    }
  } catch (const std::exception&) {
    // no default days: the field stays empty
  }
}

void CPurchaseAlarmProviderWindow::PickProvider() {
  json::value pick = json::value::make_map();
  pick.set_item("Type", json::value(3));
  pick.set_item("bGetData", json::value(1));
  // Any result but 1 leaves the current selection alone.
  if (RunWindowModalByName("BaseSettingWindow", hwnd(), &pick, nullptr) != 1) return;
  const int id = ProviderMapInt(pick, "OperationID");
  element select = FindCtrl(this, "#sel_provider");
  if (!select) return;
  // A catalogue provider outside the SKU's own ones: offer every provider first, so the
  // choice shows and its name goes back.
  if (!allProviders_ && id > 0 && !select.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]")) {
    allProviders_ = true;
    BindProviders(select, true, 0);
  }
  SetCtrlInt(this, "#sel_provider", id);
}

void CPurchaseAlarmProviderWindow::OnSave() {
  if (map_) {
    map_->set_item("ProviderName", json::value(GetCtrlText(this, "#sel_provider >caption", L"")));
    map_->set_item("PurcahseDay", json::value(GetCtrlInt(this, "#edt_count", 0)));
    map_->set_item("ProviderID", json::value(GetCtrlInt(this, "#sel_provider", 0)));
  }
  CloseWithResult(this, 1);
}

void CPurchaseAlarmProviderWindow::OnCancel() { CloseWithResult(this, 2); }

bool CPurchaseAlarmProviderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAlarmProviderWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_provider", BUTTON_CLICK, &W::PickProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // The base class sees the event only when the table above has not handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CPurchaseAlarmProviderWindow);
