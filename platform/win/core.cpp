// Message queues, timers, classes and windows. One lock guards all of it; window
// procedures are never called with the lock held, so they may call back freely.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/headless.h"
#include "platform/win/waiter.h"
#include "platform/win/win.h"

namespace win {
namespace {

constexpr std::size_t kPostedLimit = 10000;  // the original's per-queue limit
// Upper clamp for a timer period in SetTimer: 2,147,483,647 ms, a little under 25 days.
constexpr UINT kTimerMaximum = 0x7FFFFFFF;
// A handle with no Window behind it, so Find returns null for it and functions that accept the
// desktop test for it first. Created windows are numbered from 0x20000 upwards and do not collide
// with it.
const HWND kDesktop = reinterpret_cast<HWND>(std::uintptr_t{0x10010});
// A filter value, not a window: Matches then accepts only messages that carry no window handle.
const HWND kThreadOnly = reinterpret_cast<HWND>(-1);

struct ThreadState;

// One SendMessageW call that crosses threads. The sender and the target's queue share it, and
// result and done change under the state lock. The sender sleeps until done is set.
struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  ThreadState* sender = nullptr;
};

// due is an absolute time on GetClock().NowMs(), not a remaining time. With a null proc the
// WM_TIMER goes to the window procedure instead of a callback.
struct TimerEntry {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  std::int64_t due;
};

// What one thread owns in the window system. Other threads add to posted and sent under the state
// lock and then call Notify. Each window also holds a shared pointer to its thread's state.
struct ThreadState {
  DWORD id = 0;
  bool alive = true;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  // A flag and not a queue entry, so WM_QUIT is handed out only after the matching posted messages
  // are used up.
  bool quit = false;
  int quitCode = 0;
  std::vector<TimerEntry> timers;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  // Cross-thread sent messages being handled on this thread, innermost last.
  std::vector<std::shared_ptr<SentMessage>> replying;
  ThreadWaiter* waiter = nullptr;  // a display back-end's loop, when it waits for us

  // Wakes the thread whichever way it sleeps, on the condition variable or inside its waiter.
  // Callers hold the state lock, so a Wake implementation must not call back into anything that
  // takes it.
  void Notify() {
    cv.notify_all();
    if (waiter) waiter->Wake();
  }
};

// Windows share ownership of their class. The windows count is what stops UnregisterClassW from
// removing a class in use.
struct WindowClass {
  std::wstring name;
  WNDCLASSEXW wc;
  int windows = 0;
  ATOM atom = 0;
};

struct Region {
  std::vector<POINT> points;
  int mode = ALTERNATE;
  bool rect = false;
  // Set once SetWindowRgn has taken the region; from then on the window frees it and DeleteObject
  // refuses it.
  bool ownedByWindow = false;
};

// One window, reached by handle through State::windows. Links to parent, owner and children are
// handles, so they have to be looked up with Find under the lock each time, and a pointer to a
// Window must not be kept across a message.
struct Window {
  HWND h = nullptr;
  std::shared_ptr<ThreadState> thread;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  DWORD style = 0, exStyle = 0;
  HWND parent = nullptr, owner = nullptr;
  RECT rect;    // in the parent's client coordinates; screen for top-level windows
  RECT client;  // relative to the window's top-left corner
  RECT normal;  // where a minimized or maximized window returns to
  std::vector<HWND> children;  // top of the z-order first
  std::wstring text;
  LONG_PTR userData = 0, id = 0;
  std::map<std::wstring, HANDLE> props;
  Region* region = nullptr;
  // Set for a whole subtree before its first WM_DESTROY. It makes a nested DestroyWindow return at
  // once and keeps the window from being chosen for activation.
  bool destroying = false;
  UINT recordedSysCommand = 0;
  int flashes = 0;
  bool flashed = false;
};

struct State {
  std::mutex mu;
  std::map<DWORD, std::shared_ptr<ThreadState>> threads;
  DWORD nextThreadId = 1;
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::uintptr_t nextHandle = 0x20000;
  std::vector<HWND> topLevel;  // top of the z-order first
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  UINT_PTR nextThreadTimer = 0x7F00;
  std::set<Region*> regions;
  DisplayConfig display;
  POINT cursor{};
  HCURSOR cursorShape = nullptr;
  std::vector<HCURSOR> cursorHistory;

