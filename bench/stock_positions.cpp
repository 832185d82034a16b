// The positions window's shelves tree on a private MariaDB (scripts/devdb.sh, schema
// and demo data) through the developer's server, against the bare statements in the
// same run (time_ratio = own / bare):
//   BM_Tree5000   the tree of a warehouse with 50 shelves of 100 positions each;
//                 bare: the shelves and positions statements the tree is built from
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>

#include <string>

#include "app/base/cool_panel.h"
#include "app/framework/cool_window.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "stock/stock_positions/stock_positions_window.h"

namespace {

constexpr int kWarehouse = 90001;
constexpr int kShelves = 50;
constexpr int kPerShelf = 100;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-stockpositions-devdb", 2, "Stock/stock_positions/stock_positions.html") {
    session.uppercase_column_names(true);
    const std::string wh = std::to_string(kWarehouse);
    ExecuteSql("INSERT INTO g_cfg_warehouselist (WarehouseID, WarehouseName, WarehouseType, OrderPos, bBlockUp) "
               "VALUES (" + wh + ", '压测货位仓', 0, 99, 0)");
    ExecuteSql("INSERT INTO g_cfg_shelflist (ShelfID, WarehouseID, ShelfName) WITH RECURSIVE n AS (SELECT 1 AS i "
               "UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kShelves) + ") SELECT 90000 + i, " + wh +
               ", CONCAT('压测', LPAD(i, 2, '0'), '区') FROM n");
    ExecuteSql("SET SESSION max_recursive_iterations = 100000");
    ExecuteSql("INSERT INTO g_cfg_positionslist (PositionsID, ShelfID, PositionsName, Priority) WITH RECURSIVE n AS "
               "(SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kShelves * kPerShelf - 1) +
               ") SELECT 900001 + i, 90001 + i DIV " + std::to_string(kPerShelf) +
               ", CONCAT('Y', LPAD(i DIV " + std::to_string(kPerShelf) + " + 1, 2, '0'), '-', LPAD(MOD(i, " +
               std::to_string(kPerShelf) + ") + 1, 3, '0')), 1 FROM n");
    RegisterCoolPanelClass();
    window = dynamic_cast<CStockPositionsWindow*>(
        OpenWindowByName(nullptr, nullptr, "StockPositionsWindow", nullptr, false, nullptr));
    if (window) {
      htmlayout::input::ChooseOption(window->root().find_first(L"#warehouse_list"), json::value(kWarehouse));
      qvview::Pump();
    }
  }
  // Positions under the shelves of the tree as it stands.
  size_t TreePositions() const {
    return window ? window->root().select_all(L"#positions_list option[level='2']").size() : 0;
  }
  qvbench::WindowBench windows;
  CStockPositionsWindow* window = nullptr;
};

void BM_Tree5000(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server || !server->window) return state.SkipWithError("no private database or no window");
  // Every position plus the two temporary nodes.
  const size_t expected = static_cast<size_t>(kShelves * kPerShelf) + 2;
  if (server->TreePositions() != expected) return state.SkipWithError("the tree does not hold every position");
  qvbench::CompareWithReference(
      state, 1, [&] { server->window->BuildPositionsTree(); },
      [&] {
        qvbench::FetchCells(
            "select ShelfID,ShelfName from g_cfg_shelflist WHERE WarehouseID=:WarehouseID AND ShelfID>0  ORDER BY "
            "ShelfName asc ",
            {kWarehouse});
        qvbench::FetchCells(
            "SELECT pl.PositionsID, pl.ShelfID, pl.PositionsName FROM g_cfg_positionslist pl JOIN g_cfg_shelflist sl "
            "ON sl.ShelfID=pl.ShelfID WHERE sl.WarehouseID=:WarehouseID AND sl.ShelfID<>0 AND pl.PositionsID>0 "
            "ORDER BY pl.PositionsName",
            {kWarehouse});
      });
  if (server->TreePositions() != expected) state.SkipWithError("a rebuilt tree lost positions");
}
BENCHMARK(BM_Tree5000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
