// The manual split window on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with one order of 300 goods lines, through the developer's server, against
// binding the same 300 lines in the same run (time_ratio = own / bare):
//   BM_Generate300   one piece of every line split off: the split counts checked,
//                    the 300 new lines built and the totals of both orders shown;
//                    bare: the main list bound again with the order's lines
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "platform/htmlayout/input.h"

namespace {

using qvbench::kFirstId;
constexpr int kLines = 300;

struct Server : qvbench::OrderBenchServer, qvbench::WindowBench {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-tradesplit-devdb", 2, "trade/trade_check/trade_split.html") {
    qvbench::Sql(QV_BINARY_DIR "/bench-tradesplit-devdb",
                 "DELETE FROM g_trade_goodslist WHERE TradeID = " + std::to_string(kFirstId) + "; "
                 "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, "
                 " TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kLines - 1) + ") "
                 " SELECT " + std::to_string(kFirstId) + ", gs.GoodsID, gs.SpecID, 3, 59.9, 1, 'BMG', "
                 " '压测货品', gs.SpecCode, gs.SpecName FROM n JOIN g_goods_goodsspec gs ON gs.SpecID = 1 + MOD(n.i, 60);");
  }
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w && act) act(w);
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    int id = kFirstId;
    return RunWindowModalByName("TradeSplitWindow", nullptr, &id, nullptr);
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Generate300(benchmark::State& state) {
  Server& server = TheServer();
  using Clock = std::chrono::steady_clock;
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  server.Open([&](htmlayout::CCoolWindow* w) {
    const htmlayout::dom::element main = w->root().find_first(L"#main_goods_list");
    const htmlayout::dom::element generate = w->root().find_first(L"#btn_generate_new_trade");
    for (auto _ : state) {
      ++rounds;
      // Untimed: the counts a user would have typed.
      for (const htmlayout::dom::element& row : w->root().select_all(L"#main_goods_list > tr[rec_id]"))
        htmlayout::input::SetEditValue(row.find_first(L"[field=SplitCount]"), L"1");
      auto t0 = Clock::now();
      htmlayout::input::Click(generate);
      own += Clock::now() - t0;
      ok = ok && w->root().select_all(L"#new_goods_list > tr:not(.header)").size() == static_cast<std::size_t>(kLines);
      json::value result;
      t0 = Clock::now();
      main.xcall("bind", {json::value("trade_split__main_trade_goods_info"), json::value(kFirstId)}, &result);
      ref += Clock::now() - t0;
      ok = ok && w->root().select_all(L"#main_goods_list > tr[rec_id]").size() == static_cast<std::size_t>(kLines);
    }
  });
  const double ownNs = rounds ? std::chrono::duration<double, std::nano>(own).count() / rounds : 0;
  const double refNs = rounds ? std::chrono::duration<double, std::nano>(ref).count() / rounds : 0;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the new order did not get every line");
}
BENCHMARK(BM_Generate300)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(20));

}  // namespace
