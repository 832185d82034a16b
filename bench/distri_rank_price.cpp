// The distributor rank prices on a private MariaDB (scripts/devdb.sh, schema and demo
// data) with 2,500 generated SKUs priced in both demo ranks, through the developer's
// server in this process; time_ratio = own / reference:
//   BM_RankPriceImport  the rank price window's import of a 5,000-row sheet whole, on the
//                       wall clock (the file read, the rows checked and staged 100 a
//                       statement on the worker's session, the procedure and its answer)
//                       against reading the same sheet plus the bare statements the run
//                       must send (the staging table, the bound inserts, the procedure)
//   BM_RankPricePage    page_bind of a 3,000-row page of the price list in the real page
//                       against fetching its count and page statements through SOCI
//                       alone, on the calling thread's CPU time
// Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/import_bench.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/sql/statement_helpers.h"
#include "money/distri_rank_price/distri_rank_price_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "support/test_paths.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kFolder[] = QV_BINARY_DIR "/bench-rank-price-devdb";
constexpr int kSkus = 2500;
constexpr int kFirstSku = 3000001;
constexpr int kSheetRows = 2 * kSkus;
constexpr int kPageRows = 3000;

struct RankPriceServer : qvbench::OrderBenchServer {
  RankPriceServer() : OrderBenchServer(kFolder, 5, "money/distributor/distri_rank_price.html") {
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kSkus - 1) + ") SELECT " + std::to_string(kFirstSku) +
                     " + i, 31301, 'BM', CONCAT('压测', i), CONCAT('QVBR-', i), 50 + MOD(i, 100) FROM n; "
                     "INSERT INTO g_distri_rankspec_price (RankID, SpecID, RankPrice) SELECT r.RankID, gs.SpecID, "
                     "gs.SpecPriceDetail * 0.8 FROM g_goods_goodsspec gs JOIN g_cfg_distri_ranklist r ON r.RankID IN "
                     "(31101, 31102) WHERE gs.SpecID >= " +
                     std::to_string(kFirstSku) + ";");
    std::string sheet = "分销级别,商家编码,分销价格,备注\n";
    for (int i = 0; i < kSkus; ++i)
      for (const char* rank : {"金牌分销", "银牌分销"}) {
        const std::string price = std::to_string(40 + i % 60) + ".5";
        sheet += std::string(rank) + ",QVBR-" + std::to_string(i) + "," + price + ",压测\n";
        bare.rows.push_back({qv::Utf8ToWide(rank), L"QVBR-" + std::to_wstring(i), decimal(price), std::wstring(L"压测")});
      }
    file = (dir.path() / "prices.csv").string();
    qvtest::WriteFileBytes(file, sheet);
    ListImport::InstallListImport();
    bare.before = {
        "CREATE TEMPORARY TABLE IF NOT EXISTS temp_import_distri_updateprice(RankName varchar(50),"
        "SpecBarcode varchar(50),RankPrice DECIMAL(19,4),Remark varchar(200))",
        "TRUNCATE TABLE temp_import_distri_updateprice"};
    bare.table = "temp_import_distri_updateprice";
    bare.columns = {"RankName", "SpecBarcode", "RankPrice", "Remark"};
    bare.procedure = "call SP_IMPORT_UPDATE_DISTRI_PRICE(:OperatorID)";
    bare.procedureValues = {1};
    bare.after = {"TRUNCATE TABLE temp_import_distri_updateprice"};
  }

  qvtest::TempDir dir;
  std::string file;
  qvbench::BareImport bare;
  qvbench::WindowBench windows;
};

void BM_RankPriceImport(benchmark::State& state) {
  RankPriceServer* server = qvbench::SharedServer<RankPriceServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  const ListImport::ImportMember member = CDistriRankPriceWindow::PriceImportMember(1);
  qvbench::SheetChoices choices(server->file);
  bool ok = true, read = true;
  qvbench::CompareWithReference(
      state, 1, [&] { ok = ok && ListImport::RunImportTold(nullptr, member) == ListImport::ImportEnd::kDone; },
      [&] { read = read && qvbench::SendBareImport(server->session, server->file, kSheetRows, server->bare); });
  if (!ok) state.SkipWithError("the import did not end done");
  if (!read) state.SkipWithError("the sheet was not read whole");
}
BENCHMARK(BM_RankPriceImport)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

constexpr char kAllPrices[] = "distri_rank_pricelist_all";

void BM_RankPricePage(benchmark::State& state) {
  RankPriceServer* server = qvbench::SharedServer<RankPriceServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  htmlayout::Document doc;
  doc.LoadHtml(server->page);
  const htmlayout::dom::element list = doc.root().find_first(L"#price_list");
  list.set_attribute(L"page_size", std::to_wstring(kPageRows));
  const std::string count = GetCatalogCountSql(kAllPrices);
  const std::string page = ResolveSql(kAllPrices) + " LIMIT " + std::to_string(kPageRows);
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReferenceAndCheck<qvbench::ThreadCpuClock>(
      state, 1,
      [&] {
        json::value result;
        htmlayout::db_list_behavior::PageBind(list, {json::value(kAllPrices)}, result);
      },
      [&] {
        for (const std::string* sql : {&count, &page}) cells += qvbench::FetchCells(*sql);
      },
      [&] { ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kPageRows); });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the list did not show its 3,000 rows");
}
// One page takes this thread about a millisecond or less: it runs for enough rounds
// that its ratio holds from one run to the next.
BENCHMARK(BM_RankPricePage)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(300));

}  // namespace
