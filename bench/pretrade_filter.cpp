// The pre-order list's filter panel on a private MariaDB (scripts/devdb.sh, schema and
// demo data) with 10,000 generated pre-orders, through the developer's server in this
// process: two goods conditions ("并且") and two warehouses of lacking stock - the
// goods and stock look-ups, the bound id rows into the session table and the first
// page of SP_TRADE_PRE_QUERY in the real list - against running the same look-ups and
// the procedure's page through SOCI alone, in the same run. time_ratio = own / bare
// (wall clock: the server's work is most of either side). Skipped with a message
// where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "orders/pretrade/pretrade_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

struct PreFilterServer : qvbench::OrderBenchServer {
  PreFilterServer()
      : OrderBenchServer(QV_BINARY_DIR "/bench-pretrade-filter-devdb", 1, "trade/pretrade/pretrade.html") {}
};

void BM_PreTradePanelTwoGoodsTwoLackingWarehouses(benchmark::State& state) {
  PreFilterServer* server = qvbench::SharedServer<PreFilterServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", L"100");
  // The generated orders hold SKUs n and n+1: 5 and 6 together on every sixtieth.
  GoodsConditionSet goods;
  goods.rows[5] = GoodsConditionRow{1, 1};
  goods.rows[6] = GoodsConditionRow{1, 1};
  const std::vector<int> lack = {1, 2};
  const std::wstring query = QueryParamItem(L"havefiltercod", L"0");
  const std::string goodsSql = BuildGoodsConditionQuery(goods, GoodsConditionDesk::PreOrders).sql;
  const std::string lackSql = ResolveSql("trade_pre__trades_lack_stock");
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        pretrade::FillQueryOrderIds(goods, lack, {});
        json::value result;
        htmlayout::db_list_behavior::NewPageBind(list, {json::value("trade_pre__sort2"), json::value(query)}, result);
        ok = ok && !result.is_map();
      },
      [&] {
        cells += qvbench::FetchCells(goodsSql);
        for (int w : lack) cells += qvbench::FetchCells(lackSql, {w});
        ExecuteSql("SET @sys_page_no=0, @sys_page_size=100");
        cells += qvbench::FetchCells("CALL SP_TRADE_PRE_QUERY(:query)", {qv::WideToUtf8(query)});
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show the filtered page");
}
BENCHMARK(BM_PreTradePanelTwoGoodsTwoLackingWarehouses)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
