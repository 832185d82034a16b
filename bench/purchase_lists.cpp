// The purchase order query window on a private MariaDB (scripts/devdb.sh, schema and
// demo data) through the developer's server, against the bare statements in the same
// run (time_ratio = own / bare):
//   BM_Page100    a page of 100 of 10,000 generated orders; bare: the list statement
//                 and its count with the same (empty) clause
//   BM_RowClick   a row click (one order's lines, log and notes bound); bare: the three
//                 statements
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
constexpr int kOrders = 10000;
// Generated orders take the ids 920001 to 930000. The detail inserts below pick them by OrderID >=
// kFirst alone, so other orders must stay under this number.
constexpr int kFirst = 920001;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-plists-devdb", 2, "purchase/purchase_order/purchase_stock.html") {
    // The anchor row 0 plus one step for each i < 9999 gives i = 0 to 9999, exactly kOrders rows.
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kOrders - 1) + ") ";
    const std::string first = std::to_string(kFirst);
    // The generator recurses nearly 10,000 times, so the limit is raised before the first insert.
    // A session setting holds only on the connection that ran it.
    ExecuteSql("SET SESSION max_recursive_iterations = 20000");
    // i % 11 spreads the orders over the statuses 0 to 10. RegDate goes back one minute per i, so
    // kFirst is the newest of them and the last one lies almost seven days back.
    ExecuteSql("INSERT INTO g_purchase_order (OrderID, OrderNO, ProviderID, CurStatus, WarehouseIDList, PriceID, "
               "RegOperatorID, RegDate, Remark, GoodsTotal, TotalFee) " + n + "SELECT " + first + " + i, CONCAT('CGBM', i), "
               "25301, i % 11, '25301', 1, 1, NOW() - INTERVAL i MINUTE, '压测', 100, 100 FROM n");
    // This insert and the next give every generated order two lines, the least that the row click
    // accepts in its detail list.
    ExecuteSql("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount) "
               "SELECT OrderID, 25301, 20, 5, 1, 100 FROM g_purchase_order WHERE OrderID >= " + first);
    ExecuteSql("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount) "
               "SELECT OrderID, 25302, 10, 8, 1, 80 FROM g_purchase_order WHERE OrderID >= " + first);
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// The task is posted first because the modal call returns only once the window has closed; its
// message loop runs the task. That wait also keeps the captured reference to act valid.
void InDesk(std::function<void(htmlayout::CCoolWindow*)> act) {
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (w && act) act(w);
    // Closes the desk only if it is still the open window and has no result yet, so a step that
    // closed it itself gets no second close.
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("PurchaseStockWindow", nullptr, nullptr, nullptr);
}

// A null part selects the catalog's list statement. The placeholder becomes empty text, which
// leaves the query unfiltered.
std::string Bare(const char* part) {
  std::string sql = part ? std::string(part) : ResolveSql("purchase_mgr__select_order");
  ReplaceAllA("$WHERE$", "", sql);
  return sql;
}

void BM_Page100(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  // The join on arrivals can repeat an order, hence DISTINCT. The text is built once, outside the
  // timed part.
  const std::string countSql = Bare(
      "SELECT COUNT(DISTINCT po.OrderID) FROM g_purchase_order po LEFT JOIN g_sys_userlist ru ON "
      "ru.UID=po.RegOperatorID LEFT JOIN g_sys_userlist cu ON cu.UID=po.CHKOperatorID LEFT JOIN g_cfg_providerlist pr "
      "ON pr.ProviderID=po.ProviderID LEFT JOIN g_purchase_arrivalorder pa ON pa.OrderID=po.OrderID WHERE TRUE $WHERE$");
  for (auto _ : state) {
    ++rounds;
    InDesk([&](htmlayout::CCoolWindow* w) {
      // Timing starts inside the open desk, so opening and closing the window stay out of own.
      const auto t0 = Clock::now();
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(100));
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_order_list");
      ok = ok && list && list.children_count() >= 100;
    });
    const auto t0 = Clock::now();
    // Resolving the list statement falls within the timed part here, unlike the prepared count.
    qvbench::FetchCells(Bare(nullptr) + " LIMIT 0, 100", {});
    qvbench::FetchCells(countSql, {});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the page did not show 100 orders");
}
BENCHMARK(BM_Page100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_RowClick(benchmark::State& state) {
  TheServer();
  // kFirst is both the clicked row and the note target. The row must be in the list as the desk
  // opens, or the run is reported as an error.
  qvbench::RowClickAgainstItsStatements(state, InDesk, kFirst, "purchase_mgr__get_detail_byorderid", "purchase_mgr__get_log_list", kFirst);
}
BENCHMARK(BM_RowClick)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
