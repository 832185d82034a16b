// The print-component client against a loopback WebSocket peer, and the task and
// reply forms of the components' protocol.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <set>

#include "platform/htmlayout/value.h"
#include "services/print_component/print_component_task.h"
#include "services/print_component/printer_manager.h"
#include "tests/support/push_test_server.h"
#include "tests/support/win_fixture.h"
#include "tests/support/ws_test_peer.h"

namespace qvtest {
namespace {

using PrintComponent::kCainiaoUrl;
using PrintComponent::kPddUrl;

// A task with default options and no documents. The window handle and the task id together form
// its requestID, by which replies find their way back.
std::string TaskFor(win::HWND w, const std::string& taskId) {
  return PrintComponent::BuildTask(w, taskId, {}, json::value::make_array()).to_utf8(json::CVT_JSON_LITERAL);
}

std::string ReplyText(const std::string& requestId, const std::string& status) {
  json::value r = json::value::make_map();
  // An empty id leaves the member out altogether, which is the case of a reply without requestID,
  // not of one with an empty text.
  if (!requestId.empty()) r.set_item("requestID", json::value(requestId));
  r.set_item("status", json::value(status));
  return r.to_utf8(json::CVT_JSON_LITERAL);
}

// Replies travel from the peer through PrinterManager to a window message, whose handler files the
// status under the window in `got`. Tests pump messages until enough have arrived and then compare
// the whole list.
class PrintComponentClientTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The manager's state is static and would carry connections, pending tasks and a test clock
    // from one test to the next, so it is reset here and again in TearDown.
    PrinterManager::ResetForTest();
    // The manager accepts its fixed addresses alone; the override keeps the address and sends the
    // connection to the port this test's peer listens on.
    PrinterManager::SetPortOverride(kCainiaoUrl, peer.port());
    // After the window system's reset, which forgets registered classes.
    cls_ = std::make_unique<ScriptedWindowClass>(L"QvPrintComponentTest");
    // Returning nullopt leaves other messages to the default handling. The reply text is not in
    // the message: the message says that something waits for this window, and TakeReply fetches
    // it.
    cls_->SetHandler([this](win::HWND h, win::UINT msg, win::WPARAM, win::LPARAM lp) -> std::optional<win::LRESULT> {
      if (msg != WM_PRINTCOMPONENT_REPLY) return std::nullopt;
      EXPECT_EQ(lp, static_cast<win::LPARAM>(reinterpret_cast<std::uintptr_t>(h)));
      std::wstring text;
      if (PrinterManager::TakeReply(h, text)) {
        std::lock_guard<std::mutex> lk(mu);
        // Just the status is kept, so tests use it as a label to tell their replies apart.
        got[h].push_back(PrintComponent::ParseReply(text).status);
      }
      return 0;
    });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the manager is reset while the windows' class still
    // exists. The peer is a member and lives until after TearDown.
    PrinterManager::ResetForTest();
    cls_.reset();
    WinTest::TearDown();
  }

  std::vector<std::wstring> Got(win::HWND h) {
    std::lock_guard<std::mutex> lk(mu);
    // The copy is made under the lock. Asking for a window that got nothing adds an empty list for
    // it, so the result is empty rather than an error.
    return got[h];
  }
  bool PumpUntilGot(win::HWND h, std::size_t n) {
    // This waits for at least n replies; a surplus one shows up only when the test compares the
    // list or its size.
    return PumpUntil([&] { return Got(h).size() >= n; });
  }
  std::string RequestId(win::HWND w, const std::string& taskId) { return PrintComponent::RequestIdFor(w, taskId); }

  // As a member the peer is already listening when SetUp asks for its port.
  WsTestPeer peer;
  std::unique_ptr<ScriptedWindowClass> cls_;
  std::mutex mu;
  std::map<win::HWND, std::vector<std::wstring>> got;
};

