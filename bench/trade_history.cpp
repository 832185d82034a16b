// The archived orders' list on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with 10,000 generated finished orders moved into the archive tables with their
// goods, logs and extension rows, through the developer's server in this process:
// page_bind of the first page at 100 and 1,000 rows in the real page (count, one page,
// cells through the transforms, row attributes) against fetching the same count and
// page with the same statements through SOCI alone. Same run, the calling thread's CPU
// time: time_ratio = own / bare (goal: at most 3). Skipped with a message where no
// MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

struct HistoryServer : qvbench::OrderBenchServer {
  HistoryServer()
      : OrderBenchServer(QV_BINARY_DIR "/bench-tradehistory-devdb", 11, "trade/trade_history/trade_history.html") {
    const std::string cond = "'`TradeID` >= " + std::to_string(qvbench::kFirstId) + "'";
    for (const char* pair : {"'g_trade_goodslist', 'g_trade_his_goodslist'", "'g_trade_log', 'g_trade_his_log'",
                             "'g_trade_extend', 'g_trade_his_extend'", "'g_trade_tradelist', 'g_trade_his_tradelist'"})
      session << std::string("CALL SP_STANDIN_HIS_MOVE(") + pair + ", " + cond + ", @bm_moved)";
  }
};

constexpr char kAllArchived[] = "trade_history__select_all_trades";

void BM_ArchivedPageBind(benchmark::State& state) {
  HistoryServer* server = qvbench::SharedServer<HistoryServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const int pageSize = static_cast<int>(state.range(0));
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl("trade/trade_history/trade_history.html"));
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", std::to_wstring(pageSize));
  const std::string count = GetCatalogCountSql(kAllArchived);
  const std::string page = ResolveSql(kAllArchived) + " LIMIT " + std::to_string(pageSize);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kAllArchived)}, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(pageSize); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show a full first page");
}
// A first page of 100 rows takes well under a millisecond: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_ArchivedPageBind)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_ArchivedPageBind)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
