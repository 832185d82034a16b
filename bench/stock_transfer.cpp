// The transfer order editor on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Add1000AndChangeWarehouse  1,000 SKUs taken into the editor from a counting sheet
//                   (the same new-line statement the SKU picker's lines use), then the
//                   out warehouse changed; bare: the sheet's sum, the new-line statement
//                   for the 1,000 ids and the figures of the other warehouse
//   BM_Save1000     the save of a 1,000-line order (checks, staging 100 a statement,
//                   the server checks, order, lines and log); bare: the bound insert of
//                   the 1,000 staging rows
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/bound_insert.h"
#include "services/field_transform/transforms.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 1000;
// With 1,000 lines the SKU ids run from 800001 to 801000.
constexpr int kFirstSpec = 800001;
// Same number as the first SKU, but a key of another table, so the two do not clash.
constexpr int kSheet = 800001;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-stocktransfer-devdb", 2, "Stock/stock_transfer/stock_transfer.html") {
    session.uppercase_column_names(true);
    LoadSqlCatalog();
    FieldTransform::RegisterTransforms();
    const std::string last = std::to_string(kFirstSpec + kLines - 1);
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode) WITH RECURSIVE n AS "
               "(SELECT " + std::to_string(kFirstSpec) + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + last +
               ") SELECT i, 1, CONCAT('BM', i), CONCAT('压测', i), CONCAT('QVBM', i) FROM n");
    // Selects from the SKUs just inserted, so it has to follow them. It gives each one stock in
    // warehouses 1 and 2 and adds none for warehouse 3, the one the first benchmark changes to. A
    // round asks for one piece of a SKU out of 100,000.
    ExecuteSql("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock) SELECT w.WarehouseID, gs.SpecID, 100000 FROM "
               "g_goods_goodsspec gs JOIN (SELECT 1 AS WarehouseID UNION ALL SELECT 2) w WHERE gs.SpecID >= " +
               std::to_string(kFirstSpec));
    ExecuteSql("INSERT INTO g_stock_checkspec (StockCheckID, StockCheckNO, WarehouseID, OperatorID, Remark, CreateTime) "
               "VALUES (" + std::to_string(kSheet) + ", 'JSBM', 1, 1, '压测计数', NOW() + INTERVAL 1 DAY)");
    // One detail row per SKU with a count of 1, so the sheet's sum grouped by SpecID yields one
    // editor line for each SKU.
    ExecuteSql("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, GoodsID, GoodsCount, Remark) SELECT " +
               std::to_string(kSheet) + ", SpecID, 1, 1, '' FROM g_goods_goodsspec WHERE SpecID >= " +
               std::to_string(kFirstSpec));
    // Gives "800001,800002,...,801000" with no leading comma, ready to stand inside IN(...).
    for (int i = 0; i < kLines; ++i) ids += (i ? "," : "") + std::to_string(kFirstSpec + i);
  }
  std::string ids;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Queues act first and then opens the editor modally: the task runs from the window's own message
