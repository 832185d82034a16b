/*
 * Drives a thread's message queue from outside and checks the order in which posts, timers, quit
 * and sends between threads come out. The fixture's clock moves only when a test advances it or
 * swaps it, so timer periods pass without real waiting. Some tests take messages with DrainPeek,
 * which does not dispatch them; others dispatch them so that window and timer procedures run.
 * Where a second thread takes part, atomics or a join order its steps against the test's own
 * thread, because timers, windows and queues belong to the thread that made them.
 */
#include <atomic>
#include <thread>

#include "platform/win/waiter.h"
#include "platform/win/win.h"
#include "support/win_fixture.h"

using namespace win;
using qvtest::ScriptedWindowClass;

namespace {

class WinQueue : public qvtest::WinTest {};

// Takes messages off the calling thread's queue in delivery order and returns their numbers.
// Nothing is dispatched, so neither window nor timer procedures run. PeekMessageW also returns
// true for WM_QUIT, so the loop stops there by hand and leaves later messages in the queue.
std::vector<UINT> DrainPeek(HWND filter = nullptr) {
  std::vector<UINT> got;
  MSG m;
  while (PeekMessageW(&m, filter, 0, 0, PM_REMOVE)) {
    got.push_back(m.message);
    if (m.message == WM_QUIT) break;
  }
  return got;
}

TEST_F(WinQueue, PostedMessagesComeBeforeTimersAndTimersDoNotPileUp) {
  UINT_PTR t = SetTimer(nullptr, 0, 100, nullptr);
  ASSERT_NE(t, 0u);
  // The timer came first and is overdue before the two posts are made, yet the posts are expected
  // ahead of it.
  clock.Advance(350);  // three periods: still one WM_TIMER
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
  EXPECT_EQ(DrainPeek(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_TIMER}));
  // The period starts again when the message is taken.
  clock.Advance(99);
  // Counted from SetTimer, the next period would end at 400, and 350 + 99 = 449 would already
  // yield a timer. An empty queue shows that the count started at 350, when WM_TIMER was taken.
  EXPECT_TRUE(DrainPeek().empty());
  clock.Advance(1);
  EXPECT_EQ(DrainPeek(), (std::vector<UINT>{WM_TIMER}));
  EXPECT_TRUE(KillTimer(nullptr, t));
  clock.Advance(1000);
  EXPECT_TRUE(DrainPeek().empty());
  EXPECT_FALSE(KillTimer(nullptr, t));
}

// A display's input waits in its own loop, which runs only when the queue is empty.
// A timer always due (its handling outlasts its period) keeps the queue from ever
// being empty: the waiter is asked for its input before each due timer instead.
TEST_F(WinQueue, AWaitersInputGoesBeforeADueTimer) {
  // Stands in for a display with waiting input: Poll turns each pending item into a post. It
  // counts pending down to 0, so another poll in the same drain adds nothing and the due timer
  // gets its turn. Wait and Wake can stay empty because DrainPeek never blocks.
  struct Display : ThreadWaiter {
    int polls = 0, pending = 0;
    void Wait(int) override {}
    void Wake() override {}
    void Poll() override {
      ++polls;
      for (; pending > 0; --pending) PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    }
  } display;
  // The display is a local object, so the earlier waiter has to be put back before the test
  // returns.
  ThreadWaiter* before = SetThreadWaiter(&display);
  UINT_PTR t = SetTimer(nullptr, 0, 50, nullptr);
  ASSERT_NE(t, 0u);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
  EXPECT_EQ(DrainPeek(), (std::vector<UINT>{WM_APP + 1}));
  EXPECT_EQ(display.polls, 0) << "no timer due: the waiter's turn is its wait";
  for (int period = 1; period <= 3; ++period) {
    // 60 is more than the period of 50, so the timer is due in each round and the poll must come
    // before it.
    clock.Advance(60);
    display.pending = 2;
    EXPECT_EQ(DrainPeek(), (std::vector<UINT>{WM_APP, WM_APP, WM_TIMER})) << period;
  }
  KillTimer(nullptr, t);
  SetThreadWaiter(before);
}

