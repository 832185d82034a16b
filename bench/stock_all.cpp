// The total stock list on a private MariaDB (scripts/devdb.sh, schema and demo data,
// 2,000 more SKUs in one warehouse) through the developer's server, against the bare
// statements in the same run (time_ratio = own / bare):
//   BM_PageBind2000  取消搜索 in 总库存 with 1,000 rows a page, then 下页: 2,000 SKUs
//                    bound into the list over two pages, with the totals line; bare:
//                    the list statement's two pages and the totals statement with every
//                    cell read. (A page of 2,000 such rows is more than one reply of
//                    the server connection holds, so the list pages at 1,000.)
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "platform/htmlayout/input.h"
#include "stock/stock_all/stock_totals.h"
#include "platform/base/textconv.h"
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSkus = 2000;
constexpr char kFolder[] = QV_BINARY_DIR "/bench-stockall-devdb";

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(kFolder, 1, "Stock/stock_all/stock_all.html") {
    // Folded column names, as in the program's own session.
    session.uppercase_column_names(true);
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_goods_goodslist (GoodsID, ClassID, BrandID, GoodsNO, GoodsName, bFit, bBlockUp) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kSkus - 1) +
                     ") SELECT 910001 + i, 47001, 47001, CONCAT('BMS', i), CONCAT('压测库存', i), 0, 0 FROM n; "
                     "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecWeight, bBlockUp) "
                     "SELECT GoodsID, GoodsID, 'C01', '均码', CONCAT('BMS-', GoodsID), 0.3, 0 FROM g_goods_goodslist "
                     "WHERE GoodsID > 910000; "
                     "INSERT INTO g_stock_spec (SpecID, WarehouseID, Stock, SndCount, OrderCount, AlarmCount, PriceCost) "
                     "SELECT SpecID, 47001, MOD(SpecID, 50), MOD(SpecID, 3), MOD(SpecID, 2), 5, 10 + MOD(SpecID, 7) FROM "
                     "g_goods_goodsspec WHERE SpecID > 910000;");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_PageBind2000(benchmark::State& state) {
  Server& server = TheServer();
  (void)server;
  Clock::duration own{}, ref{};
  int rounds = 0, rows = 0;
  bool ok = true;
  const std::string list = GetCatalogSql("stock_all__stocklist_all");
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      const auto find = [&](const wchar_t* sel) { return w->root().find_first(sel); };
      htmlayout::input::ChooseOption(find(L"#sel_page_size"), json::value(L"1000"));
      qvview::Pump();
      const auto t0 = Clock::now();
      htmlayout::input::Click(find(L"#btn_search_cancel"));
      qvview::Pump();
      rows = static_cast<int>(find(L"#all_goods_list").children_count()) - 2;  // captions and filter row
      htmlayout::input::Click(find(L"#btn_next_page"));
      qvview::Pump();
      rows += static_cast<int>(find(L"#all_goods_list").children_count()) - 2;
      own += Clock::now() - t0;
      ok = ok && rows >= kSkus;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("StockAllWindow", nullptr, nullptr, nullptr);
    const auto r0 = Clock::now();
    qvbench::FetchCells(list + " LIMIT 0,1000");
    qvbench::FetchCells(list + " LIMIT 1000,1000");
    qvbench::FetchCells(stock_all::TotalsSql(0).substr(0, stock_all::TotalsSql(0).size() - 7));
    ref += Clock::now() - r0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  state.counters["rows"] = rows;
  if (!ok) state.SkipWithError(("the page did not hold the 2,000 SKUs: " + std::to_string(rows)).c_str());
}
BENCHMARK(BM_PageBind2000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