TEST_F(PrintComponentClientTest, NothingListeningFailsUntilTheNextConnectReplacesIt) {
  int freePort = 0;
  {
    // A peer is opened and destroyed to learn a port number on which nothing listens any more.
    WsTestPeer gone;
    freePort = gone.port();
  }
  PrinterManager::SetPortOverride(kCainiaoUrl, freePort);
  win::HWND w = cls_->Create();
  EXPECT_FALSE(PrinterManager::Connect(kCainiaoUrl));
  EXPECT_FALSE(PrinterManager::IsConnected(kCainiaoUrl));
  // The address of the failed attempt is remembered, and that changes the answer of Send: -3 after
  // a failed connect, against -1 when no connect was tried.
  EXPECT_EQ(PrinterManager::GetUrl(), kCainiaoUrl);
  EXPECT_EQ(PrinterManager::Send(w, TaskFor(w, "TK2026121912000001")), -3);
  EXPECT_EQ(PrinterManager::PendingCount(), 0u) << "a task never sent waits for nothing";

  PrinterManager::SetPortOverride(kCainiaoUrl, peer.port());
  EXPECT_TRUE(PrinterManager::Connect(kCainiaoUrl));
  EXPECT_TRUE(PrinterManager::IsConnected(kCainiaoUrl));
  EXPECT_EQ(PrinterManager::Send(w, TaskFor(w, "TK2026121912000001")), 0);
  ASSERT_TRUE(peer.WaitForFrames(0, 1));
}

