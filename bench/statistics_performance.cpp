// The scanner performance report per day of sending on a private MariaDB with 10,000
// generated shipped orders (bench/order_bench_server.h), through the developer's server
// in this process: page_bind of the first page in the real page, the filter as the
// window builds it (period and places bound), against fetching the same count and page
// statements with the same values through SOCI alone, in the same run. The clock is the
// calling thread's CPU time: time_ratio = own / bare. Skipped with a message where no
// MariaDB can be started.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "statistics/common/performance.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kFolder[] = QV_BINARY_DIR "/bench-statistics-performance-devdb";
constexpr int kPage = 30;

struct PerformanceServer : qvbench::OrderBenchServer {
  PerformanceServer() : OrderBenchServer(kFolder, 11, "statistic/sta_performance/scanner_performance.html") {}
};

void BM_ScannerPerformancePerDayFirstPage(benchmark::State& state) {
  PerformanceServer* server = qvbench::SharedServer<PerformanceServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#tab_scanner_performance");
  list.set_attribute(L"page_size", std::to_wstring(kPage));

  sta_perf::FilterInput in;
  in.dateBegin = GetDateText(-45);
  in.dateEnd = GetDateText(0);
  in.timeBegin = L"00:00:00";
  in.timeEnd = L"23:59:59";
  in.kind = 3;
  in.perDay = true;
  in.shops = {1, 2, 3};
  in.warehouses = {1, 2};
  const sta_perf::Query q = std::get<sta_perf::Query>(sta_perf::FilterQuery(sta_perf::Scanner(), in));
  const std::string sql = ReplaceWhereMarker(ResolveSql(q.key), q.filter.text());
  const std::string count = "SELECT COUNT(*) FROM (" + sql + ") _c";
  const std::string page = sql + " LIMIT " + std::to_string(kPage);
  db::SqlValues values;
  for (const auto& [name, v] : q.filter.values()) values.push_back(v);

  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(q.key), q.filter.ToValue()}, result);
      },
      [&] {
        for (const std::string* s : {&count, &page}) cells += qvbench::FetchCells(*s, values);
      },
      [&] { ok = ok && !list.select_all(L"tr[rec_id]").empty(); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list showed no row");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_ScannerPerformancePerDayFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
