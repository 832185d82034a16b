// Stock lock strategies on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server in this process, each against its bare statements in
// the same run (time_ratio = own / bare, wall time, as both wait for the server):
//   BM_LockImport  2,000 sheet rows through the import member (row checks, bound
//                  batches of 100 into the session's tmp_stock_lock_spec, the code
//                  lookup) against the same statements sent bare: the member's own
//                  start and code lookup, 20 bound inserts of 100 rows and its answer
//                  query; cpu_ratio the same on the calling thread's CPU alone (the
//                  developer's server and MariaDB work elsewhere);
//   BM_LockSave    the save's server steps for 1,000 lines (the window's SaveLockLines:
//                  staging, removing the lines no longer there, the insert-or-update)
//                  against a bare insert of the same 1,000 rows; every round saves again
//                  on the same session, as a clerk's day does.
// Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/decimal.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/bound_insert.h"
#include "services/list_import/import_run.h"
#include "settings/stock_lockdetail/stock_lockdetail_window.h"

namespace {

constexpr char kFolder[] = QV_BINARY_DIR "/bench-stock-lock-devdb";
constexpr int kImportRows = 2000;
constexpr int kSaveLines = 1000;
constexpr int kLockId = 38599;

struct LockServer : qvbench::OrderBenchServer {
  // The session's staging table is made by the members measured, as the window's are.
  LockServer() : OrderBenchServer(kFolder, 2, "setting/stock_setting/stock_lockdetail.html") {}
};

void BM_LockImport(benchmark::State& state) {
  LockServer* server = qvbench::SharedServer<LockServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  soci::session& s = server->session;
  ListImport::ImportMember member = stock_lock::LockImportMember();
  std::vector<ListImport::ImportRow> sheet;
  std::vector<db::SqlValues> bare;  // the accepted rows as the member binds them
  for (int i = 0; i < kImportRows; ++i) {
    const std::wstring code = L"69000010000" + std::to_wstring(10 + i % 59);
    sheet.push_back({{L"SpecBarcode", code}, {L"num", std::to_wstring(1 + i % 5)}});
    bare.push_back({std::string(code.begin(), code.end()), decimal(std::to_string(1 + i % 5))});
  }
  using Clock = std::chrono::steady_clock;
  using Cpu = qvbench::ThreadCpuClock;
  Clock::duration own{}, ref{};
  Cpu::duration ownCpu{}, refCpu{};
  int rounds = 0;
  for (auto _ : state) {
    ++rounds;
    auto t0 = Clock::now();
    auto c0 = Cpu::now();
    {
      ListImport::ImportRunContext c(s, member.table, member.columns, member.form, member.batchRows);
      member.start(c);
      for (const ListImport::ImportRow& row : sheet) member.appendRow(c, row);
      c.Flush();
      member.afterSheet(c);
      qvbench::FetchCells(member.procedure, {});
    }
    own += Clock::now() - t0;
    ownCpu += Cpu::now() - c0;
    t0 = Clock::now();
    c0 = Cpu::now();
    {
      ListImport::ImportRunContext c(s, member.table, member.columns, member.form, member.batchRows);
      member.start(c);
      for (int b = 0; b < kImportRows / 100; ++b)
        BasicTools::InsertRowsBound(s, member.table, member.columns,
                                    std::vector<db::SqlValues>(bare.begin() + b * 100, bare.begin() + (b + 1) * 100));
      member.afterSheet(c);
      qvbench::FetchCells(member.procedure, {});
    }
    ref += Clock::now() - t0;
    refCpu += Cpu::now() - c0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  qvbench::SetCpuCounters(state, ownCpu, refCpu, rounds);
}
BENCHMARK(BM_LockImport)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_LockSave(benchmark::State& state) {
  LockServer* server = qvbench::SharedServer<LockServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  soci::session& s = server->session;
  std::vector<db::SqlValues> lines, bare;
  for (int i = 0; i < kSaveLines; ++i) {
    lines.push_back({1000000 + i, decimal(std::to_string(1 + i % 7))});
    bare.push_back({kLockId, 1000000 + i, decimal(std::to_string(1 + i % 7))});
  }
  qvbench::CompareWithReference<std::chrono::steady_clock>(
      state, 1,
      [&] { stock_lock::SaveLockLines(s, kLockId, lines); },
      [&] {
        ExecuteWithValues(s, "DELETE FROM g_stock_lockdetail WHERE LockID=:LockID", {kLockId});
        BasicTools::InsertRowsBound(s, "g_stock_lockdetail", {"LockID", "SpecID", "Stock"}, bare, 100);
      });
}
BENCHMARK(BM_LockSave)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
