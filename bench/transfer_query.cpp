// The transfer query list and the discrepancy statistics on a private MariaDB
// (scripts/devdb.sh, schema and demo data) through the developer's server, against
// their bare statements in the same run (time_ratio = own / bare):
//   BM_QueryPage3000  a page of 3,000 transfers bound again by 取消搜索 (warehouses,
//                     operator, the status through its transform); bare: the list
//                     statement's 3,000 rows, every cell fetched
//   BM_CountPage3000  a page of 3,000 finished lines with a discrepancy shown by 全部
//                     (every count through trim_count); bare: the statistics
//                     statement's 3,000 rows, every cell fetched
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 3000;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-transfer-query-devdb", 2, "Stock/stock_transfer/transfer_search.html") {
    session.uppercase_column_names(true);
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    const std::string n = std::to_string(kRows);
    ExecuteSql("INSERT INTO g_stock_transfer (TransferNO, Status, OutWarehouseID, InWarehouseID, OperatorID, "
               "CreateTime, TheCause) SELECT CONCAT('BMQ', seq), 3, 1, 2, 1 + seq % 3, NOW() + INTERVAL 1 DAY, "
               "CONCAT('基准调拨', seq) FROM seq_1_to_" + n);
    ExecuteSql("INSERT INTO g_stock_transferdetail (TransferID, SpecID, bFit, GoodsID, GoodsCount, TransferoutCount, "
               "TransferinCount) SELECT t.TransferID, 1 + t.TransferID % 60, 0, 0, 10, 10, 8 FROM g_stock_transfer t "
               "WHERE t.TransferNO LIKE 'BMQ%'");
    ExecuteSql("INSERT INTO g_stock_stockout (StockoutNO, WarehouseID, OperatorID, Status, OperationType, BillID, "
               "CreateTime) SELECT CONCAT('BMO', t.TransferID), 1, 1, 1, 2, t.TransferID, NOW() FROM "
               "g_stock_transfer t WHERE t.TransferNO LIKE 'BMQ%'");
    ExecuteSql("INSERT INTO g_stock_stockin (StockinNO, WarehouseID, OperatorID, Status, OperationType, TargetID, "
               "CreateTime) SELECT CONCAT('BMI', t.TransferID), 2, 1, 1, 2, t.TransferID, NOW() + INTERVAL 1 DAY FROM "
               "g_stock_transfer t WHERE t.TransferNO LIKE 'BMQ%'");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Opens `window`, picks 3,000 rows a page, times a click on `button`, checks the
// list holds a full page and fetches the bare statement's page for the reference.
void Page(benchmark::State& state, const char* window, const wchar_t* button, const wchar_t* list,
          const std::string& bare) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(kRows));
      qvview::Pump();
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(button));
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element l = w->root().find_first(list);
      ok = ok && l && l.children_count() == kRows + 1;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName(window, nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    qvbench::FetchCells(bare + " LIMIT " + std::to_string(kRows));
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the page did not show 3,000 rows");
}

void BM_QueryPage3000(benchmark::State& state) {
  Page(state, "TransferSearchWindow", L"#btn_search_cancel", L"#transfer_list",
       GetCatalogSql("stock_transfer__transferlist_all"));
}
BENCHMARK(BM_QueryPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_CountPage3000(benchmark::State& state) {
  Page(state, "TransferCountWindow", L"#btn_search_all", L"#transfer_count_list",
       ReplaceWhereMarker(GetCatalogSql("stock_transfer__get_transfercount"), ""));
}
BENCHMARK(BM_CountPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
