#pragma once
// A loopback stand-in for a platform's print component: a WebSocket server on
// 127.0.0.1 that records the text frames each connection sends, answers them
// through a script and sends or closes on request. Waits are bounded so a broken
// client fails the test instead of hanging it.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

class WsTestPeer {
 public:
  // Replies to one received frame (none, one or several text frames).
  using Script = std::function<std::vector<std::string>(const std::string& frame)>;

  explicit WsTestPeer(int port = 0);  // 0: a free port
  ~WsTestPeer();
  WsTestPeer(const WsTestPeer&) = delete;
  WsTestPeer& operator=(const WsTestPeer&) = delete;

  int port() const;
  void SetScript(Script script);
  std::size_t ConnectionCount() const;
  bool WaitForConnections(std::size_t n);
  // Until connection i has received at least n frames.
  bool WaitForFrames(std::size_t i, std::size_t n);
  std::vector<std::string> Frames(std::size_t i) const;
  // A text frame to connection i; false when it is closed.
  bool Send(std::size_t i, const std::string& text);
  // Until connection i has ended (closed by either side).
  bool WaitForClosed(std::size_t i);
  bool IsClosed(std::size_t i) const;
  // The peer closes connection i with a close frame.
  void Close(std::size_t i);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
