// The system log browser on a private MariaDB (scripts/devdb.sh, schema and demo data)
// with 100,000 generated log rows over 40 days: page_bind of a filtered first page of
// 100 (30 days, one operator, one module, as the filter builds it: dates and module
// bound) in the real page against fetching the same count and page with the same
// statement through SOCI alone. Same run, the calling thread's CPU time:
// time_ratio = own / bare. Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "settings/system_log/system_log_window.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kLogPage[] = "statistic/sta_log_mgr/system_log_detail.html";

struct LogServer : qvbench::OrderBenchServer {
  LogServer() : OrderBenchServer(QV_BINARY_DIR "/bench-systemlog-devdb", 11, kLogPage) {
    session << "SET SESSION max_recursive_iterations = 200000";
    session << "INSERT INTO g_sys_systemlog (RecID, CreateTime, Modual, Events, Uid) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
               "SELECT 5000000 + i, NOW() - INTERVAL (i * 34) SECOND, "
               "ELT(1 + MOD(i, 8), '区县别名管理', '库存同步策略', '用户登录管理', '用户管理', '用户操作记录', "
               "'系统设置', '赠品策略', '平台物流映射'), CONCAT('压测日志 ', i), 1 + MOD(i, 3) FROM n";
  }
};

void BM_SystemLogFilteredPage(benchmark::State& state) {
  LogServer* server = qvbench::SharedServer<LogServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl(kLogPage));
  const htmlayout::dom::element list = doc.root().find_first(L"#log_list");
  list.set_attribute(L"page_size", L"100");
  const CSystemLogMgrWindow::Filter f =
      CSystemLogMgrWindow::BuildFilter({GetDateText(-30), GetDateText(0), 1, L"系统设置"});
  if (!f.filter) {
    state.SkipWithError("the filter was refused");
    return;
  }
  const std::string where = " AND gsl.CreateTime BETWEEN '" + qv::WideToUtf8(GetDateText(-30)) + " 00:00:00' AND '" +
                            qv::WideToUtf8(GetDateText(0)) + " 23:59:59' AND gsl.Uid=1 AND gsl.modual = '系统设置' ";
  std::string page = ResolveSql("system_log_sort");
  page.replace(page.find("$WHERE$"), 7, where);
  const std::string count = "SELECT COUNT(*) FROM (" + page + ") c";
  const std::string* const bare[] = {&count, &page};
  page += " LIMIT 100";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value("system_log_sort"), f.filter->ToValue()}, result);
      },
      [&] {
        for (const std::string* sql : bare) cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == 100u; });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show a full first page");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_SystemLogFilteredPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
