// The arrival order editor on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Open500   the editor opened on an arrival of 500 lines (header, warehouses,
//                lines, totals, snapshot); bare: the header and line statements
//   BM_Scan200   200 scanned barcodes, each a new line of the order; bare: the scans'
//                statements, each barcode's lookup and its ordered line (calling
//                thread's CPU, so the developer's server's share is in neither side)
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "services/goods_utils/goods_queries.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/input.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 500;
constexpr int kScans = 200;
// The generated SKUs run from 920001 to 920500, one for each i from 0 to 499, and the scan
// benchmark uses the first 200 of them.
constexpr int kFirstSpec = 920001;
// Only opened and read here, so its 500 lines are the same in each round.
constexpr int kArrival = 26199;  // 500 lines of order 26101
// Starts with a single line of a SKU outside the generated range, which the row check after the
// scans has to count.
constexpr int kEmptyArrival = 26198;

struct Server : qvbench::OrderBenchServer {
  // The base class comes first, so the database is there when the body seeds it. The order of the
  // inserts matters: the barcode, order and arrival lines are all selected from the SKU rows made
  // first.
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-aorder-devdb", 2, "purchase/purchase_arrival/purchase_aorder.html") {
    ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=26101");
    // The recursion starts at 0 and stops once i reaches kLines - 1, which yields exactly 500
    // rows.
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kLines - 1) + ") ";
    const std::string first = std::to_string(kFirstSpec);
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, Barcode, "
               "SpecPriceDetail) " + n + "SELECT " + first + " + i, 26101, CONCAT('B', i), '压测', "
               "CONCAT('QVAM-', i), CONCAT('69292', LPAD(i, 8, '0')), 12.5 FROM n");
    // Has no upper bound on SpecID, as have the selects below, so it relies on the demo data
    // holding no SKUs numbered above the generated ones.
    ExecuteSql("INSERT INTO g_goods_barcode (SpecID, Barcode, GoodsCount, type) SELECT SpecID, Barcode, 1, 0 FROM "
               "g_goods_goodsspec WHERE SpecID >= " + first);
    ExecuteSql("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount, "
               "OnwayCount) SELECT 26101, SpecID, 10, 12.5, 1, 125, 8 FROM g_goods_goodsspec WHERE SpecID >= " + first);
    ExecuteSql("INSERT INTO g_purchase_arrivalorder (AOrderID, AOrderNO, OrderID, ProviderID, WarehouseID, PriceID, "
               "CurStatus) VALUES (" + std::to_string(kArrival) + ", 'DHBM', 26101, 26101, 26101, 1, 0), (" +
               std::to_string(kEmptyArrival) + ", 'DHBM0', 26101, 26101, 26101, 1, 0)");
    // Two pieces on each of 500 lines make the total of 1,000 that BM_Open500 looks for in the
    // window, and 2 * 12.5 gives the amount of 25.
    ExecuteSql("INSERT INTO g_purchase_arrivalorderdetail (AOrderID, SpecID, GoodsCount, Price, PriceDis, Amount) "
               "SELECT " + std::to_string(kArrival) + ", SpecID, 2, 12.5, 1, 25 FROM g_goods_goodsspec WHERE SpecID "
               ">= " + first);
    ExecuteSql("INSERT INTO g_purchase_arrivalorderdetail (AOrderID, SpecID, GoodsCount, Price, PriceDis, Amount) "
               "VALUES (" + std::to_string(kEmptyArrival) + ", 26101, 1, 20, 1, 20)");
    for (int i = 0; i < kScans; ++i) {
      std::string code = std::to_string(i);
      // Must give the same text as the LPAD in the SKU insert: i = 7 becomes 6929200000007 on both
      // sides and belongs to SKU 920008. The index has at most three digits, so the padding length
      // cannot go below zero.
      barcodes.push_back(L"69292" + std::wstring(8 - code.size(), L'0') + std::wstring(code.begin(), code.end()));
    }
  }
  std::vector<std::wstring> barcodes;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Opens the editor on an arrival; `act` runs once it is open (the time until then is
// the opening's), then it is closed.
Clock::duration Open(int arrival, std::function<void(htmlayout::CCoolWindow*)> act) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(L"mod"));
  params.set_item("order_id", json::value(arrival));
  params.set_item("use_sn", json::value(0));
  // Set inside the posted task and read after the modal call has returned.
  Clock::time_point opened{};
  const auto t0 = Clock::now();
  // Posted before the window is run because the modal call blocks until the window closes; the
  // task then runs in its message loop. Capturing by reference works since this function is still
  // waiting in that call.
  PostGuiTask([&] {
    // Taken before act is called, so whatever act does stays out of the returned opening time.
    opened = Clock::now();
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (w && act) act(w);
    // Closes the window only if act has left it open and without a result. The message is posted,
    // so the window goes away after this task has returned and not underneath it.
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("PurchaseAOrderWindow", nullptr, &params, nullptr);
  return opened - t0;
}

void BM_Open500(benchmark::State& state) {
  // Called ahead of the loop so that starting and seeding the database falls outside the timed
  // rounds.
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    own += Open(kArrival, [&](htmlayout::CCoolWindow* w) {
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_detail");
      // The list has one child besides the lines, so 501 are expected, and the total reads
      // "1000.0000". Checking both shows that the opening really bound the lines before its time
      // is used.
      ok = ok && list && list.children_count() == kLines + 1 &&
           GetCtrlText(w, "[field=TotalCount]", L"") == std::to_wstring(2 * kLines) + L".0000";
    });
    const auto t0 = Clock::now();
    qvbench::FetchCells(ResolveSql("purchase_mgr__get_arrivalorder_by_id"), {kArrival});
    qvbench::FetchCells(ResolveSql("purchase_mgr__get_arrivalorder_detail"), {kArrival});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the arrival did not show its 500 lines");
}
BENCHMARK(BM_Open500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// The duration that Open returns is dropped here: the measured part is the scanning inside act, on
// the CPU clock of the thread that runs it.
void BM_Scan200(benchmark::State& state) {
  Server& server = TheServer();
  using Cpu = qvbench::ThreadCpuClock;
  Cpu::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    // Nothing saves the scanned lines before the window closes, so the next round opens the same
    // arrival with its one line again and the row check holds in each round.
    Open(kEmptyArrival, [&](htmlayout::CCoolWindow* w) {
      const htmlayout::dom::element edit = w->root().find_first(L"#edit_barcode");
      const auto t0 = Cpu::now();
      for (const std::wstring& code : server.barcodes) {
        // The key is sent to the document and not to the entry, so the entry has to have the focus
        // for Enter to reach it.
        edit.set_focus();
        edit.set_value(json::value(code));
        htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
      }
      // Handles the messages still waiting after the last scan, so that work counts as the
      // window's own and is done before the rows are checked.
      qvview::Pump();
      own += Cpu::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_detail");
      // Expects 200 scanned lines, the one line the arrival began with and the one extra child of
      // the list, 202 in all. A barcode that was not found or was merged into another line would
      // make the number differ.
      ok = ok && list && list.children_count() == kScans + 2;
    });
    const auto t0 = Cpu::now();
    // Barcode i and SKU kFirstSpec + i name the same goods because the seeding numbered both from
    // the same i, so each lookup is paired with the ordered line that its scan needs.
    for (int i = 0; i < kScans; ++i) {
      qvbench::FetchCells(
          GoodsUtils::kBarcodeLookupSql,
          {server.barcodes[i]});
      qvbench::FetchCells(
          "select s.SpecID,g.GoodsNO,g.GoodsName,s.SpecName,pod.Price,pod.PriceDis,s.SpecBarCode,pod.PurchaseCount,"
          "0 as StockinCount,pod.StockinCount as AllStockinCount  from g_goods_goodslist g  left join "
          "g_goods_goodsspec s on s.GoodsID = g.GoodsID  left join g_purchase_orderdetail pod on pod.SpecID = "
          "s.SpecID  where pod.SpecID = :SpecID and pod.OrderID = :OrderID ",
          {kFirstSpec + i, 26101});
    }
    ref += Cpu::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not make one line each");
}
BENCHMARK(BM_Scan200)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
