// The export of a repair list on a private MariaDB (scripts/devdb.sh, schema and demo
// data, 3,000 generated repair orders) through the developer's server: the rows read
// page by page and written to a CSV file as the list export's worker does (each page's
// statement run on the list's own thread and session, the next one asked for while
// the worker converts and writes the rows before it), each cell
// through the repair export transform (shop, warehouse, flag, logistics and six
// operator columns as names, the pickup way as text), against the same export writing
// the raw cells in the same run (time_ratio = with names / raw). writer_ratio and
// writer_cpu_ratio set the export with names against the file writer alone writing the
// same 3,000 rows' texts, on the wall clock (the developer's server and MariaDB
// included) and on the CPU of the calling thread and the list's thread (the client's
// own share). The same pages
// read alone, with nothing converted or written, give what the server side costs
// apart: fetch_ratio (their wall time against the writer alone), server_wait_ms (the
// wall time of that reading the calling thread did not run, per export) and
// client_ratio (the export's wall time less that wait, against the writer alone).
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/sql/row_cursor.h"
#include "bench/order_bench_server.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/list_export/file_writers.h"
#include "services/list_export/query_export.h"
#include "services/list_export/row_cell.h"
#include "services/repair_utils/repair_openers.h"
#include "widgets/db_list/list_export_rows.h"

namespace {

constexpr int kRepairs = 3000;
constexpr int kPage = 500;
constexpr const char* kFolder = QV_BINARY_DIR "/bench-repairexport-devdb";

const std::vector<std::wstring> kFields = {
    L"RepairID",       L"RepairNO",         L"RepairStatus",    L"ShopID",          L"RcvWarehouseID",
    L"FlagID",         L"FromType",         L"FromName",        L"FromLogisticID",  L"ToLogisticID",
    L"CreateOperatorID", L"CheckOperatorID", L"RepairManID",     L"HandleOverOperatorID", L"StockinOperatorID",
    L"StockoutOperatorID", L"ErrorDescription"};

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(kFolder, 2, "sales_service/repair/repair_new.html") {
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_repair_list (RepairID, RepairNO, RepairStatus, ShopID, RcvWarehouseID, FlagID, "
                 " FromType, FromName, FromLogisticID, ToLogisticID, CreateOperatorID, CheckOperatorID, RepairManID, "
                 " HandleOverOperatorID, StockinOperatorID, StockoutOperatorID, ErrorDescription) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kRepairs - 1) +
                     ") SELECT 200001 + i, CONCAT('BXBM', i), MOD(i, 6), 1 + MOD(i, 3), 1 + MOD(i, 2), MOD(i, 4), "
                     " MOD(i, 3), CONCAT('寄件人', i), 1 + MOD(i, 3), 1 + MOD(i, 3), 1 + MOD(i, 3), MOD(i, 4), "
                     " MOD(i, 3), 1, 2, 3, '开机黑屏' FROM n;");
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// The list's statement, read in pages of kPage, with the count its pager took.
htmlayout::ListExportSource Source() {
  std::string select;
  for (const std::wstring& f : kFields) select += (select.empty() ? "" : ", ") + qv::WideToUtf8(f);
  htmlayout::ListExportSource source;
  source.statement = "SELECT " + select + " FROM g_repair_list WHERE RepairID>200000 ORDER BY RepairID";
  source.pageSize = kPage;
  source.rowCount = kRepairs;
  return source;
}

// The list's own thread, as the UI thread is to an export's worker: each page's
// statement runs there on a session of its own (the worker's converters use the
// calling thread's), and the processor time it spends is counted for the client.
class ListThread {
 public:
  ListThread() : thread_([this] { Loop(); }) {}
  ~ListThread() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Run(const std::function<void()>& fn) {
    std::unique_lock<std::mutex> lock(m_);
    task_ = &fn;
    error_ = nullptr;
    cv_.notify_all();
    cv_.wait(lock, [&] { return task_ == nullptr; });
    if (error_) std::rethrow_exception(error_);
  }
  std::chrono::nanoseconds Cpu() const { return std::chrono::nanoseconds(cpu_.load()); }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return quit_ || task_; });
      if (quit_) break;
      const auto cpu0 = qvbench::ThreadCpuClock::now();
      try {
        (*task_)();
      } catch (...) {
        error_ = std::current_exception();
      }
      cpu_ += (qvbench::ThreadCpuClock::now() - cpu0).count();
      task_ = nullptr;
      cv_.notify_all();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  const std::function<void()>* task_ = nullptr;
  std::exception_ptr error_;
  bool quit_ = false;
  std::atomic<long long> cpu_{0};
  std::thread thread_;
};

// One export: every page of the list's statement into one CSV file; `kept` (when
// given) gets the texts written.

