/*
 * Lists the operators in one table and hands every edit to a modal editor. A click makes a row
 * current, ChosenUid reads that row's id, and the handlers pass a pointer to it to the editor they
 * open. An answer of 1 makes Reload bind the list again, while another answer leaves it as it
 * stands.
 */
#include "settings/user_control/user_control_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CUserControl::Registration() {
  static const WindowClassRegistration r{"UserControlWindow",
                                         "CUserControl",
                                         L"setting/user_setting/user_control.html",
                                         L"用户管理",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

void CUserControl::OnCreate(void*) {
  list_ = FindCtrl(this, "#user_list");
  Reload();
}

void CUserControl::Reload() {
  settings::BindList(list_, "usercontrol__userlist_all");
}

bool CUserControl::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CUserControl;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#user_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnModify),
      QV_CLICK("#user_list tr[rec_id]", &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_password", BUTTON_CLICK, &W::OnModifyPassword),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::Reload),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Makes the clicked row the current one. OnModify and OnModifyPassword are given no row and depend
// on this choice, for a double click as well as for the buttons.
bool CUserControl::OnRowClick(const element& row) {
  return settings::SelectRow(row);
}

// An id below 1 means no usable row. The message is shown here, so callers only have to return on
// such a value.
int CUserControl::ChosenUid() {
  const int uid = settings::RowId(settings::CurrentRow(list_));
  if (uid < 1) ShowMessage(false, L"请选择用户", hwnd());
  return uid;
}

void CUserControl::OnNew() {
  // The editor takes -1 as a new operator. The call is modal, so the local outlives the editor's
  // use of the pointer.
  int uid = -1;
  if (RunWindowModalByName("UserDetailWindow", hwnd(), &uid, nullptr) == 1) Reload();
}

void CUserControl::OnModify() {
  int uid = ChosenUid();
  if (uid < 1) return;
  if (RunWindowModalByName("UserDetailWindow", hwnd(), &uid, nullptr) == 1) Reload();
}

void CUserControl::OnModifyPassword() {
  int uid = ChosenUid();
  if (uid < 1) return;
  if (RunWindowModalByName("ModifyPasswordWindow", hwnd(), &uid, nullptr) == 1) Reload();
}

QV_REGISTER_WINDOW(CUserControl);
