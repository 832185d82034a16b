#pragma once
// A pseudo terminal that stands for a serial device (the scale): the test writes to the
// master side, the program opens the slave path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace qvtest {

class Pty {
 public:
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) slave_ = ::ptsname(master_);
  }
  ~Pty() {
    if (master_ >= 0) ::close(master_);
  }
  const std::string& slave() const { return slave_; }
  void Write(const std::string& bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  // True when no one holds the slave side open any more.
  bool SlaveClosed() const {
    pollfd p{master_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
  }

 private:
  int master_ = -1;
  std::string slave_;
};

}  // namespace qvtest
