/*
 * Keeps one WebSocket connection to a print component and hands each reply to the window that sent
 * the task. Send enters a task in the router's pending table, then posts its text to the receiving
 * thread, which does the socket work once started. Replies pass through PcRoute into a queue per
 * window; a posted message tells the window, and TakeReply empties the queue. The router's mutex
 * guards what both threads share. Never close the connection while holding it: closing joins a
 * thread that may be waiting for that mutex.
 */
#include "services/print_component/printer_manager.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/base/base_window.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using PcClock = std::chrono::steady_clock;

namespace {

// One line each, never a task's or a reply's contents (they carry addresses).
void PcDiag(const std::string& line) {
  std::cerr << "print component: " << line << '\n';
  AppendLogLine("print component: " + line, "print_component.log");
}

struct PcPending {
  win::HWND window = nullptr;
  std::string taskId;
  PcClock::time_point sent;
  // Set by the first reply. The entry stays until its time is up, so later replies to the same
  // task still find their window, but no "failed" reply is made up for it.
  bool answered = false;
};

// Process-wide: tasks waiting for replies and replies waiting for their windows.
struct PcRouter {
  // Guards the members below. It is not recursive, so the functions ending in Locked expect it
  // held and must not take it again.
  std::mutex mu;
  std::map<std::string, PcPending> pending;  // requestID -> task
  std::map<win::HWND, std::deque<std::wstring>> queues;
  std::map<std::string, int> portOverride;
  std::function<PcClock::time_point()> clock;

  PcClock::time_point Now() { return clock ? clock() : PcClock::now(); }
};

PcRouter& PcRouterOf() {
  static PcRouter* r = new PcRouter;  // lives to the end: the receiving thread may still route
  return *r;
}

// Needs r.mu held. Clearing both tables matters because the system can reuse a window handle: a
// new window would otherwise receive the replies of the old one.
void PcForgetLocked(PcRouter& r, win::HWND window) {
  r.queues.erase(window);
  for (auto it = r.pending.begin(); it != r.pending.end();) {
    if (it->second.window == window) {
      it = r.pending.erase(it);
    } else {
      ++it;
    }
  }
}

// Queues the reply for a window that still exists and tells it; under r.mu.
void PcDeliverLocked(PcRouter& r, win::HWND window, std::wstring text) {
  if (!win::IsWindow(window)) {
    PcDiag("reply for a closed window dropped");
    PcForgetLocked(r, window);
    return;
  }
  // Queued before the message is posted, so a window that handles the message finds its text; r.mu
  // stays held across both steps, and TakeReply waits for it.
  r.queues[window].push_back(std::move(text));
  // The window can vanish between the check above and this call, so a failed post is handled like
  // a closed window.
  if (!win::PostMessageW(window, WM_PRINTCOMPONENT_REPLY, 0,
                         static_cast<win::LPARAM>(reinterpret_cast<std::uintptr_t>(window)))) {
    PcDiag("reply for a closed window dropped");
    PcForgetLocked(r, window);
  }
}

// Runs on the receiving thread. A reply with a requestID must match a pending task exactly; one
// without is accepted only when a single task is in the table, since with two there is no telling
// which is meant. Answered tasks that have not yet expired count too.
void PcRoute(const std::string& utf8) {
  bool ok = false;
  const json::value v = json::value::parse_json(utf8, &ok);
  std::string requestId;
  if (ok && v.is_map()) {
    const json::value id = v.get_item("requestID");
    if (id.is_string()) requestId = qv::WideToUtf8(id.get_chars());
  }
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  std::string key;
  if (!requestId.empty()) {
    if (!r.pending.count(requestId)) {
      PcDiag("reply matches no pending task, dropped");
      return;
    }
    key = requestId;
  } else if (r.pending.size() == 1) {
    key = r.pending.begin()->first;
  } else {
    PcDiag("reply without requestID and " + std::to_string(r.pending.size()) + " pending tasks, dropped");
    return;
  }
  PcPending& p = r.pending[key];
  p.answered = true;
  PcDeliverLocked(r, p.window, qv::Utf8ToWide(utf8));
}

// Tasks past their time: a task never answered is answered "failed" to its window.
void PcExpireTasks() {
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  const PcClock::time_point now = r.Now();
  for (auto it = r.pending.begin(); it != r.pending.end();) {
    // A task sent 59.9 seconds ago stays; at exactly 60 seconds it goes.
    if (now - it->second.sent < PrinterManager::kTaskTimeout) {
      ++it;
      continue;
    }
    // Copied first, because erasing destroys the entry and the made-up reply still needs its ids
    // and window.
    const PcPending p = it->second;
    const std::string requestId = it->first;
    it = r.pending.erase(it);
    if (p.answered) continue;
    PcDiag("task " + p.taskId + " timed out");
    json::value reply = json::value::make_map();
    reply.set_item("requestID", json::value(requestId));
    reply.set_item("taskID", json::value(p.taskId));
    reply.set_item("status", json::value("failed"));
    reply.set_item("msg", json::value(PrinterManager::kTimeoutText));
    PcDeliverLocked(r, p.window, reply.to_string(json::CVT_JSON_LITERAL));
  }
}

class PcConnection {
 public:
  explicit PcConnection(std::string url) : url_(std::move(url)), ws_(ioc_) {}
  ~PcConnection() { Stop(); }

