#include "shell/login/login_flow.h"

#include <cwctype>

#include "app/entry/startup_services.h"
#include "app/registry/main_window_param.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/sql/thread_session.h"
#include "app/elements/element_helpers.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/login_server.h"

namespace {
const wchar_t kCaption[] = L"雀洛管理系统";
}

std::wstring CheckLoginInput(const std::wstring& host, const std::wstring& portText, const std::wstring& user,
                             const std::wstring& password, LoginInput* input) {
  if (user.empty()) return L"请输入用户名";
  if (password.empty()) return L"请输入密码";
  if (host.empty()) return L"请输入服务器地址";
  // Digits only: "80abc" or "+80" would be read as some other port than typed.
  long port = 0;
  bool digits = !portText.empty() && portText.size() <= 5;
  for (wchar_t c : portText) {
    if (c < L'0' || c > L'9') {
      digits = false;
      break;
    }
    port = port * 10 + (c - L'0');
  }
  if (!digits || port < 1 || port > 65535) return L"端口必须是1到65535之间的整数";
  input->host = host;
  input->user = user;
  input->password = password;
  input->port = static_cast<int>(port);
  return {};
}

void CLoginFlowWindow::Warn(const wchar_t* text) {
  win::MessageBoxW(hwnd(), text, kCaption, win::MB_OK | win::MB_ICONWARNING);
}

void CLoginFlowWindow::OnDestroy() {
  if (!done_) win::PostQuitMessage(0);
  CBaseWindow::OnDestroy();
}

void CLoginFlowWindow::SelectPasswordForRetry() {
  if (!hwnd() || !win::IsWindow(hwnd())) return;
  htmlayout::dom::element pwd = root() ? root().find_first(L"#txt_password") : htmlayout::dom::element();
  if (!pwd) return;
  pwd.set_focus();
  json::value done;
  pwd.xcall("selectAll", {}, &done);
}

void CLoginFlowWindow::FocusFirstEmpty(std::initializer_list<const char*> selectors) {
  if (!root()) return;
  htmlayout::dom::element last;
  for (const char* sel : selectors) {
    htmlayout::dom::element e = FindCtrl(this, sel);
    if (!e || !e.is_visible() || e.get_state(htmlayout::STATE_DISABLED)) continue;
    last = e;
    if (GetCtrlText(this, sel).empty()) break;
  }
  if (last) last.set_focus();
}

void CLoginFlowWindow::FocusFieldFor(const std::wstring& message, const char* userField) {
  const char* sel = message == L"请输入用户名"       ? userField
                    : message == L"请输入密码"       ? "#txt_password"
                    : message == L"请输入服务器地址" ? "#txt_host"
                                                     : "#txt_port";
  if (!hwnd() || !win::IsWindow(hwnd()) || !root()) return;
  if (htmlayout::dom::element e = FindCtrl(this, sel)) e.set_focus();
}

bool CLoginFlowWindow::RunLogin(const LoginInput& in) {
  TakeLocalSaveFailure();  // a reason left by an earlier attempt is not this login's
  try {
    json::value reply = json::value::make_map();
    int result = BasicTools::LoginServer(in.host, in.port, in.account, in.user, in.password, &reply);
    if (result == BasicTools::kLoginPhoneVerification) {
      std::wstring phones = reply.get_item("data").to_string();
      int verified = RunWindowModalByName(kPhoneVerificationWindow, hwnd(), const_cast<wchar_t*>(phones.c_str()),
                                          nullptr);
      if (verified != 1) {
        CloseDbConnection();
        // A verification that could not even be shown must not fail silently.
        if (verified == kUnknownWindowResult) Warn(L"登录失败");
        return false;
      }
      if (!BasicTools::InitLoginSession()) {
        CloseDbConnection();
        Warn(L"登录失败");
        return false;
      }
      result = BasicTools::kLoginOk;
    }
    if (result == BasicTools::kLoginOk) {
      std::wstring notSaved = TakeLocalSaveFailure();
      try {
        OnLoggedIn(in);
      } catch (const std::exception& e) {
        // Remembering the settings is a convenience: the login stands.
        notSaved = LocalWriteFailureText(e);
      }
      if (!notSaved.empty()) Warn((L"登录成功，但本机设置未能保存：" + notSaved).c_str());
      done_ = true;
      // Without a main window nothing could ever end the program.
      if (!OpenWindowByName(nullptr, nullptr, "main", const_cast<char*>(kMainWindowAtLogin), true, nullptr))
        win::PostQuitMessage(0);
      return true;
    }
    if (AskClientUpdate(result, reply)) {
      done_ = true;
      return true;
    }
    if (result == BasicTools::kLoginClientTooOld || result == BasicTools::kLoginVersionDiffers) return false;
    // The server's own reason when it gave one.
    std::wstring message = reply.get_item("message").to_string();
    Warn(message.empty() ? L"登录失败" : message.c_str());
    return false;
  } catch (const std::exception&) {
    CloseDbConnection();
    // Whatever of the session was set up belongs to no login now.
    BasicTools::ResetLoginState();
    Warn(L"登录失败");
    return false;
  }
}
