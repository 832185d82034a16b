// The qv-devserver program as a person starts it, pointed at an existing
// MySQL-dialect database (here the area's private server) by its settings.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "goods/picker_fixture.h"
#include "orders/api_trade_down/api_trade_down_window.h"
#include "support/test_db.h"
#include "shell/push/push_service.h"
#include "support/dti_test_keys.h"
#include "support/dti_test_util.h"
#include "support/push_test_server.h"
#include "support/test_paths.h"

namespace {

const char kProgram[] = QV_BINARY_DIR "/devserver/qv-devserver";

struct Program {
  pid_t pid = -1;
  FILE* out = nullptr;  // its standard output and error
  int in = -1;          // its standard input

  // A line typed on its standard input.
  bool Type(const std::string& line) {
    const std::string bytes = line + "\n";
    return in >= 0 && write(in, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  std::string ReadLine() {
    char buf[1024];
    return out && std::fgets(buf, sizeof buf, out) ? buf : "";
  }
  std::string ReadAll() {
    std::string all, line;
    while (!(line = ReadLine()).empty()) all += line;
    return all;
  }
};

Program Start(const std::vector<std::string>& args) {
  int fds[2], input[2];
  if (pipe(fds) != 0) return {};
  if (pipe2(input, O_CLOEXEC) != 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(kProgram)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    dup2(input[0], 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    execv(kProgram, argv.data());
    _exit(127);
  }
  close(fds[1]);
  close(input[0]);
  return {pid, fdopen(fds[0], "r"), input[1]};
}

int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DevServerProgram, ServesLoginsFromAnExistingDatabaseUntilStopped) {
  qvtest::TempDir dir;
  const auto target = qvtest::TestDb();
  qvtest::WriteFileBytes(dir / "pw", target.password + "\n");
  Program p = Start({"--port", "0", "--account", "shop7", "--db-socket", target.socket, "--db-user", "root",
                     "--db-password-file", (dir / "pw").string()});
  std::string log = p.ReadLine();
  EXPECT_NE(log.find("a developer's server for trying and testing"), std::string::npos) << log;
  // The second line names the address once the server listens.
  const std::string listening = p.ReadLine();
  log += listening;
  const size_t at = listening.find("127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << log << p.ReadAll();
  const int port = std::atoi(listening.c_str() + at + 10);
  ASSERT_GT(port, 0);

  soci::dti::SetSettings(qvtest::DtiTestSettings());
  {
    soci::session s;
    soci::dti::OpenSession(
        s, "host=127.0.0.1 port=" + std::to_string(port) + " user=zhangmin account=shop7 pass='demo-clerk'");
    long long uid = 0;
    int shops = 0;
    s << "select @cur_user_id", soci::into(uid);
    s << "select count(*) from g_cfg_shoplist", soci::into(shops);
    EXPECT_EQ(uid, 2);
    EXPECT_EQ(shops, 29);
  }
  soci::dti::SetSettings(soci::dti::Settings());

  kill(p.pid, SIGTERM);
  log += p.ReadAll();
  EXPECT_EQ(WaitExit(p.pid), 0);
  EXPECT_NE(log.find("stopping"), std::string::npos) << log;
  EXPECT_EQ(log.find(target.password), std::string::npos);
  std::fclose(p.out);
  close(p.in);
}

TEST(DevServerProgram, RefusesAPasswordOnTheCommandLineAndAnUnreachableDatabase) {
  Program a = Start({"--db-password", "secret"});
  EXPECT_NE(a.ReadAll().find("unknown option --db-password"), std::string::npos);
  EXPECT_EQ(WaitExit(a.pid), 2);
  std::fclose(a.out);
  close(a.in);
  qvtest::DtiClosedPort closed;
  Program b = Start({"--db-port", std::to_string(closed.port())});
  EXPECT_NE(b.ReadAll().find("cannot connect to the database"), std::string::npos);
  EXPECT_EQ(WaitExit(b.pid), 2);
  std::fclose(b.out);
  close(b.in);
}

// Resident memory of a process, in KiB, counted page by page (VmRSS of
// /proc/<pid>/status is summed from per-processor counts and may be megabytes off).
long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Rss:", 0) == 0) return std::atol(line.c_str() + 4);
  return -1;
}

// Starts the program on the test database and reads the port it listens on.
int StartServing(Program& p, std::vector<std::string> args) {
  const auto target = qvtest::TestDb();
  static qvtest::TempDir dir;
  qvtest::WriteFileBytes(dir / "pw", target.password + "\n");
  args.insert(args.end(), {"--port", "0", "--account", "shop7", "--db-socket", target.socket, "--db-user",
                           "root", "--db-password-file", (dir / "pw").string()});
  p = Start(args);
  p.ReadLine();
  const std::string listening = p.ReadLine();
  const size_t at = listening.find("127.0.0.1:");
  return at == std::string::npos ? 0 : std::atoi(listening.c_str() + at + 10);
}

int ConnectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(static_cast<uint16_t>(port));
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// Waits until the server has closed every connection; the count it did not close.
int OpenAfter(const std::vector<int>& fds, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int open = 0;
  for (int fd : fds) {
    char c;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
        ++open;
        break;
      }
      if (recv(fd, &c, 1, 0) <= 0) break;
    }
  }
  return open;
}

void Stop(Program& p) {
  kill(p.pid, SIGTERM);
  p.ReadAll();
  WaitExit(p.pid);
  std::fclose(p.out);
  if (p.in >= 0) close(p.in);
  p.in = -1;
}

// 200 strangers that each announce a frame and never send it (a whole frame's
// length, or one a login could have with part of its body) raise the server by
// a few megabytes at most, are dropped within the login time-out, and leave
// nothing behind. Before, each such connection took the announced 3 MiB at once
// and was held for hours.
TEST(DevServerProgram, StrangersAnnouncingFramesHoldLittleMemoryAndGoInSeconds) {
  Program p;
  const int port = StartServing(p, {"--login-timeout", "2"});
  ASSERT_GT(port, 0);
  const long base = ResidentKb(p.pid);
  ASSERT_GT(base, 0);
  constexpr long kHeldBoundKb = 40 * 1024;  // while the 200 are connected
  constexpr long kLeftBoundKb = 8 * 1024;   // once they have gone
  struct Probe {
    uint32_t length;     // the frame length announced
    size_t body;         // body bytes then sent
    int dropped_within;  // ms
  };
  const Probe probes[] = {{0x300000, 0, 1500}, {60000, 30000, 2000 + 1500}};
  for (const Probe& probe : probes) {
    SCOPED_TRACE("frame of " + std::to_string(probe.length) + " bytes, " + std::to_string(probe.body) +
                 " sent");
    std::vector<int> fds;
    const auto began = std::chrono::steady_clock::now();
    long peak = 0;
    for (int i = 0; i < 200; ++i) {
      const int fd = ConnectTo(port);
      ASSERT_GE(fd, 0);
      std::vector<unsigned char> bytes = {
          static_cast<unsigned char>(probe.length >> 24), static_cast<unsigned char>(probe.length >> 16),
          static_cast<unsigned char>(probe.length >> 8), static_cast<unsigned char>(probe.length)};
      bytes.resize(4 + probe.body, 0x41);
      ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
      fds.push_back(fd);
      if (i % 20 == 19) peak = std::max(peak, ResidentKb(p.pid));
    }
    for (int k = 0; k < 5; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      peak = std::max(peak, ResidentKb(p.pid));
    }
    EXPECT_LT(peak - base, kHeldBoundKb) << "resident " << base << " KiB before, " << peak << " KiB at most";
    const auto limit =
        std::chrono::milliseconds(probe.dropped_within) -
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    EXPECT_EQ(OpenAfter(fds, std::max(limit, std::chrono::milliseconds(200))), 0);
    for (int fd : fds) close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long after = ResidentKb(p.pid);
    EXPECT_LT(after - base, kLeftBoundKb) << "resident " << base << " KiB before, " << after << " KiB after";
  }

  // A logged-in session keeps serving after the strangers; the memory of its
  // large reply goes back once it is quiet.
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  {
    soci::session s;
    soci::dti::OpenSession(
        s, "host=127.0.0.1 port=" + std::to_string(port) + " user=zhangmin account=shop7 pass='demo-clerk'");
    // About 2.6 MB of rows, each short (the database library keeps its buffer
    // at the longest row it has read for as long as its connection lasts). The
    // second time round, what the first left once quiet is the base.
    const std::string sql = "select concat(seq, repeat(md5(seq), 8)) from seq_1_to_10000";
    std::vector<std::string> rows(12000);
    s << sql, soci::into(rows);
    EXPECT_EQ(rows.size(), 10000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const long before = ResidentKb(p.pid);
    s << sql, soci::into(rows);
    const long busy = ResidentKb(p.pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const long quiet = ResidentKb(p.pid);
    const std::string figures = "resident " + std::to_string(before) + " KiB before the large reply, " +
                                std::to_string(busy) + " KiB after it, " + std::to_string(quiet) + " KiB once quiet";
    EXPECT_GT(busy - before, 1024) << figures;
    EXPECT_LT(quiet - before, 1024) << figures;
  }
  soci::dti::SetSettings(soci::dti::Settings());
  Stop(p);
}

// 300 slow strangers each announcing the longest frame a connection may send before
// its login and sending only part of it would hold 19 MiB, more than the 16 MiB all
// strangers may hold together: logins arriving meanwhile found no room for their
// short frames and failed. Long frames now share half of the room, each stranger its
// part, and all 50 logins made while the 300 are held go through.
TEST(DevServerProgram, SlowStrangersHoldingLongFramesLeaveRoomForLogins) {
  Program p;
  const int port = StartServing(p, {"--login-timeout", "30"});
  ASSERT_GT(port, 0);
  constexpr uint32_t kFrame = 64 * 1024;
  std::vector<int> slow;
  for (int i = 0; i < 300; ++i) {
    const int fd = ConnectTo(port);
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> bytes = {
        static_cast<unsigned char>(kFrame >> 24), static_cast<unsigned char>(kFrame >> 16),
        static_cast<unsigned char>(kFrame >> 8), static_cast<unsigned char>(kFrame)};
    bytes.resize(4 + 1024, 0x41);
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    slow.push_back(fd);
  }
  // Held: the first strangers are still waited for when the logins come.
  EXPECT_GT(OpenAfter({slow.front()}, std::chrono::milliseconds(100)), 0);
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  int logged = 0;
  std::string failure;
  for (int i = 0; i < 50; ++i) {
    try {
      soci::session s;
      soci::dti::OpenSession(s, "host=127.0.0.1 port=" + std::to_string(port) +
                                    " user=zhangmin account=shop7 pass='demo-clerk'");
      int one = 0;
      s << "select 1", soci::into(one);
      logged += one;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  EXPECT_EQ(logged, 50) << failure;
  soci::dti::SetSettings(soci::dti::Settings());
  for (int fd : slow) close(fd);
  Stop(p);
}

// Threads of a process (Threads: of /proc/<pid>/status).
long ThreadCount(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Threads:", 0) == 0) return std::atol(line.c_str() + 8);
  return -1;
}

// A connection to the program from `source`, an address of 127.0.0.0/8.
int ConnectFrom(int port, const std::string& source) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
      connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
    return fd;
  close(fd);
  return -1;
}

// This process (and the program it starts) may hold `n` files, as far as the hard limit allows.
void AllowOpenFiles(rlim_t n) {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur >= n) return;
  r.rlim_cur = std::min(n, r.rlim_max);
  setrlimit(RLIMIT_NOFILE, &r);
}

// 4,200 idle strangers from eight loopback addresses, each holding a frame of 4,096
// bytes (as long as a login's own may be) one byte short, and 50 logins made while
// they are held. Short frames were never capped but by the strangers' shared memory:
// 4,098 such strangers held as many server threads, filled that memory, and most
// logins failed until the frames' deadline. A newcomer beyond the strangers' caps now
// closes the oldest, so their threads stay bounded and every login goes through.
TEST(DevServerProgram, ThousandsOfIdleStrangersLeaveEveryLoginThroughWithBoundedThreads) {
  constexpr int kStrangers = 4200, kAddresses = 8, kLogins = 50;
  AllowOpenFiles(kStrangers + 1024);
  Program p;
  const int port = StartServing(p, {"--login-timeout", "30"});
  ASSERT_GT(port, 0);
  const long base_threads = ThreadCount(p.pid), base_kb = ResidentKb(p.pid);
  long peak_threads = base_threads, peak_kb = base_kb;
  auto sample = [&] {
    peak_threads = std::max(peak_threads, ThreadCount(p.pid));
    peak_kb = std::max(peak_kb, ResidentKb(p.pid));
  };
  constexpr uint32_t kFrame = 4096;
  std::vector<unsigned char> bytes = {0, 0, static_cast<unsigned char>(kFrame >> 8),
                                      static_cast<unsigned char>(kFrame)};
  bytes.resize(4 + kFrame - 1, 0x41);
  std::vector<int> idle;
  for (int i = 0; i < kStrangers; ++i) {
    const int fd = ConnectFrom(port, "127.0.0." + std::to_string(1 + i % kAddresses));
    ASSERT_GE(fd, 0) << i;
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    idle.push_back(fd);
    if (i % 100 == 99) sample();
  }
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  int logged = 0;
  std::string failure;
  for (int i = 0; i < kLogins; ++i) {
    try {
      soci::session s;
      soci::dti::OpenSession(s, "host=127.0.0.1 port=" + std::to_string(port) +
                                    " user=zhangmin account=shop7 pass='demo-clerk'");
      int one = 0;
      s << "select 1", soci::into(one);
      logged += one;
    } catch (const std::exception& e) {
      failure = e.what();
    }
    sample();
  }
  soci::dti::SetSettings(soci::dti::Settings());
  // The latest strangers are still held while the logins are made.
  EXPECT_GT(OpenAfter({idle.back()}, std::chrono::milliseconds(100)), 0);
  EXPECT_EQ(logged, kLogins) << failure;
  std::printf("strangers %d from %d addresses, logins %d of %d, server threads %ld before, %ld at most, "
              "resident %ld KiB before, %ld KiB at most\n",
              kStrangers, kAddresses, logged, kLogins, base_threads, peak_threads, base_kb, peak_kb);
  // The strangers' cap (1,024), with those closed for newer ones and not gone yet:
  // before, a thread for each of 4,098.
  EXPECT_LT(peak_threads - base_threads, 2 * 1024);
  for (int fd : idle) close(fd);
  Stop(p);
}

// What a load of logged-in clients met.
struct LoadFigures {
  int sessions = 0;   // logged in at once
  long answers = 0;   // answers checked
  long wrong = 0;     // answers not as expected
  long refusals = 0;  // logins and statements refused
  long peak_threads = 0;
  long peak_kb = 0;   // the program's resident memory at most
  std::string failure;
  std::string Text() const {
    return "sessions " + std::to_string(sessions) + ", answers checked " + std::to_string(answers) + ", wrong " +
           std::to_string(wrong) + ", refusals " + std::to_string(refusals) + ", server threads at most " +
           std::to_string(peak_threads) + ", resident at most " + std::to_string(peak_kb) + " KiB" +
           (failure.empty() ? "" : ", last failure: " + failure);
  }
};

// `readers` clients reading and `savers` saving, logged in all at once, each for
// `rounds` rounds, or, with `seconds`, rounds until that many seconds have passed.
// A reader's answer carries a text of its own; a saver adds a row in a transaction
// and counts its rows afterwards.
LoadFigures RunLoad(const Program& p, int port, int readers, int savers, int rounds, int seconds = 0) {
  const std::string parameters =
      "host=127.0.0.1 port=" + std::to_string(port) + " user=zhangmin account=shop7 pass='demo-clerk'";
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  {
    soci::session s;
    soci::dti::OpenSession(s, parameters);
    s.once << "DROP TABLE IF EXISTS dev_load_saves";
    s.once << "CREATE TABLE dev_load_saves (RecID INT AUTO_INCREMENT PRIMARY KEY, Saver INT NOT NULL, "
              "Round INT NOT NULL, KEY (Saver))";
  }
  LoadFigures f;
  std::mutex m;
  std::condition_variable changed;
  int arrived = 0;  // clients whose login is over, done or refused
  bool done = false;
  const int clients = readers + savers;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto note = [&](long answers, long wrong, long refusals, const std::string& failure) {
    std::lock_guard<std::mutex> lock(m);
    f.answers += answers;
    f.wrong += wrong;
    f.refusals += refusals;
    if (!failure.empty()) f.failure = failure;
  };
  auto client = [&](int id, bool saver) {
    soci::session s;
    bool in = false;
    try {
      soci::dti::OpenSession(s, parameters);
      in = true;
    } catch (const std::exception& e) {
      note(0, 0, 1, e.what());
    }
    {
      std::unique_lock<std::mutex> lock(m);
      f.sessions += in ? 1 : 0;
      ++arrived;
      changed.notify_all();
      changed.wait(lock, [&] { return arrived == clients; });
    }
    if (!in) return;
    long answers = 0, wrong = 0;
    for (int k = 0; seconds ? std::chrono::steady_clock::now() < until : k < rounds; ++k) {
      try {
        if (saver) {
          s.once << "START TRANSACTION";
          s.once << "INSERT INTO dev_load_saves (Saver, Round) VALUES (:s, :k)", soci::use(id), soci::use(k);
          s.once << "COMMIT";
          int rows = -1;
          s << "SELECT COUNT(*) FROM dev_load_saves WHERE Saver=:s", soci::use(id), soci::into(rows);
          wrong += rows != k + 1;
        } else {
          const std::string tag = std::to_string(id) + "-" + std::to_string(k);
          std::string answer;
          s << "SELECT CONCAT(:tag, '|', UserName) FROM g_sys_userlist WHERE Uid=1", soci::use(tag),
              soci::into(answer);
          wrong += answer != tag + "|admin";
        }
        ++answers;
      } catch (const std::exception& e) {
        note(answers, wrong, 1, e.what());
        return;
      }
    }
    note(answers, wrong, 0, "");
  };
  std::thread sampler([&] {
    std::unique_lock<std::mutex> lock(m);
    while (!done) {
      lock.unlock();
      const long threads = ThreadCount(p.pid), kb = ResidentKb(p.pid);
      lock.lock();
      f.peak_threads = std::max(f.peak_threads, threads);
      f.peak_kb = std::max(f.peak_kb, kb);
      changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; });
    }
  });
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) threads.emplace_back(client, i, i >= readers);
  for (auto& t : threads) t.join();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  changed.notify_all();
  sampler.join();
  {
    soci::session s;
    soci::dti::OpenSession(s, parameters);
    s.once << "DROP TABLE dev_load_saves";
  }
  soci::dti::SetSettings(soci::dti::Settings());
  return f;
}