TEST_F(WinQueue, QuitComesAfterPostedMessagesAndCarriesItsCode) {
  // The quit is requested first but delivered last: a message posted afterwards still overtakes
  // it. GetMessageW then returns 0 for WM_QUIT, which is what ends an ordinary message loop.
  PostQuitMessage(7);
  PostMessageW(nullptr, WM_APP, 1, 2);
  MSG m;
  ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_APP);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));  // taken once
}

TEST_F(WinQueue, FiltersSelectByWindowAndRange) {
  ScriptedWindowClass cls;
  HWND a = cls.Create(), b = cls.Create();
  PostMessageW(a, WM_APP + 1, 0, 0);
  PostMessageW(b, WM_APP + 2, 0, 0);
  PostMessageW(nullptr, WM_APP + 3, 0, 0);
  MSG m;
  // The filter passes over the older message for a and leaves it queued; the last drain finds it.
  ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_APP + 2);
  // A window handle of -1 selects messages posted to no window. PM_NOREMOVE leaves the message
  // queued, so the next peek can find it again by its number range.
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_APP + 3);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(DrainPeek(), (std::vector<UINT>{WM_APP + 1}));
  // An unknown window gives -1, not 0, so a loop that tests only for nonzero would not stop on
  // this error.
  EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
}

TEST_F(WinQueue, MessagesForADestroyedWindowAreDroppedAndItsHandleStaysDead) {
  ScriptedWindowClass cls;
  HWND a = cls.Create();
  HWND keep = cls.Create();
  ASSERT_TRUE(PostMessageW(a, WM_APP, 0, 0));
  ASSERT_TRUE(PostMessageW(keep, WM_APP + 1, 0, 0));
  // This timer would be due after 10, well within the 100 advanced below, so its absence from the
  // drain shows that it went with the window.
  SetTimer(a, 5, 10, nullptr);
  ASSERT_TRUE(DestroyWindow(a));
  clock.Advance(100);
  EXPECT_EQ(DrainPeek(), (std::vector<UINT>{WM_APP + 1}));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(PostMessageW(a, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SendMessageW(a, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(SetWindowTextW(a, L"x"));
  for (int i = 0; i < 50; ++i) EXPECT_NE(cls.Create(), a);  // handles are not reused
}

TEST_F(WinQueue, TimerProceduresAndWindowTimersRunWhenDispatched) {
  ScriptedWindowClass cls;
  HWND w = cls.Create();
  // The timer procedure is a plain function pointer, so its lambda cannot capture and needs static
  // storage. That storage outlives the test, hence the clear before use.
  static std::vector<std::pair<HWND, UINT_PTR>> calls;
  calls.clear();
  UINT_PTR t = SetTimer(nullptr, 0, 50, [](HWND h, UINT msg, UINT_PTR id, DWORD) {
    EXPECT_EQ(msg, WM_TIMER);
    calls.push_back({h, id});
  });
  EXPECT_EQ(SetTimer(w, 9, 30, nullptr), 9u);
  clock.Advance(60);
  // At 60 both timers, of 50 and 30, are due. The thread timer runs its procedure with a null
  // window, while the window timer has none and reaches the window's own procedure as WM_TIMER.
  EXPECT_EQ(PumpUntilIdle(), 2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::pair<HWND, UINT_PTR>{nullptr, t}));
  auto log = cls.MessagesOf(w, {WM_TIMER});
  ASSERT_EQ(log.size(), 1u);
  KillTimer(nullptr, t);
  // Setting a window timer again with its id restarts it.
  clock.Advance(20);
  // The window timer was last taken at 60, so it would be due at 90. Setting it again at 80 moves
  // that to 110: nothing at 100, one message at 110.
  SetTimer(w, 9, 30, nullptr);
  clock.Advance(20);
  EXPECT_EQ(PumpUntilIdle(), 0);
  clock.Advance(10);
  EXPECT_EQ(PumpUntilIdle(), 1);
}

TEST_F(WinQueue, PostThreadMessageNeedsAThreadWithAQueue) {
  EXPECT_FALSE(PostThreadMessageW(0xFFFFFF, WM_NULL, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  DWORD gone = 0;
  // The join ensures that the thread has ended, so the saved id no longer names a running one.
  std::thread([&] { gone = GetCurrentThreadId(); }).join();
  EXPECT_NE(gone, GetCurrentThreadId());
  EXPECT_FALSE(PostThreadMessageW(gone, WM_NULL, 0, 0));
}

TEST_F(WinQueue, GetMessageWakesForAPostFromAnotherThread) {
  DWORD ui = GetCurrentThreadId();
  // The id is passed in because GetCurrentThreadId inside the lambda would name the worker. The
  // post may land before or after GetMessageW starts to wait; both must work.
  std::thread worker([ui] { PostThreadMessageW(ui, WM_APP, 42, 0); });
  MSG m;
  ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_APP);
  EXPECT_EQ(m.wParam, 42u);
  worker.join();
}

TEST_F(WinQueue, GetMessageWakesWhenTheFakeClockReachesATimer) {
  std::atomic<bool> armed{false};
  std::atomic<UINT> got{0};
  std::thread worker([&] {
    // The timer has to be set in the worker, since a timer without a window belongs to the calling
    // thread's queue. The flag is raised only afterwards: if the clock moved before the timer
    // existed, those 100 would not count and the worker would wait for good.
    SetTimer(nullptr, 0, 100, nullptr);
    armed = true;
    MSG m;
    GetMessageW(&m, nullptr, 0, 0);
    got = m.message;
  });
  while (!armed) std::this_thread::yield();
  clock.Advance(100);
  worker.join();
  EXPECT_EQ(got.load(), WM_TIMER);
}

TEST_F(WinQueue, SendAcrossThreadsRunsOnTheOwnerAndReturnsItsResult) {
  ScriptedWindowClass cls;
  HWND w = cls.Create();
  DWORD ui = GetCurrentThreadId();
  cls.SetHandler([&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_APP) return static_cast<LRESULT>(wp * 2);
    if (m == WM_APP + 1) {
      EXPECT_TRUE(InSendMessage());
      // The sender receives 42 from here, and the 99 returned afterwards does not replace it.
      ReplyMessage(42);  // the sender goes on with this one
      return 99;
    }
    // The handler runs on the window's thread, so the quit lands in the queue that the loop below
    // reads and ends that loop.
    if (m == WM_APP + 2) PostQuitMessage(0);
    return std::nullopt;
  });
  LRESULT r1 = 0, r2 = 0, r3 = 0;
  std::thread worker([&] {
    r1 = SendMessageW(w, WM_APP, 21, 0);
    r2 = SendMessageW(w, WM_APP + 1, 0, 0);
    r3 = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0);  // default processing on the owner
    SendMessageW(w, WM_APP + 2, 0, 0);
  });
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
  // The join must follow the loop: the worker's sends are answered only while this thread fetches
  // messages, so joining first would leave both waiting.
  worker.join();
  EXPECT_EQ(r1, 42);
  EXPECT_EQ(r2, 42);
  EXPECT_EQ(r3, 0);
  for (auto& rec : cls.Log())
    if (rec.msg >= WM_APP) {
      EXPECT_EQ(rec.thread, ui);
    }
  EXPECT_FALSE(InSendMessage());
}

TEST_F(WinQueue, ThreadsSendingToEachOtherDoNotLockUp) {
  ScriptedWindowClass cls;
  HWND mine = cls.Create();
  std::atomic<HWND> theirs{nullptr};
  std::atomic<bool> done{false};
  cls.SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The worker answers the first send by sending back to the thread that is still blocked in it.
    // That thread must serve the inner call while it waits: 10 comes back, 1 is added, and the
    // outer send returns 11.
    if (m == WM_APP && h == theirs.load()) return SendMessageW(mine, WM_APP + 1, 0, 0) + 1;
    if (m == WM_APP + 1 && h == mine) return 10;
    return std::nullopt;
  });
  std::thread worker([&] {
    theirs = cls.Create();
    MSG m;
    while (!done) {
      if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      WaitMessage();
    }
    DestroyWindow(theirs);
  });
  while (!theirs.load()) std::this_thread::yield();
  EXPECT_EQ(SendMessageW(theirs, WM_APP, 0, 0), 11);
  done = true;
  PostMessageW(theirs, WM_NULL, 0, 0);
  worker.join();
}

}  // namespace
