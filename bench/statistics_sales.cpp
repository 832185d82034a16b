// The sales detail ledger on a private MariaDB (scripts/devdb.sh, schema and demo data)
// with 10,000 generated shipped orders of two lines each, through the developer's server
// in this process: the first page (1,000 lines) of the last 40 days' shipments as the
// window fills it (SET, new_page_bind of the procedure in the real page with its
// transforms, then the totals line) against the bare SET, CALL and totals fetched through
// SOCI alone, in the same run. The clock is the calling thread's CPU time:
// time_ratio = own / bare. Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "app/base/query_params.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kSalesFolder[] = QV_BINARY_DIR "/bench-statistics-sales-devdb";
constexpr int kPage = 1000;
constexpr char kTotals[] =
    "SELECT CAST(IFNULL(@selldetail_totalcount, 0)AS DECIMAL(19,4)), CAST(IFNULL(@selldetail_totalmoney, "
    "0)AS DECIMAL(19,4)), CAST(@selldetail_totalcost AS DECIMAL(19,4)), CAST(@selldetail_totalprofit AS "
    "DECIMAL(19,4))";

struct SalesServer : qvbench::OrderBenchServer {
  SalesServer() : OrderBenchServer(kSalesFolder, 11, "statistic/sta_sell/sell_detail.html") {}
};

void BM_SellDetailFirstPage(benchmark::State& state) {
  SalesServer* server = qvbench::SharedServer<SalesServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_sell_detail_list");
  list.set_attribute(L"page_size", std::to_wstring(kPage));
  const std::wstring query = QueryParamItem(L"time_type", L"4") + L";" +
                             QueryParamItem(L"date_begin", GetDateText(-40)) + L";" +
                             QueryParamItem(L"date_end", GetDateText(0));
  const std::string queryUtf8 = qv::WideToUtf8(query);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        ExecuteSql("SET @sta_sell_bzero_calcprofit=:bZeroCalcProfit", {db::SqlValue(0)});
        json::value result;
        htmlayout::db_list_behavior::NewPageBind(
            list, {json::value("sta_sell_detail_fiter"), json::value(query)}, result);
        cells += qvbench::FetchCells(kTotals);
      },
      [&] {
        ExecuteSql("SET @sta_sell_bzero_calcprofit=:bZeroCalcProfit", {db::SqlValue(0)});
        ExecuteSql("SET @sys_page_no=0, @sys_page_size=" + std::to_string(kPage));
        cells += qvbench::FetchCells("CALL SP_SALES_DETAIL_QUERY(:query)", {queryUtf8});
        cells += qvbench::FetchCells(kTotals);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its first 1,000 lines");
}
BENCHMARK(BM_SellDetailFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
