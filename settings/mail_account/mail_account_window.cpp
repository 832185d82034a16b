#include "settings/mail_account/mail_account_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMailAccountWindow::Registration() {
  static const WindowClassRegistration r{"MailAccountWindow",
                                         "CMailAccountWindow",
                                         L"setting/mail_account/mail_account.html",
                                         L"邮箱账号",
                                         750,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CMailAccountWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  Reload();
}

void CMailAccountWindow::Reload() {
  settings::BindList(list_, "mail_account__all_display");
}

bool CMailAccountWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMailAccountWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#tb_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnModify),
      QV_CLICK("#tb_list tr[rec_id]", &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CMailAccountWindow::OnRowClick(const element& row) {
  return settings::SelectRow(row);
}

void CMailAccountWindow::OnNew() {
  if (RunWindowModalByName("MailAccountDetailWindow", hwnd(), nullptr, nullptr) == 1) Reload();
}

void CMailAccountWindow::OnModify() {
  int id = settings::RowId(settings::CurrentRow(list_));
  if (id == 0) return;
  if (RunWindowModalByName("MailAccountDetailWindow", hwnd(), &id, nullptr) == 1) Reload();
}

void CMailAccountWindow::OnDelete() {
  const int id = settings::RowId(settings::CurrentRow(list_));
  if (id == 0) return;
  if (!settings::RunChange(hwnd(), "DELETE FROM g_cfg_mailaccount WHERE AccountID=:p1", {id},
                           {settings::StoredRows::kNone,
                            "SELECT AccountID FROM g_cfg_mailaccount WHERE AccountID=:p1",
                            {id},
                            L"删除成功"}))
    return;
  ShowMessage(false, L"删除成功!", hwnd());
  // A row left in the list could be edited and saved into nothing.
  Reload();
}

QV_REGISTER_WINDOW(CMailAccountWindow);
