// The purchase-return editor on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare lookups in the same run
// (time_ratio = own / bare):
//   BM_Scans300  300 scans (three of each of 100 SKUs, under a second barcode, so the
//                barcode panel counts every one) into a new return with the panel on;
//                bare: the 300 barcode lookups alone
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
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/goods_queries.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSkus = 100;
constexpr int kScansPerSku = 3;
constexpr int kFirstSpec = 920001;
constexpr int kProvider = 27101;

std::wstring CodeOf(int i) { return L"69299" + std::to_wstring(100000 + i); }

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-purchase-return-devdb", 2,
                         "purchase/purchase_return/purchase_return_new.html") {
    ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=27102");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, Barcode) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kSkus - 1) + ") SELECT " + std::to_string(kFirstSpec) +
               " + i, 27102, CONCAT('R', i), '压测', CONCAT('QRBM-', i), CONCAT('69288', 100000 + i) FROM n");
    ExecuteSql("INSERT INTO g_goods_barcode (SpecID, Barcode, GoodsCount, type) SELECT SpecID, CONCAT('69299', "
               "100000 + SpecID - " + std::to_string(kFirstSpec) + "), 1, 0 FROM g_goods_goodsspec WHERE SpecID >= " +
               std::to_string(kFirstSpec));
    ExecuteSql("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='trade_bPurchaseOrder_ShowBarcodeInfo'");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Scans300(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_provider"), json::value(kProvider));
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_ware"), json::value(1));
      qvview::Pump();
      const htmlayout::dom::element edit = w->root().find_first(L"#edit_barcode");
      const auto t0 = Clock::now();
      // As a scanner types: the code, then Enter on the entry.
      for (int round = 0; round < kScansPerSku; ++round)
        for (int i = 0; i < kSkus; ++i) {
          SetCtrlText(w, "#edit_barcode", CodeOf(i));
          edit.set_focus();
          htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
        }
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_list");
      const htmlayout::dom::element panel = w->root().find_first(L"#tab_goodsbarcode_list");
      ok = ok && list && list.children_count() == kSkus + 1 && panel && panel.children_count() == kSkus + 1;
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("PurchaseReturnWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    for (int round = 0; round < kScansPerSku; ++round)
      for (int i = 0; i < kSkus; ++i) (void)GoodsUtils::ResolveBarcode(nullptr, CodeOf(i), false);
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not make one line and one tally per SKU");
}
BENCHMARK(BM_Scans300)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
