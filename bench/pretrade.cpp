// The pre-order list on a private MariaDB (scripts/devdb.sh, schema and demo data)
// with 10,000 generated pre-orders (status 1), through the developer's server in this
// process: page_bind of the first page of 100 and of 1,000 in the real page (count,
// one page, cells through the transforms, row attributes) against fetching the same
// count and page with the same statements through SOCI alone, and the goods tab of
// one order (pictures off: a plain bind) against its bare statement, in the same run.
// The clock is the calling thread's CPU time: time_ratio = own / bare. Skipped with a
// message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

struct PreTradeServer : qvbench::OrderBenchServer {
  PreTradeServer() : OrderBenchServer(QV_BINARY_DIR "/bench-pretrade-devdb", 1, "trade/pretrade/pretrade.html") {}
};

constexpr char kPreList[] = "trade_pre__tradelist";
constexpr char kPreGoods[] = "trade_pre__trade_goodslist";

void PreFirstPage(benchmark::State& state, int pageSize) {
  PreTradeServer* server = qvbench::SharedServer<PreTradeServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl("trade/pretrade/pretrade.html"));
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", std::to_wstring(pageSize));
  const std::string count = GetCatalogCountSql(kPreList);
  const std::string page = ResolveSql(kPreList) + " LIMIT " + std::to_string(pageSize);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kPreList)}, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(pageSize); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its first page");
}

void BM_PreTradeFirstPage100(benchmark::State& state) { PreFirstPage(state, 100); }
void BM_PreTradeFirstPage1000(benchmark::State& state) { PreFirstPage(state, 1000); }
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_PreTradeFirstPage100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_PreTradeFirstPage1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

// The goods tab of one generated pre-order with pictures off: the window's bind.
void BM_PreTradeGoodsTab(benchmark::State& state) {
  PreTradeServer* server = qvbench::SharedServer<PreTradeServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl("trade/pretrade/pretrade.html"));
  const htmlayout::dom::element goods = doc.root().find_first(L"#goods_list");
  const int tradeId = qvbench::kFirstId + 10;
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::Bind(goods, {json::value(kPreGoods), json::value(tradeId)}, result);
      },
      [&] { cells += qvbench::FetchCells(ResolveSql(kPreGoods), {tradeId}); },
      [&] { ok = ok && goods.select_all(L"tr:not(.header)").size() == 2; });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the goods tab did not show the order's two lines");
}
BENCHMARK(BM_PreTradeGoodsTab)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(50));

}  // namespace