  State() {
    // When the clock moves or is swapped, every thread is woken to work out its timer deadlines
    // afresh. The listener is not removed, which fits a State that lives until the process ends.
    AddClockListener([this] {
      std::lock_guard<std::mutex> lk(mu);
      for (auto& [id, t] : threads) t->Notify();
    });
  }
};

// Never destroyed: threads still running while the process exits (a display back-end's,
// a worker's, the clock's listeners) reach it, and tearing down every thread's condition
// variable at exit once hung the process inside the test clock's library.
State& S() {
  static State* const state = new State;
  return *state;
}

thread_local DWORD t_lastError = 0;
// A shortcut to the state that the threads map owns; it is filled on the thread's first call to
// Current.
thread_local ThreadState* t_state = nullptr;

void RemoveThreadWindowsLocked(ThreadState* st);

// Runs on the exiting thread as the destructor of the pthread key. Senders still queued here are
// released with result 0, as they would otherwise wait for an answer nobody is left to give.
void OnThreadExit(void* p) {
  auto* st = static_cast<ThreadState*>(p);
  State& s = S();
  std::lock_guard<std::mutex> lk(s.mu);
  st->alive = false;
  for (auto& m : st->sent) {
    m->done = true;
    m->result = 0;
    if (m->sender) m->sender->Notify();
  }
  st->sent.clear();
  st->posted.clear();
  st->timers.clear();
  // The thread's windows go with it, without messages: nobody is left to handle them.
  RemoveThreadWindowsLocked(st);
  // Comes last because it may drop the last reference to st and free it.
  s.threads.erase(st->id);
}

struct ThreadKey {
  pthread_key_t key;
  ThreadKey() { pthread_key_create(&key, &OnThreadExit); }
  // The library may be unloaded while threads live on: they must not call back into it.
  ~ThreadKey() { pthread_key_delete(key); }
};

pthread_key_t Key() {
  static ThreadKey k;
  return k.key;
}

// Returns the calling thread's state and creates it on the first call, so any thread joins the
// window system just by using it. That first call takes the state lock, so a caller that could be
// the first on its thread must not hold it.
ThreadState* Current() {
  if (t_state) return t_state;
  pthread_key_t key = Key();
  State& s = S();
  auto st = std::make_shared<ThreadState>();
  {
    std::lock_guard<std::mutex> lk(s.mu);
    st->id = s.nextThreadId++;
    s.threads[st->id] = st;
  }
  t_state = st.get();
  // A non-null value under the key is what makes OnThreadExit run when this thread ends.
  pthread_setspecific(key, st.get());
  return t_state;
}

using Lock = std::unique_lock<std::mutex>;

// Needs the state lock, and the pointer is good only while the window lives. Null comes back for a
// null, unknown or destroyed handle and for the desktop, without touching the last error.
Window* Find(HWND h) {
  if (!h) return nullptr;
  auto& w = S().windows;
  auto it = w.find(h);
  return it == w.end() ? nullptr : it->second.get();
}

// Find for calls that report failure: a miss also sets ERROR_INVALID_WINDOW_HANDLE for the calling
// thread.
Window* FindOrFail(HWND h) {
  Window* w = Find(h);
  if (!w) t_lastError = ERROR_INVALID_WINDOW_HANDLE;
  return w;
}

// The z-order list that w belongs to, topmost first. The parent is dereferenced unchecked:
// RemoveWindowLocked clears the parent of any child left behind, so a non-null parent still
// exists.
std::vector<HWND>& Siblings(Window* w) {
  if (w->parent) return Find(w->parent)->children;
  return S().topLevel;
}

// Climbs parents only. Owners are not followed here; GetAncestor adds that for GA_ROOTOWNER.
Window* Root(Window* w) {
  while (w->parent) w = Find(w->parent);
  return w;
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

POINT ClientOriginScreen(Window* w);

// A child's rect is relative to its parent's client area, so this and ClientOriginScreen call each
// other up to the top-level window. With a top-level window at (100, 50), its client area offset
// by (4, 24) and a child at (10, 10), the child is at (114, 84) on the screen.
RECT ScreenRect(Window* w) {
  RECT r = w->rect;
  if (w->parent) {
    POINT o = ClientOriginScreen(Find(w->parent));
    r.left += o.x;
    r.right += o.x;
    r.top += o.y;
    r.bottom += o.y;
  }
  return r;
}

POINT ClientOriginScreen(Window* w) {
  RECT r = ScreenRect(w);
  return POINT{r.left + w->client.left, r.top + w->client.top};
}

// The area a window is maximized into: the work area for a top-level window, else the parent's
// client area moved to (0, 0).
RECT ParentClientRect(Window* w) {
  if (!w->parent) return S().display.workArea;
  Window* p = Find(w->parent);
  return RECT{0, 0, Width(p->client), Height(p->client)};
}

// The window filter matches that one window and not its children. Bounds of 0 and 0 mean every
// message; otherwise both ends are included.
bool Matches(HWND filter, UINT mn, UINT mx, HWND h, UINT m) {
  if (filter == kThreadOnly) {
    if (h) return false;
  } else if (filter && filter != h) {
    return false;
  }
  if (mn == 0 && mx == 0) return true;
  return m >= mn && m <= mx;
}

// The first answer wins. If ReplyMessage has already answered, the value the window procedure
// returns later is dropped here. Takes the lock, so it must be called without it.
void Complete(const std::shared_ptr<SentMessage>& sm, LRESULT r) {
  std::lock_guard<std::mutex> lk(S().mu);
  if (sm->done) return;
  sm->result = r;
  sm->done = true;
  if (sm->sender) sm->sender->Notify();
}

// Handles a message another thread sent; called without the lock.
void Deliver(const std::shared_ptr<SentMessage>& sm) {
  ThreadState* me = Current();
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = Find(sm->hwnd);
    // The window may have been destroyed while the message was queued. proc then stays null and
    // the sender gets 0.
    if (w && w->thread.get() == me) proc = w->proc;
  }
  LRESULT r = 0;
  if (proc) {
    // Lets InSendMessage and ReplyMessage find the message being handled. It is a stack because
    // the procedure may fetch messages and so handle another sent one inside this one.
    me->replying.push_back(sm);
    try {
      r = proc(sm->hwnd, sm->msg, sm->wParam, sm->lParam);
    } catch (...) {
      me->replying.pop_back();
      // The sender is answered even when the procedure throws; without this it would stay blocked
      // in SendMessageW.
      Complete(sm, 0);
      throw;
    }
    me->replying.pop_back();
  }
  Complete(sm, r);
}

// Handles the sent messages waiting for this thread; the lock is held on entry and exit.
void DeliverSent(ThreadState* me, Lock& lk) {
  while (!me->sent.empty()) {
    auto sm = me->sent.front();
    // Taken off the queue before unlocking, so that a handler which fetches messages itself does
    // not deliver it a second time.
    me->sent.pop_front();
    lk.unlock();
    try {
      Deliver(sm);
    } catch (...) {
      // Retakes the lock before passing the exception on, so the lock is held on this way out as
      // well.
      lk.lock();
      throw;
    }
    lk.lock();
  }
}

// Picks the next message for GetMessageW, PeekMessageW and WaitMessage. Sent messages are handled
// on the spot, then come matching posted ones in order, then quit, then the timer longest due. It
// does not wait for a message, but the lock is dropped while handlers and the waiter run, so
// anything read earlier may have changed.
bool FetchLocked(ThreadState* me, Lock& lk, MSG* out, HWND filter, UINT mn, UINT mx, bool remove) {
  bool polled = false;
  for (;;) {
    DeliverSent(me, lk);
    for (auto it = me->posted.begin(); it != me->posted.end();) {
      // A message whose window is gone is dropped in passing, even if the filter would not have
      // matched it. Thread messages have no window and are kept.
      if (it->hwnd && !Find(it->hwnd)) {
        it = me->posted.erase(it);
        continue;
      }
      if (Matches(filter, mn, mx, it->hwnd, it->message)) {
        *out = *it;
        if (remove) me->posted.erase(it);
        return true;
      }
      ++it;
    }
    std::int64_t now = GetClock().NowMs();
    // Quit ignores the filter. Under a narrow filter it can therefore come up while other posted
    // messages still wait in the queue.
    if (me->quit) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(me->quitCode), 0, static_cast<DWORD>(now), {}};
      // A peek leaves the flag set, so quit is seen again until a removing fetch takes it.
      if (remove) me->quit = false;
      return true;
    }
    TimerEntry* best = nullptr;
    for (auto& t : me->timers) {
      // The comparison is strict, so of two timers due at the same moment the one earlier in the
      // list goes first.
      if (t.due <= now && Matches(filter, mn, mx, t.hwnd, WM_TIMER) && (!best || t.due < best->due)) best = &t;
    }
    if (!best) return false;
    // A display's input goes before timers: the waiter takes it in, and what it posted
    // comes first. Once per fetch, as its handlers may fetch in turn.
    if (me->waiter && !polled) {
      polled = true;
      ThreadWaiter* w = me->waiter;
      lk.unlock();
      try {
        w->Poll();
      } catch (...) {
        lk.lock();
        throw;
      }
      lk.lock();
      // Start over: best points into timers, which handlers run by Poll may have changed while the
      // lock was off, and newly posted input has to be found first.
      continue;
    }
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), {}};
    // The next period counts from now and not from the old due time, so missed ticks are not made
    // up. A 100 ms timer due at 1000 but fetched at 1350 is next due at 1450.
    if (remove) best->due = now + best->elapse;
    return true;
  }
}

// Sleeps until something may have changed. It can return with nothing to fetch, so callers loop
// back to FetchLocked. Only timers that pass the filter set the deadline; waking for others would
// make the caller spin on a timer it cannot receive.
void WaitLocked(ThreadState* me, Lock& lk, HWND filter, UINT mn, UINT mx) {
  std::int64_t deadline = -1;
  for (auto& t : me->timers) {
    if (Matches(filter, mn, mx, t.hwnd, WM_TIMER) && (deadline < 0 || t.due < deadline)) deadline = t.due;
  }
  Clock& clock = GetClock();
  if (me->waiter) {
    int timeout = -1;
    // On a clock that is moved by hand the timeout stays at -1, as real time says nothing about
    // the deadline; the clock listener in State wakes the thread instead.
    if (deadline >= 0 && clock.Runs()) {
      std::int64_t d = deadline - clock.NowMs();
      if (d <= 0) return;
      timeout = static_cast<int>(std::min<std::int64_t>(d, 0x7FFFFFFF));
    }
    ThreadWaiter* w = me->waiter;
    // The lock must be off while the waiter sleeps, or no thread could post to this one. A Notify
    // can arrive between this line and Wait, so a waiter has to remember a Wake that comes early.
    lk.unlock();
    try {
      w->Wait(timeout);
    } catch (...) {
      lk.lock();
      throw;
    }
    lk.lock();
    return;
  }
  if (deadline >= 0 && clock.Runs()) {
    std::int64_t d = deadline - clock.NowMs();
    if (d > 0) me->cv.wait_for(lk, std::chrono::milliseconds(d));
    return;
  }
  me->cv.wait(lk);
}

// The lock is held by the caller. The limit counts posted messages only: sent messages, timers and
// the quit flag do not use it up. Failure sets the last error of the calling thread, not of the
// target.
bool PostTo(ThreadState* t, HWND h, UINT m, WPARAM w, LPARAM l) {
  if (!t->alive) {
    t_lastError = ERROR_INVALID_THREAD_ID;
    return false;
  }
  if (t->posted.size() >= kPostedLimit) {
    t_lastError = ERROR_NOT_ENOUGH_QUOTA;
    return false;
  }
  t->posted.push_back(MSG{h, m, w, l, static_cast<DWORD>(GetClock().NowMs()), {}});
  t->Notify();
  return true;
}

// Key for class and property names. Only A to Z are folded, so \"Button\" equals \"BUTTON\" while
// accented letters keep their case. A null name becomes the empty string.
std::wstring LowerAscii(const wchar_t* s) {
  std::wstring r = s ? s : L"";
  for (auto& c : r)
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
  return r;
}

std::shared_ptr<WindowClass> FindClass(const wchar_t* name) {
  std::wstring key = LowerAscii(name);
  for (auto& c : S().classes)
    if (LowerAscii(c->name.c_str()) == key) return c;
  return nullptr;
}

HRGN ToHandle(Region* r) { return reinterpret_cast<HRGN>(r); }
// A region handle is the pointer itself, so it is looked up among the live regions before anything
// reads through it. A deleted or foreign handle gives null.
Region* FindRegion(HRGN h) {
  auto* r = reinterpret_cast<Region*>(h);
  return S().regions.count(r) ? r : nullptr;
}

