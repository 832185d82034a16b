#pragma once
// Small helpers of the dti tests.
#include <functional>
#include <string>
#include <utility>

namespace qvtest {

// Runs fn and returns the code and message of the soci_error it raised, {0, ""} when none.
std::pair<int, std::string> DtiErrorOf(const std::function<void()>& fn);

// A loopback port on which nothing listens (bound, never listening).
class DtiClosedPort {
 public:
  DtiClosedPort();
  ~DtiClosedPort();
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace qvtest
