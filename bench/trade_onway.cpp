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

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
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

constexpr char kOnwayList[] = "trade_onway__trade_info";
constexpr int kOnwayPageSize = 30;

// page_bind of `args` on the page's list against fetching `count` and `page` bare;
// `shown` tells whether the list showed its first page.
void FirstPageAgainstBare(benchmark::State& state, const std::string& html, const wchar_t* listId,
                          const std::vector<json::value>& args, const std::string& count, const std::string& page,
                          const std::function<bool(const htmlayout::dom::element&)>& shown) {
  htmlayout::Document doc;
  doc.LoadHtml(html);
  const htmlayout::dom::element list = doc.root().find_first(listId);
  list.set_attribute(L"page_size", std::to_wstring(kOnwayPageSize));
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, args, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page})
          cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && shown(list); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its first page");
}

void BM_OnwayFirstPage(benchmark::State& state) {
  OnwayServer* server = qvbench::SharedServer<OnwayServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  FirstPageAgainstBare(state, server->page, L"#trade_list", {json::value(kOnwayList)}, GetCatalogCountSql(kOnwayList),
                       ResolveSql(kOnwayList) + " LIMIT " + std::to_string(kOnwayPageSize),
                       [](const htmlayout::dom::element& list) {
                         return list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kOnwayPageSize);
                       });
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_OnwayFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

// The goods gather over the lines of the same orders: the all-goods tab's first page
// bound with the status as a filter value, against the same statements with the
// status written in.
constexpr char kGatherList[] = "trade_gather__goods_gather_sort";

void BM_GatherFirstPage(benchmark::State& state) {
  OnwayServer* server = qvbench::SharedServer<OnwayServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const auto written = [](std::string sql) {
    const std::string marker = "$WHERE$";
    for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker))
      sql.replace(at, marker.size(), " AND tt.TradeStatus=8");
    return sql;
  };
  const json::value filter = db::SqlFilter().AddEquals("tt.TradeStatus", "status", 8).ToValue();
  FirstPageAgainstBare(
      state, qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/trade/trade_check/trade_gather.html"),
      L"#tradegoods_gather", {json::value(kGatherList), filter}, written(GetCatalogCountSql(kGatherList)),
      written(ResolveSql(kGatherList)) + " LIMIT " + std::to_string(kOnwayPageSize),
      [](const htmlayout::dom::element& list) { return !list.select_all(L"tr[data-SpecID]").empty(); });
}
BENCHMARK(BM_GatherFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(200));

}  // namespace
