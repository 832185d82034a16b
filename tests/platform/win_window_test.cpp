/*
 * Checks window behaviour without a real screen: creation and destruction, coordinates and frames,
 * styles, system commands, activation, text, regions and display metrics. A ScriptedWindowClass
 * logs the messages its windows receive and passes them to a handler that a test can install. The
 * handler either answers with a value or returns nullopt to leave the message to default
 * processing, and this is how a test refuses, alters or merely watches a step. Expected rectangles
 * are worked out from the display configuration, so a change to its defaults shifts some of them.
 */
#include <string>
#include <thread>

#include "platform/win/headless.h"
#include "platform/win/win.h"
#include "support/win_fixture.h"

using namespace win;
using qvtest::ScriptedWindowClass;

namespace {

class WinWindow : public qvtest::WinTest {};

using Handled = std::optional<LRESULT>;

TEST_F(WinWindow, CreationPassesItsParametersAndCanBeRefused) {
  ScriptedWindowClass cls;
  int token = 0;
  void* seenNc = nullptr;
  void* seenCreate = nullptr;
  std::wstring nameAtCreate;
  cls.SetHandler([&](HWND h, UINT m, WPARAM, LPARAM l) -> Handled {
    if (m == WM_NCCREATE) seenNc = reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams;
    if (m == WM_CREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(l);
      seenCreate = cs->lpCreateParams;
      nameAtCreate = GetWindowTextW(h);
      // Answering WM_CREATE with -1 refuses the window. The border style serves as the switch, so
      // the first window passes and the second one fails.
      if (cs->style & WS_BORDER) return -1;
    }
    return std::nullopt;
  });
  HWND w = cls.Create(nullptr, WS_POPUP, RECT{10, 20, 110, 220}, L"标题", &token);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(seenNc, &token);
  EXPECT_EQ(seenCreate, &token);
  EXPECT_EQ(nameAtCreate, L"标题");  // default processing of WM_NCCREATE stores it
  EXPECT_EQ(cls.MessagesOf(w, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{10, 20, 110, 220}));

  cls.ClearLog();
  EXPECT_EQ(cls.Create(nullptr, WS_POPUP | WS_BORDER), nullptr);
  auto log = cls.Log();
  ASSERT_FALSE(log.empty());
  // Creation returned null, so the log is the one place where the refused window's handle can be
  // found.
  HWND refused = log.front().hwnd;
  // A window refused in WM_CREATE already exists in full, so it gets both destroy messages. One
  // refused earlier, in WM_NCCREATE, gets WM_NCDESTROY alone, as the last log check shows.
  EXPECT_EQ(cls.MessagesOf(refused, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(refused));

  cls.SetHandler([](HWND, UINT m, WPARAM, LPARAM) -> Handled {
    if (m == WM_NCCREATE) return 0;
    return std::nullopt;
  });
  cls.ClearLog();
  EXPECT_EQ(cls.Create(), nullptr);
  EXPECT_EQ(cls.MessagesOf(cls.Log().front().hwnd), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCDESTROY}));

  DestroyWindow(w);
  // A class cannot be unregistered while it has windows, hence the DestroyWindow just before.
  EXPECT_TRUE(UnregisterClassW(cls.name().c_str(), nullptr));  // no window of the class is left
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

// Builds a parent with children c1 and c2, a grandchild g under c1, and a separate top-level
// window owned by the parent. Owner and parent differ: GetParent gives the same answer for both,
// but IsChild does not count the owned window.
TEST_F(WinWindow, DestroyGoesOwnedFirstThenDestroyTopDownAndNcDestroyBottomUp) {
  ScriptedWindowClass cls;
  HWND parent = cls.Create(nullptr, WS_POPUP | WS_VISIBLE);
  HWND c1 = cls.Create(parent, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10});
  HWND c2 = cls.Create(parent, WS_CHILD, RECT{0, 0, 10, 10});
  HWND g = cls.Create(c1, WS_CHILD, RECT{0, 0, 5, 5});
  HWND owned = cls.Create(parent, WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(parent && c1 && c2 && g && owned);
  EXPECT_EQ(GetParent(c1), parent);
  EXPECT_EQ(GetParent(owned), parent);  // the owner of a top-level window
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  EXPECT_EQ(GetAncestor(g, GA_ROOT), parent);
  EXPECT_TRUE(IsChild(parent, g));
  EXPECT_FALSE(IsChild(parent, owned));
  EXPECT_EQ(GetWindow(parent, GW_CHILD), c1);  // children are added below their siblings
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);

  bool childrenAliveInParentDestroy = false;
  std::vector<std::pair<HWND, UINT>> order;
  cls.SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> Handled {
    if (m == WM_DESTROY || m == WM_NCDESTROY) order.push_back({h, m});
    // Children must still be valid while the parent handles WM_DESTROY, so that its procedure can
    // use them one last time.
    if (m == WM_DESTROY && h == parent) childrenAliveInParentDestroy = IsWindow(c1) && IsWindow(g);
    return std::nullopt;
  });
  ASSERT_TRUE(DestroyWindow(parent));
  // The owned window goes completely first. WM_DESTROY then walks down from the parent: parent,
  // c1, g, c2. WM_NCDESTROY comes back up, each child before its parent: g, c1, c2, parent.
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {parent, WM_DESTROY}, {c1, WM_DESTROY},
      {g, WM_DESTROY},     {c2, WM_DESTROY},      {g, WM_NCDESTROY},    {c1, WM_NCDESTROY},
      {c2, WM_NCDESTROY},  {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(childrenAliveInParentDestroy);
  for (HWND h : {parent, c1, c2, g, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WinWindow, OnlyTheOwningThreadDestroysAWindow) {
  ScriptedWindowClass cls;
  HWND w = cls.Create();
  BOOL ok = 1;
  DWORD err = 0;
  std::thread([&] {
    ok = DestroyWindow(w);
    // The last error is kept per thread, so it has to be read here and not after the join.
    err = GetLastError();
  }).join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(err, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(WinWindow, ChildWindowsNeedAParentAndUseItsClientCoordinates) {
  ScriptedWindowClass cls;
  EXPECT_EQ(cls.Create(nullptr, WS_CHILD), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);

  DisplayConfig d;  // frame 4, border 1, caption 23
  HWND top = cls.Create(nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME, RECT{100, 100, 500, 400});
  RECT c;
  GetClientRect(top, &c);
  // The frame takes 4 on each side and the caption 23 at the top, so 400 by 300 leaves a client
  // area of 392 by 269.
  EXPECT_EQ(c, (RECT{0, 0, 400 - 2 * d.frameWidth, 300 - 2 * d.frameWidth - d.captionHeight}));
  HWND child = cls.Create(top, WS_CHILD, RECT{10, 20, 60, 70});
  RECT r;
  GetWindowRect(child, &r);
  // A child is placed from the parent's client corner, here at 104, 127 on the screen. Adding 10,
  // 20 gives 114, 147, and adding 60, 70 gives 164, 197.
  EXPECT_EQ(r, (RECT{100 + d.frameWidth + 10, 100 + d.frameWidth + d.captionHeight + 20,
                     100 + d.frameWidth + 60, 100 + d.frameWidth + d.captionHeight + 70}));
  // The child has no frame, so its client corner and its window corner coincide.
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p, (POINT{r.left, r.top}));
  ScreenToClient(top, &p);
  EXPECT_EQ(p, (POINT{10, 20}));

  // A procedure that claims the whole window for its client area (a drawn frame).
  cls.SetHandler([](HWND h, UINT m, WPARAM w, LPARAM l) -> Handled {
    // With a nonzero wParam, answering 0 accepts the proposed rectangle as it stands, which is the
    // whole window.
    if (m == WM_NCCALCSIZE && w) return 0;
    return std::nullopt;
  });
  // The flags rule out a move, a resize and a change of order, so the call does nothing but make
  // the window calculate its frame again under the new handler.
  SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(top, &c);
  EXPECT_EQ(c, (RECT{0, 0, 400, 300}));
}

TEST_F(WinWindow, StyleChangesAreAnnouncedAndFrameChangesRecalculateTheClientArea) {
  ScriptedWindowClass cls;
  std::vector<std::pair<DWORD, DWORD>> changed;
  cls.SetHandler([&](HWND, UINT m, WPARAM w, LPARAM l) -> Handled {
    // The same message also announces extended style changes; wParam tells which one it is.
    if (m == WM_STYLECHANGED && w == static_cast<WPARAM>(GWL_STYLE)) {
      auto* ss = reinterpret_cast<STYLESTRUCT*>(l);
      changed.push_back({ss->styleOld, ss->styleNew});
    }
    return std::nullopt;
  });
  HWND w = cls.Create(nullptr, WS_POPUP | WS_BORDER, RECT{0, 0, 100, 100});
  DWORD old = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE));
  EXPECT_EQ(old, WS_POPUP | WS_BORDER);
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongPtrW(w, GWL_STYLE, WS_POPUP | WS_THICKFRAME)), old);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], (std::pair<DWORD, DWORD>{WS_POPUP | WS_BORDER, WS_POPUP | WS_THICKFRAME}));
  RECT c;
  GetClientRect(w, &c);
  // The old border still takes 1 on each side: 100 - 2 = 98. After the recalculation below, the
  // thick frame takes 4 - 1 = 3 on each side, which leaves 94.
  EXPECT_EQ(c.right, 98);  // unchanged until the frame is recalculated
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 100 - 2 * 3);  // thick frame without border: frame minus one border
}

