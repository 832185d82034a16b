// 10,000 goods rows of 33 columns through the goods import's row callback and its
// bound batches to the dti test peer, against InsertRowsBound of the same rows on
// the same peer in the same run. The "ratio" counter is the run's time over the
// reference's: what checking and building the rows costs on top of sending them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "services/goods_utils/goods_imports.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

constexpr int kRows = 10000;

struct Fixture {
  qvtest::DtiSqliteExecutor db;
  std::unique_ptr<qvtest::DtiPeer> peer;
  ListImport::ImportMember member;
  std::vector<ListImport::ImportRow> rows;
  std::vector<db::SqlValues> values;

  Fixture() {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db.Exec("create table g_cfg_sys(CfgKey VARCHAR(255), CfgValue VARCHAR(255))");
    db.Exec(
        "create table g_temp_import_goodsspec(Brand, ClassName, GoodsNO, GoodsName, GoodsName2, SpecCode, "
        "SpecName, "
        "SpecBarcode, Barcode, PriceDetail, PriceWholesale, PriceBottom, PriceMember, PricePurchase, "
        "LastPurchasePrice, Price1, Price2, Price3, Weight, Origin, Remark, SpecRemark, FlagName, "
        "PackGrades, "
        "GaugeCase, bNegativeStock, bNOCheckStockout, bLarge, bPackage, bNOScan, SpecLength, SpecWidth, "
        "SpecHeight)");
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const qvtest::DtiBytes& body) { return db.Serve(body); };
    peer = std::make_unique<qvtest::DtiPeer>(o);
    ConnectServerDb("dti://" + peer->Parameters());
    member = GoodsUtils::SpecImport();
    for (int i = 0; i < kRows; ++i) {
      ListImport::ImportRow row;
      db::SqlValues v;
      for (const std::string& c : member.columns) {
        const std::wstring name = qv::Utf8ToWide(c);
        std::wstring cell =
            c[0] == 'b' ? std::wstring(i % 2 ? L"是" : L"否") : name + L"-" + std::to_wstring(i);
        row[name] = cell;
        if (c[0] == 'b')
          v.emplace_back(i % 2);
        else
          v.emplace_back(cell);
      }
      rows.push_back(std::move(row));
      values.push_back(std::move(v));
    }
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SpecImportRows(benchmark::State& state) {
  Fixture& f = Shared();
  soci::session& session = MainServerSession();
  double mine = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ListImport::ImportRunContext c(session, f.member.table, f.member.columns);
    for (const auto& row : f.rows) f.member.appendRow(c, row);
    c.Flush();
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    f.db.Exec("delete from g_temp_import_goodsspec");
    state.ResumeTiming();
    const auto t2 = std::chrono::steady_clock::now();
    BasicTools::InsertRowsBound(session, f.member.table, f.member.columns, f.values,
                                ListImport::kImportBatchRows);
    const auto t3 = std::chrono::steady_clock::now();
    state.PauseTiming();
    f.db.Exec("delete from g_temp_import_goodsspec");
    state.ResumeTiming();
    if (c.Failed() || c.RowCount() != kRows) state.SkipWithError("rows were refused");
    mine += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t3 - t2).count();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["ratio"] = reference > 0 ? mine / reference : 0;
}
BENCHMARK(BM_SpecImportRows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
