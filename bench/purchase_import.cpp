// The goods import of the purchase order editor by merchant code on a private MariaDB
// (scripts/devdb.sh, schema and demo data) through the developer's server, against the
// bare statements in the same run (time_ratio = own / bare; cpu_ratio the same on the
// calling thread's CPU, without what the developer's server and MariaDB spend):
//   BM_ImportByCode2000  2,000 sheet rows of distinct merchant codes made into lines
//                        (checks, lookups of 100 codes, goods queries, lines and
//                        totals); bare: the 20 bound lookups and 20 goods queries
//   BM_SuggestionPage5000  the smart purchase tab recomputed over 5,000 SKUs of one
//                        warehouse (list page of 30 with its count, provider tree);
//                        bare: the same three statements
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "app/common/list_io.h"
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
#include "db/catalog/sql_catalog.h"
#include "purchase/purchase_auto_order/purchase_auto_order_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/sys_config.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 2000;
constexpr int kFirstSpec = 920001;
constexpr int kProvider = 25101;
constexpr int kSuggested = 5000;
constexpr int kFirstSuggested = 930001;
constexpr int kSuggestionWarehouse = 2;

std::vector<std::map<std::wstring, std::wstring>> g_rows;

bool Sheet(win::HWND, const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
           const ImportRowCallback& onRow) {
  for (const auto& r : g_rows) onRow(r);
  return true;
}

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-purchase-import-devdb", 2, "purchase/purchase_order/purchase_order.html") {
    ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=25102");
    // The server's recursion stops at 1,000 rows: the SKUs come in two halves.
    for (int half = 0; half < kRows; half += 1000)
      ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 999) SELECT " +
                 std::to_string(kFirstSpec + half) + " + i, 25102, CONCAT('I', " + std::to_string(half) +
                 " + i), '压测', CONCAT('QVIM-', " + std::to_string(half) + " + i), 12.5 FROM n");
    ExecuteSql("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock, AlarmCount) SELECT 1, SpecID, 10, 5 FROM "
               "g_goods_goodsspec WHERE SpecID >= " + std::to_string(kFirstSpec));
    for (int i = 0; i < kRows; ++i) {
      g_rows.push_back({{L"SpecBarcode", L"QVIM-" + std::to_wstring(i)}, {L"num", L"2"}, {L"Price", L"12.5"}});
      ids.push_back(kFirstSpec + i);
    }
    for (int part = 0; part < kSuggested; part += 1000)
      ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 999) SELECT " +
                 std::to_string(kFirstSuggested + part) + " + i, 25102, CONCAT('S', " + std::to_string(part) +
                 " + i), '建议', CONCAT('QVSG-', " + std::to_string(part) + " + i) FROM n");
    ExecuteSql("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock, AlarmCount, AlarmDays) SELECT " +
               std::to_string(kSuggestionWarehouse) + ", SpecID, 1, 10, 5 FROM g_goods_goodsspec WHERE SpecID >= " +
               std::to_string(kFirstSuggested));
  }
  std::vector<int> ids;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_ImportByCode2000(benchmark::State& state) {
  using Cpu = qvbench::ThreadCpuClock;
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  Cpu::duration ownCpu{}, refCpu{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      SetImportExcelFileFunction(&Sheet);
      // The warehouse list as the picker leaves it.
      SetCtrlText(w, "[field=WarehouseIDList]", L"1");
      const auto t0 = Clock::now();
      const auto c0 = Cpu::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_import"));
      qvview::Pump();
      own += Clock::now() - t0;
      ownCpu += Cpu::now() - c0;
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_list");
      ok = ok && list && list.children_count() == kRows + 1;
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("PurchaseOrderWindow", nullptr, nullptr, nullptr);
    // The program's loop pumps after the window went, which frees its page: the next
    // round reuses that memory instead of faulting in fresh pages.
    qvview::Pump();
    const auto t0 = Clock::now();
    const auto c0 = Cpu::now();
    for (int b = 0; b < kRows; b += 100) {
      std::string sql =
          "SELECT SpecBarCode, SpecID, gs.bBlockUp AS gsbBlockUp, gl.bBlockUp AS glbBlockUp,gl.bfit FROM "
          "g_goods_goodsspec gs  LEFT JOIN g_goods_goodslist gl ON gs.GoodsID = gl.GoodsID  WHERE SpecBarCode IN (";
      db::SqlValues codes;
      std::vector<int> batch;
      for (int i = b; i < b + 100; ++i) {
        sql += (i == b ? ":c" : ",:c") + std::to_string(i - b);
        codes.push_back("QVIM-" + std::to_string(i));
        batch.push_back(server.ids[i]);
      }
      qvbench::FetchCells(sql + ")", codes);
      qvbench::FetchCells(purchase_text::NewLinesStatement(JoinIntsA(",", batch), "1", 2), {kProvider});
    }
    ref += Clock::now() - t0;
    refCpu += Cpu::now() - c0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  // The calling thread's share alone: the developer's server and MariaDB work elsewhere.
  qvbench::SetCpuCounters(state, ownCpu, refCpu, rounds);
  if (!ok) state.SkipWithError("the sheet did not make one line per code");
}
BENCHMARK(BM_ImportByCode2000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(2));

void BM_SuggestionPage5000(benchmark::State& state) {
  TheServer();
  const std::string condition =
      R"({"nType":0,"PurchaseDay":7,"WarehouseIDList1":")" + std::to_string(kSuggestionWarehouse) + R"("})";
  BasicTools::SetSysConfig("purchase_condition", condition);
  purchase_auto::Condition c;
  purchase_auto::ParseCondition(condition, &c);
  const purchase_auto::Texts t = purchase_auto::MakeTexts(c, false, false);
  const auto with = [](const char* key, const std::string& tail) {
    std::string sql = GetCatalogSql(key);
    sql.replace(sql.find("$WHERE$"), 7, tail);
    return sql;
  };
  const std::string list = with("purchase_mgr_get_autoorder", t.list);
  const std::string tree = with("purchase_mgr_get_autoorder_providerlist", t.tree);
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      auto* w = dynamic_cast<CPurchaseAutoOrderWindow*>(FirstOpenWindow());
      if (!w) return;
      const auto t0 = Clock::now();
      w->Reload();
      qvview::Pump();
      own += Clock::now() - t0;
      // the demo's own suggestions of that warehouse come on top
      ok = ok && std::wcstol(GetCtrlText(w, "#total_count", L"0").c_str(), nullptr, 10) >= kSuggested;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("PurchaseAutoOrderWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    qvbench::FetchCells("SELECT COUNT(*) FROM (" + list + ") t", {});
    qvbench::FetchCells(list + " LIMIT 30", {});
    qvbench::FetchCells(tree, {});
    ref += Clock::now() - t0;
  }
  BasicTools::SetSysConfig("purchase_condition", "");
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the tab did not count every suggestion");
}
BENCHMARK(BM_SuggestionPage5000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
