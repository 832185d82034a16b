// SN labels: 1,000 codes read as rows of the print list, each printed on the recording
// label engine with its cells as named values, then marked printed and logged in one
// transaction on a private MariaDB, against the engine's bare 1,000 print calls
// (time_ratio = own / reference).
#include <benchmark/benchmark.h>

#include <soci/soci.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/sql/row_cells.h"
#include "goods/sncode_print/sncode_print_marks.h"
#include "platform/base/textconv.h"
#include "services/label_engine/label_engine.h"
#include "support/recording_label_engine.h"

namespace {

constexpr int kCodes = 1000;
constexpr char kFolder[] = QV_BINARY_DIR "/bench-labelprint-devdb";

// Fills the private database once with 1,000 codes, QVBM-0 to QVBM-999, which alternate between
// SpecID 21401 (even i) and 21402 (odd i), then reads back the ids the server gave them.
struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(kFolder, 1, "goods_mgr/barcode_print/sncode_print.html") {
    // The recursion adds one row a step, so the limit is raised first; a lower one could cut the
    // codes short.
    qvbench::Sql(kFolder,
                 "SET SESSION max_recursive_iterations = 100000; "
                 "INSERT INTO g_goods_sncode (SpecID, SNcode, StockinBatchNO) WITH RECURSIVE n AS (SELECT 0 AS i "
                 "UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kCodes - 1) +
                     ") SELECT 21401 + MOD(i, 2), CONCAT('QVBM-', i), 'BM' FROM n");
    // The comma operator makes the callback return true once the id is stored, since push_back
    // itself yields nothing.
    ForEachRow("SELECT SNID FROM g_goods_sncode WHERE SNcode LIKE 'QVBM-%' ORDER BY SNID", session,
               [&](const soci::row& r) { return ids.push_back(static_cast<int>(db::CellInt(r, 0))), true; });
  }
  // In SNID order; the same ids select the rows to print and the rows to mark.
  std::vector<int> ids;
};

void BM_Print1000SnLabels(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  // A short count means the insert did not complete, and the run would then be compared with a
  // reference of kCodes prints.
  if (!server || static_cast<int>(server->ids.size()) != kCodes)
    return state.SkipWithError("the private MariaDB did not start");
  soci::session& s = server->session;
  qvtest::RecordingLabelEngine labels;
  labels.titles = {L"SN标签"};
  // The order is that of the columns in the kRowsKey statement: name c goes with column c + 1, as
  // column 0 is not printed.
  static const wchar_t* const kNames[] = {L"SN码", L"商家编码", L"货品名称", L"货品简称", L"规格名", L"货品编号",
                                          L"规格码", L"品牌", L"分类", L"箱规", L"重量", L"零售价",
                                          L"条码", L"货品备注"};
  bool failed = false;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        // Both sides empty the recording first, so it does not grow from round to round.
        labels.calls.clear();
        labels.printed.clear();
        std::vector<std::vector<std::pair<std::wstring, std::wstring>>> rows;
        // All rows are read into memory before the first label is printed.
        ForEachRow(sncode_print::WithIds(sncode_print::kRowsKey, server->ids), s, [&](const soci::row& r) {
          std::vector<std::pair<std::wstring, std::wstring>> values;
          for (std::size_t c = 0; c < 14; ++c) values.emplace_back(kNames[c], qv::Utf8ToWide(db::CellText(r, c + 1)));
          rows.push_back(std::move(values));
          return true;
        });
        LabelPrintRun run(nullptr);
        failed |= !run.Begin(1, L"标签打印机");
        // |= does not short-circuit, so the remaining labels are still printed after a failure and
        // the amount of work stays the same.
        for (const auto& values : rows) failed |= !run.PrintSet(values, 1);
        sncode_print::MarkPrinted(s, server->ids);
      },
      [&] {
        labels.calls.clear();
        labels.printed.clear();
        LabelPrintRun run(nullptr);
        failed |= !run.Begin(1, L"标签打印机");
        // As many prints as the own side, but with no named values and no database work.
        for (int i = 0; i < kCodes; ++i) failed |= !run.PrintSet({}, 1);
      });
  if (failed) state.SkipWithError("a label failed");
}
BENCHMARK(BM_Print1000SnLabels)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

}  // namespace
