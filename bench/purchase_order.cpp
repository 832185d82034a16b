// The purchase order editor on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Lines1000  1,000 suggested SKUs made into lines with their figures, prices and
//                 totals (the editor opened on them); bare: the new-lines statement
//   BM_Save1000   the save of those lines as a new order (header, lines, provider
//                 prices, last purchase times, goods total, log); bare: the bound
//                 inserts of the 1,000 lines and provider prices
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/elements/element_helpers.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/input.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/bound_insert.h"
#include "services/purchase_utils/purchase_params.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSkus = 1000;
constexpr int kFirstSpec = 910001;
constexpr int kProvider = 25101;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-purchase-devdb", 2, "purchase/purchase_order/purchase_order.html") {
    ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=25102");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kSkus - 1) + ") SELECT " + std::to_string(kFirstSpec) +
               " + i, 25102, CONCAT('B', i), '压测', CONCAT('QVBM-', i), 12.5 FROM n");
    ExecuteSql("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock, AlarmCount) SELECT 1, SpecID, 10, 5 FROM "
               "g_goods_goodsspec WHERE SpecID >= " + std::to_string(kFirstSpec));
    for (int i = 0; i < kSkus; ++i) {
      ids.push_back(kFirstSpec + i);
      lines.push_back({kFirstSpec + i, 1 + i % 9});
    }
  }
  std::vector<int> ids;
  std::vector<PurchaseUtils::SuggestedLine> lines;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Opens the editor on the suggestions; `act` runs once it is open (the time until
// then is the opening's), then it is closed unless it closed itself.
Clock::duration OpenOnSuggestions(Server& server, std::function<void(htmlayout::CCoolWindow*)> act) {
  json::value params = PurchaseUtils::AutoOrderEditorParams(server.lines, kProvider, L"1,2");
  Clock::time_point opened{};
  const auto t0 = Clock::now();
  PostGuiTask([&] {
    opened = Clock::now();
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (w && act) act(w);
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("PurchaseOrderWindow", nullptr, &params, nullptr);
  return opened - t0;
}

void BM_Lines1000(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    own += OpenOnSuggestions(server, [&](htmlayout::CCoolWindow* w) {
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_list");
      long long count = 0;
      for (const auto& l : server.lines) count += l.Count;
      ok = ok && list && list.children_count() == kSkus + 1 &&
           GetCtrlText(w, "#goodstotalcount", L"") == std::to_wstring(count);
    });
    const auto t0 = Clock::now();
    qvbench::FetchCells(purchase_text::NewLinesStatement(JoinIntsA(",", server.ids), "1,2", 2), {kProvider});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the suggestions did not make one line each");
}
BENCHMARK(BM_Lines1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_Save1000(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    long long before = qvbench::FetchCells("SELECT OrderID FROM g_purchase_order");
    OpenOnSuggestions(server, [&](htmlayout::CCoolWindow* w) {
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      own += Clock::now() - t0;
    });
    ok = ok && qvbench::FetchCells("SELECT OrderID FROM g_purchase_order") == before + 1;
    ExecuteSql("INSERT INTO g_purchase_order (OrderNO, ProviderID) VALUES ('BM-REF', 25102)");
    long long orderId = 0;
    *CreateDbConnection() << "SELECT LAST_INSERT_ID()", soci::into(orderId);
    std::vector<db::SqlValues> rows, prices;
    for (int i = 0; i < kSkus; ++i) {
      rows.push_back({static_cast<int>(orderId), server.ids[i], "3.0000", "12.5000", "1.0000", "37.5000", ""});
      prices.push_back({server.ids[i], 25102, "12.5000"});
    }
    soci::session& s = *CreateDbConnection();
    const auto t0 = Clock::now();
    BasicTools::InsertRowsBound(s, "g_purchase_orderdetail",
                                {"OrderID", "SpecID", "PurchaseCount", "Price", "PriceDis", "Amount", "Remark"}, rows);
    BasicTools::InsertForm price;
    price.suffix = "ON DUPLICATE KEY UPDATE Price=VALUES(Price)";
    BasicTools::InsertRowsBound(s, "g_goods_provider", {"SpecID", "ProviderID", "Price"}, prices, 100, price);
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the order was not saved");
}
BENCHMARK(BM_Save1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
