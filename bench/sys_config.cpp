// The system settings editor on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_OpenEditor  the editor opened by name on the demo settings and closed; bare: the
//                  "select CfgKey,CfgValue from g_cfg_sys" it starts with
//   BM_Save50      50 check boxes flipped and saved (changed keys, category update and
//                  log row in one transaction); bare: 50 bound writes in one transaction
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/named_objects.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/sys_config.h"

namespace {

using qvbench::FetchCells;
constexpr int kKeys = 50;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-sysconfig-devdb", 2, "setting/config/sys_config.html") {}

  // Opens the editor; `act` runs in it (nothing: it is closed unsaved). Its result.
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      if (act) act(w);
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName("SysConfigWindow", nullptr, nullptr, nullptr);
  }

 private:
  qvbench::WindowBench windows_;
};

Server& TheServer() {
  return qvbench::Shared<Server>();
}

void BM_OpenEditor(benchmark::State& state) {
  Server& server = TheServer();
  qvbench::CompareWithReference(
      state, 1, [&] { server.Open({}); }, [&] { FetchCells("select CfgKey,CfgValue from g_cfg_sys"); });
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

void BM_Save50(benchmark::State& state) {
  Server& server = TheServer();
  int round = 0;
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        const bool on = ++round % 2 == 1;
        std::string last;
        ok = ok && server.Open([&](htmlayout::CCoolWindow* w) {
          int n = 0;
          for (const auto& box :
               w->root().select_all(L"#cfg_info [name=tradechk_set] input[type=checkbox][key]")) {
            if (n == kKeys) break;
            // Both confirmed switches would ask; the rest are plain switches.
            const std::wstring key = box.get_attribute(L"key", L"");
            if (key == L"trade_bcheck_cloud_blacklist" || key == L"trade_FinanceCheck_SndCount") continue;
            htmlayout::input::Check(box, on);
            last = std::string(key.begin(), key.end());
            ++n;
          }
          htmlayout::input::Click(w->root().find_first(L"#btn_save"));
        }) == 1;
        ok = ok && BasicTools::GetSysConfig(last) == (on ? "1" : "0");
      },
      [&] {
        CTransactionGuard guard(&server.session);
        for (int i = 0; i < kKeys; ++i)
          BasicTools::SetSysConfig("bench_key_" + std::to_string(i), std::to_string(round % 2));
        guard.Commit();
      });
  if (!ok) state.SkipWithError("the settings were not saved");
}
BENCHMARK(BM_Save50)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(6));

}  // namespace
