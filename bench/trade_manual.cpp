// The manual order window on a private MariaDB (scripts/devdb.sh, schema and demo data,
// 300 more SKUs) through the developer's server, against the bare statements in the
// same run (time_ratio = own / bare):
//   BM_Merge300   300 SKUs picked at once merged into an empty order (one goods and one
//                 stock statement for all of them, the lines bound from the template)
//                 and the order amounts worked out; bare: the same two statements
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
#include "orders/trade_manual/trade_manual_window.h"
#include "platform/htmlayout/input.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSkus = 300;
constexpr int kFirstSku = 916001;
constexpr int kWarehouse = 1;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-trademanual-devdb", 11, "trade/trade_new/trade_manual.html") {
    const std::string last = std::to_string(kFirstSku + kSkus - 1), first = std::to_string(kFirstSku);
    ExecuteSql("INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, bFit, bBlockUp) "
               "WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + last +
               ") SELECT i, CONCAT('BMM', i), CONCAT('压测货品', i), 0, 0 FROM n");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail, "
               "SpecWeight) WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
               last + ") SELECT i, i, 'C', '默认', CONCAT('BMM-', i), 19.9, 0.3 FROM n");
    ExecuteSql("INSERT INTO g_stock_spec (SpecID, WarehouseID, Stock) WITH RECURSIVE n AS (SELECT " + first +
               " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + last + ") SELECT i, 1, 100 FROM n");
    for (int i = 0; i < kSkus; ++i) {
      const std::wstring id = std::to_wstring(kFirstSku + i);
      json::value m = json::value::make_map();
      m.set_item("SpecID", json::value(kFirstSku + i));
      m.set_item("Number", json::value(L"2"));
      m.set_item("SellDis", json::value(L"1.0000"));
      m.set_item("Remark", json::value(L""));
      m.set_item("Price", json::value(L"19.9000"));
      m.set_item("PriceDis", json::value(L"19.9000"));
      m.set_item("SellTotal", json::value(L"39.8000"));
      m.set_item("SpecBarcode", json::value(L"BMM-" + id));
      picked.push_back(m);
      ids.push_back(kFirstSku + i);
    }
  }
  std::vector<json::value> picked;
  std::vector<int> ids;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Merge300(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{}, amounts{};
  int rounds = 0;
  bool ok = true;
  const std::string idList = JoinIntsA(",", server.ids);
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      auto* form = dynamic_cast<CTradeManualWindow*>(w);
      if (form) {
        htmlayout::input::ChooseOption(w->root().find_first(L"#warehouse"), json::value(kWarehouse));
        qvview::Pump();
        const auto t0 = Clock::now();
        form->MergePickedSpecs(server.picked);
        const auto t1 = Clock::now();
        form->RecalcOrderAmounts();
        own += Clock::now() - t0;
        amounts += Clock::now() - t1;
        ok = ok && w->root().find_first(L"#tradegoods").children_count() == kSkus + 1 &&
             GetCtrlText(w, "#edt_goodstotal", L"") == L"11940.0000";
      } else {
        ok = false;
      }
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TradeManualWindow", nullptr, nullptr, nullptr);
    // as the program's own loop does once a window is gone: its page is freed before the
    // next window opens, so each round starts from the memory a user's merge finds
    qvview::Pump();
    const auto t0 = Clock::now();
    qvbench::FetchCells(
        "SELECT gs.SpecID, gs.SpecBarcode AS SpecBarCode, gg.GoodsNO, gg.GoodsName, gs.SpecCode, gs.SpecName, "
        "gg.GoodsID, '1' AS SellCount, gs.SpecPriceDetail AS PriceDetail, gs.SpecPriceDetail AS PriceDetailDis, '0' AS "
        "bGift, '1.0000' AS SellDis, gs.SpecPriceDetail AS SellTotal, gs.SpecLastPurchasePrice, gs.SpecPriceWholesale "
        "AS PriceWholesale, gg.GaugeCase, gs.SpecPriceMember AS PriceMember, gs.SpecPricePurchase AS PricePurchase, "
        "gs.SpecPrice1 AS Price1, gs.SpecPrice2 AS Price2, gs.SpecPrice3 AS Price3, 0 AS bFit, '' AS Remark, '1' AS "
        "AvailableCount, gg.bMultiSpec, gs.SpecWeight FROM g_goods_goodslist gg LEFT JOIN g_goods_goodsspec gs ON "
        "gs.GoodsID=gg.GoodsID WHERE gs.SpecID IN (" + idList + ")");
    qvbench::FetchCells("SELECT SpecID, FLOOR(IFNULL((Stock-SndCount-OrderCount),0)) AS AvailableCount FROM "
                        "g_stock_spec WHERE WarehouseID=:WarehouseID AND SpecID IN (" + idList + ")",
                        {kWarehouse});
    ref += Clock::now() - t0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  state.counters["amounts_ns"] = std::chrono::duration<double, std::nano>(amounts).count() / rounds;
  if (!ok) state.SkipWithError("the merge did not make one line per SKU with its amounts");
}
BENCHMARK(BM_Merge300)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(40));

}  // namespace
