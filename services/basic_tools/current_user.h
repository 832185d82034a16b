#pragma once
// The logged-in operator and the account of the session, and the one reset that
// the logout runs: everything cached for a user or a server account registers a
// clear function here, so nothing of the previous login survives into the next.
#include <string>

// Filled by the login; UID -1 means nobody is logged in.
struct CurrentUserRecord {
  int UID = -1;  // 1 is the built-in administrator
  std::wstring UserName;
  int RoleID = 0;
  std::wstring GroupIds;    // comma list of right groups; "0" is the administrator group
  bool bDispayTel = false;  // may see full phone numbers
};

namespace BasicTools {

// A copy of the current record; safe from any thread.
CurrentUserRecord GetCurrentUser();
// The operator id bound by services; -1 before login.
int GetCurrentUserId();
// Called by the login once the user has been read from the server.
void SetCurrentUser(const CurrentUserRecord& user);

// The account code of the logged-in client (local key "sn"); empty before login.
std::wstring GetAccount();
void SetLoginAccount(const std::wstring& account);

// Clears the user, the account and every registered cache. Called by the logout on
// the UI thread (some caches of the page layer belong to it); safe to call when
// nobody is logged in.
void ResetLoginState();

using LoginStateResetFn = void (*)();
// Adds a clear function to ResetLoginState. Meant for static registration objects;
// registering the same function twice runs it once.
void RegisterLoginStateReset(LoginStateResetFn fn);

struct LoginStateReset {
  explicit LoginStateReset(LoginStateResetFn fn) { RegisterLoginStateReset(fn); }
};

}  // namespace BasicTools
