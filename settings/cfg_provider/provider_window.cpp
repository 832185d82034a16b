/*
 * Lets the user pick one supplier and hands its id back through the map the caller passed in.
 * OnCreate checks that map and fills the list; a double click on a row and the OK button both end
 * in Choose, which writes the id and closes the window. The map is borrowed, so the caller must
 * keep it alive until the window has ended.
 */
#include "settings/cfg_provider/provider_window.h"

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CProviderWindow::Registration() {
  static const WindowClassRegistration r{"ProviderWindow", "CProviderWindow", L"setting/cfg_provider.html",
                                         L"选择供货商", 800, 600, 0x90CF0000, 0x90CF0000, 0};
  return r;
}

void CProviderWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  // The tests run from left to right, so the type is read only from a pointer that is set and is a
  // map.
  if (!map_ || !map_->is_map() || map_->get_item("type").to_string() != L"GetProviderID") {
    // With map_ null, Choose cannot write into a parameter that was refused. The close is posted
    // rather than done at once, so OnCreate returns before the window handles it.
    map_ = nullptr;
    settings::Warn(hwnd(), L"无效的传入参数！");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  settings::BindList(FindCtrl(this, "#provider_list"), "setting_provider__list");
}

bool CProviderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  // The double click is caught while sinking, on its way down to the cell, and hands its row
  // straight to Choose. A single click only marks the row for OnOk to find.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#provider_list tr[rec_id]", MOUSE_DCLICK | SINKING, &CProviderWindow::OnRowDoubleClick),
      QV_CLICK("#provider_list tr[rec_id]", &CProviderWindow::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &CProviderWindow::OnOk),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CProviderWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CProviderWindow::Choose(const element& row) {
  const int id = settings::RowId(row);
  // OK without a marked row arrives here with id 0: the message is shown and the window stays
  // open.
  if (id == 0 || !map_) {
    settings::Warn(hwnd(), L"请选择供货商!");
    return;
  }
  // The id is written before the close, because the caller reads it once the window ends: supplier
  // 17 gives "data" 17 and result 1.
  map_->set_item("data", json::value(id));
  CloseWithResult(this, 1);
}

void CProviderWindow::OnRowDoubleClick(const element& row) { Choose(row); }

bool CProviderWindow::OnRowClick(const element& row) { return settings::SelectRow(row); }

void CProviderWindow::OnOk() { Choose(settings::CurrentRow(FindCtrl(this, "#provider_list"))); }

void CProviderWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CProviderWindow);
