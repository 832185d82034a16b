#pragma once
// A loopback stand-in for the message server of the pushed-message client: it
// accepts connections on 127.0.0.1, records what each sends, sends scripted bytes
// and drops connections on request. Waits are bounded so a broken client fails the
// test instead of hanging it.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

class PushTestServer {
 public:
  PushTestServer() : PushTestServer(0) {}
  // On that loopback port (0: any free one).
  explicit PushTestServer(int port);
  ~PushTestServer();
  PushTestServer(const PushTestServer&) = delete;
  PushTestServer& operator=(const PushTestServer&) = delete;

  int port() const { return port_; }
  std::size_t ConnectionCount() const;
  // Until at least n connections have been accepted.
  bool WaitForConnections(std::size_t n);
  // Bytes to connection i (0-based); false when it is closed.
  bool Send(std::size_t i, const std::string& bytes);
  bool SendLine(std::size_t i, const std::string& line) { return Send(i, line + "\n"); }
  // The line to every connection still open; how many got it.
  std::size_t SendLineToAll(const std::string& line);
  // Until the client ended connection i.
  bool WaitForClientClose(std::size_t i);
  bool IsClosedByClient(std::size_t i) const;
  // Until connection i has received this exact line.
  bool WaitForLine(std::size_t i, const std::string& line);
  std::vector<std::string> Lines(std::size_t i) const;
  // The server ends connection i.
  void Drop(std::size_t i);

 private:
  struct Conn {
    int fd = -1;
    std::string received;
    bool clientClosed = false;
    std::thread reader;
  };
  template <class Pred>
  bool WaitLocked(std::unique_lock<std::mutex>& lock, Pred pred);
  void AcceptLoop();
  void ReadLoop(Conn* c);

  int listenFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::unique_ptr<Conn>> conns_;
  std::thread acceptor_;
};

// Runs the UI thread's queue and tasks until pred holds; false when it still does
// not after a generous bound (a worker that never reports).
bool PumpUntil(const std::function<bool()>& pred);

}  // namespace qvtest