  const std::string& url() const { return url_; }
  bool HasSocket() const { return hasSocket_; }
  bool IsOpen() const { return open_.load(); }

  bool Open(int port) {
    bool done = false;
    // Stands as the result if run() ends without a handler having set another.
    beast::error_code result = asio::error::timed_out;
    auto& lowest = beast::get_lowest_layer(ws_);
    lowest.expires_after(std::chrono::seconds(5));
    const tcp::endpoint ep(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
    lowest.async_connect(ep, [&](beast::error_code ec) {
      if (ec) {
        result = ec;
        done = true;
        return;
      }
      ws_.async_handshake("127.0.0.1:" + std::to_string(port), "/", [&](beast::error_code hec) {
        result = hec;
        done = true;
      });
    });
    // Runs the connect and the handshake on the caller's thread and returns when both are over, so
    // the handlers may refer to locals. The restart is needed because a finished io_context would
    // make the later run() in Start return at once.
    ioc_.run();
    ioc_.restart();
    if (!done || result) {
      PcDiag("component at " + url_ + " not reachable: " + result.message());
      return false;
    }
    // The five-second limit belongs to the stream and would otherwise also end the long-lasting
    // read that follows.
    lowest.expires_never();
    ws_.text(true);
    hasSocket_ = true;
    open_ = true;
    return true;
  }

  void Start() {
    work_ = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(ioc_.get_executor());
    tick_ = std::make_unique<asio::steady_timer>(ioc_);
    // The first read and the timer are set up before the thread exists, so no handler can run
    // alongside this code.
    Read();
    Tick();
    thread_ = std::thread([this] { ioc_.run(); });
  }

  // Callable from the UI thread: the text is moved into a handler, so only the receiving thread
  // touches outbox_. If the connection has ended by then the text is dropped, and the task's
  // time-out is what informs the window.
  void Post(std::string text) {
    asio::post(ioc_, [this, text = std::move(text)]() mutable {
      if (!open_) return;
      outbox_.push_back(std::move(text));
      // Size 1 means no write is under way. Otherwise the running write's handler sends the next
      // text, as a WebSocket stream allows just one write at a time.
      if (outbox_.size() == 1) Write();
    });
  }

  // Does nothing unless Start has run. The shutdown is posted so that the socket and timers are
  // touched on their own thread; with the work guard released and the timer cancelled, run() can
  // return and the join ends. A silent peer can hold the caller for about a second.
  void Stop() {
    if (!thread_.joinable()) return;
    asio::post(ioc_, [this] {
      stopping_ = true;
      tick_->cancel();
      work_.reset();
      if (!open_) {
        ioc_.stop();
        return;
      }
      // A peer that never answers the close gets a second, then the socket goes.
      auto guard = std::make_shared<asio::steady_timer>(ioc_, std::chrono::seconds(1));
      guard->async_wait([this, guard](beast::error_code ec) {
        if (!ec) beast::get_lowest_layer(ws_).close();
      });
      ws_.async_close(websocket::close_code::normal, [this, guard](beast::error_code) {
        guard->cancel();
        open_ = false;
        beast::get_lowest_layer(ws_).close();
      });
    });
    thread_.join();
  }

 private:
  void Read() {
    ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
      if (ec) {
        if (!stopping_) PcDiag("connection to " + url_ + " ended: " + ec.message());
        open_ = false;
        return;
      }
      std::string text = beast::buffers_to_string(buffer_.data());
      // The buffer keeps what was read, so without this the next message would be appended to the
      // old one.
      buffer_.consume(buffer_.size());
      if (!text.empty()) PcRoute(text);
      Read();
    });
  }

