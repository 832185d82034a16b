// The new stocktaking sheet on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_FillAndSave499  全仓盘点 of the demo warehouse cut to 499 position rows (the list
//                      is filled), then the save of the sheet and its 499 lines; bare:
//                      the count, the list statement read, the sheet and 499 line
//                      inserts in one transaction
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/lookups.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarehouse = 49001;
constexpr int kRows = 499;

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-stocktaking-devdb", 2, "Stock/stock_pd/stock_pd_new.html") {
    // The demo warehouse's 600 rows: ten SKUs blocked and one row moved away leave 499.
    qvbench::Sql(QV_BINARY_DIR "/bench-stocktaking-devdb",
                 "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 49001 AND 49006; "
                 "UPDATE g_goods_goodsspec SET bBlockUp=1 WHERE SpecID BETWEEN 49051 AND 49060; "
                 "UPDATE g_stock_positions SET WarehouseID=0 WHERE RecID=49001;");
  }
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_FillAndSave499(benchmark::State& state) {
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        htmlayout::input::ChooseOption(w->root().find_first(L"#sel_warehouselist"), json::value(kWarehouse));
        qvview::Pump();
        const htmlayout::dom::element list = w->root().find_first(L"#pd_list");
        const auto t0 = Clock::now();
        htmlayout::input::Click(w->root().find_first(L"#mnu_pd_all"));
        qvview::Pump();
        ok = ok && list && list.children_count() == kRows + 1;
        htmlayout::input::Click(w->root().find_first(L"#btn_pd_ok"));
        qvview::Pump();
        own += Clock::now() - t0;
        ok = ok && list.children_count() == 1;  // emptied after the save
      }
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("StockPdNewWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    const std::string from =
        " from g_stock_positions sp left join g_goods_goodsspec gs on gs.SpecID=sp.SpecID left join g_goods_goodslist g "
        "on gs.GoodsID=g.GoodsID left join g_cfg_positionslist pl on sp.PositionsID=pl.PositionsID where g.bBlockUp=0 "
        "and gs.bBlockUp=0 and g.bFit=0 and sp.WarehouseID=:WarehouseID";
    qvbench::FetchCells("select count(*)" + from, {kWarehouse});
    std::vector<std::pair<int, int>> pairs;
    ForEachServerRow(
        "select sp.SpecID, sp.PositionsID, gs.SpecBarcode, gs.Barcode, g.GoodsNO, g.GoodsName, g.GoodsName2, "
        "gs.SpecCode, gs.SpecName, pl.PositionsName, sp.Stock" + from + " order by pl.PositionsName",
        [&](const soci::row& r) {
          pairs.emplace_back(r.get<int>(0), r.get<int>(1));
          return true;
        },
        {kWarehouse});
    {
      soci::session& s = *CreateDbConnection();
      CTransactionGuard guard(&s);
      ExecuteWithValues(s, "insert into g_stock_pd(PdNO, OperatorID, Status, Summary, WarehouseID) values ('BM', 1, 0, "
                           "'', 49001)");
      const int pd = BasicTools::GetLastInsertId();
      for (const auto& [spec, pos] : pairs)
        ExecuteWithValues(s, "insert into g_stock_pddetail(PdID, SpecID, PositionsID, StockOld) values "
                             "(:PdID, :SpecID, :PositionsID, 0)", {pd, spec, pos});
      guard.Rollback();
    }
    ref += Clock::now() - t0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the 499 rows were not listed and saved");
}
BENCHMARK(BM_FillAndSave499)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
