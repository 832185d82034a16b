// The outsourced order query list on a private MariaDB (scripts/devdb.sh, schema and
// demo data) through the developer's server, against the bare statement in the same
// run (time_ratio = own / bare, the calling thread's CPU: the developer's server works on
// threads of its own):
//   BM_QueryPage  a page of 100, 1,000 and 3,000 orders bound again by 取消搜索 (every column
//                 through its transform: types, states, users, warehouses, couriers); bare:
//                 the list statement's count and the rows of that page, every cell fetched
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
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/list_sql.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"

namespace {

using Clock = qvbench::ThreadCpuClock;
constexpr int kOrders = 3000;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-outerstock-lists-devdb", 2,
                         "Stock/stock_outer/outerstock_order_query.html") {
    session.uppercase_column_names(true);
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    ExecuteSql("INSERT INTO g_outerstock_order (OrderNO, OuterType, OuterSubType, WarehouseID, WarehouseID2, "
               "WarehouseType, OuterStatus, StockStatus, RegOperatorID, OperatorID, CHKOperatorID, LogisticID, "
               "Remark, CreateTime) SELECT CONCAT('BM', seq), seq % 2, seq % 2, IF(seq % 2, 24250, 24251), "
               "IF(seq % 2, 53, 0), IF(seq % 2, 3, 9), seq % 15, seq % 3, 1 + seq % 3, 1 + seq % 3, 1, 1 + seq % 3, "
               "CONCAT('基准', seq), NOW() FROM seq_1_to_" + std::to_string(kOrders));
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_QueryPage(benchmark::State& state) {
  TheServer();
  const int rows = static_cast<int>(state.range(0));
  // The page bind sends the statement's count first, so the bare side does too.
  const std::string statement =
      "SELECT oo.OrderID, oo.OrderNO, oo.OuterType, oo.OuterSubType, oo.bInferior, oo.OuterStatus, oo.StockStatus, "
      "oo.RegOperatorID, oo.OperatorID, oo.CHKOperatorID, oo.WarehouseID, oo.WarehouseID2, oo.WarehouseType, "
      "oo.OuterOrderNO, oo.CreateTime, oo.CHKTime, oo.OuterSendTime, oo.LogisticID, oo.LogisticNO, oo.Remark, "
      "oo.CheckMsg, oo.OuterOrderNO2 FROM g_outerstock_order oo WHERE TRUE ORDER BY oo.OrderID DESC";
  const std::string count = db::BuildCountSql(statement);
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(rows));
      qvview::Pump();
      const htmlayout::dom::element cancel = w->root().find_first(L"#btn_search_cancel");
      // The click finds the button on a page laid out after the page size's own bind,
      // which is not the bind measured.
      cancel.get_location();
      const auto t0 = Clock::now();
      // 取消搜索 binds the list again, at the page size now chosen.
      htmlayout::input::Click(cancel);
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#order_list");
      ok = ok && list && list.children_count() == static_cast<unsigned>(rows) + 1;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("OuterStockOrderQueryWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    qvbench::FetchCells(count);
    qvbench::FetchCells(statement + " LIMIT " + std::to_string(rows));
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the page did not show its orders");
}
// A first page of 100 rows takes well under a millisecond: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_QueryPage)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_QueryPage)->Arg(1000)->Arg(kOrders)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