TEST_F(PrintComponentClientTest, OnlyTheExactFixedAddressesConnect) {
  ASSERT_TRUE(PrinterManager::Connect(kCainiaoUrl));
  EXPECT_TRUE(PrinterManager::IsConnected(kCainiaoUrl));
  // Addresses are compared as exact text, so neither the upper-case scheme nor the trailing slash
  // names the connection that is open.
  EXPECT_FALSE(PrinterManager::IsConnected("WS://127.0.0.1:13528"));
  EXPECT_FALSE(PrinterManager::IsConnected("ws://127.0.0.1:13528/"));
  EXPECT_FALSE(PrinterManager::IsConnected(kPddUrl));

  // Connecting twice to one url closes the first connection.
  ASSERT_TRUE(PrinterManager::Connect(kCainiaoUrl));
  ASSERT_TRUE(peer.WaitForConnections(2));
  // The peer numbers its connections in the order they arrive: 0 is the replaced one, 1 the one
  // now in use.
  EXPECT_TRUE(peer.WaitForClosed(0));
  EXPECT_FALSE(peer.IsClosed(1));

  // Another host, or the fixed address spelled another way, is never reached.
  for (const char* url : {"ws://127.0.0.2:13528", "ws://localhost:13528", "ws://10.0.0.1:5000",
                          "WS://127.0.0.1:13528", "ws://127.0.0.1:13528/"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(PrinterManager::Connect(url));
  }
  // The count is still that of the two accepted calls, so none of the refused addresses got
  // through to the peer.
  EXPECT_EQ(peer.ConnectionCount(), 2u);
}

TEST_F(PrintComponentClientTest, RepliesReachOnlyTheLiveWindowOfAPendingTask) {
  win::HWND a = cls_->Create();
  win::HWND b = cls_->Create();
  win::HWND closed = cls_->Create();
  ASSERT_TRUE(PrinterManager::Connect(kCainiaoUrl));
  const std::string ta = "TK2026121912000001";
  const std::string tc = "TK2026121912000002";
  ASSERT_EQ(PrinterManager::Send(a, TaskFor(a, ta)), 0);
  ASSERT_EQ(PrinterManager::Send(closed, TaskFor(closed, tc)), 0);
  // Both tasks must have left before the window is destroyed; the late reply then concerns a task
  // that really was sent.
  ASSERT_TRUE(peer.WaitForFrames(0, 2));
  win::DestroyWindow(closed);

  // Two replies for one window, both in order; a forged requestID naming b, which
  // sent nothing; a reply for the closed window. The last reply for a shows that
  // the others have been routed by then.
  peer.Send(0, ReplyText(RequestId(a, ta), "first"));
  peer.Send(0, ReplyText(RequestId(b, ta), "forged"));
  peer.Send(0, ReplyText(RequestId(closed, tc), "late"));
  peer.Send(0, ReplyText(RequestId(a, ta), "second"));
  // Replies are routed in the order they were sent, so once "second" is here the forged and the
  // late one have been dealt with, and the empty lists below mean something.
  ASSERT_TRUE(PumpUntilGot(a, 2));
  EXPECT_EQ(Got(a), (std::vector<std::wstring>{L"first", L"second"}));
  EXPECT_TRUE(Got(b).empty());
  EXPECT_TRUE(Got(closed).empty());
  std::wstring text;
  EXPECT_FALSE(PrinterManager::TakeReply(closed, text));
  // The one left is the task of window a: replies with statuses like these do not end a task, so
  // more of them can follow.
  EXPECT_EQ(PrinterManager::PendingCount(), 1u) << "the closed window's task is forgotten";
}

TEST_F(PrintComponentClientTest, AReplyWithoutRequestIdNeedsExactlyOnePendingTask) {
  win::HWND a = cls_->Create();
  win::HWND b = cls_->Create();
  ASSERT_TRUE(PrinterManager::Connect(kCainiaoUrl));
  const std::string ta = "TK2026121912000001";
  ASSERT_EQ(PrinterManager::Send(a, TaskFor(a, ta)), 0);
  ASSERT_TRUE(peer.WaitForFrames(0, 1));
  // With one task pending there is no doubt whom the reply is for. That task stays pending
  // afterwards, which the next step relies on.
  peer.Send(0, ReplyText("", "one pending"));
  ASSERT_TRUE(PumpUntilGot(a, 1));
  EXPECT_EQ(Got(a)[0], L"one pending");

  ASSERT_EQ(PrinterManager::Send(b, TaskFor(b, "TK2026121912000002")), 0);
  ASSERT_TRUE(peer.WaitForFrames(0, 2));
  // Now two windows are possible and the reply goes to neither. The marker sent after it names its
  // task; its arrival as the second entry of a shows that the reply before it was dropped, not
  // merely slow.
  peer.Send(0, ReplyText("", "two pending"));
  peer.Send(0, ReplyText(RequestId(a, ta), "marker"));
  ASSERT_TRUE(PumpUntilGot(a, 2));
  EXPECT_EQ(Got(a)[1], L"marker");
  EXPECT_TRUE(Got(b).empty());
}

TEST_F(PrintComponentClientTest, SendRefusesWhatIsNoTaskOrNoUtf8AndAClosedConnection) {
  win::HWND a = cls_->Create();
  EXPECT_EQ(PrinterManager::Send(a, TaskFor(a, "TK2026121912000001")), -1) << "no connection yet";
  ASSERT_TRUE(PrinterManager::Connect(kCainiaoUrl));
  // An empty text and a JSON object without a requestID give -1, bytes that are no UTF-8 give -2.
  // A refused text leaves nothing pending.
  EXPECT_EQ(PrinterManager::Send(a, ""), -1);
  EXPECT_EQ(PrinterManager::Send(a, "\xE9"), -2);
  EXPECT_EQ(PrinterManager::Send(a, "{\"cmd\":\"print\"}"), -1);
  EXPECT_EQ(PrinterManager::PendingCount(), 0u);

  // The peer has to have accepted connection 0 before it can close it.
  ASSERT_TRUE(peer.WaitForConnections(1));
  peer.Close(0);
  // The close is noticed some time after the peer's call, so the state is polled while messages
  // are pumped.
  EXPECT_TRUE(PumpUntil([] { return !PrinterManager::IsConnected(kCainiaoUrl); }));
  EXPECT_EQ(PrinterManager::Send(a, TaskFor(a, "TK2026121912000001")), -1);
  EXPECT_TRUE(PrinterManager::Connect(kCainiaoUrl)) << "the next caller reconnects";
}

TEST_F(PrintComponentClientTest, ATaskWithoutReplyTimesOutToItsWindow) {
  // The test clock stands still until this number changes, so the timeout needs no real waiting.
  // It is atomic because the clock may be read on another thread than the test's.
  std::atomic<long long> seconds{0};
  const auto start = std::chrono::steady_clock::now();
  PrinterManager::SetClock([&] { return start + std::chrono::seconds(seconds.load()); });
  win::HWND a = cls_->Create();
  win::HWND b = cls_->Create();
  ASSERT_TRUE(PrinterManager::Connect(kCainiaoUrl));
  const std::string ta = "TK2026121912000001";
  ASSERT_EQ(PrinterManager::Send(a, TaskFor(a, ta)), 0);
  ASSERT_EQ(PrinterManager::Send(b, TaskFor(b, "TK2026121912000002")), 0);
  ASSERT_TRUE(peer.WaitForFrames(0, 2));
  peer.Send(0, ReplyText(RequestId(a, ta), "success"));
  ASSERT_TRUE(PumpUntilGot(a, 1));

  // One jump carries both tasks past the waiting time. The unanswered one reaches its window as an
  // ordinary reply with the status failed; the answered one ends silently.
  seconds = 61;
  ASSERT_TRUE(PumpUntilGot(b, 1));
  EXPECT_EQ(Got(b)[0], L"failed");
  EXPECT_EQ(Got(a).size(), 1u) << "an answered task ends without a notice";
  EXPECT_EQ(PrinterManager::PendingCount(), 0u);
}

// ---- The protocol ----

TEST(PrintComponentTaskTest, TwelveTasksOfOneSecondGetDistinctIds) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so this is 2026-12-19 09:05:07. The id is TK,
  // these 14 digits and a two-digit counter: 18 characters.
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 19, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
  PrintComponent::TaskIdCounter counter;
  std::set<std::string> ids;
  for (int i = 0; i < 12; ++i) {
    const std::string id = counter.Next(t, nullptr);
    EXPECT_EQ(id.size(), 18u);
    EXPECT_EQ(id.substr(0, 16), "TK20261219090507");
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 12u);
  // The set sorts as text, so its first member shows that the counter starts at 01 and not at 00.
  EXPECT_EQ(*ids.begin(), "TK2026121909050701");

  // An id still pending is skipped, the counter wraps from 99 to 00.
  PrintComponent::TaskIdCounter busy;
  const std::set<std::string> pending = {"TK2026121909050701", "TK2026121909050702"};
  // 01 and 02 are tried and skipped, and 03 is returned.
  EXPECT_EQ(busy.Next(t, [&](const std::string& id) { return pending.count(id) > 0; }), "TK2026121909050703");
  std::string last;
  // The counter stands at 03. 96 calls use up 04 to 99, and the 97th wraps to 00.
  for (int i = 0; i < 97; ++i) last = busy.Next(t, nullptr);
  EXPECT_EQ(last, "TK2026121909050700");
  // The search ends after one round of the counter with an empty id instead of looping, so a
  // caller has to expect an empty result.
  EXPECT_TRUE(busy.Next(t, [](const std::string&) { return true; }).empty()) << "every id of the second pending";
}

