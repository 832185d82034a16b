// What the order windows read when they open, on a private MariaDB (scripts/devdb.sh,
// schema and demo data, 10,000 orders awaiting review) through the developer's server.
// Each window (订单审核, 订单查询, 历史订单) is opened three times without the login's
// remembered reads (as before) and three times with them, in the same run:
//   BM_OpenWindow/<n>   counters: list_reads (statements of the page's choice lists
//                       sent, per open), list_repeats (of those, sent again within one
//                       open), sys_config_reads (statements naming g_cfg_sys, per open),
//                       and time_ratio = open with remembered reads / without.
// Goals: list_repeats 0 on the first open, list_reads and sys_config_reads 0 on the
// later ones, a single g_cfg_sys read per login.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/thread_timers.h"
#include "app/framework/cool_window.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/localconfig/local_config.h"
#include "db/sql/list_sql.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/basic_tools/decorator_seam.h"
#include "services/basic_tools/sys_config.h"
#include "shell/rights/page_rights_source.h"
#include "widgets/decorators/after_bind.h"
#include "widgets/decorators/decorator_services.h"
#include "widgets/page_init/page_rights.h"
#include "widgets/layouts/cache_items.h"

namespace {

const char* const kWindows[] = {"TradeCheckWindow", "TradeQueryWindow", "TradeHistoryWindow"};

struct Server : qvbench::OrderBenchServer {
  qvtest::TempDir config;
  std::vector<std::size_t> seen;

  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-windowopen-devdb", 2, "trade/trade_check/trade_check.html") {
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    RegisterAfterBindHandlers();
    BasicTools::InstallDecoratorServices();
    BasicTools::InstallPageRights();
    OpenLocalConfigDb("sqlite3://db=" + (config.path() / "config.qvx").string());
    for (const char* name : kWindows) {
      const std::string key = std::string("local_pagesize_") + name;
      LocalConfigSession() << "replace into config(key, value) values(:k, '100')", soci::use(key);
    }
  }
  ~Server() {
    SetPageRightsSource(nullptr);
    SetDecoratorServices(nullptr);
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
    htmlayout::RememberLoginReads(false);
    BasicTools::ResetLoginState();
  }

  // Statement texts sent since the last call, with how often each went.
  std::map<std::string, int> Sent() {
    std::map<std::string, int> out;
    const auto connections = peer->Connections();
    for (std::size_t i = 0; i < connections.size(); ++i) {
      const auto& decoded = connections[i].decoded;
      for (std::size_t k = i < seen.size() ? seen[i] : 0; k < decoded.size(); ++k) ++out[decoded[k].sql];
    }
    seen.clear();
    for (const auto& c : connections) seen.push_back(c.decoded.size());
    return out;
  }
};

Server* TheServer() { return qvbench::SharedServer<Server>(); }

struct Reads {
  int lists = 0, repeats = 0, sysConfig = 0, rows = 0;
};

// Opens and closes the window once; what it sent while opening.
Reads OpenOnce(Server& server, const char* name) {
  server.Sent();
  htmlayout::CCoolWindow* w = OpenWindowByName(nullptr, nullptr, name, nullptr, false, nullptr);
  Reads r;
  if (!w) return r;
  std::set<std::string> lists;
  for (const auto& e : w->root().select_all(L"[auto_bind]"))
    if (e.tag() != L"table")
      lists.insert(db::BuildStatementText(qv::WideToUtf8(e.get_attribute(L"auto_bind", L"")), {}).sql);
  lists.erase(std::string());
  for (const auto& [sql, n] : server.Sent()) {
    if (lists.count(sql)) {
      r.lists += n;
      r.repeats += n - 1;
    }
    if (sql.find("g_cfg_sys") != std::string::npos) r.sysConfig += n;
  }
  r.rows = static_cast<int>(w->root().select_all(L"table tr[rec_id]").size());
  win::DestroyWindow(w->hwnd());
  DrainGuiTasks();
  return r;
}

void BM_OpenWindow(benchmark::State& state) {
  Server* server = TheServer();
  if (!server) return state.SkipWithError("no server");
  const char* name = kWindows[state.range(0)];
  Reads before, after, firstAfter;
  std::chrono::nanoseconds own{0}, ref{0};
  int opens = 0;
  for (auto _ : state) {
    htmlayout::RememberLoginReads(false);
    BasicTools::ForgetSysConfig();
    htmlayout::RemoveRowCaches();
    for (int i = 0; i < 3; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const Reads r = OpenOnce(*server, name);
      ref += std::chrono::steady_clock::now() - t0;
      before.lists += r.lists, before.repeats += r.repeats, before.sysConfig += r.sysConfig;
    }
    htmlayout::RememberLoginReads(true);
    for (int i = 0; i < 3; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const Reads r = OpenOnce(*server, name);
      own += std::chrono::steady_clock::now() - t0;
      if (r.rows == 0) state.SkipWithError("the window listed no rows");
      if (i == 0) firstAfter.lists += r.lists, firstAfter.repeats += r.repeats, firstAfter.sysConfig += r.sysConfig;
      after.lists += r.lists, after.repeats += r.repeats, after.sysConfig += r.sysConfig;
    }
    opens += 3;
  }
  htmlayout::RememberLoginReads(false);
  const double n = opens;
  const double runs = static_cast<double>(state.iterations());
  state.counters["before_list_reads"] = before.lists / n;
  state.counters["before_list_repeats"] = before.repeats / n;
  state.counters["before_sys_config_reads"] = before.sysConfig / n;
  state.counters["first_list_reads"] = firstAfter.lists / runs;
  state.counters["first_list_repeats"] = firstAfter.repeats / runs;
  state.counters["first_sys_config_reads"] = firstAfter.sysConfig / runs;
  state.counters["after_list_reads"] = after.lists / n;
  state.counters["after_sys_config_reads"] = after.sysConfig / n;
  qvbench::SetRatioCounters(state, own, ref, opens);
  state.SetLabel(name);
}
BENCHMARK(BM_OpenWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
