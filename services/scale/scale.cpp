/*
 * Reads weights from a serial port on one background thread and posts them to windows. ReadLoop
 * waits on the port and on an eventfd, feeds the bytes to the parser and hands each weight to
 * Deliver, which drops quick repeats. ConnectScale starts the thread; DisconnectScale, StopScale
 * and ShutdownScaleReader end it through StopReader. The reader thread locks the shared state's
 * mutex too, so nobody may hold it while joining that thread.
 */
#include "services/scale/scale.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <soci/soci.h>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/entry/after_loop_steps.h"
#include "db/localconfig/local_config.h"
#include "platform/serial/serial_port.h"
#include "platform/win/clock.h"
#include "services/scale/scale_parser.h"

namespace {

struct ScaleReader {
  std::mutex cs;
  std::thread thread;
  int port = -1;
  int wake = -1;  // eventfd
  bool running = false;
  ScaleCounters counters;
  std::vector<win::HWND> subscribers;
  // Until the first post of a run there is no last weight to compare with; without this flag a
  // first reading of 0 g could pass for a repeat of the initial lastGrams.
  bool posted = false;
  int lastGrams = 0;
  std::int64_t lastPostMs = 0;
  std::unique_ptr<ScaleFrameParser> parser;
  // A library unloaded without the shut-down still ends its reader rather than
  // leave a thread in code that is about to go.
  ~ScaleReader() {
    if (!thread.joinable()) return;
    running = false;
    std::uint64_t one = 1;
    (void)!::write(wake, &one, sizeof one);
    thread.join();
    ::close(port);
    ::close(wake);
  }
};

ScaleReader& Reader() {
  static ScaleReader r;
  return r;
}

// A missing row, a null, a failed query and text that does not start with a number all come out as
// 0, which ConnectScale takes as not set.
int ReadConfigInt(const char* sql) {
  std::string v;
  soci::indicator ind = soci::i_null;
  try {
    soci::session& s = LocalConfigSession();
    s << sql, soci::into(v, ind);
    if (!s.got_data() || ind != soci::i_ok) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  return std::atoi(v.c_str());
}

void Deliver(ScaleReader& r, int grams) {
  std::lock_guard<std::mutex> l(r.cs);
  ++r.counters.readings;
  std::int64_t now = win::GetClock().NowMs();
  // A dropped repeat does not renew lastPostMs, so a steady weight still goes out at intervals:
  // 1250 g posted at 1000 ms is dropped at 1150 ms and posted again at 1200 ms. A different weight
  // goes out at once.
  if (r.posted && grams == r.lastGrams && now - r.lastPostMs < kScaleRepeatMs) return;
  r.posted = true;
  r.lastGrams = grams;
  r.lastPostMs = now;
  auto gone = [&](win::HWND h) {
    if (win::PostMessageW(h, ScaleReading, static_cast<win::WPARAM>(static_cast<std::uint32_t>(grams)), 0)) {
      ++r.counters.posts;
      return false;
    }
    // A failed post alone does not end a subscription; the window is dropped only when it no
    // longer exists.
    return !win::IsWindow(h);
  };
  r.subscribers.erase(std::remove_if(r.subscribers.begin(), r.subscribers.end(), gone), r.subscribers.end());
}

void ReadLoop(ScaleReader* r, int port, int wake, ScaleFrameParser* parser) {
  bool portOpen = true;
  char buf[256];
  for (;;) {
    pollfd fds[2] = {{wake, POLLIN, 0}, {port, POLLIN, 0}};
    // The event comes first in fds, so a count of 1 leaves the port out. There is no timeout: with
    // a silent scale, the write to the event is what ends the wait.
    int n = ::poll(fds, portOpen ? 2 : 1, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    {
      std::lock_guard<std::mutex> l(r->cs);
      if (!r->running) return;
    }
    if (fds[0].revents) {
      std::uint64_t v;
      (void)!::read(wake, &v, sizeof v);
    }
    if (!portOpen || !fds[1].revents) continue;
    ssize_t got = ::read(port, buf, sizeof buf);
    if (got > 0) {
      // A line may be split over several reads; the parser keeps its beginning. cs must be free
      // here because Deliver locks it.
      parser->Feed(buf, static_cast<std::size_t>(got), [r](int grams) { Deliver(*r, grams); });
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The device went away: wait for the stop instead of spinning on it.
      portOpen = false;
    }
  }
}

// Ends the reader thread and closes its port and event; no-op when none runs.
void StopReader(ScaleReader& r) {
  std::thread t;
  {
    std::lock_guard<std::mutex> l(r.cs);
    if (!r.thread.joinable()) return;
    r.running = false;
    std::uint64_t one = 1;
    (void)!::write(r.wake, &one, sizeof one);
    // Taking the thread out under the lock lets only one caller join it. The join itself needs the
    // lock free, as ReadLoop takes it to see that running is false.
    t = std::move(r.thread);
  }
  t.join();
  std::lock_guard<std::mutex> l(r.cs);
  if (r.port >= 0) ::close(r.port);
  if (r.wake >= 0) ::close(r.wake);
  r.port = r.wake = -1;
  r.parser.reset();
}

void Subscribe(ScaleReader& r, win::HWND window) {
  if (std::find(r.subscribers.begin(), r.subscribers.end(), window) == r.subscribers.end())
    r.subscribers.push_back(window);
}

// The reader must not outlive the message loop whose windows it posts to.
const bool g_afterLoop = qv::RegisterAfterLoopStep(&ShutdownScaleReader);

}  // namespace

bool ConnectScale(win::HWND window) {
  // A null window would make the reader post to its own thread.
  if (!window) return false;
  ScaleReader& r = Reader();
  {
    std::lock_guard<std::mutex> l(r.cs);
    if (r.running) {
      Subscribe(r, window);
      return true;
    }
  }
  int model = ReadConfigInt("select value from config where key='escale_device_type'");
  int port = ReadConfigInt("select value from config where key='escale_com_port'");
  int rate = ReadConfigInt("select value from config where key='escale_bandrate'");
  if (model == 0 || port == 0 || rate == 0) return false;
  int fd = qvserial::OpenSerialPort(qvserial::SerialDevicePath(port), rate);
  if (fd < 0) return false;
  int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ::close(fd);
    return false;
  }
  // Held until the window is subscribed: the new thread has to wait for cs before it reads the
  // port, so the first weight finds its receiver.
  std::lock_guard<std::mutex> l(r.cs);
  r.port = fd;
  r.wake = wake;
  r.parser = MakeScaleFrameParser(model);
  r.posted = false;
  r.running = true;
  try {
    r.thread = std::thread(ReadLoop, &r, fd, wake, r.parser.get());
  } catch (const std::system_error&) {
    r.running = false;
    ::close(fd);
    ::close(wake);
    r.port = r.wake = -1;
    r.parser.reset();
    return false;
  }
  Subscribe(r, window);
  return true;
}

void DisconnectScale(win::HWND window) {
  ScaleReader& r = Reader();
  {
    std::lock_guard<std::mutex> l(r.cs);
    r.subscribers.erase(std::remove(r.subscribers.begin(), r.subscribers.end(), window), r.subscribers.end());
    if (!r.subscribers.empty()) return;
  }
  StopReader(r);
}

bool StopScale(bool force) {
  ScaleReader& r = Reader();
  {
    std::lock_guard<std::mutex> l(r.cs);
    if (!r.running && !r.thread.joinable()) return true;
    if (!force && !r.subscribers.empty()) return false;
  }
  StopReader(r);
  return true;
}

void ShutdownScaleReader() {
  ScaleReader& r = Reader();
  // Called before the lock, since StopReader takes the same non-recursive mutex, and before the
  // reset, so that no late weight is counted afterwards.
  StopReader(r);
  std::lock_guard<std::mutex> l(r.cs);
  r.subscribers.clear();
  r.counters = ScaleCounters();
}

ScaleCounters GetScaleCounters() {
  std::lock_guard<std::mutex> l(Reader().cs);
  return Reader().counters;
}

bool IsScaleRunning() {
  std::lock_guard<std::mutex> l(Reader().cs);
  return Reader().running;
}