// 250 clients reading and 20 saving, all logged in at once: more sessions than the
// developer's database once took (200 connections, one per session), when later
// logins and statements were refused as the database unavailable. Every login holds
// and every answer is the client's own.
TEST(DevServerProgram, MoreSessionsThanTheDatabaseOnceTookAreAllAnswered) {
  constexpr int kReaders = 250, kSavers = 20, kRounds = 5;
  AllowOpenFiles(4096);
  Program p;
  const int port = StartServing(p, {});
  ASSERT_GT(port, 0);
  const LoadFigures f = RunLoad(p, port, kReaders, kSavers, kRounds);
  std::printf("%s\n", f.Text().c_str());
  EXPECT_EQ(f.sessions, kReaders + kSavers) << f.Text();
  EXPECT_EQ(f.refusals, 0) << f.Text();
  EXPECT_EQ(f.wrong, 0) << f.Text();
  EXPECT_EQ(f.answers, (kReaders + kSavers) * kRounds) << f.Text();
  // A thread per session, and the server's own few.
  EXPECT_LT(f.peak_threads, kReaders + kSavers + 64) << f.Text();
  Stop(p);
}

// The manual load of docs/PERFORMANCE.md: 300 clients reading and 20 saving for
// QV_LOAD_SECONDS (60 by default), figures printed.
TEST(DevServerProgram, DISABLED_LoadOfAWarehouseDay) {
  const char* given = std::getenv("QV_LOAD_SECONDS");
  const int seconds = given ? std::max(1, std::atoi(given)) : 60;
  AllowOpenFiles(4096);
  Program p;
  const int port = StartServing(p, {});
  ASSERT_GT(port, 0);
  const LoadFigures f = RunLoad(p, port, 300, 20, 0, seconds);
  std::printf("%d s: %s\n", seconds, f.Text().c_str());
  EXPECT_EQ(f.sessions, 320) << f.Text();
  EXPECT_EQ(f.refusals, 0) << f.Text();
  EXPECT_EQ(f.wrong, 0) << f.Text();
  Stop(p);
}

