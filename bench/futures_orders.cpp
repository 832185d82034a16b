// The futures order desk on a private MariaDB (scripts/devdb.sh, schema and demo data)
// with 20,000 generated futures orders (status 10 in the futures warehouse, half
// waiting for verification, half for shipping), through the developer's server in
// this process: page_bind of a first page of 100 and of 1,000 in the real page, and one detail
// tab switch (the goods of one order bound into their list), each against fetching the
// same rows with the same statements through SOCI alone, in the same run. The clock
// is the calling thread's CPU time: time_ratio = own / bare. Skipped with a message
// where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kFuturesFolder[] = QV_BINARY_DIR "/bench-futures-devdb";
constexpr char kFuturesList[] = "trade_qh_order_query";
constexpr char kFuturesGoods[] = "trade_qh_order_trade_goods";

struct FuturesServer : qvbench::OrderBenchServer {
  FuturesServer() : OrderBenchServer(kFuturesFolder, 10, "trade/trade_qh/trade_qh_order.html") {
    qvbench::Sql(kFuturesFolder, "UPDATE g_trade_tradelist SET WarehouseID = 75001, OuterTradeStatus = 2 * MOD(TradeID, 2), "
                                 "ChkTime = NOW() - INTERVAL MOD(TradeID, 500) MINUTE WHERE TradeID >= " +
                                     std::to_string(qvbench::kFirstId) + ";");
  }
};

// The bare side runs the statements with an empty filter.
std::string WithoutFilter(std::string sql) {
  const std::string marker = "$WHERE$";
  for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker)) sql.erase(at, marker.size());
  return sql;
}

FuturesServer* Server(benchmark::State& state) {
  FuturesServer* server = qvbench::SharedServer<FuturesServer>();
  if (!server) state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  return server;
}

void BM_FuturesFirstPage(benchmark::State& state) {
  FuturesServer* server = Server(state);
  if (!server) return;
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  const int kPage = static_cast<int>(state.range(0));
  list.set_attribute(L"page_size", std::to_wstring(kPage));
  const std::string count = WithoutFilter(GetCatalogCountSql(kFuturesList));
  const std::string page = WithoutFilter(ResolveSql(kFuturesList)) + " LIMIT " + std::to_string(kPage);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kFuturesList), db::SqlFilter().ToValue()}, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its first page");
}
// A first page of 100 rows takes well under a millisecond: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_FuturesFirstPage)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_FuturesFirstPage)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_FuturesDetailTabSwitch(benchmark::State& state) {
  FuturesServer* server = Server(state);
  if (!server) return;
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element goods = doc.root().find_first(L"#tradegoods_list");
  const int tradeId = qvbench::kFirstId + 7;
  const std::string sql = ResolveSql(kFuturesGoods);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 20,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::Bind(goods, {json::value(kFuturesGoods), json::value(tradeId)}, result);
      },
      [&] { cells += qvbench::FetchCells(sql, {tradeId}); },
      [&] { ok = ok && goods.select_all(L"tr:not(.header)").size() == 2u; });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the goods tab did not show the order's two lines");
}
BENCHMARK(BM_FuturesDetailTabSwitch)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
