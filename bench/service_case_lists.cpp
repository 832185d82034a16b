// A 3,000-row page of the service-case search window on a private MariaDB
// (scripts/devdb.sh, schema and demo data, 3,000 generated cases in every status and
// urgency, half of them on orders) through the developer's server: the list's
// page_bind with its captions, status, logistics, phone and day transforms, row
// columns and the urgency and status colours, against reading the bare list
// statement's 3,000 rows in the same run (time_ratio = page / bare statement).
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/htmlayout.h"
#include "support/test_paths.h"

namespace {

constexpr int kCases = 3000;
constexpr const char* kFolder = QV_BINARY_DIR "/bench-caselists-devdb";

struct Server : qvbench::OrderBenchServer {
  std::string css;
  Server() : OrderBenchServer(kFolder, 2, "sales_service/servicescase/servicecase_search.html") {
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_services_caselist (CaseID, CaseNO, CaseType, CaseMoney, RegTime, RegOperator, Summary, "
                 " CustomerID, NickName, CustomerName, Tel, Email, Adr, QQ, CaseInfo, HandleInfo, AssignedStaff, DeadLine, "
                 " CurStatus, ShopID, FlagID, TradeID) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kCases - 1) +
                     ") SELECT 300001 + i, CONCAT('SWBL', i), IF(MOD(i, 2) = 0, 29702, 29704), MOD(i, 50), "
                     " NOW() - INTERVAL MOD(i, 60) DAY, 1 + MOD(i, 3), CONCAT('事务', i), 29700 + MOD(i, 30), "
                     " CONCAT('buyer', i), CONCAT('客户', i), CONCAT('139', LPAD(i, 8, '0')), 'b@example.com', "
                     " CONCAT('文三路', i, '号'), '', '客户要求补偿', '已联系客户(admin 2026-12-01 09:00:00)\\r', "
                     " MOD(i, 4), NOW() + INTERVAL 2 DAY, MOD(i, 4), 1 + MOD(i, 3), 1 + MOD(i, 5), "
                     " IF(MOD(i, 2) = 0, 29700 + MOD(i, 20), 0) FROM n;");
    css = qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/common/listview.css") +
          qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/sales_service/servicescase/case_list.css");
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_CaseSearchPage3000(benchmark::State& state) {
  Server& server = TheServer();
  std::string sql = ResolveSql("servicescase_search_search_filter");
  sql.replace(sql.find("$WHERE$"), 7, " AND sc.CaseID>300000");
  sql += " LIMIT 0,3000";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::Document doc;
        doc.LoadHtml("<html><body><table class=listview id=tb_caselist fixedrows=1 checkable page_size=3000></table>"
                     "</body></html>");
        doc.AppendStyleSheet(server.css);
        doc.UpdateBehaviors();
        db::SqlFilter f;
        f.Add(" AND sc.CaseID>300000");
        const htmlayout::dom::element list = doc.root().find_first(L"#tb_caselist");
        json::value r;
        list.xcall("page_bind", {json::value("servicescase_search_search_filter"), f.ToValue()}, &r);
        ok = ok && list.children_count() == kCases + 1;
        doc.DoPostedEvents();
      },
      [&] {
        ForEachServerRow(sql, [&](const soci::row& r) {
          cells += static_cast<long long>(r.size());
          return true;
        });
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_CaseSearchPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
