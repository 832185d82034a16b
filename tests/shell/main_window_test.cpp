// The main window: menu items by their kind and the user's rights, tabs, restore,
// logout back to the login window, exit, and the tray icon.
#include "app/base/embedded_window.h"
#include "app/core/gui_task.h"
#include "app/framework/view.h"
#include "app/registry/main_window_param.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/user_rights.h"
#include "tests/shell/main_fixture.h"

using htmlayout::dom::element;

namespace {

class MainWindowTest : public qvtest::MainWindowFixture {
 protected:
  // Logs in as zhang (group 5) on a server whose rights cannot be read.
  void RunWithoutRights();
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Two restricted menu items; group 5 (zhang) is granted the first only.
    server->db.Exec(R"(
      insert into g_sys_rightdetail(RightID, ElementName, RightType, WindowName) values
        (1, 'li_m_cargosetting', 0, 'main'), (2, 'li_m_shop_authorize', 0, 'main'),
        (3, 'li_m_stock_sync_setting', 0, 'main');
      insert into g_sys_right(RightID, GroupID, KeyValue) values(1, 5, '1'), (2, 3, '1'), (3, 3, '1');
    )");
    for (const char* name : {"CargoSettingWindow", "ShopAuthorizeWindow", "StockSynSettingWindow",
                             "PurchaseAutoWindow", "TradeQueryWindow", "TransferCheckWindow"})
      standIns.Register(name, 1);
  }
};

int LogoutHookCalls = 0;
bool ConnectedAtHook = false;
void CountLogout() {
  ++LogoutHookCalls;
  ConnectedAtHook = MainServerSession().is_connected();
}

// The login opens the main window with its welcome tab; opened by name, it has none.
TEST_F(MainWindowTest, OnlyTheLoginOpensTheWelcomeTab) {
  standIns.Register("WelcomeWindow", 1);
  ASSERT_EQ(server->Login(L"zhang"), 0);
  for (bool atLogin : {true, false}) {
    SCOPED_TRACE(atLogin);
    standIns.ClearRuns();
    OpenWindowByName(nullptr, nullptr, "main", atLogin ? const_cast<char*>(kMainWindowAtLogin) : nullptr, true,
                     nullptr);
    CMainWindow* main = CMainWindow::Instance();
    ASSERT_NE(main, nullptr);
    DrainGuiTasks();
    win::PumpUntilIdle();
    element strip = qvtest::Find(main, L"#tab_strip");
    ASSERT_EQ(strip.children_count(), atLogin ? 1u : 0u);
    if (atLogin) {
      EXPECT_EQ(qvtest::Find(main, L"#tab_strip [panel=\"WelcomeWindow\"] .tab_caption").text(), L"欢迎");
      EXPECT_TRUE(strip.child(0).has_attribute(L"selected"));
    }
    win::DestroyWindow(main->hwnd());
    win::PumpUntilIdle();
  }
}

