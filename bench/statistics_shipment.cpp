// The shipment ledger on a private MariaDB (scripts/devdb.sh, schema and demo data) with
// 10,000 generated shipped orders, through the developer's server in this process: the
// first page (1,000 orders) of the last 40 days' shipments as the window fills it (the
// filter bar's bound filter, page_bind in the real page with its transforms and count,
// then the totals line) against the bare list, count and totals statements with the
// same values fetched through SOCI alone, in the same run. The clock is the calling
// thread's CPU time: time_ratio = own / bare. Skipped with a message where no MariaDB
// can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/shipment.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kShipmentFolder[] = QV_BINARY_DIR "/bench-statistics-shipment-devdb";
constexpr int kPage = 1000;

struct ShipmentServer : qvbench::OrderBenchServer {
  ShipmentServer() : OrderBenchServer(kShipmentFolder, 11, "statistic/sta_send/goods_send_detail.html") {}
};

std::string Bare(const char* key, const std::string& where) {
  return ReplaceWhereMarker(ResolveSql(key), where);
}

void BM_ShipmentLedgerFirstPage(benchmark::State& state) {
  ShipmentServer* server = qvbench::SharedServer<ShipmentServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#list");
  list.set_attribute(L"page_size", std::to_wstring(kPage));
  sta_ship::ShipmentBar bar;
  bar.begin = qv::WideToUtf8(GetDateText(-40)) + " 00:00:00";
  bar.end = qv::WideToUtf8(GetDateText(0)) + " 23:59:59";
  const db::SqlFilter filter = sta_ship::ShipmentFilter(bar, {"t.SndTime", "t.WeightTime", "t.PayTime"}, {});
  const std::string where = " AND t.SndTime BETWEEN :b AND :e";
  const db::SqlValues range{*bar.begin, *bar.end};
  const std::string listSql = Bare("sta_send__senddetail_condition", where) + " LIMIT " + std::to_string(kPage);
  const std::string countSql =
      ReplaceWhereMarker(FindCatalogRecord("sta_send__senddetail_condition")->CountSql, where);
  const std::string totalsSql = Bare("sta_send__bottom", where);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value("sta_send__senddetail_condition"), filter.ToValue()},
                                              result);
        cells += static_cast<long long>(sta_totals::ReadTotalsRow("sta_send__bottom", filter).size());
      },
      [&] {
        cells += qvbench::FetchCells(countSql, range);
        cells += qvbench::FetchCells(listSql, range);
        cells += qvbench::FetchCells(totalsSql, range);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its first 1,000 orders");
}
BENCHMARK(BM_ShipmentLedgerFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
