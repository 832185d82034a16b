// The print centre's order list on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with 10,000 generated orders awaiting printing (status 5), through the
// developer's server in this process: page_bind at page size 3,000 and the next pages
// to the last, in the real page, against fetching the same count and pages with the
// same statements through SOCI alone, in the same run. The clock is the calling
// thread's CPU time (the client's; the server's threads are not counted):
// time_ratio = own / bare. Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/transforms.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "widgets/db_list/db_list.h"

namespace {

using qvbench::FetchCells;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-tradeprint-devdb", 5, "trade/trade_print/trade_print.html") {}
};


constexpr char kList[] = "trade_print__all_trades";
constexpr int kPageSize = 3000;

void BM_PageBindToTheLastPage(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#trade_list");
  list.set_attribute(L"page_size", std::to_wstring(kPageSize));
  const std::string sql = ResolveSql(kList);
  // the record's own count statement, or the count the list makes of the statement
  const char* own = GetCatalogCountSql(kList);
  const std::string count = own && *own ? std::string(own) : "SELECT COUNT(*) FROM (" + sql + ") t";
  long long total = 0;
  ForEachServerRow(count, [&](const soci::row& r) {
    total = std::stoll(db::CellText(r, 0));
    return false;
  });
  const int pages = static_cast<int>((total + kPageSize - 1) / kPageSize);
  bool ok = pages > 0;
  long long cells = 0;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kList)}, result);
        for (int p = 1; p < pages; ++p) {
          json::value r;
          list.xcall("next_page", {}, &r);
        }
        ok = ok && !list.select_all(L"tr[rec_id]").empty();
      },
      [&] {
        cells += FetchCells(count);
        for (int p = 0; p < pages; ++p)
          cells += FetchCells(sql + " LIMIT " + std::to_string(p * kPageSize) + ", " + std::to_string(kPageSize));
      });
  benchmark::DoNotOptimize(cells);
  state.counters["rows"] = static_cast<double>(total);
  state.counters["pages"] = pages;
  if (!ok) state.SkipWithError("the list was not filled");
}
BENCHMARK(BM_PageBindToTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
