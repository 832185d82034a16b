// The logged-in user and the logout reset.
#include "services/basic_tools/current_user.h"

#include <gtest/gtest.h>

namespace {

// Checks that one reset takes the process-wide login state back to its logged-out values and runs
// the registered callback, counted in a global because the callback is a plain function pointer.
int g_cleared = 0;
void CountClear() {
  ++g_cleared;
}

TEST(CurrentUser, LogoutResetClearsUserAccountAndRegisteredCachesOnce) {
  // Starts from a reset, since an earlier test may have left a user logged in.
  BasicTools::ResetLoginState();
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
  EXPECT_EQ(BasicTools::GetAccount(), L"");

  CurrentUserRecord u;
  u.UID = 7;
  u.UserName = L"张三";
  u.GroupIds = L"2,5";
  u.bDispayTel = true;
  BasicTools::SetCurrentUser(u);
  BasicTools::SetLoginAccount(L"8001");
  EXPECT_EQ(BasicTools::GetCurrentUserId(), 7);
  EXPECT_EQ(BasicTools::GetCurrentUser().UserName, L"张三");
  EXPECT_EQ(BasicTools::GetAccount(), L"8001");

  // A cache that registers twice (two windows' static objects) is still cleared once.
  BasicTools::RegisterLoginStateReset(&CountClear);
  static BasicTools::LoginStateReset again(&CountClear);
  // Zeroed after both registrations, so the count covers only the reset below.
  g_cleared = 0;
  BasicTools::ResetLoginState();
  EXPECT_EQ(g_cleared, 1);
  const CurrentUserRecord after = BasicTools::GetCurrentUser();
  EXPECT_EQ(after.UID, -1);
  EXPECT_EQ(after.UserName, L"");
  EXPECT_EQ(after.GroupIds, L"");
  EXPECT_FALSE(after.bDispayTel);
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
  EXPECT_EQ(BasicTools::GetAccount(), L"");
}

}  // namespace
