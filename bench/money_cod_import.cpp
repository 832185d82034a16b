// The settlement imports on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server, each against its bare database work in the same run
// (time_ratio = own / bare):
//   BM_CodSheet2000       2,000 sheet waybills of open cash-on-delivery bills put into
//                         the settlement window's list (lookups, rows, totals); bare: the
//                         same waybills looked up alone
//   BM_PostageImport5000  a 5,000-row freight statement through the import's rows (the
//                         session's table, 100 bound rows a statement) and the procedure;
//                         bare: the same bound inserts and procedure call written out
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "platform/htmlayout/input.h"
#include "db/sql/statement_helpers.h"
#include "money/money_codlist_charge/money_codlist_charge_window.h"
#include "money/money_postage_charge/postage_settlement.h"
#include "services/list_import/import_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using htmlayout::dom::element;
// Each count sizes both the seeded table rows and the work of its benchmark, so data and checks
// stay in step when one is changed.
constexpr int kWaybills = 2000;
constexpr int kStatement = 5000;
// First ChargeID of both seeds: 700001 to 702000 in g_money_codlist and 700001 to 705000 in
// g_money_postagecharge. The tables are separate, so the overlap does no harm.
constexpr int kFirstBill = 700001;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-codimport-devdb", 11, "money/money_settle/money_codlist_charge.html") {
    const std::string first = std::to_string(kFirstBill);
    // The seeds below count upwards by recursion, the longer one from 0 to 4999. The session limit
    // must exceed that, or the sequence could end early and leave too few rows.
    ExecuteSql("SET SESSION max_recursive_iterations = 100000");
    ExecuteSql("INSERT INTO g_money_codlist (ChargeID, LogisticID, PostID, TradeID, Area, CurStatus, SndTime, "
               "Summary, TradeMoney) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kWaybills - 1) + ") SELECT " + first + " + i, 2, CONCAT('BMCOD', i), 0, '浙江省', 0, "
               "NOW(), '压测代收', 10 FROM n");
    // PostID runs from BMPOST0 to BMPOST4999, the same numbers that both halves of
    // BM_PostageImport5000 insert.
    ExecuteSql("INSERT INTO g_money_postagecharge (ChargeID, Operator, OperationType, LogisticID, PostID, Postage, "
               "Weight, CreateTime, CurStatus) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n "
               "WHERE i < " + std::to_string(kStatement - 1) + ") SELECT " + first + " + i, '1', 1, 2, "
               "CONCAT('BMPOST', i), 8, 1, NOW(), 0 FROM n");
    // These must match the PostID values seeded above, BMCOD0 to BMCOD1999, for the lookups to
    // find their bills.
    for (int i = 0; i < kWaybills; ++i) waybills.push_back(L"BMCOD" + std::to_wstring(i));
  }
  qvbench::WindowBench windows;
  std::vector<std::wstring> waybills;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_CodSheet2000(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  int rows = 0;
  for (auto _ : state) {
    ++rounds;
    // Queued before the modal call below, which does not return until the window closes. The task
    // captures this round's locals by reference, so it has to run during that call.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      auto* form = dynamic_cast<CMoneyCodlistChargeWindow*>(w);
      if (form) {
        // The window may have listed the month's bills of its first company on opening.
        htmlayout::input::Click(w->root().find_first(L"#btn_reset"));
        const auto t0 = Clock::now();
        // The result is held in a variable first, so the append still runs and is timed after an
        // earlier round has cleared ok.
        const bool read = form->AppendSheetWaybills(server.waybills);
        ok = ok && read;
        // The clock stops before the rows are counted, which keeps the selector search out of the
        // measured time.
        own += Clock::now() - t0;
        const element list = w->root().find_first(L"#tb_codlist_list");
        // -1 marks a list element that was not found, as distinct from a list with 0 rows.
        rows = list ? static_cast<int>(list.select_all(L"tr[rec_id]").size()) : -1;
        ok = ok && rows == kWaybills;
      } else {
        // A different window fails the run, but it is still closed below so that the modal call
        // can return.
        ok = false;
      }
      // The close is posted rather than sent, so it is handled after this task has returned. It is
      // skipped if the window is no longer the first open one or already has a result.
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("MoneyCodlistChargeWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    long long cells = 0;
    for (const std::wstring& w : server.waybills)
      cells += qvbench::FetchCells("money_codlist_unsettle_postid", {w});
    ref += Clock::now() - t0;
    ok = ok && cells > 0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) std::fprintf(stderr, "rows listed: %d of %d\n", rows, kWaybills);
  if (!ok) state.SkipWithError("the list did not get one row per waybill");
}
BENCHMARK(BM_CodSheet2000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_PostageImport5000(benchmark::State& state) {
  Server& server = TheServer();
  soci::session& s = server.session;
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  const ListImport::ImportMember m = PostageCharge::PostageImport();
  for (auto _ : state) {
    ++rounds;
    auto t0 = Clock::now();
    // The preparation is inside the timed part on both sides, and so is the procedure call, so the
    // ratio compares whole imports.
    PostageCharge::PrepareImportTable(s);
    {
      ListImport::ImportRunContext c(s, m.table, m.columns, m.form);
      for (int i = 0; i < kStatement; ++i)
        PostageCharge::AppendImportRow(c, {{L"PostID", L"BMPOST" + std::to_wstring(i)},
                                           {L"Weight", L"1.2"},
                                           {L"PostFee", L"9"},
                                           {L"Summary", L"压测"}});
      // Flushed before the checks, so that they cover the last rows too.
      c.Flush();
      ok = ok && !c.Failed() && c.RowCount() == kStatement;
    }
    // The callback ignores the rows but returns true to read the result to its end.
    ForEachRow(m.procedure, s, [](const soci::row&) { return true; });
    own += Clock::now() - t0;

    t0 = Clock::now();
    PostageCharge::PrepareImportTable(s);
    for (int at = 0; at < kStatement; at += 100) {
      std::string sql = "INSERT IGNORE INTO temp_import_money_postage (PostID, Weight, PostFee, Summary) VALUES ";
      db::SqlValues values;
      // The second bound shortens the last batch if kStatement is not a multiple of 100; 5000
      // gives 50 full batches.
      for (int i = at; i < at + 100 && i < kStatement; ++i) {
        // Placeholder numbers restart in each batch: row 203 of the batch at 200 gets :a3, :b3,
        // :c3 and :d3. Full batches therefore share one statement text.
        const std::string n = std::to_string(i - at);
        sql += (i == at ? "(:a" : ", (:a") + n + ", :b" + n + ", :c" + n + ", :d" + n + ")";
        // Four values a row, in the order of the placeholders, so a full batch binds 400.
        values.insert(values.end(), {L"BMPOST" + std::to_wstring(i), std::wstring(L"1.2"), std::wstring(L"9"),
                                     std::wstring(L"压测")});
      }
      ExecuteWithValues(s, sql, values);
    }
    ForEachRow(m.procedure, s, [](const soci::row&) { return true; });
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the statement was not stored whole");
}
BENCHMARK(BM_PostageImport5000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