// ---- window internals (called without the lock unless noted) ----

enum class ShowState { Normal, Minimized, Maximized };

// If both bits are set, minimized wins.
ShowState StateOf(DWORD style) {
  if (style & WS_MINIMIZE) return ShowState::Minimized;
  if (style & WS_MAXIMIZE) return ShowState::Maximized;
  return ShowState::Normal;
}

HWND SetFocusImpl(HWND h);
HWND ActivateImpl(HWND h);
BOOL SetWindowPosImpl(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);

void Reorder(Window* w, HWND after) {  // lock held
  auto& sib = Siblings(w);
  // Taken out first, so the positions found below are those in the list without w.
  sib.erase(std::remove(sib.begin(), sib.end(), w->h), sib.end());
  if (after == HWND_TOPMOST) {
    w->exStyle |= WS_EX_TOPMOST;
    sib.insert(sib.begin(), w->h);
  } else if (after == HWND_NOTOPMOST || after == HWND_TOP) {
    if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    auto pos = sib.begin();
    // A plain top-level window rises only as far as the topmost ones allow. With T1 and T2 topmost
    // and the order T1, T2, A, B, raising B gives T1, T2, B, A. Child windows skip this and go to
    // the very front.
    if (!(w->exStyle & WS_EX_TOPMOST) && !w->parent) {
      while (pos != sib.end() && (Find(*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
    }
    sib.insert(pos, w->h);
  } else if (after == HWND_BOTTOM) {
    sib.push_back(w->h);
  } else {
    auto pos = std::find(sib.begin(), sib.end(), after);
    // Goes directly below the given window, or to the bottom when that window is not a sibling.
    sib.insert(pos == sib.end() ? sib.end() : pos + 1, w->h);
  }
}

// Follows parents and not owners, so a dialog owned by the ancestor does not count as inside it.
bool IsDescendantOrSelf(HWND ancestor, HWND h) {  // lock held
  for (Window* w = Find(h); w; w = Find(w->parent))
    if (w->h == ancestor) return true;
  return false;
}

// Another window takes activation from h, which is going away or hidden: its owner
// when that can take it, else the next visible and enabled top-level window.
void ActivateOther(HWND h) {
  ThreadState* me = Current();
  HWND next = nullptr;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    // Does nothing unless h is this thread's active window, so callers need not check first.
    if (me->active != h) return;
    auto usable = [&](Window* c) {
      // Only windows of this thread qualify, since ActivateImpl refuses others. If none does, next
      // stays null and the thread is left with no active window.
      return c && c->h != h && !c->destroying && c->thread.get() == me && (c->style & WS_VISIBLE) &&
             !(c->style & WS_DISABLED);
    };
    Window* w = Find(h);
    if (w && usable(Find(w->owner))) {
      next = w->owner;
    } else {
      for (HWND t : S().topLevel)
        if (usable(Find(t))) {
          next = t;
          break;
        }
    }
  }
  ActivateImpl(next);
}

// Makes h the calling thread's active window, or none when h is null, and returns the one before.
// The old window is told first, then focus is taken out of it, then the new window is told. active
// changes before any message goes out, so handlers that ask already see the new window.
HWND ActivateImpl(HWND h) {
  ThreadState* me = Current();
  HWND old;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    old = me->active;
    if (old == h) return old;
    if (h) {
      Window* w = FindOrFail(h);
      if (!w) return nullptr;
      if (w->thread.get() != me) {
        t_lastError = ERROR_ACCESS_DENIED;
        return nullptr;
      }
      Reorder(w, HWND_TOP);
    }
    me->active = h;
    // A previous window that no longer exists gets no messages and is reported as null.
    if (old && !Find(old)) old = nullptr;
  }
  if (old) {
    SendMessageW(old, WM_NCACTIVATE, 0, 0);
    SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(h));
  }
  bool focusInOld = false;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    // Focus already inside h is left where it is; otherwise it is cleared, and the new window may
    // set it while handling WM_ACTIVATE.
    focusInOld = me->focus && (!h || !IsDescendantOrSelf(h, me->focus));
  }
  if (focusInOld) SetFocusImpl(nullptr);
  // Handlers of the old window have run by now and may have destroyed h.
  if (h && IsWindow(h)) {
    SendMessageW(h, WM_NCACTIVATE, 1, 0);
    SendMessageW(h, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
  return old;
}

// Moves focus within the calling thread and tells both windows. It does not check which thread h
// belongs to or activate its root; SetFocus does that before calling. Setting the focus a window
// already has sends nothing.
HWND SetFocusImpl(HWND h) {
  ThreadState* me = Current();
  HWND old;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    old = me->focus;
    if (old == h) return old;
    me->focus = h;
    if (old && !Find(old)) old = nullptr;
  }
  if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  if (h && IsWindow(h)) SendMessageW(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

void ChangeShowState(HWND h, ShowState to) {
  RECT target;
  bool topLevel;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = Find(h);
    if (!w || StateOf(w->style) == to) return;
    // Saved only when leaving the normal state. A window that goes from normal to maximized to
    // minimized and is then restored returns to its normal rectangle, since the second change does
    // not overwrite it.
    if (StateOf(w->style) == ShowState::Normal) w->normal = w->rect;
    topLevel = !w->parent;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (to == ShowState::Minimized) {
      w->style |= WS_MINIMIZE;
      // A minimized window is parked far off the screen with a fixed size of 160 by 28.
      target = RECT{-32000, -32000, -32000 + 160, -32000 + 28};
    } else if (to == ShowState::Maximized) {
      w->style |= WS_MAXIMIZE;
      target = ParentClientRect(w);
    } else {
      target = w->normal;
    }
  }
  if (to == ShowState::Maximized) {
    MINMAXINFO mmi{};
    mmi.ptMaxPosition = POINT{target.left, target.top};
    mmi.ptMaxSize = POINT{Width(target), Height(target)};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    // Sent without the lock so that the window may change the position and size it is maximized
    // to; the answer is read back from mmi.
    SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                  mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
  }
  (void)topLevel;
  // The state-changed flag makes DefWindowProcW send WM_SIZE even if the size stays the same, as
  // when the normal rectangle already filled the work area.
  SetWindowPosImpl(h, nullptr, target.left, target.top, Width(target), Height(target),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_STATECHANGED);
}

// Carries moves, resizes, z-order changes, showing and hiding. WM_WINDOWPOSCHANGING may edit the
// request, then the new rectangle is stored, the client area is recomputed if needed,
// WM_WINDOWPOSCHANGED follows and activation comes last. The lock is off during each message, so
// the window is looked up again after it.
BOOL SetWindowPosImpl(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  ThreadState* me = Current();
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(h);
    if (!w) return 0;
    if (flags & SWP_NOMOVE) {
      // The current values replace the ignored arguments, so the handler sees real numbers and the
      // rectangle below can be built from wp without testing the flags again.
      wp.x = w->rect.left;
      wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      wp.cx = Width(w->rect);
      wp.cy = Height(w->rect);
    }
  }
  SendMessageW(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  RECT oldRect, oldClient, newRect;
  bool sizeChanged, wasVisible, visible, topLevel;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(h);
    if (!w) return 0;
    oldRect = w->rect;
    oldClient = w->client;
    // Negative sizes become 0: x 10 with cx -5 gives left 10 and right 10.
    newRect = RECT{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    sizeChanged = Width(newRect) != Width(oldRect) || Height(newRect) != Height(oldRect);
    // The flags now tell what really changed. DefWindowProcW reads them to decide whether WM_MOVE
    // and WM_SIZE are due.
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sizeChanged) wp.flags |= SWP_NOSIZE;
    w->rect = newRect;
    if (!(wp.flags & SWP_NOZORDER)) Reorder(w, wp.hwndInsertAfter);
    wasVisible = w->style & WS_VISIBLE;
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    visible = w->style & WS_VISIBLE;
    topLevel = !w->parent;
  }
  if (sizeChanged || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    // The old client area, moved from window-relative to the parent's coordinates like the two
    // rectangles before it.
    p.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top, oldRect.left + oldClient.right,
                     oldRect.top + oldClient.bottom};
    p.lppos = &wp;
    SendMessageW(h, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&p));
    std::lock_guard<std::mutex> lk(S().mu);
    if (Window* w = Find(h)) {
      // The handler leaves the new client area in rgrc[0], in the parent's coordinates; it is
      // stored relative to the window. For a window at (100, 50) to (500, 350), an answer of (104,
      // 74) to (496, 346) is kept as (4, 24) to (396, 296).
      w->client = RECT{p.rgrc[0].left - w->rect.left, p.rgrc[0].top - w->rect.top,
                       p.rgrc[0].right - w->rect.left, p.rgrc[0].bottom - w->rect.top};
    }
  }
  if (!IsWindow(h)) return 1;
  SendMessageW(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (wasVisible && !visible) {
    bool wasActive;
    {
      std::lock_guard<std::mutex> lk(S().mu);
      wasActive = me->active == h;
    }
    if (wasActive) ActivateOther(h);
  }
  // A visible top-level window is activated when it was shown or its place in the z-order was set,
  // unless the caller asked for no activation. A plain move or resize with SWP_NOZORDER does not
  // activate.
  if (topLevel && visible && !(wp.flags & SWP_NOACTIVATE) &&
      (!(wp.flags & SWP_NOZORDER) || (wp.flags & SWP_SHOWWINDOW)) && IsWindow(h)) {
    ActivateImpl(h);
  }
  return 1;
}

