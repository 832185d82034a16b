/*
 * Checks how events travel through an htmlayout document, using small handlers attached to a
 * four-level tree of nested elements. Handlers mostly append to one shared log, so a single joined
 * string shows who was called and in which order. The tests cover sent and posted behavior events,
 * detaching during dispatch, behaviors attached by stylesheet, timers, method calls and focus.
 * Sent events run at once, while posted events and timers wait until the test calls DoPostedEvents
 * or DoTimers. Handlers that live on the stack are detached by hand, by themselves or with their
 * element before the test body ends, because the fixture's document outlives them.
 */
#include <gtest/gtest.h>

#include "htmlayout_fixture.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/input.h"

using htmlayout::Document;
using htmlayout::dom::element;
using namespace htmlayout;

namespace {

// Writes "id:cmd" (with "S" for sinking) for every behavior event it sees.
struct EventRecorder : event_handler {
  // The default stop_on of ~0u matches none of the events sent here, so a plain recorder lets
  // every dispatch continue.
  EventRecorder(std::vector<std::string>* log, std::string name, unsigned stop_on = ~0u)
      : event_handler(HANDLE_BEHAVIOR_EVENT), log(log), name(std::move(name)), stop_on(stop_on) {}
  bool handle_event(element, BEHAVIOR_EVENT_PARAMS& p) override {
    // The phase bit is masked off before printing, so 0x105 gives "name:S261" while sinking and
    // "name:B261" while bubbling.
    log->push_back(name + ((p.cmd & SINKING) ? ":S" : ":B") + std::to_string(p.cmd & ~unsigned(SINKING)));
    // Compares the whole command, phase bit included: 0x107 stops only the bubbling pass, 0x106 |
    // SINKING only the sinking one. The entry is logged first, so the stopping handler still
    // appears in the log.
    return p.cmd == stop_on;
  }
  // Not owned. Several handlers share the fixture's vector, which is what makes their relative
  // order visible.
  std::vector<std::string>* log;
  std::string name;
  unsigned stop_on;
};

// Kept outside the handler because they are read after it has been destroyed, and a local struct
// cannot have static data members.
int g_attached = 0, g_detached = 0, g_deleted = 0;

std::string Join(const std::vector<std::string>& v) {
  std::string r;
  for (auto& s : v) r += (r.empty() ? "" : " ") + s;
  return r;
}

class HtmlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.LoadHtmlW(L"<body id=b><div id=outer><p id=inner><span id=target>x</span></p></div></body>");
  }
  // Searches the tree anew on each call, so a test can ask for an element again after changing
  // attributes or content.
  element Id(const wchar_t* id) { return doc.root().find_first(std::wstring(L"#") + id); }
  Document doc;
  std::vector<std::string> log;
};

TEST_F(HtmlEvents, SinkingThenBubblingThenWindow) {
  EventRecorder root(&log, "root"), outer(&log, "outer"), target(&log, "target"), win(&log, "win");
  doc.root().attach_event_handler(&root);
  Id(L"outer").attach_event_handler(&outer);
  Id(L"target").attach_event_handler(&target);
  doc.AttachWindowEventHandler(&win);
  // No recorder returns true, so send_event reports false. The window handler comes last and has
  // no sinking entry.
  EXPECT_FALSE(Id(L"target").send_event(0x105));
  EXPECT_EQ(Join(log), "root:S261 outer:S261 target:S261 target:B261 outer:B261 root:B261 win:B261");

  // a handler that returns true ends the dispatch, in either phase
  log.clear();
  EventRecorder stopper(&log, "stop", 0x106 | SINKING);
  Id(L"inner").attach_event_handler(&stopper);
  // inner sits between outer and target, so stopping there while sinking means target never hears
  // the event and no bubbling pass starts.
  EXPECT_TRUE(Id(L"target").send_event(0x106));
  EXPECT_EQ(Join(log), "root:S262 outer:S262 stop:S262");
  log.clear();
  EventRecorder stopper2(&log, "stop2", 0x107);
  Id(L"outer").attach_event_handler(&stopper2);
  // Handlers on one element run in attachment order in both phases: outer comes before stop2 each
  // time. stop2 ends the bubbling pass, so root and win get no B263.
  EXPECT_TRUE(Id(L"target").send_event(0x107));
  EXPECT_EQ(
      Join(log),
      "root:S263 outer:S263 stop2:S263 stop:S263 target:S263 target:B263 stop:B263 outer:B263 stop2:B263");
  Id(L"outer").detach_event_handler(&stopper2);
  Id(L"inner").detach_event_handler(&stopper);
  doc.DetachWindowEventHandler(&win);
  Id(L"target").detach_event_handler(&target);
  Id(L"outer").detach_event_handler(&outer);
  doc.root().detach_event_handler(&root);
}

