// The shipped-package analysis grouped by logistics company and shop over 10,000
// generated shipped orders (bench/order_bench_server.h) on a private MariaDB, through the
// developer's server in this process: the list's xbind of the composed statement with its
// bound filter in the real page, its columns built before and the total row after, as the
// window's query after its first, against fetching the same statement with the same
// values through SOCI alone, in the same run. The clock is the calling thread's CPU time:
// time_ratio = own / bare. Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/sql/sql_filter.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "statistics/common/analysis.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kFolder[] = QV_BINARY_DIR "/bench-statistics-analysis-devdb";

struct AnalysisServer : qvbench::OrderBenchServer {
  AnalysisServer() : OrderBenchServer(kFolder, 11, "statistic/sta_advance/sta_package.html") {}
};

void BM_PackageAnalysisByTwoTiles(benchmark::State& state) {
  AnalysisServer* server = qvbench::SharedServer<AnalysisServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  const htmlayout::dom::element header = doc.root().find_first(L"#trade_list > tr.header");
  const htmlayout::dom::element templ = doc.root().find_first(L"table.temp > tr");

  sta_analysis::FilterInput in;
  in.send = {GetDateText(-45), L"", GetDateText(0), L"23:59:59"};
  in.shops = {1, 2, 3};
  const std::vector<std::string> groups{"LogisticID", "ShopID"}, measures{"Num", "AllTotal", "SellSkuCount"};
  const auto st = std::get<sta_analysis::Statement>(
      sta_analysis::Compose(sta_analysis::Form::Package, groups, measures, in));
  const std::string bare = ReplaceWhereMarker(st.sql, st.filter.text());
  db::SqlValues values;
  for (const auto& [name, v] : st.filter.values()) values.push_back(v);

  const htmlayout::dom::element groupArea = doc.root().find_first(L"#field_group");
  const htmlayout::dom::element dataArea = doc.root().find_first(L"#field_data");
  // as the window's query: its columns built from the chosen tiles, the bind, the total
  sta_analysis::BindArgs args;
  auto query = [&] {
    sta_analysis::BuildColumns(doc, header, templ, groups, measures, groupArea, dataArea);
    json::value result;
    htmlayout::db_list_behavior::XBind(list, args.For(sta_analysis::Form::Package, st), result);
    sta_analysis::AppendTotalRow(list, templ, groups.size(), groups.size() + measures.size());
  };
  // The window's page is opened once and queried again and again: its first query (a
  // new list's first bind) is part of the opening, outside both clocks.
  query();
  doc.DoPostedEvents();
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1, query, [&] { cells += qvbench::FetchCells(bare, values); },
      [&] { ok = ok && list.children_count() > 2; });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list showed no row");
}
// One query takes about a millisecond of this thread: it runs for enough rounds that
// its ratio holds from one run to the next.
BENCHMARK(BM_PackageAnalysisByTwoTiles)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