// loop while RunWindowModalByName is still waiting. That wait is also why callers can capture
// their locals by reference.
void Run(std::function<void(htmlayout::CCoolWindow*)> act) {
  PostGuiTask([act] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (w) act(w);
    // act may already have ended the window, so w is read only while it is still the open one. A
    // ModalResult of -1 means no answer yet; without this close the modal call would not return.
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("StockTransferWindow", nullptr, nullptr, nullptr);
}

// The first child is the header row: 1,001 children are 1,000 lines, and an emptied list gives 0.
// A list that is not found also gives 0.
unsigned LineCount(htmlayout::CCoolWindow* w) {
  const htmlayout::dom::element list = w->root().find_first(L"#spec_list");
  return list ? list.children_count() - 1 : 0;
}

void Choose(htmlayout::CCoolWindow* w, const wchar_t* selector, int id) {
  htmlayout::input::ChooseOption(w->root().find_first(selector), json::value(id));
  // Lets the work queued by the choice finish, so that callers time it and the next step sees its
  // result.
  qvview::Pump();
}

// Global because the task posted in ReferenceSheet captures nothing; the task writes it and
// ReferenceSheet reads it once the click has returned.
Clock::time_point g_pickerDone;

// The sheet taken through the real sheet picker; the picker's own time (its lists, the
// sheet's lines shown on the click) is not the editor's and is left out.
Clock::duration ReferenceSheet(htmlayout::CCoolWindow* w) {
  const auto start = Clock::now();
  // If no picker comes up or the sheet is not listed, the time returned is zero and nothing is
  // taken off the editor's share.
  g_pickerDone = start;
  // Has to be posted before the button is clicked: the picker runs inside that click, and only a
  // task already queued can operate it.
  PostGuiTask([] {
    auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!picker) return;
    const htmlayout::dom::element row =
        picker->root().find_first(L"#order_list > tr[rec_id='" + std::to_wstring(kSheet) + L"']");
    if (row) htmlayout::input::Click(row);
    qvview::Pump();
    // Taken before the confirming click, so that handing the sheet over and building the editor's
    // lines count as the editor's time.
    g_pickerDone = Clock::now();
    htmlayout::input::Click(picker->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
  });
  htmlayout::input::Click(w->root().find_first(L"#btn_get_stockcheckorder"));
  qvview::Pump();
  return g_pickerDone - start;
}

void BM_Add1000AndChangeWarehouse(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{}, change{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    Run([&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_warehouse_out", 1);
      Choose(w, L"#sel_warehouse_in", 2);
      const auto t0 = Clock::now();
      const Clock::duration picker = ReferenceSheet(w);
      const auto t1 = Clock::now();
      // Taken off ahead of the whole span added below. With 900 ms from t0 to the end and 600 ms
      // in the picker, own grows by 300 ms.
      own -= picker;
      Choose(w, L"#sel_warehouse_out", 3);
      own += Clock::now() - t0;
      // t1 lies after the sheet is in, so this is the warehouse change alone; the same time is
      // also part of own.
      change += Clock::now() - t1;
      ok = ok && LineCount(w) == kLines;
    });
    const auto r0 = Clock::now();
    // A SKU with a single sheet line keeps its remark as it is. With several, the non-empty
    // remarks are bracketed and joined, such as "[a],[b]", because NULLIF turns an empty one into
    // NULL and GROUP_CONCAT skips it.
    qvbench::FetchCells("SELECT SpecID, IF(COUNT(1)=1,Remark,IFNULL(GROUP_CONCAT(CONCAT('[',NULLIF(Remark,''),']')),'')) "
                        "AS Remark, SUM(GoodsCount) AS GoodsCount FROM g_stock_checkspec_detail cd WHERE cd.StockCheckID "
                        "IN ( " + std::to_string(kSheet) + ") GROUP BY SpecID");
    // The left joins keep a SKU without a stock row in warehouse 1, with zeros for its figures.
    qvbench::FetchCells(
        "select gs.SpecID, gs.SpecBarcode, g.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, "
        "IFNULL(ss.OrderCount, 0) AS OrderCount, IFNULL(ss.SndCount, 0) AS SndCount, IFNULL(ss.Stock, 0) AS Stock,'1' "
        "AS GoodsCount,IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0)-IFNULL(ss.OrderCount,0) AS "
        "CanSellCount,IFNULL(ss.Stock, 0)-IFNULL(ss.SndCount,0) AS CanSendCount,'' As Remark  from g_goods_goodsspec gs "
        " left join g_stock_spec ss on ss.WarehouseID=1 AND ss.SpecID=gs.SpecID  left join g_goods_goodslist g on "
        "gs.GoodsID=g.GoodsID  where gs.SpecID IN (" + server.ids + ")");
    qvbench::FetchCells("SELECT SpecID, Stock, OrderCount, SndCount FROM g_stock_spec WHERE SpecID IN(" + server.ids +
                        ") AND WarehouseID=3");
    ref += Clock::now() - r0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  state.counters["change_ns"] = std::chrono::duration<double, std::nano>(change).count() / rounds;
  if (!ok) state.SkipWithError("the sheet's lines did not all come in");
}
// A fixed iteration count keeps the library from choosing its own, as each round opens a window
// and takes long.
BENCHMARK(BM_Add1000AndChangeWarehouse)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_Save1000(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    // Orders saved in earlier rounds stay in the table, so the check compares with the count
    // before this round, not with a fixed number.
    long long before = 0;
    ForEachServerRow("SELECT COUNT(*) FROM g_stock_transfer", [&](const soci::row& r) {
      before = r.get<long long>(0);
      return false;
    });
    Run([&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_warehouse_out", 1);
      Choose(w, L"#sel_warehouse_in", 2);
      // The returned picker time is not needed here: filling the editor ends before t0 is taken.
      ReferenceSheet(w);
      ok = ok && LineCount(w) == kLines;
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_ok"));
      qvview::Pump();
      own += Clock::now() - t0;
      ok = ok && LineCount(w) == 0;  // saved: the editor is empty again
    });
    long long after = 0;
    ForEachServerRow("SELECT COUNT(*) FROM g_stock_transfer", [&](const soci::row& r) {
      after = r.get<long long>(0);
      return false;
    });
    // The emptied editor alone does not show that an order was stored; exactly one new row in the
    // table does.
    ok = ok && after == before + 1;
    soci::session& s = *CreateDbConnection();
    std::vector<db::SqlValues> rows;
    rows.reserve(kLines);
    // The values stand in the order of the column list passed to InsertRowsBound below.
    for (int i = 0; i < kLines; ++i) rows.push_back({kFirstSpec + i, 0, 0, decimal(1), std::wstring()});
    // A temporary table is visible only to the connection that made it, so this statement and the
    // insert through s must share one session. Creating and emptying it come before r0 and are not
    // timed.
    ExecuteSql("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_bench_transferdetail (SpecID INT(11), bFit TINYINT(1), GoodsID "
               "INT(11), GoodsCount DECIMAL(19,4), Remark VARCHAR(1024))");
    // The table outlives the round; without this the second round would insert on top of the first
    // 1,000 rows.
    ExecuteSql("DELETE FROM tmp_bench_transferdetail");
    const auto r0 = Clock::now();
    // 1,000 rows at 100 a statement make ten inserts.
    BasicTools::InsertRowsBound(s, "tmp_bench_transferdetail", {"SpecID", "bFit", "GoodsID", "GoodsCount", "Remark"},
                                rows, 100);
    ref += Clock::now() - r0;
    (void)server;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the order was not saved");
}
BENCHMARK(BM_Save1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
