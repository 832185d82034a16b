// Fetching 100,000 rows of 10 mixed columns through qv-devserver, against
// libmariadb's C client fetching the same rows from the same MariaDB with the
// same statements, in the same run. The benchmark starts a private MariaDB of
// its own (scripts/devdb.sh) and two qv-devservers on it, one compressing its
// replies as it does by default and one that never compresses, and stops all
// of them when it ends.
//
// Two references: a prepared statement with typed result bindings, fetched
// row by row (text_reference:0), the C client's cheapest way to the same typed
// values the dti client gets; and the text protocol with the result stored and
// each cell converted from its text (text_reference:1), as most programs use
// the C client. The dti side reads every cell through the client's row cursor
// (db::RowCursor), which the goal is set for; its SOCI rows are measured beside it.
//
//   BM_DevServerFetchVsMariadb  wall time end to end (time_ratio, goal <= 2)
//   BM_DtiClientCpuVsMariadb    the client thread's CPU time only (goal <= 1.2)
//   BM_DtiSociRowsClientCpuVsMariadb  the same through soci::rowset<soci::row>
// All report the server's own CPU time per 100,000 rows (server_cpu_ms). Each case
// runs 7 times and reports min, median and max of its time and counters.
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "support/dti_dev_login.h"
#include "support/dti_mariadb_executor.h"
#include "support/dti_test_keys.h"

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 25000;  // the rows of one reply: a page must fit a frame
const char kFolder[] = QV_BINARY_DIR "/bench-devdb";
const char kProgram[] = QV_BINARY_DIR "/devserver/qv-devserver";
const char kPassword[] = "bench-pass";
const char kDatabase[] = "quorv";

std::string PageSql(int page) {
  return "select TradeID, TradeNo, Created, Amount, Weight, Flags, SpecID, Remark, Qty, GoodsName "
         "from bench_trade where TradeID >= " +
         std::to_string(page * kPage) + " and TradeID < " + std::to_string((page + 1) * kPage);
}

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// CPU time (user and system) of a process, in milliseconds.
double ProcessCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  unsigned long utime = 0, stime = 0;
  // Fields after the name: state, then 10 numbers, then utime and stime.
  std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
  return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct DevServer {
  pid_t pid = -1;
  int port = 0;

  DevServer(const std::string& name, const std::string& compress_from) {
    const std::string port_file = qvbench::Joined(kFolder, "/", name, ".port");
    std::remove(port_file.c_str());
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed benchmark takes its servers along
      const std::string log = std::string(kFolder) + "/" + name + ".log";
      std::freopen(log.c_str(), "w", stdout);
      std::freopen(log.c_str(), "a", stderr);
      execl(kProgram, kProgram, "--port", "0", "--port-file", port_file.c_str(), "--devdb", kFolder, "--db-name",
            kDatabase, "--account", "bench", "--compress-from", compress_from.c_str(), nullptr);
      _exit(127);
    }
    for (int i = 0; i < 200 && port == 0; ++i) {
      std::ifstream in(port_file);
      if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (port == 0) throw std::runtime_error("qv-devserver did not start; see " + name + ".log");
  }
  ~DevServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

struct Fixture {
  // stops the database should the program end without the destructor
  qvbench::ServerWatchdog watchdog{
      qvbench::Joined("bash '" QV_SOURCE_DIR "/scripts/devdb.sh' stop '", kFolder, "'; rm -rf '", kFolder, "'")};
  std::unique_ptr<DevServer> compressing, plain;
  MYSQL* db = nullptr;

  Fixture() {
    Shell(qvbench::Joined("bash " QV_SOURCE_DIR "/scripts/devdb.sh start ", kFolder, " >/dev/null"));
    // The login reads and writes the server's own tables (users, the address log, the
    // settings): they come from its schema files, as the server is loaded, so the
    // bench follows whatever the login comes to need. The demo rows are left out.
    Shell(qvbench::Joined("cd " QV_SOURCE_DIR " && bash scripts/devdb.sh run ", kFolder,
                          " $(bash scripts/devdb.sh files server | grep /schema/) >/dev/null"));
    qvtest::DtiMariadbExecutor setup(qvtest::MariadbTarget::FromDevDb(kFolder, ""));
    setup.Exec("USE " + std::string(kDatabase));
    setup.Exec("INSERT INTO g_sys_userlist (Uid, UserName, PassWord, bBlockUp) VALUES (1, 'bench', '" +
               qvtest::HashDevPassword(kPassword, "0123456789abcdef", 1000) + "', 0)");
    setup.Exec(
        "CREATE TABLE bench_trade (TradeID INT PRIMARY KEY, TradeNo VARCHAR(40), Created DATETIME, "
        "Amount DECIMAL(12,2), Weight DOUBLE, Flags INT UNSIGNED, SpecID BIGINT, Remark VARCHAR(40) NULL, "
        "Qty INT, GoodsName VARCHAR(60))");
    setup.Exec(
        "INSERT INTO bench_trade SELECT seq, CONCAT('T2026121', 1000000 + seq), "
        "TIMESTAMP('2026-12-01') + INTERVAL (seq % 28) DAY + INTERVAL (seq % 24) HOUR "
        "+ INTERVAL (seq % 60) MINUTE + INTERVAL (seq % 60) SECOND, "
        "(seq % 997) + (10 + seq % 90) / 100, 0.125 * (seq % 400), seq % 7, 5000000000 + seq, "
        "IF(seq % 3, NULL, '加急'), 1 + seq % 5, CONCAT('商品', seq % 5000) FROM seq_0_to_99999");
    compressing = std::make_unique<DevServer>("compressing", "16384");
    plain = std::make_unique<DevServer>("plain", "0");
    const qvtest::MariadbTarget t = qvtest::MariadbTarget::FromDevDb(kFolder, kDatabase);
    db = mysql_init(nullptr);
    mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(db, nullptr, t.user.c_str(), t.password.c_str(), kDatabase, 0, t.socket.c_str(), 0))
      throw std::runtime_error(std::string("cannot connect: ") + mysql_error(db));
  }
  ~Fixture() {
    if (db) mysql_close(db);
    compressing.reset();
    plain.reset();
    (void)!std::system(std::string("bash " QV_SOURCE_DIR "/scripts/devdb.sh stop ").append(kFolder)
                           .append(" >/dev/null; rm -rf ")
                           .append(kFolder)
                           .c_str());
    watchdog.Disarm();
  }
  DevServer& Server(bool compressed) { return compressed ? *compressing : *plain; }
};

