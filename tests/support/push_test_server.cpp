#include "support/push_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <stdexcept>


namespace qvtest {

namespace {
constexpr auto kBound = std::chrono::seconds(20);
}

PushTestServer::PushTestServer(int port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  const int reuse = 1;
  if (listenFd_ >= 0) ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || wakeFd_ < 0 ||
      ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 8) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("push test server: no loopback port");
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread(&PushTestServer::AcceptLoop, this);
}

PushTestServer::~PushTestServer() {
  const std::uint64_t one = 1;
  (void)!::write(wakeFd_, &one, sizeof one);
  acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto& c : conns_)
      if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
  }
  for (auto& c : conns_) {
    if (c->reader.joinable()) c->reader.join();
    if (c->fd >= 0) ::close(c->fd);
  }
  ::close(listenFd_);
  ::close(wakeFd_);
}

void PushTestServer::AcceptLoop() {
  pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mu_);
    conns_.push_back(std::make_unique<Conn>());
    Conn* c = conns_.back().get();
    c->fd = fd;
    c->reader = std::thread(&PushTestServer::ReadLoop, this, c);
    cv_.notify_all();
  }
}

void PushTestServer::ReadLoop(Conn* c) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard<std::mutex> lock(mu_);
    if (n <= 0) {
      c->clientClosed = true;
      cv_.notify_all();
      return;
    }
    c->received.append(buffer, static_cast<std::size_t>(n));
    cv_.notify_all();
  }
}

template <class Pred>
bool PushTestServer::WaitLocked(std::unique_lock<std::mutex>& lock, Pred pred) {
  return cv_.wait_for(lock, kBound, pred);
}

std::size_t PushTestServer::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return conns_.size();
}

bool PushTestServer::WaitForConnections(std::size_t n) {
  std::unique_lock<std::mutex> lock(mu_);
  return WaitLocked(lock, [&] { return conns_.size() >= n; });
}

std::size_t PushTestServer::SendLineToAll(const std::string& line) {
  std::size_t n = 0;
  for (std::size_t i = 0, count = ConnectionCount(); i < count; ++i) n += SendLine(i, line) ? 1 : 0;
  return n;
}

bool PushTestServer::Send(std::size_t i, const std::string& bytes) {
  int fd = -1;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (i >= conns_.size() || conns_[i]->clientClosed) return false;
    fd = conns_[i]->fd;
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool PushTestServer::WaitForClientClose(std::size_t i) {
  std::unique_lock<std::mutex> lock(mu_);
  return WaitLocked(lock, [&] { return i < conns_.size() && conns_[i]->clientClosed; });
}

bool PushTestServer::IsClosedByClient(std::size_t i) const {
  std::lock_guard<std::mutex> lock(mu_);
  return i < conns_.size() && conns_[i]->clientClosed;
}

std::vector<std::string> PushTestServer::Lines(std::size_t i) const {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (i < conns_.size()) text = conns_[i]->received;
  }
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool PushTestServer::WaitForLine(std::size_t i, const std::string& line) {
  std::unique_lock<std::mutex> lock(mu_);
  return WaitLocked(lock, [&] {
    return i < conns_.size() && ("\n" + conns_[i]->received).find("\n" + line + "\n") != std::string::npos;
  });
}

void PushTestServer::Drop(std::size_t i) {
  std::lock_guard<std::mutex> lock(mu_);
  if (i < conns_.size() && conns_[i]->fd >= 0) ::shutdown(conns_[i]->fd, SHUT_RDWR);
}

}  // namespace qvtest