// Sends WM_DESTROY to a parent before its children. The children are read after the parent's
// handler has run, so those it destroyed itself are not visited, and copied because later handlers
// may change the list.
void SendDestroyTree(HWND h) {
  if (!IsWindow(h)) return;
  SendMessageW(h, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    if (Window* w = Find(h)) kids = w->children;
  }
  for (HWND c : kids) SendDestroyTree(c);
}

// Unlinks one window from everything that refers to it and frees it, without sending messages. The
// lock is held, and w must not be used afterwards.
void RemoveWindowLocked(Window* w) {
  State& s = S();
  for (HWND c : std::vector<HWND>(w->children)) {
    if (Window* cw = Find(c)) {  // left over only when owned by another thread
      cw->parent = nullptr;
      cw->style &= ~WS_CHILD;
      // A child that is still there becomes a top-level window, so its handle stays in a z-order
      // list and its parent link does not point at a freed window.
      s.topLevel.push_back(c);
    }
  }
  auto& sib = Siblings(w);
  sib.erase(std::remove(sib.begin(), sib.end(), w->h), sib.end());
  auto& q = w->thread->posted;
  // Posted messages and, below, timers for the window go now, so its thread does not fetch them
  // for a dead handle.
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == w->h; }), q.end());
  auto& t = w->thread->timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const TimerEntry& e) { return e.hwnd == w->h; }), t.end());
  if (w->thread->active == w->h) w->thread->active = nullptr;
  if (w->thread->focus == w->h) w->thread->focus = nullptr;
  if (w->thread->capture == w->h) w->thread->capture = nullptr;
  if (w->region) {
    s.regions.erase(w->region);
    delete w->region;
  }
  w->cls->windows--;
  // Windows owned by this one live on without an owner.
  for (auto& [h, other] : s.windows)
    if (other->owner == w->h) other->owner = nullptr;
  // Last, because it frees w.
  s.windows.erase(w->h);
}

// Removes the deepest window first, so RemoveWindowLocked does not turn this thread's own children
// into top-level windows on the way. The search starts again after each removal because the map
// has changed.
void RemoveThreadWindowsLocked(ThreadState* st) {
  State& s = S();
  for (;;) {
    Window* victim = nullptr;
    int depth = -1;
    for (auto& [h, w] : s.windows) {
      if (w->thread.get() != st) continue;
      int d = 0;
      for (Window* p = Find(w->parent); p; p = Find(p->parent)) ++d;
      if (d > depth) {
        depth = d;
        victim = w.get();
      }
    }
    if (!victim) return;
    RemoveWindowLocked(victim);
  }
}

// Second half of destruction: frees children before their parent, with WM_NCDESTROY as the last
// message each one gets. Timers go first, so none fires while these handlers run.
void FreeTree(HWND h) {
  std::vector<HWND> kids;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = Find(h);
    if (!w) return;
    kids = w->children;
    auto& t = w->thread->timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const TimerEntry& e) { return e.hwnd == h; }), t.end());
  }
  for (HWND c : kids) FreeTree(c);
  // Handlers of the children may already have destroyed this window.
  if (!IsWindow(h)) return;
  SendMessageW(h, WM_NCDESTROY, 0, 0);
  std::lock_guard<std::mutex> lk(S().mu);
  if (Window* w = Find(h)) {
    // Children a WM_NCDESTROY handler created are not left dangling.
    std::vector<HWND> late = w->children;
    for (HWND c : late)
      if (Window* cw = Find(c)) RemoveWindowLocked(cw);
    RemoveWindowLocked(w);
  }
}

// Marks the whole subtree before any handler runs, so a handler that destroys a child or the
// window itself gets success and does not start a second destruction.
void MarkDestroying(Window* w) {  // lock held
  w->destroying = true;
  for (HWND c : w->children)
    if (Window* cw = Find(c)) MarkDestroying(cw);
}

}  // namespace

// ================= errors, threads, queues =================

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

DWORD GetCurrentThreadId() { return Current()->id; }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  // All windows here live in this process, so the process id does not depend on the window.
  if (processId) *processId = static_cast<DWORD>(getpid());
  return w->thread->id;
}

namespace {
std::atomic<void (*)()> g_taskDrain{nullptr};
}

void SetTaskDrain(void (*drain)()) { g_taskDrain = drain; }

// Does nothing until SetTaskDrain has installed a function.
void DrainTasks() {
  if (auto d = g_taskDrain.load()) d();
}

// Applies to the calling thread only. The previous waiter is returned so that the caller can put
// it back.
ThreadWaiter* SetThreadWaiter(ThreadWaiter* waiter) {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  ThreadWaiter* old = me->waiter;
  me->waiter = waiter;
  return old;
}

// Cut to a DWORD, so it wraps after about 49.7 days; only differences taken in the same unsigned
// type stay right across the wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetClock().NowMs()); }

// Blocks until a message matches. Returns 0 for WM_QUIT, 1 for others and -1 for a bad window
// handle, so a loop that tests only for non-zero would also run on the error.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  ThreadState* me = Current();
  Lock lk(S().mu);
  if (hwnd && hwnd != kThreadOnly && !FindOrFail(hwnd)) return -1;
  for (;;) {
    if (FetchLocked(me, lk, msg, hwnd, filterMin, filterMax, true)) return msg->message != WM_QUIT;
    WaitLocked(me, lk, hwnd, filterMin, filterMax);
  }
}

// Does not wait for a message, but window procedures may still run during the call, since waiting
// sent messages are delivered and the waiter may be polled. Without PM_REMOVE the message stays
// for the next fetch.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  ThreadState* me = Current();
  Lock lk(S().mu);
  return FetchLocked(me, lk, msg, hwnd, filterMin, filterMax, removeFlags & PM_REMOVE) ? 1 : 0;
}

BOOL WaitMessage() {
  ThreadState* me = Current();
  Lock lk(S().mu);
  for (;;) {
    MSG m;
    // Peeks without removing, so the message that ended the wait is still there for the caller.
    if (FetchLocked(me, lk, &m, nullptr, 0, 0, false)) return 1;
    WaitLocked(me, lk, nullptr, 0, 0);
  }
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Without a window the message goes to the calling thread's own queue, to be fetched with a null
  // window handle.
  if (!hwnd) return PostThreadMessageW(GetCurrentThreadId(), msg, wParam, lParam);
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  return PostTo(w->thread.get(), hwnd, msg, wParam, lParam) ? 1 : 0;
}

// Reaches a thread by id. An id that was not given out, or whose thread has ended, fails with
// ERROR_INVALID_THREAD_ID.
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  Current();
  std::lock_guard<std::mutex> lk(S().mu);
  auto it = S().threads.find(threadId);
  if (it == S().threads.end()) {
    t_lastError = ERROR_INVALID_THREAD_ID;
    return 0;
  }
  return PostTo(it->second.get(), nullptr, msg, wParam, lParam) ? 1 : 0;
}

// Only sets a flag for the calling thread. A second call before the quit is fetched replaces the
// exit code.
void PostQuitMessage(int exitCode) {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  me->quit = true;
  me->quitCode = exitCode;
  me->Notify();
}