TEST_F(MainWindowTest, MenuItemsOpenTabsDialogsAndFreeWindows) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  element strip = qvtest::Find(main, L"#tab_strip");

  struct Case {
    const wchar_t* item;
    const char* target;
    bool modal;
    bool tab;
  } cases[] = {
      {L"li_m_tradesearch", "TradeQueryWindow", false, true},
      {L"li_m_cargosetting", "CargoSettingWindow", false, true},
      {L"li_m_purchaseauto", "PurchaseAutoWindow", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    standIns.ClearRuns();
    ASSERT_TRUE(ClickMenuItem(main, c.item));
    auto runs = standIns.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, c.target);
    EXPECT_EQ(runs[0].modal, c.modal);
    EXPECT_EQ(runs[0].param, nullptr);
    if (c.modal) {
      EXPECT_EQ(runs[0].parent, main->hwnd());
    } else {
      // A tab's window lives in a panel inside the main window.
      EXPECT_EQ(win::GetParent(runs[0].parent), main->hwnd());
    }
    if (c.tab) {
      element tab = strip.find_first(L"[panel=\"" + std::wstring(c.target, c.target + strlen(c.target)) + L"\"]");
      ASSERT_TRUE(tab);
      EXPECT_TRUE(tab.has_attribute(L"selected"));
    }
  }
  EXPECT_EQ(qvtest::Find(main, L"#tab_strip [panel=\"TradeQueryWindow\"] .tab_caption").text(), L"订单查询 F6");

  // Clicking an open tab's item again selects its tab and makes nothing new.
  standIns.ClearRuns();
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_tradesearch"));
  EXPECT_TRUE(standIns.Runs().empty());
  EXPECT_EQ(strip.children_count(), 2u);
  EXPECT_TRUE(strip.find_first(L"[panel=\"TradeQueryWindow\"]").has_attribute(L"selected"));
  EXPECT_FALSE(strip.find_first(L"[panel=\"CargoSettingWindow\"]").has_attribute(L"selected"));

  // A tab whose window closed itself is opened anew, not shown empty.
  win::DestroyWindow(FindOpenWindow("CargoSettingWindow", false)->hwnd());
  standIns.ClearRuns();
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_cargosetting"));
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(strip.children_count(), 2u);
  EXPECT_EQ(qvtest::Find(main, L"#tab_panels").children_count(), 2u);
  EXPECT_TRUE(strip.find_first(L"[panel=\"CargoSettingWindow\"]").has_attribute(L"selected"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_tradesearch"));

  // "modeless": a free window owned by the main window, not a tab.
  element item = qvtest::Find(main, L"#li_m_tradesearch");
  item.set_attribute(L"dlg", L"modeless");
  item.set_attribute(L"target", L"TransferCheckWindow");
  standIns.ClearRuns();
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_tradesearch"));
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_FALSE(standIns.Runs()[0].modal);
  EXPECT_EQ(standIns.Runs()[0].parent, main->hwnd());
  EXPECT_NE(FindOpenWindow("TransferCheckWindow", false), nullptr);
  EXPECT_EQ(strip.children_count(), 2u);

  // A name nobody registered opens nothing and leaves no empty tab behind.
  boxes.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  EXPECT_FALSE(CMainWindow::OpenTab("NoSuchWindow", main, L"x", L"x"));
  EXPECT_EQ(strip.children_count(), 2u);
}

// The distributor logins' windows, opened by a user who is no distributor: the refusal
// is told over the main window and nothing opens, neither a tab nor a dialog.
TEST_F(MainWindowTest, ADistributorsWindowRefusedToAnotherLoginOpensNothing) {
  server->db.Exec("alter table g_sys_userlist add column bDistribute integer default 0");
  server->db.Exec("alter table g_sys_userlist add column DistributorID integer default 0");
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  element strip = qvtest::Find(main, L"#tab_strip"), panels = qvtest::Find(main, L"#tab_panels");
  const unsigned tabs = strip.children_count(), shown = panels.children_count();
  const struct {
    const char* name;
    const wchar_t* refusal;
  } cases[] = {
      {"DistriPriceSearchWindow", L"当前登录账号不是分销商账号！"},
      {"DistributorNewTradeWindow", L"当前登录账号不是分销商账号，不能建立分销订单"},
      {"DistributorTradeQueryWindow", L"当前登录账号不是分销商账号，不能查看分销订单"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.ExpectMessageBox(win::IDOK).Text(c.refusal).Owner(main->hwnd());
    EXPECT_FALSE(CMainWindow::OpenTab(c.name, main, qv::Utf8ToWide(c.name), L"分销"));
    EXPECT_EQ(strip.children_count(), tabs);
    EXPECT_EQ(panels.children_count(), shown);
    EXPECT_EQ(FindOpenWindow(c.name, false), nullptr);
    boxes.ExpectMessageBox(win::IDOK).Text(c.refusal).Owner(main->hwnd());
    EXPECT_EQ(RunWindowModalByName(c.name, main->hwnd(), nullptr, nullptr), 2);
  }
  EXPECT_EQ(boxes.PendingSteps(), 0u);
}

TEST_F(MainWindowTest, ForbiddenItemsAreHiddenAndRefusedEvenWhenPosted) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(qvtest::Find(main, L"#li_m_cargosetting").get_style_attribute(L"display") != L"none");
  EXPECT_EQ(qvtest::Find(main, L"#li_m_shop_authorize").get_style_attribute(L"display"), L"none");
  EXPECT_EQ(qvtest::Find(main, L"#li_m_stock_sync_setting").get_style_attribute(L"display"), L"none");
  EXPECT_FALSE(ClickMenuItem(main, L"li_m_shop_authorize"));

  // Another window (the to-do board) posts clicks with the item as source.
  for (const wchar_t* id : {L"li_m_shop_authorize", L"li_m_stock_sync_setting"}) {
    element item = qvtest::Find(main, (std::wstring(L"#") + id).c_str());
    item.post_event(htmlayout::MENU_ITEM_CLICK, 0, item);
  }
  qvview::Pump();
  EXPECT_TRUE(standIns.Runs().empty());

  element granted = qvtest::Find(main, L"#li_m_cargosetting");
  granted.post_event(htmlayout::MENU_ITEM_CLICK, 0, granted);
  qvview::Pump();
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(standIns.Runs()[0].name, "CargoSettingWindow");
}

TEST_F(MainWindowTest, AdministratorSeesEveryItem) {
  CMainWindow* main = LoginAndOpenMain(L"admin");
  ASSERT_NE(main, nullptr);
  for (const element& item : main->root().select_all(L"li[target]:not(.temp)"))
    EXPECT_NE(item.get_style_attribute(L"display"), L"none") << qv::WideToUtf8(item.get_attribute(L"id", L""));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stock_sync_setting"));
  EXPECT_EQ(standIns.Runs().size(), 1u);
}

TEST_F(MainWindowTest, ReviewItemOpensTheReviewDeskAsATab) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  standIns.Register("TradeCheckWindow", 1);
  element item = qvtest::Find(main, L"#li_m_tradechk");
  ASSERT_TRUE(item);
  EXPECT_EQ(item.get_attribute(L"accesskey", L""), L"!F2");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_tradechk"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "TradeCheckWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(qvtest::Find(main, L"#tab_strip").find_first(L"[panel=\"TradeCheckWindow\"]"));
}

