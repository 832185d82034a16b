// The counting sheet editor on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Open/500, BM_Open/5000  the editor opened on a saved sheet of that many lines
//                   (header, change-log mark, lines, snapshot); bare: the header, the
//                   log mark and the line statements
//   BM_Scan300      300 barcode scans into one new sheet (50 SKUs, each scanned six
//                   times: new lines and raised ones); bare: the SKU lookup of a new
//                   line 300 times
//   BM_Save1000     the save of an edited sheet of 1,000 lines (staged 100 a
//                   statement, copied, logged); bare: the bound insert of the 1,000
//                   staging rows
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/core/gui_task.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/editor_bench.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/bound_insert.h"
#include "services/field_transform/transforms.h"
#include "services/stock_utils/counting_sheets.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScans = 300;
constexpr int kLines = 1000;
constexpr int kSheet = 90001;
constexpr int kFirstOpenSheet = 90100;  // + lines: 90600, 95100
constexpr int kFirstSpec = 930001;
constexpr int kMostLines = 5000;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-countingsheet-devdb", 2,
                         "Stock/stock_checkspec/stock_checkspec_new.html") {
    codes = qvbench::PrepareEditorSession(session);
    // SKUs of their own under a listed goods, one line each on the sheets to open.
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kMostLines - 1) + ") ";
    const std::string first = std::to_string(kFirstSpec);
    ExecuteSql("SET SESSION max_recursive_iterations = 100000");
    if (!codes.empty())
      ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, Barcode) " + n +
                 "SELECT " + first + " + i, (SELECT GoodsID FROM g_goods_goodsspec WHERE SpecID=" +
                 std::to_string(codes[0].second) + "), CONCAT('C', i), '计数压测', CONCAT('QVCS-', i), "
                 "CONCAT('69393', LPAD(i, 8, '0')) FROM n");
    for (int lines : {500, kMostLines}) {
      const std::string sheet = std::to_string(kFirstOpenSheet + lines);
      ExecuteSql("INSERT INTO g_stock_checkspec (StockCheckID, StockCheckNO, WarehouseID, Remark) VALUES (" + sheet +
                 ", 'BM-OPEN-" + std::to_string(lines) + "', 1, '压测')");
      ExecuteSql("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, GoodsCount, PositionsID, Remark) "
                 "SELECT " + sheet + ", SpecID, 1 + SpecID % 7, 0, IF(SpecID % 3 = 0, '复点', '') FROM "
                 "g_goods_goodsspec WHERE SpecID >= " + first + " ORDER BY SpecID LIMIT " + std::to_string(lines));
    }
  }
  std::vector<std::pair<std::wstring, int>> codes;  // barcode, SKU
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void Run(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
  qvbench::RunWindowWith("StockCheckSpecNewWindow", param, std::move(act));
}

