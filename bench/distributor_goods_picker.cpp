// Opening the distributor goods picker (选择货品 of 新建分销订单) for the demo distributor
// 31101 on a private MariaDB (scripts/devdb.sh, schema and demo data) through the
// developer's server in this process: the page loaded and its first page of the
// distributor's SKUs bound (count and page), against fetching the same two statements
// through the same session alone, in the same run. The clock is the calling thread's CPU
// time: time_ratio = own / bare. The picker is closed outside the timed part.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "services/goods_utils/picker_params.h"

namespace {

constexpr int kDistributor = 31101;
constexpr char kGoods[] = "distri_spec_select_all";

struct PickerServer : qvbench::OrderBenchServer {
  PickerServer()
      : OrderBenchServer(QV_BINARY_DIR "/bench-distributor-picker-devdb", 2,
                         "money/distributor/distri_newtrade_addgoods.html") {
    session.uppercase_column_names(true);
  }
  qvbench::WindowBench windows;
};

void BM_DistributorGoodsPickerOpen(benchmark::State& state) {
  PickerServer* server = qvbench::SharedServer<PickerServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  std::vector<int> picked;
  DistriSpecPickParams params;
  params.SpecVector = &picked;
  params.DistributorID = kDistributor;
  const std::string where =
      " WHERE gs.bBlockup=0 AND g.bBlockup=0 AND ds.DistributorID = " + std::to_string(kDistributor);
  const std::string count = ReplaceWhereMarker(GetCatalogCountSql(kGoods), where);
  const std::string page = ReplaceWhereMarker(ResolveSql(kGoods), where) + " LIMIT 30";
  CBaseWindow* w = nullptr;
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        w = OpenWindowByName(nullptr, "bench_distributor_picker", "DistributorNewTradeAddGoods", &params, false,
                             nullptr);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql);
      },
      [&] {
        ok = ok && w && !w->root().select_all(L"#goods_list tr[rec_id]").empty();
        if (w) win::DestroyWindow(w->hwnd());
        w = nullptr;
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the picker did not list the distributor's SKUs");
}
BENCHMARK(BM_DistributorGoodsPickerOpen)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