  void Write() {
    // The buffer only points into the front text, which therefore stays in outbox_ until the
    // handler runs.
    ws_.async_write(asio::buffer(outbox_.front()), [this](beast::error_code ec, std::size_t) {
      if (ec) {
        PcDiag("sending to " + url_ + " failed: " + ec.message());
        open_ = false;
        outbox_.clear();
        return;
      }
      outbox_.pop_front();
      if (!outbox_.empty()) Write();
    });
  }

  void Tick() {
    tick_->expires_after(std::chrono::milliseconds(100));
    tick_->async_wait([this](beast::error_code ec) {
      if (ec || stopping_) return;
      PcExpireTasks();
      Tick();
    });
  }

  std::string url_;
  // Declared before the stream, work guard and timer, which refer to it and so must be destroyed
  // first.
  asio::io_context ioc_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::unique_ptr<asio::steady_timer> tick_;
  std::thread thread_;
  // Set once by Open and kept when the connection drops. Send can thus tell a component that was
  // never reached (-3) from a connection that has closed (-1).
  bool hasSocket_ = false;
  bool stopping_ = false;
  // Atomic because the receiving thread clears it while the UI thread reads it through IsOpen.
  std::atomic<bool> open_{false};
};

// Owned by the UI thread; the receiving thread only routes through PcRouterOf().
std::unique_ptr<PcConnection>& PcInstance() {
  static std::unique_ptr<PcConnection> c;
  return c;
}

// An override wins over the fixed port. Any url but the two known ones yields 0, which Connect
// refuses.
int PcPortOf(const std::string& url) {
  PcRouter& r = PcRouterOf();
  {
    std::lock_guard<std::mutex> lk(r.mu);
    auto it = r.portOverride.find(url);
    if (it != r.portOverride.end()) return it->second;
  }
  if (url == PrintComponent::kCainiaoUrl) return 13528;
  if (url == PrintComponent::kPddUrl) return 5000;
  return 0;
}

void PcOnWindowDestroyed(CBaseWindow* w) {
  if (w) PrinterManager::ForgetWindow(w->hwnd());
}

}  // namespace