// The message server beside it (--push-port): a client logged in through the program
// connects to it from the server setting, as at a workstation, and each line typed on
// the program's standard input reaches the order download tab's log and the goods
// download bar of that client over the real sockets; each window takes only its type.
class DevServerPushes : public qvtest::PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    const auto target = qvtest::TestDb();
    qvtest::WriteFileBytes(dir_ / "pw", target.password + "\n");
    p_ = Start({"--port", "0", "--push-port", "0", "--account", "demo", "--db-socket", target.socket,
                "--db-user", "root", "--db-password-file", (dir_ / "pw").string()});
    for (int i = 0; i < 3; ++i) banner_ += p_.ReadLine();
    const auto portAfter = [&](const char* words) {
      const size_t at = banner_.find(words);
      return at == std::string::npos ? 0 : std::atoi(banner_.c_str() + banner_.find("127.0.0.1:", at) + 10);
    };
    port_ = portAfter("listening on");
    pushPort_ = portAfter("pushed messages on");
    ASSERT_GT(port_, 0) << banner_;
    ASSERT_GT(pushPort_, 0) << banner_;
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='sys_push_server'");
    ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('sys_push_server', '127.0.0.1:" +
                                      std::to_string(pushPort_) + "')");
    // The windows' session is the program's, as the client's after its login.
    soci::dti::OpenSession(client_, "host=127.0.0.1 port=" + std::to_string(port_) +
                                        " user=admin account=demo pass='demo-admin'");
    client_.uppercase_column_names(true);
    SetThreadDbSession(&client_);
  }
  void TearDown() override {
    for (CBaseWindow* w : {trade_, goods_})
      if (w && win::IsWindow(w->hwnd())) win::DestroyWindow(w->hwnd());
    win::PumpUntilIdle();
    StopPushService();
    GetPushService().DestroyHiddenWindow();
    SetThreadDbSession(&s_);
    if (client_.is_connected()) client_.close();
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='sys_push_server'");
    if (p_.pid > 0) Stop(p_);
    PickerOnServer::TearDown();
  }
  // Types the line and reads the program's report of it.
  std::string Push(const std::string& line) {
    if (!p_.Type(line)) return "not typed";
    std::string read;
    for (int i = 0; i < 20; ++i) {
      const std::string l = p_.ReadLine();
      if (l.empty() || l.rfind("qv-devserver: pushed", 0) == 0 || l.rfind("qv-devserver: not a message", 0) == 0)
        return l;
      read += l;
    }
    return read;
  }

  qvtest::TempDir dir_;
  Program p_;
  std::string banner_;
  int port_ = 0, pushPort_ = 0;
  soci::session client_;
  CBaseWindow* trade_ = nullptr;
  CBaseWindow* goods_ = nullptr;
};

