// The outsourced-order list on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with 20,000 generated outsourced orders (status 10; half in the generated
// warehouses, half without one, in every outer state), through the developer's
// server in this process: page_bind of a first page of 100 and of 1,000 in the real page (count,
// one page, the outer kind and state named by the row's kind, row attributes) against
// fetching the same count and page with the same statements through SOCI alone, in
// the same run. The clock is the calling thread's CPU time: time_ratio = own / bare.
// Skipped with a message where no MariaDB can be started.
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

constexpr char kOutSendFolder[] = QV_BINARY_DIR "/bench-outsend-devdb";

struct OutSendServer : qvbench::OrderBenchServer {
  OutSendServer() : OrderBenchServer(kOutSendFolder, 10, "trade/trade_outsend/trade_outsend.html") {
    qvbench::Sql(kOutSendFolder,
                 "UPDATE g_trade_tradelist SET OuterTradeStatus = MOD(TradeID, 11) WHERE TradeID >= " +
                     std::to_string(qvbench::kFirstId) +
                     "; INSERT INTO g_trade_tradelist (TradeID, TradeNO, TradeNO2, ShopID, WarehouseID, LogisticID, "
                     "CustomerID, SndTo, Tel, Province, City, Town, Adr, TradeStatus, TradeFrom, TradeType, ChargeType, "
                     "GoodsTotal, RcvTotal, SellSkuCount, TradeTime, PayTime, RegTime, CustomerRemark, "
                     "OuterTradeStatus, OuterTradeNO) "
                     "SELECT TradeID + " + std::to_string(qvbench::kOrders) +
                     ", CONCAT(TradeNO, 'W'), TradeNO2, ShopID, 0, LogisticID, CustomerID, SndTo, Tel, Province, City, "
                     "Town, Adr, 10, TradeFrom, TradeType, ChargeType, GoodsTotal, RcvTotal, SellSkuCount, TradeTime, "
                     "PayTime, RegTime, CustomerRemark, MOD(TradeID, 11), CONCAT('WLB', TradeID) "
                     "FROM g_trade_tradelist WHERE TradeID >= " + std::to_string(qvbench::kFirstId) + ";");
  }
};

constexpr char kOutSendList[] = "trade_outsend__tradelist2";

void BM_OutSendFirstPage(benchmark::State& state) {
  OutSendServer* server = qvbench::SharedServer<OutSendServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  const int kPage = static_cast<int>(state.range(0));
  list.set_attribute(L"page_size", std::to_wstring(kPage));
  const std::string count = GetCatalogCountSql(kOutSendList);
  const std::string page = ResolveSql(kOutSendList) + " LIMIT " + std::to_string(kPage);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kOutSendList)}, result);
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
BENCHMARK(BM_OutSendFirstPage)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_OutSendFirstPage)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