bool Export(ListThread& list, const std::filesystem::path& file, const ListExport::CellConverter& converter,
            std::vector<std::vector<ListExport::Cell>>* kept = nullptr) {
  ListExport::WriteError error = ListExport::WriteError::None;
  auto w = ListExport::OpenFileWriter(ListExport::FileKind::Csv, file.wstring(), L"", &error);
  if (!w || w->Header(kFields) != ListExport::WriteError::None) return false;
  const htmlayout::ListExportSource source = Source();
  int rows = 0;
  std::vector<std::string> fields;
  for (const std::wstring& f : kFields) fields.push_back(qv::WideToUtf8(f));
  ListExport::RowCells row(fields);
  htmlayout::ForEachExportRow(source, [&](const db::RowCursor& r) {
    ++rows;
    std::vector<ListExport::Cell>& cells = row.Read(r);
    if (converter)
      for (std::size_t c = 0; c < kFields.size(); ++c) cells[c].text = converter(kFields[c], cells[c].text);
    w->Row(cells);
    if (kept) kept->push_back(cells);
    return true;
  }, [&list](const std::function<void()>& run) { list.Run(run); });
  return rows == kRepairs && w->Commit() == ListExport::WriteError::None;
}

// Reading the same pages alone, each row's cells touched and dropped: what the
// developer's server, MariaDB and the reply cost the export.
bool FetchAlone(long long* cells) {
  int rows = 0;
  htmlayout::ForEachExportRow(Source(), [&](const db::RowCursor& r) {
    ++rows;
    *cells += static_cast<long long>(r.size());
    return true;
  });
  return rows == kRepairs;
}

// The file writer alone: the same texts, already made.
bool WriteAlone(const std::filesystem::path& file, const std::vector<std::vector<ListExport::Cell>>& rows) {
  ListExport::WriteError error = ListExport::WriteError::None;
  auto w = ListExport::OpenFileWriter(ListExport::FileKind::Csv, file.wstring(), L"", &error);
  if (!w || w->Header(kFields) != ListExport::WriteError::None) return false;
  for (const auto& row : rows) w->Row(row);
  return w->Commit() == ListExport::WriteError::None;
}

ListExport::CellConverter RepairNames() {
  // Each export keeps its own maps, as one export of the program does.
  auto lookups = std::make_shared<RepairUtils::RepairExportLookups>();
  return [lookups](const std::wstring& field, const std::wstring& value) {
    return RepairUtils::TransformRepairExportField(field, value, *lookups);
  };
}

// The steady clock's and the calling thread's CPU time of one call.
struct Spent {
  std::chrono::steady_clock::duration wall{};
  qvbench::ThreadCpuClock::duration cpu{};
  template <typename F>
  void Add(F&& f) {
    const auto wall0 = std::chrono::steady_clock::now();
    const auto cpu0 = qvbench::ThreadCpuClock::now();
    f();
    cpu += qvbench::ThreadCpuClock::now() - cpu0;
    wall += std::chrono::steady_clock::now() - wall0;
  }
};

double Ratio(std::chrono::nanoseconds a, std::chrono::nanoseconds b) {
  return b.count() > 0 ? static_cast<double>(a.count()) / static_cast<double>(b.count()) : 0;
}

void BM_Export3000(benchmark::State& state) {
  TheServer();
  const auto dir = BenchFolder("qv_bench_repair_export");
  ListThread list;
  std::vector<std::vector<ListExport::Cell>> written;
  bool ok = Export(list, dir / "qv_bench_repair_names.csv", RepairNames(), &written);
  Spent names, raw, alone, fetch;
  int64_t calls = 0;
  long long cells = 0;
  for (auto _ : state) {
    const auto listCpu = list.Cpu();
    names.Add([&] { ok = Export(list, dir / "qv_bench_repair_names.csv", RepairNames()) && ok; });
    names.cpu += list.Cpu() - listCpu;
    raw.Add([&] { ok = Export(list, dir / "qv_bench_repair_raw.csv", nullptr) && ok; });
    alone.Add([&] { ok = WriteAlone(dir / "qv_bench_repair_alone.csv", written) && ok; });
    fetch.Add([&] { ok = FetchAlone(&cells) && ok; });
    ++calls;
  }
  benchmark::DoNotOptimize(cells);
  qvbench::SetRatioCounters(state, names.wall, raw.wall, calls);
  state.counters["writer_ratio"] = Ratio(names.wall, alone.wall);
  state.counters["writer_cpu_ratio"] = Ratio(names.cpu, alone.cpu);
  // The wall time the reading alone spends waiting is the stand-ins' (and MariaDB's);
  // taken from the export's wall time, what is left is the client's own share.
  const auto wait = fetch.wall - std::chrono::duration_cast<std::chrono::steady_clock::duration>(fetch.cpu);
  state.counters["fetch_ratio"] = Ratio(fetch.wall, alone.wall);
  state.counters["server_wait_ms"] = std::chrono::duration<double, std::milli>(wait).count() / static_cast<double>(calls);
  state.counters["client_ratio"] = Ratio(names.wall - wait, alone.wall);
  std::filesystem::remove_all(dir);
  if (!ok) state.SkipWithError("an export did not write the 3,000 rows");
}
BENCHMARK(BM_Export3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
