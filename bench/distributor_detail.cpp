// The distributor editor (编辑分销商目录) on the demo distributor 31101 on a private MariaDB
// (scripts/devdb.sh, schema and demo data) through the developer's server in this
// process, each against the same statements sent through the same session alone, in the
// same run. Opening: the page loaded, its five lists filled by their own statements and
// the record bound with its three check lists ticked. Saving an edited record: the
// name and the three lists checked under lock, the record written, its shops, users and
// accounts claimed again, in one transaction. The clock is the calling thread's CPU
// time: time_ratio = own / bare. Windows are opened and closed outside the timed parts.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/input.h"

namespace {

constexpr int kDistributor = 31101;

struct EditorServer : qvbench::OrderBenchServer {
  EditorServer()
      : OrderBenchServer(QV_BINARY_DIR "/bench-distributor-detail-devdb", 2,
                         "money/distributor/distributor_detail.html") {
    session.uppercase_column_names(true);
  }
  qvbench::WindowBench windows;
};

void BM_DistributorEditorOpen(benchmark::State& state) {
  EditorServer* server = qvbench::SharedServer<EditorServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  int id = kDistributor;
  CBaseWindow* w = nullptr;
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] { w = OpenWindowByName(nullptr, "bench_distributor_editor", "DistributorDetailWindow", &id, false, nullptr); },
      [&] {
        // The page's five lists, then the record.
        for (const char* key : {"cfg_distribute_rank_all", "common__get_userlist_all", "common__get_account",
                                "common__get_shopname", "common__get_account"})
          cells += qvbench::FetchCells(ResolveSql(key));
        cells += qvbench::FetchCells(ResolveSql("sta_distri_get_distributor_info"), {db::SqlValue(kDistributor)});
      },
      [&] {
        ok = ok && w && w->root().find_first(L"[field='DistributorName']") &&
             !w->root().find_first(L"#sel_shop > caption").text().empty();
        if (w) win::DestroyWindow(w->hwnd());
        w = nullptr;
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the editor did not show distributor 31101 with its shops");
}
BENCHMARK(BM_DistributorEditorOpen)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

// The record's columns as the editor saves them, read from the server.
struct Record {
  db::SqlValues values;  // in the order of sta_distri_update_distributor_info, the id last
  std::string shops, users, accounts;
};

Record ReadRecord() {
  Record r;
  ForEachServerRow(
      "SELECT DistributorName, DistributorNO, RankID, LinkMan, Tel, Zip, Province, City, Town, Adr, Fax, QQ, Email, "
      "Remark, bBlockUp, ShopIDList, bDisablelackfee, UIDList, AccountIDList FROM g_cfg_distributorlist WHERE "
      "DistributorID=:p1",
      [&](const soci::row& row) {
        for (int i = 0; i < 14; ++i) r.values.emplace_back(db::CellText(row, i));
        r.values.emplace_back(static_cast<int>(db::CellInt(row, 14)));
        r.values.emplace_back(db::CellText(row, 15));
        r.values.emplace_back(static_cast<int>(db::CellInt(row, 16)));
        r.values.emplace_back(db::CellText(row, 17));
        r.values.emplace_back(db::CellText(row, 18));
        r.shops = db::CellText(row, 15);
        r.users = db::CellText(row, 17);
        r.accounts = db::CellText(row, 18);
        return false;
      },
      {db::SqlValue(kDistributor)});
  r.values.emplace_back(kDistributor);
  return r;
}

// What the save sends, as the editor sends it.
void BareSave(const Record& r) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  long long cells = 0;
  cells += qvbench::FetchCells("select DistributorID from g_cfg_distributorlist where DistributorName=:p1 FOR UPDATE",
                               {r.values.front()});
  const struct {
    const char* table;
    const char* column;
    const std::string* ids;
  } owned[] = {{"g_cfg_shoplist", "ShopID", &r.shops},
               {"g_sys_userlist", "Uid", &r.users},
               {"g_cfg_inoutaccountlist", "AccountID", &r.accounts}};
  for (const auto& o : owned)
    if (!o.ids->empty())
      cells += qvbench::FetchCells(std::string("SELECT 1 FROM ") + o.table + " WHERE bDistribute=1 AND DistributorID<>:p1 AND " +
                                       o.column + " IN (" + *o.ids + ") FOR UPDATE",
                                   {db::SqlValue(kDistributor)});
  ExecuteSql("sta_distri_update_distributor_info", r.values);
  for (const auto& o : owned) {
    ExecuteSql(std::string("UPDATE ") + o.table +
                   " SET bDistribute=0,DistributorID=0 WHERE bDistribute=1 AND DistributorID=:p1",
               {db::SqlValue(kDistributor)});
    if (!o.ids->empty())
      ExecuteSql(std::string("UPDATE ") + o.table + " SET bDistribute=1,DistributorID=:p1 WHERE TRUE AND " + o.column +
                     " IN (" + *o.ids + ")",
                 {db::SqlValue(kDistributor)});
  }
  guard.Commit();
  benchmark::DoNotOptimize(cells);
}

void BM_DistributorEditorSave(benchmark::State& state) {
  EditorServer* server = qvbench::SharedServer<EditorServer>();
  if (!server) return state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
  const Record record = ReadRecord();
  int id = kDistributor;
  const auto open = [&] {
    CBaseWindow* w =
        OpenWindowByName(nullptr, "bench_distributor_editor", "DistributorDetailWindow", &id, false, nullptr);
    // Edited: a record left as it was closes without a save.
    if (w) w->root().find_first(L"#distributor_info").set_attribute(L"changed", L"true");
    return w;
  };
  CBaseWindow* w = open();
  bool ok = w != nullptr;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        if (w) htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      },
      [&] { BareSave(record); },
      [&] {
        // The save ends the editor with 1; the next round has a fresh one.
        ok = ok && w && w->ModalResult != -1;
        if (w && win::IsWindow(w->hwnd())) win::DestroyWindow(w->hwnd());
        w = open();
      });
  if (w && win::IsWindow(w->hwnd())) win::DestroyWindow(w->hwnd());
  if (!ok) state.SkipWithError("the editor did not save distributor 31101");
}
BENCHMARK(BM_DistributorEditorSave)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(100));

}  // namespace
