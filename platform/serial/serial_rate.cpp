// Custom rates go through termios2, whose kernel header clashes with glibc's
// <termios.h>; this unit sees only the kernel's.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace qvserial {

bool SetCustomRate(int fd, int baud) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_ispeed = static_cast<speed_t>(baud);
  t.c_ospeed = static_cast<speed_t>(baud);
  if (::ioctl(fd, TCSETS2, &t) != 0) return false;
  // A driver that cannot run the rate keeps another one without saying so.
  struct termios2 back {};
  return ::ioctl(fd, TCGETS2, &back) == 0 && back.c_ospeed == static_cast<speed_t>(baud);
}

int ReadCustomRate(int fd) {
  struct termios2 t {};
  if (::ioctl(fd, TCGETS2, &t) != 0) return -1;
  return static_cast<int>(t.c_ospeed);
}

}  // namespace qvserial
