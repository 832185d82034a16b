// The manual split window on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with one order of 300 goods lines, through the developer's server, against
// binding the same 300 lines in the same run (time_ratio = own / bare):
//   BM_Generate300   one piece of every line split off: the split counts checked,
//                    the 300 new lines built and the totals of both orders shown;
//                    bare: the main list bound again with the order's lines
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>

#include <string>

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
#include "bench/order_bench_server.h"
#include "db/localconfig/local_config.h"
#include "platform/htmlayout/input.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "support/test_paths.h"

namespace {

using qvbench::kFirstId;
constexpr int kLines = 300;

struct OkResponder : win::Responder {
  int OnMessageBox(const win::MessageBoxRequest&) override { return win::IDOK; }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
};

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-tradesplit-devdb", 2, "trade/trade_check/trade_split.html") {
    qvbench::Sql(QV_BINARY_DIR "/bench-tradesplit-devdb",
                 "DELETE FROM g_trade_goodslist WHERE TradeID = " + std::to_string(kFirstId) + "; "
                 "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, "
                 " TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kLines - 1) + ") "
                 " SELECT " + std::to_string(kFirstId) + ", gs.GoodsID, gs.SpecID, 3, 59.9, 1, 'BMG', "
                 " '压测货品', gs.SpecCode, gs.SpecName FROM n JOIN g_goods_goodsspec gs ON gs.SpecID = 1 + MOD(n.i, 60);");
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
    previous_ = win::SetResponder(&ok_);
  }
  ~Server() {
    win::SetResponder(previous_);
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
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

 private:
  qvtest::TempDir config_;
  OkResponder ok_;
  win::Responder* previous_ = nullptr;
};

Server& TheServer() {
  static Server server;
  return server;
}

void BM_Generate300(benchmark::State& state) {
  Server& server = TheServer();
  bool ok = true;
  server.Open([&](htmlayout::CCoolWindow* w) {
    const htmlayout::dom::element newList = w->root().find_first(L"#new_goods_list");
    for (const htmlayout::dom::element& row : w->root().select_all(L"#main_goods_list > tr[rec_id]"))
      htmlayout::input::SetEditValue(row.find_first(L"[field=SplitCount]"), L"1");
    const htmlayout::dom::element generate = w->root().find_first(L"#btn_generate_new_trade");
    qvbench::CompareWithReference(
        state, 1, [&] { htmlayout::input::Click(generate); },
        [&] {
          json::value result;
          // Into the new order's list, so the split counts typed in the main list stay.
          newList.xcall("bind", {json::value("trade_split__main_trade_goods_info"), json::value(kFirstId)}, &result);
        });
    ok = w->root().select_all(L"#new_goods_list > tr:not(.header)").size() == static_cast<std::size_t>(kLines);
  });
  if (!ok) state.SkipWithError("the new order did not get every line");
}
BENCHMARK(BM_Generate300)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