// On the window's own thread this is a direct call of its procedure. For another thread's window
// the message is queued there and the caller blocks until it is answered, which needs the target
// to fetch messages or to be sending one itself.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ThreadState* me = Current();
  Lock lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  if (w->thread.get() == me) {
    // Copied out under the lock, because the window may be gone or have a new procedure once it is
    // released.
    WNDPROC proc = w->proc;
    lk.unlock();
    return proc(hwnd, msg, wParam, lParam);
  }
  ThreadState* target = w->thread.get();
  if (!target->alive) return 0;
  auto sm = std::make_shared<SentMessage>();
  sm->hwnd = hwnd;
  sm->msg = msg;
  sm->wParam = wParam;
  sm->lParam = lParam;
  sm->sender = me;
  target->sent.push_back(sm);
  target->Notify();
  // While waiting, messages sent to this thread are handled, so two threads that
  // send to each other do not lock up.
  while (!sm->done) {
    if (!me->sent.empty()) {
      DeliverSent(me, lk);
      continue;
    }
    // Any Notify ends this wait, so the loop checks done again. It relies on Notify signalling the
    // condition variable even for a thread that has a waiter. Posted messages stay queued
    // meanwhile.
    me->cv.wait(lk);
  }
  return sm->result;
}

// Answers the innermost sent message early, so the sender goes on while the procedure is still
// running. Returns 0 when no sent message is being handled or it already has an answer.
BOOL ReplyMessage(LRESULT result) {
  ThreadState* me = Current();
  if (me->replying.empty()) return 0;
  auto sm = me->replying.back();
  {
    std::lock_guard<std::mutex> lk(S().mu);
    if (sm->done) return 0;
  }
  Complete(sm, result);
  return 1;
}

BOOL InSendMessage() { return Current()->replying.empty() ? 0 : 1; }

BOOL TranslateMessage(const MSG*) { return 0; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a callback goes straight to it, with or without a window, and the window
  // procedure does not see it.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  ThreadState* me = Current();
  WNDPROC proc;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(msg->hwnd);
    if (!w) return 0;
    // A procedure runs only on its window's own thread, so a message for another thread's window
    // is refused.
    if (w->thread.get() != me) {
      t_lastError = ERROR_ACCESS_DENIED;
      return 0;
    }
    proc = w->proc;
  }
  return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// ================= timers =================

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  if (hwnd) {
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    if (w->thread.get() != me) {
      t_lastError = ERROR_ACCESS_DENIED;
      return 0;
    }
  }
  // An interval of 0 becomes the minimum and does not fire on every fetch.
  elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, kTimerMaximum);
  auto it = std::find_if(me->timers.begin(), me->timers.end(),
                         [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id; });
  // Without a window the given id counts only if it names a timer that exists. Otherwise a fresh
  // one is issued: the first such call gets 0x7F00 whatever it asked for, and passing 0x7F00 again
  // restarts that timer.
  if (!hwnd && (id == 0 || it == me->timers.end())) {
    id = S().nextThreadTimer++;
    it = me->timers.end();
  }
  std::int64_t due = GetClock().NowMs() + elapseMs;
  // The same window and id restart the existing timer with the new period and callback; no second
  // one is added.
  if (it != me->timers.end()) {
    it->elapse = elapseMs;
    it->proc = proc;
    it->due = due;
  } else {
    me->timers.push_back(TimerEntry{hwnd, id, elapseMs, proc, due});
  }
  // Zero means failure, so a window timer with id 0 reports 1. It is still stored under 0, and
  // KillTimer needs 0 to find it.
  return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  ThreadState* owner = me;
  if (hwnd) {
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    // A timer can be removed from any thread, while SetTimer accepts only windows of the calling
    // one. WM_TIMER is made from this list at fetch time, so no tick stays queued after the
    // removal.
    owner = w->thread.get();
  }
  auto& t = owner->timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const TimerEntry& e) { return e.hwnd == hwnd && e.id == id; });
  if (it == t.end()) return 0;
  t.erase(it);
  return 1;
}

// ================= classes =================

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) {
    t_lastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  std::lock_guard<std::mutex> lk(S().mu);
  // Names are compared without regard to ASCII case, so a name that differs only in case counts as
  // taken.
  if (FindClass(wc->lpszClassName)) {
    t_lastError = ERROR_CLASS_ALREADY_EXISTS;
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  // The caller's strings may not outlive this call, so the pointers are cleared. The name is kept
  // in c->name, and GetClassInfoExW points to that copy.
  c->wc.lpszClassName = nullptr;
  c->wc.lpszMenuName = nullptr;
  c->atom = S().nextAtom++;
  S().classes.push_back(c);
  return c->atom;
}

BOOL UnregisterClassW(const wchar_t* className, HINSTANCE) {
  std::lock_guard<std::mutex> lk(S().mu);
  auto c = FindClass(className);
  if (!c) {
    t_lastError = ERROR_CLASS_DOES_NOT_EXIST;
    return 0;
  }
  if (c->windows > 0) {
    t_lastError = ERROR_CLASS_HAS_WINDOWS;
    return 0;
  }
  auto& v = S().classes;
  // Drops the list's reference to the class, after which the name can be registered again.
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  return 1;
}

BOOL GetClassInfoExW(HINSTANCE, const wchar_t* className, WNDCLASSEXW* out) {
  std::lock_guard<std::mutex> lk(S().mu);
  auto c = FindClass(className);
  if (!c) {
    t_lastError = ERROR_CLASS_DOES_NOT_EXIST;
    return 0;
  }
  if (out) {
    *out = c->wc;
    // Points into the class itself, so the caller may use it only while the class is registered.
    out->lpszClassName = c->name.c_str();
  }
  return c->atom;
}

int GetClassNameW(HWND hwnd, wchar_t* buffer, int maxCount) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // Leaves room for the terminator: \"Button\" with maxCount 4 gives \"But\" and returns 3.
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
  std::copy_n(w->cls->name.begin(), n, buffer);
  buffer[n] = 0;
  return n;
}

// ================= windows =================

HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  // The window is entered in the tables first, then gets its creation messages without the lock:
  // WM_GETMINMAXINFO unless it is a child, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and
  // WM_MOVE. Handlers may destroy it, hence the repeated IsWindow tests.
  ThreadState* me = Current();
  HWND h;
  HWND parentOrOwner = parent;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    State& s = S();
    auto cls = FindClass(className);
    if (!cls) {
      t_lastError = ERROR_CANNOT_FIND_WND_CLASS;
      return nullptr;
    }
    HWND owner = nullptr;
    if (parent == kDesktop) parent = nullptr;
    if (style & WS_CHILD) {
      if (!parent) {
        t_lastError = ERROR_TLW_WITH_WSCHILD;
        return nullptr;
      }
      if (!FindOrFail(parent)) return nullptr;
    } else if (parent) {
      Window* p = FindOrFail(parent);
      if (!p) return nullptr;
      // For a window without WS_CHILD the parent argument names an owner. It is lifted to that
      // window's root, so passing a button as parent makes the button's top-level window the
      // owner.
      owner = Root(p)->h;
      parent = nullptr;
    }
    bool top = !parent;
    // A default x also replaces y, and a default width also replaces height. A top-level window in
    // a 1600 by 1200 work area becomes 1200 by 900, set in by 40 from the corner; a child gets
    // zeros.
    if (x == CW_USEDEFAULT) {
      x = top ? s.display.workArea.left + 40 : 0;
      y = top ? s.display.workArea.top + 40 : 0;
    }
    if (width == CW_USEDEFAULT) {
      width = top ? Width(s.display.workArea) * 3 / 4 : 0;
      height = top ? Height(s.display.workArea) * 3 / 4 : 0;
    }
    auto w = std::make_unique<Window>();
    h = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;  // never reused, so a stale handle never finds another window
    w->h = h;
    w->thread = s.threads.at(me->id);
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    w->instance = instance;
    // These bits are held back so that the window is hidden and in the normal state while the
    // creation messages run. The end of the function applies them through ChangeShowState and
    // ShowWindow, which send the messages that belong to them.
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->exStyle = exStyle;
    w->parent = parent;
    w->owner = owner;
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->client = RECT{0, 0, Width(w->rect), Height(w->rect)};
    w->normal = w->rect;
    // For a child the menu argument carries its control id.
    w->id = parent ? reinterpret_cast<LONG_PTR>(menu) : 0;
    cls->windows++;
    Window* raw = w.get();
    s.windows[h] = std::move(w);
    if (top) {
      Reorder(raw, HWND_TOP);
    } else {
      Find(parent)->children.push_back(h);  // new child windows go to the bottom
    }
  }
  // Carries the style and parent as the caller passed them, including the bits held back above;
  // position and size have their defaults filled in.
  CREATESTRUCTW cs{param, instance, menu, parentOrOwner, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  if (!(style & WS_CHILD)) {
    MINMAXINFO mmi{};
    RECT wa = GetDisplayConfig().workArea;
    mmi.ptMaxPosition = POINT{wa.left, wa.top};
    mmi.ptMaxSize = POINT{Width(wa), Height(wa)};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  }
  if (!SendMessageW(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // A refusal at WM_NCCREATE skips DestroyWindow, so the window gets WM_NCDESTROY but no
    // WM_DESTROY.
    FreeTree(h);
    return nullptr;
  }
  if (!IsWindow(h)) return nullptr;
  RECT r;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    r = Find(h)->rect;
  }
  SendMessageW(h, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
  {
    std::lock_guard<std::mutex> lk(S().mu);
    if (Window* w = Find(h))
      w->client = RECT{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
  }
  // Only -1 refuses here, unlike WM_NCCREATE, where 0 does. The window then goes through full
  // destruction.
  if (SendMessageW(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (IsWindow(h)) DestroyWindow(h);
    return nullptr;
  }
  if (!IsWindow(h)) return nullptr;
  {
    RECT c;
    GetClientRect(h, &c);
    SendMessageW(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    POINT o{};
    {
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = Find(h);
      if (w) o = POINT{w->rect.left + w->client.left, w->rect.top + w->client.top};
    }
    SendMessageW(h, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
  }
  if (style & WS_MINIMIZE) {
    ChangeShowState(h, ShowState::Minimized);
  } else if (style & WS_MAXIMIZE) {
    ChangeShowState(h, ShowState::Maximized);
  }
  if ((style & WS_VISIBLE) && IsWindow(h)) ShowWindow(h, (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOW);
  return IsWindow(h) ? h : nullptr;
}

// Destroys owned windows first, then hides this one, marks its subtree, moves activation and focus
// away, and only then sends WM_DESTROY down the tree and frees it bottom up. Only the window's own
// thread may do this.
BOOL DestroyWindow(HWND hwnd) {
  ThreadState* me = Current();
  std::vector<HWND> owned;
  bool visible;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    if (w->thread.get() != me) {
      t_lastError = ERROR_ACCESS_DENIED;
      return 0;
    }
    if (w->destroying) return 1;
    for (HWND t : S().topLevel)
      if (Find(t)->owner == hwnd) owned.push_back(t);
    visible = w->style & WS_VISIBLE;
  }
  for (HWND o : owned) DestroyWindow(o);
  // Destroying the owned windows ran handlers, which may have destroyed this window too.
  if (!IsWindow(hwnd)) return 1;
  if (visible) {
    SetWindowPosImpl(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  bool focusInside;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = Find(hwnd);
    // Looked at again because hiding sent messages; a handler may have destroyed the window or
    // begun to.
    if (!w || w->destroying) return 1;
    MarkDestroying(w);
    focusInside = me->focus && IsDescendantOrSelf(hwnd, me->focus);
  }
  ActivateOther(hwnd);
  // Done before WM_DESTROY, so the focused window gets WM_KILLFOCUS while it still exists.
  if (focusInside) SetFocusImpl(nullptr);
  SendDestroyTree(hwnd);
  FreeTree(hwnd);
  return 1;
}

BOOL IsWindow(HWND hwnd) {
  // The desktop has no entry in the table but counts as a window.
  if (hwnd == kDesktop) return 1;
  std::lock_guard<std::mutex> lk(S().mu);
  return Find(hwnd) ? 1 : 0;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Starts at the parent, so a window is not its own child; any depth below parent counts.
  for (Window* p = Find(w->parent); p; p = Find(p->parent))
    if (p->h == parent) return 1;
  return 0;
}

HWND GetDesktopWindow() { return kDesktop; }

HWND GetParent(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  // An owner is reported only for pop-ups. An overlapped window gives null even if it has one;
  // GetWindow with GW_OWNER returns it.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent ? w->parent : kDesktop;
    case GA_ROOT:
      return Root(w)->h;
    case GA_ROOTOWNER: {
      Window* r = Root(w);
      while (Window* o = Find(r->owner)) r = Root(o);
      return r->h;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  std::lock_guard<std::mutex> lk(S().mu);
  if (hwnd == kDesktop && cmd == GW_CHILD) return S().topLevel.empty() ? nullptr : S().topLevel.front();
  Window* w = FindOrFail(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  auto& sib = Siblings(w);
  // A window is in its own sibling list, so the list is not empty and the iterator can be read in
  // the cases below.
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      return sib.front();
    case GW_HWNDLAST:
      return sib.back();
    case GW_HWNDNEXT:
      return it + 1 == sib.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == sib.begin() ? nullptr : *(it - 1);
  }
  return nullptr;
}

HWND GetTopWindow(HWND parent) {
  // Null stands for the desktop here, so the result is the uppermost top-level window of any
  // thread.
  if (!parent) parent = kDesktop;
  return GetWindow(parent, GW_CHILD);
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    case GWLP_ID:
      return w->id;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // For a child this is the parent, for a top-level window the owner.
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
  }
  t_lastError = ERROR_INVALID_PARAMETER;
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT ss{};
    {
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = FindOrFail(hwnd);
      if (!w) return 0;
      ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
      ss.styleNew = static_cast<DWORD>(value);
    }
    // The handler may edit ss.styleNew, and the edited value is stored. The frame is not
    // recomputed here; that takes a SetWindowPos with SWP_FRAMECHANGED.
    SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    {
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = FindOrFail(hwnd);
      if (!w) return 0;
      (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
    }
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG_PTR>(ss.styleOld);
  }
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // A null procedure is ignored, as SendMessageW calls proc without testing it.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HWNDPARENT:
      // Only the owner of a top-level window can be changed; a child keeps its parent.
      if (w->parent) return 0;
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = reinterpret_cast<HWND>(value);
      return old;
  }
  t_lastError = ERROR_INVALID_PARAMETER;
  return 0;
}

BOOL SetWindowTextW(HWND hwnd, const wchar_t* text) {
  if (!IsWindow(hwnd)) {
    t_lastError = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  // The text goes through the window procedure, so a control can handle it in its own way;
  // DefWindowProcW stores it.
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? 1 : 0;
}

int GetWindowTextW(HWND hwnd, wchar_t* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Ends the string beforehand, so the caller has a valid empty text if the window is gone or does
  // not answer.
  buffer[0] = 0;
  return static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

std::wstring GetWindowTextW(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  // One more than the length, for the terminator. The text may change between the two messages;
  // the second is limited to n + 1 characters and the string is then cut to what came back.
  std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
  int got = GetWindowTextW(hwnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(std::max(0, got)));
  return s;
}

BOOL SetPropW(HWND hwnd, const wchar_t* name, HANDLE value) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w || !name) return 0;
  // The name is folded to lower case, so setting it again with other capitals replaces the value.
  w->props[LowerAscii(name)] = value;
  return 1;
}

HANDLE GetPropW(HWND hwnd, const wchar_t* name) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(LowerAscii(name));
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, const wchar_t* name) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(LowerAscii(name));
  if (it == w->props.end()) return nullptr;
  HANDLE v = it->second;
  w->props.erase(it);
  // The value is handed back and not freed.
  return v;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return 0;
  std::lock_guard<std::mutex> lk(S().mu);
  if (hwnd == kDesktop) {
    *rect = S().display.desktop;
    return 1;
  }
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  *rect = ScreenRect(w);
  return 1;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return 0;
  std::lock_guard<std::mutex> lk(S().mu);
  if (hwnd == kDesktop) {
    const RECT& d = S().display.desktop;
    *rect = RECT{0, 0, Width(d), Height(d)};
    return 1;
  }
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  *rect = RECT{0, 0, std::max(0, Width(w->client)), std::max(0, Height(w->client))};
  return 1;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w || !pt) return 0;
  POINT o = ClientOriginScreen(w);
  pt->x += o.x;
  pt->y += o.y;
  return 1;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w || !pt) return 0;
  POINT o = ClientOriginScreen(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // The state-changed flag belongs to ChangeShowState, so it is removed from what callers pass in.
  return SetWindowPosImpl(hwnd, insertAfter, x, y, cx, cy, flags & ~SWP_STATECHANGED);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  return SetWindowPosImpl(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  bool wasVisible;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    wasVisible = w->style & WS_VISIBLE;
  }
  // Shows the window without activating it, then activates it as a separate step, so a window that
  // was already visible is activated too. Child windows are not.
  auto show = [&](bool activate) {
    if (!wasVisible) {
      SendMessageW(hwnd, WM_SHOWWINDOW, 1, 0);
      SetWindowPosImpl(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (activate && IsWindow(hwnd) && !(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) ActivateImpl(hwnd);
  };
  switch (cmd) {
    case SW_HIDE:
      if (wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, 0, 0);
        SetWindowPosImpl(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      ChangeShowState(hwnd, ShowState::Minimized);
      show(cmd == SW_SHOWMINIMIZED);
      // The minimized window gives up activation to its owner or the next usable window; the other
      // two minimizing commands leave out this step.
      if (cmd == SW_MINIMIZE) ActivateOther(hwnd);
      break;
    case SW_SHOWMAXIMIZED:
      ChangeShowState(hwnd, ShowState::Maximized);
      show(true);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      ChangeShowState(hwnd, ShowState::Normal);
      show(cmd != SW_SHOWNOACTIVATE);
      break;
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWDEFAULT:
      show(cmd != SW_SHOWNA);
      break;
    default:
      t_lastError = ERROR_INVALID_PARAMETER;
      return 0;
  }
  // Reports whether the window was visible before the call, not whether the call succeeded.
  return wasVisible ? 1 : 0;
}

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = Find(hwnd);
  if (!w) return 0;
  // A window counts as visible only if all its parents are; a visible button in a hidden dialog
  // gives 0.
  for (; w; w = Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return 0;
  return 1;
}

BOOL IsIconic(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE) ? 1 : 0;
}

BOOL IsZoomed(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? 1 : 0;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  ThreadState* me = Current();
  bool wasDisabled, dropFocus = false;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    wasDisabled = w->style & WS_DISABLED;
    // Already in the wanted state: a disabled window with enable 0 compares true with true. No
    // message is sent then.
    if (wasDisabled == !enable) return wasDisabled ? 1 : 0;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      dropFocus = w->thread.get() == me && me->focus && IsDescendantOrSelf(hwnd, me->focus);
    }
  }
  // Focus leaves before WM_ENABLE, so keyboard input does not stay with a disabled window or one
  // inside it.
  if (dropFocus) SetFocusImpl(nullptr);
  SendMessageW(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled ? 1 : 0;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? 1 : 0;
}

BOOL BringWindowToTop(HWND hwnd) {
  bool activate;
  {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    Reorder(w, HWND_TOP);
    activate = !w->parent && (w->style & WS_VISIBLE);
  }
  if (activate) ActivateImpl(hwnd);
  return 1;
}

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    std::lock_guard<std::mutex> lk(S().mu);
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    // Only top-level windows are activated, so a child is replaced by its root.
    hwnd = Root(w)->h;
  }
  return ActivateImpl(hwnd);
}

HWND GetActiveWindow() {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  // The stored handle is checked, so a window that is gone is reported as null.
  return Find(me->active) ? me->active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  SetActiveWindow(hwnd);
  return 1;
}

// Each thread sees its own active window here, so one active on another thread is not reported.
HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetFocus(HWND hwnd) {
  ThreadState* me = Current();
  if (hwnd) {
    HWND root, active;
    {
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = FindOrFail(hwnd);
      if (!w) return nullptr;
      if (w->thread.get() != me) {
        t_lastError = ERROR_ACCESS_DENIED;
        return nullptr;
      }
      root = Root(w)->h;
      active = me->active;
    }
    // The root is activated before focus is set. DefWindowProcW answers WM_ACTIVATE by focusing
    // the root itself, so the other order would lose the focus just given to the child.
    if (active != root) ActivateImpl(root);
  }
  return SetFocusImpl(hwnd);
}

HWND GetFocus() {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  return Find(me->focus) ? me->focus : nullptr;
}

// No dirty area is kept; the result only says whether the window exists, and a null window is
// accepted.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) { return !hwnd || IsWindow(hwnd); }
BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

// ================= regions =================

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0) return nullptr;
  auto* r = new Region;
  r->points.assign(points, points + count);
  // Any mode other than WINDING is stored as ALTERNATE.
  r->mode = fillMode == WINDING ? WINDING : ALTERNATE;
  std::lock_guard<std::mutex> lk(S().mu);
  S().regions.insert(r);
  return ToHandle(r);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  POINT pts[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  HRGN h = CreatePolygonRgn(pts, 4, ALTERNATE);
  std::lock_guard<std::mutex> lk(S().mu);
  // The shape is an ordinary four-point polygon; this mark is what makes GetWindowRgn report
  // SIMPLEREGION.
  FindRegion(h)->rect = true;
  return h;
}

BOOL DeleteObject(HRGN region) {
  std::lock_guard<std::mutex> lk(S().mu);
  Region* r = FindRegion(region);
  // A region set on a window is refused, because the window frees it.
  if (!r || r->ownedByWindow) return 0;
  S().regions.erase(r);
  delete r;
  return 1;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  Region* r = nullptr;
  if (region) {
    r = FindRegion(region);
    // A region can belong to one window only, and setting the one a window already has is refused
    // too. This runs before the old region is freed, so a failure leaves the window as it was.
    if (!r || r->ownedByWindow) {
      t_lastError = ERROR_INVALID_HANDLE;
      return 0;
    }
    r->ownedByWindow = true;
  }
  if (w->region) {
    S().regions.erase(w->region);
    // The old region's handle stops being valid here. A null argument gets this far as well and
    // simply removes the region.
    delete w->region;
  }
  w->region = r;
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  Region* dst = FindRegion(region);
  if (!w || !dst || !w->region) return ERROR_REGION;
  // Copies the shape into the caller's region, so the caller does not get hold of the one the
  // window owns.
  dst->points = w->region->points;
  dst->mode = w->region->mode;
  dst->rect = w->region->rect;
  if (dst->points.empty()) return NULLREGION;
  return dst->rect ? SIMPLEREGION : COMPLEXREGION;
}

// ================= input and small services =================

BOOL MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  std::lock_guard<std::mutex> lk(S().mu);
  // The shift is the origin of from minus the origin of to, with null or the desktop as the screen
  // at (0, 0). From (104, 74) to (10, 20) it is (94, 54), so point (1, 2) becomes (95, 56).
  POINT off{};
  if (from && from != kDesktop) {
    Window* w = FindOrFail(from);
    if (!w) return 0;
    POINT o = ClientOriginScreen(w);
    off.x += o.x;
    off.y += o.y;
  }
  if (to && to != kDesktop) {
    Window* w = FindOrFail(to);
    if (!w) return 0;
    POINT o = ClientOriginScreen(w);
    off.x -= o.x;
    off.y -= o.y;
  }
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += off.x;
    points[i].y += off.y;
  }
  return 1;
}

