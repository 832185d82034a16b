// A list's whole result read again for an export on a private MariaDB (scripts/devdb.sh,
// schema and demo data) through the developer's server: the system log list filtered to
// its latest 1,000, 10,000 or all 100,000 generated rows (eight a second, so its time
// order has ties), ordered by the time (system_log_sort), by the key and by the
// module and the time (no index for it: the keys read first), read page
// after page as the export reads them and every cell taken as text, against one bare
// pass over the same rows in the same run: the same columns and joins read by
// consecutive key ranges of a page each, with no order and nothing skipped
// (time_ratio = export / bare pass; exported_rows: rows an export visited). The
// database is removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "widgets/db_list/list_export_rows.h"

namespace {

constexpr int kPage = 500;
constexpr long long kFirstRec = 7000001;
constexpr int kAll = 100000;  // generated rows, eight a second
constexpr char kModual[] = "导出压测";
constexpr char kStart[] = "2020-01-01 00:00:00";

struct LogServer : qvbench::OrderBenchServer {
  LogServer() : OrderBenchServer(QV_BINARY_DIR "/bench-exportpaging-devdb", 11, "statistic/sta_log_mgr/system_log_detail.html") {
    session << "SET SESSION max_recursive_iterations = 200000";
    session << "INSERT INTO g_sys_systemlog (RecID, CreateTime, Modual, Events, Uid) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(kAll - 1) + ") SELECT " + std::to_string(kFirstRec) + " + i, '" + kStart +
                   "' + INTERVAL (i DIV 8) SECOND, '" + kModual + "', CONCAT('压测导出日志 ', i), 1 + MOD(i, 3) FROM n";
  }
};

// The list's filter for the latest `rows` rows, as a look at the last days takes
// them: their module and time range.
db::SqlValues Filter(int rows) {
  db::SqlFilter g;
  std::string begin;
  {
    soci::session& s = *CreateDbConnection();
    s << "SELECT CAST('" << kStart << "' + INTERVAL " << (kAll - rows) / 8 << " SECOND AS CHAR)", soci::into(begin);
  }
  g.Add(" AND gsl.CreateTime >= :Begin", {{"Begin", db::SqlValue(begin)}});
  g.AddEquals("gsl.modual", "Modual", db::SqlValue(kModual));
  return {db::SqlValue(g.ToValue())};
}

enum class Order { Time, Key, Module };

// The list's statement ordered by the time (its own), by the key, or by the module
// and the time (no index starts with the module: its keys are read first).
htmlayout::ListExportSource Source(Order order, int rows) {
  htmlayout::ListExportSource source;
  std::string sql = ResolveSql("system_log_sort");
  if (order == Order::Key) sql.replace(sql.rfind("ORDER BY"), std::string::npos, "ORDER BY RecID DESC");
  if (order == Order::Module) sql.replace(sql.rfind("ORDER BY"), std::string::npos, "ORDER BY modual, CreateTime DESC");
  source.statement = sql;
  source.values = Filter(rows);
  source.pageSize = kPage;
  source.rowCount = rows;
  return source;
}

long long TakeCells(const db::RowCursor& r) {
  long long bytes = 0;
  for (std::size_t c = 0; c < r.size(); ++c) bytes += static_cast<long long>(db::CellText(r, c).size());
  return bytes;
}

// The export's read: every page, every cell.
int ExportRows(const htmlayout::ListExportSource& source, long long* bytes) {
  int rows = 0;
  htmlayout::ForEachExportRow(source, [&](const db::RowCursor& r) {
    ++rows;
    *bytes += TakeCells(r);
    return true;
  });
  return rows;
}

// The same rows and columns read once by key ranges of a page each.
int BareRows(int rows, long long* bytes) {
  std::string sql = ResolveSql("system_log_sort");
  sql.replace(sql.find("$WHERE$"), 7, "");
  sql = db::StripOrderBy(sql);
  soci::session& s = *CreateDbConnection();
  int read = 0;
  for (long long from = kFirstRec + kAll - rows; from < kFirstRec + kAll; from += kPage) {
    const std::string page = sql + " AND gsl.RecID BETWEEN " + std::to_string(from) + " AND " +
                             std::to_string(from + kPage - 1);
    db::RowCursor c(s, (s.prepare << page));
    while (c.Next()) {
      ++read;
      *bytes += TakeCells(c);
    }
  }
  return read;
}

