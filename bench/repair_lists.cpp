// First pages of 100, 1,000 and 3,000 rows of the repair query window on a private
// MariaDB (scripts/devdb.sh, schema and demo data, 3,000 generated repair orders in
// every state, frozen and screened ones among them) through the developer's server:
// the list's page_bind into a page just opened (opening and closing it are not timed),
// with its captions, user, shop, warehouse, logistics and state transforms, row columns
// and the first-cell icons of frozen and screened rows, against reading the bare count
// and list statements of the same page in the same run (time_ratio = page / bare
// statements, the calling thread's CPU); bind_ratio is the page_bind alone against the
// same statements, view_share the part of the page's time spent making the rows in view
// after it (row_window, every list's); first_round_ratio the process's first page of the
// size in the case, timed apart before the rounds.
//   BM_RepairQueryRebind  the same page bound again in the page that shows it (search,
//                         paging, 刷新: rows taken back, the column layout kept), the page
//                         bind alone against the same statements.
//   BM_RepairQueryShown   the first page with the update a desktop's view is then sent.
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/list_sql.h"
#include "db/sql/sql_filter.h"
#include "platform/display/mirror.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/journal.h"
#include "support/test_paths.h"

namespace {

constexpr int kRepairs = 3000;
constexpr const char* kFolder = QV_BINARY_DIR "/bench-repairlists-devdb";

struct Server : qvbench::OrderBenchServer {
  std::string css;
  Server() : OrderBenchServer(kFolder, 2, "sales_service/repair/repair_query.html") {
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_repair_list (RepairID, RepairNO, RepairStatus, RepairType, TradeID, ShopID, CustomerID, "
                 " RcvWarehouseID, FromSpecID, FromType, FromName, FromTel, FromProvince, FromCity, FromTown, FromAdr, "
                 " FromLogisticID, ToLogisticID, CreateTime, CreateOperatorID, CheckOperatorID, StockinOperatorID, "
                 " bFreeze, FreezeMsg, bSFManual, ErrorDescription) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kRepairs - 1) +
                     ") SELECT 300001 + i, CONCAT('BXBL', i), MOD(i, 6), 30101, 1, 1 + MOD(i, 3), 4, 1 + MOD(i, 2), 6, "
                     " MOD(i, 3), CONCAT('寄件人', i), CONCAT('138', LPAD(i, 8, '0')), '浙江省', '杭州市', '西湖区', "
                     " CONCAT('文三路', i, '号'), 1 + MOD(i, 3), 1 + MOD(i, 3), NOW() - INTERVAL MOD(i, 60) DAY, "
                     " 1 + MOD(i, 3), MOD(i, 4), MOD(i, 3), IF(MOD(i, 10) = 0, 1, 0), '', MOD(i, 4), '开机黑屏' FROM n;");
    css = qvtest::ReadFileBytes(QV_SOURCE_DIR "/resources/common/listview.css") +
          "#repair_list > tr[data-bFreeze=1] > td:first-child { foreground-image: url(freeze.png); }"
          "#repair_list > tr[data-bSFManual=1] > td:first-child { color: #c60; }";
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// The statements a page bind of `rows` sends: the count (the list has no count
// statement of its own, so the statement's text made a count) and the page.
struct PageStatements {
  std::string count, page;
  explicit PageStatements(int rows) {
    std::string sql = ResolveSql("repair_query_show_repairlist");
    sql.replace(sql.find("$WHERE$"), 7, " AND rl.RepairID>300000");
    count = db::BuildCountSql(sql);
    page = sql + " LIMIT 0," + std::to_string(rows);
  }
  long long Fetch() const { return qvbench::FetchCells(count) + qvbench::FetchCells(page); }
};

std::unique_ptr<htmlayout::Document> OpenPage(const Server& server, int rows) {
  auto doc = std::make_unique<htmlayout::Document>();
  doc->LoadHtml("<html><body><table class=listview id=repair_list fixedrows=1 page_size=" + std::to_string(rows) +
                "></table></body></html>");
  doc->AppendStyleSheet(server.css);
  doc->UpdateBehaviors();
  return doc;
}

// The first page of the generated repairs bound into doc; whether it holds them all.
bool BindPage(const htmlayout::Document& doc, int rows) {
  db::SqlFilter f;
  f.Add(" AND rl.RepairID>300000");
  const htmlayout::dom::element list = doc.root().find_first(L"#repair_list");
  json::value r;
  list.xcall("page_bind", {json::value("repair_query_show_repairlist"), f.ToValue()}, &r);
  return list.children_count() == static_cast<unsigned>(rows) + 1;
}

// Rounds of `first` then `then`, each timed apart into a page just opened (opening and
// closing it are not timed), against the bare statements.
template <class First, class Then>
void TimeRounds(benchmark::State& state, const PageStatements& bare, std::unique_ptr<htmlayout::Document>& doc,
                const std::function<void()>& open, First first, Then then, qvbench::ThreadCpuClock::duration& firstTime,
                qvbench::ThreadCpuClock::duration& thenTime) {
  long long cells = 0;
  const auto reset = [&] {
    if (doc && doc->root().find_first(L"#repair_list").children_count() > 1) open();
  };
  // The process's first page of a size, of each case, is timed apart (first_round_ratio):
  // it first touches the memory the pages after it reuse (the reply its waiting rows
  // keep, the node pools) and works out styles once for the run, which a user pays once
  // a run, not a window. The rounds count from the next page on, both sides warm.
  static std::map<std::int64_t, double> firstRatio;
  if (!firstRatio.count(state.range(0))) {
    const auto t0 = qvbench::ThreadCpuClock::now();
    first();
    then();
    const auto t1 = qvbench::ThreadCpuClock::now();
    reset();
    const auto t2 = qvbench::ThreadCpuClock::now();
    cells += bare.Fetch();
    const auto t3 = qvbench::ThreadCpuClock::now();
    reset();
    firstRatio[state.range(0)] = (t3 - t2).count() > 0 ? double((t1 - t0).count()) / double((t3 - t2).count()) : 0;
  }
  state.counters["first_round_ratio"] = firstRatio[state.range(0)];
  qvbench::CompareWithReferenceAndReset<qvbench::ThreadCpuClock>(
      state,
      [&] {
        const auto t0 = qvbench::ThreadCpuClock::now();
        first();
        const auto t1 = qvbench::ThreadCpuClock::now();
        then();
        firstTime += t1 - t0;
        thenTime += qvbench::ThreadCpuClock::now() - t1;
      },
      [&] { cells += bare.Fetch(); }, reset);
  benchmark::DoNotOptimize(cells);
}

void BM_RepairQueryPage(benchmark::State& state) {
  Server& server = TheServer();
  const int rows = static_cast<int>(state.range(0));
  const PageStatements bare(rows);
  bool ok = true;
  std::unique_ptr<htmlayout::Document> doc;
  const std::function<void()> open = [&] { doc = OpenPage(server, rows); };
  open();
  // The page bind and the rows in view made after it, apart.
  qvbench::ThreadCpuClock::duration bind{}, view{};
  TimeRounds(
      state, bare, doc, open, [&] { ok = BindPage(*doc, rows) && ok; }, [&] { doc->DoPostedEvents(); }, bind, view);
  if (const double total = static_cast<double>((bind + view).count()); total > 0 && state.counters.count("ref_ns")) {
    const double refAll = state.counters["ref_ns"] * static_cast<double>(state.iterations());
    state.counters["bind_ratio"] = static_cast<double>(bind.count()) / refAll;
    state.counters["view_share"] = static_cast<double>(view.count()) / total;
  }
  if (!ok) state.SkipWithError("the page was not filled");
}
// A first page of 100 rows takes well under a millisecond: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_RepairQueryPage)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_RepairQueryPage)->Arg(1000)->Arg(kRepairs)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

// The same first page as a desktop shows it: after the bind, the update its view is sent
// (the back-end's text of the operations), with the page itself already in the view.
// view_share is the update's part of the page's time.
void BM_RepairQueryShown(benchmark::State& state) {
  Server& server = TheServer();
  const int rows = static_cast<int>(state.range(0));
  const PageStatements bare(rows);
  bool ok = true;
  std::unique_ptr<htmlayout::Document> doc;
  std::unique_ptr<qvdisplay::MirrorState> shown;
  const std::function<void()> open = [&] {
    doc = OpenPage(server, rows);
    doc->SetViewSize(1366, 768);
    htmlayout::journal::Enable(*doc);
    shown = std::make_unique<qvdisplay::MirrorState>();
    qvdisplay::ApplyViewMessage(*doc, *shown, nlohmann::json{{"t", "ready"}});
    ok = ok && qvdisplay::BuildOpsText(*doc, *shown) != "[]";
  };
  open();
  qvbench::ThreadCpuClock::duration page{}, update{};
  std::size_t sent = 0;
  TimeRounds(
      state, bare, doc, open,
      [&] {
        ok = BindPage(*doc, rows) && ok;
        doc->DoPostedEvents();
      },
      [&] { sent += qvdisplay::BuildOpsText(*doc, *shown).size(); }, page, update);
  if (const double total = static_cast<double>((page + update).count()); total > 0)
    state.counters["view_share"] = static_cast<double>(update.count()) / total;
  state.counters["sent_bytes"] = state.iterations() ? static_cast<double>(sent) / state.iterations() : 0;
  if (!ok) state.SkipWithError("the page was not filled or not shown");
}
BENCHMARK(BM_RepairQueryShown)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_RepairQueryShown)->Arg(1000)->Arg(kRepairs)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_RepairQueryRebind(benchmark::State& state) {
  Server& server = TheServer();
  const int rows = static_cast<int>(state.range(0));
  const PageStatements bare(rows);
  const std::unique_ptr<htmlayout::Document> doc = OpenPage(server, rows);
  const htmlayout::dom::element list = doc->root().find_first(L"#repair_list");
  db::SqlFilter f;
  f.Add(" AND rl.RepairID>300000");
  auto bind = [&] {
    json::value r;
    list.xcall("page_bind", {json::value("repair_query_show_repairlist"), f.ToValue()}, &r);
  };
  // shown once, as the window shows it before a search binds again
  bind();
  doc->DoPostedEvents();
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1, bind, [&] { cells += bare.Fetch(); },
      [&] { ok = ok && list.children_count() == static_cast<unsigned>(rows) + 1; });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the page was not filled");
}
BENCHMARK(BM_RepairQueryRebind)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));
BENCHMARK(BM_RepairQueryRebind)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
