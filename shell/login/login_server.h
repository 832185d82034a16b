#pragma once
// Logging in to the application server and setting up the session of the logged-in
// user.
#include <string>

#include "platform/htmlayout/value.h"

namespace BasicTools {

// Results of LoginServer (any other value is a failure, usually the server's status).
using LoginResult = int;
inline constexpr LoginResult kLoginOk = 0;
inline constexpr LoginResult kLoginClientTooOld = 6;     // reply: "version", "url"
inline constexpr LoginResult kLoginVersionDiffers = 7;   // reply: "version", "url"
inline constexpr LoginResult kLoginPhoneVerification = 8;  // reply: "data", the phones joined by ","
inline constexpr LoginResult kLoginSessionFailed = -1;   // logged in, but the session set-up failed

// Connects the UI thread's server session and sets up the session. `reply` gets the
// server's reply map: the status message when it is a JSON map, else {"message": text}.
// On kLoginPhoneVerification the connection stays open for the verification's
// statements and the session is not set up: the caller runs the verification and
// then InitLoginSession, or CloseDbConnection. Any other failure leaves the session
// closed. Neither the connection text nor the password is logged anywhere.
LoginResult LoginServer(const std::wstring& host, int port, const std::wstring& account,
                        const std::wstring& user, const std::wstring& password, json::value* reply);

// Sets up the session of the user LoginServer logged in: the user's record and
// groups, the login log row, the settings read at login, the region tables. False
// (with the user record reset) when any step raises.
bool InitLoginSession();

// The region-table synchronisation at the end of the session set-up; by default
// nothing. Its owner installs it; a throw fails the set-up.
using RegionSyncFn = void (*)();
RegionSyncFn SetRegionSyncHook(RegionSyncFn fn);

}  // namespace BasicTools
