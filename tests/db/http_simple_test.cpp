/*
 * Checks the blocking HTTP client, both fetching text and downloading to a file, against local
 * servers and canned raw replies. Each test begins and ends with default settings and gets its own
 * client and folder, while the plain HTTP server is shared by the whole suite. Download tests
 * usually put an old file at the target first, so that a failure can be seen to keep it and a
 * success to replace it. The folder is then counted to catch temporaries left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "db/support/http.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
using qvtest::PatternBytes;

namespace {

struct HttpSimple : ::testing::Test {
  static qvtest::HttpTestServer* http;
  static void SetUpTestSuite() { http = new qvtest::HttpTestServer(false); }
  static void TearDownTestSuite() {
    delete http;
    http = nullptr;
  }
  void SetUp() override { SetHttpSettings(HttpSettings{}); }
  void TearDown() override { SetHttpSettings(HttpSettings{}); }
  qvtest::TempDir dir;
  SimpleHttpClient client;

  struct GetResult {
    bool ok;
    int calls = 0;
    std::string text;
  };
  GetResult Get(const std::string& url) {
    GetResult r{};
    // The return value and the callback are recorded separately, because a failed request still
    // delivers its text: a 404 gives false, one call and an empty string.
    r.ok = SimpleHttpClient::Get(&client, [&](const char* t) { ++r.calls, r.text = t; }, url);
    return r;
  }
};
qvtest::HttpTestServer* HttpSimple::http = nullptr;

using Progress = std::tuple<bool, std::int64_t, std::int64_t>;

TEST_F(HttpSimple, GetGivesTheAnswerTextOnceAndFailsForCutOrRefusedAnswers) {
  struct Case {
    const char* path;
    bool ok;
    std::string text;
  };
  const Case cases[] = {
      {"/size/100", true, PatternBytes(100)},
      {"/zero", true, "ab"},  // the answer is text: a zero byte ends it
      {"/status/404", false, ""},
      {"/status/500", false, ""},
      {"/redirect/3", true, PatternBytes(100)},
      {"/redirect/11", false, ""},  // more than ten hops
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GetResult r = Get(http->Url(c.path));
    EXPECT_EQ(r.ok, c.ok);
    // Holds for failures too, so a caller can rely on exactly one answer for each of these
    // requests.
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.text, c.text);
  }
}

TEST_F(HttpSimple, GetOfAnAnswerAboveTheCapFailsWithThePrefixThatFitted) {
  GetResult r = Get(http->Url("/size/2000000"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.calls, 1);
  EXPECT_GT(r.text.size(), 0u);
  EXPECT_LT(r.text.size(), 1024000u);
  // The exact cut is left open, between 1 and 1023999 bytes; whatever was kept must be the
  // unaltered beginning of the body.
  EXPECT_EQ(r.text, PatternBytes(r.text.size()));
}

TEST_F(HttpSimple, ProxyVariablesOfTheEnvironmentAreIgnored) {
  // A proxy on a dead port would fail every request if it were used.
  const char* vars[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"};
  for (const char* v : vars) setenv(v, "http://127.0.0.1:9", 1);
  GetResult r = Get(http->Url("/size/10"));
  // The variables belong to the whole process, so they go right after the request and later tests
  // do not see them.
  for (const char* v : vars) unsetenv(v);
  EXPECT_TRUE(r.ok);
}

TEST_F(HttpSimple, DownloadReportsProgressAndReplacesTheTargetOnlyWhenComplete) {
  struct Case {
    const char* path;
    bool ok;
    std::int64_t size;   // bytes expected in the file
    // For a body without an announced length this stays 0 even when the download succeeds.
    std::int64_t total;  // total announced in every call
  };
  const Case cases[] = {
      {"/size/50000", true, 50000, 50000},
      {"/size/0", false, 0, 0},  // an empty 200 is no file
      {"/chunked", true, 3000, 0},  // no length: totals 0
      {"/status/404", false, 0, 0},
      {"/cut", false, 0, 0},  // shorter than its length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fs::path target = dir / "file.bin";
    qvtest::WriteFileBytes(target, "old");
    std::vector<Progress> calls;
    bool ok = SimpleHttpClient::Download(
        target.string(), [&](bool f, std::int64_t a, std::int64_t b) { calls.emplace_back(f, a, b); }, &client,
        http->Url(c.path));
    EXPECT_EQ(ok, c.ok);
    // Has to stop the test here, since reading the last element of an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    if (c.ok) {
      EXPECT_EQ(qvtest::ReadFileBytes(target), PatternBytes(c.size));
      // The closing call of a success sets the position back to 0: 50000 bytes end with (true, 0,
      // 50000), the chunked body with (true, 0, 0).
      EXPECT_EQ(calls.back(), Progress(true, 0, c.total));
      std::int64_t last = 0;
      // Leaves out that closing call, whose 0 would break the rising order. Before it the
      // positions must strictly grow and end at the full size, so no step is reported twice.
      for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_TRUE(std::get<0>(calls[i]));
        EXPECT_GT(std::get<1>(calls[i]), last);
        last = std::get<1>(calls[i]);
        EXPECT_EQ(std::get<2>(calls[i]), c.total);
      }
      EXPECT_EQ(last, c.size);
    } else {
      // Whatever progress came before, as it may for the cut body, the last call tells of the
      // failure.
      EXPECT_EQ(calls.back(), Progress(false, 0, 0));
      // A failed download keeps the good file that was there.
      EXPECT_EQ(qvtest::ReadFileBytes(target), "old");
    }
    // Exactly one entry, because the target exists in both outcomes, as the old file or the new
    // one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "temporary left";
    fs::remove(target);
  }
}

// Bodies above the caller's cap, empty ones and ones that only the closed connection
// ends (a cut would look complete) are refused, and the old file stays.
TEST_F(HttpSimple, DownloadRefusesBodiesAboveTheCapEmptyOrEndedByTheClose) {
  const std::string body = PatternBytes(500);
  // This reply and withLength differ only in the Content-Length header, so it is the missing
  // length and not HTTP/1.0 that gets a reply refused.
  qvtest::RawReplyServer closeEnded10("HTTP/1.0 200 OK\r\n\r\n" + body);
  qvtest::RawReplyServer closeEnded11("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
  qvtest::RawReplyServer withLength("HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n" + body);
  // Status lines libcurl cannot read, which it takes for an HTTP/1.0 200.
  qvtest::RawReplyServer garbledRedirect("HTTP/xxxxxxxx1.1 302 Found\r\nContent-Length: 500\r\n\r\n" + body);
  // These replies announce the correct 500 bytes, so a check of the length alone would accept
  // them.
  qvtest::RawReplyServer noVersion("HTTP/ 200 OK\r\nContent-Length: 500\r\n\r\n" + body);
  qvtest::RawReplyServer noCode("HTTP/1.1 OK\r\nContent-Length: 500\r\n\r\n" + body);
  struct Case {
    const char* name;
    std::string url;
    std::int64_t cap;
    // None marks the cases that must succeed; the expected return value is derived from it.
    HttpFailure why;
  } cases[] = {
      {"at the cap", http->Url("/size/1000"), 1000, HttpFailure::None},
      {"one byte above", http->Url("/size/1001"), 1000, HttpFailure::TooLarge},
      {"chunks above", http->Url("/chunked"), 2000, HttpFailure::TooLarge},
      {"empty", http->Url("/size/0"), kHttpDownloadCap, HttpFailure::Empty},
      {"HTTP/1.0 without a length", closeEnded10.Url("/f"), kHttpDownloadCap, HttpFailure::Transfer},
      {"HTTP/1.1 ended by the close", closeEnded11.Url("/f"), kHttpDownloadCap, HttpFailure::Transfer},
      {"HTTP/1.0 with a length", withLength.Url("/f"), kHttpDownloadCap, HttpFailure::None},
      {"a garbled status line", garbledRedirect.Url("/f"), kHttpDownloadCap, HttpFailure::Transfer},
      {"a status line without a version", noVersion.Url("/f"), kHttpDownloadCap, HttpFailure::Transfer},
      {"a status line without a code", noCode.Url("/f"), kHttpDownloadCap, HttpFailure::Transfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir / "f.bin";
    // Written again for each case, since a successful one leaves its own body in the target.
    qvtest::WriteFileBytes(target, "old");
    HttpFailure why = HttpFailure::Transfer;
    // Progress reporting is optional, hence the null callback. The cap also has to hold without an
    // announced length: the 3000 chunked bytes exceed 2000 only once they are counted on arrival.
    const bool ok = SimpleHttpClient::Download(target.string(), nullptr, &client, c.url, c.cap, &why);
    EXPECT_EQ(ok, c.why == HttpFailure::None);
    EXPECT_EQ(why, c.why);
    if (!ok) {
      EXPECT_EQ(qvtest::ReadFileBytes(target), "old");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "temporary left";
  }
  // Fetching text follows the same rules: no length or an unreadable status line fails, a stated
  // length passes.
  EXPECT_FALSE(Get(closeEnded10.Url("/t")).ok);
  EXPECT_TRUE(Get(withLength.Url("/t")).ok);
  EXPECT_FALSE(Get(garbledRedirect.Url("/t")).ok);
}

TEST_F(HttpSimple, DownloadIntoAFolderThatCannotBeWrittenFails) {
  bool called = false;
  EXPECT_FALSE(SimpleHttpClient::Download((dir / "missing" / "f.bin").string(),
                                          [&](bool, std::int64_t, std::int64_t) { called = true; }, &client,
                                          http->Url("/size/10")));
  // Unlike a failed transfer, which ends with a (false, 0, 0) call, a target that cannot be
  // created gives no progress call at all.
  EXPECT_FALSE(called);
}

TEST_F(HttpSimple, StopFromAnotherThreadEndsAStalledDownload) {
  qvtest::HttpTestServer stall(false);
  fs::path target = dir / "f.bin";
  std::vector<Progress> calls;
  // Starts as true so that the false checked below can only come from the download.
  bool ok = true;
  std::thread t([&] {
    ok = SimpleHttpClient::Download(
        target.string(), [&](bool f, std::int64_t a, std::int64_t b) { calls.emplace_back(f, a, b); }, &client,
        stall.Url("/stall"));
  });
  // Stopping before the request has stalled would not test the interruption of a running transfer.
  stall.WaitStalled();
  client.Stop();
  // The thread writes both the result and the progress list, so neither may be read before the
  // join.
  t.join();
  EXPECT_FALSE(ok);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), Progress(false, 0, 0));
  // There was no file here beforehand, so an empty folder rules out both a partial target and a
  // temporary.
  EXPECT_TRUE(fs::is_empty(dir.path()));

  // The client is usable again afterwards.
  GetResult r = Get(http->Url("/size/10"));
  // A stop ends the transfer under way and does not stick to the client.
  EXPECT_TRUE(r.ok);
}

TEST_F(HttpSimple, HttpsTrustsOnlyKnownCasAndNeverFallsBackToHttp) {
  qvtest::TempDir certs;
  qvtest::HttpTestServer https(true, certs.path().string());
  const std::string url = https.Url("/size/100");

  GetResult unknown = Get(url);
  EXPECT_FALSE(unknown.ok);
  bool called = false;
  EXPECT_FALSE(SimpleHttpClient::Download((dir / "f.bin").string(),
                                          [&](bool, std::int64_t, std::int64_t) { called = true; }, &client, url));
  EXPECT_FALSE(fs::exists(dir / "f.bin"));

  HttpSettings s;
  // Makes the test server's CA known; the existing client picks it up on its next request, so the
  // address refused above now works.
  s.extraCaFile = https.CaFile();
  SetHttpSettings(s);
  EXPECT_TRUE(Get(url).ok);
  EXPECT_TRUE(SimpleHttpClient::Download((dir / "f.bin").string(), nullptr, &client, url));
  EXPECT_EQ(qvtest::ReadFileBytes(dir / "f.bin"), PatternBytes(100));
  // Plain http to https is fine; an https answer that sends us back to http is not.
  EXPECT_TRUE(Get(http->Url("/to?u=" + https.Url("/size/5"))).ok);
  EXPECT_FALSE(Get(https.Url("/to?u=" + http->Url("/size/5"))).ok);
}

}  // namespace