TEST_F(WinWindow, SystemCommandsMaximizeRestoreMinimizeAndClose) {
  ScriptedWindowClass cls;
  std::vector<std::pair<WPARAM, LPARAM>> sizes;
  bool refuseClose = true;
  cls.SetHandler([&](HWND, UINT m, WPARAM w, LPARAM l) -> Handled {
    if (m == WM_SIZE) sizes.push_back({w, l});
    if (m == WM_CLOSE && refuseClose) return 0;
    return std::nullopt;
  });
  HWND w = cls.Create(nullptr, WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400});
  // Creation sends WM_SIZE too, so its entry is dropped to leave only the sizes caused by the
  // commands.
  sizes.clear();
  SendMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, GetDisplayConfig().workArea);
  SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{100, 100, 500, 400}));
  SendMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(w));
  SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  const RECT& wa = GetDisplayConfig().workArea;
  // WM_SIZE carries the client size, which for this frameless popup is the window size. Using
  // right and bottom as width and height relies on a work area that starts at 0, 0. Minimizing
  // reports a size of 0.
  std::vector<std::pair<WPARAM, LPARAM>> expected = {{SIZE_MAXIMIZED, MAKELPARAM(wa.right, wa.bottom)},
                                                     {SIZE_RESTORED, MAKELPARAM(400, 300)},
                                                     {SIZE_MINIMIZED, 0},
                                                     {SIZE_RESTORED, MAKELPARAM(400, 300)}};
  EXPECT_EQ(sizes, expected);

  SendMessageW(w, WM_SYSCOMMAND, SC_SIZE | 8, 0);  // bottom-right corner drag
  SendMessageW(w, WM_SYSCOMMAND, SC_MOVE | 2, 0);
  // The low bits of a command name the edge or the way of dragging and are kept as sent. The move
  // has replaced the earlier SC_SIZE record, since one command is remembered per window.
  EXPECT_EQ(GetRecordedSysCommand(w), SC_MOVE | 2);

  SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(w));  // the procedure kept it
  // The handler captured this flag by reference, so the same procedure now lets WM_CLOSE through,
  // and its default processing destroys the window.
  refuseClose = false;
  SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WinWindow, MaximizedSizeComesFromTheMinMaxAnswer) {
  ScriptedWindowClass cls;
  cls.SetHandler([](HWND, UINT m, WPARAM, LPARAM l) -> Handled {
    if (m == WM_GETMINMAXINFO) {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
      // The answer travels in the structure, not in the return value: the handler fills it in and
      // still returns nullopt.
      mmi->ptMaxPosition = POINT{5, 6};
      mmi->ptMaxSize = POINT{700, 500};
    }
    return std::nullopt;
  });
  DisplayConfig d;
  d.workArea = RECT{0, 0, 1024, 700};
  SetDisplayConfig(d);
  HWND w = cls.Create(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  ShowWindow(w, SW_SHOWMAXIMIZED);
  RECT r;
  GetWindowRect(w, &r);
  // Position 5, 6 plus size 700, 500 gives 705, 506. The handler's numbers win over the work area
  // of 1024 by 700.
  EXPECT_EQ(r, (RECT{5, 6, 705, 506}));
  RECT wa;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  EXPECT_EQ(wa, (RECT{0, 0, 1024, 700}));
  // A maximized child fills its parent's client area.
  HWND child = cls.Create(w, WS_CHILD | WS_MAXIMIZE, RECT{0, 0, 0, 0});
  EXPECT_TRUE(IsZoomed(child));
}

TEST_F(WinWindow, ActivationFocusAndEnabling) {
  ScriptedWindowClass cls;
  HWND a = cls.Create(nullptr, WS_POPUP | WS_VISIBLE);
  HWND editInA = cls.Create(a, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10});
  HWND b = cls.Create(a, WS_POPUP | WS_VISIBLE);  // owned by a
  // Showing a new top-level window activates it, so b, made last, holds both the activation and
  // the focus.
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(GetTopWindow(nullptr), b);

  cls.ClearLog();
  // Focusing a child activates the top-level window it sits in, so a takes over from b. b first
  // loses its active frame, then its activation and last the focus.
  SetFocus(editInA);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), editInA);
  EXPECT_EQ(cls.MessagesOf(b, {WM_ACTIVATE, WM_NCACTIVATE, WM_KILLFOCUS}),
            (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
  EXPECT_EQ(cls.MessagesOf(editInA, {WM_SETFOCUS}), (std::vector<UINT>{WM_SETFOCUS}));

  // EnableWindow returns whether the window was disabled before the call, so false here means that
  // it was enabled. The second call changes nothing and sends no further WM_ENABLE.
  EXPECT_FALSE(EnableWindow(a, 0));  // was enabled
  EXPECT_FALSE(IsWindowEnabled(a));
  EXPECT_EQ(GetFocus(), nullptr);  // the focus was inside
  EXPECT_TRUE(EnableWindow(a, 0));  // already disabled: nothing happens
  EXPECT_EQ(cls.MessagesOf(a, {WM_ENABLE}).size(), 1u);
  // The owner is enabled again so that it can take the activation when b is destroyed below.
  EnableWindow(a, 1);

  BringWindowToTop(b);
  EXPECT_EQ(GetActiveWindow(), b);
  DestroyWindow(b);  // the owner takes over
  EXPECT_EQ(GetActiveWindow(), a);
  ShowWindow(a, SW_HIDE);
  // The child still has its own visible style, but a hidden ancestor makes it count as not
  // visible.
  EXPECT_FALSE(IsWindowVisible(editInA));
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WinWindow, TextUserDataPropertiesAndRegions) {
  ScriptedWindowClass cls;
  HWND w = cls.Create(nullptr, WS_POPUP, RECT{0, 0, 50, 50}, L"a");
  EXPECT_TRUE(SetWindowTextW(w, L"雀洛管理系统"));
  EXPECT_EQ(GetWindowTextW(w), L"雀洛管理系统");
  wchar_t small[4];
  // A buffer of 4 holds 3 characters and the terminator; the count returned leaves the terminator
  // out.
  EXPECT_EQ(GetWindowTextW(w, small, 4), 3);
  EXPECT_EQ(std::wstring(small), L"雀洛管");
  wchar_t name[32];
  EXPECT_EQ(GetClassNameW(w, name, 32), static_cast<int>(cls.name().size()));

  int obj = 0;
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&obj)), 0);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&obj));
  EXPECT_TRUE(SetPropW(w, L"uid", reinterpret_cast<HANDLE>(std::uintptr_t{77})));
  // Property names ignore case: the value was stored as uid and is found as UID.
  EXPECT_EQ(GetPropW(w, L"UID"), reinterpret_cast<HANDLE>(std::uintptr_t{77}));
  EXPECT_EQ(RemovePropW(w, L"uid"), reinterpret_cast<HANDLE>(std::uintptr_t{77}));
  EXPECT_EQ(GetPropW(w, L"uid"), nullptr);

  // Regions are counted against this starting value, which turns a leaked or doubly freed region
  // into a wrong count.
  std::size_t before = LiveRegionCount();
  POINT pts[] = {{0, 4}, {3, 0}, {47, 0}, {50, 4}, {50, 50}, {0, 50}};
  HRGN r1 = CreatePolygonRgn(pts, 6, WINDING);
  EXPECT_TRUE(SetWindowRgn(w, r1, 1));
  EXPECT_FALSE(DeleteObject(r1));  // the window owns it now
  // GetWindowRgn copies into a region that already exists, so an empty one is made first. The copy
  // belongs to the caller and is deleted below, while the window keeps its own.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, copy), COMPLEXREGION);
  std::vector<POINT> got;
  int mode = 0;
  ASSERT_TRUE(GetRegionPoints(copy, &got, &mode));
  EXPECT_EQ(got, std::vector<POINT>(pts, pts + 6));
  EXPECT_EQ(mode, WINDING);
  EXPECT_TRUE(DeleteObject(copy));
  HRGN r2 = CreateRectRgn(0, 0, 10, 10);
  EXPECT_TRUE(SetWindowRgn(w, r2, 0));  // the old one is freed
  // The copy is deleted and r1 was freed on replacement, so r2 is the one region left above the
  // starting count. Destroying the window frees that one too.
  EXPECT_EQ(LiveRegionCount(), before + 1);
  DestroyWindow(w);
  EXPECT_EQ(LiveRegionCount(), before);
  HRGN r3 = CreateRectRgn(0, 0, 1, 1);
  EXPECT_FALSE(SetWindowRgn(w, r3, 1));  // stale window: the caller keeps the region
  EXPECT_TRUE(DeleteObject(r3));
}

