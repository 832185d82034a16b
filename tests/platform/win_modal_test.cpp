// A modal loop written the way the framework's windows run theirs, on this layer:
// the result starts as 2, a WM_CLOSE for the window carries the result in wParam,
// a stored result plus a WM_NULL wake-up ends it, and WM_QUIT ends it and is posted
// again for the outer loop.
#include <atomic>
#include <thread>

#include "platform/win/headless.h"
#include "platform/win/win.h"
#include "support/win_fixture.h"

using namespace win;
using qvtest::ScriptedWindowClass;

namespace {

// A modalResult of -1 means the loop is waiting for a result; 0 is the value before a run and
// after a stored result has been taken.
struct Dialog {
  HWND hwnd = nullptr;
  int modalResult = 0;
};

// While the loop waits, the code is stored and WM_NULL is posted, because GetMessageW would
// otherwise keep blocking without noticing it. In any other state the code travels in the WM_CLOSE
// itself.
void CloseWithResult(Dialog& d, int code) {
  if (d.modalResult == -1) {
    d.modalResult = code;
    PostMessageW(d.hwnd, WM_NULL, 0, 0);
  } else {
    PostMessageW(d.hwnd, WM_CLOSE, static_cast<WPARAM>(code), 0);
  }
}

int RunModalLoop(Dialog& d) {
  d.modalResult = -1;
  HWND owner = GetWindow(d.hwnd, GW_OWNER);
  bool reenable = false;
  // An owner that was already disabled is left alone and not enabled afterwards.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, 0);
    reenable = true;
  }
  int result = 2;
  bool quit = false;
  int quitCode = 0;
  // Without this check a dead window would leave the loop blocked, waiting for messages that may
  // never come.
  if (IsWindow(d.hwnd)) {
    MSG m;
    for (;;) {
      BOOL got = GetMessageW(&m, nullptr, 0, 0);
      if (got == 0) {
        quit = true;
        quitCode = static_cast<int>(m.wParam);
        break;
      }
      if (got == -1) break;
      // Only notes the result. The message is still dispatched below, where default processing
      // destroys the window and the IsWindow test ends the loop.
      if (m.message == WM_CLOSE && m.hwnd == d.hwnd) {
        result = static_cast<int>(m.wParam);
      } else if (d.modalResult != -1) {
        // Seen with the next message fetched, normally the WM_NULL, which is dropped without being
        // dispatched.
        result = d.modalResult;
        d.modalResult = 0;
        break;
      }
      TranslateMessage(&m);
      DispatchMessageW(&m);
      if (!IsWindow(d.hwnd)) break;
    }
  }
  // The owner is enabled and activated before the dialog is destroyed; with it still disabled, the
  // system could hand activation to another window.
  if (reenable) EnableWindow(owner, 1);
  if (owner) SetActiveWindow(owner);
  if (IsWindow(d.hwnd)) DestroyWindow(d.hwnd);
  // GetMessageW has consumed the quit, so it is posted anew, after the cleanup.
  if (quit) PostQuitMessage(quitCode);
  return result;
}

class WinModal : public qvtest::WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    cls = std::make_unique<ScriptedWindowClass>();
    owner = cls->Create(nullptr, WS_POPUP | WS_VISIBLE);
    dlg.hwnd = cls->Create(owner, WS_POPUP | WS_VISIBLE);
  }
  void TearDown() override {
    // The window class goes first, while the base fixture is still set up.
    cls.reset();
    WinTest::TearDown();
  }
  void ExpectOwnerBack() {
    EXPECT_FALSE(IsWindow(dlg.hwnd));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
  }

  std::unique_ptr<ScriptedWindowClass> cls;
  HWND owner = nullptr;
  Dialog dlg;
};

TEST_F(WinModal, EndsWithAStoredResultWokenByANullMessage) {
  bool ownerDisabledInside = false;
  cls->SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == dlg.hwnd && m == WM_APP) {
      ownerDisabledInside = !IsWindowEnabled(owner);
      CloseWithResult(dlg, 1);
      return 0;
    }
    return std::nullopt;
  });
  // Queued before the loop starts but handled inside it, so CloseWithResult finds -1 and takes the
  // stored-result path.
  PostMessageW(dlg.hwnd, WM_APP, 0, 0);
  EXPECT_EQ(RunModalLoop(dlg), 1);
  EXPECT_TRUE(ownerDisabledInside);
  ExpectOwnerBack();
  EXPECT_FALSE(IsQuitPending());
}

TEST_F(WinModal, EndsWithTheCodeOfAWmClosePostedFromAnotherThread) {
  std::atomic<bool> running{false};
  cls->SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == dlg.hwnd && m == WM_APP) running = true;
    return std::nullopt;
  });
  HWND target = dlg.hwnd;
  // Waits until the handler has run, which proves the loop is dispatching, before posting the
  // close with code 5.
  std::thread worker([&] {
    while (!running) std::this_thread::yield();
    PostMessageW(target, WM_CLOSE, 5, 0);
  });
  PostMessageW(dlg.hwnd, WM_APP, 0, 0);
  EXPECT_EQ(RunModalLoop(dlg), 5);
  worker.join();
  ExpectOwnerBack();
}

TEST_F(WinModal, EndsOnQuitAndPostsItAgainForTheOuterLoop) {
  cls->SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == dlg.hwnd && m == WM_APP) PostQuitMessage(3);
    return std::nullopt;
  });
  PostMessageW(dlg.hwnd, WM_APP, 0, 0);
  // Quitting supplies no result, so the initial 2 comes back; the 3 is only the quit code.
  EXPECT_EQ(RunModalLoop(dlg), 2);
  ExpectOwnerBack();
  MSG m;
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);  // the main loop ends with the same code
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WinModal, ATimerDueOnTheFakeClockClosesTheDialog) {
  cls->SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == dlg.hwnd && m == WM_TIMER) CloseWithResult(dlg, 7);
    return std::nullopt;
  });
  SetTimer(dlg.hwnd, 1, 5000, nullptr);
  // The order of the two threads does not matter: the timer is due whether the clock moves before
  // or after the loop blocks.
  std::thread worker([&] { clock.Advance(5000); });  // wakes the blocked loop
  EXPECT_EQ(RunModalLoop(dlg), 7);
  worker.join();
  ExpectOwnerBack();
}

TEST_F(WinModal, DefaultResultIsTwoWhenTheWindowGoesAway) {
  // No posted WM_CLOSE passes through the loop, so nothing replaces the initial 2.
  PostMessageW(dlg.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // default processing destroys it
  EXPECT_EQ(RunModalLoop(dlg), 2);
  ExpectOwnerBack();
  Dialog gone;
  gone.hwnd = dlg.hwnd;
  EXPECT_EQ(RunModalLoop(gone), 2);  // no loop for a window that no longer exists
}

TEST_F(WinModal, OutsideALoopCloseWithResultPostsWmClose) {
  // No loop has run, so modalResult is 0 and the close is posted. The pump handles that one
  // message, and default processing destroys the window.
  CloseWithResult(dlg, 4);
  EXPECT_EQ(PumpUntilIdle(), 1);
  EXPECT_FALSE(IsWindow(dlg.hwnd));
}

}  // namespace
