#pragma once
// The SMS recharge page. Its address is a server setting any client may write, so only
// an http(s) address is handed to the browser, with the account percent-encoded.
#include <string>

#include "platform/win/win.h"

namespace sms_log {

// The page to open, or empty when the configured address is not http(s).
std::wstring RechargeAddress(const std::wstring& configured, const std::wstring& account);

// Reads `system_info_sm_Recharge_URL` and opens the page for the current account; the
// messages go to the owner. Database failures raise.
void OpenSmsRecharge(win::HWND owner);

}  // namespace sms_log
