// The progress window: stepwise use on the UI thread and work run on a worker
// thread under a modal window.
#include <future>
#include <optional>
#include <stdexcept>
#include <vector>

#include <soci/soci.h>

#include "app/common/progress_window.h"
#include "db/dti/dti_backend.h"
#include "db/sql/thread_session.h"
#include "app/elements/element_helpers.h"
#include "platform/win/headless.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"
#include "tests/app/app_fixture.h"

namespace {

class ProgressTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // the class is made after the fixture cleaned the window system
    cls.emplace();
    owner = cls->Create(nullptr, win::WS_POPUP | win::WS_VISIBLE);
    ASSERT_NE(owner, nullptr);
  }
  static htmlayout::CCoolWindow* Progress() { return FindOpenWindow("progress_window", false); }
  static std::wstring Text(const wchar_t* sel) { return qvtest::Find(Progress(), sel).text(); }
  static int Bar() { return qvtest::Find(Progress(), L"#progress").get_value().get(-1); }

  std::optional<qvtest::ScriptedWindowClass> cls;
  win::HWND owner = nullptr;
};

TEST_F(ProgressTest, StepwiseShowUpdateAndClose) {
  ShowProgress(L"正在审核...", owner);
  ASSERT_NE(Progress(), nullptr);
  EXPECT_FALSE(win::IsWindowEnabled(owner));
  EXPECT_EQ(Text(L"#title"), L"正在审核...");
  EXPECT_EQ(Bar(), 0);

  // bar and number change at once, with no message loop in between
  UpdateProgress(50);
  EXPECT_EQ(Bar(), 50);
  EXPECT_EQ(Text(L"#progress_val"), L"50%");

  // a second show reuses the window: new title, bar back to 0, old number kept
  htmlayout::CCoolWindow* first = Progress();
  ShowProgress(L"正在推送...", owner);
  EXPECT_EQ(Progress(), first);
  EXPECT_EQ(OpenWindowCount(), 1u);
  EXPECT_EQ(Text(L"#title"), L"正在推送...");
  EXPECT_EQ(Bar(), 0);
  EXPECT_EQ(Text(L"#progress_val"), L"50%");

  CloseProgress();
  win::PumpUntilIdle();
  EXPECT_EQ(Progress(), nullptr);
  EXPECT_TRUE(win::IsWindowEnabled(owner));
  EXPECT_EQ(win::GetActiveWindow(), owner);

  // with no window open both do nothing
  UpdateProgress(10);
  CloseProgress();
  EXPECT_EQ(OpenWindowCount(), 0u);
}

TEST_F(ProgressTest, WorkOnAWorkerThreadGivesItsVerdict) {
  struct Case {
    const char* what;
    ProgressWork work;
    bool expected;
  };
  // Each work first hands a task to the UI thread and waits for it: the modal loop
  // must keep running tasks while the work runs.
  auto viaUi = [](std::function<bool()> tail) {
    return ProgressWork([tail](win::HWND h) {
      std::promise<bool> ran;
      PostGuiTask([&ran, h] { ran.set_value(win::IsWindow(h) != 0); });
      if (!ran.get_future().get()) return false;
      return tail();
    });
  };
  const Case cases[] = {
      {"true", viaUi([] { return true; }), true},
      {"false", viaUi([] { return false; }), false},
      {"throws", viaUi([]() -> bool { throw std::runtime_error("网络错误"); }), false},
      {"throws something else", viaUi([]() -> bool { throw 42; }), false},
      {"empty", ProgressWork(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool indeterminate = false;
    PostGuiTask([&] {
      // a modal run is not kept under the registry name
      auto* w = dynamic_cast<CProgressWindow*>(FirstOpenWindow());
      if (!w) return;
      indeterminate =
          qvtest::Find(w, L"#progress").get_style_attribute(L"foreground-image") == L"url(progress5.gif)" &&
          qvtest::Find(w, L"#progress_val").text().empty() &&
          qvtest::Find(w, L"#title").text() == L"加载订单";
    });
    EXPECT_EQ(RunWithProgress(c.work, L"加载订单", owner), c.expected);
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(OpenWindowCount(), 0u);
    EXPECT_TRUE(win::IsWindowEnabled(owner));
    if (c.work) {
      EXPECT_TRUE(indeterminate);
    }
  }
}

TEST_F(ProgressTest, AWorkerThatKnowsItsTotalShowsPercents) {
  struct Seen {
    int bar = -1;
    std::wstring text, image;
  };
  win::HWND window = nullptr;
  std::vector<Seen> seen;
  EXPECT_TRUE(RunWithProgress(
      [&](win::HWND h) {
        window = h;
        for (int percent : {0, 40, 100}) {
          PostProgressPercent(h, percent);
          // Read after the percent: tasks run in the order handed over.
          std::promise<void> read;
          PostGuiTask([&] {
            auto* w = dynamic_cast<CProgressWindow*>(FirstOpenWindow());
            if (w)
              seen.push_back({qvtest::Find(w, L"#progress").get_value().get(-1),
                              qvtest::Find(w, L"#progress_val").text(),
                              qvtest::Find(w, L"#progress").get_style_attribute(L"foreground-image")});
            read.set_value();
          });
          read.get_future().get();
        }
        return true;
      },
      L"导出", owner));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].bar, 0);
  EXPECT_EQ(seen[0].text, L"0%");
  EXPECT_EQ(seen[0].image, L"url(progress4.gif)") << "the running bar gives way to the counted one";
  EXPECT_EQ(seen[1].bar, 40);
  EXPECT_EQ(seen[1].text, L"40%");
  EXPECT_EQ(seen[2].bar, 100);
  // A percent for a window that is gone is dropped.
  PostProgressPercent(window, 50);
  DrainGuiTasks();
  EXPECT_EQ(OpenWindowCount(), 0u);
}

TEST_F(ProgressTest, AWorkerLeavesNoServerSessionOpen) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiSqliteExecutor db;
  qvtest::DtiPeer::Options o;
  o.on_request = [&db](const qvtest::DtiBytes& body) { return db.Serve(body); };
  qvtest::DtiPeer peer(o);
  ConnectServerDb("dti://" + peer.Parameters());
  bool ran = false;
  EXPECT_TRUE(RunWithProgress(
      [&ran](win::HWND) {
        int one = 0;
        *CreateDbConnection() << "select 1", soci::into(one);
        ran = one == 1;
        return ran;
      },
      L"同步", owner));
  EXPECT_TRUE(ran);
  // the main session and the worker's own; the worker's has ended
  ASSERT_EQ(peer.ConnectionCount(), 2u);
  EXPECT_TRUE(peer.WaitEnded(1));
  CloseDbConnection();
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace
