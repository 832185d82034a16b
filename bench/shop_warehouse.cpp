// A warehouse's coverage of 300 cities (10 provinces of 30 in the workstation's region
// tables) on a private MariaDB (scripts/devdb.sh, schema and demo data), in the real
// page's region tree: loading it (the stored rows read and ticked, the tree rolled up)
// against reading the same rows through SOCI alone, and saving it (the ticked cities
// collected from the tree, marked, written 50 a statement, swept, in one transaction)
// against the same bare statements over rows made beforehand. Same run, wall clock:
// time_ratio = own / bare. Skipped with a message where no MariaDB can be started.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/bound_insert.h"
#include "settings/shop_warehouse/shop_warehouse_window.h"

namespace {

constexpr char kCoveragePage[] = "setting/shop_warehouse.html";
constexpr int kProvinces = 10, kCitiesEach = 30;
constexpr int kWarehouse = 1;

struct CoverageServer : qvbench::OrderBenchServer {
  qvtest::TempDir local;
  CoverageServer() : OrderBenchServer(QV_BINARY_DIR "/bench-shopwarehouse-devdb", 2, kCoveragePage) {
    OpenLocalConfigDb("sqlite3://db=" + (local.path() / "config.qvx").string());
    LocalConfigSession() << "delete from province";
    LocalConfigSession() << "delete from city";
    for (int p = 0; p < kProvinces; ++p) {
      const int provinceId = 900000 + p * 1000;
      LocalConfigSession() << "insert into province(SerialID, ProvinceID, ProvinceName) values (" +
                                  std::to_string(p + 1) + ", " + std::to_string(provinceId) + ", '压测省" +
                                  std::to_string(p) + "')";
      for (int c = 0; c < kCitiesEach; ++c)
        LocalConfigSession() << "insert into city(RecID, CityID, CityName, ProvinceID) values (" +
                                    std::to_string(p * kCitiesEach + c + 1) + ", " +
                                    std::to_string(provinceId + c + 1) + ", '压测市" + std::to_string(c) +
                                    "', " + std::to_string(provinceId) + ")";
    }
    session << "DELETE FROM g_cfg_warehouse_area WHERE WarehouseID = 1";
    session
        << "INSERT INTO g_cfg_warehouse_area (WarehouseID, Province, City, ProvinceID, CityID) "
           "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
           "SELECT 1, CONCAT('压测省', i DIV 30), CONCAT('压测市', i MOD 30), 900000 + (i DIV 30) * 1000, "
           "900000 + (i DIV 30) * 1000 + i MOD 30 + 1 FROM n";
  }
  ~CoverageServer() { CloseLocalConfigDb(); }
};

struct CoverageTree {
  htmlayout::Document doc{qvbench::ProgramPages()};
  htmlayout::dom::element tree;
  explicit CoverageTree(const std::string& page) {
    doc.LoadHtml(page, qvbench::ProgramPageUrl(kCoveragePage));
    tree = doc.root().find_first(L"#area_tree");
    CShopWarehouseWindow::BuildTree(tree);
  }
};

void BM_CoverageLoad(benchmark::State& state) {
  CoverageServer* server = qvbench::SharedServer<CoverageServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  CoverageTree t(server->page);
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1, [&] { CShopWarehouseWindow::LoadCoverage(t.tree, kWarehouse); },
      [&] { cells += qvbench::FetchCells(ResolveSql("warehouse_area_list"), {kWarehouse}); });
  benchmark::DoNotOptimize(cells);
  if (CShopWarehouseWindow::TickedCities(t.tree).size() != 300u)
    state.SkipWithError("not every city was ticked");
}
BENCHMARK(BM_CoverageLoad)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(20));

void BM_CoverageSave(benchmark::State& state) {
  CoverageServer* server = qvbench::SharedServer<CoverageServer>();
  if (!server) {
    state.SkipWithError("no private MariaDB could be started (scripts/devdb.sh)");
    return;
  }
  CoverageTree t(server->page);
  CShopWarehouseWindow::LoadCoverage(t.tree, kWarehouse);
  std::vector<db::SqlValues> rows;
  for (const CShopWarehouseWindow::AreaRow& a : CShopWarehouseWindow::TickedCities(t.tree))
    rows.push_back({kWarehouse, a.province, a.city, a.provinceId, a.cityId});
  if (rows.size() != 300u) {
    state.SkipWithError("not every city was ticked");
    return;
  }
  soci::session& s = *CreateDbConnection();
  qvbench::CompareWithReference(
      state, 1, [&] { CShopWarehouseWindow::SaveCoverage(t.tree, kWarehouse); },
      [&] {
        CTransactionGuard guard(&s);
        ExecuteSql("update g_cfg_warehouse_area set bEditFlag=1 where WarehouseID=:WarehouseID",
                   {kWarehouse});
        BasicTools::InsertRowsBound(s, "g_cfg_warehouse_area",
                                    {"WarehouseID", "Province", "City", "ProvinceID", "CityID"}, rows, 50,
                                    {false, "ON DUPLICATE KEY UPDATE bEditFlag=0"});
        ExecuteSql("delete from g_cfg_warehouse_area where bEditFlag=1 and WarehouseID=:WarehouseID",
                   {kWarehouse});
        guard.Commit();
      });
}
BENCHMARK(BM_CoverageSave)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
