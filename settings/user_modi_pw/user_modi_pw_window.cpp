/*
 * Changes the password of the logged-in operator in one pass of OnSave. The UID is taken from the
 * session in OnCreate, not from the caller. OnSave first proves the old password against the
 * stored form, then checks the new one, and hands the same stored form to the update as a
 * condition. Each failed check shows its message and leaves the window open; success writes a log
 * row and closes with 1.
 */
#include "settings/user_modi_pw/user_modi_pw_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "settings/common/password_rule.h"

using htmlayout::dom::element;

namespace {
const char kOwnPwStored[] = "select PassWord from g_sys_userlist where UID=:m_nUID";
const char kOwnPwLog[] = "insert into g_sys_systemlog set CreateTime=now(), Modual=:p1, events=:p2 ,Uid=:p3";
}  // namespace

const WindowClassRegistration& CUserModiPasswordWindow::Registration() {
  static const WindowClassRegistration r{"UserModiPasswordWindow",
                                         "CUserModiPasswordWindow",
                                         L"setting/modifiy_password/user_modi_pw.html",
                                         L"用户密码修改",
                                         400,
                                         200,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CUserModiPasswordWindow::OnCreate(void*) {
  // Set before the query, so a failed read of the name leaves only that box unfilled while OnSave
  // still knows its operator.
  uid_ = BasicTools::GetCurrentUserId();
  try {
    ForEachServerRow(
        "usercontrol__user_baseinfos",
        [&](const soci::row& r) { return SetCtrlTextUtf8(this, "#edt_username", db::CellText(r, 0)), false; },
        {uid_});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CUserModiPasswordWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CUserModiPasswordWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CUserModiPasswordWindow::OnSave() {
  const std::wstring password = GetCtrlText(this, "#password", L"");
  const std::wstring confirm = GetCtrlText(this, "#confirm_password", L"");
  const std::wstring old = GetCtrlText(this, "[field=OldPwd]", L"");
  if (old.empty()) return ShowMessage(false, L"请输入旧密码!", hwnd());
  std::string stored;
  // Kept apart from the stored text so that a missing row is refused without comparing anything.
  bool found = false;
  try {
    ForEachServerRow(kOwnPwStored,
                     [&](const soci::row& r) {
                       found = true;
                       stored = db::CellText(r, 0);
                       return false;
                     },
                     {uid_});
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // A salted hash cannot be counted by value: the typed text is checked against it here.
  if (!found || !settings::PasswordMatchesStored(old, stored))
    return ShowMessage(false, L"旧密码输入错误!请重新输入", hwnd());
  // Reached only when the old password matches: both boxes for the new one lose their disabled
  // state here. A press with just the old password typed therefore unlocks them and ends at the
  // next check, asking for the new one.
  SetCtrlState(this, "#password", 0, htmlayout::STATE_DISABLED);
  SetCtrlState(this, "#confirm_password", 0, htmlayout::STATE_DISABLED);
  if (password.empty()) return ShowMessage(false, L"请输入新密码!", hwnd());
  if (password != confirm) return ShowMessage(false, L"两次密码输入不同,请重新输入!", hwnd());
  if (!settings::PasswordMeetsRule(password))
    return ShowMessage(false, settings::kPasswordRuleMessage, hwnd());
  const std::string fresh = settings::StoredPasswordForm(password);
  // An empty result means no form to store could be made, and writing it would replace the
  // password with nothing.
  if (fresh.empty()) return ShowMessage(false, L"网络错误，请重试", hwnd());
  std::wstring name;
  try {
    soci::session& s = *CreateDbConnection();
    // The form read above is bound as well, and exactly one row must change. If another client has
    // stored a different form since then, no row matches, the count is 0 and the old password has
    // to be entered again.
    if (ExecuteCountingRows(s, ResolveSql("usermodipw__user_update"), {fresh, uid_, stored}) != 1)
      return ShowMessage(false, L"密码已在别处修改，请重新输入旧密码", hwnd());
    ForEachServerRow("SELECT Username FROM g_sys_userlist WHERE Uid=:Uid",
                     [&](const soci::row& r) { return name = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                     {uid_});
    // The operator is both the one changed and the one acting, so the own UID goes into the log
    // row.
    ExecuteSql(kOwnPwLog, {std::wstring(L"用户管理"), L"修改用户 " + name + L" 密码", uid_});
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  ShowMessage(false, L"修改密码成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CUserModiPasswordWindow);