TEST(PrintComponentTaskTest, TheTaskKeepsItsMemberOrderAndNotifyTypeIsAString) {
  // A made-up handle value gives a fixed requestID: the handle in decimal, an underscore and the
  // task id, 6 + 1 + 18 = 25 characters.
  win::HWND w = reinterpret_cast<win::HWND>(std::uintptr_t{131072});
  PrintComponent::TaskOptions o;
  o.notifyTypePrint = true;
  o.printer = L"打印机 1";
  const json::value task = PrintComponent::BuildTask(w, "TK2026121909050701", o, json::value::make_array());
  const std::string text = task.to_utf8(json::CVT_JSON_LITERAL);
  // Comparing the whole text pins the order of the members. notifyType is an array written as JSON
  // inside a string, hence its escaped quotes.
  EXPECT_EQ(text,
            "{\"cmd\":\"print\",\"requestID\":\"131072_TK2026121909050701\",\"version\":\"1.0\","
            "\"task\":{\"taskID\":\"TK2026121909050701\",\"preview\":false,\"notifyType\":\"[\\\"print\\\"]\","
            "\"printer\":\"\xE6\x89\x93\xE5\x8D\xB0\xE6\x9C\xBA 1\",\"documents\":[]}}");
  EXPECT_EQ(task.get_item("requestID").get_chars().size(), 25u);
  const json::value notify = json::value::parse_json(text).get_item("task").get_item("notifyType");
  ASSERT_TRUE(notify.is_string());
  EXPECT_EQ(notify.get_chars(), L"[\"print\"]");

  // Clearing the options first removes the printer and the notify flag, so the second task shows
  // that notifyType is left out when it is not asked for.
  o = {};
  o.preview = true;
  o.previewTypeImage = true;
  const json::value preview = PrintComponent::BuildTask(w, "TK2026121909050702", o, json::value::make_array());
  const json::value inner = preview.get_item("task");
  EXPECT_EQ(inner.key(1).get_chars(), L"preview");
  EXPECT_TRUE(inner.get_item("preview").get(false));
  EXPECT_EQ(inner.key(2).get_chars(), L"previewType");
  EXPECT_TRUE(inner.get_item("notifyType").is_undefined());
}