TEST_F(MainWindowTest, RestoreFramesTheActiveTabsWindow) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(CMainWindow::OpenTab("TradeQueryWindow", main, L"t1", L"订单查询"));
  ASSERT_TRUE(CMainWindow::OpenTab("CargoSettingWindow", main, L"t2", L"货位设置"));
  ASSERT_TRUE(CMainWindow::OpenTab("TradeQueryWindow", main, L"t1", L"订单查询"));
  auto* first = dynamic_cast<CEmbeddedWindow*>(main->ActiveTabWindow());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FindOpenWindow("t1", false), first);
  EXPECT_FALSE(first->IsFramed());
  ASSERT_TRUE(htmlayout::input::Click(qvtest::Find(main, L"#btn_restore")));
  EXPECT_TRUE(first->IsFramed());
  auto* second = dynamic_cast<CEmbeddedWindow*>(FindOpenWindow("t2", false));
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsFramed());
}

// A window class that runs as a framed dialog on its own (popup, caption, sizing
// frame), as some of the menu's targets do.
class CPopupStyledWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"PopupStyledWindow", "CPopupStyledWindow", L"common/sample.html",
                                           L"弹出样式", 1000, 600, 0x90CF0000, 0x90CF0000, 0};
    return r;
  }
};

// Where the widget of a tab is in the main window's client area.
win::RECT WidgetRect(CMainWindow* main, const std::wstring& tabId) {
  element widget = qvtest::Find(main, (L"#tab_panels > [name=\"" + tabId + L"\"] widget").c_str());
  htmlayout::Rect r = widget.get_box(htmlayout::CONTENT_BOX, htmlayout::VIEW_COORDS);
  return win::RECT{r.left, r.top, r.right, r.bottom};
}

// Where the window is in the main window's client area.
win::RECT PlacedRect(CMainWindow* main, win::HWND h) {
  win::RECT rc{};
  win::GetClientRect(h, &rc);
  win::MapWindowPoints(h, main->hwnd(), reinterpret_cast<win::POINT*>(&rc), 2);
  return rc;
}

