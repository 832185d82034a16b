// The transfer stock-out on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server, against the bare calls in the same run
// (time_ratio = own / bare):
//   BM_Scan500   500 barcode scans into a 300-line order in "TransferOutWindow"; bare:
//                the barcode's lookup and the row's lookup in the list, 500 times
//   BM_Save300   the stock-out of a 300-line order (lock, stock-out and its lines, the
//                goods in transit, the check, the status and the log); bare: the
//                stock-out document calls alone (header, 300 lines, the check)
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_rounds.h"
#include "services/goods_utils/goods_queries.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/stock_utils/stock_documents.h"
#include "services/stock_utils/transfers.h"

namespace {

using Clock = std::chrono::steady_clock;
// 500 scans fit into the order: its 300 lines ask for 2 pieces each, 600 in all.
constexpr int kScans = 500;
constexpr int kLines = 300;
constexpr int kOrder = 90001;

// Fixture for both benchmarks: its constructor picks the barcodes, raises the stock and writes one
// transfer order whose lines use those barcodes' SKUs.
struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-transferscan-devdb", 2, "Stock/stock_transfer/transfer_out.html") {
    session.uppercase_column_names(true);
    // `HAVING COUNT(*)=1` keeps barcodes that match a single row after the joins, so a scan means
    // one SKU and each `MIN` just returns that row's value.
    ForEachServerRow(
        "SELECT MIN(gb.Barcode), MIN(gb.SpecID) FROM g_goods_barcode gb JOIN g_goods_goodsspec gs ON "
        "gs.SpecID=gb.SpecID JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gb.type=0 AND gs.bBlockUp=0 AND "
        "g.bBlockUp=0 AND g.bFit=0 GROUP BY gb.Barcode HAVING COUNT(*)=1 ORDER BY MIN(gb.SpecID) LIMIT 60",
        [&](const soci::row& r) {
          codes.emplace_back(qv::Utf8ToWide(db::CellText(r, 0)), static_cast<int>(db::CellInt(r, 1)));
          return true;
        });
    // Enough of every SKU in warehouse 1 for every round.
    ExecuteSql("UPDATE g_stock_spec SET Stock=1000000 WHERE WarehouseID=1");
    // A creation time one day ahead makes this order newer than rows dated up to now. Its fixed id
    // lets the picker step and the save find it again.
    ExecuteSql("INSERT INTO g_stock_transfer (TransferID, TransferNO, Status, OutWarehouseID, InWarehouseID, "
               "OperatorID, CreateTime, TheCause) VALUES (" + std::to_string(kOrder) + ", 'BM-300', 1, 1, 2, 1, "
               "NOW() + INTERVAL 1 DAY, '压测调拨')");
    std::string values;
    // The lines cycle through the codes: with 60 of them, each code's SKU comes up on 5 lines.
    // With no codes the loop ends before the modulo, and the insert is skipped.
    for (int i = 0; i < kLines && !codes.empty(); ++i)
      values += std::string(i ? "," : "") + "(" + std::to_string(kOrder) + "," +
                std::to_string(codes[i % codes.size()].second) + ",0,0,2)";
    if (!values.empty())
      ExecuteSql("INSERT INTO g_stock_transferdetail (TransferID, SpecID, bFit, GoodsID, GoodsCount) VALUES " + values);
  }
  std::vector<std::pair<std::wstring, int>> codes;  // barcode, SKU
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Enters one barcode as a scanner would: text, then Enter. The key goes to the document rather
// than to the field, so the field must have the focus first.
void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
  const htmlayout::dom::element edit = w->root().find_first(L"#edt_barcode");
  SetCtrlText(w, "#edt_barcode", code);
  edit.set_focus();
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
}

