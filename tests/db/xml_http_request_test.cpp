/*
 * Posts through CSimpleXMLHttpRequest to local test servers and checks what reaches the callback.
 * Two results are kept apart: Post returns false and makes no callback when there is no complete,
 * acceptable answer, while an answer with another status or an unreadable body still gives one
 * callback, with an undefined value. The tests share one plain server and its request log, but
 * each has its own request object.
 */
#include "db/support/xml_http_request.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "db/support/http.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"

namespace {

struct XmlHttpPost : ::testing::Test {
  static qvtest::HttpTestServer* http;
  static void SetUpTestSuite() { http = new qvtest::HttpTestServer(false); }
  static void TearDownTestSuite() {
    delete http;
    http = nullptr;
  }
  // The HTTP settings are set through a free function and outlive a test, so they are reset on
  // both sides of each one.
  void SetUp() override { SetHttpSettings(HttpSettings{}); }
  void TearDown() override { SetHttpSettings(HttpSettings{}); }
  CSimpleXMLHttpRequest req;

  // calls tells a callback that brought an undefined value (1) from no callback at all (0); v is
  // undefined in both cases.
  struct Answer {
    bool sent;
    int calls = 0;
    json::value v;
  };
  // The callback writes to the local Answer by reference, which works because Post makes the call
  // before it returns.
  Answer Post(const std::string& url, const char* body = nullptr, std::int64_t cap = kHttpPostAnswerCap) {
    Answer a{};
    a.sent = req.Post(
        url, body,
        [&](const json::value& v, CSimpleXMLHttpRequest* r) {
          ++a.calls;
          a.v = v;
          EXPECT_EQ(r, &req);
        },
        cap);
    return a;
  }
};
qvtest::HttpTestServer* XmlHttpPost::http = nullptr;

TEST_F(XmlHttpPost, AnswersAreParsedOnlyFor200AndJson) {
  // /json replies with the decoded b parameter, here {"token":"t1","n":[1,2]}.
  Answer ok = Post(http->Url("/json?b=%7B%22token%22%3A%22t1%22%2C%22n%22%3A%5B1%2C2%5D%7D"));
  EXPECT_TRUE(ok.sent);
  EXPECT_EQ(ok.calls, 1);
  ASSERT_TRUE(ok.v.is_map());
  EXPECT_EQ(ok.v.get_item(json::value(L"token")).get(L""), L"t1");
  EXPECT_EQ(ok.v.get_item(json::value(L"n")).length(), 2);

  for (const char* path : {"/status/500", "/status/404", "/json?b=not%20json", "/json?b="}) {
    SCOPED_TRACE(path);
    Answer a = Post(http->Url(path));
    EXPECT_TRUE(a.sent);
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(a.v.is_undefined());
  }
}

TEST_F(XmlHttpPost, HeadersAndBodyBelongToOneSend) {
  req.SetFormContentType();
  req.SetHeader("X-Sign", "abc");
  EXPECT_TRUE(Post(http->Url("/echo"), "code=1&state=x").v.is_map());
  EXPECT_TRUE(Post(http->Url("/echo")).sent);
  auto recs = http->Requests();
  ASSERT_GE(recs.size(), 2u);
  // The server is shared by the suite and may hold requests of earlier tests, so the last two are
  // taken.
  const auto& first = recs[recs.size() - 2];
  const auto& second = recs.back();
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.body, "code=1&state=x");
  EXPECT_EQ(first.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(first.Header("X-Sign"), "abc");
  EXPECT_EQ(first.Header("Cache-Control"), "no-cache");
  EXPECT_EQ(first.Header("Pragma"), "no-cache");
  EXPECT_EQ(first.HeaderCount("Content-Type"), 1);
  EXPECT_EQ(second.body, "");
  // The form type and X-Sign were set once, before the first send; the second send on the same
  // object must not carry them.
  EXPECT_NE(second.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(second.HeaderCount("X-Sign"), 0);
}

TEST_F(XmlHttpPost, APostWhileTheWrapperIsBusyIsRefused) {
  // From its own callback.
  bool inner = true;
  EXPECT_TRUE(req.Post(http->Url("/echo"), "a=1", [&](const json::value&, CSimpleXMLHttpRequest* r) {
    // Still inside the outer Post's callback, so the object is busy and the call returns false
    // instead of nesting.
    inner = r->Post(http->Url("/echo"), "a=2", nullptr);
  }));
  EXPECT_FALSE(inner);

  // From another thread while a send waits for its answer.
  qvtest::HttpTestServer stall(false);
  Answer first{};
  std::thread t([&] { first = Post(stall.Url("/stall")); });
  // Waits until the first request has reached the server; otherwise the Post below could run
  // before the object is busy.
  stall.WaitStalled();
  EXPECT_FALSE(req.Post(http->Url("/echo"), "a=3", nullptr));
  stall.Release();
  t.join();
  EXPECT_TRUE(first.sent);
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(first.v.is_undefined());  // not JSON
  // And free again afterwards.
  EXPECT_TRUE(Post(http->Url("/echo")).sent);
}

TEST_F(XmlHttpPost, NoAnswerMeansNoCallbackAndAnUnknownCaIsNoAnswer) {
  qvtest::TempDir certs;
  qvtest::HttpTestServer https(true, certs.path().string());
  // The server's CA is not in the settings yet, so the connection yields no answer. The same URL
  // succeeds below once extraCaFile names that CA.
  Answer refused = Post(https.Url("/json?b=1"));
  EXPECT_FALSE(refused.sent);
  EXPECT_EQ(refused.calls, 0);
  Answer cut = Post(http->Url("/cut"));
  EXPECT_FALSE(cut.sent);
  EXPECT_EQ(cut.calls, 0);

  HttpSettings s;
  s.extraCaFile = https.CaFile();
  SetHttpSettings(s);
  Answer trusted = Post(https.Url("/json?b=1"));
  EXPECT_TRUE(trusted.sent);
  EXPECT_EQ(trusted.v.get(0), 1);
}

// An answer above the cap, or one that only the closed connection ends (it may have
// been cut), is no answer; the caller may raise the cap.
TEST_F(XmlHttpPost, AnswersAboveTheCapOrEndedByTheCloseAreNoAnswer) {
  qvtest::RawReplyServer closeEnded("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"a\":1}");
  // The reply has neither a length nor chunks, so even under HTTP/1.1 only the close marks its
  // end.
  qvtest::RawReplyServer closeEnded11("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"a\":1}");
  // The same body as above; Content-Length 7 matches {"a":1}, so the answer is known to be whole
  // although it is HTTP/1.0.
  qvtest::RawReplyServer withLength("HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\n{\"a\":1}");
  // The cap counts body bytes and is inclusive: [12345] has 7 bytes and passes a cap of 7,
  // [123456] has 8 and is refused.
  struct Case {
    const char* name;
    std::string url;
    std::int64_t cap;
    bool sent;
  } cases[] = {
      {"within the cap", http->Url("/json?b=%5B12345%5D"), 7, true},
      {"above the cap", http->Url("/json?b=%5B123456%5D"), 7, false},
      {"HTTP/1.0 without a length", closeEnded.Url("/"), kHttpPostAnswerCap, false},
      {"HTTP/1.1 ended by the close", closeEnded11.Url("/"), kHttpPostAnswerCap, false},
      {"HTTP/1.0 with a length", withLength.Url("/"), kHttpPostAnswerCap, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer a = Post(c.url, "x=1", c.cap);
    EXPECT_EQ(a.sent, c.sent);
    EXPECT_EQ(a.calls, c.sent ? 1 : 0);
    if (c.sent) {
      EXPECT_FALSE(a.v.is_undefined());
    }
  }
}

}  // namespace
