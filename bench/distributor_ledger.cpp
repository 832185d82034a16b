// The distributor balance ledger on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with 3,000 generated ledger rows of one distributor in one month, through the
// developer's server in this process: page_bind of a 3,000-row page in the real page
// (count, the page, the increase/decrease cell through its transform, row attributes)
// against fetching the same statements through SOCI alone, in the same run. The clock is
// the calling thread's CPU time: time_ratio = own / bare. Skipped with a message where no
// MariaDB can be started.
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

constexpr char kLedgerFolder[] = QV_BINARY_DIR "/bench-distributor-devdb";
constexpr int kRows = 3000;

struct LedgerServer : qvbench::OrderBenchServer {
  LedgerServer() : OrderBenchServer(kLedgerFolder, 5, "money/distributor/distri_validbalance_chglog.html") {
    qvbench::Sql(kLedgerFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_distri_validbalance_chglog (DistributorID, OperatorID, TargetID, Balance, "
                 " ValidBalance, UnPayTradeFee, Eachfee, IOType, OperationType, Remark, CreateTime) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kRows - 1) +
                     ") SELECT 31102, 1 + MOD(i, 2), IF(MOD(i, 2) = 0, 0, i), 5000 + i, 4000 + i, 1000, 10 + "
                     "MOD(i, 90), "
                     " MOD(i, 2), IF(MOD(i, 2) = 0, 1, 3), IF(MOD(i, 2) = 0, '充值', '订单占用'), "
                     " '2026-12-01 00:00:00' + INTERVAL i * 10 MINUTE FROM n;");
  }
};

constexpr char kLedger[] = "distri_validbalance__chglog";

void BM_DistributorLedgerPage(benchmark::State& state) {
  LedgerServer* server = qvbench::SharedServer<LedgerServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#chg_list");
  list.set_attribute(L"page_size", std::to_wstring(kRows));
  db::SqlFilter f;
  f.Add(" WHERE TRUE  AND clog.CreateTime BETWEEN :start AND :end",
        {{"start", db::SqlValue("2026-12-01 00:00:00")}, {"end", db::SqlValue("2026-12-31 23:59:59")}});
  f.AddEquals("clog.DistributorID", "distributor", db::SqlValue(31102));
  const std::string where =
      " WHERE TRUE  AND clog.CreateTime BETWEEN '2026-12-01 00:00:00' AND '2026-12-31 23:59:59' AND "
      "clog.DistributorID = 31102";
  const std::string count = ReplaceWhereMarker(GetCatalogCountSql(kLedger), where);
  const std::string page = ReplaceWhereMarker(ResolveSql(kLedger), where) + " LIMIT " + std::to_string(kRows);
  const json::value filter = f.ToValue();
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kLedger), filter}, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kRows); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its 3,000 rows");
}
BENCHMARK(BM_DistributorLedgerPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
