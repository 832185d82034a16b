/*
 * Replaces the password of the user whose id is passed in. OnCreate copies the id and disables the
 * save button when there is no usable one. OnSave checks the two entries, turns the password into
 * its stored form, updates the user's row, writes a log entry and closes with 1; a refused check
 * or a failed statement leaves the window open.
 */
#include "settings/modify_password/modify_password_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/system_log.h"
#include "settings/common/password_rule.h"

using htmlayout::dom::element;

const WindowClassRegistration& CModifyPassword::Registration() {
  static const WindowClassRegistration r{"ModifyPasswordWindow",
                                         "CModifyPassword",
                                         L"setting/user_setting/modify_password.html",
                                         L"修改密码",
                                         240,
                                         200,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CModifyPassword::OnCreate(void* param) {
  uid_ = param ? *static_cast<const int*>(param) : 0;
  // A missing parameter has become 0 by now, so it ends in the same message as a zero or negative
  // id.
  if (uid_ > 0) return;
  ShowMessage(false, L"要修改密码的用户信息加载失败,请重新选择用户", hwnd());
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
}

bool CModifyPassword::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CModifyPassword;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CModifyPassword::OnSave() {
  // Repeats the check behind the disabled button, so that no update can run with an id below 1.
  if (uid_ < 1) return;
  const std::wstring password = GetCtrlText(this, "#password", L"");
  const std::wstring confirm = GetCtrlText(this, "#confirm_password", L"");
  if (password.empty()) return ShowMessage(false, L"请输入密码!", hwnd());
  if (password != confirm) return ShowMessage(false, L"两次密码输入不同,请重新输入!", hwnd());
  if (!settings::PasswordMeetsRule(password))
    return ShowMessage(false, settings::kPasswordRuleMessage, hwnd());
  const std::string stored = settings::StoredPasswordForm(password);
  // An empty stored form counts as a failure and stops here, before an empty text could be written
  // as the password.
  if (stored.empty()) return ShowMessage(false, L"网络错误，请重试", hwnd());
  std::wstring name;
  try {
    // The name is wanted only for the log and stays empty when no row has this id. It is read
    // before the update, so a failed read leaves the password unchanged.
    ForEachServerRow("SELECT Username FROM g_sys_userlist WHERE Uid=:Uid",
                     [&](const soci::row& r) { return name = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                     {uid_});
    ExecuteSql("UPDATE g_sys_userlist set PassWord=:pwd WHERE UID=:UID", {stored, uid_});
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // Logged after the update has gone through; a failed one returns earlier and leaves no entry.
  BasicTools::WriteSystemLog(L"用户登录管理", L"修改用户 " + name + L" 密码");
  ShowMessage(false, L"修改密码成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CModifyPassword);
