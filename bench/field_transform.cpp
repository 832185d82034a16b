// Named cell transforms over 100,000 cells against the default transform over the
// same cells in the same run: a warehouse id list (kept name map) and a code
// table. The "ratio" counter is the transform's time over the default's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/sql/thread_session.h"
#include "services/field_transform/transforms.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

constexpr int kCells = 100000;

struct Fixture {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;

  Fixture() {
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec(
        "create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255), "
        "bBlockUp TINYINT DEFAULT 0)");
    for (int i = 1; i <= 50; ++i)
      db.Exec("insert into g_cfg_warehouselist values (" + std::to_string(i) + ", '仓库" + std::to_string(i) +
              "', 0)");
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

size_t RunOver(FieldTransformFn fn, const std::vector<std::wstring>& cells, const char* column) {
  size_t sink = 0;
  wchar_t* slot = nullptr;
  for (const std::wstring& c : cells) sink += fn(c.c_str(), column, 0, nullptr, 0, &slot).size();
  fn(nullptr, nullptr, 0, nullptr, 0, &slot);
  return sink;
}

void Compare(benchmark::State& state, const char* name, const std::vector<std::wstring>& cells) {
  Shared();
  const FieldTransformFn fn = FindFieldTransform(name);
  if (!fn) {
    state.SkipWithError("transform not registered");
    return;
  }
  double mine = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunOver(fn, cells, "Column"));
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunOver(&DefaultFieldTransform, cells, "Column"));
    const auto t2 = std::chrono::steady_clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count();
    mine += a;
    reference += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(a);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
  state.counters["ratio"] = reference > 0 ? mine / reference : 0;
}

void BM_WarehouseIdList(benchmark::State& state) {
  std::vector<std::wstring> cells;
  for (int i = 0; i < kCells; ++i)
    cells.push_back(std::to_wstring(1 + i % 50) + L"," + std::to_wstring(1 + i % 7) + L"," +
                    std::to_wstring(60 + i % 3));
  Compare(state, "warehouse", cells);
}
BENCHMARK(BM_WarehouseIdList)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TradeStatusCodes(benchmark::State& state) {
  std::vector<std::wstring> cells;
  for (int i = 0; i < kCells; ++i) cells.push_back(std::to_wstring(i % 12));
  Compare(state, "trade_status", cells);
}
BENCHMARK(BM_TradeStatusCodes)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
