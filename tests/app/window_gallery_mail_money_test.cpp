// Mail accounts and templates, money accounts and items and the user-defined fields on
// the gallery's screen, each opened from its menu item or its opener as a new user would.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryMailMoney : public WindowGallery {
 protected:
  // The rules the window's view breaks, with its picture taken.
};

// 客  户 > 数据库营销 > 邮件模板 opens the templates as a tab: the tree beside the editor, a
// demo template shown in it when chosen, within the rules.
TEST_F(WindowGalleryMailMoney, TheTemplateTabShowsTreeAndEditorSideBySide) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_crm_database_marketing #li_m_li_email_template",
                                     "EmailTemplateWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  const element node = tab->root().find_first(L"#tr_director option[value='38802']");
  ASSERT_TRUE(node);
  EXPECT_TRUE(htmlayout::input::Click(node));
  qvview::Pump();
  std::string body;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h,
                                        "document.querySelector('#rt_content').value || "
                                        "document.querySelector('#rt_content').textContent",
                                        &body) &&
               body.find("{.客户城市.}") != std::string::npos;
      },
      kWait))
      << body;
  const win::RECT tree = ScreenRectOf(h, tab->root().find_first(L"#tr_director"));
  const win::RECT editor = ScreenRectOf(h, tab->root().find_first(L"#rt_content"));
  EXPECT_LE(tree.right, editor.left) << "tree " << tree.left << "-" << tree.right << ", editor "
                                     << editor.left;
  EXPECT_LT(editor.top, tree.bottom);
  EXPECT_GT(editor.bottom - editor.top, 200);
  for (const std::string& b : ViewRules(h, "EmailTemplateWindow-menu")) ADD_FAILURE() << b;

  // As a user types: the root clears the editors, typed text and a macro go into the body,
  // then into the subject once it had the focus.
  // `firstLine`: on the element's own text, above the nodes it holds.
  const auto clickOn = [&](const element& e, bool firstLine = false) {
    win::RECT at{};
    if (!qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, e, &at) && at.right > at.left; },
                             kWait))
      return false;
    const int x = firstLine ? at.left + 12 : (at.left + at.right) / 2;
    const int y = firstLine ? at.top + 8 : (at.top + at.bottom) / 2;
    return Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
  };
  const auto shows = [&](const char* id, const std::wstring& text) {
    return qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return GetCtrlText(tab, id) == text;
        },
        kWait);
  };
  EXPECT_TRUE(clickOn(tab->root().find_first(L"#opt_all"), true));
  EXPECT_TRUE(shows("#rt_content", L""));
  // each pointer action waits for the keys before it to have arrived: the view takes
  // keys and clicks by separate ways, and a click can overtake the keys typed before it
  EXPECT_TRUE(ClickInto(h, tab->root().find_first(L"#rt_content")));
  EXPECT_TRUE(Xdo({"type", "--delay", "20", "Hello"}));
  EXPECT_TRUE(shows("#rt_content", L"Hello")) << qv::WideToUtf8(GetCtrlText(tab, "#rt_content"));
  EXPECT_TRUE(clickOn(tab->root().find_first(L"button.tp[field='cc.CustomerName']")));
  EXPECT_TRUE(shows("#rt_content", L"Hello{.客户姓名.}")) << qv::WideToUtf8(GetCtrlText(tab, "#rt_content"));
  EXPECT_TRUE(ClickInto(h, tab->root().find_first(L"#edt_mailtitle")));
  EXPECT_TRUE(Xdo({"type", "--delay", "20", "Hi"}));
  EXPECT_TRUE(shows("#edt_mailtitle", L"Hi")) << qv::WideToUtf8(GetCtrlText(tab, "#edt_mailtitle"));
  EXPECT_TRUE(clickOn(tab->root().find_first(L"button.tp[field='cc.NickName']")));
  EXPECT_TRUE(shows("#edt_mailtitle", L"Hi{.客户网名.}"))
      << qv::WideToUtf8(GetCtrlText(tab, "#edt_mailtitle"));
  std::string seen;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "document.querySelector('#rt_content').value", &seen) &&
               seen == "Hello{.客户姓名.}";
      },
      kWait))
      << seen;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "EmailTemplateWindow-tab.png").wstring()));
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

