// Opening the distributor editor (编辑分销商目录) on the demo distributor 31101 on a private
// MariaDB (scripts/devdb.sh, schema and demo data) through the developer's server in this
// process: the page loaded, its five lists filled by their own statements and the
// record bound with its three check lists ticked, against fetching the same six
// statements through the same session alone, in the same run. The clock is the calling
// thread's CPU time: time_ratio = own / bare. The window is closed outside the timed part.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"

namespace {

constexpr int kDistributor = 31101;

struct EditorServer : qvbench::OrderBenchServer {
  EditorServer()
      : OrderBenchServer(QV_BINARY_DIR "/bench-distributor-detail-devdb", 2,
                         "money/distributor/distributor_detail.html") {
    session.uppercase_column_names(true);
  }
  qvbench::WindowBench windows;
};

void BM_DistributorEditorOpen(benchmark::State& state) {
  EditorServer* server = qvbench::SharedServer<EditorServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  int id = kDistributor;
  CBaseWindow* w = nullptr;
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] { w = OpenWindowByName(nullptr, "bench_distributor_editor", "DistributorDetailWindow", &id, false, nullptr); },
      [&] {
        // The page's five lists, then the record.
        for (const char* key : {"cfg_distribute_rank_all", "common__get_userlist_all", "common__get_account",
                                "common__get_shopname", "common__get_account"})
          cells += qvbench::FetchCells(ResolveSql(key));
        cells += qvbench::FetchCells(ResolveSql("sta_distri_get_distributor_info"), {db::SqlValue(kDistributor)});
      },
      [&] {
        ok = ok && w && w->root().find_first(L"[field='DistributorName']") &&
             !w->root().find_first(L"#sel_shop > caption").text().empty();
        if (w) win::DestroyWindow(w->hwnd());
        w = nullptr;
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the editor did not show distributor 31101 with its shops");
}
BENCHMARK(BM_DistributorEditorOpen)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
