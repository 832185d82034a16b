// Goods and warehouse SN codes on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_SnPage3000   a page of 3,000 goods SN codes bound again by 取消搜索 (status through
//                   its transform, order, shop and stock-out joined); bare: the list
//                   statement's 3,000 rows, every cell fetched
//   BM_Stage5000    5,000 sheet codes staged 100 a call with the refusals read back,
//                   then the staging cleared; bare: the same 50 procedure calls with the
//                   codes joined beforehand, and the same clear
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "app/base/cool_panel.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "goods/goods_sncode_backlose/sncode_staging.h"
#include "platform/htmlayout/input.h"

namespace {

constexpr int kCodes = 3000;
constexpr int kStaged = 5000;
constexpr const char* kImport = "CALL SP_OUTERSNCODE_IMPORT(:P_SnCodes,:P_bOver)";

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-sncode-list-devdb", 2, "goods_mgr/goods_sncode/goods_sncode.html") {
    session.uppercase_column_names(true);
    // Goods SN codes on the demo SKUs, each second one used by a generated order.
    ExecuteSql("INSERT INTO g_goods_sncode (SNID, SpecID, TradeID, bPrint, SNcode, SNRemark, SNStatus, "
               "StockinBatchNO, StockinTime) SELECT 900000 + seq, 1 + seq % 60, IF(seq % 2, " +
               std::to_string(qvbench::kFirstId) + " + seq, 0), seq % 3 = 0, CONCAT('BMSN', seq), '基准', seq % 2, "
               "CONCAT('BMB', seq DIV 100), NOW() FROM seq_1_to_" + std::to_string(kCodes));
    // Warehouse SN codes in stock, so that staging refuses none.
    ExecuteSql("INSERT INTO g_cfg_sncode (RecID, SpecID, WarehouseID, CreateTime, CurStatus, SnCode) "
               "SELECT 900000 + seq, 1 + seq % 60, 1, NOW(), 0, CONCAT('BMW', seq) FROM seq_1_to_" +
               std::to_string(kStaged));
    for (int i = 1; i <= kStaged; ++i) codes.push_back(L"BMW" + std::to_wstring(i));
    for (int i = 0; i < kStaged; i += static_cast<int>(goods_sncode_backlose::kBatchSize)) {
      std::wstring joined;
      for (int j = i; j < i + static_cast<int>(goods_sncode_backlose::kBatchSize); ++j)
        joined += (joined.empty() ? L"" : L",") + codes[j];
      batches.push_back(std::move(joined));
    }
    RegisterCoolPanelClass();
    window = OpenWindowByName(nullptr, nullptr, "GoodsSNCodeWindow", nullptr, false, nullptr);
    if (window) {
      htmlayout::input::ChooseOption(window->root().find_first(L"#sel_page_size"), json::value(kCodes));
      qvview::Pump();
    }
  }
  size_t ListedRows() const {
    const htmlayout::dom::element list = window ? window->root().find_first(L"#goods_list") : htmlayout::dom::element();
    return list ? list.children_count() - 1 : 0;
  }
  long long StagedRows() {
    long long n = -1;
    ForEachRow("SELECT COUNT(*) FROM tmp_outersncode_import", session, [&](const soci::row& r) {
      n = db::CellInt(r, 0);
      return false;
    });
    return n;
  }
  qvbench::WindowBench windows;
  CBaseWindow* window = nullptr;
  std::vector<std::wstring> codes;
  std::vector<std::wstring> batches;
};

void BM_SnPage3000(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server || !server->window) return state.SkipWithError("no private database or no window");
  const htmlayout::dom::element cancel = server->window->root().find_first(L"#btn_search_cancel");
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        htmlayout::input::Click(cancel);
        qvview::Pump();
      },
      [&] {
        qvbench::FetchCells(
            "SELECT gsn.SNID, gsn.SpecID, gsn.TradeID, g.GoodsNO, g.GoodsName, g.GoodsName2, gs.Specbarcode, "
            "gs.SpecCode, gs.SpecName, gsn.SNcode, gsn.StockinBatchNO, gsn.StockinTime, gsn.StockoutTime, "
            "gsn.SNStatus, IFNULL(tt.TradeNO,'') AS TradeNO, gsn.SNRemark, IFNULL(tt.TradeNO2, '') AS TradeNO2, "
            "IF(gs.bBlockUP=1 OR g.bBlockup=1, 1, 0) AS bBlockUP, cs.ShopName, IFNULL(s.StockoutNO,'') AS "
            "StockoutNO, gsn.bPrint, tt.SndTo, tt.Province, tt.City, tt.Town, tt.Adr, tt.Tel, tt.SellSkuCount, "
            "tt.RcvTotal, tt.PostID, tt.SndTime FROM g_goods_sncode gsn LEFT JOIN g_goods_goodsspec gs ON "
            "gsn.SpecID=gs.SpecID LEFT JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID LEFT JOIN "
            "g_trade_tradelist tt ON gsn.TradeID=tt.TradeID LEFT JOIN g_cfg_shoplist cs ON tt.ShopID=cs.ShopID "
            "LEFT JOIN g_stock_stockout s ON gsn.StockoutID=s.StockoutID ORDER BY gsn.SNID DESC LIMIT " +
            std::to_string(kCodes));
      });
  if (server->ListedRows() != static_cast<size_t>(kCodes)) state.SkipWithError("the page did not show 3,000 codes");
}
BENCHMARK(BM_SnPage3000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_Stage5000(benchmark::State& state) {
  Server* server = qvbench::SharedServer<Server>();
  if (!server) return state.SkipWithError("no private database");
  soci::session& s = server->session;
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        CErrorList report;
        goods_sncode_backlose::SheetStaging staging(s, report);
        for (const std::wstring& code : server->codes) staging.Add(code);
        staging.Finish();
        ok = ok && report.Rows.empty() && server->StagedRows() == kStaged;
        goods_sncode_backlose::ClearStaging(s);
      },
      [&] {
        const size_t last = server->batches.size() - 1;
        for (size_t i = 0; i < last; ++i) ExecuteWithValues(s, kImport, {server->batches[i], 0});
        ForEachRow(kImport, s, [](const soci::row&) { return true; }, {server->batches[last], 1});
        ExecuteWithValues(s, "DELETE FROM tmp_outersncode_import");
      });
  if (!ok) state.SkipWithError("the staging refused codes or lost some");
}
BENCHMARK(BM_Stage5000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
