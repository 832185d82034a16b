#include "crm/call_center_listener/call_center_listener.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "app/core/gui_task.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_export/file_writers.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

struct CallCenterConnection {
  explicit CallCenterConnection(std::shared_ptr<asio::io_context> context)
      : io(std::move(context)), socket(*io) {}
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;       // the desk has returned from the request
  bool cancelled = false;  // the stop gave up on the hand-off
  // The socket belongs to this io; both live as long as the last holder.
  std::shared_ptr<asio::io_context> io;
  tcp::socket socket;
  CallCenterRequest request;
};

namespace {

constexpr auto kSilenceLimit = std::chrono::milliseconds(200);
constexpr auto kHeadLimit = std::chrono::seconds(2);
constexpr const char* kLogName = "callcenter.log";

struct Listener {
  std::mutex mu;  // the texts and the hand-off in flight
  std::wstring prefix, suffix, marker;
  std::shared_ptr<CallCenterConnection> pending;
  bool stopping = false;

  std::atomic<bool> stop{false};
  std::thread thread;
  std::shared_ptr<asio::io_context> io;
  std::unique_ptr<tcp::acceptor> acceptor;
  win::HWND target = nullptr;
  std::uint16_t port = 0;
  std::vector<asio::ip::address> allowed;
  std::set<std::string> refusedLogged;  // listener thread only

