#include "support/phone_box.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <thread>

#include "app/core/gui_task.h"
#include "platform/win/win.h"
#include "support/push_test_server.h"

namespace qvtest {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::string PhoneBoxExchange(std::uint16_t port, const std::vector<std::string>& pieces,
                             std::chrono::milliseconds gap, const std::string& from) {
  asio::io_context io;
  tcp::socket s(io);
  boost::system::error_code ec;
  s.open(tcp::v4(), ec);
  s.bind(tcp::endpoint(asio::ip::make_address(from), 0), ec);
  if (ec) return "bind failed: " + ec.message();
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return "connect failed: " + ec.message();
  timeval tv{10, 0};
  ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i) std::this_thread::sleep_for(gap);
    asio::write(s, asio::buffer(pieces[i]), ec);
  }
  std::string got;
  char buf[4096];
  for (;;) {
    const std::size_t n = s.read_some(asio::buffer(buf), ec);
    got.append(buf, n);
    if (ec) break;
  }
  return got;
}

std::string RingPhoneBox(std::uint16_t port, const std::vector<std::string>& pieces, std::chrono::milliseconds gap,
                         const std::string& from) {
  std::string reply;
  bool done = false;
  const win::DWORD ui = win::GetCurrentThreadId();
  std::thread box([&] {
    reply = PhoneBoxExchange(port, pieces, gap, from);
    PostGuiTask([&done] { done = true; });
    win::PostThreadMessageW(ui, win::WM_NULL, 0, 0);
  });
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  box.join();
  return reply;
}

std::string PhoneBoxCall(const std::string& number) {
  return "GET /?callerid=" + number + "&actiontype=callphone HTTP/1.1\r\nHost: box\r\n\r\n";
}

std::string AnswerMessage(const std::string& reply) {
  const auto at = reply.find("<br/>");
  if (at == std::string::npos) return reply;
  const auto end = reply.find("</body>", at);
  return reply.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

std::uint16_t FreeLoopbackPort() {
  asio::io_context io;
  tcp::acceptor probe(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return probe.local_endpoint().port();
}

}  // namespace qvtest
