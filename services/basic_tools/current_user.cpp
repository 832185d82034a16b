#include "services/basic_tools/current_user.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace BasicTools {

namespace {

struct LoginState {
  std::mutex mutex;
  CurrentUserRecord user;
  std::wstring account;
  // Read without the lock by services that only need the id.
  std::atomic<int> uid{-1};
};

LoginState& State() {
  static LoginState state;
  return state;
}

// Function-local so that registrations from static objects in any translation
// unit find it constructed.
std::vector<LoginStateResetFn>& ResetFunctions() {
  static std::vector<LoginStateResetFn> fns;
  return fns;
}

std::mutex& ResetMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

CurrentUserRecord GetCurrentUser() {
  LoginState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.user;
}

int GetCurrentUserId() {
  return State().uid.load();
}

void SetCurrentUser(const CurrentUserRecord& user) {
  LoginState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.user = user;
  s.uid = user.UID;
}

std::wstring GetAccount() {
  LoginState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.account;
}

void SetLoginAccount(const std::wstring& account) {
  LoginState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.account = account;
}

void RegisterLoginStateReset(LoginStateResetFn fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(ResetMutex());
  auto& fns = ResetFunctions();
  if (std::find(fns.begin(), fns.end(), fn) == fns.end()) fns.push_back(fn);
}

void ResetLoginState() {
  {
    LoginState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The id goes first: a service running meanwhile must not act for the old user.
    s.uid = -1;
    s.user = CurrentUserRecord();
    s.account.clear();
  }
  std::vector<LoginStateResetFn> fns;
  {
    std::lock_guard<std::mutex> lock(ResetMutex());
    fns = ResetFunctions();
  }
  for (LoginStateResetFn fn : fns) fn();
}

}  // namespace BasicTools
