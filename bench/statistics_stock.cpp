// The stock-in ledger on a private MariaDB (bench/order_bench_server.h) with 20,000
// generated stock-in lines of 400 documents created and checked today, through the
// developer's server in this process: page_bind of the first page (1,000 lines) in the
// real page with the ledger's default filter (both periods bound) against fetching the
// same count and page statements with the same values through SOCI alone, in the same
// run. The clock is the calling thread's CPU time: time_ratio = own / bare. Skipped with
// a message where no MariaDB can be started.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kFolder[] = QV_BINARY_DIR "/bench-statistics-stock-devdb";
constexpr int kPage = 1000;

struct StockServer : qvbench::OrderBenchServer {
  StockServer() : OrderBenchServer(kFolder, 11, "statistic/sta_stock/stock_in_detail.html") {
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_stock_stockin (StockinID, StockinNO, WarehouseID, OperationType, ProviderID, "
                 " CreateTime, ChkTime, Status, OperatorID) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                 "SELECT 900001 + i, CONCAT('BMRK', i), 1 + MOD(i, 2), MOD(i, 8), 1 + MOD(i, 3), "
                 " CONCAT(CURDATE(), ' 08:00:00'), CONCAT(CURDATE(), ' 09:00:00'), 1, 1 FROM n; "
                 "INSERT INTO g_stock_stockindetail (StockinID, SpecID, GoodsCount, Price) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 19999) "
                 "SELECT 900001 + i DIV 50, 1 + MOD(i, 50), 1 + MOD(i, 7), 10.5 FROM n;");
  }
};

void BM_StockInLedgerFirstPage(benchmark::State& state) {
  StockServer* server = qvbench::SharedServer<StockServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#stock_in_detail_list");
  list.set_attribute(L"page_size", std::to_wstring(kPage));

  // The ledger's first fill: both periods today, bound.
  const std::string today = qv::WideToUtf8(GetDateText(0));
  db::SqlFilter f;
  f.Add(" AND sin.CHKTime BETWEEN :sta_chk_begin AND :sta_chk_end",
        {{"sta_chk_begin", db::SqlValue(today + " 00:00:00")},
         {"sta_chk_end", db::SqlValue(today + " 23:59:59")}});
  f.Add(" AND sin.CreateTime BETWEEN :sta_create_begin AND :sta_create_end",
        {{"sta_create_begin", db::SqlValue(today + " 00:00:00")},
         {"sta_create_end", db::SqlValue(today + " 23:59:59")}});
  const char* key = "sta_stock_in__detail";
  const std::string sql = ReplaceWhereMarker(ResolveSql(key), f.text());
  const std::string count = "SELECT COUNT(*) FROM (" + sql + ") _c";
  const std::string page = sql + " LIMIT " + std::to_string(kPage);
  db::SqlValues values;
  for (const auto& [name, v] : f.values()) values.push_back(v);

  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(key), f.ToValue()}, result);
      },
      [&] {
        for (const std::string* s : {&count, &page}) cells += qvbench::FetchCells(*s, values);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its first 1,000 lines");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_StockInLedgerFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(40));

}  // namespace
