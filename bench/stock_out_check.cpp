// The stock-out inspection on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server, against the bare work in the same run
// (time_ratio = own / bare):
//   BM_Inspect500   500 scans into the inspection of one document of 50 lines (each
//                   line scanned ten times: barcode lookup, line raised, colours and
//                   totals refreshed); bare: the barcode statement and the line's row
//                   found by its id, 500 times
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "stock/stockout_check_ok/stockout_check_ok_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 50;
constexpr int kScans = 500;
constexpr int kFirstSpec = 910001;
constexpr int kStockout = 910001;
constexpr int kWarehouse = 1;

std::wstring CodeOf(int line) { return L"BMCHK" + std::to_wstring(line); }

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-stockoutcheck-devdb", 2, "Stock/stock_io/stock_out_check_ok.html") {
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kLines - 1) + ") ";
    const std::string first = std::to_string(kFirstSpec);
    qvbench::Sql(QV_BINARY_DIR "/bench-stockoutcheck-devdb",
                 "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, Barcode) " + n +
                     "SELECT " + first + " + i, 1, CONCAT('C', i), '压测', CONCAT('BMCHKS', i), CONCAT('BMCHK', i) "
                     "FROM n; INSERT INTO g_goods_barcode (SpecID, Barcode, GoodsCount, type) " + n + "SELECT " +
                     first + " + i, CONCAT('BMCHK', i), 1, 0 FROM n; INSERT INTO g_stock_spec (WarehouseID, SpecID, "
                     "Stock) " + n + "SELECT " + std::to_string(kWarehouse) + ", " + first + " + i, 1000 FROM n; "
                     "INSERT INTO g_stock_stockout (StockoutID, StockoutNO, WarehouseID, Status, CreateTime) VALUES (" +
                     std::to_string(kStockout) + ", 'BMCHK', " + std::to_string(kWarehouse) + ", 0, NOW()); "
                     "INSERT INTO g_stock_stockoutdetail (StockoutID, SpecID, GoodsCount) " + n + "SELECT " +
                     std::to_string(kStockout) + ", " + first + " + i, 10 FROM n;");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Inspect500(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      const htmlayout::dom::element edit = w->root().find_first(L"#edt_barcode");
      const auto t0 = Clock::now();
      for (int i = 0; i < kScans; ++i) {
        SetCtrlText(w, "#edt_barcode", CodeOf(i % kLines));
        edit.set_focus();
        htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
      }
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#spec_list");
      const auto r0 = Clock::now();
      for (int i = 0; i < kScans; ++i) {
        qvbench::FetchCells("SELECT SpecID FROM g_goods_barcode WHERE Barcode=:Barcode", {CodeOf(i % kLines)});
        if (!list.find_first(L":root > tr[rec_id='" + std::to_wstring(kFirstSpec + i % kLines) + L"']")) ok = false;
      }
      ref += Clock::now() - r0;
      // Ten scans of each line of ten: every line agrees, and the window answers 1.
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    int id = kStockout;
    if (RunWindowModalByName("StockOutCheckOkWindow", nullptr, &id, nullptr) != 1) ok = false;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("500 scans did not make every line agree");
}
BENCHMARK(BM_Inspect500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
