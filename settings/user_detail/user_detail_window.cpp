/*
 * Edits one operator, or creates one when the UID is below 1, in a form whose fields are bound to
 * the server record. OnCreate builds the right-group checkboxes and, for a stored operator, Load
 * fills the form and keeps a copy of the record in loaded_. OnSave checks the input locally, then
 * against the server, writes derived values back into the form fields and sends the form through
 * SaveLoaded. The dynamic-code key takes its own path: its menu actions read or write it at once,
 * independent of the save, so they need an operator that is already stored.
 */
#include "settings/user_detail/user_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/crm_utils/crm_macros.h"
#include "settings/common/loaded_save.h"
#include "settings/common/password_rule.h"

using htmlayout::dom::element;

namespace {

const char kUdGroups[] = "select GroupID, GroupName from g_sys_rightgroup ";
// Each value bound by position: a name used twice would be one bound value to the server.
const char kUdNameUsed[] =
    "SELECT uid,UserName,UserNO FROM  g_sys_userlist WHERE uid<>:uid AND (UserName=:Name OR UserNO=:Name2)";
const char kUdNumberUsed[] =
    "SELECT uid,UserName,UserNO FROM  g_sys_userlist WHERE uid<>:uid AND (UserNO=:UserNO OR "
    "UserName=:UserNO2) ";
// GroupID '0' marks an administrator. The operator being edited is left out of the count; with UID
// -1 nobody is left out.
const char kUdOtherAdmins[] = "select count(uid) from g_sys_userlist where GroupID='0' and UID!=:p1";
const char kUdSameWangId[] = "select count(uid) from g_sys_userlist where WangID=:WangID and UID!=:p1";
const char kUdReadKey[] = " SELECT DyncCode FROM g_sys_userlist WHERE Uid = :p1 ";
const char kUdClearKey[] = " UPDATE `g_sys_userlist` SET DyncCode = '' WHERE Uid = :p1 ";
const char kUdNewKey[] = " SELECT FN_RAND_BASE32_STRING(32)";
const char kUdStoreKey[] = " UPDATE `g_sys_userlist` SET DyncCode = :DyncCode WHERE Uid =:Uid ";
const char kUdResetFailures[] = "UPDATE g_sys_userlist SET LoginFailCnt =0 WHERE Uid=:Uid";
const char kUdLog[] = "insert into g_sys_systemlog set CreateTime=now(), Modual=:p1, events=:p2,Uid=:p3";
// Matches by prefix: a control with field bChecker inside #position_detail is taken, one with
// field UserRemark is not.
const wchar_t kUdPositions[] = L"#position_detail [field^='b']";

// Read once per process: whether a stored login name may be changed.
int UdCanChangeUserName() {
  // A failed read counts as 0 and is kept like a real answer, so the login name then stays
  // read-only until the process ends.
  static const int value = [] {
    try {
      return BasicTools::GetSysConfigInt("user_bCanChangeUserName");
    } catch (const std::exception&) {
      return 0;
    }
  }();
  return value;
}

// Empty when the local table has no such row or the value is null. The indicator is needed because
// soci throws on a null read without one.
std::wstring UdLocalAccountCode() {
  soci::session& s = LocalConfigSession();
  std::string v;
  soci::indicator ind = soci::i_null;
  s << "select value from config where key='sn'", soci::into(v, ind);
  return s.got_data() && ind == soci::i_ok ? qv::Utf8ToWide(v) : std::wstring();
}

std::wstring UdAnswerError(const json::value& answer) {
  return answer.is_map() ? ValueToText(answer.get_item("error"), L"", false) : std::wstring();
}
// A missing code is read as -1 and an answer that is no map fails too, so only an explicit 0
// counts as success.
bool UdAnswerOk(const json::value& answer) {
  return answer.is_map() && ValueToInt(answer.get_item("code"), -1) == 0;
}

}  // namespace

const WindowClassRegistration& CUserDetail::Registration() {
  static const WindowClassRegistration r{
      "UserDetailWindow", "CUserDetail", L"setting/user_setting/user_detail.html",
      L"编辑账号",        800,           600,
      0x928C0000,         0x928C0000,    0};
  return r;
}

