// Members on the gallery's screen as a new user reaches them: 客户 > 会员管理 with the
// demo members and their log, its editor from 新建 and 修改, 客户 > 会员等级 with the
// level editor, and the buyer blacklist as the system settings open it.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryCrmMembers : public WindowGallery {
 protected:
  // Takes any window, since the test uses it on the main window's menu; the id in the message
  // tells which item was missing.
  static void Item(CBaseWindow* w, const wchar_t* id) {
    const element e = w->root().find_first(id);
    ASSERT_TRUE(e) << qv::WideToUtf8(id);
    e.send_event(htmlayout::MENU_ITEM_CLICK, 0, e);
    qvview::Pump();
  }
};

TEST_F(WindowGalleryCrmMembers, MembersLevelsEditorAndBlacklist) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_m_customer_member", "CrmCustomerMemberWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  // The demo member that the log and the 修改 editor below both rely on; without it the test stops
  // here.
  element row = tab->root().find_first(L"#customer_list tr[rec_id='33540']");
  ASSERT_TRUE(row);
  EXPECT_NE(row.text().find(L"HY20260040"), std::wstring::npos);
  EXPECT_NE(row.text().find(L"金卡会员"), std::wstring::npos);
  ClickAt(h, row);
  // Clicking the row brings up that member's log, which may arrive later, so the text is polled
  // while messages are pumped. The snapshot is taken only after this, to show the filled log.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        return tab->root().find_first(L"#member_log").text().find(L"手工新建会员") != std::wstring::npos;
      },
      kWait));
  WaitForData(h, tab->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "CrmCustomerMemberWindow-log.png").wstring()));

  // A new member has no number yet: the field holds a text saying that it is generated on saving.
  SeeDialog("CrmCustomerMemberDetailWindow", "CrmCustomerMemberDetailWindow-new",
            [&] { ClickAt(h, tab->root().find_first(L"#btn_new")); },
            [](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#edit_memberno"), L"保存时生成"); });
  // No row is clicked again here, so this depends on 33540 still being selected after the 新建
  // editor has closed.
  SeeDialog("CrmCustomerMemberDetailWindow", "CrmCustomerMemberDetailWindow-modify",
            [&] { ClickAt(h, tab->root().find_first(L"#btn_mod")); },
            [](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(GetCtrlText(w, "#edit_memberno"), L"HY20260040");
              // The apostrophe in the name must reach the field unchanged, neither doubled nor
              // escaped.
              EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"O'Neil");
            });

  // 会员等级 from the menu: the catalogue page, then its editor on the first level.
  SeeDialog("OtherConfigWindow", "OtherConfigWindow-member-level", [&] { Item(main, L"#li_m_member_level"); },
            [&](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"会员等级");
              const element level = w->root().find_first(L"#config_list tr[rec_id='33501']");
              // Inside the callback a failed ASSERT leaves only the callback, not the whole test.
              ASSERT_TRUE(level);
              ClickAt(w->hwnd(), level);
              qvview::Pump();
              // Nested in the outer check because the level editor is opened from the catalogue,
              // which must still be open for its button to be clicked.
              SeeDialog("MemberLevelWindows", "MemberLevelWindows-edit",
                        [&] { ClickAt(w->hwnd(), w->root().find_first(L"#btn_edit")); },
                        [](htmlayout::CCoolWindow* e) {
                          EXPECT_EQ(GetCtrlText(e, "[field='LevelName']"), L"金卡会员");
                        });
            });

  SeeDialog("BlacklistConfigWindow", "BlacklistConfigWindow", [&] {
    // A modal run returns only once its window has closed, so the check is passed as a callback
    // instead of following this call.
    RunWindowModalByName("BlacklistConfigWindow", main->hwnd(), nullptr, nullptr);
  }, [](htmlayout::CCoolWindow* w) {
    EXPECT_NE(w->root().find_first(L"#black_list").text().find(L"blacklist_import_001"), std::wstring::npos);
  });
}

}  // namespace
}  // namespace qvgallery
