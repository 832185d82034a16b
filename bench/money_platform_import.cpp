// The settlement sheet of delivered orders on a private MariaDB (scripts/devdb.sh, schema
// and demo data) through the developer's server, against its bare database work in the
// same run (time_ratio = own / bare):
//   BM_SettlementSheet5000  a 5,000-row sheet through 确定 of the Excel reconciliation
//                           dialog (the sheet read, the session's staging table, 100 bound
//                           rows a statement, the procedure, its count and the drop); bare:
//                           the same sheet read, then the same create, bound inserts,
//                           procedure call, count and drop written out; cpu_ratio on the
//                           client's threads (the dialog's and the import's worker)
// The orders' confirmations are put back outside the timed parts; the database is stopped
// and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/common/progress_window.h"
#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "money/money_agent_excel_chk/jd_settlement_import.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/sheet_reader.h"
#include "services/list_import/import_excel.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 5000;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-platform-import-devdb", 11,
                         "money/money_alipay/money_agent_excel_chk.html") {
    ExecuteSql("SET SESSION max_recursive_iterations = 100000");
    ExecuteSql(
        "INSERT INTO g_api_tradelist (BillID, ShopID, TradeNO, TotalMoney) WITH RECURSIVE n AS (SELECT 0 AS "
        "i "
        "UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kRows - 1) + ") SELECT CONCAT('BMJD', i), 1, CONCAT('BMJD', i), 10 FROM n");
    {
      std::ofstream f(sheet);
      f << "订单编号,订单总金额,货款,佣金,应结货款\n";
      for (int i = 0; i < kRows; ++i) f << "BMJD" << i << ",10,10,0.5,10\n";
    }
    ListImport::ImportChoices c;
    const std::wstring path = qv::Utf8ToWide(sheet);
    c.selectFile = [path](win::HWND, const std::wstring&, std::wstring* p, int* s) {
      return *p = path, *s = 0, true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings,
                      std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(c);
  }
  ~Server() { ListImport::SetImportChoices({}); }
  void PutBack() { ExecuteSql("DELETE FROM g_api_tradeextend WHERE BillID LIKE 'BMJD%'"); }
  int Confirmed() {
    int n = 0;
    ForEachRow("SELECT COUNT(*) FROM g_api_tradeextend WHERE BillID LIKE 'BMJD%' AND ConfirmStatus=1",
               session, [&](const soci::row& r) { return n = static_cast<int>(db::CellInt(r, 0)), false; });
    return n;
  }
  qvbench::WindowBench windows;
  std::string sheet = qvbench::ScratchFolder() + "/bench-platform-import.csv";
};

Server& TheServer() {
  return qvbench::Shared<Server>();
}

void BM_SettlementSheet5000(benchmark::State& state) {
  using Cpu = qvbench::ThreadCpuClock;
  Server& server = TheServer();
  soci::session& s = server.session;
  Clock::duration own{}, ref{};
  std::chrono::nanoseconds ownCpu{}, refCpu{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    server.PutBack();
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_excel_type"), json::value(1));
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_shoplist"), json::value(1));
      const auto t0 = Clock::now();
      const auto c0 = Cpu::now();
      const auto w0 = ProgressWorkersCpuTime();
      htmlayout::input::Click(w->root().find_first(L"#btn_import"));
      qvview::Pump();
      own += Clock::now() - t0;
      ownCpu += (Cpu::now() - c0) + (ProgressWorkersCpuTime() - w0);
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("MoneyAgentExcelChkWindow", nullptr, nullptr, nullptr);
    ok = ok && server.Confirmed() == kRows;

    server.PutBack();
    const auto t0 = Clock::now();
    const auto c0 = Cpu::now();
    ListImport::Sheet read;
    ok = ok && ListImport::LoadSheet(qv::Utf8ToWide(server.sheet), 0, &read) == ListImport::LoadError::None;
    ExecuteWithValues(s, jd_settlement::kCreateStaging);
    ExecuteWithValues(s, "DELETE FROM g_tmp_jd_over_money_import");
    for (int at = 0; at < kRows; at += 100) {
      std::string sql =
          "INSERT INTO g_tmp_jd_over_money_import (TradeNO2, TradeTotal, CxMoney, MjMoney, JqMoney, "
          "DqMoney, GoodsTotal, Commission, ChkableMoney) VALUES ";
      db::SqlValues values;
      for (int i = at; i < at + 100 && i < kRows; ++i) {
        sql += i == at ? "(?, ?, ?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        values.push_back(db::SqlValue("BMJD" + std::to_string(i)));
        for (const char* v : {"10", "0", "0", "0", "0", "10", "0.5", "10"})
          values.push_back(db::SqlValue(decimal(v)));
      }
      ExecuteWithValues(s, sql, values);
    }
    ForEachRow("CALL SP_MONEY_JD_OVER_IMPORT(@P_SuccessCount, 1, 1, 1)", s,
               [](const soci::row&) { return true; });
    ForEachRow("SELECT @P_SuccessCount;", s, [](const soci::row&) { return false; });
    ExecuteWithValues(s, jd_settlement::kDropStaging);
    ref += Clock::now() - t0;
    refCpu += Cpu::now() - c0;
    ok = ok && server.Confirmed() == kRows;
  }
  server.PutBack();
  qvbench::SetRatioCounters(state, own, ref, rounds);
  // The client's threads alone (the dialog's and the run's worker): the gap to time_ratio
  // is the developer's server and MariaDB.
  if (refCpu.count() > 0)
    state.counters["cpu_ratio"] = static_cast<double>(ownCpu.count()) / static_cast<double>(refCpu.count());
  if (!ok) state.SkipWithError("the sheet's orders were not all reconciled");
}
BENCHMARK(BM_SettlementSheet5000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
