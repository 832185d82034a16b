/*
 * Edits one allowed operator through a form that reads and writes the table itself. OnCreate binds
 * the form and loads a second copy for the save to check against. OnSave puts the cleaned phone
 * list back into the form, has the form write the entry, and then adds the log row as a statement
 * of its own. A userId_ of 0 means a new entry throughout and picks the insert, the read-back and
 * the log wording.
 */
#include "settings/login_user_detail/login_user_detail_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "settings/common/loaded_save.h"

using htmlayout::dom::element;

namespace {
const char kLuSelect[] = "select * from g_login_user_whitelist where UserID=:UserID";
const char kLuInsert[] =
    "insert into g_login_user_whitelist(`UserID`,`bSMSAuth`,`PhoneList`,`bBlockUp`) "
    "values(:UserID,:bSMSAuth,:PhoneList,:bBlockUp)";
// UserID appears only in the condition, so an update cannot move an entry to another operator.
const char kLuUpdate[] =
    "update g_login_user_whitelist set bSMSAuth=:bSMSAuth,PhoneList=:PhoneList,bBlockUp=:bBlockUp where "
    "UserID=:UserID";
const char kLuLog[] = "INSERT g_login_admin_log(UserID, `Type`, Content) VALUES(@cur_user_id, 1, :Content)";
}  // namespace

namespace settings {
std::wstring NormalPhoneList(const std::wstring& text) {
  std::wstring out, item;
  // The comma goes in front of an item and only when out already has text, so dropped items leave
  // no leading, doubled or trailing comma.
  const auto flush = [&] {
    const std::wstring t = Trim(item);
    if (!t.empty()) out += (out.empty() ? L"" : L",") + t;
    item.clear();
  };
  for (wchar_t c : text) {
    if (c == L',' || c == L'，')
      flush();
    else
      item += c;
  }
  // The last item has no comma after it and would be lost without this call.
  flush();
  return out;
}
}  // namespace settings

const WindowClassRegistration& CLoginUserDetailWindow::Registration() {
  static const WindowClassRegistration r{"LoginUserDetailWindow",
                                         "CLoginUserDetailWindow",
                                         L"setting/login_setting/login_user_detail.html",
                                         L"编辑允许登录IP",
                                         440,
                                         260,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CLoginUserDetailWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#user_form");
  userId_ = param ? *static_cast<const int*>(param) : 0;
  if (userId_ == 0) return;
  form_.xcall("bind", {json::value(kLuSelect), json::value(userId_)});
  // The operator is the key of the entry, so it can be picked for a new one only.
  SetCtrlState(this, "#user_id", htmlayout::STATE_DISABLED, 0);
  // Covers the three columns kLuUpdate writes; a column added there belongs here too.
  loaded_ = change_outcome::LoadedRecord(
      "SELECT bSMSAuth, PhoneList, bBlockUp FROM g_login_user_whitelist WHERE UserID=:UserID", {userId_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // An entry never read refuses its save as changed rather than overwrite it.
  }
}

bool CLoginUserDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLoginUserDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLoginUserDetailWindow::OnSave() {
  const std::wstring phones = settings::NormalPhoneList(GetCtrlText(this, "#phone_list", L""));
  const bool sms = GetCtrlBool(this, "[field=bSMSAuth]", false);
  // A phone check needs at least one number. A text of nothing but commas and blanks counts as
  // empty, since the cleaned list is tested.
  if (sms && phones.empty()) return ShowMessage(false, L"手机号不能为空", hwnd());
  // FormWrite is given the form and not this text, so the cleaned list has to be in the control
  // before the write.
  SetCtrlText(this, "#phone_list", phones);
  settings::LoadedSave save;
  // The write is a single statement; the log row below is not part of it.
  save.oneStatement = true;
  save.what = "login user save";
  save.loaded = userId_ ? &loaded_ : nullptr;
  save.changedText = L"白名单用户已经被系统或者其它人员修改，请重新打开后再修改！";
  save.write = [&] {
    return settings::FormWrite(form_, userId_ ? "update" : "insert",
                               json::value(userId_ ? kLuUpdate : kLuInsert), json::value(), L"",
                               L"保存失败！");
  };
  // A user is listed once (its id is the key): a new entry found is the one sent.
  const int picked = GetCtrlInt(this, "#user_id", 0);
  // Set for new entries alone: a changed entry has its row before and after the write, so finding
  // it would prove nothing.
  if (!userId_)
    save.stored = [&] {
      return change_outcome::HasRow("SELECT 1 FROM g_login_user_whitelist WHERE UserID=:UserID", {picked});
    };
  save.texts = {L"保存成功!", L"网络中断，白名单用户未保存，已重新连接，请重新保存", L"", false};
  switch (settings::SaveLoaded(hwnd(), save)) {
    case change_outcome::Told::kNotDone:
      return;
    // The outcome is not known, so no log row claims a change. Result 1 still makes the caller
    // refresh and show what is stored.
    case change_outcome::Told::kUnknown:
      return CloseWithResult(this, 1);
    case change_outcome::Told::kDone:
      break;
  }
  const std::wstring name = FindCtrl(this, "#user_id>caption").text();
  // Runs only after a save known to be done, so the log does not name a change that failed.
  try {
    ExecuteSql(kLuLog, {std::wstring(userId_ ? L"修改白名单用户：" : L"添加白名单用户：") + name +
                        L" 手机号:" + phones + L" 需要手机验证:" + (sms ? L"是" : L"否") + L" 停用:" +
                        (GetCtrlBool(this, "[field=bBlockUp]", false) ? L"是" : L"否")});
  } catch (const std::exception&) {
    // The entry is saved; the missing log row does not undo it.
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CLoginUserDetailWindow);
