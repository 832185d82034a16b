// The customer archive on a private MariaDB (scripts/devdb.sh, schema and demo data) with
// 20,000 generated customers, through the developer's server in this process: page_bind
// of a 1,000-row page of the whole list, and of a net-name search that matches more than
// a page, in the real page (count, the page, the phone and blacklist cells through their
// transforms, row attributes) against fetching the same statements through SOCI alone, in
// the same run. The clock is the calling thread's CPU time: time_ratio = own / bare.
// Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "crm/customer_archives/customer_archives_window.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kArchivesFolder[] = QV_BINARY_DIR "/bench-customer-archives-devdb";
constexpr int kCustomers = 20000;
constexpr int kPage = 1000;
constexpr int kFirstCustomer = 200001;

struct ArchivesServer : qvbench::OrderBenchServer {
  ArchivesServer() : OrderBenchServer(kArchivesFolder, 11, "crm/customer_archives/customer_archives.html") {
    qvbench::Sql(
        kArchivesFolder,
        "SET SESSION max_recursive_iterations = 100000; "
        "INSERT INTO g_customer_customerlist (CustomerID, ClassID, CustomerName, NickName, Tel, Province, "
        " city, Town, Adr, RegTime, LastTradeDate, TradeCount, TradeTotal, bBlack, sex, Remark) "
        "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCustomers - 1) + ") SELECT " + std::to_string(kFirstCustomer) +
            " + i, IF(MOD(i, 7) = 0, 33104, 0), CONCAT('顾客', i), CONCAT('bm', i), "
            " CONCAT('139', LPAD(i, 8, '0')), '浙江省', '杭州市', '西湖区', CONCAT('文三路', i, '号'), "
            " '2025-01-01 09:30:00' + INTERVAL i MINUTE, NOW() - INTERVAL MOD(i, 300) DAY, MOD(i, 9), "
            " MOD(i, 9) * 88.5, MOD(i, 3), IF(MOD(i, 2) = 0, '女', '男'), IF(MOD(i, 11) = 0, '老客户', '') "
            " FROM n;");
  }
};

// One page of `key` with `args` against its count and page statements fetched bare.
void ComparePage(benchmark::State& state, const char* key, const json::value& arg,
                 const db::SqlValues& values) {
  ArchivesServer* server = qvbench::SharedServer<ArchivesServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#customer_list");
  list.set_attribute(L"page_size", std::to_wstring(kPage));
  const std::string count = GetCatalogCountSql(key);
  const std::string page = ResolveSql(key) + " LIMIT " + std::to_string(kPage);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        std::vector<json::value> args{json::value(key)};
        if (!arg.is_undefined()) args.push_back(arg);
        htmlayout::db_list_behavior::PageBind(list, args, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql, values);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show a full page");
}

void BM_CustomerArchivesPage(benchmark::State& state) {
  ComparePage(state, "customer_archives__customer_list", json::value(), {});
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_CustomerArchivesPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

// "bm1" matches 11,111 of the generated net names: the count runs over all of them.
void BM_CustomerArchivesNetNameSearch(benchmark::State& state) {
  const customer_archives::Search s = customer_archives::BuildSearch(1, L"bm1");
  ComparePage(state, s.key, json::value(s.pattern), {db::SqlValue(qv::WideToUtf8(s.pattern))});
}
BENCHMARK(BM_CustomerArchivesNetNameSearch)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
