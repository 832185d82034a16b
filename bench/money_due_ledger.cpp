// A 3,000-row page of the unsettled dues ledger on a private MariaDB (scripts/devdb.sh,
// schema and demo data) through the developer's server in this process: the filter on
// one customer's 3,000 open dues of this month bound at a page size of 3,000 with the
// totals row, and the rows whose dues have receipts awaiting check marked, against the
// bare list, totals and grouped pending statements fetched through SOCI in the same run
// (time_ratio = own / bare). The database is stopped and removed at the end.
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
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "services/money_utils/money_lists.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDues = 3000;
constexpr int kFirst = 900001;
constexpr int kCustomer = 900001;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-money-due-ledger-devdb", 2,
                         "money/money_due/money_detail_account.html") {
    session.uppercase_column_names(true);
    ExecuteSql("INSERT INTO g_customer_customerlist (CustomerID, NickName, CustomerName) VALUES (" +
               std::to_string(kCustomer) + ", '基准账款客户', '基准')");
    // Every third due has a receipt awaiting check.
    ExecuteSql("INSERT INTO g_money_due (DueID, CustomerType, CustomerID, OperationType, OperationID, MoneyTotal, "
               "MoneyPay, Summary, CurStatus, Operator, CreateTime) SELECT " + std::to_string(kFirst - 1) +
               " + seq, 2, " + std::to_string(kCustomer) +
               ", 1, seq, -(10 + seq % 90), 0, CONCAT('基准应收', seq), 0, '1', "
               "DATE_FORMAT(NOW(), '%Y-%m-01 08:00:00') FROM seq_1_to_" + std::to_string(kDues));
    ExecuteSql("INSERT INTO g_money_inout (AccountID, ItemID, CustomerType, CustomerID, Operator, OperationType, "
               "InOutType, AmountIn, AmountOut, DueID, Summary, CurStatus, CreateTime) SELECT 32100, 32100, 2, " +
               std::to_string(kCustomer) + ", '1', 1, 1, 5, 0, DueID, '基准待审核', 0, NOW() FROM g_money_due WHERE "
               "DueID >= " + std::to_string(kFirst) + " AND DueID % 3 = 0");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_UnsettledLedgerPageOfThreeThousand(benchmark::State& state) {
  TheServer();  // made once, before the first timed page
  const std::string where = " AND CustomerType=2 AND CustomerID=" + std::to_string(kCustomer) + " ";
  std::string list = ResolveSql("money_due_unsettled_where"), sums = ResolveSql("money_due_unsettle_sta");
  list.replace(list.find("$WHERE$"), 7, where);
  sums.replace(sums.find("$WHERE$"), 7, where);
  const std::string pendingSql = "SELECT DueID, COUNT(1) FROM g_money_inout WHERE DueID >= " + std::to_string(kFirst) +
                              " AND CurStatus=0 GROUP BY DueID";
  const std::string* const statements[] = {&list, &sums, &pendingSql};
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(kDues));
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_customertype"), json::value(2));
      qvview::Pump();
      w->root().find_first(L"#sel_customer > caption").set_text(L"基准账款客户");
      const htmlayout::dom::element table = w->root().find_first(L"#tb_due_list");
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_filter"));
      qvview::Pump();
      MoneyUtils::MarkRowsWithPendingInOut(table);
      own += Clock::now() - t0;
      ok = ok && table.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kDues) &&
           table.select_all(L"tr[rec_id]:disabled").size() == static_cast<std::size_t>(kDues / 3);
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("MoneyDetailAccountWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    long long rows = 0, marked = 0;
    for (const std::string* sql : statements)
      ForEachServerRow(*sql, [&](const soci::row&) {
        if (sql == &list) ++rows;
        if (sql == &pendingSql) ++marked;
        return true;
      });
    ref += Clock::now() - t0;
    ok = ok && rows == kDues && marked == kDues / 3;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the 3,000 dues were not listed and marked");
}
BENCHMARK(BM_UnsettledLedgerPageOfThreeThousand)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