void CUserDetail::OnCreate(void* param) {
  groups_ = FindCtrl(this, "#rightgroup_detail");
  form_ = FindCtrl(this, "#uc_userinfo");
  // The UID is copied here, so the caller's int is not needed later. A null param means a new
  // operator.
  uid_ = param ? *static_cast<const int*>(param) : -1;
  UdCanChangeUserName();
  if (uid_ < 1) {
    BuildGroupTable();
  } else {
    // The password is typed only for a new operator. OnSave skips its password checks for a stored
    // one, in line with the hidden box.
    SetCtrlAttr(this, "#td_pwd", L"style", L"display:none");
    SetCtrlAttr(this, "#password", L"style", L"display:none");
    if (UdCanChangeUserName() == 0) SetCtrlAttr(this, "[field=UserName]", L"readonly", L"");
    Load();
  }
  ShowKeyMenus();
  // Filling the form is no edit of the user's.
  if (form_) form_.remove_attribute(L"changed");
}

// The order matters: the bind fills the GroupID field, the checkboxes are then built, and only
// after that can they be ticked from that field.
void CUserDetail::Load() {
  form_.xcall("bind", {json::value("usercontrol__user_baseinfo"), json::value(uid_)});
  // What the save rewrites (the key and the password have actions of their own).
  loaded_ = change_outcome::LoadedRecord(
      "SELECT UserName, PlatformName, UserNO, GroupID, bBlockUp, WangID, bBindPlugin, bChecker, bSalesman, "
      "bPackager, bPicker, bPrinter, bScaner, bSender, bCharger, bWatcher, UserRemark, Phone, bDCAuth, "
      "bDispayTel "
      "FROM g_sys_userlist WHERE uid=:uid",
      {uid_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // A user never read refuses its save as changed rather than overwrite it.
  }
  const std::wstring groupIds = GetCtrlText(this, "[field=GroupID]", L"");
  BuildGroupTable();
  // With GroupID "2,5" the boxes td_2 and td_5 are ticked; a group that no longer exists has no
  // box and is passed over. An id of 0 means administrator, which hides the table and ends the
  // loop, since single groups have no meaning then.
  for (int id : BasicTools::SplitIdList(groupIds)) {
    if (id == 0) {
      SetCtrlBool(this, "#admin", true);
      SetCtrlAttr(this, "#rightgroup_detail", L"style", L"display:none");
      break;
    }
    SetCtrlBool(this, "#other", true);
    if (element box = groups_.find_first(L"#td_" + std::to_wstring(id))) box.set_value(json::value(true));
  }
}

// Reads the groups first and builds the table from them, three cells to a row. If the query fails
// the table is emptied, so no boxes of an earlier build stay behind.
void CUserDetail::BuildGroupTable() {
  struct Group {
    long long id;
    std::wstring name;
  };
  std::vector<Group> rows;
  try {
    ForEachServerRow(kUdGroups, [&](const soci::row& r) {
      rows.push_back({db::CellInt(r, 0), qv::Utf8ToWide(db::CellText(r, 1))});
      return true;
    });
  } catch (const std::exception&) {
    groups_.set_html(L"");
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  std::wstring html;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Indexes 0, 3, 6 open a row and 2, 5, 8 close one: with four groups the fourth starts a
    // second row.
    if (i % 3 == 0) html += L"<tr>";
    // Only the integer id goes into the markup. It also forms the element id that Load looks up
    // and OnSave cuts the group id from.
    html += L"<td><widget type='checkbox' name='namedetail' id='td_" + std::to_wstring(rows[i].id) +
            L"' ></widget></td>";
    if (i % 3 == 2) html += L"</tr>";
  }
  groups_.set_html(html);
  // Names are text, never markup: a group called "<b>x</b>" shows as typed.
  for (const Group& g : rows)
    if (element box = groups_.find_first(L"#td_" + std::to_wstring(g.id))) box.set_text(g.name);
}

element CUserDetail::Body() {
  const element body = root().find_first(L"body");
  return body ? body : root();
}

bool CUserDetail::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CUserDetail;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "widget[name='isadmin']", BUTTON_STATE_CHANGED, &W::OnAdminSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_key_get", MENU_ITEM_CLICK, &W::OnKeyGet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_key_retrieve", MENU_ITEM_CLICK, &W::OnKeyRetrieve),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_app_android", MENU_ITEM_CLICK, &W::OnAppAndroid),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_app_ios", MENU_ITEM_CLICK, &W::OnAppIos),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bdcauth", BUTTON_STATE_CHANGED, &W::OnDynamicCodeSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bblockup", BUTTON_STATE_CHANGED, &W::OnBlockUp),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// An administrator holds every position, so switching on sets all of them to 1. For a stored
// operator the earlier values are remembered first and put back on switching off: 1 and 0 become 1
// and 1, then 1 and 0 again. A new operator goes back to 0 throughout.
bool CUserDetail::OnAdminSwitch(const element&) {
  const bool admin = GetCtrlBool(this, "#admin", false);
  SetCtrlAttr(this, "#rightgroup_detail", L"style", admin ? L"display:none" : L"display:table-cell");
  for (element box : root().select_all(kUdPositions)) {
    const std::wstring field = box.get_attribute(L"field", L"");
    if (admin) {
      if (uid_ > 0) rememberedPositions_[field] = GetElementValue(box);
      box.set_value(json::value(1));
    } else {
      box.set_value(json::value(0));
      if (uid_ > 0) {
        auto it = rememberedPositions_.find(field);
        // Nothing is remembered for an operator that was opened as administrator, so its positions
        // start from 0.
        box.set_value(it == rememberedPositions_.end() ? json::value(0) : it->second);
      }
    }
  }
  return true;
}