TEST_F(WinWindow, DesktopAndMetricsFollowTheDisplayConfiguration) {
  DisplayConfig d;
  d.desktop = RECT{0, 0, 1366, 768};
  d.captionHeight = 30;
  SetDisplayConfig(d);
  RECT r;
  GetWindowRect(GetDesktopWindow(), &r);
  EXPECT_EQ(r, d.desktop);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 30);
  // The frame width was not changed above, so this metric must still show the default while the
  // caption shows the new 30.
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), d.frameWidth);
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

}  // namespace

namespace {

TEST_F(WinWindow, WindowsOfAThreadThatEndsGoWithIt) {
  ScriptedWindowClass cls;
  HWND h = nullptr, child = nullptr;
  // The thread ends without destroying its windows; its end alone must take both the popup and the
  // child with it. The class belongs to the test's thread and lives on.
  std::thread([&] {
    h = cls.Create(nullptr, WS_POPUP | WS_VISIBLE);
    child = cls.Create(h, WS_CHILD, RECT{0, 0, 5, 5});
  }).join();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(PostMessageW(h, WM_APP, 0, 0));
}

TEST_F(WinWindow, CaptureCursorFlashAndPointMapping) {
  ScriptedWindowClass cls;
  HWND top = cls.Create(nullptr, WS_POPUP, RECT{100, 50, 300, 250});
  HWND child = cls.Create(top, WS_CHILD, RECT{10, 10, 50, 50});
  // SetCapture returns the window that held the capture before, and here there was none.
  EXPECT_EQ(SetCapture(child), nullptr);
  EXPECT_EQ(GetCapture(), child);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  SetCursorPos(7, 8);
  POINT c;
  GetCursorPos(&c);
  EXPECT_EQ(c, (POINT{7, 8}));
  POINT pts[2] = {{0, 0}, {1, 2}};
  // A null window stands for the screen. The child's corner lies at 100 + 10, 50 + 10, so the
  // points become 110, 60 and 111, 62.
  MapWindowPoints(child, nullptr, pts, 2);
  EXPECT_EQ(pts[0], (POINT{110, 60}));
  // Mapping back into the popup takes off its corner of 100, 50, which turns 111, 62 into 11, 12.
  MapWindowPoints(nullptr, top, pts, 2);
  EXPECT_EQ(pts[1], (POINT{11, 12}));
  // FlashWindow returns the state from before the call: false the first time, true once the first
  // flash has switched it on.
  EXPECT_FALSE(FlashWindow(top, 1));
  EXPECT_TRUE(FlashWindow(top, 1));
  EXPECT_EQ(GetFlashCount(top), 2);
}

}  // namespace
