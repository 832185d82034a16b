// The order log's filter through its server procedure on a private MariaDB
// (scripts/devdb.sh, schema and demo data) with 100,000 generated log lines over 30
// days: the window's call of SP_TRADE_LOG_QUERY with one operator and its first page of
// 30 by page_bind of trade_log_list_search in the real page, against the bare call, the
// read of its two variables and the same count and page statements through SOCI alone.
// Same run, the calling thread's CPU time: time_ratio = own / bare. Skipped with a
// message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/run_sql.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "statistics/trade_log_detail/trade_log_detail_window.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kLogPage[] = "statistic/sta_log_mgr/trade_log_detail.html";
constexpr int kPage = 30;

struct TradeLogServer : qvbench::OrderBenchServer {
  TradeLogServer() : OrderBenchServer(QV_BINARY_DIR "/bench-tradelog-devdb", 11, kLogPage) {
    session << "SET SESSION max_recursive_iterations = 200000";
    session << "INSERT INTO g_trade_log (RecID, OperatorID, TradeID, LogDetail, LogTime, Type) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
               "SELECT 6000000 + i, 1 + MOD(i, 3), 1 + MOD(i, 50), CONCAT('压测日志 ', i), "
               "NOW() - INTERVAL (i * 25) SECOND, MOD(i, 5) = 4 FROM n";
  }
};

void BM_TradeLogProcedureFirstPage(benchmark::State& state) {
  TradeLogServer* server = qvbench::SharedServer<TradeLogServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc(qvbench::ProgramPages());
  doc.LoadHtml(server->page, qvbench::ProgramPageUrl(kLogPage));
  const htmlayout::dom::element list = doc.root().find_first(L"#log_list");
  list.set_attribute(L"page_size", std::to_wstring(kPage).c_str());
  const CTradeLogMgrWindow::Query q =
      CTradeLogMgrWindow::BuildQuery({GetDateText(-30), GetDateText(0), 2, {}, false, L""});
  if (q.refusal || !q.procedure) {
    state.SkipWithError("the filter does not call the procedure");
    return;
  }
  const std::string page = ResolveSql("trade_log_list_search") + " LIMIT " + std::to_string(kPage);
  const std::string count = "SELECT COUNT(1) FROM temp_trade_log WHERE bGood =1 ";
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        ok = ok && CTradeLogMgrWindow::CallProcedure(server->session, q).first == 0;
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value("trade_log_list_search")}, result);
      },
      [&] {
        std::string start = q.start, end = q.end, shops, text;
        int user = q.user, code = 0;
        std::string message;
        RunSql(server->session,
               "CALL SP_TRADE_LOG_QUERY(@TRADE_LOG_QUERY_ResultCode, @TRADE_LOG_QUERY_ErrorMsg, :StartTime, "
               ":EndTime,:OperationID,:ShopIDs,:LogDetail)"),
            soci::use(start), soci::use(end), soci::use(user), soci::use(shops), soci::use(text);
        RunSql(server->session, "SELECT @TRADE_LOG_QUERY_ResultCode, @TRADE_LOG_QUERY_ErrorMsg"),
            soci::into(code), soci::into(message);
        cells += qvbench::FetchCells(count) + qvbench::FetchCells(page) + code;
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<size_t>(kPage); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show a full first page");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_TradeLogProcedureFirstPage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(80));

}  // namespace