// Follows the dynamic-code switch and returns the three body attributes to their starting state.
// OnAppAndroid, OnAppIos and ShowKey each remove one of them again.
void CUserDetail::ShowKeyMenus() {
  const bool on = GetCtrlBool(this, "#bdcauth", false);
  SetCtrlAttr(this, "#btn_mnu_key", L"style", on ? L"display:block" : L"display:none");
  SetCtrlAttr(this, "#btn_mnu_app", L"style", on ? L"display:block" : L"display:none");
  for (const wchar_t* a : {L"noandroid", L"noios", L"nokey"}) Body().set_attribute(a, L"true");
}

void CUserDetail::OnDynamicCodeSwitch() {
  ShowKeyMenus();
}

void CUserDetail::OnAppAndroid() {
  Body().remove_attribute(L"noandroid");
  Body().set_attribute(L"noios", L"true");
  Body().set_attribute(L"nokey", L"true");
}

void CUserDetail::OnAppIos() {
  Body().remove_attribute(L"noios");
  Body().set_attribute(L"noandroid", L"true");
  Body().set_attribute(L"nokey", L"true");
}

// The return value tells whether the query ran, found whether the operator exists. An existing
// operator without a key gives true, found and an empty key, which OnKeyGet takes as the cue to
// make one.
bool CUserDetail::StoredKey(std::string* key, bool* found) {
  *found = false;
  try {
    ForEachServerRow(kUdReadKey,
                     [&](const soci::row& r) {
                       *found = true;
                       *key = db::CellText(r, 0);
                       // Returning false ends the row loop; one row is all that a UID can give
                       // here.
                       return false;
                     },
                     {uid_});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
    return false;
  }
  return true;
}

// Replaces the stored key with a fresh one. True comes back only after the update has run, so a
// key the server did not take is not shown.
bool CUserDetail::MakeKey(std::string* key) {
  try {
    // The comma expression assigns the cell and then yields false, which stops after the first
    // row.
    ForEachServerRow(kUdNewKey, [&](const soci::row& r) { return *key = db::CellText(r, 0), false; });
    // The key comes from the server only; an empty answer is no key to show.
    if (key->empty()) return ShowMessage(false, L"生成KEY失败，请重试", hwnd()), false;
    ExecuteSql(kUdStoreKey, {*key, uid_});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
    return false;
  }
  return true;
}

// Puts an otpauth URI, the form authenticator apps scan, into the barcode image. For account
// "shop" and UID 7 the label ends in "shop_7", which keeps operators apart in the app.
void CUserDetail::ShowKey(const std::string& key) {
  std::wstring account = BasicTools::GetAccount();
  if (account.empty()) account = UdLocalAccountCode();
  std::string label;
  // The label is encoded because the account may hold characters that would break the URI.
  BasicTools::UrlEncode(qv::WideToAnsi(L"Quorvane:" + account + L"_" + std::to_wstring(uid_)).c_str(),
                        &label);
  const std::string src =
      "barcode:encoding=58;scale=2;value=otpauth://totp/" + label + "?secret=" + key + "&issuer=Quorvane";
  SetCtrlAttrUtf8(this, "#dyncodecode", L"src", src);
  Body().remove_attribute(L"nokey");
}

void CUserDetail::OnKeyGet() {
  std::string key;
  bool found = false;
  if (!StoredKey(&key, &found)) return;
  if (!found || uid_ < 1)
    return ShowMessage(false, L"用户不存在，请检查后重试！如果是新建用户，请保存用户信息后重试！", hwnd());
  // A key already stored is shown again unchanged, so apps bound to it keep working; only
  // OnKeyRetrieve replaces one.
  if (key.empty() && !MakeKey(&key)) return;
  ShowKey(key);
}

