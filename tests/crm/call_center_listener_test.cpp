// The call listener with the test as the phone box on loopback: what the desk is
// handed, what the box is answered, and the requests that are closed unanswered.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/gui_task.h"
#include "crm/call_center_listener/call_center_listener.h"
#include "platform/base/textconv.h"
#include "support/phone_box.h"
#include "support/win_fixture.h"

namespace qvtest {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Holds copies of a request's fields, so a test can check them after the request itself is gone.
struct Seen {
  int kind = 0;
  std::wstring number, text;
};

// Returns what follows the first blank line, or an empty string when the reply has none, as with a
// connection closed unanswered.
std::string Body(const std::string& response) {
  const auto at = response.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : response.substr(at + 4);
}

// The test thread plays the desk: it owns the window that receives the listener's messages, while
// the phone box is a client connecting to the loopback port.
class CallCenterListenerTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // Names this thread as the UI thread, the one that creates the desk window below and later
    // runs DrainGuiTasks.
    SetUiThreadId(win::GetCurrentThreadId());
    desk = std::make_unique<ScriptedWindowClass>(L"CallDesk");
    // Returns 1 for the two call center messages and nullopt for the rest. In both, lParam is a
    // pointer, to the refused address or to the request, and the handler copies what it needs
    // before returning.
    desk->SetHandler([this](win::HWND, win::UINT msg, win::WPARAM, win::LPARAM lp) -> std::optional<win::LRESULT> {
      if (msg == kCallCenterRefusedMessage) {
        refused.push_back(*reinterpret_cast<const std::wstring*>(lp));
        return 1;
      }
      if (msg != kCallCenterRequestMessage) return std::nullopt;
      auto* r = reinterpret_cast<CallCenterRequest*>(lp);
      seen.push_back({r->kind, r->number, r->text});
      // A test that sets onRequest takes over the answer; otherwise the number is echoed, which
      // lets a test see in the reply what the desk was given.
      if (onRequest) onRequest(*r);
      else SendCallCenterResponse(r->socket, L"雀洛接收来电成功:" + r->number);
      return 1;
    });
    target = desk->Create();
    ASSERT_TRUE(win::IsWindow(target));
    // Prefix, suffix and marker are written in lower case because they are compared with the
    // lowered head. The number lies between callerid= and the next &, and a head without the
    // marker is not handed on.
    SetCallCenterTrimRules(L"callerid=", L"&", L"actiontype=callphone");
  }
  // The listener stops first and queued tasks are run out next, while the desk window still
  // exists, so nothing left over reaches the following test.
  void TearDown() override {
    StopCallCenterListener();
    DrainGuiTasks();
    WinTest::TearDown();
  }
  // Port 0 lets the system pick a free port, so the real one has to be asked for after the start.
  // A start result of 0 means failure.
  void Listen(std::vector<std::string> allowed = {"127.0.0.1"}) {
    CallCenterListenOptions o;
    o.address = "127.0.0.1";
    o.allowedPeers = std::move(allowed);
    ASSERT_NE(StartCallCenterListener(0, target, o), 0);
    port = CallCenterListenerPort();
  }
  // The gap is the pause between pieces, and from is the address the box calls from.
  std::string Call(const std::vector<std::string>& pieces, std::chrono::milliseconds gap = {},
                   const std::string& from = "127.0.0.1") {
    return RingPhoneBox(port, pieces, gap, from);
  }

  std::unique_ptr<ScriptedWindowClass> desk;  // made after the window system's reset
  win::HWND target = nullptr;
  std::uint16_t port = 0;
  std::vector<Seen> seen;
  std::vector<std::wstring> refused;  // addresses the desk was told of
  std::function<void(CallCenterRequest&)> onRequest;
};

const std::string kCall = PhoneBoxCall("13800138000");

