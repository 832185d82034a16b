// The arrival review desk on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Page1000   a page of 1,000 arrivals awaiting review bound through the bound
//                 filter; bare: the list statement fetched with the same clause
//   BM_RowClick   a row click (lines, log and notes bound); bare: the three statements
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/purchase_desk_bench.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"

namespace {

using Clock = std::chrono::steady_clock;
// Also the page size chosen in BM_Page1000, so one page can hold all generated arrivals; the LIMIT
// in BareList has to follow if this changes.
constexpr int kArrivals = 1000;
constexpr int kFirst = 910001;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-alists-devdb", 2,
                         "purchase/purchase_arrival/purchase_areview.html") {
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kArrivals - 1) + ") ";
    const std::string first = std::to_string(kFirst);
    // Status 0 is what the bare list's clause selects. Each arrival is registered one minute
    // before the one with the next lower number, so 910001 is the newest and no two share a time.
    ExecuteSql("INSERT INTO g_purchase_arrivalorder (AOrderID, AOrderNO, OrderID, ProviderID, WarehouseID, PriceID, "
               "CurStatus, RegOperatorID, RegDate, Remark) " + n + "SELECT " + first + " + i, CONCAT('SHBM', i), 26301, "
               "26301, 26301, 1, 0, 1, NOW() - INTERVAL i MINUTE, '压测' FROM n");
    // Together with the insert below, this gives each arrival two lines, worth 2 * 5 = 10 and 1 *
    // 8 = 8, so a row click has lines to bind.
    ExecuteSql("INSERT INTO g_purchase_arrivalorderdetail (AOrderID, SpecID, GoodsCount, Price, PriceDis, Amount) "
               "SELECT AOrderID, 26301, 2, 5, 1, 10 FROM g_purchase_arrivalorder WHERE AOrderID >= " + first);
    ExecuteSql("INSERT INTO g_purchase_arrivalorderdetail (AOrderID, SpecID, GoodsCount, Price, PriceDis, Amount) "
               "SELECT AOrderID, 26302, 1, 8, 1, 8 FROM g_purchase_arrivalorder WHERE AOrderID >= " + first);
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Runs act on the open desk and then closes it. The task is posted first because the modal call
// returns only after the desk has closed; act does its own timing, so opening and closing are not
// measured.
void InDesk(std::function<void(htmlayout::CCoolWindow*)> act) {
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (w && act) act(w);
    // Skipped when act has already closed the desk or given it a result, so that no second close
    // is sent.
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("PurchaseAReviewWindow", nullptr, nullptr, nullptr);
}

std::string BareList() {
  std::string sql = ResolveSql("purchase_mgr__select_arrivalorder");
  // The catalog text carries a $WHERE$ mark that is not SQL and has to be replaced before the
  // statement can run. The clause starts with AND because it continues a condition already in the
  // text.
  ReplaceAllA("$WHERE$", " AND pa.CurStatus = 0", sql);
  return sql + " LIMIT 0, 1000";
}

void BM_Page1000(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    InDesk([&](htmlayout::CCoolWindow* w) {
      // The desk is open with its first page by now, so only the change to 1,000 rows and the
      // binding that follows are timed.
      const auto t0 = Clock::now();
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(1000));
      // The clock stops after the waiting messages are handled, so page work that the choice only
      // posted is still counted.
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_order_list");
      // At least 1,000 and not exactly, so children of the list beyond the generated arrivals do
      // not fail the check.
      ok = ok && list && list.children_count() >= kArrivals;
    });
    const auto t0 = Clock::now();
    // Fetches the cells without binding them to any window, which leaves the database's share as
    // the measure.
    qvbench::FetchCells(BareList(), {});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the page did not show 1,000 arrivals");
}
BENCHMARK(BM_Page1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_RowClick(benchmark::State& state) {
  TheServer();
  // InDesk is handed over so that the helper can open the desk itself; the row clicked is 910001,
  // the first of the generated arrivals, which has two lines.
  qvbench::RowClickAgainstItsStatements(state, InDesk, kFirst, "purchase_mgr__get_detail_byarrivalorderid", "purchase_mgr__get_arrivallog_list", 26301);
}
BENCHMARK(BM_RowClick)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
