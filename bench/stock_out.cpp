// The stock-out editor on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Save300   the save of a new document of 300 SKUs (each line's stock checked,
//                the document and its lines written, every stored line checked again);
//                bare: the stock of the 300 SKUs read twice, one statement a SKU
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 300;
constexpr int kFirstSpec = 900001;
constexpr int kWarehouse = 1;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-stockout-devdb", 2, "Stock/stock_io/stock_out.html") {
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kLines - 1) + ") ";
    qvbench::Sql(QV_BINARY_DIR "/bench-stockout-devdb",
                 "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode) " + n +
                     "SELECT " + std::to_string(kFirstSpec) + " + i, 1, CONCAT('B', i), '压测', CONCAT('BMOUT', i) "
                     "FROM n; INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock) " + n + "SELECT " +
                     std::to_string(kWarehouse) + ", " + std::to_string(kFirstSpec) + " + i, 1000000 FROM n;");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Save300(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        htmlayout::input::ChooseOption(w->root().find_first(L"#sel_warehouselist"), json::value(kWarehouse));
        htmlayout::input::ChooseOption(w->root().find_first(L"#sel_code"), json::value(1));
        const htmlayout::dom::element edit = w->root().find_first(L"#edt_barcode");
        for (int i = 0; i < kLines; ++i) {
          SetCtrlText(w, "#edt_barcode", L"BMOUT" + std::to_wstring(i));
          edit.set_focus();
          htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
        }
        qvview::Pump();
        const htmlayout::dom::element list = w->root().find_first(L"#spec_list");
        ok = ok && list && list.children_count() == kLines + 1;
        const auto t0 = Clock::now();
        htmlayout::input::Click(w->root().find_first(L"#btn_save"));
        qvview::Pump();
        own += Clock::now() - t0;
        ok = ok && list.children_count() == 1;  // emptied after the save
      }
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("StockOutWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < kLines; ++i)
        qvbench::FetchCells("SELECT Stock FROM g_stock_spec WHERE SpecID=:SpecID AND WarehouseID=:WarehouseID",
                            {kFirstSpec + i, kWarehouse});
    ref += Clock::now() - t0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the 300 lines were not saved");
}
BENCHMARK(BM_Save300)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
