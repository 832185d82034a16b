// The order query's search by a pasted list of waybill numbers on a private MariaDB
// (scripts/devdb.sh, schema and demo data, 10,000 completed orders with waybill
// numbers) through the developer's server, against its bare statements in the same
// run (time_ratio = own / bare):
//   BM_Search1000  1,000 numbers (900 of them known) pasted into the search: the
//                  session table filled, the first page and its count read, the
//                  unknown numbers read; bare: the table filled by one bound insert,
//                  the same count, page and unknown-number statements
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
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/bound_insert.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNumbers = 1000;
constexpr int kKnown = 900;
constexpr char kFilter[] = " AND tl.PostID IN (SELECT PostID FROM tmp_trade_select_postid)";

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-tradequerypostids-devdb", 11, "trade/trade_query/trade_query.html") {
    ExecuteSql("UPDATE g_trade_tradelist SET PostID=CONCAT('BMP', TradeID) WHERE TradeID >= " +
               std::to_string(qvbench::kFirstId));
    for (int i = 0; i < kNumbers; ++i) {
      const std::string number =
          i < kKnown ? "BMP" + std::to_string(qvbench::kFirstId + i * 10) : "BMX" + std::to_string(i);
      numbers.push_back(number);
      pasted += (pasted.empty() ? L"" : L",\r\n") + qv::Utf8ToWide(number);
    }
  }
  std::vector<std::string> numbers;
  std::wstring pasted;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

std::string WithFilter(std::string sql) {
  for (std::size_t at; (at = sql.find("$WHERE$")) != std::string::npos;) sql.replace(at, 7, kFilter);
  return sql;
}

void BM_Search1000(benchmark::State& state) {
  Server& server = TheServer();
  qvtest::StandInWindows windows;
  windows.Register("ExpandEditDisplayWindow", 1, [&](const qvtest::StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("txt", json::value(server.pasted));
  });
  std::size_t unmatched = 0;
  windows.Register("InvalidListWindow", 1, [&](const qvtest::StandInRun&, void* p) {
    unmatched = static_cast<const InvalidListParams*>(p)->rows.size();
  });
  const std::string page = WithFilter(GetCatalogSql("trade_query__trade_batch_search_by_postids")) + " LIMIT 0,30";
  const std::string count = WithFilter(GetCatalogCountSql("trade_query__trade_batch_search_by_postids"));
  std::vector<db::SqlValues> rows;
  for (const std::string& n : server.numbers) rows.push_back({db::SqlValue(n)});
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        unmatched = 0;
        const auto t0 = Clock::now();
        htmlayout::input::Click(w->root().find_first(L"#btn_postid_batch_search"));
        qvview::Pump();
        own += Clock::now() - t0;
        ok = ok && unmatched == kNumbers - kKnown &&
             w->root().find_first(L"#trade_list").select_all(L":root > tr[rec_id]").size() == 30;
      } else {
        ok = false;
      }
      // The list of unknown numbers stays open beside it: the window is closed by its handle.
      if (w && win::IsWindow(w->hwnd())) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TradeQueryWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    const auto t0 = Clock::now();
    ExecuteSql("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_select_postid(PostID VARCHAR(50), "
               "UNIQUE IDX_UNIQUE(PostID))");
    ExecuteSql("TRUNCATE TABLE tmp_trade_select_postid");
    BasicTools::InsertForm form;
    form.ignore = true;
    BasicTools::InsertRowsBound(*CreateDbConnection(), "tmp_trade_select_postid", {"PostID"}, rows, kNumbers, form);
    qvbench::FetchCells(count);
    qvbench::FetchCells(page);
    qvbench::FetchCells(
        "SELECT PostID FROM tmp_trade_select_postid tmp WHERE NOT EXISTS(SELECT 1 FROM g_trade_tradelist g WHERE "
        "g.PostID=tmp.PostID)");
    ref += Clock::now() - t0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the search did not list a page of orders and the 100 unknown numbers");
}
BENCHMARK(BM_Search1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
