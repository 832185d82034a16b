// The arrival settlement on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server, against the bare calls in the same run
// (time_ratio = own / bare):
//   BM_FreeSettlement1000  a free settlement of 1,000 lines (100 SKUs ten times): the
//                          ten batches, the last purchase prices and the transaction;
//                          bare: the same ten procedure calls with the same line texts
//   BM_Scans500            500 scans (five of each of 100 SKUs) into the window's lines;
//                          bare: the 500 barcode lookups alone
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
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "purchase/purchase_balance/purchase_balance_save.h"
#include "services/goods_utils/goods_queries.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSkus = 100;
constexpr int kFirstSpec = 930001;
constexpr int kProvider = 26701;
constexpr int kWarehouse = 26701;

// Has to match the barcodes the server inserts: i = 7 gives 69377100007, and SKU 930008 gets
// 100000 + 930008 - 930001, the same digits.
std::wstring CodeOf(int i) { return L"69377" + std::to_wstring(100000 + i); }

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-purchase-balance-devdb", 2,
                         "purchase/purchase_check/purchase_balance.html") {
    ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=26701");
    // The SKU's own Barcode column gets the prefix 69366, so the 69377 codes that are scanned
    // exist only in the barcode table filled next.
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, Barcode) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kSkus - 1) + ") SELECT " + std::to_string(kFirstSpec) +
               " + i, 26701, CONCAT('B', i), '压测', CONCAT('JSBM-', i), CONCAT('69366', 100000 + i) FROM n");
    ExecuteSql("INSERT INTO g_goods_barcode (SpecID, Barcode, GoodsCount, type) SELECT SpecID, CONCAT('69377', "
               "100000 + SpecID - " + std::to_string(kFirstSpec) + "), 1, 0 FROM g_goods_goodsspec WHERE SpecID >= " +
               std::to_string(kFirstSpec));
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Fields not set here keep their defaults. The bare procedure calls below spell out the same
// operator, warehouse, provider and post number by hand, so a change here has to be repeated there
// or the two sides settle different things.
purchase_balance::BalanceHeader Header() {
  purchase_balance::BalanceHeader h;
  h.operatorId = 1;
  h.warehouseId = kWarehouse;
  h.providerId = kProvider;
  h.postId = L"SF1234";
  return h;
}

void BM_FreeSettlement1000(benchmark::State& state) {
  Server& server = TheServer();
  std::vector<purchase_balance::BalanceLine> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back({kFirstSpec + i % kSkus, L"1", decimal(2), decimal(1), L"压测"});
  // Cut once before the loop, so the bare side is not charged for building the texts; the own side
  // is handed the plain lines.
  const std::vector<std::wstring> batches = purchase_balance::BatchTexts(lines);
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    // Not const because the same variable is started again for the bare calls.
    auto t0 = Clock::now();
    const auto out = purchase_balance::SettleFreeLines(server.session, Header(), lines);
    own += Clock::now() - t0;
    // A round passes only if the settlement reports code 0 and also names the stock-in it made.
    ok = ok && out.code == 0 && out.stockinId > 0;
    // The bare calls: what the server must be asked whatever the client does.
    t0 = Clock::now();
    // The variable carries the stock-in number from one batch to the next, so it is cleared first,
    // or this round would start with the number of the round before. User variables belong to one
    // connection, which is why all these statements go through the same session.
    ExecuteWithValues(server.session, "SET @StockInID=0");
    for (std::size_t k = 0; k < batches.size(); ++k) {
      ExecuteWithValues(server.session, "SET @purchase_balance_busepre=:bUsePre", {0});
      // The sixteen bound values follow the order of the placeholders, and the three leading user
      // variables are not bound. Last is 1 only for the final batch, with ten batches at k = 9,
      // which tells the procedure that no more lines follow.
      ExecuteWithValues(
          server.session,
          "call SP_PURCHASE_BALANCE(@ResultCode, @ErrorMsg,@StockInID,:OperatorID,:WarehouseID,:ProviderID,:FlagID,"
          ":LogisticID,:AccountID,:OtherFee,:GoodsTotal,:AllTotal,:PostageFee,:CashFee,:PostID,:Remark,:InfoStr,:Last,"
          ":FavourableTotal)",
          {1, kWarehouse, kProvider, 0, 0, 0, "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "SF1234", "",
           qv::WideToUtf8(batches[k]), k + 1 == batches.size() ? 1 : 0, "0.0000"});
      // Starts at -1 so that only a 0 read back from the server counts as success. It is read
      // after each batch because the next call uses the same variable again.
      int code = -1;
      server.session << " select @ResultCode", soci::into(code);
      ok = ok && code == 0;
    }
    int id = 0;
    // Read once after the last batch, when the variable holds the number of the whole settlement;
    // it must be above the 0 it was set to.
    server.session << " select @StockInID", soci::into(id);
    ref += Clock::now() - t0;
    ok = ok && id > 0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("a settlement was refused");
}
BENCHMARK(BM_FreeSettlement1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_Scans500(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    // Queued before the modal call below and run in its message loop; that call returns once the
    // task's close message has been handled.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      // The provider is chosen and its messages handled before the clock starts, so that work is
      // not charged to the scans.
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_provider"), json::value(kProvider));
      qvview::Pump();
      const htmlayout::dom::element edit = w->root().find_first(L"#edit_barcode");
      const auto t0 = Clock::now();
      // As a scanner types: the code, then Enter on the entry.
      for (int round = 0; round < 5; ++round)
        for (int i = 0; i < kSkus; ++i) {
          SetCtrlText(w, "#edit_barcode", CodeOf(i));
          // Enter goes to the document, so the entry needs the focus to receive it.
          edit.set_focus();
          htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
        }
      qvview::Pump();
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#purchase_detail");
      // Five scans of a SKU have to end up on one line, so 500 scans leave 100 lines and the
      // list's one extra child, 101 in all. A separate line per scan would give 501.
      ok = ok && list && list.children_count() == kSkus + 1;
      // The window closes without settling, so each round begins with no lines and the same check
      // holds again.
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("PurchaseBalanceWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    // Looks up the same codes in the same order as the scans, repeats included, and drops the
    // answers since only the time is wanted.
    for (int round = 0; round < 5; ++round)
      for (int i = 0; i < kSkus; ++i) (void)GoodsUtils::ResolveBarcode(nullptr, CodeOf(i), false);
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not make one line per SKU");
}
BENCHMARK(BM_Scans500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
