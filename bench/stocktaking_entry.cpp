// The count entry on a private MariaDB (scripts/devdb.sh, schema and demo data) through
// the developer's server, against the bare procedure calls in the same run
// (time_ratio = own / bare):
//   BM_Confirm2000  确认盘点 of an open sheet of 2,000 lines bound in the window, every
//                   count typed; bare: the same 20 chunks of `SP_PD_ENTRY` with their
//                   result reads in one transaction
// The sheet is opened again after each confirm. The database is stopped and removed at
// the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/input.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSheet = 50009;
// The seeding SQL repeats this number as a literal LIMIT, and the sheet number as a literal PdID,
// so those texts must change together with these constants.
constexpr int kLines = 2000;
const char kFolder[] = QV_BINARY_DIR "/bench-stocktaking-entry-devdb";

struct Server : qvbench::OrderBenchServer {
  // The position rows are taken in four passes. If all 600 RecIDs exist, that gives 2,400 rows,
  // and the LIMIT keeps three full passes and the first 200 rows of the fourth.
  Server() : OrderBenchServer(kFolder, 2, "Stock/stock_pd/stock_pd_entry.html") {
    // The 250-line demo sheet grown to 2,000 lines over the warehouse's positions.
    qvbench::Sql(kFolder,
                 "DELETE FROM g_stock_pddetail WHERE PdID=50009; "
                 "INSERT INTO g_stock_pddetail (PdID, SpecID, PositionsID, StockOld) SELECT 50009, p.SpecID, "
                 "p.PositionsID, p.Stock FROM g_stock_positions p JOIN (SELECT 0 AS k UNION SELECT 1 UNION SELECT 2 "
                 "UNION SELECT 3) r WHERE p.RecID BETWEEN 49001 AND 49600 ORDER BY r.k, p.RecID LIMIT 2000;");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Puts the sheet back to status 0 and removes the type 5 stock-in records that target it, so the
// next confirm meets an open sheet again.
void Reopen() {
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s, "update g_stock_pd set Status=0 where PdID=:PdID", {kSheet});
  // Detail rows go first because they are found through their g_stock_stockin row; with those rows
  // already deleted the join would match nothing.
  ExecuteWithValues(s, "delete d from g_stock_stockindetail d join g_stock_stockin i on i.StockinID=d.StockinID "
                       "where i.TargetID=:PdID and i.OperationType=5", {kSheet});
  ExecuteWithValues(s, "delete from g_stock_stockin where TargetID=:PdID and OperationType=5", {kSheet});
}

void BM_Confirm2000(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  std::vector<int> recIds;
  // Read once, before any clock starts; the bare calls build their texts from these ids in every
  // round.
  ForEachServerRow(
      "select RecID from g_stock_pddetail where PdID=:PdID order by RecID",
      [&](const soci::row& r) {
        recIds.push_back(r.get<int>(0));
        return true;
      },
      {kSheet});
  ok = recIds.size() == static_cast<std::size_t>(kLines);
  for (auto _ : state) {
    ++rounds;
    // Posted before the window exists, because the modal call below returns only after the window
    // has closed. The task then runs while that window is open.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        w->root().find_first(L"#pd_info").xcall("bind", {json::value("stock_pd__get_info_by_pdid"), json::value(kSheet)});
        const htmlayout::dom::element list = w->root().find_first(L"#pddetail_list");
        list.xcall("bind", {json::value("stock_pd__get_pddetail_for_entry"), json::value(kSheet)});
        qvview::Pump();
        // 2,000 lines and the one row that stays when the list is emptied make 2,001 children.
        ok = ok && list.children_count() == kLines + 1;
        for (const htmlayout::dom::element& e : list.select_all(L"[field='StockPd']")) e.set_value(json::value(L"7"));
        // The clock starts after binding and typing, so the own time holds only the click and the
        // messages pumped after it.
        const auto t0 = Clock::now();
        htmlayout::input::Click(w->root().find_first(L"#btn_ok"));
        qvview::Pump();
        own += Clock::now() - t0;
        ok = ok && list.children_count() == 1;  // emptied after the confirm
      }
      // A ModalResult of -1 on a window that is still the first open one means the click did not
      // end it. Without this message the modal call would go on waiting.
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("StockPdEntryWindow", nullptr, nullptr, nullptr);
    // Both sides confirm the same sheet, so it is reopened between them, outside either clock.
    Reopen();
    const auto t0 = Clock::now();
    {
      soci::session& s = *CreateDbConnection();
      CTransactionGuard guard(&s);
      // Call 0 takes ids 0 to 99 and call 19 takes ids 1900 to 1999, which makes 20 calls for
      // 2,000 lines.
      for (int call = 0; call * 100 < kLines; ++call) {
        std::string info;
        for (int i = call * 100; i < (call + 1) * 100 && i < kLines; ++i)
          info += (info.empty() ? "" : ",") + std::to_string(recIds[i]) + ",0,7, ";
        // Only the final chunk carries last = 1: for call 19, 20 * 100 reaches 2,000, while call
        // 18 stops at 1,900.
        int uid = 1, pd = kSheet, last = (call + 1) * 100 >= kLines ? 1 : 0, account = 0, num = call;
        RunSql(s, "call SP_PD_ENTRY(@ResultCode, @ErrorMsg,:OperatorID,:PdID,:InfoStr,:bLast,:AccountID,:CallNum)"),
            soci::use(uid), soci::use(pd), soci::use(info), soci::use(last), soci::use(account), soci::use(num);
        // User variables belong to the connection, so the result is read on the session that made
        // the call, before the next call can overwrite it.
        int code = 0;
        RunSql(s, " select @ResultCode"), soci::into(code);
        ok = ok && code == 0;
      }
      // The commit comes before the clock is read, so its cost counts in the bare time.
      guard.Commit();
    }
    ref += Clock::now() - t0;
    Reopen();
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the 2,000 lines were not listed and confirmed");
}
BENCHMARK(BM_Confirm2000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
