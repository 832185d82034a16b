#include "support/test_db.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvtest {

namespace {

namespace fs = std::filesystem;

// More slots than any run has processes at once; a run past it fails loudly.
constexpr int kMaxSlots = 64;

std::string Fixture(const std::string& args) {
  return "bash " QV_SOURCE_DIR "/tests/server/devdb_fixture.sh " + args + " >/dev/null";
}

std::string FirstLine(const fs::path& p) {
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

// The slot's server answers for itself: its pid is a live mariadbd (a reused pid of
// another program does not count) and its socket is there.
bool ServerRunning(const fs::path& folder) {
  const std::string pid = FirstLine(folder / "mariadbd.pid");
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return false;
  if (FirstLine(fs::path("/proc") / pid / "comm") != "mariadbd") return false;
  const std::string sock = FirstLine(folder / "socket");
  std::error_code ec;
  return !sock.empty() && fs::exists(sock, ec);
}

int OpenLock(const fs::path& p) { return ::open(p.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600); }

// A pool this process loaded itself (a test program run by hand, no fixture) is
// stopped and removed when the process ends, as the fixture's cleanup would.
struct PoolsLoadedHere {
  std::mutex m;
  std::vector<std::string> pools;
  ~PoolsLoadedHere() {
    for (const std::string& p : pools) (void)!std::system(Fixture("stop '" + p + "'").c_str());
  }
};
PoolsLoadedHere& LoadedHere() {
  static PoolsLoadedHere p;
  return p;
}

void EnsureTemplate(const fs::path& pool) {
  if (fs::exists(pool / "template" / "ready")) return;
  LoadedHere();  // made before any slot, so it is destroyed after them
  const int fd = OpenLock(pool / "template.lock");
  if (fd < 0) throw std::runtime_error("the test database pool cannot be locked: " + pool.string());
  ::flock(fd, LOCK_EX);
  bool ok = true;
  if (!fs::exists(pool / "template" / "ready")) {
    ok = std::system(Fixture("start '" + pool.string() + "'").c_str()) == 0;
    if (ok) {
      std::lock_guard<std::mutex> l(LoadedHere().m);
      LoadedHere().pools.push_back(pool.string());
    }
  }
  ::close(fd);
  if (!ok) throw std::runtime_error("the test database does not load: " + pool.string());
}

}  // namespace

const std::string& TestDbSlot::DefaultPool() {
  static const std::string pool = QV_TEST_DB_POOL;
  return pool;
}

TestDbSlot::TestDbSlot(const std::string& pool) {
  const fs::path p = pool;
  fs::create_directories(p);
  EnsureTemplate(p);
  for (int k = 0; k < kMaxSlots && lockFd_ < 0; ++k) {
    const int fd = OpenLock(p / ("slot-" + std::to_string(k) + ".lock"));
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lockFd_ = fd;
      index_ = k;
    } else {
      ::close(fd);
    }
  }
  if (lockFd_ < 0) throw std::runtime_error("no free test database slot in " + pool);
  folder_ = (p / ("slot-" + std::to_string(index_))).string();
  // A whole-desk program (QV_TEST_DB_FRESH) works demo documents through many steps:
  // it starts on a fresh copy, and marks the slot so that the next taker does too,
  // whatever it left behind.
  const fs::path dirty = p / ("slot-" + std::to_string(index_) + ".dirty");
  std::error_code ec;
  const bool fresh = std::getenv("QV_TEST_DB_FRESH") != nullptr || fs::exists(dirty, ec);
  if (std::getenv("QV_TEST_DB_FRESH")) std::ofstream(dirty).put('1');
  else if (fresh) fs::remove(dirty, ec);
  if ((fresh || !ServerRunning(folder_)) &&
      std::system(Fixture("slot '" + pool + "' " + std::to_string(index_) + (fresh ? " fresh" : "")).c_str()) != 0) {
    ::close(lockFd_);
    lockFd_ = -1;
    throw std::runtime_error("the test database does not start in " + folder_);
  }
}

TestDbSlot::~TestDbSlot() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

const std::string& TestDbFolder() {
  static const std::unique_ptr<TestDbSlot> slot = std::make_unique<TestDbSlot>();
  return slot->folder();
}

MariadbTarget TestDb(const std::string& database) { return MariadbTarget::FromDevDb(TestDbFolder(), database); }

}  // namespace qvtest