TEST_F(HtmlEvents, PostedEventsRunAfterTheSentOne) {
  struct Poster : event_handler {
    Poster(std::vector<std::string>* log) : event_handler(HANDLE_BEHAVIOR_EVENT), log(log) {}
    bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override {
      if (p.cmd & SINKING) return false;
      log->push_back("got" + std::to_string(p.cmd));
      if (p.cmd == 0x100) he.post_event(0x101);
      if (p.cmd == 0x101) he.post_event(0x102);  // posted while posting runs later in the same pass
      return false;
    }
    std::vector<std::string>* log;
  } poster(&log);
  Id(L"target").attach_event_handler(&poster);
  Id(L"target").send_event(0x100);
  // Marks the moment send_event returned. "got257" must come after it, which shows that post_event
  // only queues.
  log.push_back("sent");
  EXPECT_TRUE(doc.HasPostedEvents());
  EXPECT_EQ(doc.DoPostedEvents(), 2);
  EXPECT_EQ(Join(log), "got256 sent got257 got258");
  EXPECT_FALSE(doc.HasPostedEvents());
  // a posted event whose target went away is dropped quietly
  Id(L"target").post_event(0x103);
  Id(L"inner").set_html(L"");
  // The dropped event still counts as processed, hence 1, but the unchanged log shows that no
  // handler ran.
  EXPECT_EQ(doc.DoPostedEvents(), 1);
  EXPECT_EQ(Join(log), "got256 sent got257 got258");
}

TEST_F(HtmlEvents, HandlersMayDetachThemselvesAndOthers) {
  struct Once : event_handler {
    Once(std::vector<std::string>* log, std::string n)
        : event_handler(HANDLE_BEHAVIOR_EVENT), log(log), n(n) {}
    bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override {
      if (p.cmd & SINKING) return false;
      log->push_back(n);
      // detached() is called inside this call, so "a-detached" is logged before b is removed on
      // the next line.
      he.detach_event_handler(this);
      if (other) he.detach_event_handler(other);
      return false;
    }
    void detached(element) override { log->push_back(n + "-detached"); }
    std::vector<std::string>* log;
    std::string n;
    event_handler* other = nullptr;
  } a(&log, "a"), b(&log, "b"), c(&log, "c");
  a.other = &b;  // a removes b before b's turn
  element t = Id(L"target");
  t.attach_event_handler(&a);
  t.attach_event_handler(&b);
  t.attach_event_handler(&c);
  t.send_event(0x110);
  // b is detached without ever logging its own turn, and c still gets its turn although two
  // entries before it vanished during the dispatch.
  EXPECT_EQ(Join(log), "a a-detached b-detached c c-detached");
  log.clear();
  t.send_event(0x110);
  EXPECT_EQ(Join(log), "");
}

