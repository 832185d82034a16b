/*
 * Turns a thrown soci_error into a plain pair, and holds a loopback port that refuses connections
 * for as long as the object lives.
 */
#include "support/dti_test_util.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "db/soci/db_error.h"

namespace qvtest {

std::pair<int, std::string> DtiErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const soci::soci_error& e) {
    return {db::ErrorCode(e), e.get_error_message()};
  }
  return {0, std::string()};
}

DtiClosedPort::DtiClosedPort() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is 0, so the kernel picks a free port, read back below.
  bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  socklen_t len = sizeof sa;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
  port_ = ntohs(sa.sin_port);
}

DtiClosedPort::~DtiClosedPort() {
  close(fd_);
}

}  // namespace qvtest
