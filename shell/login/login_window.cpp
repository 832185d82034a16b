#include "shell/login/login_window.h"

#include <cstdio>

#include "app/elements/element_helpers.h"
#include "app/entry/startup_services.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/keyring/secret_store.h"
#include "platform/win/dialogs.h"

using htmlayout::dom::element;

namespace {

constexpr unsigned kDisabled = 0x80;
// Why remembering is not offered: the password is kept only in the desktop's keyring.
constexpr wchar_t kNoKeyringTip[] = L"系统没有可用的密钥环，无法安全保存密码，记住密码和自动登录不可用";

bool ReadConfig(const std::string& key, std::string* value) {
  soci::session& s = LocalConfigSession();
  std::string v, k = key;
  soci::indicator ind = soci::i_null;
  s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
  if (!s.got_data() || ind != soci::i_ok) return false;
  *value = v;
  return true;
}

void WriteConfig(const std::string& key, const std::string& value) {
  std::string k = key, v = value;
  LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
}

void DeleteConfig(const std::string& key) {
  std::string k = key;
  LocalConfigSession() << "delete from config where key=?", soci::use(k);
}

std::vector<std::wstring> SplitUsers(const std::string& list) {
  std::vector<std::wstring> users;
  std::size_t pos = 0;
  while (pos <= list.size()) {
    std::size_t end = list.find(',', pos);
    if (end == std::string::npos) end = list.size();
    if (end > pos) users.push_back(qv::Utf8ToWide(list.substr(pos, end - pos)));
    pos = end + 1;
  }
  return users;
}

}  // namespace

// ---- CLoginWindow ----

const WindowClassRegistration& CLoginWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("LoginWindow");
  return r;
}

void CLoginWindow::OnCreate(void* param) {
  // Headless, nobody could ever use or close this window and the program would wait
  // for ever.
  if (win::IsHeadlessResponder()) {
    std::fprintf(stderr,
                 "quorvane: no display back-end: the login window cannot be shown, so the program ends\n");
    win::PostQuitMessage(0);
    done_ = true;
    return;
  }
  std::string sn = "admin", host = qv::WideToUtf8(GetStartupServices().DefaultServerHost()), port = "30000",
              users, autoLogin, pwd;
  ReadConfig("sn", &sn);
  ReadConfig("svr_host", &host);
  ReadConfig("svr_port", &port);
  ReadConfig("LoginUser", &users);
  ReadConfig("bAutoLogin", &autoLogin);
  ReadConfig("LoginPwd", &pwd);

  SetCtrlTextUtf8(this, "#txt_account", sn);
  SetCtrlTextUtf8(this, "#txt_host", host);
  SetCtrlTextUtf8(this, "#txt_port", port);
  element popup = FindCtrl(this, "#cmb_user > popup");
  std::vector<std::wstring> list = SplitUsers(users);
  for (const std::wstring& u : list) {
    element option = element::create(*popup.document(), L"option", u);
    popup.append(option);
  }
  if (!list.empty()) SetElemText(FindCtrl(this, "#cmb_user"), "caption", list.front());

  keyringAvailable_ = keyring::Available();
  if (keyringAvailable_) {
    std::wstring password = pwd.empty() ? std::wstring() : keyring::LookupPassword(pwd);
    SetCtrlBool(this, "#chk_remember_pwd", !password.empty());
    SetCtrlText(this, "#txt_password", password);
    SetCtrlBool(this, "#chk_auto_login", !password.empty() && std::atoi(autoLogin.c_str()) > 0);
  } else {
    // Nowhere to keep a password safely: neither remembering nor the automatic
    // login, which needs it, is offered.
    SetCtrlBool(this, "#chk_remember_pwd", false);
    SetCtrlBool(this, "#chk_auto_login", false);
    for (const char* sel : {"#chk_remember_pwd", "#chk_auto_login", "#remember_box", "#auto_box"}) {
      SetCtrlState(this, sel, kDisabled, 0);
      if (element e = FindCtrl(this, sel)) e.set_attribute(L"title", kNoKeyringTip);
    }
  }
  OnRememberChanged();
  FocusFirstEmpty({"#txt_account", "#cmb_user", "#txt_password"});
}

bool CLoginWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_login", BUTTON_CLICK, &CLoginWindow::OnLogin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CLoginWindow::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_remember_pwd", BUTTON_STATE_CHANGED, &CLoginWindow::OnRememberChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sub_account", BUTTON_CLICK, &CLoginWindow::OnSubAccount),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CLoginFlowWindow::HandleEvent(he, group, prm);
}

