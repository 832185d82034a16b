/*
 * Runs the asynchronous downloader against local HTTP servers and checks return codes, callbacks
 * and what is left on disk. The fixture hands the downloader a poster that puts each completion
 * into a queue, and the test thread takes completions out and runs them, so callbacks can write
 * plain local variables without a lock. The poster has to be in place before the start and is
 * cleared after the stop. Tests that expect no callback look at the queue or drain it instead of
 * waiting, because a wait for a completion has no timeout.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "db/support/http.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
using qvtest::PatternBytes;

namespace {

// Stands in for the UI thread's task queue: completions are queued here and run
// on the test's own thread.
struct UiQueue {
  // Guards the task list, which the poster may fill from another thread while the test thread
  // takes from it.
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void()>> tasks;
  void Post(std::function<void()> f) {
    std::lock_guard<std::mutex> l(m);
    tasks.push_back(std::move(f));
    cv.notify_all();
  }
  // Runs queued tasks until `n` have run.
  void RunTasks(int n) {
    // Blocks until enough tasks have arrived, so asking for more completions than will be posted
    // hangs the test.
    while (n-- > 0) {
      std::unique_lock<std::mutex> l(m);
      cv.wait(l, [&] { return !tasks.empty(); });
      auto f = std::move(tasks.front());
      tasks.pop_front();
      // Released before the task runs, since a task that posts or asks for the queue length would
      // otherwise lock the same mutex twice.
      l.unlock();
      f();
    }
  }
  std::size_t Queued() {
    std::lock_guard<std::mutex> l(m);
    return tasks.size();
  }
};

struct HttpAsync : ::testing::Test {
  static qvtest::HttpTestServer* http;
  static void SetUpTestSuite() { http = new qvtest::HttpTestServer(false); }
  static void TearDownTestSuite() {
    delete http;
    http = nullptr;
  }
  void SetUp() override {
    SetHttpSettings(HttpSettings{});
    SetHttpTaskPoster([this](std::function<void()> f) { ui.Post(std::move(f)); });
    InitAsyncHttp();
    ASSERT_EQ(StartAsyncHttp(), 1);
    // A start while already running changes nothing and says so with 0; 1 means this call did the
    // starting.
    EXPECT_EQ(StartAsyncHttp(), 0);
  }
  void TearDown() override {
    // The stop comes first because the poster captures this fixture, whose queue goes away after
    // the test.
    StopAsyncHttp();
    SetHttpTaskPoster(nullptr);
    SetHttpSettings(HttpSettings{});
  }
  UiQueue ui;
  qvtest::TempDir dir;

  struct Outcome {
    int id;
    int calls = 0;
    // Neither 0 nor -1, so a callback that did not run cannot pass for a result.
    int result = 1234;
    std::thread::id thread;
  };
  // Starts a download and waits for its completion.
  Outcome Download(const fs::path& target, const std::string& url) {
    Outcome o{};
    // The callback writes to the local outcome by reference, so it has to run before this method
    // returns.
    o.id = DownloadFileAsync(target.string(), url, [&](int rc) {
      ++o.calls;
      o.result = rc;
      o.thread = std::this_thread::get_id();
    });
    // A refused start gives a negative id and posts nothing; waiting for it would block for good.
    if (o.id >= 0) ui.RunTasks(1);
    return o;
  }
};
qvtest::HttpTestServer* HttpAsync::http = nullptr;

TEST_F(HttpAsync, DownloadsReplaceTheTargetOnlyAfterACompleteAnswer) {
  qvtest::TempDir certs;
  qvtest::HttpTestServer https(true, certs.path().string());
  struct Case {
    std::string url;
    bool existing;  // a good file is there before
    int result;
    std::string content;  // expected afterwards; "-" for no file
  };
  // A failed answer must leave the folder as it was: with "old" in place a 404 keeps "old",
  // without it no file appears.
  const Case cases[] = {
      {http->Url("/size/2000000"), false, 0, PatternBytes(2000000)},
      {http->Url("/size/0"), true, -1, "old"},  // an empty 200 is no file
      {http->Url("/status/404"), false, -1, "-"},
      {http->Url("/status/404"), true, -1, "old"},
      {http->Url("/cut"), true, -1, "old"},
      {http->Url("/chunked"), false, 0, PatternBytes(3000)},
      {http->Url("/redirect/2"), false, 0, PatternBytes(100)},
      {https.Url("/to?u=" + http->Url("/size/5")), false, -1, "-"},  // https falls back to http
      {https.Url("/size/5"), false, -1, "-"},                         // unknown CA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    fs::path target = dir / "pic.jpg";
    if (c.existing) qvtest::WriteFileBytes(target, "old");
    Outcome o = Download(target, c.url);
    EXPECT_GE(o.id, 0);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.thread, std::this_thread::get_id());
    if (c.content == "-") EXPECT_FALSE(fs::exists(target));
    else EXPECT_EQ(qvtest::ReadFileBytes(target), c.content);
    // One entry at most is the target itself; a second would be a partial file that was not
    // cleaned up.
    EXPECT_LE(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "temporary left";
    fs::remove(target);
  }
  EXPECT_EQ(ui.Queued(), 0u);

  HttpSettings s;
  s.extraCaFile = https.CaFile();
  SetHttpSettings(s);
  // The same address failed above for its unknown CA; with the CA file in the settings it now
  // succeeds, without restarting the downloader.
  Outcome trusted = Download(dir / "pic.jpg", https.Url("/size/5"));
  EXPECT_EQ(trusted.result, 0);
  EXPECT_EQ(qvtest::ReadFileBytes(dir / "pic.jpg"), PatternBytes(5));
}

TEST_F(HttpAsync, ABodyBeyondTheByteLimitFailsAndLeavesNothing) {
  // The limit is inclusive: with 1000 allowed, 1000 bytes give 0 and 1001 give -1.
  for (auto [size, result] : {std::pair{1000, 0}, {1001, -1}, {200000, -1}}) {
    SCOPED_TRACE(size);
    int calls = 0, got = 1234;
    ASSERT_GE(DownloadFileAsync((dir / "pic").string(), http->Url("/size/" + std::to_string(size)),
                                [&](int rc) { ++calls, got = rc; }, 1000),
              0);
    ui.RunTasks(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, result);
    EXPECT_EQ(fs::exists(dir / "pic"), result == 0);
    EXPECT_LE(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "temporary left";
    fs::remove(dir / "pic");
  }
}

TEST_F(HttpAsync, ATargetThatCannotBeCreatedFailsAtOnce) {
  bool called = false;
  // A failure to create the file is told by the returned -1 alone, with no callback and nothing
  // queued.
  EXPECT_EQ(DownloadFileAsync((dir / "missing" / "pic.jpg").string(), http->Url("/size/5"),
                              [&](int) { called = true; }),
            -1);
  if (geteuid() != 0) {  // root writes anywhere
    fs::create_directory(dir / "ro");
    chmod((dir / "ro").c_str(), 0555);
    EXPECT_EQ(DownloadFileAsync((dir / "ro" / "pic.jpg").string(), http->Url("/size/5"), [&](int) { called = true; }),
              -1);
  }
  EXPECT_FALSE(called);
  EXPECT_EQ(ui.Queued(), 0u);
}

TEST_F(HttpAsync, TwoDownloadsGetTheirOwnIdsAndResults) {
  int resultA = 99, resultB = 99, calls = 0;
  // The two may finish in either order, so each callback fills its own result; the shared counter
  // needs no lock because both run inside RunTasks.
  int a = DownloadFileAsync((dir / "a").string(), http->Url("/size/30000"), [&](int rc) { ++calls, resultA = rc; });
  int b = DownloadFileAsync((dir / "b").string(), http->Url("/status/500"), [&](int rc) { ++calls, resultB = rc; });
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  ui.RunTasks(2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(resultA, 0);
  EXPECT_EQ(resultB, -1);
  EXPECT_EQ(qvtest::ReadFileBytes(dir / "a"), PatternBytes(30000));
  EXPECT_FALSE(fs::exists(dir / "b"));
}

TEST_F(HttpAsync, StopDuringAStalledDownloadLeavesNoCallbackAndNoTemporary) {
  qvtest::HttpTestServer stall(false);
  bool called = false;
  // A finished download whose completion is still queued must not run after the stop either.
  int done = DownloadFileAsync((dir / "done").string(), http->Url("/size/10"), [&](int) { called = true; });
  ASSERT_GE(done, 0);
  ASSERT_GE(DownloadFileAsync((dir / "pic.jpg").string(), stall.Url("/stall"), [&](int) { called = true; }), 0);
  stall.WaitStalled();
  {
    // The quick one has completed once its task is queued.
    std::unique_lock<std::mutex> l(ui.m);
    // Waits on the queue without taking the task out, because RunTasks would run the completion
    // before the stop.
    ui.cv.wait(l, [&] { return !ui.tasks.empty(); });
  }
  StopAsyncHttp();
  while (ui.Queued()) ui.RunTasks(1);
  // The drained task did run, yet the stop keeps it from reaching the caller's callback.
  EXPECT_FALSE(called);
  EXPECT_FALSE(fs::exists(dir / "pic.jpg"));
  // The finished download may keep its file; a name other than "done" would be a leftover of the
  // stalled one.
  for (auto& e : fs::directory_iterator(dir.path())) EXPECT_EQ(e.path().filename(), "done");
  // Stopped means stopped: nothing starts until the next start.
  EXPECT_EQ(DownloadFileAsync((dir / "x").string(), http->Url("/size/5"), nullptr), -1);
  // Returning 1 shows that the stop really ended the earlier run; TearDown then stops this new
  // one.
  EXPECT_EQ(StartAsyncHttp(), 1);
}

}  // namespace
