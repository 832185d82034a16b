// The login's rights as page initialisation sees them through the widgets' seam.
#include "widgets/page_init/page_rights.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/login_server.h"
#include "shell/login/user_rights.h"
#include "shell/rights/page_rights_source.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Checks that page code reads the login's rights from the database behind the login peer. SetUp
// seeds the rights tables and installs the source, the test logs in and asks through
// GetPageRightsSource, and TearDown undoes the process-wide state before the peer member is
// destroyed.
class PageRightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // zhang is in group 5, so of these three elements only right 1 is granted to that login; right
    // 3 goes to group 3 and right 2 to no group.
    server.db.Exec(R"(
      insert into g_sys_rightdetail(RightID, ElementName, RightType, WindowName) values
        (1, 'btn_check', 0, 'TradeCheckWindow'), (2, 'show_price', 1, 'TradeCheckWindow'),
        (3, 'btn_delete', 2, 'TradeCheckWindow');
      insert into g_sys_right(RightID, GroupID, KeyValue) values (1, 5, '1'), (3, 3, '1');
    )");
    BasicTools::InstallPageRights();
  }
  void TearDown() override {
    SetPageRightsSource(nullptr);
    BasicTools::ResetLoginState();
    CloseDbConnection();
    BasicTools::SetRegionSyncHook(nullptr);
  }
  static std::vector<std::pair<int, std::wstring>> Flat(const std::vector<PageRight>& rights) {
    std::vector<std::pair<int, std::wstring>> out;
    for (const auto& r : rights) out.emplace_back(r.RightType, r.ElementName);
    return out;
  }
  qvtest::LoginPeer server;
};

TEST_F(PageRightsTest, PagesSeeTheLoggedInUsersGroupsAndRights) {
  ASSERT_EQ(server.Login(L"zhang"), 0);
  PageRightsSource& rights = GetPageRightsSource();
  EXPECT_EQ(rights.GetUserGroupIds(), L"5");
  // The restricted list is not narrowed by group: all three seeded elements come back, granted or
  // not.
  EXPECT_EQ(
      Flat(rights.GetRestrictedRights("TradeCheckWindow")),
      (std::vector<std::pair<int, std::wstring>>{{0, L"btn_check"}, {1, L"show_price"}, {2, L"btn_delete"}}));
  EXPECT_EQ(Flat(rights.GetGrantedRights("TradeCheckWindow", L"5")),
            (std::vector<std::pair<int, std::wstring>>{{0, L"btn_check"}}));

  // A read that cannot reach the server raises, so the page stays closed.
  BasicTools::ResetLoginState();
  CloseDbConnection();
  server.db.Exec("drop table g_sys_rightdetail");
  EXPECT_ANY_THROW(rights.GetRestrictedRights("TradeCheckWindow"));
}

}  // namespace
