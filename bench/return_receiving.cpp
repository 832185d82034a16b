// The return receiving dialog's scanning on a private MariaDB (scripts/devdb.sh, schema
// and demo data, 200 more SKUs with barcodes and a return awaiting receipt with one line
// of each) through the developer's server, against the bare barcode look-ups in the same
// run (time_ratio = own / bare):
//   BM_Scan300Into200Lines  300 scans into the 200-line goods check (look-up, the row found
//                           by its SKU and counted up, the colours); bare: the 300 look-ups
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "aftersales/common/sellback_scan.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/goods_queries.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 200;
constexpr int kScans = 300;
// The goods, spec and barcode rows take ids 939001 to 939200, with GoodsID equal to SpecID.
constexpr int kFirstSku = 939001;
constexpr int kReturn = 939001;

// Its constructor adds the goods and the return on top of the base server's data, and prepares the
// codes to scan.
struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-returnreceiving-devdb", 11,
                         "sales_service/sellback/sellback_stockin_op.html") {
    const std::string last = std::to_string(kFirstSku + kLines - 1), first = std::to_string(kFirstSku);
    // Shared prefix that counts from the first SKU to the last, both included, giving 200 rows.
    // Each insert appends its own SELECT from n, so goods, specs, barcodes and return lines cover
    // the same ids.
    const std::string n = "WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          last + ") ";
    ExecuteSql("INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, bFit, bMultiSpec, bBlockUp) " + n +
               "SELECT i, CONCAT('RRB', i), CONCAT('退货货品', i), 0, 0, 0 FROM n");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, bBlockUp) " + n +
               "SELECT i, i, 'C', '默认', CONCAT('RRB-', i), 0 FROM n");
    ExecuteSql("INSERT INTO g_goods_barcode (SpecID, Barcode, GoodsCount, type) " + n +
               "SELECT i, CONCAT('69', i), 1, 0 FROM n");
    ExecuteSql("INSERT INTO g_sellback_list (SellbackID, SellBackNO, TradeStatus, WarehouseID, RegTime) VALUES (" +
               std::to_string(kReturn) + ", 'RBBENCH', 0, 1, NOW())");
    // Two pieces per line is enough for the scans, which reach no line more than twice.
    ExecuteSql("INSERT INTO g_sellback_goodslist (SellbackID, GoodsID, SpecID, SellCount, SellPrice, SellDis) " + n +
               "SELECT " + std::to_string(kReturn) + ", i, i, 2, 10, 1 FROM n");
    // The text must equal the Barcode column above, such as 69939001. Stepping by 7 scatters the
    // scans: the first three hit offsets 0, 7 and 14, and i = 29 wraps to 3. As 7 and 200 share no
    // factor, the first 200 scans reach each line once and the last 100 reach half of them again.
    for (int i = 0; i < kScans; ++i) codes.push_back(L"69" + std::to_wstring(kFirstSku + (i * 7) % kLines));
  }
  std::vector<std::wstring> codes;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Scan300Into200Lines(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    // Posted before the window opens because the modal call below blocks until it closes; the task
    // runs inside that call's message loop. It can capture locals by reference since they outlive
    // the call.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        const htmlayout::dom::element scan = w->root().find_first(L"#goods_barcode");
        // The clock starts with the window already open, so only scanning is measured.
        const auto t0 = Clock::now();
        for (const std::wstring& code : server.codes) {
          scan.set_value(json::value(code));
          scan.set_focus();
          htmlayout::input::Key(*scan.document(), htmlayout::VK_RETURN, 0, L'\r');
          // Handles what the key press left queued before the next code is typed, and keeps that
          // work inside the measured time.
          qvview::Pump();
        }
        own += Clock::now() - t0;
        decimal counted(0);
        const htmlayout::dom::element list = w->root().find_first(L"#backgoodslist");
        // Checked after the clock stops. The counts must add up to 300 over exactly 200 rows, so a
        // lost scan or an extra row fails the run.
        for (const auto& row : sellback_scan::DataRows(list)) counted = counted + sellback_scan::CellCount(row, L"ChkCount");
        ok = ok && sellback_scan::DataRows(list).size() == kLines && counted == decimal(kScans);
      } else {
        ok = false;
      }
      // Without this the modal call would not return. The close is posted only if the same window
      // is still in front and has no result yet, and it takes effect after this task has finished.
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    int id = kReturn;
    RunWindowModalByName("SellbackStockInOPWindow", nullptr, &id, nullptr);
    // The reference runs after the window has gone and looks up the same 300 codes in the same
    // order, one statement each.
    const auto t0 = Clock::now();
    for (const std::wstring& code : server.codes)
      qvbench::FetchCells(GoodsUtils::kBarcodeLookupSql, {code});
    ref += Clock::now() - t0;
  }
  // Average per round, where one round is all 300 scans and not a single one.
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the scans did not count every piece on the return's 200 lines");
}
BENCHMARK(BM_Scan300Into200Lines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
