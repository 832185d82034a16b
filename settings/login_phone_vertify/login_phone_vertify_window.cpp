/*
 * Offers the server's phones in a list and carries out the two steps of the check, sending a code
 * and confirming it. The list shows masked numbers but holds positions, and a position is what
 * goes back to the server. A failed step shows a message and leaves the window open; a confirmed
 * code closes it with result 1.
 */
#include "settings/login_phone_vertify/login_phone_vertify_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {
// Answered by the server itself while the login awaits the code.
const char kSmsSend[] = "sys_sms_auth_send";
const char kSmsConfirm[] = "sys_sms_auth_confirm";
}  // namespace

namespace settings {
std::wstring MaskedPhone(const std::wstring& phone) {
  // Below seven characters the unsigned size() - 7 would wrap round to a huge star count. Eight
  // characters give one star.
  if (phone.size() <= 7) return phone;
  return phone.substr(0, 3) + std::wstring(phone.size() - 7, L'*') + phone.substr(phone.size() - 4);
}
}  // namespace settings

const WindowClassRegistration& CLoginPhoneVerfityWindow::Registration() {
  static const WindowClassRegistration r{"LoginPhoneVerfityWindow",
                                         "CLoginPhoneVerfityWindow",
                                         L"setting/login_setting/login_phone_vertify.html",
                                         L"登录手机验证",
                                         368,
                                         170,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CLoginPhoneVerfityWindow::OnCreate(void* param) {
  // A null parameter becomes empty text, which makes one empty piece and so no option.
  const std::wstring phones = param ? static_cast<const wchar_t*>(param) : L"";
  const element popup = FindCtrl(this, "#vertify_phone > popup");
  if (!popup) return;
  int position = 0;
  size_t from = 0;
  // The <= lets the piece after the last comma through; from then becomes size + 1 and ends the
  // loop. "a,,b" gives options with the values 1 and 3.
  while (from <= phones.size()) {
    size_t comma = phones.find(L',', from);
    if (comma == std::wstring::npos) comma = phones.size();
    const std::wstring phone = Trim(phones.substr(from, comma - from));
    from = comma + 1;
    // The position stays the server's even for an empty piece: it names the phone.
    ++position;
    if (phone.empty()) continue;
    element o = element::create(*popup.document(), L"option", settings::MaskedPhone(phone).c_str());
    popup.append(o);
    o.set_attribute(L"value", std::to_wstring(position).c_str());
  }
  SetCtrlInt(this, "#vertify_phone", 1);
}

bool CLoginPhoneVerfityWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLoginPhoneVerfityWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_send_vertify", BUTTON_CLICK, &W::OnSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnConfirm),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLoginPhoneVerfityWindow::OnSend() {
  const int position = GetCtrlInt(this, "#vertify_phone", 0);
  // Positions start at 1, so the default 0 stands for no choice.
  if (position <= 0) return ShowMessage(false, L"请选择手机号", nullptr);
  try {
    // Runs before the button is locked, so after a failed send the user can try again at once.
    ExecuteSql(kSmsSend, {db::SqlValue(position)});
  } catch (const std::exception&) {
    return ShowMessage(false, L"短信发送失败", nullptr);
  }
  const element button = FindCtrl(this, "#btn_send_vertify");
  if (button) {
    SetCtrlState(this, "#btn_send_vertify", htmlayout::STATE_DISABLED, 0);
    // Found again by its UID: the dialog may be gone when the lock ends.
    const win::UINT timer = SetTimeout(settings::kResendLockMs, [h = hwnd(), uid = button.uid()] {
      // The callback holds copies of the handle and the UID instead of this, since the window
      // object may be destroyed within the 15 seconds. Window, document and element are each
      // checked before use for the same reason.
      if (!win::IsWindow(h)) return;
      htmlayout::Document* doc = qvview::GetViewDocument(h);
      element again = doc ? doc->GetElementByUID(uid) : element();
      if (again) again.set_state(0, htmlayout::STATE_DISABLED);
    });
    // Without a timer nothing would ever enable it again: no lock beats a dead button.
    if (!timer) SetCtrlState(this, "#btn_send_vertify", 0, htmlayout::STATE_DISABLED);
  }
  ShowMessage(false, L"验证码已发送", nullptr);
}

void CLoginPhoneVerfityWindow::OnConfirm() {
  const std::wstring code = GetCtrlText(this, "#edt_vertify_pwd", L"");
  // An empty code is stopped here and does not reach the server.
  if (code.empty()) return ShowMessage(false, L"请输入验证码", nullptr);
  try {
    ExecuteSql(kSmsConfirm, {db::SqlValue(qv::WideToUtf8(code))});
  } catch (const std::exception&) {
    // Returning without closing lets the user type the code again.
    return ShowMessage(false, L"验证码错误", nullptr);
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CLoginPhoneVerfityWindow);