TEST_F(MainWindowTest, TabWindowsLiveInTheirPanelsAndGoWithTheirTabs) {
  RegisterWindowCreator("PopupStyledWindow", CPopupStyledWindow::Registration(),
                        &StandardWindowCreator<CPopupStyledWindow>, typeid(CPopupStyledWindow));
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(CMainWindow::OpenTab("TradeQueryWindow", main, L"t1", L"订单查询"));
  ASSERT_TRUE(CMainWindow::OpenTab("PopupStyledWindow", main, L"t2", L"弹出样式"));
  qvview::Pump();
  element strip = qvtest::Find(main, L"#tab_strip"), panels = qvtest::Find(main, L"#tab_panels");
  win::HWND trade = FindOpenWindow("t1", false)->hwnd(), popup = FindOpenWindow("t2", false)->hwnd();

  // a child inside the main window, whatever style its class has on its own
  auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(popup, win::GWL_STYLE));
  EXPECT_TRUE(style & win::WS_CHILD);
  EXPECT_FALSE(style & win::WS_POPUP);
  EXPECT_EQ(win::GetAncestor(popup, win::GA_ROOT), main->hwnd());

  // at its panel's place and size; only the selected tab's window is shown
  win::RECT box = WidgetRect(main, L"t2");
  EXPECT_GT(box.bottom - box.top, 0);
  EXPECT_EQ(PlacedRect(main, popup), box);
  EXPECT_TRUE(win::IsWindowVisible(popup));
  EXPECT_FALSE(win::IsWindowVisible(trade));

  // switching tabs shows the other one, at the same place
  ASSERT_TRUE(htmlayout::input::Click(strip.find_first(L"[panel=\"t1\"]")));
  qvview::Pump();
  EXPECT_TRUE(win::IsWindowVisible(trade));
  EXPECT_FALSE(win::IsWindowVisible(popup));
  EXPECT_EQ(PlacedRect(main, trade), WidgetRect(main, L"t1"));

  // the widget's box moves (as the view reports it when the window is resized): the
  // window in the tab follows
  element widget = qvtest::Find(main, L"#tab_panels > [name=\"t1\"] widget");
  widget.set_location(htmlayout::Rect{0, 60, 700, 460});
  qvview::Pump();
  EXPECT_EQ(PlacedRect(main, trade), (win::RECT{0, 60, 700, 460}));

  // closing the tab closes its window; the other tab is selected
  ASSERT_TRUE(htmlayout::input::Click(strip.find_first(L"[panel=\"t1\"] .tab_close")));
  qvview::Pump();
  EXPECT_FALSE(win::IsWindow(trade));
  EXPECT_FALSE(strip.find_first(L"[panel=\"t1\"]"));
  EXPECT_EQ(panels.children_count(), 1u);
  EXPECT_TRUE(strip.find_first(L"[panel=\"t2\"]").has_attribute(L"selected"));
  EXPECT_TRUE(win::IsWindowVisible(popup));

  // a window closing by itself takes its tab along
  win::PostMessageW(popup, win::WM_CLOSE, 0, 0);
  win::PumpUntilIdle();
  qvview::Pump();
  EXPECT_FALSE(win::IsWindow(popup));
  EXPECT_EQ(strip.children_count(), 0u);
  EXPECT_EQ(panels.children_count(), 0u);
  EXPECT_EQ(main->ActiveTabWindow(), nullptr);
  UnregisterWindowCreatorForTest("PopupStyledWindow");
}

// A tab whose window refuses to close keeps both.
class CStubbornWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"StubbornWindow", "CStubbornWindow", L"common/sample.html", L"未保存",
                                           800, 600, 0x12000000, 0x52000000, 0};
    return r;
  }
  bool CanClose() override { return false; }
};

TEST_F(MainWindowTest, TabOfAWindowThatRefusesToCloseStays) {
  RegisterWindowCreator("StubbornWindow", CStubbornWindow::Registration(), &StandardWindowCreator<CStubbornWindow>,
                        typeid(CStubbornWindow));
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(CMainWindow::OpenTab("StubbornWindow", main, L"s", L"未保存"));
  element tab = qvtest::Find(main, L"#tab_strip > [panel=\"s\"]");
  EXPECT_FALSE(main->CloseTab(tab));
  qvview::Pump();
  EXPECT_TRUE(tab.is_connected());
  EXPECT_NE(main->ActiveTabWindow(), nullptr);
  UnregisterWindowCreatorForTest("StubbornWindow");
}

TEST_F(MainWindowTest, LogoutLeavesACleanSlateAndTheLoginWindow) {
  LogoutHookCalls = 0;
  RegisterLogoutHook(&CountLogout);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(CMainWindow::OpenTab("TradeQueryWindow", main, L"t1", L"订单查询"));
  ASSERT_EQ(BasicTools::GetCurrentUserId(), 7);
  ASSERT_EQ(win::RecordingTray().Shown().size(), 1u);

  ASSERT_TRUE(htmlayout::input::Click(qvtest::Find(main, L"#btn_logout")));
  win::PumpUntilIdle();
  UnregisterLogoutHook(&CountLogout);

  EXPECT_EQ(LogoutHookCalls, 1);
  EXPECT_TRUE(ConnectedAtHook);  // hooks still reach the server
  EXPECT_FALSE(MainServerSession().is_connected());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
  EXPECT_EQ(BasicTools::GetUserGroupIds(), L"");
  EXPECT_EQ(CMainWindow::Instance(), nullptr);
  EXPECT_EQ(FindOpenWindow("main", false), nullptr);
  EXPECT_EQ(FindOpenWindow("t1", false), nullptr);
  EXPECT_NE(FindOpenWindow("LoginWindow", false), nullptr);
  EXPECT_TRUE(win::RecordingTray().Shown().empty());
  // Logging off is no exit.
  EXPECT_FALSE(win::IsQuitPending());
  // The peer saw the connection end.
  EXPECT_TRUE(server->peer->WaitEnded(0));
}

