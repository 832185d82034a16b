// A registered window shown in a tab of a host window through a "wnd" widget,
// maximized in its panel and restored to a framed window.
#include "app/base/embedded_window.h"

#include <gtest/gtest.h>

#include "app/base/cool_panel.h"
#include "app/host/ax_host.h"
#include "app/registry/window_classes.h"
#include "base_window_fixture.h"

using htmlayout::dom::element;

namespace {

const char* kHostPage = R"(<html><body>
<div id="tabs"><span id="tab_sys" maxed="true">▭</span></div>
<widget id="w1" type="wnd" wnd_class="QvTabWindow" sys_menu="#tab_sys"></widget>
<widget id="w2" type="WND" wnd_class="QvTabWindow"></widget>
<widget id="w3" type="wnd" wnd_class=""></widget>
<widget id="w4" type="wnd" wnd_class="QvNoSuchWindow"></widget>
<widget id="w5" type="wnd" wnd_class="QvTabWindow" wnd_name="second_tab"></widget>
<widget id="web" type="activex" classid="Shell.Explorer"><param name="Location" value="https://example.com"></widget>
</body></html>)";

class CHostWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "QvHostWindow", "CHostWindow", L"test/host.html", L"主窗口", 800, 600, 0x13CF0000, 0x13CF0000, 0};
    return r;
  }
};
QV_REGISTER_WINDOW(CHostWindow);

class CTabWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"QvTabWindow", "CTabWindow", L"test/tab.html", L"订单", 800,
                                           600,           0x12000000,   0x52000000,       0};
    return r;
  }
};
QV_REGISTER_WINDOW(CTabWindow);

class EmbeddedWindow : public qvtest::BaseWindowTest {
 protected:
  void SetUp() override {
    BaseWindowTest::SetUp();
    ServePages({{L"test/host.html", kHostPage}, {L"test/tab.html", "<html><body><p>tab</p></body></html>"}});
    // The widget of an unknown window tells the user, over the host.
    boxes.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
    host =
        dynamic_cast<CHostWindow*>(OpenWindowByName(nullptr, "main", "QvHostWindow", nullptr, true, nullptr));
    ASSERT_TRUE(host);
    ASSERT_EQ(boxes.PendingSteps(), 0u);
    EXPECT_EQ(boxes.Boxes().at(0).owner, host->hwnd());
  }
  // The control the window made for a widget when the page was loaded.
  win::HWND CreateControl(const wchar_t* sel) { return host->GetControlWindow(host->root().find_first(sel)); }
  static win::DWORD Style(win::HWND h) {
    return static_cast<win::DWORD>(win::GetWindowLongPtrW(h, win::GWL_STYLE));
  }
  element SysMenu() { return host->root().find_first(L"#tab_sys"); }

  qvtest::ScriptedResponder boxes;
  CHostWindow* host = nullptr;
};

TEST_F(EmbeddedWindow, WidgetsOpenRegisteredWindowsInPanels) {
  win::HWND panel = CreateControl(L"#w1");
  ASSERT_TRUE(panel);
  EXPECT_EQ(host->GetControlWindow(host->root().find_first(L"#w1")), panel);
  EXPECT_TRUE(win::IsChild(host->hwnd(), panel));
  auto* tab = dynamic_cast<CTabWindow*>(GetPanelWindow(panel));
  ASSERT_TRUE(tab);
  EXPECT_EQ(win::GetParent(tab->hwnd()), panel);
  EXPECT_TRUE(Style(tab->hwnd()) & win::WS_CHILD);
  EXPECT_EQ(FindOpenWindow("QvTabWindow", false), tab);  // opened under its registry name

  // the same class without a key shows the open window; a key opens another one
  win::HWND panel2 = CreateControl(L"#w2");
  ASSERT_TRUE(panel2);
  EXPECT_EQ(GetPanelWindow(panel2), tab);
  win::HWND panel5 = CreateControl(L"#w5");
  ASSERT_TRUE(panel5);
  EXPECT_NE(GetPanelWindow(panel5), tab);
  EXPECT_TRUE(FindOpenWindow("second_tab", false));

  // an empty class or an unknown name leaves the widget empty
  EXPECT_EQ(CreateControl(L"#w3"), nullptr);
  EXPECT_EQ(CreateControl(L"#w4"), nullptr);

  // the panel keeps the window at its own size
  win::MoveWindow(panel, 10, 20, 640, 380, 1);
  win::RECT rc;
  win::GetWindowRect(tab->hwnd(), &rc);
  EXPECT_EQ(rc.right - rc.left, 640);
  EXPECT_EQ(rc.bottom - rc.top, 380);

  // the panel goes with the host and takes the tab window with it
  win::HWND tabHwnd = tab->hwnd();
  win::DestroyWindow(host->hwnd());
  EXPECT_FALSE(win::IsWindow(panel));
  EXPECT_FALSE(win::IsWindow(tabHwnd));
  EXPECT_EQ(FindOpenWindow("QvTabWindow", false), nullptr);
}

