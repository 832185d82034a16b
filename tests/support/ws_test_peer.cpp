/*
 * Runs a small WebSocket server on a thread of its own. Accepting, reading and writing are chains
 * of asynchronous calls in which a handler starts the next one, and a received frame is recorded,
 * then given to the script, whose replies are queued on the same connection. The test's thread
 * never touches a stream: it posts work to the server's thread, or waits on a condition variable
 * that the handlers signal after changing the shared records.
 */
#include "tests/support/ws_test_peer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace qvtest {

namespace {
constexpr auto kWsPeerWait = std::chrono::seconds(10);
}

// While the thread runs, a connection's stream, buffer and outbox are used only on it and need no
// lock. The connection list, the frames, the flags and the script are shared with the test and
// change under mu. ioc stands before acceptor because the acceptor is built on it and must be
// destroyed first.
struct WsTestPeer::Impl {
  struct Conn {
    explicit Conn(tcp::socket s) : ws(std::move(s)) {}
    websocket::stream<tcp::socket> ws;
    beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    std::vector<std::string> frames;
    bool open = false;
    bool closed = false;
  };

  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  std::thread thread;
  mutable std::mutex mu;
  std::condition_variable cv;
  std::vector<std::shared_ptr<Conn>> conns;
  Script script;

  // The predicate runs with mu held, so it reads conns directly; calling At or IsClosed from it
  // would lock mu twice. After the time limit the result is whatever the predicate says then.
  template <class Pred>
  bool Wait(Pred pred) {
    std::unique_lock<std::mutex> lk(mu);
    return cv.wait_for(lk, kWsPeerWait, pred);
  }

  void Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket s) {
      if (ec) return;
      auto c = std::make_shared<Conn>(std::move(s));
      {
        std::lock_guard<std::mutex> lk(mu);
        // Listed before the handshake, so an index follows the order in which sockets were
        // accepted. Entries are never removed, which keeps indexes valid after a close.
        conns.push_back(c);
      }
      c->ws.async_accept([this, c](beast::error_code aec) {
        if (aec) {
          Ended(c);
          return;
        }
        {
          std::lock_guard<std::mutex> lk(mu);
          c->open = true;
        }
        cv.notify_all();
        Read(c);
      });
      // The next client is awaited at once, without waiting for this one's handshake.
      Accept();
    });
  }

  void Ended(const std::shared_ptr<Conn>& c) {
    {
      std::lock_guard<std::mutex> lk(mu);
      c->open = false;
      c->closed = true;
    }
    cv.notify_all();
  }

  void Read(const std::shared_ptr<Conn>& c) {
    c->ws.async_read(c->buffer, [this, c](beast::error_code ec, std::size_t) {
      if (ec) {
        Ended(c);
        return;
      }
      std::string frame = beast::buffers_to_string(c->buffer.data());
      // Without this the next frame would be appended to this one in the buffer.
      c->buffer.consume(c->buffer.size());
      Script s;
      {
        std::lock_guard<std::mutex> lk(mu);
        c->frames.push_back(frame);
        s = script;
      }
      cv.notify_all();
      // The script is a copy called outside the lock, so it may use Frames or SetScript. It runs
      // on the server's thread: nothing is read or sent until it returns, and waiting in it for
      // another frame would only time out.
      if (s)
        for (auto& reply : s(frame)) Queue(c, std::move(reply));
      Read(c);
    });
  }

  void Queue(const std::shared_ptr<Conn>& c, std::string text) {
    // Read without the lock, since closed is written only on this same thread.
    if (c->closed) return;
    c->outbox.push_back(std::move(text));
    // A stream allows one write at a time. With replies "a" and "b", "a" makes the size 1 and
    // starts a write; "b" makes it 2 and just waits until the handler of "a" sends it.
    if (c->outbox.size() == 1) Write(c);
  }

  void Write(const std::shared_ptr<Conn>& c) {
    c->ws.text(true);
    c->ws.async_write(asio::buffer(c->outbox.front()), [this, c](beast::error_code ec, std::size_t) {
      if (ec) {
        c->outbox.clear();
        return;
      }
      // The text leaves the queue only now, because the write used its memory until it completed.
      c->outbox.pop_front();
      if (!c->outbox.empty()) Write(c);
    });
  }

  std::shared_ptr<Conn> At(std::size_t i) const {
    std::lock_guard<std::mutex> lk(mu);
    return i < conns.size() ? conns[i] : nullptr;
  }
};

WsTestPeer::WsTestPeer(int port) : impl_(std::make_unique<Impl>()) {
  const tcp::endpoint ep(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
  impl_->acceptor.open(ep.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(ep);
  impl_->acceptor.listen();
  // The first accept must be pending before the thread starts: run() returns as soon as it has no
  // work.
  impl_->Accept();
  impl_->thread = std::thread([this] { impl_->ioc.run(); });
}

WsTestPeer::~WsTestPeer() {
  asio::post(impl_->ioc, [this] {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    for (auto& c : impl_->conns) beast::get_lowest_layer(c->ws).close(ec);
  });
  impl_->ioc.stop();
  // The handlers use Impl, so the thread must have ended before impl_ is destroyed.
  impl_->thread.join();
}

// For a peer made with port 0 this is the port the system chose.
int WsTestPeer::port() const { return impl_->acceptor.local_endpoint().port(); }

void WsTestPeer::SetScript(Script script) {
  std::lock_guard<std::mutex> lk(impl_->mu);
  impl_->script = std::move(script);
}

std::size_t WsTestPeer::ConnectionCount() const {
  std::lock_guard<std::mutex> lk(impl_->mu);
  return impl_->conns.size();
}

bool WsTestPeer::WaitForConnections(std::size_t n) {
  // Counts finished handshakes, failed ones included: with two sockets accepted and one still
  // shaking hands, ConnectionCount gives 2 while a wait for 2 goes on.
  return impl_->Wait([&] {
    std::size_t open = 0;
    for (auto& c : impl_->conns)
      if (c->open || c->closed) ++open;
    return open >= n;
  });
}

bool WsTestPeer::WaitForFrames(std::size_t i, std::size_t n) {
  return impl_->Wait([&] { return i < impl_->conns.size() && impl_->conns[i]->frames.size() >= n; });
}

std::vector<std::string> WsTestPeer::Frames(std::size_t i) const {
  std::lock_guard<std::mutex> lk(impl_->mu);
  return i < impl_->conns.size() ? impl_->conns[i]->frames : std::vector<std::string>{};
}

bool WsTestPeer::Send(std::size_t i, const std::string& text) {
  auto c = impl_->At(i);
  if (!c || IsClosed(i)) return false;
  // True means queued, not delivered; the outbox belongs to the server's thread, hence the post.
  asio::post(impl_->ioc, [this, c, text] { impl_->Queue(c, text); });
  return true;
}

bool WsTestPeer::WaitForClosed(std::size_t i) {
  return impl_->Wait([&] { return i < impl_->conns.size() && impl_->conns[i]->closed; });
}

bool WsTestPeer::IsClosed(std::size_t i) const {
  std::lock_guard<std::mutex> lk(impl_->mu);
  return i < impl_->conns.size() && impl_->conns[i]->closed;
}

void WsTestPeer::Close(std::size_t i) {
  auto c = impl_->At(i);
  if (!c) return;
  asio::post(impl_->ioc, [this, c] {
    // The handler has nothing to do: the pending read ends with an error, and that marks the
    // connection closed and wakes the wait below.
    c->ws.async_close(websocket::close_code::normal, [](beast::error_code) {});
  });
  WaitForClosed(i);
}

}  // namespace qvtest