void CLoginWindow::OnRememberChanged() {
  // The automatic login needs the remembered password.
  bool remember = keyringAvailable_ && GetCtrlBool(this, "#chk_remember_pwd");
  if (!remember) SetCtrlBool(this, "#chk_auto_login", false);
  SetCtrlState(this, "#chk_auto_login", remember ? 0 : kDisabled, remember ? kDisabled : 0);
}

void CLoginWindow::OnLogin() {
  LoginInput input;
  std::wstring error = CheckLoginInput(GetCtrlText(this, "#txt_host"), GetCtrlText(this, "#txt_port"),
                                       GetCtrlText(this, "#cmb_user"), GetCtrlText(this, "#txt_password"), &input);
  if (!error.empty()) {
    Warn(error.c_str());
    FocusFieldFor(error, "#cmb_user");
    return;
  }
  input.account = GetCtrlText(this, "#txt_account");
  if (RunLogin(input))
    CloseWithResult(this, 1);
  else
    SelectPasswordForRetry();
}

void CLoginWindow::OnLoggedIn(const LoginInput& in) {
  std::string users;
  ReadConfig("LoginUser", &users);
  WriteConfig("LoginUser", PutUserFirst(qv::WideToUtf8(in.user), users));
  WriteConfig("sn", qv::WideToUtf8(in.account));
  WriteConfig("svr_host", qv::WideToUtf8(in.host));
  WriteConfig("svr_port", std::to_string(in.port));
  bool remember = keyringAvailable_ && GetCtrlBool(this, "#chk_remember_pwd");
  // The file keeps only the keyring's reference; an older item goes first.
  std::string old;
  if (ReadConfig("LoginPwd", &old)) keyring::ForgetPassword(old);
  std::string ref;
  if (remember) ref = keyring::StorePassword("雀洛管理系统 " + qv::WideToUtf8(in.account) + " " + qv::WideToUtf8(in.user),
                                             in.password);
  if (ref.empty())
    DeleteConfig("LoginPwd");
  else
    WriteConfig("LoginPwd", ref);
  WriteConfig("bAutoLogin", !ref.empty() && GetCtrlBool(this, "#chk_auto_login") ? "1" : "0");
}

void CLoginWindow::OnCancel() {
  CloseWithResult(this, 2);
}

void CLoginWindow::OnSubAccount() {
  if (RunWindowModalByName("SubAccountLoginWindow", hwnd(), nullptr, nullptr) == 1) {
    done_ = true;
    CloseWithResult(this, 1);
  }
}

// ---- CSubAccountLoginWindow ----

const WindowClassRegistration& CSubAccountLoginWindow::Registration() {
  static const WindowClassRegistration r{"SubAccountLoginWindow", "CSubAccountLoginWindow",
                                         L"login/sub_account_login.html", L"子账号登录", 400, 260,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CSubAccountLoginWindow::OnCreate(void* param) {
  std::string sn = "admin";
  ReadConfig("sn", &sn);
  SetCtrlTextUtf8(this, "#txt_account", sn);
  FocusFirstEmpty({"#txt_account", "#txt_user", "#txt_password"});
}

bool CSubAccountLoginWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_login", BUTTON_CLICK, &CSubAccountLoginWindow::OnLogin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CSubAccountLoginWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CLoginFlowWindow::HandleEvent(he, group, prm);
}

void CSubAccountLoginWindow::OnDestroy() {
  done_ = true;
  CLoginFlowWindow::OnDestroy();
}

void CSubAccountLoginWindow::OnLogin() {
  // The server is the one the login window is set to.
  std::string host = qv::WideToUtf8(GetStartupServices().DefaultServerHost()), port = "30000";
  ReadConfig("svr_host", &host);
  ReadConfig("svr_port", &port);
  LoginInput input;
  std::wstring error = CheckLoginInput(qv::Utf8ToWide(host), qv::Utf8ToWide(port), GetCtrlText(this, "#txt_user"),
                                       GetCtrlText(this, "#txt_password"), &input);
  if (!error.empty()) {
    Warn(error.c_str());
    FocusFieldFor(error, "#txt_user");
    return;
  }
  input.account = GetCtrlText(this, "#txt_account");
  if (RunLogin(input))
    CloseWithResult(this, 1);
  else
    SelectPasswordForRetry();
}

void CSubAccountLoginWindow::OnLoggedIn(const LoginInput& in) {
  WriteConfig("sn", qv::WideToUtf8(in.account));
}

void CSubAccountLoginWindow::OnCancel() {
  CloseWithResult(this, 2);
}

QV_REGISTER_WINDOW(CLoginWindow);
QV_REGISTER_WINDOW(CSubAccountLoginWindow);