Fixture& Shared() { return qvbench::Shared<Fixture>(); }

// Reads every cell of the rows through the client's row cursor, with the calls a
// soci::row takes.
long long FetchThroughDti(soci::session& sql) {
  long long checksum = 0;
  for (int p = 0; p < kRows / kPage; ++p) {
    db::RowCursor r(sql, (sql.prepare << PageSql(p)));
    while (r.Next()) {
      checksum += r.get<int>(0) + static_cast<long long>(r.get<std::string>(1).size());
      checksum += r.get<std::tm>(2).tm_mday + static_cast<long long>(r.get<std::string>(3).size());
      checksum += static_cast<long long>(r.get<double>(4)) + r.get<long long>(5) + r.get<long long>(6);
      checksum += (r.get_indicator(7) == soci::i_null ? 0 : 1) + r.get<int>(8);
      checksum += static_cast<long long>(r.get<std::string>(9).size());
    }
  }
  return checksum;
}

// The same through SOCI's own rows, as the code reading soci::row does.
long long FetchThroughDtiSociRows(soci::session& sql) {
  long long checksum = 0;
  for (int p = 0; p < kRows / kPage; ++p) {
    soci::rowset<soci::row> rs = (sql.prepare << PageSql(p));
    for (const soci::row& r : rs) {
      checksum += r.get<int>(0) + static_cast<long long>(r.get<std::string>(1).size());
      checksum += r.get<std::tm>(2).tm_mday + static_cast<long long>(r.get<std::string>(3).size());
      checksum += static_cast<long long>(r.get<double>(4)) + r.get<long long>(5) + r.get<long long>(6);
      checksum += (r.get_indicator(7) == soci::i_null ? 0 : 1) + r.get<int>(8);
      checksum += static_cast<long long>(r.get<std::string>(9).size());
    }
  }
  return checksum;
}

// The same rows and cells through libmariadb's prepared statements.
long long FetchThroughMariadb(MYSQL* db) {
  long long checksum = 0;
  for (int p = 0; p < kRows / kPage; ++p) {
    MYSQL_STMT* st = mysql_stmt_init(db);
    const std::string sql = PageSql(p);
    if (mysql_stmt_prepare(st, sql.data(), sql.size()) != 0 || mysql_stmt_execute(st) != 0)
      throw std::runtime_error(mysql_stmt_error(st));
    long long ints[6] = {};
    double weight = 0;
    MYSQL_TIME created{};
    char text[4][256];
    unsigned long lengths[10] = {};
    my_bool nulls[10] = {};
    MYSQL_BIND b[10];
    std::memset(b, 0, sizeof b);
    auto integer = [&](int c, long long* into) {
      b[c].buffer_type = MYSQL_TYPE_LONGLONG;
      b[c].buffer = into;
    };
    auto string = [&](int c, char* into) {
      b[c].buffer_type = MYSQL_TYPE_STRING;
      b[c].buffer = into;
      b[c].buffer_length = 256;
    };
    integer(0, &ints[0]);
    string(1, text[0]);
    b[2].buffer_type = MYSQL_TYPE_DATETIME;
    b[2].buffer = &created;
    string(3, text[1]);
    b[4].buffer_type = MYSQL_TYPE_DOUBLE;
    b[4].buffer = &weight;
    integer(5, &ints[1]);
    integer(6, &ints[2]);
    string(7, text[2]);
    integer(8, &ints[3]);
    string(9, text[3]);
    for (int c = 0; c < 10; ++c) b[c].length = &lengths[c], b[c].is_null = &nulls[c];
    mysql_stmt_bind_result(st, b);
    while (mysql_stmt_fetch(st) == 0) {
      checksum += ints[0] + static_cast<long long>(lengths[1]);
      checksum += created.day + static_cast<long long>(lengths[3]);
      checksum += static_cast<long long>(weight) + ints[1] + ints[2];
      checksum += (nulls[7] ? 0 : 1) + ints[3];
      checksum += static_cast<long long>(lengths[9]);
    }
    mysql_stmt_close(st);
  }
  return checksum;
}