TEST_F(DevServerPushes, TypedAnswersReachTheOrderAndGoodsDownloadWindowsOfALoggedInClient) {
  trade_ = OpenWindowByName(nullptr, "push-trade", "ApiTradeDownWindow", nullptr, false, nullptr);
  goods_ = OpenWindowByName(nullptr, "push-goods", "ApiGoodsMatchSearchWindow", nullptr, false, nullptr);
  ASSERT_TRUE(trade_ && goods_);
  auto* orders = static_cast<CApiTradeDownWindow*>(trade_);
  StartPushService();
  ASSERT_TRUE(GetPushService().IsConnected()) << "the client read no message server from the setting";
  ASSERT_TRUE(qvtest::PumpUntil([] { return GetPushService().IsLinked(); }));
  // The program may take the connection a moment after the client sees it up; a
  // keep-alive, which the client swallows, tells when it counts the client.
  std::string report;
  for (int i = 0; i < 100 && report.find("pushed to 1 client(s)") == std::string::npos; ++i) {
    if (i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    report = Push(R"({"type":0})");
  }
  ASSERT_NE(report.find("pushed to 1 client(s)"), std::string::npos) << report;

  EXPECT_NE(Push("orders 3 0").find(R"(pushed to 1 client(s): {"type":7,"new":3,"chg":0})"), std::string::npos);
  EXPECT_TRUE(qvtest::PumpUntil([&] { return !orders->LogLines().empty(); }));
  EXPECT_EQ(orders->LogLines(), std::vector<std::wstring>{L"订单下载完成：新增3个，修改0个"});
  EXPECT_NE(qvtest::Find(trade_, L"#trade_log").text().find(L"订单下载完成：新增3个，修改0个"), std::wstring::npos);

  // The goods answers, each in a box of the goods window; the order log takes neither.
  const struct {
    const char* typed;
    const wchar_t* shown;
  } goodsAnswers[] = {{"goods 120", L"货品下载成功：共下载 120 个货品"},
                      {"  goods-error 店铺授权已过期 ", L"货品下载失败，错误原因： 店铺授权已过期"}};
  for (const auto& a : goodsAnswers) {
    SCOPED_TRACE(a.typed);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(a.shown).Owner(goods_->hwnd());
    EXPECT_NE(Push(a.typed).find("pushed to 1 client(s)"), std::string::npos);
    EXPECT_TRUE(qvtest::PumpUntil([&] { return boxes_.PendingSteps() == 0; }));
  }
  EXPECT_EQ(orders->LogLines().size(), 1u);
  EXPECT_NE(Push("orders three").find("not a message: orders three"), std::string::npos);
  // A JSON object goes as typed.
  EXPECT_NE(Push(R"({"type":7,"msg":"下载完成"})").find("pushed to 1 client(s)"), std::string::npos);
  EXPECT_TRUE(qvtest::PumpUntil([&] { return orders->LogLines().size() == 2; }));
  EXPECT_EQ(orders->LogLines().back(), L"下载完成");
}

}  // namespace