// The editor opened on a saved sheet of `lines` lines, ready to edit: lines shown and
// the snapshot its change log compares with taken.
void BM_Open(benchmark::State& state) {
  Server& server = TheServer();
  const int lines = static_cast<int>(state.range(0));
  const int sheet = kFirstOpenSheet + lines;
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    json::value param = json::value::make_map();
    SetJsonRowField("OrderID", param, json::value(sheet));
    SetJsonRowField("ReadOnly", param, json::value(false));
    Clock::time_point opened{};
    const auto t0 = Clock::now();
    Run(&param, [&](htmlayout::CCoolWindow* w) {
      opened = Clock::now();
      const htmlayout::dom::element list = w->root().find_first(L"#spec_list");
      ok = ok && list && list.children_count() == static_cast<std::size_t>(lines) + 1;
    });
    own += opened - t0;
    const auto t1 = Clock::now();
    qvbench::FetchCells(
        "SELECT WarehouseID, StockCheckType,Remark,bHavePositions FROM g_stock_checkspec WHERE "
        "StockCheckID=:StockCheckID ",
        {sheet});
    qvbench::FetchCells("SELECT MAX(RecID) FROM g_stock_checkspec_log WHERE StockCheckID=:StockCheckID", {sheet});
    qvbench::FetchCells(ResolveSql("stock_checkspec_detailchange_byid"), {sheet});
    ref += Clock::now() - t1;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the sheet did not show its lines");
}
BENCHMARK(BM_Open)->Arg(500)->Arg(kMostLines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_Scan300(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    Run(nullptr, [&](htmlayout::CCoolWindow* w) {
      const auto t0 = Clock::now();
      for (int i = 0; i < kScans; ++i) qvbench::ScanBarcode(w, server.codes[i % server.codes.size()].first);
      own += Clock::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#spec_list");
      ok = ok && list && list.children_count() == server.codes.size() + 1;
    });
    const auto t0 = Clock::now();
    for (int i = 0; i < kScans; ++i)
      qvbench::FetchCells(
          "select gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, '1' AS GoodsCount,'' "
          "As Remark,'' AS PositionsName  from g_goods_goodsspec gs  left join g_goods_goodslist g on "
          "gs.GoodsID=g.GoodsID  where gs.SpecID=:SpecID ",
          {server.codes[i % server.codes.size()].second});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not make one line per SKU");
}
BENCHMARK(BM_Scan300)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_Save1000(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    ExecuteSql("DELETE FROM g_stock_checkspec_detail WHERE StockCheckID=" + std::to_string(kSheet));
    ExecuteSql("DELETE FROM g_stock_checkspec WHERE StockCheckID=" + std::to_string(kSheet));
    if (rounds == 1) ExecuteSql("DELETE FROM g_stock_checkspec_log WHERE StockCheckID=" + std::to_string(kSheet));
    ExecuteSql("INSERT INTO g_stock_checkspec (StockCheckID, StockCheckNO, WarehouseID) VALUES (" +
               std::to_string(kSheet) + ", 'BM-1000', 1)");
    // A plain sheet holds one line per SKU; repeated SKUs here carry one count, so the
    // change log has only the remark to tell.
    std::string values;
    for (int i = 0; i < kLines; ++i)
      values += std::string(i ? "," : "") + "(" + std::to_string(kSheet) + "," + std::to_string(1 + i % 60) + "," +
                std::to_string(1 + i % 60 % 7) + ",0,'')";
    ExecuteSql("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, GoodsCount, PositionsID, Remark) VALUES " +
               values);
    json::value param = json::value::make_map();
    SetJsonRowField("OrderID", param, json::value(kSheet));
    SetJsonRowField("ReadOnly", param, json::value(false));
    std::vector<db::SqlValues> rows;
    Run(&param, [&](htmlayout::CCoolWindow* w) {
      const htmlayout::dom::element remark = w->root().find_first(L"#edt_remark");
      remark.set_focus();
      htmlayout::input::TypeText(remark, L"round " + std::to_wstring(rounds));
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      own += Clock::now() - t0;
    });
    // The edit is saved: its lines stored again and its change logged.
    ok = ok && qvbench::FetchCells("SELECT SpecID FROM g_stock_checkspec_detail WHERE StockCheckID=:id", {kSheet}) ==
                   kLines;
    ok = ok && qvbench::FetchCells("SELECT RecID FROM g_stock_checkspec_log WHERE StockCheckID=:id", {kSheet}) ==
                   rounds;
    for (int i = 0; i < kLines; ++i) rows.push_back({1 + i % 60, 0, 0, decimal(1 + i % 60 % 7), L"", 0});
    soci::session& s = *CreateDbConnection();
    StockUtils::PrepareCountingStaging(s);
    const auto t0 = Clock::now();
    BasicTools::InsertRowsBound(s, "tmp_stock_checkspec_detail",
                                {"SpecID", "GoodsID", "bFit", "GoodsCount", "Remark", "PositionsID"}, rows, 100);
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the lines were not stored");
}
BENCHMARK(BM_Save1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