// The same rows through libmariadb's text protocol, as most programs use it:
// the result stored whole, then each cell converted from its text.
long long FetchThroughMariadbText(MYSQL* db) {
  long long checksum = 0;
  for (int p = 0; p < kRows / kPage; ++p) {
    const std::string sql = PageSql(p);
    if (mysql_real_query(db, sql.data(), sql.size()) != 0) throw std::runtime_error(mysql_error(db));
    MYSQL_RES* res = mysql_store_result(db);
    if (!res) throw std::runtime_error(mysql_error(db));
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
      const unsigned long* lengths = mysql_fetch_lengths(res);
      std::tm created{};
      std::sscanf(row[2], "%d-%d-%d %d:%d:%d", &created.tm_year, &created.tm_mon, &created.tm_mday,
                  &created.tm_hour, &created.tm_min, &created.tm_sec);
      checksum += std::strtol(row[0], nullptr, 10) + static_cast<long long>(lengths[1]);
      checksum += created.tm_mday + static_cast<long long>(lengths[3]);
      checksum += static_cast<long long>(std::strtod(row[4], nullptr)) + std::strtoll(row[5], nullptr, 10) +
                  std::strtoll(row[6], nullptr, 10);
      checksum += (row[7] ? 1 : 0) + std::strtol(row[8], nullptr, 10);
      checksum += static_cast<long long>(lengths[9]);
    }
    mysql_free_result(res);
  }
  return checksum;
}

template <typename Clock, bool kSociRows = false>
void Compare(benchmark::State& state) {
  Fixture& f = Shared();
  DevServer& server = f.Server(state.range(0) != 0);
  soci::dti::SetSettings(qvtest::DtiTestSettings(60000));
  soci::session sql;
  soci::dti::OpenSession(sql, "host=127.0.0.1 port=" + std::to_string(server.port) +
                                  " user=bench account=bench pass='" + kPassword + "'");
  long long own = 0, ref = 0;
  const double cpu0 = ProcessCpuMs(server.pid);
  qvbench::CompareWithReference<Clock>(
      state, 1, [&] { own += kSociRows ? FetchThroughDtiSociRows(sql) : FetchThroughDti(sql); },
      [&] { ref += state.range(1) ? FetchThroughMariadbText(f.db) : FetchThroughMariadb(f.db); });
  const double cpu1 = ProcessCpuMs(server.pid);
  if (own != ref) state.SkipWithError("the two fetches read different rows");
  if (state.iterations() > 0)
    state.counters["server_cpu_ms"] = (cpu1 - cpu0) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DevServerFetchVsMariadb(benchmark::State& state) {
  Compare<std::chrono::steady_clock>(state);
}
BENCHMARK(BM_DevServerFetchVsMariadb)
    ->Apply([](benchmark::internal::Benchmark* b) { qvbench::MinMedianMax(b, 7); })
    ->ArgNames({"compressed", "text_reference"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DtiClientCpuVsMariadb(benchmark::State& state) {
  Compare<qvbench::ThreadCpuClock>(state);
}
BENCHMARK(BM_DtiClientCpuVsMariadb)
    ->Apply([](benchmark::internal::Benchmark* b) { qvbench::MinMedianMax(b, 7); })
    ->ArgNames({"compressed", "text_reference"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DtiSociRowsClientCpuVsMariadb(benchmark::State& state) {
  Compare<qvbench::ThreadCpuClock, true>(state);
}
BENCHMARK(BM_DtiSociRowsClientCpuVsMariadb)
    ->Apply([](benchmark::internal::Benchmark* b) { qvbench::MinMedianMax(b, 7); })
    ->ArgNames({"compressed", "text_reference"})
    ->ArgsProduct({{1, 0}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