HWND SetCapture(HWND hwnd) {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  HWND old = me->capture;
  Window* w = FindOrFail(hwnd);
  // A window of another thread, or a bad handle, leaves the capture where it is.
  if (w && w->thread.get() == me) me->capture = hwnd;
  return Find(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  me->capture = nullptr;
  return 1;
}

HWND GetCapture() {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  return Find(me->capture) ? me->capture : nullptr;
}

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return 0;
  std::lock_guard<std::mutex> lk(S().mu);
  *pt = S().cursor;
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard<std::mutex> lk(S().mu);
  S().cursor = POINT{x, y};
  return 1;
}

HCURSOR SetCursor(HCURSOR cursor) {
  std::lock_guard<std::mutex> lk(S().mu);
  HCURSOR was = S().cursorShape;
  S().cursorShape = cursor;
  // Each call is recorded, even if the cursor stays the same.
  S().cursorHistory.push_back(cursor);
  return was;
}

HCURSOR GetCursor() {
  std::lock_guard<std::mutex> lk(S().mu);
  return S().cursorShape;
}

std::vector<HCURSOR> GetCursorHistory() {
  std::lock_guard<std::mutex> lk(S().mu);
  return S().cursorHistory;
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  BOOL was = w->flashed ? 1 : 0;
  // Counted on each call, while the flashed state turns over only with invert. The state before
  // the call is returned.
  w->flashes++;
  if (invert) w->flashed = !w->flashed;
  return was;
}

int GetFlashCount(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = Find(hwnd);
  return w ? w->flashes : 0;
}

LONG SetWindowTheme(HWND, const wchar_t*, const wchar_t*) { return 0; }
HANDLE ImmAssociateContext(HWND, HANDLE) { return nullptr; }

// The handle is a base plus the id, so the same id gives the same handle, and nothing is loaded
// that would need freeing.
HCURSOR LoadCursorW(HINSTANCE, int id) { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(0x30000 + id)); }
HICON LoadIconW(HINSTANCE, int id) { return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x40000 + id)); }
HBRUSH GetSysColorBrush(int index) {
  return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(0x50000 + index));
}

// ================= metrics =================

