// The document-line editors opened on a stored document of 500 and of 5,000 lines, on a
// private MariaDB (scripts/devdb.sh, schema and demo data) through the developer's
// server, against the bare header and line statements of the open in the same run
// (time_ratio = own / bare; per_line_us, the open's time over its lines, should not
// grow with the lines):
//   BM_StockInOpen, BM_StockOutOpen, BM_TransferOpen, BM_PurchaseOrderOpen,
//   BM_ArrivalOpen, BM_PurchaseReturnOpen   the stock-in, stock-out, transfer, purchase
//                   order, arrival and purchase return editors, /500 and /5000 lines (the
//                   return with its saved barcode panel, a row a line)
// The counting sheet's open is measured by bench_counting_sheet. The database is
// stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "purchase/purchase_order/purchase_order_text.h"

namespace {

using Clock = std::chrono::steady_clock;
// Both the number of SKUs created and the larger document's line count, so that document holds
// each SKU once.
constexpr int kMostLines = 5000;
// The benchmark's SKUs take the ids 940001 to 945000; the inserts below pick them out with SpecID
// >= this value.
constexpr int kFirstSpec = 940001;
constexpr int kWarehouse = 1;
constexpr int kFirstDocument = 770000;  // + lines: 770500, 775000
const char kFolder[] = QV_BINARY_DIR "/bench-line-editors-devdb";

// The document id as SQL text: 500 lines give "770500".
std::string Id(int lines) { return std::to_string(kFirstDocument + lines); }

// Creates the SKUs and, for each of the two sizes, one document of each of the six kinds. The base
// class and the windows member are built before the constructor's body runs, so the database is
// there when the body fills it.
struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(kFolder, 2, "Stock/stock_io/stock_in.html") {
    session.uppercase_column_names(true);
    // Yields i from 0 to 4999, one row a recursion step, which is why the iteration limit is
    // raised before it is used.
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kMostLines - 1) + ") ";
    const std::string first = std::to_string(kFirstSpec);
    // Row i = 7, for example, becomes SpecID 940008 with SpecCode L7, SpecBarcode QVLE-7 and
    // Barcode 6949400000007. Each SKU also gets a stock of 1000 in the warehouse. These inserts
    // come first because the document lines below select from them.
    std::string sql = "SET SESSION max_recursive_iterations = 100000; "
                      "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, Barcode, "
                      "SpecPriceDetail) " + n + "SELECT " + first + " + i, 1, CONCAT('L', i), '压测', CONCAT('QVLE-', i), "
                      "CONCAT('69494', LPAD(i, 8, '0')), 12.5 FROM n; "
                      "INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock) SELECT " + std::to_string(kWarehouse) +
                      ", SpecID, 1000 FROM g_goods_goodsspec WHERE SpecID >= " + first + "; ";
    // One id serves all six kinds of document, as each has its own tables; a benchmark therefore
    // needs only the line count to find its document.
    for (int lines : {500, kMostLines}) {
      // The shared tail of the line inserts. Ordered by SpecID and limited, it gives the 500-line
      // document the first 500 SKUs; its closing semicolon ends each statement, so it has to come
      // last.
      const std::string id = Id(lines), specs = " FROM g_goods_goodsspec WHERE SpecID >= " + first +
                                                 " ORDER BY SpecID LIMIT " + std::to_string(lines) + "; ";
      sql += "INSERT INTO g_stock_stockin (StockinID, StockinNO, WarehouseID, Remark) VALUES (" + id + ", 'BMI" + id +
             "', 1, '压测'); INSERT INTO g_stock_stockindetail (StockinID, SpecID, GoodsCount, Price) SELECT " + id +
             ", SpecID, 3, 12.5" + specs;
      sql += "INSERT INTO g_stock_stockout (StockoutID, StockoutNO, WarehouseID, Remark) VALUES (" + id + ", 'BMO" +
             id + "', 1, '压测'); INSERT INTO g_stock_stockoutdetail (StockoutID, SpecID, GoodsCount) SELECT " + id +
             ", SpecID, 2" + specs;
      // Moves goods from warehouse 1 to warehouse 2, and takes GoodsID from the SKU as well.
      sql += "INSERT INTO g_stock_transfer (TransferID, TransferNO, OutWarehouseID, InWarehouseID) VALUES (" + id +
             ", 'BMT" + id + "', 1, 2); INSERT INTO g_stock_transferdetail (TransferID, SpecID, GoodsID, GoodsCount) "
             "SELECT " + id + ", SpecID, GoodsID, 2" + specs;
      // Amount agrees with the other figures: 10 pieces at 12.5 and a discount factor of 1 make
      // 125.
      sql += "INSERT INTO g_purchase_order (OrderID, OrderNO, ProviderID, WarehouseIDList) VALUES (" + id + ", 'BMP" +
             id + "', 1, '1'); INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, Price, PriceDis, "
             "Amount) SELECT " + id + ", SpecID, 10, 12.5, 1, 125" + specs;
      // The arrival refers through OrderID to the purchase order of the same id, inserted just
      // above. Its lines take 2 of the 10 pieces ordered, so Amount is 25.
      sql += "INSERT INTO g_purchase_arrivalorder (AOrderID, AOrderNO, OrderID, ProviderID, WarehouseID, PriceID, "
             "CurStatus) VALUES (" + id + ", 'BMA" + id + "', " + id + ", 1, 1, 1, 0); INSERT INTO "
             "g_purchase_arrivalorderdetail (AOrderID, SpecID, GoodsCount, Price, PriceDis, Amount) SELECT " + id +
             ", SpecID, 2, 12.5, 1, 25" + specs;
      sql += "INSERT INTO g_purchase_return (OrderID, OrderNO, ProviderID, WarehouseID) VALUES (" + id + ", 'BMR" + id +
             "', 1, 1); INSERT INTO g_purchase_returndetail (OrderID, SpecID, GoodsCount, Price, PriceDis, Amount) "
             "SELECT " + id + ", SpecID, 2, 12.5, 1, 25" + specs;
      // its barcode panel as saved: each line's pieces on the SKU's barcode
      sql += "INSERT INTO g_purchase_returnbarcode (OrderID, SpecID, Barcode, BarcodeCount, bFit) SELECT " + id +
             ", SpecID, Barcode, 2, 0" + specs;
    }
    // Everything goes over in one batch, in the order built: SKUs, stock, then each header before
    // its lines.
    qvbench::Sql(kFolder, sql);
  }
  qvbench::WindowBench windows;
};

