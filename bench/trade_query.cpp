// The order query on a private MariaDB (scripts/devdb.sh, schema and demo data) with
// 10,000 generated orders, through the developer's server in this process:
// (a) page_bind of the first page at 100 and 1,000 rows in the real page (count, one
// page, cells through the transforms, row attributes) against fetching the same count
// and page with the same statements through SOCI alone; (b) the eleven detail tabs of
// one order bound in turn against the eleven bare statements. Same run, the calling
// thread's CPU time: time_ratio = own / bare (goal: at most 3). Skipped with a message
// where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_info/db_info.h"
#include "widgets/db_list/db_list.h"

namespace {

struct QueryServer : qvbench::OrderBenchServer {
  QueryServer() : OrderBenchServer(QV_BINARY_DIR "/bench-tradequery-devdb", 5, "trade/trade_query/trade_query.html") {}
};

constexpr char kAllTrades[] = "trade_query__select_all_trades";

void BM_QueryPageBind(benchmark::State& state) {
  QueryServer* server = qvbench::SharedServer<QueryServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const int pageSize = static_cast<int>(state.range(0));
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl("trade/trade_query/trade_query.html"));
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", std::to_wstring(pageSize));
  const std::string count = GetCatalogCountSql(kAllTrades);
  const std::string page = ResolveSql(kAllTrades) + " LIMIT " + std::to_string(pageSize);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kAllTrades)}, result);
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
BENCHMARK(BM_QueryPageBind)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_QueryPageBind)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

void BM_QueryDetailTabs(benchmark::State& state) {
  QueryServer* server = qvbench::SharedServer<QueryServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  // The demo order with every tab filled.
  const int tradeId = 15110;
  const std::pair<const wchar_t*, const char*> kTabs[] = {
      {L"#tradegoods_list", "trade_query__select_trade_goods"},
      {L"#tradeinfo", "trade_chk__get_part_tradeinfo_by_tradeid"},
      {L"#tab_goods_stock", "trade_query__trade_goods_stock"},
      {L"#trade_paylist", "trade_chk__trade_pay"},
      {L"#trade_sellbacklist", "sellback__all_by_tradeid"},
      {L"#trade_servicescase", "servicescase_get_all_by_tradeid"},
      {L"#trade_notelist", "trade_chk__trade_note"},
      {L"#trade_loglist", "trade_chk__trade_log"},
      {L"#tb_drawback_list", "trade_query_drawback_history"},
      {L"#trade_logisticinfo_list", "logistic_way_info"},
      {L"#trade_morecorder", "trade_chk_trade_moreorder"},
  };
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl("trade/trade_query/trade_query.html"));
  std::vector<htmlayout::dom::element> views;
  for (const auto& tab : kTabs) views.push_back(doc.root().find_first(tab.first));
  long long cells = 0;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        for (std::size_t i = 0; i < views.size(); ++i) {
          json::value result;
          const std::vector<json::value> args{json::value(kTabs[i].second), json::value(tradeId)};
          // The details form is a db-info element, the others lists.
          if (i == 1)
            htmlayout::db_info_behavior::Bind(views[i], args, result);
          else
            htmlayout::db_list_behavior::Bind(views[i], args, result);
        }
      },
      [&] {
        for (const auto& tab : kTabs) cells += qvbench::FetchCells(ResolveSql(tab.second), {tradeId});
      });
  benchmark::DoNotOptimize(cells);
  if (views[0].select_all(L"tr:not(.header)").empty()) state.SkipWithError("the goods tab showed no row");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_QueryDetailTabs)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
