// The customs order list on a private MariaDB (scripts/devdb.sh, schema and demo data)
// with 10,000 generated customs orders (status 10 in the cross-border warehouse 83001,
// in every customs state, every third bound to a consumer), through the developer's
// server in this process: page_bind of a first page of 100 and of 1,000 in the real page (count,
// one page, the customs state, site and consumer cells through their transforms, row
// attributes), and one order's goods tab with its filings, each against fetching the
// same statements through SOCI alone, in the same run. The clock is the calling
// thread's CPU time: time_ratio = own / bare. Skipped with a message where no MariaDB
// can be started.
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

constexpr char kCustomsFolder[] = QV_BINARY_DIR "/bench-customs-devdb";

struct CustomsServer : qvbench::OrderBenchServer {
  CustomsServer() : OrderBenchServer(kCustomsFolder, 10, "trade/trade_hg/trade_hg_order.html") {
    qvbench::Sql(
        kCustomsFolder,
        "UPDATE g_trade_tradelist SET WarehouseID = 83001, ShopID = 83001 + MOD(TradeID, 2), "
        "OuterTradeStatus = MOD(TradeID, 11), OuterTradeNO = CONCAT('HG', TradeID), ChkTime = NOW() - "
        "INTERVAL MOD(TradeID, 500) MINUTE, bOperating = IF(MOD(TradeID, 3) = 0, 82001, 0) WHERE TradeID "
        ">= " +
            std::to_string(qvbench::kFirstId) + ";");
  }
};

constexpr char kCustomsList[] = "trade_hg_order_query";
constexpr char kCustomsGoods[] = "trade_hg_order_trade_goods";

void BM_CustomsOrdersFirstPage(benchmark::State& state) {
  CustomsServer* server = qvbench::SharedServer<CustomsServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  const int kPage = static_cast<int>(state.range(0));
  list.set_attribute(L"page_size", std::to_wstring(kPage));
  const std::string count = ReplaceWhereMarker(GetCatalogCountSql(kCustomsList), "");
  const std::string page =
      ReplaceWhereMarker(ResolveSql(kCustomsList), "") + " LIMIT " + std::to_string(kPage);
  const json::value noFilter = db::SqlFilter().ToValue();
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kCustomsList), noFilter}, result);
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
BENCHMARK(BM_CustomsOrdersFirstPage)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_CustomsOrdersFirstPage)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_CustomsOrderGoodsTab(benchmark::State& state) {
  CustomsServer* server = qvbench::SharedServer<CustomsServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element goods = doc.root().find_first(L"#tradegoods_list");
  const int tradeId = qvbench::kFirstId + 7;
  const std::string sql = ResolveSql(kCustomsGoods);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::Bind(goods, {json::value(kCustomsGoods), json::value(tradeId)}, result);
      },
      [&] { cells += qvbench::FetchCells(sql, {db::SqlValue(tradeId)}); },
      [&] { ok = ok && goods.select_all(L"tr:not(.header)").size() == 2u; });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the goods tab did not show the order's two lines");
}
BENCHMARK(BM_CustomsOrderGoodsTab)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(50));

}  // namespace