TEST_F(EmbeddedWindow, MinimizeFramesAndMaximizeFillsThePanel) {
  win::HWND panel = CreateControl(L"#w1");
  ASSERT_TRUE(panel);
  win::MoveWindow(panel, 0, 0, 700, 500, 1);
  auto* tab = dynamic_cast<CTabWindow*>(GetPanelWindow(panel));
  ASSERT_TRUE(tab);
  EXPECT_FALSE(tab->IsFramed());
  EXPECT_EQ(tab->TabSysMenuElement(), SysMenu());
  const win::DWORD maximizedStyle = Style(tab->hwnd());

  // minimizing a maximized tab window turns it into a framed window in its panel
  win::SendMessageW(tab->hwnd(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
  win::PumpUntilIdle();
  EXPECT_TRUE(tab->IsFramed());
  EXPECT_EQ(Style(tab->hwnd()) & (win::WS_CAPTION | win::WS_THICKFRAME | win::WS_MINIMIZE),
            win::WS_CAPTION | win::WS_THICKFRAME);
  EXPECT_FALSE(SysMenu().has_attribute(L"maxed"));
  EXPECT_FALSE(tab->Restore());  // already framed

  win::MoveWindow(tab->hwnd(), 30, 30, 200, 100, 1);
  win::SendMessageW(tab->hwnd(), win::WM_SYSCOMMAND, win::SC_MAXIMIZE, 0);
  win::PumpUntilIdle();
  EXPECT_FALSE(tab->IsFramed());
  EXPECT_EQ(SysMenu().get_attribute(L"maxed", L""), L"true");
  EXPECT_EQ(Style(tab->hwnd()) & (win::WS_CAPTION | win::WS_THICKFRAME),
            maximizedStyle & (win::WS_CAPTION | win::WS_THICKFRAME));
  win::RECT rc;
  win::GetWindowRect(tab->hwnd(), &rc);
  EXPECT_EQ(rc.right - rc.left, 700);
  EXPECT_EQ(rc.bottom - rc.top, 500);

  // the main window's restore button
  EXPECT_TRUE(tab->Restore());
  EXPECT_TRUE(tab->IsFramed());
  EXPECT_FALSE(SysMenu().has_attribute(L"maxed"));
  tab->Maximize();
  EXPECT_FALSE(tab->IsFramed());
  EXPECT_EQ(SysMenu().get_attribute(L"maxed", L""), L"true");
}

TEST_F(EmbeddedWindow, TabWithoutSysMenuStillSwitches) {
  win::HWND panel = CreateControl(L"#w5");
  auto* tab = dynamic_cast<CTabWindow*>(GetPanelWindow(panel));
  ASSERT_TRUE(tab);
  EXPECT_FALSE(tab->TabSysMenuElement());
  EXPECT_TRUE(tab->Restore());
  tab->Maximize();
  EXPECT_FALSE(tab->IsFramed());
  EXPECT_EQ(SysMenu().get_attribute(L"maxed", L""), L"true");  // untouched
}

TEST_F(EmbeddedWindow, ActiveXWidgetGetsAnEmptyHost) {
  win::HWND ax = CreateControl(L"#web");
  ASSERT_TRUE(ax);
  EXPECT_EQ(host->GetControlWindow(host->root().find_first(L"#web")), ax);
  EXPECT_EQ(host->QueryActiveXControl("#web", "IWebBrowser2"), nullptr);
  EXPECT_EQ(host->QueryActiveXControl("#nothing", "IWebBrowser2"), nullptr);
}

}  // namespace
