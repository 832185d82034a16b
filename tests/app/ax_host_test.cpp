/*
 * Checks the window that stands in for an ActiveX control on a page and the opener for web
 * addresses. A widget's param children become a map, the widget gets a child window of the frame,
 * and as no control is ever created in it, requests for one must fail in a defined way. The host
 * class has to be registered before such a window can be made. The address test needs no window
 * and swaps the process-wide opener for a recording one.
 */
#include "app/host/ax_host.h"

#include <gtest/gtest.h>

#include "platform/win/shell.h"
#include "support/win_fixture.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

class AxHost : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    ASSERT_TRUE(RegisterAxHostClass());
    cls = std::make_unique<qvtest::ScriptedWindowClass>();
    frame = cls->Create(nullptr, win::WS_POPUP | win::WS_VISIBLE);
    // Of these four params only the first is usable: the others lack a value, have an empty name,
    // or sit inside a div rather than directly under the widget.
    doc.LoadHtml(R"(<body><widget id="web" type="activex" classid="Shell.Explorer">
<param name="Location" value="https://example.com/a"><param name="novalue"><param name="" value="x">
<div><param name="deep" value="1"></div></widget></body>)");
  }
  void TearDown() override {
    cls.reset();
    UnregisterAxHostClass();
    WinTest::TearDown();
  }
  std::unique_ptr<qvtest::ScriptedWindowClass> cls;
  win::HWND frame = nullptr;
  Document doc;
};

TEST_F(AxHost, ClassHasArrowCursorAndWindowBackground) {
  // an empty host shows the window colour where the control would be
  win::WNDCLASSEXW wc;
  ASSERT_TRUE(win::GetClassInfoExW(nullptr, kAxHostClassName, &wc));
  EXPECT_EQ(wc.style, win::CS_DBLCLKS);
  EXPECT_EQ(wc.hCursor, win::LoadCursorW(nullptr, win::IDC_ARROW));
  // Win32 takes a system colour index plus one in place of a brush handle.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_WINDOW + 1)));
  EXPECT_EQ(wc.hIcon, nullptr);
}

TEST_F(AxHost, ParamsAreLowerCasedAndNeedBothAttributes) {
  auto params = ReadAxParams(doc.root().find_first(L"#web"));
  ASSERT_EQ(params.size(), 1u);
  // The key is looked up in lower case although the page writes "Location"; the value keeps its
  // case.
  EXPECT_EQ(params[L"location"], L"https://example.com/a");
}

TEST_F(AxHost, WidgetGetsAnEmptyHostWindow) {
  win::HWND host = CreateAxHostWindow(frame, doc.root().find_first(L"#web"));
  ASSERT_TRUE(host);
  EXPECT_TRUE(win::IsChild(frame, host));
  EXPECT_EQ(FindAxHostWindow(host), nullptr);   // no control
  EXPECT_EQ(FindAxHostWindow(frame), nullptr);  // not a host
  EXPECT_FALSE(TranslateAxAccelerator(host, nullptr));
  // without creation data the window is refused
  EXPECT_FALSE(win::CreateWindowExW(0, kAxHostClassName, L"", win::WS_CHILD, 0, 0, 0, 0, frame, nullptr,
                                    nullptr, nullptr));
  EXPECT_TRUE(win::DestroyWindow(host));
}

TEST_F(AxHost, ControlRequestsSeeNoControl) {
  CActiveXWnd wnd(frame, 0, {});
  // Starts as a non-null pointer so that the check below can tell that a failed query clears it.
  void* out = &wnd;
  EXPECT_EQ(wnd.QueryAxControl("IWebBrowser2", &out), E_PENDING);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(wnd.QueryAxControl("IWebBrowser2", nullptr), E_POINTER);
  AxCreateParams p;
  // A hundred letters are no class id at all, while the next id is well formed; both must fail
  // without a control.
  p.controlId = std::wstring(100, L'a');
  EXPECT_FALSE(CreateAxControl(&wnd, p));
  p.controlId = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";
  EXPECT_FALSE(CreateAxControl(&wnd, p));
}

TEST(WebBrowserHost, OnlyWebAddressesOpen) {
  win::RecordingUrlOpener opener;
  // The opener is global, so the previous one is kept and put back at the end.
  win::UrlOpener* prev = win::SetUrlOpener(&opener);
  EXPECT_TRUE(CWebBrowserHost::Navigate(L"https://auth.example.com/?a=1&b=2"));
  EXPECT_TRUE(CWebBrowserHost::Navigate(L"HTTP://track.example.com/x"));
  for (const wchar_t* bad : {L"file:///etc/passwd", L"/usr/bin/xterm", L"-x", L"javascript:alert(1)",
                             L"http://", L"", L"ftp://a/b"})
    EXPECT_FALSE(CWebBrowserHost::Navigate(bad)) << bad;
  // Still two after the loop, so the refused addresses never reached the opener.
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[0], L"https://auth.example.com/?a=1&b=2");
  // An accepted address still gives false when the opener itself fails.
  opener.result = false;
  EXPECT_FALSE(CWebBrowserHost::Navigate(L"https://example.com"));
  win::SetUrlOpener(prev);
}

}  // namespace