TEST_F(CallCenterListenerTest, TheDeskGetsTheNumberCutFromTheLoweredHead) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    const wchar_t* suffix;
    const wchar_t* number;  // null: the desk is not told
  };
  // Without a suffix the number runs on through the action up to the protocol, and blanks inside
  // the number are dropped: 138 0013 8000 becomes 13800138000.
  const Case cases[] = {
      {"the box's request", {kCall}, L"&", L"13800138000"},
      {"no suffix runs to the protocol", {kCall}, L"", L"13800138000&actiontype=callphone"},
      {"capitals are lowered", {"GET /?CallerID=13800138000&ActionType=CallPhone HTTP/1.1\r\nHost: Box\r\n\r\n"},
       L"&", L"13800138000"},
      {"a head in two pieces", {"GET /?callerid=13800138000&actiontype=call", "phone HTTP/1.1\r\nHost: box\r\n\r\n"},
       L"&", L"13800138000"},
      {"a body after the head is ignored",
       {"POST /?callerid=13800138000&actiontype=callphone HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd"}, L"&",
       L"13800138000"},
      {"no prefix: an empty number", {"GET /?id=13800138000&actiontype=callphone HTTP/1.1\r\n\r\n"}, L"&", L""},
      {"a number in three groups", {"GET /?callerid=138 0013 8000&actiontype=callphone HTTP/1.1\r\n\r\n"}, L"&",
       L"13800138000"},
  };
  Listen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One listener serves all the cases, so the record is emptied and the rules are set anew while
    // it runs.
    seen.clear();
    SetCallCenterTrimRules(L"callerid=", c.suffix, L"actiontype=callphone");
    const std::string reply = Call(c.pieces, std::chrono::milliseconds(20));
    ASSERT_EQ(seen.size(), 1u) << reply;
    EXPECT_EQ(seen[0].kind, 1);
    EXPECT_EQ(qv::WideToUtf8(seen[0].number), qv::WideToUtf8(c.number));
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
    std::wstring shown = c.number;  // escaped in the page
    // Turns each & into &amp; the way the page does. The search resumes one past the & just
    // handled, so it is not found again.
    for (auto at = shown.find(L'&'); at != std::wstring::npos; at = shown.find(L'&', at + 1)) shown.insert(at + 1, L"amp;");
    EXPECT_NE(Body(reply).find(qv::WideToUtf8(L"<br/>雀洛接收来电成功:" + shown + L"</body>")),
              std::string::npos)
        << reply;
  }
  seen.clear();
  // An empty marker lets any head through. The text handed over is lowered and without spaces but
  // keeps its line breaks, ending at the last carriage return.
  SetCallCenterTrimRules(L"callerid=", L"&", L"");
  Call({kCall});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(qv::WideToUtf8(seen[0].text),
            "get/?callerid=13800138000&actiontype=callphonehttp/1.1\r\nhost:box\r\n\r");
}

TEST_F(CallCenterListenerTest, AMissingMarkerIsAnsweredWithAnEmptyLineAndNotHandedOn) {
  Listen();
  // One head is a proper request without the marker, the other is not HTTP at all; both get a 200
  // page with nothing after the line break.
  for (const char* head : {"GET /?callerid=13800138000 HTTP/1.1\r\nHost: box\r\n\r\n", "hello box\r\n\r\n"}) {
    SCOPED_TRACE(head);
    const std::string reply = Call({head});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
    EXPECT_NE(Body(reply).find("<br/></body></HTML>"), std::string::npos) << reply;
  }
}