TEST_F(HtmlEvents, ElementDeathDetachesAndFactoriesKeepStatePerElement) {
  struct PerElement : event_handler {
    PerElement() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
    ~PerElement() override { ++g_deleted; }
    void attached(element) override { ++g_attached; }
    void detached(element) override { ++g_detached; }
    bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override {
      if (!(p.cmd & SINKING) && p.cmd == 0x120) he.set_attribute(L"seen", std::to_wstring(++count));
      return false;
    }
    int count = 0;
  };
  struct Factory : behavior {
    Factory() : behavior(0, "test-per-element") {}
    // Returns a new handler for each element, so every count starts at zero. Nothing in the test
    // deletes these objects; g_deleted checks that detaching also destroys them.
    event_handler* attach_to(element) override { return new PerElement; }
  } factory;
  // The counters are globals, so they must start from zero here for the exact checks below to
  // hold.
  g_attached = g_detached = g_deleted = 0;
  doc.AppendStyleSheet(".counted { behavior: test-per-element }");
  Id(L"outer").set_attribute(L"class", L"counted");
  Id(L"target").set_attribute(L"class", L"counted");
  doc.UpdateBehaviors();
  EXPECT_EQ(g_attached, 2);
  Id(L"target").send_event(0x120);  // bubbles through both, each keeps its own count
  Id(L"target").send_event(0x120);
  // Sent to outer directly, so it misses target: target ends at 2, outer at 2 bubbled + 1 direct =
  // 3.
  Id(L"outer").send_event(0x120);
  EXPECT_EQ(Id(L"target").get_attribute(L"seen", L""), L"2");
  EXPECT_EQ(Id(L"outer").get_attribute(L"seen", L""), L"3");
  // class removed: the behavior goes; element deleted: its behavior goes with it
  Id(L"outer").set_attribute(L"class", L"");
  Id(L"target").send_event(0x121);  // dispatch brings the behaviors up to date first
  EXPECT_EQ(g_detached, 1);
  EXPECT_EQ(g_deleted, 1);
  // Only target still has a behavior here, so each counter rises by exactly one, with no dispatch
  // or UpdateBehaviors call needed.
  Id(L"inner").set_html(L"");
  EXPECT_EQ(g_detached, 2);
  EXPECT_EQ(g_deleted, 2);
}