// 设  置 > 自定义属性 as a dialog with the demo slots named, a slot's values listed.
TEST_F(WindowGalleryMailMoney, TheUserDefinedFieldsFromTheSettingsMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  bool seen = false;
  std::vector<std::string> broken;
  std::string rows;
  WhenOpen(
      "UserDefineFieldWindow",
      [&](htmlayout::CCoolWindow* w) {
        htmlayout::input::Click(w->root().find_first(L"#tree_user_defined_field option[value='101']"));
        qvview::Pump();
        qvdisplay::RunUntil(
            [&] {
              return qvdisplay::RunViewScript(
                         w->hwnd(),
                         "String(document.querySelectorAll('#option_value_list tr[rec_id]').length)",
                         &rows) &&
                     rows == "3";
            },
            kWait);
        broken = Look(w, "UserDefineFieldWindow-menu");
      },
      &seen);
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_user_defined_field")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_EQ(rows, "3");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// The catalogue window's 收支账户 page with the demo accounts, its 修改 running the
// account editor on the chosen row; and 收支项目's 新增 running the item editor.
TEST_F(WindowGalleryMailMoney, TheMoneyEditorsFromTheCataloguePages) {
  struct Case {
    int page;
    const char* editor;
    const wchar_t* button;
  } cases[] = {{3, "InOutAccountWindow", L"#btn_edit"}, {4, "InOutItemWindow", L"#btn_add"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    json::value m = json::value::make_map();
    m.set_item("value", json::value(c.page));
    CBaseWindow* list = OpenWindowByName(nullptr, nullptr, "OtherConfigWindow", &m, true, nullptr);
    ASSERT_NE(list, nullptr);
    WaitForData(list->hwnd(), list->root());
    std::filesystem::create_directories(Folder());
    const std::string listName = "OtherConfigWindow-page" + std::to_string(c.page);
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(list->hwnd(), (Folder() / (listName + ".png")).wstring()));
    for (const std::string& b : ViewRules(list->hwnd(), listName)) ADD_FAILURE() << b;
    const element row = list->root().find_first(L"#config_list tr[rec_id='38803']");
    ASSERT_TRUE(row);
    htmlayout::input::Click(row);
    bool seen = false;
    std::vector<std::string> broken;
    std::wstring name;
    WhenOpen(
        c.editor,
        [&](htmlayout::CCoolWindow* w) {
          broken = Look(w, std::string(c.editor) + "-catalogue");
          name = w->root()
                     .find_first(c.page == 3 ? L"#edt_accountname" : L"#edt_itemname")
                     .get_attribute(L"value", L"");
        },
        &seen);
    htmlayout::input::Click(list->root().find_first(c.button));
    qvview::Pump();
    EXPECT_TRUE(seen);
    EXPECT_EQ(qv::WideToUtf8(name), c.page == 3 ? "演示-现金账户" : "");
    for (const std::string& b : broken) ADD_FAILURE() << b;
    CloseAll();
  }
}

// The mail accounts as their opener shows them, 新建 running the editor.
TEST_F(WindowGalleryMailMoney, TheMailAccountsAndTheirEditor) {
  CBaseWindow* list = OpenWindowByName(nullptr, nullptr, "MailAccountWindow", nullptr, true, nullptr);
  ASSERT_NE(list, nullptr);
  WaitForData(list->hwnd(), list->root());
  // Every account of the demo data, blocked ones too.
  const std::string accounts = ServerText("SELECT COUNT(*) FROM g_cfg_mailaccount");
  std::string rows;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(
                   list->hwnd(), "String(document.querySelectorAll('#tb_list tr[rec_id]').length)", &rows) &&
               rows == accounts;
      },
      kWait))
      << rows << " of " << accounts;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(list->hwnd(), (Folder() / "MailAccountWindow-list.png").wstring()));
  for (const std::string& b : ViewRules(list->hwnd(), "MailAccountWindow-list")) ADD_FAILURE() << b;
  bool seen = false;
  std::vector<std::string> broken;
  WhenOpen(
      "MailAccountDetailWindow",
      [&](htmlayout::CCoolWindow* w) { broken = Look(w, "MailAccountDetailWindow-new"); }, &seen);
  htmlayout::input::Click(list->root().find_first(L"#btn_new"));
  qvview::Pump();
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
