// The stock ledger on a private MariaDB (scripts/devdb.sh, schema and demo data, 500
// more SKUs with ten changes each in the demo period) through the developer's server,
// against the bare procedure call in the same run (time_ratio = own / bare):
//   BM_LedgerPeriod  筛选 in 库存台账 over 2026-10-01..2026-11-30 by SKU: the server's
//                    calculation, the first page bound and the totals; bare: the CALL
//                    of SP_STOCK_HISTORY alone
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/input.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSkus = 500;
constexpr char kFolder[] = QV_BINARY_DIR "/bench-stockledger-devdb";

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(kFolder, 1, "Stock/stock_history/stock_history.html") {
    // Folded column names, as in the program's own session.
    session.uppercase_column_names(true);
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_goods_goodslist (GoodsID, ClassID, GoodsNO, GoodsName, bFit, bBlockUp) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kSkus - 1) +
                     ") SELECT 920001 + i, 48001, CONCAT('BML', i), CONCAT('压测台账', i), 0, 0 FROM n; "
                     "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, bBlockUp) "
                     "SELECT GoodsID, GoodsID, 'C01', '均码', CONCAT('BML-', GoodsID), 0 FROM g_goods_goodslist "
                     "WHERE GoodsID > 920000; "
                     "INSERT INTO g_stock_chglog (SpecID, WarehouseID, CreateTime, CurCost, CurStock, InCount, InPrice, "
                     "InType, OutCount, OutType) WITH RECURSIVE k AS (SELECT 1 AS j UNION ALL SELECT j + 1 FROM k WHERE j < 10) "
                     "SELECT gs.SpecID, 48001, '2026-10-01 08:00:00' + INTERVAL (j * 5) DAY, 10, 10 + j, 1, 10, 1, 0, 0 "
                     "FROM g_goods_goodsspec gs JOIN k WHERE gs.SpecID > 920000;");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_LedgerPeriod(benchmark::State& state) {
  Server& server = TheServer();
  (void)server;
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      namespace in = htmlayout::input;
      in::SetDateValue(w->root().find_first(L"#sta_date_begin"), L"2026-10-01");
      in::SetDateValue(w->root().find_first(L"#sta_date_end"), L"2026-11-30");
      in::SetDateValue(w->root().find_first(L"#sta_time_end"), L"23:59:59");
      in::ChooseOption(w->root().find_first(L"#sel_ware"), json::value(48001));
      qvview::Pump();
      const auto t0 = Clock::now();
      in::Click(w->root().find_first(L"#btn_filter"));
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element l = w->root().find_first(L"#stock_history_list");
      ok = ok && l && l.children_count() > 1;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("StockHistoryWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    ExecuteWithValues(*CreateDbConnection(),
                      "CALL SP_STOCK_HISTORY(@c, @m, '2026-10-01 00:00:00', '2026-11-30 23:59:59', 0, '')");
    ref += Clock::now() - t0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the ledger listed nothing");
}
BENCHMARK(BM_LedgerPeriod)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