// Each lead byte sets how many bytes follow and the smallest code point that length may hold. E2
// 82 AC starts with 2, grows to 0x82 and then 0x20AC, which is above 0x800 and passes; E0 80 80
// comes to 0 and fails as overlong.
bool IsUtf8Text(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int n;
    std::uint32_t cp;
    std::uint32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;  // stray continuation, overlong lead (C0, C1) or beyond U+10FFFF
    }
    // With i = 0 and n = 2 the last byte needed is index 2, so a size of 2 is refused and 3
    // passes.
    if (i + static_cast<std::size_t>(n) >= s.size()) return false;  // cut off
    for (int k = 1; k <= n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

bool PrinterManager::IsConnected(const std::string& url) {
  const auto& c = PcInstance();
  return c && c->url() == url && c->HasSocket() && c->IsOpen();
}

bool PrinterManager::Connect(const std::string& url) {
  Close();
  const int port = PcPortOf(url);
  if (port <= 0 || port > 65535) {
    PcDiag("refused to connect to " + std::string(url.substr(0, 64)) + ": not a print component's address");
    return false;
  }
  AddWindowDestroyObserver(&PcOnWindowDestroyed);
  auto c = std::make_unique<PcConnection>(url);
  if (c->Open(port)) c->Start();
  // Stored even if Open failed, so that Send answers -3 and GetUrl still names the component
  // tried.
  PcInstance() = std::move(c);
  // Expiry otherwise runs on the timer of a started connection; this call also settles old tasks
  // when the new one could not be opened.
  PcExpireTasks();
  return IsConnected(url);
}

int PrinterManager::Send(win::HWND window, const std::string& text) {
  auto& c = PcInstance();
  if (!c) {
    PcDiag("send without a connection");
    return -1;
  }
  if (!c->HasSocket()) {
    PcDiag("send failed: the component could not be reached");
    return -3;
  }
  if (!c->IsOpen()) {
    PcDiag("send failed: the connection is closed");
    return -1;
  }
  if (text.empty()) return -1;
  if (!IsUtf8Text(text)) {
    PcDiag("send failed: the task is not UTF-8");
    return -2;
  }
  bool ok = false;
  const json::value v = json::value::parse_json(text, &ok);
  // Text that is no JSON object leaves these as default values, so the string checks below refuse
  // it.
  const json::value rid = ok && v.is_map() ? v.get_item("requestID") : json::value();
  const json::value task = ok && v.is_map() ? v.get_item("task") : json::value();
  const json::value tid = task.is_map() ? task.get_item("taskID") : json::value();
  if (!rid.is_string() || rid.get_chars().empty() || !tid.is_string() || !window) {
    PcDiag("send failed: not a print task");
    return -1;
  }
  {
    PcRouter& r = PcRouterOf();
    std::lock_guard<std::mutex> lk(r.mu);
    PcPending p;
    p.window = window;
    p.taskId = qv::WideToUtf8(tid.get_chars());
    p.sent = r.Now();
    const std::string key = qv::WideToUtf8(rid.get_chars());
    // Entered before the text is posted, since a quick reply would otherwise match no task. A
    // repeated requestID replaces the earlier entry and starts its time anew.
    r.pending[key] = p;
  }
  c->Post(text);
  return 0;
}

int PrinterManager::Close() {
  auto& c = PcInstance();
  if (!c) return -1;
  // Waits for the receiving thread to end. Pending tasks and queued replies stay in the router, so
  // TakeReply still works afterwards.
  c.reset();
  return 0;
}

std::string PrinterManager::GetUrl() { return PcInstance() ? PcInstance()->url() : std::string(); }

bool PrinterManager::TakeReply(win::HWND window, std::wstring& text) {
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  auto it = r.queues.find(window);
  if (it == r.queues.end() || it->second.empty()) return false;
  text = std::move(it->second.front());
  it->second.pop_front();
  // Empty queues are removed, so the map holds only windows with replies waiting.
  if (it->second.empty()) r.queues.erase(it);
  return true;
}

void PrinterManager::ForgetWindow(win::HWND window) {
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  PcForgetLocked(r, window);
}

bool PrinterManager::IsTaskPending(const std::string& taskId) {
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  for (const auto& [id, p] : r.pending)
    if (p.taskId == taskId) return true;
  return false;
}

std::size_t PrinterManager::PendingCount() {
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  return r.pending.size();
}

void PrinterManager::SetPortOverride(const std::string& url, int port) {
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  if (url != PrintComponent::kCainiaoUrl && url != PrintComponent::kPddUrl) return;  // never another address
  if (port > 0)
    r.portOverride[url] = port;
  else
    r.portOverride.erase(url);
}

void PrinterManager::SetClock(std::function<PcClock::time_point()> clock) {
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  r.clock = std::move(clock);
}

void PrinterManager::ResetForTest() {
  // Must come before the lock is taken: the receiving thread may need the mutex to finish, and
  // once it has ended nothing can refill the tables.
  Close();
  PcRouter& r = PcRouterOf();
  std::lock_guard<std::mutex> lk(r.mu);
  r.pending.clear();
  r.queues.clear();
  r.portOverride.clear();
  r.clock = nullptr;
}
