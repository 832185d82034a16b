// Nothing a handler throws leaves the framework: a press whose statement finds the
// connection dropped, a timer or a posted task that throws, each is told in a box and
// the window and its loop go on; the dropped session is open again for the next press.
// A statement the server refused is told in the server's words.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include <soci/soci.h>

#include "app/base/base_window.h"
#include "app/core/gui_task.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_classes.h"
#include "base_window_fixture.h"
#include "db/dti/dti_backend.h"
#include "db/sql/thread_session.h"
#include "platform/win/clock.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_util.h"
#include "support/win_responder.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;
using namespace htmlayout;

namespace {

const char* kGuardPage = R"(<html><body>
<button id="btn_read">读</button><button id="btn_fail">坏</button><span id="got"></span>
</body></html>)";

// A window whose handlers do what the older desks did: a statement with no `try`.
class CGuardSampleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"QvGuardSampleWindow",
                                           "CGuardSampleWindow",
                                           L"test/guard.html",
                                           L"样例",
                                           400,
                                           300,
                                           0x92C80000,
                                           0x92C80000,
                                           0};
    return r;
  }
  bool HandleEvent(const element& he, unsigned group, void* prm) override {
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_read", BUTTON_CLICK, &CGuardSampleWindow::OnRead),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_fail", BUTTON_CLICK, &CGuardSampleWindow::OnFail),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
  }
  void OnRead() {
    int n = 0;
    *CreateDbConnection() << "select 41 + 1", soci::into(n);
    SetCtrlText(this, "#got", std::to_wstring(n));
  }
  void OnFail() { throw std::logic_error("no such row"); }
};

class HandlerGuard : public qvtest::BaseWindowTest {
 protected:
  // Registered for these cases only: a window the program does not have stays out of
  // the walks over every registered window.
  void SetUp() override {
    BaseWindowTest::SetUp();
    ServePages({{L"test/guard.html", kGuardPage}});
    RegisterWindowCreator("QvGuardSampleWindow", CGuardSampleWindow::Registration(),
                          &StandardWindowCreator<CGuardSampleWindow>, typeid(CGuardSampleWindow));
  }
  void TearDown() override {
    UnregisterWindowCreatorForTest("QvGuardSampleWindow");
    BaseWindowTest::TearDown();
  }
  CBaseWindow* Open() {
    return OpenWindowByName(nullptr, "guard", "QvGuardSampleWindow", nullptr, true, nullptr);
  }
};

TEST_F(HandlerGuard, APressOnADroppedConnectionIsToldAndTheNextPressWorks) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiSqliteExecutor db;
  std::atomic<bool> drop{false};
  qvtest::DtiPeer::Options o;
  o.on_request = [&](const qvtest::DtiBytes& body) {
    if (drop.exchange(false)) throw qvtest::DtiDropConnection();
    return db.Serve(body);
  };
  qvtest::DtiPeer peer(o);
  ConnectServerDb("dti://" + peer.Parameters());
  CBaseWindow* w = Open();
  ASSERT_TRUE(w);

  qvtest::ScriptedResponder r;
  r.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试").Caption(L"雀洛管理系统").Owner(w->hwnd());
  drop = true;
  ASSERT_TRUE(in::Click(w->root().find_first(L"#btn_read")));
  win::PumpUntilIdle();
  EXPECT_EQ(r.PendingSteps(), 0u);
  EXPECT_TRUE(win::IsWindow(w->hwnd()));
  EXPECT_EQ(GetCtrlText(w, "#got"), L"");
  // The guard logged in again: a second session on the peer, and the press reads.
  EXPECT_EQ(peer.ConnectionCount(), 2u);
  ASSERT_TRUE(in::Click(w->root().find_first(L"#btn_read")));
  EXPECT_EQ(GetCtrlText(w, "#got"), L"42");

  // Anything else a handler throws is told as well, and the window stays.
  r.ExpectMessageBox(win::IDOK).Text(L"执行发生异常!");
  ASSERT_TRUE(in::Click(w->root().find_first(L"#btn_fail")));
  EXPECT_EQ(r.PendingSteps(), 0u);
  EXPECT_TRUE(win::IsWindow(w->hwnd()));

  win::DestroyWindow(w->hwnd());
  CloseDbConnection();
  soci::dti::SetSettings(soci::dti::Settings());
}