TEST_F(CallCenterListenerTest, HeadsTooLongOrTooSlowAreClosedUnanswered) {
  Listen();
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    int gapMs;
  };
  std::vector<std::string> trickle;
  // Each pause is far below the limit, so this case shows that the time counts for the whole head
  // and does not start over with every byte.
  for (char c : kCall.substr(0, 20)) trickle.emplace_back(1, c);  // 3 s: past the 2 s limit
  const Case cases[] = {
      {"9,000 bytes without a blank line", {"GET /?callerid=1 HTTP/1.1\r\nX: " + std::string(9000, 'a')}, 0},
      {"a byte every 150 ms", trickle, 150},
      {"silence after half a head", {"GET / HTTP/1.1\r\n"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty reply means the connection was closed without even a status line.
    EXPECT_EQ(Call(c.pieces, std::chrono::milliseconds(c.gapMs)), "");
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(Call({kCall}).empty()) << "the next box is served";
}

TEST_F(CallCenterListenerTest, OnlyTheNamedPeersAreServed) {
  Listen({"127.0.0.1"});
  EXPECT_EQ(Call({kCall}, {}, "127.0.0.2"), "");
  EXPECT_EQ(Call({kCall}, {}, "127.0.0.2"), "");
  EXPECT_TRUE(seen.empty());
  // The refusal reaches the desk as a queued GUI task, so the queue is run before the record is
  // compared.
  DrainGuiTasks();
  // the desk hears of a refused box once, as the log does
  EXPECT_EQ(refused, std::vector<std::wstring>{L"127.0.0.2"});
  EXPECT_FALSE(Call({kCall}, {}, "127.0.0.1").empty());
  EXPECT_EQ(seen.size(), 1u);
  StopCallCenterListener();

  // No list: the workstation itself only.
  Listen({});
  EXPECT_FALSE(Call({kCall}).empty());
  StopCallCenterListener();
  CallCenterListenOptions bad;
  // A peer that is not an IP address makes the whole start fail instead of being skipped.
  bad.allowedPeers = {"the box"};
  EXPECT_EQ(StartCallCenterListener(0, target, bad), 0);
  EXPECT_FALSE(CallCenterListenerRunning());
}

TEST_F(CallCenterListenerTest, TheAnswerIsEscapedUtf8CountedInBytes) {
  Listen();
  onRequest = [](CallCenterRequest& r) { SendCallCenterResponse(r.socket, L"<script>雀洛" + r.number); };
  const std::string reply = Call({kCall});
  const std::string body = Body(reply);
  EXPECT_NE(body.find("&lt;script&gt;雀洛13800138000"), std::string::npos) << reply;
  EXPECT_EQ(body.find("<script>"), std::string::npos);
  const auto at = reply.find("Content-Length: ");
  ASSERT_NE(at, std::string::npos);
  // The 16 skips the header name, colon and space, and stoul stops at the line end. 雀洛 is two
  // characters but six bytes in UTF-8, so a length counted in characters would come out short.
  EXPECT_EQ(std::stoul(reply.substr(at + 16)), body.size());
  EXPECT_NE(body.find(qv::WideToUtf8(L"<body>雀洛响应时间:")), std::string::npos);
}

TEST_F(CallCenterListenerTest, AStopWhileTheDeskHoldsARequestReturnsAndAnswersNothing) {
  Listen();
  onRequest = [](CallCenterRequest& r) {
    // The stop is called from inside the desk's handler. If it waited for this request to be
    // answered it would never return, as the answer can only come from this same thread. The late
    // answer then finds its connection gone, so the box reads nothing.
    StopCallCenterListener();
    SendCallCenterResponse(r.socket, L"too late");
  };
  EXPECT_EQ(Call({kCall}), "");
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(CallCenterListenerRunning());
  // The port is free again.
  onRequest = nullptr;
  Listen();
  EXPECT_FALSE(Call({kCall}).empty());
}

TEST_F(CallCenterListenerTest, AStopBeforeTheDeskRanTheHandOffDropsIt) {
  Listen();
  // A value no exchange would give, so the empty reply checked below proves the box came to its
  // end.
  std::string reply = "unset";
  // The box runs on its own thread because this one has to block in WaitMessage.
  std::thread box([&] { reply = PhoneBoxExchange(port, {kCall}); });
  // The hand-off wakes this thread when it is queued; the desk has not run it yet.
  win::WaitMessage();
  // Stopping before the drain is the point: the queued hand-off is still run, but must find its
  // request dropped. The stop also ends the box's wait, so the join can return, and reply is read
  // only after it.
  StopCallCenterListener();
  DrainGuiTasks();
  box.join();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(reply, "");
}

TEST_F(CallCenterListenerTest, APortInUseFailsAndAFreeOneWorksAfter) {
  asio::io_context io;
  // Binding to port 0 and keeping the acceptor alive gives a port that is certainly taken for the
  // length of the test.
  tcp::acceptor holder(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  CallCenterListenOptions o;
  o.address = "127.0.0.1";
  EXPECT_EQ(StartCallCenterListener(holder.local_endpoint().port(), target, o), 0);
  EXPECT_FALSE(CallCenterListenerRunning());
  // The failed start must leave nothing behind that blocks a later one.
  Listen();
  EXPECT_TRUE(CallCenterListenerRunning());
}

}  // namespace
}  // namespace qvtest