TEST(PrintComponentTaskTest, RepliesAreReadByType) {
  const auto r = PrintComponent::ParseReply(std::string(
      "{\"requestID\":\"131072_TK1\",\"taskID\":5,\"status\":\"failed\",\"msg\":\"缺纸\","
      "\"previewImage\":[\"http://a/1.png\",3,\"http://a/2.png\"],\"printStatus\":[{\"status\":\"success\",\"msg\":1}]}"));
  EXPECT_EQ(r.requestID, L"131072_TK1");
  EXPECT_EQ(r.taskID, L"") << "a number is no text";
  EXPECT_EQ(r.msg, L"缺纸");
  // The number between the two texts is skipped and the rest of the list is kept.
  EXPECT_EQ(r.previewImage, (std::vector<std::wstring>{L"http://a/1.png", L"http://a/2.png"}));
  // The status comes from the object inside the printStatus array; its msg is a number and reads
  // as empty, like taskID above.
  EXPECT_EQ(r.printStatus, L"success");
  EXPECT_EQ(r.printMsg, L"");
  // Empty text, text that is no JSON, a list at the top and a printStatus of the wrong type give
  // empty fields, not an exception.
  for (const char* bad : {"", "not json", "[1,2]", "{\"printStatus\":{}}"}) {
    const auto e = PrintComponent::ParseReply(std::string(bad));
    EXPECT_TRUE(e.status.empty() && e.previewImage.empty() && e.printStatus.empty()) << bad;
  }
}

TEST(PrintComponentTaskTest, Utf8CheckIsStrict) {
  // The limits are tried from both sides: F4 8F BF BF is the last code point, U+10FFFF, and F4 90
  // 80 80 would be U+110000. ED A0 80 would be the surrogate U+D800, which UTF-8 does not allow.
  const struct {
    const char* bytes;
    bool ok;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xE4\xB8\xAD\xE6\x96\x87", true},        // 中文
      {"\xF0\x9F\x93\xA6", true},                // U+1F4E6
      {"\xF4\x8F\xBF\xBF", true},                // U+10FFFF
      {"\xE9", false},                           // a GBK or Latin-1 byte
      {"\x80", false},                           // stray continuation
      {"\xC0\x80", false},                       // overlong NUL
      {"\xE0\x80\xAF", false},                   // overlong "/"
      {"\xF0\x80\x80\xAF", false},               // overlong "/"
      {"\xF4\x90\x80\x80", false},               // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},           // five-byte form
      {"\xED\xA0\x80", false},                   // surrogate
      {"\xE4\xB8", false},                       // cut off
      {"\xFE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUtf8Text(c.bytes), c.ok) << testing::PrintToString(std::string(c.bytes));
}

}  // namespace
}  // namespace qvtest
