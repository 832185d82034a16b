#pragma once
// Serial ports for devices on a COM port number (the scale). Port n is a device
// path by one rule kept here: /dev/ttyS<n-1> unless an override names another
// device (a USB adapter, or a pty in the tests).
#include <string>
#include <vector>

namespace qvserial {

// The device path of COM port n (n >= 1); empty for n < 1. The environment
// variable QV_COM<n> overrides the default, SetSerialDevicePath overrides both.
std::string SerialDevicePath(int port);
// Empty path removes the override of that port.
void SetSerialDevicePath(int port, const std::string& path);

// Highest port number the listing looks at.
constexpr int kMaxListedPort = 256;
// The port numbers (ascending) whose device exists by the rule above: an override's
// path that exists, else /dev/ttyS<n-1> backed by /sys/class/tty/ttyS<n-1>/device
// (the kernel lists every possible 8250 port; only those with hardware have it).
std::vector<int> ListSerialPorts();

// Opens the device raw, 8 data bits, no parity, one stop bit, no flow control,
// non-blocking, at the rate. Rates without a standard constant are set as a
// custom rate. -1 when the device cannot be opened or the rate cannot be set.
int OpenSerialPort(const std::string& path, int baud);
// The rate the open port runs at (custom rates too); -1 when it cannot be read.
int SerialPortRate(int fd);

}  // namespace qvserial