int GetSystemMetrics(int index) {
  std::lock_guard<std::mutex> lk(S().mu);
  const DisplayConfig& d = S().display;
  switch (index) {
    case SM_CXSCREEN:
      return Width(d.desktop);
    case SM_CYSCREEN:
      return Height(d.desktop);
    case SM_CYCAPTION:
      return d.captionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return d.borderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return d.dialogFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return d.frameWidth;
  }
  // An index not handled above gives 0 without setting an error.
  return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT) {
  if (action != SPI_GETWORKAREA || !pvParam) {
    t_lastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  std::lock_guard<std::mutex> lk(S().mu);
  *static_cast<RECT*>(pvParam) = S().display.workArea;
  return 1;
}

// ================= default processing =================

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Answers messages that window procedures pass on, and turns some into others: WM_SYSCOMMAND
  // into WM_CLOSE, WM_WINDOWPOSCHANGED into WM_MOVE and WM_SIZE. Each case releases the lock
  // before it sends anything.
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = Find(hwnd);
      // The title is set here, so a procedure that keeps WM_NCCREATE to itself creates a window
      // without its text. The 1 returned lets creation go on.
      if (w && cs && cs->lpszName) w->text = cs->lpszName;
      return 1;
    }
    case WM_NCCALCSIZE: {
      // The first rectangle is the proposed window rectangle in both forms of the
      // message; it becomes the client rectangle.
      auto* r = reinterpret_cast<RECT*>(lParam);
      DisplayConfig d = GetDisplayConfig();
      DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
      // A minimized window has no frame taken off; its client area is the whole rectangle.
      if (!r || (style & WS_MINIMIZE)) return 0;
      int fx = 0, fy = 0, caption = 0;
      if (style & WS_THICKFRAME) {
        // The first matching style decides the frame width. With a frameWidth of 4 and a
        // borderWidth of 1, a sizable window has 4 on each side with WS_BORDER and 3 without.
        fx = fy = d.frameWidth - ((style & WS_BORDER) ? 0 : d.borderWidth);
      } else if (style & WS_DLGFRAME) {
        fx = fy = d.dialogFrameWidth;
      } else if (style & WS_BORDER) {
        fx = fy = d.borderWidth;
      }
      // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; testing
      // for either would give a caption to a plain bordered window.
      if ((style & WS_CAPTION) == WS_CAPTION) caption = d.captionHeight;
      r->left += fx;
      r->right -= fx;
      r->top += fy + caption;
      r->bottom -= fy;
      // A window smaller than its frame gets an empty client area and not an inverted one.
      if (r->right < r->left) r->right = r->left;
      if (r->bottom < r->top) r->bottom = r->top;
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command, so they are masked off: 0xF012 is handled
      // as 0xF010.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // Goes through WM_CLOSE, so the window can ask the user or refuse before it is
          // destroyed.
          SendMessageW(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_SHOWMAXIMIZED);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        case SC_MOVE:
        case SC_SIZE: {
          ThreadWaiter* waiter = nullptr;
          {
            std::lock_guard<std::mutex> lk(S().mu);
            // The full value is kept, low bits included, for GetRecordedSysCommand.
            if (Window* w = Find(hwnd)) w->recordedSysCommand = static_cast<UINT>(wParam);
            waiter = Current()->waiter;
          }
          // a display runs the interactive move or size itself
          if (waiter) waiter->BeginMoveSize(hwnd, static_cast<UINT>(wParam));
          break;
        }
      }
      return 0;
    case WM_SETTEXT: {
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = Find(hwnd);
      if (!w) return 0;
      auto* text = reinterpret_cast<const wchar_t*>(lParam);
      w->text = text ? text : L"";
      return 1;
    }
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<wchar_t*>(lParam);
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = Find(hwnd);
      if (!w || !buf || wParam == 0) return 0;
      // wParam counts the terminator: \"hello\" with a limit of 4 copies \"hel\" and returns 3.
      std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::copy_n(w->text.begin(), n, buf);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::mutex> lk(S().mu);
      Window* w = Find(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      RECT client{};
      POINT origin{};
      DWORD style = 0;
      {
        std::lock_guard<std::mutex> lk(S().mu);
        Window* w = Find(hwnd);
        if (!w) return 0;
        client = w->client;
        origin = POINT{w->rect.left + client.left, w->rect.top + client.top};
        style = w->style;
      }
      // WM_MOVE and WM_SIZE arise here, so a procedure that handles WM_WINDOWPOSCHANGED without
      // passing it on does not get them from a move or resize.
      if (!(wp->flags & SWP_NOMOVE)) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
      if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_STATECHANGED)) {
        if (style & WS_MINIMIZE) {
          SendMessageW(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        } else {
          SendMessageW(hwnd, WM_SIZE, (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MAKELPARAM(std::max(0, Width(client)), std::max(0, Height(client))));
        }
      }
      return 0;
    }
    case WM_ACTIVATE:
      // An activated window takes the focus itself unless it is minimized; one that wants a child
      // focused has to handle WM_ACTIVATE.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) SetFocusImpl(hwnd);
      return 0;
    case WM_NCACTIVATE:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_ERASEBKGND:
      return 1;
  }
  return 0;
}

// ================= headless =================

DisplayConfig GetDisplayConfig() {
  std::lock_guard<std::mutex> lk(S().mu);
  return S().display;
}

void SetDisplayConfig(const DisplayConfig& config) {
  std::lock_guard<std::mutex> lk(S().mu);
  S().display = config;
}

int PumpUntilIdle() {
  ThreadState* me = Current();
  int count = 0;
  for (;;) {
    MSG m;
    {
      Lock lk(S().mu);
      // Peeks first, so a quit stays pending for IsQuitPending and is not consumed. Timers that
      // are due count as messages, but each is re-armed ahead of now, so a clock that stands still
      // does not keep the loop going.
      if (!FetchLocked(me, lk, &m, nullptr, 0, 0, false) || m.message == WM_QUIT) return count;
      FetchLocked(me, lk, &m, nullptr, 0, 0, true);
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
    ++count;
  }
}

bool IsQuitPending(int* code) {
  ThreadState* me = Current();
  Lock lk(S().mu);
  MSG m;
  // Quit shows only when no posted message is left, so with messages still waiting this returns
  // false.
  if (!FetchLocked(me, lk, &m, nullptr, 0, 0, false) || m.message != WM_QUIT) return false;
  if (code) *code = static_cast<int>(m.wParam);
  return true;
}

UINT GetRecordedSysCommand(HWND hwnd) {
  std::lock_guard<std::mutex> lk(S().mu);
  Window* w = Find(hwnd);
  return w ? w->recordedSysCommand : 0;
}

bool GetRegionPoints(HRGN region, std::vector<POINT>* points, int* fillMode) {
  std::lock_guard<std::mutex> lk(S().mu);
  Region* r = FindRegion(region);
  if (!r) return false;
  if (points) *points = r->points;
  if (fillMode) *fillMode = r->mode;
  return true;
}

std::size_t LiveRegionCount() {
  std::lock_guard<std::mutex> lk(S().mu);
  // Includes regions that windows own, so the number falls back only when those windows are
  // destroyed as well.
  return S().regions.size();
}

std::vector<HWND> GetThreadTopLevelWindows() {
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  std::vector<HWND> out;
  for (HWND h : S().topLevel)
    if (Find(h)->thread.get() == me) out.push_back(h);
  return out;
}

void ResetWindowSystemForTest() {
  for (;;) {
    // The list is read anew each time, as destroying one window also destroys those it owns and
    // its handlers may create others.
    auto tops = GetThreadTopLevelWindows();
    if (tops.empty()) break;
    DestroyWindow(tops.front());
  }
  ThreadState* me = Current();
  std::lock_guard<std::mutex> lk(S().mu);
  me->posted.clear();
  for (auto& m : me->sent) {
    // Threads still waiting for an answer are released with the default result of 0.
    m->done = true;
    if (m->sender) m->sender->Notify();
  }
  me->sent.clear();
  me->quit = false;
  me->quitCode = 0;
  me->timers.clear();
  me->active = nullptr;
  me->focus = nullptr;
  me->capture = nullptr;
  S().cursor = POINT{};
  S().cursorShape = nullptr;
  S().cursorHistory.clear();
  auto& cls = S().classes;
  // Classes still used by windows of other threads stay. The counters for handles, atoms and timer
  // ids are not reset, so handles from before the reset do not match new windows.
  cls.erase(std::remove_if(cls.begin(), cls.end(), [](auto& c) { return c->windows == 0; }), cls.end());
  S().display = DisplayConfig{};
}

}  // namespace win
