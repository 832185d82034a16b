// The batch change of common order fields on a private MariaDB (scripts/devdb.sh,
// schema and demo data) with 10,000 generated orders awaiting review, through the
// developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_ShopAndFlag500   shop and flag of 500 orders changed through the dialog opened
//                       by name (one update and one log line per order); bare: the
//                       500 trade_chk__multiupdate statements in one transaction
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/named_objects.h"
#include "app/core/thread_timers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/input.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/test_paths.h"

namespace {

using qvbench::FetchCells;
using qvbench::kFirstId;
constexpr int kBatch = 500;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-tradecommoninfo-devdb", 2, "trade/trade_check/trade_common_info.html") {
    for (int i = 0; i < kBatch; ++i) ids.push_back(kFirstId + i);
  }
  // Runs the dialog on the batch with that shop and flag chosen; its result.
  int Change(int shop, int flag) {
    PostGuiTask([shop, flag] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sdp_shop"), json::value(shop));
      htmlayout::input::ChooseOption(w->root().find_first(L"#sdp_tradeflag"), json::value(flag));
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    TradeCommonInfoModifyParam p;
    p.TradeIDs = &ids;
    return RunWindowModalByName("TradeCommonInfoModifyWindow", nullptr, &p, nullptr);
  }

  std::vector<int> ids;

 private:
  // Every box is answered with its first button (the closing "修改成功").
  qvbench::WindowBench windows_;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_ShopAndFlag500(benchmark::State& state) {
  Server& server = TheServer();
  int round = 0;
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        const int shop = 1 + (++round % 2);
        ok = ok && server.Change(shop, 6761) == 1;
        ok = ok && FetchCells("SELECT 1 FROM g_trade_tradelist WHERE TradeID=:TradeID AND ShopID=:ShopID",
                              {kFirstId + kBatch - 1, shop}) > 0;
      },
      [&] {
        const std::string set = ",ShopID=" + std::to_string(1 + (round % 2)) + ",TradeFlagID=6761";
        CTransactionGuard guard(&server.session);
        for (int id : server.ids) ExecuteSql("trade_chk__multiupdate", {set, id});
        guard.Commit();
      });
  if (!ok) state.SkipWithError("the orders were not changed");
}
BENCHMARK(BM_ShopAndFlag500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
