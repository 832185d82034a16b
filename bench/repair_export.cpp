// The export of a repair list on a private MariaDB (scripts/devdb.sh, schema and demo
// data, 3,000 generated repair orders) through the developer's server: the rows read
// page by page and written to a CSV file as the list export does, each cell through
// the repair export transform (shop, warehouse, flag, logistics and six operator
// columns as names, the pickup way as text), against the same export writing the raw
// cells in the same run (time_ratio = with names / raw).
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/list_export/file_writers.h"
#include "services/list_export/query_export.h"
#include "services/repair_utils/repair_openers.h"

namespace {

constexpr int kRepairs = 3000;
constexpr int kPage = 500;
constexpr const char* kFolder = QV_BINARY_DIR "/bench-repairexport-devdb";

const std::vector<std::wstring> kFields = {
    L"RepairID",       L"RepairNO",         L"RepairStatus",    L"ShopID",          L"RcvWarehouseID",
    L"FlagID",         L"FromType",         L"FromName",        L"FromLogisticID",  L"ToLogisticID",
    L"CreateOperatorID", L"CheckOperatorID", L"RepairManID",     L"HandleOverOperatorID", L"StockinOperatorID",
    L"StockoutOperatorID", L"ErrorDescription"};

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(kFolder, 2, "sales_service/repair/repair_new.html") {
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_repair_list (RepairID, RepairNO, RepairStatus, ShopID, RcvWarehouseID, FlagID, "
                 " FromType, FromName, FromLogisticID, ToLogisticID, CreateOperatorID, CheckOperatorID, RepairManID, "
                 " HandleOverOperatorID, StockinOperatorID, StockoutOperatorID, ErrorDescription) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kRepairs - 1) +
                     ") SELECT 200001 + i, CONCAT('BXBM', i), MOD(i, 6), 1 + MOD(i, 3), 1 + MOD(i, 2), MOD(i, 4), "
                     " MOD(i, 3), CONCAT('寄件人', i), 1 + MOD(i, 3), 1 + MOD(i, 3), 1 + MOD(i, 3), MOD(i, 4), "
                     " MOD(i, 3), 1, 2, 3, '开机黑屏' FROM n;");
  }
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// One export: every page of the list's statement into one CSV file.
bool Export(const std::filesystem::path& file, const ListExport::CellConverter& converter) {
  ListExport::WriteError error = ListExport::WriteError::None;
  auto w = ListExport::OpenFileWriter(ListExport::FileKind::Csv, file.wstring(), L"", &error);
  if (!w || w->Header(kFields) != ListExport::WriteError::None) return false;
  std::string select;
  for (const std::wstring& f : kFields) select += (select.empty() ? "" : ", ") + qv::WideToUtf8(f);
  int rows = 0;
  for (int offset = 0;; offset += kPage) {
    int got = 0;
    ForEachServerRow("SELECT " + select + " FROM g_repair_list WHERE RepairID>200000 ORDER BY RepairID LIMIT " +
                         std::to_string(offset) + "," + std::to_string(kPage),
                     [&](const soci::row& r) {
                       ++got;
                       std::vector<ListExport::Cell> cells;
                       for (std::size_t c = 0; c < kFields.size(); ++c) {
                         std::wstring text = qv::Utf8ToWide(db::CellText(r, c));
                         if (converter) text = converter(kFields[c], text);
                         cells.emplace_back(std::move(text));
                       }
                       w->Row(cells);
                       return true;
                     });
    rows += got;
    if (got < kPage) break;
  }
  return rows == kRepairs && w->Commit() == ListExport::WriteError::None;
}

void BM_Export3000(benchmark::State& state) {
  TheServer();
  const auto dir = std::filesystem::temp_directory_path();
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        // Each export keeps its own maps, as one export of the program does.
        auto lookups = std::make_shared<RepairUtils::RepairExportLookups>();
        ok = Export(dir / "qv_bench_repair_names.csv",
                    [lookups](const std::wstring& field, const std::wstring& value) {
                      return RepairUtils::TransformRepairExportField(field, value, *lookups);
                    }) &&
             ok;
      },
      [&] { ok = Export(dir / "qv_bench_repair_raw.csv", nullptr) && ok; });
  if (!ok) state.SkipWithError("an export did not write the 3,000 rows");
}
BENCHMARK(BM_Export3000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