TEST_F(MainWindowTest, ExitEndsTheProgramWithZero) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(htmlayout::input::Click(qvtest::Find(main, L"#btn_exit")));
  int code = -1;
  EXPECT_TRUE(win::IsQuitPending(&code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(CMainWindow::Instance(), nullptr);
  EXPECT_EQ(FindOpenWindow("LoginWindow", false), nullptr);
}

TEST_F(MainWindowTest, TrayIconIsAddedRemovedAndAddedAgainWhenThePanelRestarts) {
  win::RecordingTrayService& tray = win::RecordingTray();
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(tray.Shown().size(), 1u);
  EXPECT_EQ(tray.Shown()[0].hwnd, main->hwnd());

  // The panel restarted: its icons are gone until the program adds them again.
  tray.PanelRestarted();
  win::SendMessageW(main->hwnd(), win::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  ASSERT_EQ(tray.Shown().size(), 1u);

  win::HWND h = main->hwnd();
  win::DestroyWindow(h);
  EXPECT_TRUE(tray.Shown().empty());
  auto calls = tray.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].action, win::NIM_ADD);
  EXPECT_EQ(calls[1].action, win::NIM_ADD);
  EXPECT_EQ(calls[2].action, win::NIM_DELETE);
  for (const auto& c : calls) {
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.data.hwnd, h);
  }
}

// Where the desktop offers no tray the icon is not reported as shown, and the main
// window works without it.
TEST_F(MainWindowTest, WithoutATrayTheIconIsNotReportedShown) {
  win::TrayService* recording = win::SetTrayService(nullptr);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(GetSystemTray().IsShown());
  EXPECT_FALSE(GetSystemTray().Readd());
  EXPECT_EQ(win::Shell_NotifyIconW(win::NIM_ADD, win::NotifyIconData{main->hwnd(), 9, 0, L"x"}), 0);
  EXPECT_TRUE(win::RecordingTray().Calls().empty());
  win::DestroyWindow(main->hwnd());
  win::SetTrayService(recording);
}

}  // namespace

namespace {

// Without the rights table no menu decision can be made: the user is told and the
// program ends, instead of a menu that shows everything.
TEST_F(MainWindowTest, RightsThatCannotBeLoadedEndTheRun) {
  server->db.Exec("drop table g_sys_rightdetail");
  RunWithoutRights();
}

// The granted rights are read with the user's groups bound: the message names the
// failure, never the statement or its values.
TEST_F(MainWindowTest, RightsMessageCarriesNoBoundValue) {
  server->db.Exec("drop table g_sys_right");
  RunWithoutRights();
  for (const auto& box : boxes.Boxes()) {
    EXPECT_EQ(box.text.find(L"with :"), std::wstring::npos) << qv::WideToUtf8(box.text);
    EXPECT_EQ(box.text.find(L"FIND_IN_SET"), std::wstring::npos) << qv::WideToUtf8(box.text);
    EXPECT_EQ(box.text.find(L"\"5\""), std::wstring::npos) << qv::WideToUtf8(box.text);
  }
}

void MainWindowTest::RunWithoutRights() {
  boxes.ExpectMessageBox(win::IDOK);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.rfind(L"网络异常,获得权限数据失败,请重新登录!", 0), 0u);
  EXPECT_EQ(shown[0].owner, main->hwnd());
  int code = -1;
  EXPECT_TRUE(win::IsQuitPending(&code));
  EXPECT_EQ(code, 0);
  // A click posted meanwhile opens nothing either.
  element item = qvtest::Find(main, L"#li_m_cargosetting");
  item.post_event(htmlayout::MENU_ITEM_CLICK, 0, item);
  qvview::Pump();
  EXPECT_TRUE(standIns.Runs().empty());
}

}  // namespace

namespace {

// A dialog item with a page hands it over as {value: page}; others get no parameter.
TEST_F(MainWindowTest, MenuItemsWithAPageHandItToTheirDialog) {
  CMainWindow* main = LoginAndOpenMain(L"admin");
  ASSERT_NE(main, nullptr);
  int page = -1;
  bool withoutParam = false;
  standIns.Register("OtherConfigWindow", 2, [&](const qvtest::StandInRun&, void* param) {
    const auto* m = static_cast<const json::value*>(param);
    page = m && m->is_map() ? m->get_item("value").get(0) : -2;
  });
  standIns.Register("SysConfigWindow", 2, [&](const qvtest::StandInRun&, void* param) { withoutParam = param == nullptr; });
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_member_level"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_sysconfig"));
  EXPECT_EQ(page, 16);
  EXPECT_TRUE(withoutParam);
}

}  // namespace
