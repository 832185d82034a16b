// The outsourced stock order editor on a private MariaDB (scripts/devdb.sh, schema
// and demo data) through the developer's server, against the bare statements in the
// same run (time_ratio = own / bare):
//   BM_Scan300      300 barcode scans into one new order (50 SKUs, each scanned six
//                   times: new lines and raised ones); bare: the priced SKU lookup of
//                   a new line 300 times
//   BM_Save1000     the save of an edited order of 1,000 lines (staged 100 a
//                   statement, re-read for update, copied, logged); bare: the bound
//                   insert of the 1,000 staging rows
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/core/gui_task.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/editor_bench.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/bound_insert.h"
#include "services/field_transform/transforms.h"
#include "services/stock_utils/outer_stock_orders.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScans = 300;
constexpr int kLines = 1000;
constexpr int kOrder = 90001;
constexpr int kWarehouse = 24251;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-outerstock-devdb", 2,
                         "Stock/stock_outer/outerstock_order_new.html") {
    codes = qvbench::PrepareEditorSession(session);
  }
  std::vector<std::pair<std::wstring, int>> codes;  // barcode, SKU
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void Run(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
  qvbench::RunWindowWith("OuterStockOrderNewWindow", param, std::move(act));
}

void BM_Scan300(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    Run(nullptr, [&](htmlayout::CCoolWindow* w) {
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_warehouse_type"), json::value(9));
      qvview::Pump();
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_warehouse"), json::value(kWarehouse));
      qvview::Pump();
      const auto t0 = Clock::now();
      for (int i = 0; i < kScans; ++i) qvbench::ScanBarcode(w, server.codes[i % server.codes.size()].first);
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#spec_list");
      ok = ok && list && list.children_count() == server.codes.size() + 1;
    });
    const auto t0 = Clock::now();
    for (int i = 0; i < kScans; ++i)
      qvbench::FetchCells(
          "SELECT gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, '1' AS "
          "GoodsCount,IFNULL(ss.PriceCost,0) AS GoodsPrice,'' As Remark  from g_goods_goodsspec gs  left join "
          "g_goods_goodslist g on gs.GoodsID=g.GoodsID  LEFT JOIN g_stock_spec ss ON ss.WarehouseID=:WarehouseID AND "
          "ss.SpecID=gs.SpecID  where gs.SpecID=:SpecID ",
          {kWarehouse, server.codes[i % server.codes.size()].second});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not make one line per SKU");
}
BENCHMARK(BM_Scan300)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_Save1000(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    ExecuteSql("DELETE FROM g_outerstock_orderdetail WHERE OrderID=" + std::to_string(kOrder));
    ExecuteSql("DELETE FROM g_outerstock_order WHERE OrderID=" + std::to_string(kOrder));
    if (rounds == 1) ExecuteSql("DELETE FROM g_outerstock_orderlog WHERE OrderID=" + std::to_string(kOrder));
    ExecuteSql("INSERT INTO g_outerstock_order (OrderID, OrderNO, OuterType, WarehouseID, WarehouseType) VALUES (" +
               std::to_string(kOrder) + ", 'BM-1000', 1, " + std::to_string(kWarehouse) + ", 9)");
    // Repeated SKUs carry one count and price, so the change log has only the remark
    // to tell.
    std::string values;
    for (int i = 0; i < kLines; ++i)
      values += std::string(i ? "," : "") + "(" + std::to_string(kOrder) + "," + std::to_string(1 + i % 60) + "," +
                std::to_string(1 + i % 60 % 7) + ",2,'')";
    ExecuteSql("INSERT INTO g_outerstock_orderdetail (OrderID, SpecID, GoodsCount, GoodsPrice, Remark) VALUES " +
               values);
    json::value param = json::value::make_map();
    SetJsonRowField("OrderID", param, json::value(kOrder));
    SetJsonRowField("ReadOnly", param, json::value(false));
    std::vector<db::SqlValues> rows;
    Run(&param, [&](htmlayout::CCoolWindow* w) {
      const htmlayout::dom::element remark = w->root().find_first(L"#edt_remark");
      remark.set_focus();
      htmlayout::input::TypeText(remark, L"round " + std::to_wstring(rounds));
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      own += Clock::now() - t0;
    });
    // The edit is saved: its lines stored again and its change logged.
    ok = ok && qvbench::FetchCells("SELECT SpecID FROM g_outerstock_orderdetail WHERE OrderID=:id", {kOrder}) == kLines;
    ok = ok && qvbench::FetchCells("SELECT RecID FROM g_outerstock_orderlog WHERE OrderID=:id", {kOrder}) == rounds;
    for (int i = 0; i < kLines; ++i) rows.push_back({1 + i % 60, decimal(1 + i % 60 % 7), decimal(2), L""});
    soci::session& s = *CreateDbConnection();
    ExecuteSql(StockUtils::kOuterOrderStagingCreate);
    ExecuteSql("DELETE FROM tmp_outerstock_order_detail");
    const auto t0 = Clock::now();
    BasicTools::InsertRowsBound(s, "tmp_outerstock_order_detail", {"SpecID", "GoodsCount", "GoodsPrice", "Remark"},
                                rows, 100);
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the lines were not stored");
}
BENCHMARK(BM_Save1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