// Each round queues its work first and then opens the window, because the modal call returns only
// once the window is closed. The queued task therefore has to close it.
void BM_Scan500(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      // The order is chosen in the real picker: the newest order of status 1.
      PostGuiTask([] {
        // The cast relies on the active window being the picker, with its `CCoolWindow` pointer in
        // the user data.
        auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
            win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
        if (!picker) return;
        const htmlayout::dom::element row =
            picker->root().find_first(L"#transfer_list > tr[rec_id='" + std::to_wstring(kOrder) + L"']");
        if (row) htmlayout::input::DoubleClick(row);
        qvview::Pump();
        // A result of -1 means the double click did not finish the picker. Closing it lets the
        // click that opened it return.
        if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
      });
      // This opens the picker modally, which is why the task that operates it is queued
      // beforehand.
      htmlayout::input::Click(w->root().find_first(L"#btn_get_order"));
      qvview::Pump();
      const htmlayout::dom::element list = w->root().find_first(L"#transfer_detail");
      // 300 lines plus the header row: 301 children.
      ok = ok && list && list.children_count() == kLines + 1;
      const auto t0 = Clock::now();
      // With 60 codes, 500 scans make 8 full cycles and 20 more, so a code is scanned 8 or 9 times
      // against the 10 pieces on its 5 lines.
      for (int i = 0; i < kScans; ++i) Scan(w, server.codes[i % server.codes.size()].first);
      own += Clock::now() - t0;
      // The reference searches the same filled list, so it has to run before the window closes.
      // The row it finds is dropped; only the time counts.
      const auto r0 = Clock::now();
      for (int i = 0; i < kScans; ++i) {
        qvbench::FetchCells(
            GoodsUtils::kBarcodeLookupSql,
            {server.codes[i % server.codes.size()].first});
        (void)list.find_first(L":root > tr[data-SpecID=\"" +
                              std::to_wstring(server.codes[i % server.codes.size()].second) + L"\"]");
      }
      ref += Clock::now() - r0;
      // Checked outside both clocks. A SKU can fill several rows; this takes the first of them,
      // which must have received a count.
      const htmlayout::dom::element first = list.find_first(L":root > tr[data-SpecID=\"" +
                                                             std::to_wstring(server.codes[0].second) + L"\"]");
      ok = ok && first && GetElemInt(first, "[id=transfer_count]", 0) > 0;
      // The window is compared before `ModalResult` is read, so a window that is no longer the
      // first open one is left alone. Nothing is saved here, so the next round can pick the same
      // order.
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TransferOutWindow", nullptr, nullptr, nullptr);
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not count into the order's rows");
}
// Registered ahead of the save benchmark because the picker needs the order at status 1, which
// `BM_Save300` restores only before each of its own saves.
BENCHMARK(BM_Scan500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

// The move is built once, outside the clocks, and reused in every round.
void BM_Save300(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  TransferMove move;
  // These values repeat the order row written by the `Server` constructor and must change together
  // with it.
  move.TransferID = kOrder;
  move.OutWarehouseID = 1;
  move.InWarehouseID = 2;
  move.TransferNO = L"BM-300";
  ForEachServerRow("SELECT RecID, SpecID FROM g_stock_transferdetail WHERE TransferID=:id", [&](const soci::row& r) {
    TransferLine l;
    l.RecID = static_cast<int>(db::CellInt(r, 0));
    l.SpecID = static_cast<int>(db::CellInt(r, 1));
    // The full quantity of the line, the same 2 the constructor inserted.
    l.Count = decimal(2);
    move.lines.push_back(l);
    return true;
  }, {kOrder});
  ok = ok && move.lines.size() == kLines;
  for (auto _ : state) {
    ++rounds;
    // Puts the order back to its starting status, untimed, so that each round can take the same
    // order out again.
    ExecuteSql("UPDATE g_stock_transfer SET Status=1 WHERE TransferID=" + std::to_string(kOrder));
    const auto t0 = Clock::now();
    const TransferSaveResult saved = StockUtils::TakeTransferOut(move);
    own += Clock::now() - t0;
    ok = ok && saved.code == kTransferSaved;
    // The session is fetched before the reference clock starts, so getting it is not charged to
    // the bare calls.
    soci::session& s = *CreateDbConnection();
    const auto r0 = Clock::now();
    {
      // The inner block ends before the clock is read, so the commit and the guard's destruction
      // count towards the reference.
      CTransactionGuard guard(&s);
      StockoutHeader header;
      header.WarehouseID = 1;
      header.OperationType = 2;
      header.TheCause = L"库存调拨";
      const int id = StockUtils::CreateStockout(header);
      for (const TransferLine& l : move.lines) StockUtils::AddStockoutDetail({id, l.SpecID, l.Count, L""}, decimal());
      // Only code 0 passes; the fallback of -1 makes a missing code count as a failure.
      ok = ok && StockUtils::AutoCheckStockout(id).get_item("code").get(-1) == 0;
      guard.Commit();
    }
    ref += Clock::now() - r0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the stock-out was not saved");
}
BENCHMARK(BM_Save300)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
