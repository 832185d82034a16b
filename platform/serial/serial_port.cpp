/*
 * Maps port numbers to device paths, lists the ports that are present and opens a device in raw
 * mode at a given rate. The listing uses the path lookup, while opening takes a path, so a caller
 * resolves the number first. The override map is guarded by one mutex.
 */
#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

namespace qvserial {

// In serial_rate.cpp: <asm/termbits.h> cannot share a unit with <termios.h>.
bool SetCustomRate(int fd, int baud);
int ReadCustomRate(int fd);

namespace {

std::mutex g_mutex;
std::map<int, std::string>& Overrides() {
  static std::map<int, std::string> m;
  return m;
}

speed_t StandardSpeed(int baud) {
  switch (baud) {
    case 50:
      return B50;
    case 75:
      return B75;
    case 110:
      return B110;
    case 134:
      return B134;
    case 150:
      return B150;
    case 200:
      return B200;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 1800:
      return B1800;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    // Zero sends OpenSerialPort down the custom-rate route.
    default:
      return 0;
  }
}

}  // namespace

std::string SerialDevicePath(int port) {
  if (port < 1) return {};
  {
    std::lock_guard<std::mutex> l(g_mutex);
    auto it = Overrides().find(port);
    if (it != Overrides().end()) return it->second;
  }
  std::string var = "QV_COM" + std::to_string(port);
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv(var.c_str()); env && *env) return env;
  return "/dev/ttyS" + std::to_string(port - 1);
}

void SetSerialDevicePath(int port, const std::string& path) {
  std::lock_guard<std::mutex> l(g_mutex);
  if (path.empty())
    Overrides().erase(port);
  else
    Overrides()[port] = path;
}

std::vector<int> ListSerialPorts() {
  const auto exists = [](const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  };
  std::vector<int> ports;
  for (int n = 1; n <= kMaxListedPort; ++n) {
    const std::string path = SerialDevicePath(n);
    const std::string plain = "/dev/ttyS" + std::to_string(n - 1);
    // An override that spells out the default path gets the sysfs check too.
    const bool present = path == plain ? exists("/sys/class/tty/ttyS" + std::to_string(n - 1) + "/device") && exists(path)
                                       : exists(path);
    if (present) ports.push_back(n);
  }
  return ports;
}

int OpenSerialPort(const std::string& path, int baud) {
  if (path.empty() || baud <= 0) return -1;
  // O_NONBLOCK also keeps the open itself from waiting for a carrier, as CLOCAL is set only later.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    ::close(fd);
    return -1;
  }
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With both at zero a read returns at once with whatever has arrived.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  speed_t sp = StandardSpeed(baud);
  if (sp) {
    ::cfsetispeed(&t, sp);
    ::cfsetospeed(&t, sp);
  }
  // The custom rate must follow tcsetattr, which writes the whole structure, speed included, and
  // would overwrite it.
  if (::tcsetattr(fd, TCSANOW, &t) != 0 || (!sp && !SetCustomRate(fd, baud))) {
    ::close(fd);
    return -1;
  }
  ::tcflush(fd, TCIFLUSH);
  return fd;
}

int SerialPortRate(int fd) {
  return ReadCustomRate(fd);
}

}  // namespace qvserial
