// Operators and passwords on the gallery's screen, each opened from its menu item or its
// opener as a new user would: 用户管理 as a tab with the demo operators, its editor for
// a new and a demo operator, the administrator's password dialog, 用户密码修改 and
// 登录安全控制 with each of its panels.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class WindowGalleryAccounts : public WindowGallery {
 protected:
};

TEST_F(WindowGalleryAccounts, OperatorsTabItsEditorAndThePasswordDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_setting #li_m_usercontrol", "UserControlWindow");
  ASSERT_NE(tab, nullptr);
  const element list = tab->root().find_first(L"#user_list");
  const element row = list.find_first(L"tr[rec_id='38300']");
  ASSERT_TRUE(row) << "the demo salesman is listed";
  EXPECT_NE(row.text().find(L"chenxiao"), std::wstring::npos);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "UserControlWindow.png").wstring()));
  // ViewRules returns one text per broken rule, and each becomes its own failure, so one run
  // reports them all.
  for (const std::string& b : ViewRules(tab->hwnd(), "UserControlWindow")) ADD_FAILURE() << b;

  struct Step {
    const char* window;
    const wchar_t* button;
    std::string picture;
  } steps[] = {
      {"UserDetailWindow", L"#btn_new", "UserDetailWindow-new"},
      {"UserDetailWindow", L"#btn_modify", "UserDetailWindow-38300"},
      {"ModifyPasswordWindow", L"#btn_modify_password", "ModifyPasswordWindow"},
  };
  // Each pass arms a handler, presses one button of the tab and checks afterwards what the handler
  // collected. The password button works on the chosen operator, just as the edit button does.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.picture);
    // A new operator needs no selection; the other two buttons need the demo row chosen first.
    if (std::wstring(s.button) != L"#btn_new")
      htmlayout::input::Click(list.find_first(L"tr[rec_id='38300']"));
    bool seen = false;
    std::vector<std::string> broken;
    std::wstring name;
    // Must be armed before the button is pressed, because the results are read right after the
    // click and one pump.
    WhenOpen(
        s.window,
        [&](htmlayout::CCoolWindow* w) {
          broken = Look(w, s.picture);
          // A dialog without this field leaves name empty, which matters only for the edit step,
          // where it is compared.
          if (const element e = w->root().find_first(L"[field=UserName]")) name = e.get_value().to_string();
        },
        &seen);
    htmlayout::input::Click(tab->root().find_first(s.button));
    qvview::Pump();
    EXPECT_TRUE(seen);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    if (s.picture == "UserDetailWindow-38300") {
      EXPECT_EQ(name, L"chenxiao");
    }
  }

  bool seen = false;
  std::vector<std::string> broken;
  std::wstring user;
  WhenOpen(
      "UserModiPasswordWindow",
      [&](htmlayout::CCoolWindow* w) {
        broken = Look(w, "UserModiPasswordWindow");
        user = w->root().find_first(L"#edt_username").get_value().to_string();
      },
      &seen);
  const element item = main->root().find_first(L"#li_setting #li_m_usermodipassword");
  ASSERT_TRUE(item);
  // The menu click counts as successful once the handler has set seen, so the predicate ties the
  // item to the dialog it opens.
  EXPECT_TRUE(ClickMenuItem(main->hwnd(), main->root().find_first(L"#li_setting"), item, [&] { return seen; }));
  EXPECT_EQ(user, L"admin");
  for (const std::string& b : broken) ADD_FAILURE() << b;

  // 登录安全控制: each panel in turn, the demo rows shown.
  seen = false;
  broken.clear();
  std::vector<std::wstring> shown;
  WhenOpen(
      "LoginControlWindow",
      [&](htmlayout::CCoolWindow* w) {
        // Each panel is shown and pumped before it is looked at, and its name is put before the
        // broken rules so a failure tells which panel it came from.
        for (const wchar_t* panel : {L"ip_whitelist", L"user_whitelist", L"login_ip_log", L"admin_log"}) {
          htmlayout::input::Click(w->root().find_first(std::wstring(L"[panel=") + panel + L"]"));
          qvview::Pump();
          for (const std::string& b : Look(w, "LoginControlWindow-" + qv::WideToUtf8(panel)))
            broken.push_back(qv::WideToUtf8(panel) + ": " + b);
        }
        // Copied as text while the dialog is open, in the order the indexes below rely on:
        // addresses, users, login log, administrator log.
        for (const wchar_t* list : {L"#ip_list", L"#user_list", L"#login_ip_log", L"#admin_log"})
          shown.push_back(w->root().find_first(list).text());
      },
      &seen);
  const element safe = main->root().find_first(L"#li_setting #li_m_safe_login_setting");
  ASSERT_TRUE(safe);
  EXPECT_TRUE(ClickMenuItem(main->hwnd(), main->root().find_first(L"#li_setting"), safe, [&] { return seen; }));
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // Stops here if the handler never ran, since the lines below index four entries.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NE(shown[0].find(L"192.168.1.0-192.168.1.255"), std::wstring::npos);
  EXPECT_NE(shown[1].find(L"zhangmin"), std::wstring::npos);
  EXPECT_NE(shown[2].find(L"10.0.0.5"), std::wstring::npos);
  EXPECT_NE(shown[3].find(L"添加IP白名单"), std::wstring::npos);
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
