// Goods processing, each against its reference in the same run (time_ratio = own /
// reference):
// - a batch of 100 plans (the client's checks, then each plan's run in a transaction
//   of its own) against 100 bare calls of SP_GOODS_PROCESS, on a private MariaDB;
// - 2,000 template rows through the import's row callback and its bound batches to
//   the dti test peer, against InsertRowsBound of the same rows.
#include <benchmark/benchmark.h>

#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/dti/dti_backend.h"
#include "goods/goods_process_rules/process_import.h"
#include "services/basic_tools/bound_insert.h"
#include "services/goods_utils/goods_process.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

constexpr int kPlans = 100;
constexpr int kImportRows = 2000;

// Shares one database folder between the base class and the stock update, so both have to name the
// same directory. The update runs in the constructor body, after the base has been set up, because
// it changes rows in g_stock_spec that must exist by then.
struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-goodsprocess-devdb", 1,
                         "goods_mgr/goods_process/goods_process_batch.html") {
    // Materials enough for every run of the benchmark.
    qvbench::Sql(QV_BINARY_DIR "/bench-goodsprocess-devdb",
                 "UPDATE g_stock_spec SET Stock=100000000 WHERE SpecID IN (21502, 21503) AND WarehouseID=1");
  }
};

void BM_Batch100Plans(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server) return state.SkipWithError("the private MariaDB did not start");
  soci::session& s = server->session;
  // Counts failures from both timed sides, so one refused run on either side is enough to void the
  // measurement.
  int refused = 0;
  goods_process::ProcessRunArgs bare;
  // These arguments repeat what the timed side passes to RunBatchPlan: process 21501, one run,
  // account 21501, operator 1, warehouse 1 for both roles and a fee of 2.5. Change them together,
  // or the two sides stop doing the same work.
  bare.processId = 21501;
  bare.runs = 1;
  bare.accountId = 21501;
  bare.operatorId = 1;
  bare.productsWarehouseId = bare.materialWarehouseId = 1;
  bare.otherFee = decimal("2.5");
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        for (int i = 0; i < kPlans; ++i)
          if (!goods_process::RunBatchPlan(s, {21501, 1, L"毛巾香皂礼盒", L"", L"2.5"}, 21501, 1, 1, 1).done)
            ++refused;
      },
      [&] {
        for (int i = 0; i < kPlans; ++i)
          if (!goods_process::RunGoodsProcess(s, bare).ok()) ++refused;
      });
  if (refused) state.SkipWithError("plans were refused");
}
BENCHMARK(BM_Batch100Plans)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// Holds the same import rows in two forms: heading and text pairs for the member's row callback,
// and typed values for the bound insert.
struct ImportPeer {
  // Declaration order matters here. Members are destroyed in reverse, so the session goes before
  // the peer it talks to, and the peer before the executor that its request handler calls.
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  soci::session session;
  ListImport::ImportMember member = goods_process::ProcessImportMember(0);
  std::vector<ListImport::ImportRow> rows;
  std::vector<db::SqlValues> values;

  ImportPeer() {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec("create table tmp_process_detail(ProcessName, OtherFee, bBlockUp, Remark, InOutType, SpecBarCode, "
            "Number, bError)");
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    soci::dti::OpenSession(session, peer->Parameters());
    for (int i = 0; i < kImportRows; ++i) {
      // Two neighbouring rows share a name and so make one plan, the even row its product and the
      // odd row its material. Rows 0 and 1 are both 压测方案0, with codes QVP21501 and QVP21502, so
      // 2,000 rows make 1,000 plans.
      const std::wstring name = L"压测方案" + std::to_wstring(i / 2);
      const bool product = i % 2 == 0;
      const std::wstring code = L"QVP2150" + std::to_wstring(product ? 1 : 2);
      rows.push_back({{L"ProcessName", name},
                      {L"OtherFee", L"1.5"},
                      {L"bBlockUp", L"否"},
                      {L"Remark", L"压测"},
                      {L"InOutType", product ? L"成品" : L"原料"},
                      {L"SpecBarcode", code},
                      {L"Number", L"2"}});
      // The typed counterpart of the row above: 否 becomes 0, 成品 becomes 1 and 原料 becomes 0. The
      // order has to match the member's column list, since the insert pairs values with columns by
      // position.
      values.push_back({name, decimal("1.5"), 0, std::wstring(L"压测"), product ? 1 : 0, code, decimal(2), 0});
    }
  }
};

void BM_Import2000Rows(benchmark::State& state) {
  ImportPeer& f = qvbench::Shared<ImportPeer>();
  int staged = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        ListImport::ImportRunContext c(f.session, f.member.table, f.member.columns);
        for (const auto& row : f.rows) f.member.appendRow(c, row);
        // Rows can still be waiting in a part-filled batch, so the flush comes before the outcome
        // is read.
        c.Flush();
        staged = c.Failed() ? -1 : c.RowCount();
        // Empties the table directly through the executor, not over the session, so the next run
        // starts without rows. The reference side does the same inside its own clock, which keeps
        // the cost on both sides.
        f.db.Exec("delete from tmp_process_detail");
      },
      [&] {
        BasicTools::InsertRowsBound(f.session, f.member.table, f.member.columns, f.values,
                                    ListImport::kImportBatchRows);
        f.db.Exec("delete from tmp_process_detail");
      });
  if (staged != kImportRows) state.SkipWithError("rows were refused");
  state.SetItemsProcessed(state.iterations() * kImportRows);
}
BENCHMARK(BM_Import2000Rows)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