// The server is made on the first call and shared by the benchmarks, so the data is loaded once.
Server& TheServer() { return qvbench::Shared<Server>(); }

// The editor opened modally with `param`; the time until its first posted step runs
// is the open's. The lines of `list` are counted there, then the window is closed.
Clock::duration Open(const char* window, void* param, const wchar_t* list, std::size_t& shown) {
  Clock::time_point opened{};
  const auto t0 = Clock::now();
  // Posted before the window is opened, because the modal call below does not return until the
  // window has closed; the step runs from the message loop in between. The captured references
  // stay valid as this function is still waiting then.
  PostGuiTask([&] {
    // Taken before anything else in the step, so counting the rows and closing the window stay out
    // of the measured time.
    opened = Clock::now();
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    // Stays 0 when there is no window or no such list, which RunOpen then reports as a failure.
    shown = 0;
    if (w)
      if (const htmlayout::dom::element l = w->root().find_first(list))
        for (const htmlayout::dom::element& row : l.select_all(L":root > tr[rec_id]")) {
          (void)row;
          // Only rows directly under the list that carry a rec_id count, so a heading row without
          // one is left out.
          ++shown;
        }
    // Closes the window only if it is still the first open one and its ModalResult is still -1.
    // The message is posted, not sent, so this step returns before the close is handled.
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName(window, nullptr, param, nullptr);
  return opened - t0;
}

// One statement of the reference with the values for its placeholders, in the order they are
// bound.
struct Bare {
  std::string sql;
  db::SqlValues values;
};

// Shared body of the six benchmarks: each round opens the editor on the document, checks that
// every line is shown, then fetches the bare statements for the same document. `param` turns the
// document id into what the window expects, and `bare` lists the statements for that id.
void RunOpen(benchmark::State& state, const char* window, const std::function<void*(int)>& param,
             const wchar_t* list, const std::function<std::vector<Bare>(int)>& bare) {
  // Called ahead of the loop so that starting and filling the database falls outside both timed
  // spans.
  TheServer();
  const int lines = static_cast<int>(state.range(0));
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  // Built once before the loop, so looking up the SQL texts is not charged to the reference.
  const std::vector<Bare> statements = bare(kFirstDocument + lines);
  for (auto _ : state) {
    ++rounds;
    std::size_t shown = 0;
    // The parameter is made anew each round, and before Open starts its clock.
    own += Open(window, param(kFirstDocument + lines), list, shown);
    // One wrong count in any round keeps ok false, and the benchmark ends in an error.
    ok = ok && shown == static_cast<std::size_t>(lines);
    const auto t0 = Clock::now();
    for (const Bare& b : statements) qvbench::FetchCells(b.sql, b.values);
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  // The mean over rounds and lines: three opens of 500 lines taking 1.5 s together give 1,000
  // microseconds a line.
  state.counters["per_line_us"] = std::chrono::duration<double, std::micro>(own).count() / rounds / lines;
  if (!ok) state.SkipWithError("the document did not show its lines");
}

// Static storage gives the window a pointer that outlives the call; the next call overwrites the
// value, so only one opening can use it at a time.
int g_id = 0;
void* IntParam(int id) {
  g_id = id;
  return &g_id;
}
json::value g_params;
// Like IntParam, but for the editors that take a map. The map is rebuilt on each call, so nothing
// an earlier opening left in it carries over.
void* PurchaseParam(int id) {
  g_params = json::value::make_map();
  g_params.set_item("type", json::value(L"mod"));
  g_params.set_item("order_id", json::value(id));
  g_params.set_item("use_sn", json::value(0));
  return &g_params;
}

// The reference is the header statement followed by the line statement, both bound to the document
// id alone.
void BM_StockInOpen(benchmark::State& state) {
  RunOpen(state, "StockInWindow", IntParam, L"#spec_list", [](int id) {
    return std::vector<Bare>{
        {"SELECT WarehouseID, TheCause, Remark, OtherCost, LogisticID, LogisticNO, bUseSN, StockinNO FROM "
         "g_stock_stockin WHERE StockInID=:StockinID",
         {id}},
        {ResolveSql("stock_in__indetail_stockinid"), {id}}};
  });
}
// Registers two runs, whose argument reaches RunOpen as state.range(0) and selects document 770500
// or 775000.
BENCHMARK(BM_StockInOpen)->Arg(500)->Arg(kMostLines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// The line statement takes two values here, the warehouse before the document id; swapping them
// would look up the wrong document.
void BM_StockOutOpen(benchmark::State& state) {
  RunOpen(state, "StockOutWindow", IntParam, L"#spec_list", [](int id) {
    return std::vector<Bare>{
        {"SELECT WarehouseID, TheCause, Remark, bUseSN FROM g_stock_stockout WHERE StockoutID=:StockOutID", {id}},
        {ResolveSql("stock_out__outdetail_stockoutid"), {kWarehouse, id}}};
  });
}
BENCHMARK(BM_StockOutOpen)->Arg(500)->Arg(kMostLines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// Both statements need only the transfer's id, as the header row holds the two warehouses.
void BM_TransferOpen(benchmark::State& state) {
  RunOpen(state, "StockTransferWindow", IntParam, L"#spec_list", [](int id) {
    return std::vector<Bare>{
        {"SELECT OutWarehouseID, InWarehouseID,TheCause FROM g_stock_transfer WHERE TransferID=:TransferID ", {id}},
        {ResolveSql("stock_transfer__transferdetail_transferid"), {id}}};
  });
}
BENCHMARK(BM_TransferOpen)->Arg(500)->Arg(kMostLines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// The line statement is assembled from the column texts in purchase_order_text.h, so a change to
// those changes the reference too. IN (1) matches the WarehouseIDList stored with the order, and
// GROUP BY pod.RecID keeps one row a line even where a join finds several.
void BM_PurchaseOrderOpen(benchmark::State& state) {
  RunOpen(state, "PurchaseOrderWindow", PurchaseParam, L"#purchase_list", [](int id) {
    return std::vector<Bare>{
        {ResolveSql("purchase_mgr__get_order_by_id"), {id}},
        {"SELECT pod.SpecID, g.GoodsNO, g.GoodsName, " + std::string(purchase_text::kPicNameColumn) +
             " AS PicName, gb.Brand, gs.SpecBarCode, gs.SpecCode, gs.SpecName, g.GaugeCase, g.GoodsID, g.bMultiSpec, "
             "pod.PurchaseCount AS num, " + std::string(purchase_text::kFigureColumns) +
             ", pod.Price, pod.PriceDis, pod.Amount, pod.Remark, pod.PurchaseCount FROM g_purchase_orderdetail pod "
             "LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=pod.SpecID LEFT JOIN g_goods_goodslist g ON "
             "g.GoodsID=gs.GoodsID LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID=g.BrandID LEFT JOIN g_stock_spec ss "
             "ON ss.SpecID=gs.SpecID AND ss.WarehouseID IN (1) LEFT JOIN g_sta_specallsell sta ON "
             "sta.SpecID=gs.SpecID AND sta.WarehouseID=ss.WarehouseID WHERE pod.OrderID=:OrderID GROUP BY pod.RecID "
             "ORDER BY pod.RecID",
         {id}}};
  });
}
BENCHMARK(BM_PurchaseOrderOpen)->Arg(500)->Arg(kMostLines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// The lines are counted in #purchase_detail here, not in #purchase_list as for the order and the
// return.
void BM_ArrivalOpen(benchmark::State& state) {
  RunOpen(state, "PurchaseAOrderWindow", PurchaseParam, L"#purchase_detail", [](int id) {
    return std::vector<Bare>{{ResolveSql("purchase_mgr__get_arrivalorder_by_id"), {id}},
                             {ResolveSql("purchase_mgr__get_arrivalorder_detail"), {id}}};
  });
}
BENCHMARK(BM_ArrivalOpen)->Arg(500)->Arg(kMostLines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// A third statement reads the saved barcodes, one row a line, so the reference fetches about twice
// as many rows as there are lines. Only the rows of #purchase_list are counted.
void BM_PurchaseReturnOpen(benchmark::State& state) {
  RunOpen(state, "PurchaseReturnWindow", PurchaseParam, L"#purchase_list", [](int id) {
    return std::vector<Bare>{{ResolveSql("purchase_return__get_order_by_id"), {id}},
                             {ResolveSql("purchase_return__get_detail2"), {id}},
                             {ResolveSql("purchase_return__get_detail_barcode"), {id}}};
  });
}
BENCHMARK(BM_PurchaseReturnOpen)->Arg(500)->Arg(kMostLines)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