// A timer or a task whose statement fails: the server's refusal in its own words, a
// dropped connection as the network's (and the session opened again), what the client
// raises itself (a null read without an indicator) as the network's too.
TEST_F(HandlerGuard, AFailingStatementInATimerOrTaskIsToldByWhoRefusedIt) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  InitThreadTimers();
  qvtest::DtiSqliteExecutor db;
  enum class Next { kServe, kRefuse, kDrop };
  std::atomic<Next> next{Next::kServe};
  qvtest::DtiPeer::Options o;
  o.on_request = [&](const qvtest::DtiBytes& body) {
    switch (next.exchange(Next::kServe)) {
      case Next::kRefuse:
        return qvtest::EncodeDtiReply(qvtest::DtiResultSet::Error(1644, "库存不足，不能出库"));
      case Next::kDrop:
        throw qvtest::DtiDropConnection();
      case Next::kServe:
        break;
    }
    return db.Serve(body);
  };
  qvtest::DtiPeer peer(o);
  ConnectServerDb("dti://" + peer.Parameters());
  const auto read = [] {
    int n = 0;
    *CreateDbConnection() << "select 41 + 1", soci::into(n);
  };

  struct Case {
    const char* name;
    Next next;
    bool task;
    const wchar_t* told;
  };
  for (const Case& c : {Case{"refused in a timer", Next::kRefuse, false, L"库存不足，不能出库"},
                        Case{"refused in a task", Next::kRefuse, true, L"库存不足，不能出库"},
                        Case{"dropped in a timer", Next::kDrop, false, L"网络错误，请重试"}}) {
    SCOPED_TRACE(c.name);
    qvtest::ScriptedResponder r;
    r.ExpectMessageBox(win::IDOK).Text(c.told).Caption(L"雀洛管理系统");
    next = c.next;
    if (c.task) {
      PostGuiTask(read);
      DrainGuiTasks();
    } else {
      SetTimeout(50, read);
      clock.Advance(100);
    }
    win::PumpUntilIdle();
    EXPECT_EQ(r.PendingSteps(), 0u);
  }
  // The dropped session was opened again: the next timer reads.
  EXPECT_EQ(peer.ConnectionCount(), 2u);
  int got = 0;
  SetTimeout(50, [&] { *CreateDbConnection() << "select 41 + 1", soci::into(got); });
  clock.Advance(100);
  win::PumpUntilIdle();
  EXPECT_EQ(got, 42);

  // A NULL read into a plain int is the client's own failure, not the server's text.
  {
    qvtest::ScriptedResponder r;
    r.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    SetTimeout(50, [] {
      int n = 0;
      *CreateDbConnection() << "select NULL", soci::into(n);
    });
    clock.Advance(100);
    win::PumpUntilIdle();
    EXPECT_EQ(r.PendingSteps(), 0u);
  }

  ReleaseThreadTimers();
  CloseDbConnection();
  soci::dti::SetSettings(soci::dti::Settings());
}

TEST_F(HandlerGuard, ATimerOrATaskThatThrowsLeavesTheLoopRunning) {
  InitThreadTimers();
  qvtest::ScriptedResponder r;
  for (int i = 0; i < 3; ++i) r.ExpectMessageBox(win::IDOK).Text(L"执行发生异常!");
  int later = 0;
  int ticks = 0;
  win::UINT repeat = SetRepeatTimer(100, [&] {
    if (++ticks == 1) throw std::runtime_error("first tick");
  });
  SetTimeout(50, [] { throw std::runtime_error("once"); });
  SetTimeout(150, [&] { ++later; });
  PostGuiTask([] { throw std::runtime_error("task"); });
  PostGuiTask([&] { ++later; });
  DrainGuiTasks();
  clock.Advance(300);
  win::PumpUntilIdle();
  clock.Advance(100);
  win::PumpUntilIdle();
  EXPECT_EQ(later, 2) << "the timer and the task after the failing ones ran";
  EXPECT_GE(ticks, 2) << "a repeating timer whose call threw goes on";
  EXPECT_EQ(r.PendingSteps(), 0u);
  KillThreadTimer(repeat);
  ReleaseThreadTimers();
}

}  // namespace
