#pragma once
// A loopback TCP peer for the targets of readers that only ever read from a socket
// (libcurl's HTTP and SMTP clients): made once per process, it answers each
// connection with the bytes of the input being run and closes it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qvfuzz {

class LoopbackPeer {
 public:
  // `talk` runs for each accepted connection on the peer's thread.
  explicit LoopbackPeer(std::function<void(int fd)> talk) : talk_(std::move(talk)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 16);
    socklen_t n = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        talk_(fd);
        ::shutdown(fd, SHUT_WR);
        // Whatever the client still sends is read, so it sees an orderly close.
        char sink[4096];
        while (WaitReadable(fd, 50) && ::read(fd, sink, sizeof sink) > 0) {
        }
        ::close(fd);
      }
    });
    thread_.detach();
  }
  int port() const { return port_; }

  // Up to `ms` for the socket to have bytes (or its end).
  static bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  static void SendAll(int fd, std::string_view s) {
    while (!s.empty()) {
      const ssize_t w = ::send(fd, s.data(), s.size(), MSG_NOSIGNAL);
      if (w <= 0) return;
      s.remove_prefix(static_cast<size_t>(w));
    }
  }
  // Reads until `end` arrives, the client stops sending for `ms`, or 64 KiB came.
  static std::string ReadUntil(int fd, std::string_view end, int ms) {
    std::string got;
    char buf[4096];
    while (got.find(end) == std::string::npos && got.size() < 65536 && WaitReadable(fd, ms)) {
      const ssize_t r = ::read(fd, buf, sizeof buf);
      if (r <= 0) break;
      got.append(buf, static_cast<size_t>(r));
    }
    return got;
  }

 private:
  std::function<void(int)> talk_;
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace qvfuzz