TEST_F(HtmlEvents, TimersFollowTheInjectedClock) {
  uint64_t now = 1000;
  // Captures now by reference, so assigning to it moves the document's clock without real waiting.
  doc.SetClock([&] { return now; });
  struct Ticker : event_handler {
    Ticker() : event_handler(HANDLE_TIMER) {}
    bool handle_timer(element he, TIMER_PARAMS& p) override {
      ticks.push_back(int(p.timer_id));
      // Returning true keeps the timer running: sizes 1 and 2 continue, size 3 ends it.
      return ticks.size() < 3;  // stops itself on the third tick
    }
    std::vector<int> ticks;
  } ticker;
  element t = Id(L"target");
  t.attach_event_handler(&ticker);
  t.start_timer(100, 7);
  EXPECT_EQ(doc.NextTimerDelay(), 100);
  now = 1050;
  EXPECT_EQ(doc.DoTimers(), 0);
  now = 1100;
  EXPECT_EQ(doc.DoTimers(), 1);
  now = 1150;
  EXPECT_EQ(doc.DoTimers(), 0);
  now = 1200;
  EXPECT_EQ(doc.DoTimers(), 1);
  now = 1300;
  EXPECT_EQ(doc.DoTimers(), 1);
  now = 1400;
  EXPECT_EQ(doc.DoTimers(), 0);
  EXPECT_EQ(ticker.ticks, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(doc.NextTimerDelay(), -1);
  // stop_timer and removal of the element both end a timer
  ticker.ticks.clear();
  t.start_timer(10, 1);
  t.start_timer(10, 2);
  t.stop_timer(1);
  now = 1500;
  // Timer 2 was due at 1410 and is now 90 late, yet it ticks once rather than once per missed
  // period. It keeps running afterwards, so the removal below has a live timer to end.
  EXPECT_EQ(doc.DoTimers(), 1);
  Id(L"inner").set_html(L"");
  now = 1600;
  EXPECT_EQ(doc.DoTimers(), 0);
  EXPECT_EQ(ticker.ticks, (std::vector<int>{2}));
}

TEST_F(HtmlEvents, MethodCallsByNameAndValueOverrides) {
  struct Methods : event_handler {
    Methods() : event_handler(HANDLE_METHOD_CALL) {}
    bool handle_method_call(element he, METHOD_PARAMS& p) override {
      if (p.methodID == XCALL) {
        auto& x = static_cast<XCALL_PARAMS&>(p);
        if (x.method_name != "sum") return false;
        long long s = 0;
        // Adds whatever argv holds without looking for undefined entries, so the list must already
        // end before the 100; otherwise the sum would be 105.
        for (auto& a : x.argv) s += a.get(0LL);
        x.retval = json::value(s);
        return true;
      }
      // The nested get_value() yields the element's own "x" instead of coming back to this
      // handler, which would recurse without end.
      if (p.methodID == GET_VALUE) {
        // a behavior may build on the element's own value
        static_cast<VALUE_PARAMS&>(p).val = json::value(L"[" + he.get_value().to_string() + L"]");
        return true;
      }
      return false;
    }
  } methods;
  struct Window : event_handler {
    Window() : event_handler(HANDLE_METHOD_CALL) {}
    bool handle_method_call(element he, METHOD_PARAMS& p) override {
      auto& x = static_cast<XCALL_PARAMS&>(p);
      if (p.methodID != XCALL || x.method_name != "close") return false;
      x.retval = json::value(he.get_attribute(L"id", L""));
      return true;
    }
  } window;
  element t = Id(L"target");
  t.attach_event_handler(&methods);
  doc.AttachWindowEventHandler(&window);
  json::value r;
  EXPECT_TRUE(t.xcall("sum", {json::value(2), json::value(3), json::value(), json::value(100)}, &r));
  EXPECT_EQ(r.get(0LL), 5);  // arguments end at the first undefined one
  // methods declines "close", so the call goes on to the window handler, which still receives the
  // called element: the id it returns is "target".
  EXPECT_TRUE(t.xcall("close", {}, &r));
  EXPECT_EQ(r.to_string(), L"target");
  EXPECT_FALSE(t.xcall("nothing", {}, &r));
  EXPECT_EQ(t.get_value().to_string(), L"[x]");
  doc.DetachWindowEventHandler(&window);
  t.detach_event_handler(&methods);
}

TEST_F(HtmlEvents, FocusMovesWithStatesAndEvents) {
  struct Focus : event_handler {
    Focus(std::vector<std::string>* log) : event_handler(HANDLE_FOCUS), log(log) {}
    bool handle_focus(element, FOCUS_PARAMS& p) override {
      // The handler sits on the root and sees the event in both phases; skipping one gives a
      // single entry per change. p.target tells which element it concerns.
      if (!(p.cmd & SINKING))
        log->push_back((p.cmd == FOCUS_GOT ? "got:" : "lost:") +
                       qv::WideToUtf8(p.target.get_attribute(L"id", L"")));
      return false;
    }
    std::vector<std::string>* log;
  } f(&log);
  doc.root().attach_event_handler(&f);
  Id(L"inner").set_focus();
  Id(L"target").set_focus();
  // Nothing had focus at first, so there is no "lost" entry before "got:inner". After that the old
  // element loses focus before the new one gets it.
  EXPECT_EQ(Join(log), "got:inner lost:inner got:target");
  EXPECT_TRUE(Id(L"target").test(L":focus"));
  EXPECT_FALSE(Id(L"inner").get_state(STATE_FOCUS));
  EXPECT_EQ(doc.focus(), Id(L"target"));
  // The focus state set by a window (a refused field) is the focus, not its look alone:
  // the document's focus, and with it the view's keys, moves there with the events.
  log.clear();
  Id(L"inner").set_state(STATE_FOCUS, 0);
  EXPECT_EQ(Join(log), "lost:target got:inner");
  EXPECT_EQ(doc.focus(), Id(L"inner"));
  EXPECT_FALSE(Id(L"target").get_state(STATE_FOCUS));
  EXPECT_TRUE(Id(L"inner").get_state(STATE_FOCUS));
  // set again where it is, nothing moves
  log.clear();
  // The focus part changes nothing and sends no events, but the checked bit in the same call must
  // still be applied.
  Id(L"inner").set_state(STATE_FOCUS | STATE_CHECKED, 0);
  EXPECT_EQ(Join(log), "");
  EXPECT_TRUE(Id(L"inner").get_state(STATE_CHECKED));
  doc.root().detach_event_handler(&f);
}

}  // namespace