void CUserDetail::OnKeyRetrieve() {
  std::string key;
  bool found = false;
  if (!StoredKey(&key, &found)) return;
  if (!found || uid_ < 1)
    return ShowMessage(false, L"用户不存在，请检查后重试！如果是新建用户，请保存用户信息后重试！", hwnd());
  // Asked before MakeKey because its update overwrites the old key straight away, whether or not
  // the form is saved later.
  if (!AskYesNo(L"雀洛管理系统", hwnd(),
                L"重新获取KEY会导致之前的KEY失效，需要重新绑定到身份验证软件，是否继续"))
    return;
  if (MakeKey(&key)) ShowKey(key);
}

// Acts only when the block is taken off a stored operator. The failed-login count is then set to 0
// at once, without waiting for the save.
void CUserDetail::OnBlockUp() {
  if (GetCtrlBool(this, "#bblockup", true) || uid_ < 1) return;
  try {
    ExecuteSql(kUdResetFailures, {uid_});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
}

// False (after its message) when another operator uses the value as login name or
// staff number, or when the check fails.
bool CUserDetail::NameFree(const char* sql, const std::wstring& value, const wchar_t* failure) {
  // Both queries compare the value with names and numbers alike: the login name "1001" clashes
  // with another operator's staff number 1001. All clashing rows are gathered so that the message
  // can list them.
  std::wstring clashes;
  try {
    ForEachServerRow(sql,
                     [&](const soci::row& r) {
                       clashes += L"\r用户名:" + qv::Utf8ToWide(db::CellText(r, 1)) + L" 工号:" +
                                  qv::Utf8ToWide(db::CellText(r, 2));
                       return true;
                     },
                     {uid_, value, value});
  } catch (const std::exception&) {
    ShowMessage(false, failure, hwnd());
    return false;
  }
  if (clashes.empty()) return true;
  ShowMessage(false, L"该用户名已存在或者和他人工号重复!" + clashes, hwnd());
  return false;
}

void CUserDetail::OnSave() {
  // A stored operator without the changed mark closes with 2 and no write, and the operator list
  // is not read again.
  if (uid_ > 0 && !form_.has_attribute(L"changed")) return CloseWithResult(this, 2);
  const std::wstring name = GetCtrlText(this, "[field=UserName]", L"");
  const std::wstring number = GetCtrlText(this, "[field=UserNO]", L"");
  const std::wstring password = GetCtrlText(this, "#password", L"");
  const bool admin = GetCtrlBool(this, "#admin", false);
  std::vector<element> checked;
  for (element box : groups_.select_all(L"widget[name='namedetail']"))
    if (ValueToBool(GetElementValue(box), false)) checked.push_back(box);
  // The chain stops at the first rule broken, so one message is shown at a time, and the server is
  // not asked before these checks pass.
  const wchar_t* missing = nullptr;
  if (Trim(name).empty())
    missing = L"用户名不能为空!";
  else if (Trim(number).empty())
    missing = L"工号不能为空!";
  else if (uid_ < 1 && password.empty())
    missing = L"密码不能为空!";
  else if (uid_ < 1 && !settings::PasswordMeetsRule(password))
    missing = settings::kPasswordRuleMessage;
  else if (!admin && checked.empty())
    missing = L"权限组不能为空!";
  if (missing) return ShowMessage(false, missing, hwnd());

  const std::wstring phone = GetCtrlText(this, "[field='Phone']", L"");
  if (!phone.empty()) {
    const std::wstring mobile = CrmUtils::ExtractMobileNumber(phone);
    if (mobile.empty()) return ShowMessage(false, L"无法提取到正确手机号码!\n请检查输入，或将其删除", hwnd());
    // The form itself is what gets sent, so the extracted number has to replace the typed text in
    // its field.
    SetCtrlText(this, "[field='Phone']", mobile);
  }
  if (!NameFree(kUdNameUsed, Trim(name), L"检查用户名有效性发生未知错误")) return;
  if (!NameFree(kUdNumberUsed, Trim(number), L"检查工号有效性发生未知错误")) return;
  // Only a save as non-administrator can take away the last administrator. If this operator is the
  // only one with GroupID '0', the count of others is 0 and the save is refused.
  if (!admin) {
    long long admins = 0;
    try {
      ForEachServerRow(kUdOtherAdmins, [&](const soci::row& r) { return admins = db::CellInt(r, 0), false; },
                       {uid_});
    } catch (const std::exception&) {
      return ShowMessage(false, L"检查管理员发生未知错误", hwnd());
    }
    if (admins < 1) return ShowMessage(false, L"用户列表中要至少有一个管理员账号!", hwnd());
    const std::wstring wangId = GetCtrlText(this, "[field=WangID]", L"");
    if (!wangId.empty()) {
      long long same = 0;
      try {
        ForEachServerRow(kUdSameWangId, [&](const soci::row& r) { return same = db::CellInt(r, 0), false; },
                         {wangId, uid_});
      } catch (const std::exception&) {
        return ShowMessage(false, L"检查旺旺子帐号发生未知错误", hwnd());
      }
      // A shared WangID is allowed once the user confirms it, unlike a login name or staff number,
      // where a clash ends the save.
      if (same > 0 && !AskYesNo(L"雀洛管理系统", hwnd(), L"该旺旺子帐号已被其它人使用!")) return;
    }
  }
  std::wstring groupIds = admin ? L"0" : L"";
  if (!admin)
    for (const element& box : checked) {
      if (!groupIds.empty()) groupIds += L",";
      // Drops the three characters "td_": boxes td_2 and td_12 give "2,12", the format Load splits
      // again.
      groupIds += box.get_attribute(L"id", L"").substr(3);
    }
  SetCtrlText(this, "[field=GroupID]", groupIds);

  const int me = BasicTools::GetCurrentUserId();
  // Sends the form and turns its answer into text, where code 0 gives an empty one. The UID goes
  // along only for a stored operator. A lost connection is passed to RaiseOnFormFailure instead of
  // being reported as an ordinary refusal.
  const auto formWrite = [&](const char* method, const char* key) {
    json::value answer;
    if (uid_ > 0)
      form_.xcall(method, {json::value(key), json::value(uid_)}, &answer);
    else
      form_.xcall(method, {json::value(key)}, &answer);
    if (UdAnswerOk(answer)) return std::wstring();
    if (answer.is_map() && db::IsConnectionLost(ValueToInt(answer.get_item("code"), -1)))
      change_outcome::RaiseOnFormFailure(answer);
    return UdAnswerError(answer);
  };
  settings::LoadedSave save;
  save.texts.failed = L"网络错误，请重试";
  save.texts.sayDone = true;
  if (uid_ > 0) {
    // The key is read from the server at this moment, since the menu actions may have changed it
    // after the form was loaded. Without a stored key the switch cannot be saved as on.
    if (GetCtrlBool(this, "#bdcauth", false)) {
      std::string key;
      bool found = false;
      if (!StoredKey(&key, &found)) return;
      if (key.empty())
        return ShowMessage(false, L"系统内不存在该用户的身份验证KEY，请生成KEY后再保存！", hwnd());
    }
    save.what = "user edit";
    save.loaded = &loaded_;
    save.changedText = L"用户已经被系统或者其它人员修改，请重新打开后再修改！";
    save.write = [&] {
      // Switching dynamic codes off also removes the key, so switching them on later needs a new
      // one.
      if (!GetCtrlBool(this, "#bdcauth", false)) ExecuteSql(kUdClearKey, {uid_});
      return formWrite("update", "usercontrol__update_user");
    };
    save.texts.done = L"修改用户信息成功!";
    save.texts.notStored = L"网络中断，用户未保存，已重新连接，请重新保存";
  }
  // Outside the branch: the write below runs after it.
  const std::string stored = uid_ > 0 ? std::string() : settings::StoredPasswordForm(password);
  if (uid_ <= 0) {
    if (stored.empty()) return ShowMessage(false, L"保存失败，请重试", hwnd());
    save.what = "new user";
    save.oneStatement = true;
    save.write = [&] {
      // The insert takes the password from this field, so the hashed form is put there just for
      // the call and emptied once the answer is in. The typed text stays in its own box.
      SetCtrlTextUtf8(this, "[field=Password]", stored);
      const std::wstring refused = formWrite("insert", "usercontrol__insert_user");
      SetCtrlText(this, "[field=Password]", L"");
      return refused;
    };
    // The name is unique (checked above): a user of that name is the one sent.
    save.stored = [&] {
      return change_outcome::HasRow("SELECT 1 FROM g_sys_userlist WHERE UserName=:UserName", {Trim(name)});
    };
    save.texts.done = L"新建用户成功!";
    save.texts.notStored = L"网络中断，用户未保存，已重新连接，请重新保存";
  }
  const change_outcome::Told told = settings::SaveLoaded(hwnd(), save);
  // The window stays open with its input so that the user can correct it and save again. Every
  // other outcome closes with 1, which makes the operator list reload, but only kDone writes a log
  // row.
  if (told == change_outcome::Told::kNotDone) return;
  if (told == change_outcome::Told::kDone) {
    try {
      ExecuteSql(kUdLog, {std::wstring(L"用户管理"), (uid_ > 0 ? L"修改用户:" : L"新建用户:") + name, me});
    } catch (const std::exception&) {
      // The operator is saved; a missing log row must not make it look unsaved.
    }
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CUserDetail);
