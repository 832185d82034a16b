// The in-transit list on a private MariaDB (scripts/devdb.sh, schema and demo data)
// with 10,000 generated orders in transit (status 8), through the developer's server
// in this process: page_bind of the first page in the real page (count, one page,
// cells through the transforms, row attributes) against fetching the same count and
// page with the same statements through SOCI alone, in the same run. The clock is the
// calling thread's CPU time: time_ratio = own / bare. The goods gather over the
// same orders' lines is measured the same way. Skipped with a message where no
// MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <memory>
#include <string>

#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

struct OnwayServer : qvbench::OrderBenchServer {
  OnwayServer() : OrderBenchServer(QV_BINARY_DIR "/bench-tradeonway-devdb", 8, "trade/trade_onway/trade_onway.html") {}
};

// Null when the database cannot be started here.
OnwayServer* TheOnwayServer() {
  static std::unique_ptr<OnwayServer> server = []() -> std::unique_ptr<OnwayServer> {
    try {
      return std::make_unique<OnwayServer>();
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return server.get();
}

constexpr char kOnwayList[] = "trade_onway__trade_info";
constexpr int kOnwayPageSize = 30;

void BM_OnwayFirstPage(benchmark::State& state) {
  OnwayServer* server = TheOnwayServer();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", std::to_wstring(kOnwayPageSize));
  const std::string page = ResolveSql(kOnwayList) + " LIMIT " + std::to_string(kOnwayPageSize);
  const std::string count = GetCatalogCountSql(kOnwayList);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kOnwayList)}, result);
        ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kOnwayPageSize);
      },
      [&] {
        for (const std::string* sql : {&count, &page})
          ForEachServerRow(*sql, [&](const soci::row& r) { return cells += static_cast<long long>(r.size()), true; });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its first page");
}
BENCHMARK(BM_OnwayFirstPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// The goods gather over the lines of the same orders: the all-goods tab's first page
// bound with the status as a filter value, against the same statements with the
// status written in.
constexpr char kGatherList[] = "trade_gather__goods_gather_sort";

void BM_GatherFirstPage(benchmark::State& state) {
  OnwayServer* server = TheOnwayServer();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/trade/trade_check/trade_gather.html"));
  const htmlayout::dom::element list = doc.root().find_first(L"#tradegoods_gather");
  list.set_attribute(L"page_size", std::to_wstring(kOnwayPageSize));
  const json::value filter = db::SqlFilter().AddEquals("tt.TradeStatus", "status", 8).ToValue();
  const auto written = [](std::string sql) {
    const std::string marker = "$WHERE$";
    for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker))
      sql.replace(at, marker.size(), " AND tt.TradeStatus=8");
    return sql;
  };
  const std::string page = written(ResolveSql(kGatherList)) + " LIMIT " + std::to_string(kOnwayPageSize);
  const std::string count = written(GetCatalogCountSql(kGatherList));
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kGatherList), filter}, result);
        ok = ok && !list.select_all(L"tr[data-SpecID]").empty();
      },
      [&] {
        for (const std::string* sql : {&count, &page})
          ForEachServerRow(*sql, [&](const soci::row& r) { return cells += static_cast<long long>(r.size()), true; });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the gather did not show its first page");
}
BENCHMARK(BM_GatherFirstPage)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