  void Stop();
  ~Listener() { Stop(); }
};

Listener& State() {
  static Listener s;
  return s;
}

// Runs the io until `done`, or until `until` when given; on time-out or stop the
// operation is cancelled and its handler run, and the answer is false.
template <class Cancel>
bool Await(Listener& l, const bool& done, const Clock::time_point* until, Cancel cancel) {
  asio::io_context& io = *l.io;
  io.restart();
  while (!done && !l.stop.load()) {
    const std::size_t ran = until ? io.run_one_until(*until) : io.run_one();
    if (ran == 0 && (io.stopped() || (until && Clock::now() >= *until))) break;
  }
  if (done) return true;
  cancel();
  while (!done) {
    io.restart();
    io.run_one();
  }
  return false;
}

bool PeerAllowed(const Listener& l, const asio::ip::address& peer) {
  if (l.allowed.empty()) return peer.is_loopback();
  for (const auto& a : l.allowed)
    if (a == peer) return true;
  return false;
}

// Reads one head within the limits; empty when the peer did not send one in time.
std::string ReadHead(Listener& l, tcp::socket& socket) {
  std::string buf;
  const Clock::time_point deadline = Clock::now() + kHeadLimit;
  for (;;) {
    const std::size_t had = buf.size();
    buf.resize(callcenter::kMaxHeadBytes);
    bool done = false;
    boost::system::error_code ec;
    std::size_t got = 0;
    socket.async_read_some(asio::buffer(&buf[had], buf.size() - had),
                           [&](const boost::system::error_code& e, std::size_t n) {
                             ec = e;
                             got = n;
                             done = true;
                           });
    const Clock::time_point until = std::min(Clock::now() + kSilenceLimit, deadline);
    const bool ok = Await(l, done, &until, [&] {
      boost::system::error_code ignored;
      socket.cancel(ignored);
    });
    buf.resize(had + got);
    if (!ok || ec) return {};
    std::size_t length = 0;
    switch (callcenter::ReadRequestHead(buf, length)) {
      case callcenter::HeadState::Complete:
        buf.resize(length);
        return buf;
      case callcenter::HeadState::Refused:
        return {};
      case callcenter::HeadState::NeedMore:
        if (buf.size() >= callcenter::kMaxHeadBytes) return {};
        break;
    }
  }
}

// Hands the request to the desk on the UI thread and waits until it returns or the
// stop gives up on it.
void HandOver(Listener& l, const std::shared_ptr<CallCenterConnection>& conn) {
  {
    std::lock_guard<std::mutex> lock(l.mu);
    if (l.stopping) return;
    l.pending = conn;
  }
  const win::HWND target = l.target;
  PostGuiTask([conn, target] {
    {
      std::lock_guard<std::mutex> lock(conn->mu);
      if (conn->cancelled) return;
    }
    if (win::IsWindow(target))
      win::SendMessage(target, kCallCenterRequestMessage, 0, reinterpret_cast<win::LPARAM>(&conn->request));
    {
      std::lock_guard<std::mutex> lock(conn->mu);
      conn->done = true;
    }
    conn->cv.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(conn->mu);
    conn->cv.wait(lock, [&] { return conn->done || conn->cancelled; });
  }
  std::lock_guard<std::mutex> lock(l.mu);
  l.pending.reset();
}

void Dispatch(Listener& l, const std::shared_ptr<CallCenterConnection>& conn, const std::string& head) {
  std::wstring prefix, suffix, marker;
  {
    std::lock_guard<std::mutex> lock(l.mu);
    prefix = l.prefix;
    suffix = l.suffix;
    marker = l.marker;
  }
  const std::wstring text = callcenter::RequestText(head);
  if (!marker.empty() && text.find(marker) == std::wstring::npos) {
    SendCallCenterResponse(conn.get(), L"");
    return;
  }
  conn->request.socket = conn.get();
  conn->request.kind = 1;
  conn->request.number = BasicTools::ExtractTextBetween(text, prefix, suffix);
  conn->request.text = text;
  HandOver(l, conn);
}

void Serve(Listener& l) {
  while (!l.stop.load()) {
    auto conn = std::make_shared<CallCenterConnection>(l.io);
    bool accepted = false;
    boost::system::error_code ec;
    l.acceptor->async_accept(conn->socket, [&](const boost::system::error_code& e) {
      ec = e;
      accepted = true;
    });
    if (!Await(l, accepted, nullptr, [&] {
          boost::system::error_code ignored;
          l.acceptor->cancel(ignored);
        }))
      break;
    if (ec) continue;
    boost::system::error_code peerEc;
    const tcp::endpoint peer = conn->socket.remote_endpoint(peerEc);
    if (peerEc || !PeerAllowed(l, peer.address())) {
      const std::string who = peerEc ? std::string("?") : peer.address().to_string();
      // Once per address: a host that keeps trying must not fill the disk.
      if (l.refusedLogged.insert(who).second) {
        AppendLogLine("call center: refused a connection from " + who, kLogName);
        // the desk says so too: a phone box left out of the allowed peers is not silent
        const win::HWND target = l.target;
        PostGuiTask([target, who] {
          std::wstring address = qv::Utf8ToWide(who);
          if (win::IsWindow(target))
            win::SendMessage(target, kCallCenterRefusedMessage, 0, reinterpret_cast<win::LPARAM>(&address));
        });
      }
    } else {
      boost::system::error_code ignored;
      conn->socket.set_option(tcp::no_delay(true), ignored);
      const std::string head = ReadHead(l, conn->socket);
      if (!head.empty()) Dispatch(l, conn, head);
    }
    std::lock_guard<std::mutex> lock(conn->mu);
    if (conn->cancelled) break;  // the desk may still hold the request: leave the socket to it
    boost::system::error_code ignored;
    conn->socket.shutdown(tcp::socket::shutdown_both, ignored);
    conn->socket.close(ignored);
  }
  boost::system::error_code ignored;
  l.acceptor->close(ignored);
}

}  // namespace

int StartCallCenterListener(std::uint16_t port, win::HWND target, const CallCenterListenOptions& options) {
  Listener& l = State();
  if (l.thread.joinable()) return 0;
  boost::system::error_code ec;
  std::vector<asio::ip::address> allowed;
  for (const std::string& peer : options.allowedPeers) {
    const auto a = asio::ip::make_address(peer, ec);
    if (ec) return 0;
    allowed.push_back(a);
  }
  const asio::ip::address address =
      options.address.empty() ? asio::ip::address(asio::ip::address_v4::any()) : asio::ip::make_address(options.address, ec);
  if (ec) return 0;
  auto io = std::make_shared<asio::io_context>(1);
  auto acceptor = std::make_unique<tcp::acceptor>(*io);
  const tcp::endpoint endpoint(address, port);
  acceptor->open(endpoint.protocol(), ec);
  if (!ec) acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor->bind(endpoint, ec);
  if (!ec) acceptor->listen(2, ec);
  if (ec) return 0;
  l.port = acceptor->local_endpoint(ec).port();
  l.io = std::move(io);
  l.acceptor = std::move(acceptor);
  l.allowed = std::move(allowed);
  // each start reports its refusals anew: the allowed peers may have changed since
  l.refusedLogged.clear();
  l.target = target;
  l.stop = false;
  {
    std::lock_guard<std::mutex> lock(l.mu);
    l.stopping = false;
  }
  l.thread = std::thread([&l] { Serve(l); });
  return 1;
}

void Listener::Stop() {
  Listener& l = *this;
  if (!l.thread.joinable()) return;
  std::shared_ptr<CallCenterConnection> pending;
  {
    std::lock_guard<std::mutex> lock(l.mu);
    l.stopping = true;
    pending = l.pending;
  }
  l.stop = true;
  if (pending) {
    std::lock_guard<std::mutex> lock(pending->mu);
    pending->cancelled = true;
  }
  if (pending) pending->cv.notify_all();
  l.io->stop();
  l.thread.join();
  l.acceptor.reset();
  l.io.reset();
  l.port = 0;
}

void StopCallCenterListener() {
  State().Stop();
}

bool CallCenterListenerRunning() {
  return State().thread.joinable();
}

std::uint16_t CallCenterListenerPort() {
  return State().port;
}

void SetCallCenterTrimRules(const std::wstring& prefix, const std::wstring& suffix, const std::wstring& marker) {
  Listener& l = State();
  std::lock_guard<std::mutex> lock(l.mu);
  l.prefix = prefix;
  l.suffix = suffix;
  l.marker = marker;
}

bool SendCallCenterResponse(CallCenterConnection* socket, const std::wstring& text) {
  if (!socket) return true;
  std::lock_guard<std::mutex> lock(socket->mu);
  if (socket->cancelled || socket->done || !socket->socket.is_open()) return true;
  const std::string bytes = callcenter::ResponseBytes(text, GetNowText());
  boost::system::error_code ignored;
  asio::write(socket->socket, asio::buffer(bytes), ignored);
  return true;
}

namespace callcenter {

HeadState ReadRequestHead(std::string_view bytes, std::size_t& headLength) {
  // The first empty line ends the head, whatever follows it. No HTTP grammar is asked
  // of the box: some write the number in groups with blanks inside the request line,
  // which the extraction removes.
  const std::size_t end = bytes.find("\r\n\r\n");
  if (end != std::string_view::npos && end + 4 <= kMaxHeadBytes) {
    headLength = end + 4;
    return HeadState::Complete;
  }
  return bytes.size() >= kMaxHeadBytes ? HeadState::Refused : HeadState::NeedMore;
}

std::wstring RequestText(std::string_view head) {
  if (!head.empty() && head.back() == '\n') head.remove_suffix(1);
  std::wstring text = qv::Utf8ToWide(head);
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L' ') continue;
    out.push_back(c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c);
  }
  return out;
}

std::string ResponseBytes(const std::wstring& message, const std::wstring& now) {
  const std::string page = qv::WideToUtf8(
                               L"<html ><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" "
                               L"/></HEAD><body>雀洛响应时间:" +
                               now + L"<br/>") +
                           ListExport::HtmlEscape(message) + "</body></HTML>";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" +
         page;
}

}  // namespace callcenter