void ExportAgainstBare(benchmark::State& state, Order order) {
  LogServer* server = qvbench::SharedServer<LogServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const int rows = static_cast<int>(state.range(0));
  const htmlayout::ListExportSource source = Source(order, rows);
  std::chrono::steady_clock::duration own{}, bare{};
  int64_t calls = 0;
  long long ownBytes = 0, bareBytes = 0, exported = 0;
  bool ok = true;
  // Once each untimed: the server's pages are in memory for both sides.
  long long warm = 0;
  ok = ExportRows(source, &warm) == rows && BareRows(rows, &warm) == rows;
  for (auto _ : state) {
    // Each side goes first in every other iteration.
    for (int side = 0; side < 2; ++side) {
      const bool exportNow = (side == 0) == (calls % 2 == 0);
      const auto t0 = std::chrono::steady_clock::now();
      if (exportNow) {
        const int read = ExportRows(source, &ownBytes);
        exported += read;
        ok = read == rows && ok;
        own += std::chrono::steady_clock::now() - t0;
      } else {
        ok = BareRows(rows, &bareBytes) == rows && ok;
        bare += std::chrono::steady_clock::now() - t0;
      }
    }
    ++calls;
  }
  qvbench::SetRatioCounters(state, own, bare, calls);
  state.counters["own_ms"] = std::chrono::duration<double, std::milli>(own).count() / static_cast<double>(calls);
  state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / static_cast<double>(calls);
  // Rows an export visited: the rows themselves, each once, unless paging lost its place.
  state.counters["exported_rows"] = static_cast<double>(exported) / static_cast<double>(calls);
  if (!ok || ownBytes != bareBytes) state.SkipWithError("the export and the bare pass did not read the same rows");
}

// The order lists' view (V_TradeList3, no key of its own) over the server's 10,000
// generated orders (from qvbench::kFirstId), ordered by the order's id, against the
// same rows by id ranges.
constexpr char kOrderColumns[] =
    "SELECT vt3.TradeID, vt3.TradeNO, vt3.TradeStatus, vt3.NickName, vt3.ShopName, vt3.SndTo, vt3.Adr, "
    "vt3.GoodsTotal, vt3.PostageTotal, vt3.TradeType, vt3.TradeFrom, vt3.PayTime, vt3.WarehouseID, vt3.bFreezed "
    "FROM V_TradeList3 vt3 WHERE vt3.TradeStatus=11 AND vt3.TradeID >= 100001";

void BM_ExportOrdersView(benchmark::State& state) {
  LogServer* server = qvbench::SharedServer<LogServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::ListExportSource source;
  // Built from a text the compiler cannot size: GCC 12 reports appending to a string
  // made from the constant as writing past its bounds (a false report).
  static const std::string columns(kOrderColumns);
  source.statement = columns;
  source.statement += " ORDER BY vt3.TradeID DESC";
  source.pageSize = kPage;
  source.rowCount = qvbench::kOrders;
  const auto bareRows = [](long long* bytes) {
    soci::session& s = *CreateDbConnection();
    int read = 0;
    for (long long from = qvbench::kFirstId; from < qvbench::kFirstId + qvbench::kOrders; from += kPage) {
      db::RowCursor c(s, (s.prepare << qvbench::Joined(columns, " AND vt3.TradeID BETWEEN ", std::to_string(from),
                                                             " AND ", std::to_string(from + kPage - 1))));
      while (c.Next()) {
        ++read;
        *bytes += TakeCells(c);
      }
    }
    return read;
  };
  long long warm = 0, ownBytes = 0, bareBytes = 0, exported = 0;
  bool ok = ExportRows(source, &warm) == qvbench::kOrders && bareRows(&warm) == qvbench::kOrders;
  std::chrono::steady_clock::duration own{}, bare{};
  int64_t calls = 0;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const auto t0 = std::chrono::steady_clock::now();
      if ((side == 0) == (calls % 2 == 0)) {
        const int read = ExportRows(source, &ownBytes);
        exported += read;
        ok = read == qvbench::kOrders && ok;
        own += std::chrono::steady_clock::now() - t0;
      } else {
        ok = bareRows(&bareBytes) == qvbench::kOrders && ok;
        bare += std::chrono::steady_clock::now() - t0;
      }
    }
    ++calls;
  }
  qvbench::SetRatioCounters(state, own, bare, calls);
  state.counters["exported_rows"] = static_cast<double>(exported) / static_cast<double>(calls);
  if (!ok || ownBytes != bareBytes) state.SkipWithError("the export and the bare pass did not read the same rows");
}

void BM_ExportByTime(benchmark::State& state) { ExportAgainstBare(state, Order::Time); }
void BM_ExportByKey(benchmark::State& state) { ExportAgainstBare(state, Order::Key); }
void BM_ExportByModuleKeysFirst(benchmark::State& state) { ExportAgainstBare(state, Order::Module); }

// The first case is the smoke pass's: its shortest.
BENCHMARK(BM_ExportByTime)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(2));
BENCHMARK(BM_ExportByTime)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));
BENCHMARK(BM_ExportByTime)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(4));
BENCHMARK(BM_ExportByKey)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));
BENCHMARK(BM_ExportByKey)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(4));
BENCHMARK(BM_ExportByModuleKeysFirst)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));
BENCHMARK(BM_ExportByModuleKeysFirst)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(4));
BENCHMARK(BM_ExportOrdersView)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(6));

}  // namespace
