// The stock-in editor on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Scan200     200 barcode scans into one new document (50 SKUs, each scanned
//                  four times: new lines and raised ones); bare: the scans'
//                  statements, each barcode's lookup and its goods line, 200 times
//                  (calling thread's CPU)
//   BM_SnSave500   the save of a new SN document of one SKU and 500 scanned codes
//                  (codes staged, checked against the stored ones, stored with their
//                  log); bare: the bound insert of the 500 pairs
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
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/elements/element_helpers.h"
#include "bench/bench_ratio.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/bound_insert.h"
#include "stock/stock_in/stock_in_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScans = 200;
constexpr int kCodes = 500;
constexpr int kWarehouse = 1;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-stockin-devdb", 2, "Stock/stock_io/stock_in.html") {
    // Barcodes that name one unblocked SKU each.
    ForEachServerRow(
        "SELECT MIN(gb.Barcode), MIN(gb.SpecID) FROM g_goods_barcode gb JOIN g_goods_goodsspec gs ON "
        "gs.SpecID=gb.SpecID JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gb.type=0 AND gs.bBlockUp=0 AND "
        "g.bBlockUp=0 AND g.bFit=0 GROUP BY gb.Barcode HAVING COUNT(*)=1 ORDER BY MIN(gb.SpecID) LIMIT 50",
        [&](const soci::row& r) {
          codes.emplace_back(qv::Utf8ToWide(db::CellText(r, 0)), static_cast<int>(db::CellInt(r, 1)));
          return true;
        });
  }
  std::vector<std::pair<std::wstring, int>> codes;  // barcode, SKU
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Runs the editor on warehouse 1; `act` runs once it is open, then it is closed.
void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
  PostGuiTask([act] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (w) {
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_warehouselist"), json::value(kWarehouse));
      qvview::Pump();
      act(w);
    }
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("StockInWindow", nullptr, nullptr, nullptr);
}

void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
  const htmlayout::dom::element edit = w->root().find_first(L"#edt_barcode");
  SetCtrlText(w, "#edt_barcode", code);
  edit.set_focus();
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
}

void BM_Scan200(benchmark::State& state) {
  Server& server = TheServer();
  using Cpu = qvbench::ThreadCpuClock;
  Cpu::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    Open([&](htmlayout::CCoolWindow* w) {
      const auto t0 = Cpu::now();
      for (int i = 0; i < kScans; ++i) Scan(w, server.codes[i % server.codes.size()].first);
      own += Cpu::now() - t0;
      const htmlayout::dom::element list = w->root().find_first(L"#spec_list");
      ok = ok && list && list.children_count() == server.codes.size() + 1;
    });
    const auto t0 = Cpu::now();
    for (int i = 0; i < kScans; ++i) {
      qvbench::FetchCells(
          GoodsUtils::kBarcodeLookupSql,
          {server.codes[i % server.codes.size()].first});
      qvbench::FetchCells(
          "select gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.Barcode, gs.SpecName, '1' AS "
          "GoodsCount, '' AS Remark, pl.PositionsName, ss.PositionsID, IFNULL(ss.PriceCost,0.0000) AS Price from "
          "g_goods_goodsspec gs left join g_stock_spec ss on ss.SpecID=gs.SpecID and WarehouseID = :WarehouseID "
          "left join g_cfg_positionslist pl on pl.PositionsID = ss.PositionsID left join g_goods_goodslist g on "
          "g.GoodsID=gs.GoodsID where gs.SpecID=:SpecID",
          {kWarehouse, server.codes[i % server.codes.size()].second});
    }
    ref += Cpu::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not make one line per SKU");
}
BENCHMARK(BM_Scan200)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(5));

void BM_SnSave500(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = !server.codes.empty();
  for (auto _ : state) {
    ++rounds;
    const std::wstring prefix = L"BMSN" + std::to_wstring(rounds) + L"-";
    Open([&](htmlayout::CCoolWindow* w) {
      htmlayout::input::Check(w->root().find_first(L"#chk_usesn"), true);
      qvview::Pump();
      Scan(w, server.codes[0].first);
      for (int i = 0; i < kCodes; ++i) Scan(w, prefix + std::to_wstring(i));
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      own += Clock::now() - t0;
    });
    ok = ok && qvbench::FetchCells("SELECT SNID FROM g_goods_sncode WHERE SNcode LIKE :p", {prefix + L"%"}) == kCodes;
    std::vector<db::SqlValues> rows;
    for (int i = 0; i < kCodes; ++i) rows.push_back({server.codes[0].second, L"REF" + prefix + std::to_wstring(i)});
    soci::session& s = *CreateDbConnection();
    ExecuteSql("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_sncode_check(SpecID INT,SNcode VARCHAR(50))");
    ExecuteSql("DELETE FROM tmp_sncode_check");
    const auto t0 = Clock::now();
    BasicTools::InsertRowsBound(s, "tmp_sncode_check", {"SpecID", "SNcode"}, rows, kCodes);
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the codes were not stored");
}
BENCHMARK(BM_SnSave500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
