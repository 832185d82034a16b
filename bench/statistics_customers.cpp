// The customer ranking's first page (1,000 customers) on a private MariaDB with 10,000
// generated orders of 2,000 customers (bench/order_bench_server.h), through the
// developer's server in this process: the count variable set and the page bound as the
// window does, in the real page, against running the same three statements (the count
// into its variable, the list's count of it, the page) with the same values through
// SOCI alone, in the same run; the rows shown are counted outside both clocks. The clock
// is the calling thread's CPU time: time_ratio = own / bare. Skipped with a message
// where no MariaDB can be started.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "statistics/customer_rank/customer_rank_window.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kFolder[] = QV_BINARY_DIR "/bench-statistics-customers-devdb";
constexpr int kPage = 1000;
constexpr int kCustomers = 2000;
constexpr int kFirstCustomer = 400001;

struct CustomersServer : qvbench::OrderBenchServer {
  CustomersServer() : OrderBenchServer(kFolder, 8, "statistic/sta_customer/customer_rank.html") {
    const std::string first = std::to_string(kFirstCustomer);
    qvbench::Sql(
        kFolder,
        "SET SESSION max_recursive_iterations = 100000; "
        "INSERT INTO g_customer_customerlist (CustomerID, NickName, CustomerName, Tel, Province, City, "
        " RegTime) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCustomers - 1) + ") SELECT " + first +
            " + i, CONCAT('bm_buyer', i), CONCAT('客户', i), CONCAT('139', LPAD(i, 8, '0')), '浙江省', "
            " '杭州市', NOW() - INTERVAL 90 DAY FROM n; "
            "UPDATE g_trade_tradelist SET CustomerID = " +
            first + " + MOD(TradeID, " + std::to_string(kCustomers) +
            "), AllTotal = 50 + MOD(TradeID, 97), "
            " TotalProfit = 10 + MOD(TradeID, 13) WHERE TradeID >= " +
            std::to_string(qvbench::kFirstId) + ";");
  }
};

void BM_CustomerRankFirstPage(benchmark::State& state) {
  CustomersServer* server = qvbench::SharedServer<CustomersServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  // The page with its style sheets, so the list is a db-list as in the window.
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl("statistic/sta_customer/customer_rank.html"));
  const htmlayout::dom::element list = doc.root().find_first(L"#customer_list");
  list.set_attribute(L"page_size", std::to_wstring(kPage));

  const std::string begin = qv::WideToUtf8(GetDateText(-45)) + " 00:00:00";
  const std::string end = qv::WideToUtf8(GetDateText(0)) + " 23:59:59";
  const char* order = CCustomerRankWindow::SortOrder(1);
  const std::string period = " AND g.TradeTime BETWEEN :rank_begin AND :rank_end";
  // The window's three statements: the count into the session's variable, the list's
  // count reading it, and the page.
  const std::string count =
      "SELECT COUNT(1) INTO @CUSTOMERREANKWINCT FROM (select 1 from g_trade_tradelist g LEFT JOIN "
      "g_customer_customerlist cc ON cc.CustomerID = g.CustomerID WHERE cc.CustomerID > 0" +
      period + " GROUP BY g.CustomerID) temp";
  const std::string counted = GetCatalogCountSql("customer_rank__all_rank");
  const std::string page =
      ReplaceWhereMarker(
          ResolveSql("customer_rank__all_rank"),
          " And g.TradeTime BETWEEN :rank_begin AND :rank_end Group BY g.CustomerID Order By " +
              std::string(order)) +
      " LIMIT " + std::to_string(kPage);
  const db::SqlValues values{db::SqlValue(begin), db::SqlValue(end)};

  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1, [&] { ok = ok && !CCustomerRankWindow::BindRanking(list, &begin, &end, 0, order); },
      [&] {
        ExecuteWithValues(*CreateDbConnection(), count, values);
        cells += qvbench::FetchCells(counted) + qvbench::FetchCells(page, values);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show a full first page");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_CustomerRankFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(200));

}  // namespace
