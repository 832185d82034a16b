// The manual order's goods import on a private MariaDB (scripts/devdb.sh, schema and
// demo data, 1,000 more SKUs) through the developer's server, against reading the same
// sheet and sending the import's statements bare in the same run:
//   BM_Import1000  a CSV of 1,000 rows, one SKU each, read and turned into lines of an
//                  empty order (codes, goods rows and stock read ahead) with the amounts;
//                  bare: the same CSV read into its sheet, then the code look-ups of 100
//                  codes, the goods rows of 500 SKUs and their stock, each fetched and dropped
// Counters: time_ratio = own / bare (wall clock, the server's work included) and
// cpu_ratio = the same on the calling thread's CPU alone (the developer's server and
// MariaDB run on other threads and processes: what they cost is the gap between the
// two); sheet_ns and statements_ns split the bare time.
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/sheet_reader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 1000;
constexpr int kFirstSku = 918001;
constexpr int kWarehouse = 1;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-trademanualimport-devdb", 11, "trade/trade_new/trade_manual.html") {
    const std::string last = std::to_string(kFirstSku + kRows - 1), first = std::to_string(kFirstSku);
    ExecuteSql("SET SESSION max_recursive_iterations = 100000");
    ExecuteSql("INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, bFit, bBlockUp) "
               "WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + last +
               ") SELECT i, CONCAT('BMI', i), CONCAT('导入货品', i), 0, 0 FROM n");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail, "
               "SpecWeight) WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
               last + ") SELECT i, i, 'C', '默认', CONCAT('BMI-', i), 19.9, 0.3 FROM n");
    ExecuteSql("INSERT INTO g_stock_spec (SpecID, WarehouseID, Stock) WITH RECURSIVE n AS (SELECT " + first +
               " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + last + ") SELECT i, 1, 100 FROM n");
    std::filesystem::create_directories(qvbench::ScratchFolder() + "/bench-trademanualimport-sheet");
    std::ofstream csv(csvPath);
    csv << "商家编码,货品名称,数量,单价,折扣,备注\n";
    for (int i = 0; i < kRows; ++i) csv << "BMI-" << kFirstSku + i << ",导入货品" << kFirstSku + i << ",2,19.9,,\n";
  }
  const std::string csvPath = qvbench::ScratchFolder() + "/bench-trademanualimport-sheet/goods.csv";
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

bool ReadSheet(const std::string& path, ListImport::Sheet& sheet) {
  return ListImport::LoadSheet(qv::Utf8ToWide(path), 0, &sheet) == ListImport::LoadError::None;
}

// What the import itself must send for the sheet: its codes 100 to a statement, then
// the goods rows and the stock of their SKUs 500 to a statement.
void BareStatements() {
  for (int at = 0; at < kRows; at += 100) {
    std::string field, in;
    db::SqlValues values;
    for (int twice = 0; twice < 2; ++twice)
      for (int i = at; i < at + 100; ++i) values.emplace_back("BMI-" + std::to_string(kFirstSku + i));
    for (int i = 0; i < 100; ++i) {
      field += ",:f" + std::to_string(i);
      in += (i ? ",:c" : ":c") + std::to_string(i);
    }
    qvbench::FetchCells("Select FIELD(SpecBarCode" + field +
                            "),SpecID,bFit,ggs.GoodsID from g_goods_goodsspec ggs left join g_goods_goodslist ggl on "
                            "ggs.GoodsID=ggl.GoodsID where SpecBarCode in (" + in + ") ",
                        values);
  }
  for (int at = 0; at < kRows; at += 500) {
    std::vector<int> ids;
    for (int i = at; i < at + 500; ++i) ids.push_back(kFirstSku + i);
    qvbench::FetchCells(trade_manual::GoodsBySpecIdsSql(ids));
    db::SqlFilter stockIds;
    stockIds.AddIdList("SpecID", ids);
    qvbench::FetchCells("SELECT SpecID, IFNULL(SUM(Stock-SndCount),0) AS AvailableStock FROM g_stock_spec WHERE "
                        "WarehouseID=:WarehouseID " + stockIds.text() + " GROUP BY SpecID",
                        {db::SqlValue(kWarehouse)});
  }
}

void BM_Import1000(benchmark::State& state) {
  using Cpu = qvbench::ThreadCpuClock;
  Server& server = TheServer();
  Clock::duration own{}, sheetTime{}, statementTime{};
  Cpu::duration ownCpu{}, refCpu{};
  int rounds = 0;
  long long waiting = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      auto* form = dynamic_cast<CTradeManualWindow*>(w);
      if (form) {
        htmlayout::input::ChooseOption(w->root().find_first(L"#warehouse"), json::value(kWarehouse));
        qvview::Pump();
        const auto t0 = Clock::now();
        const auto c0 = Cpu::now();
        ListImport::Sheet sheet;
        ok = ok && ReadSheet(server.csvPath, sheet);
        // The columns as the import's heading map names them, read as the import reads them.
        const std::vector<std::vector<std::wstring>> chosen = {{L"SpecBarcode"}, {L"GoodsName"}, {L"num"},
                                                               {L"Price"},       {L"SellDis"},   {L"Remark"}};
        const ListImport::SheetRowReader reader(sheet, {}, chosen, true);
        ListImport::SheetRows rows;
        rows.fields = reader.Fields();
        for (int r = 1; r < sheet.RowCount(); ++r) {
          ListImport::SheetRow row(*rows.fields);
          if (reader.Read(r, &row)) rows.rows.push_back(std::move(row));
        }
        // The rows together, as the import hands them over once the sheet is read.
        for (const std::wstring& error : form->ImportGoodsRows(rows)) ok = ok && error.empty();
        form->RecalcOrderAmounts();
        own += Clock::now() - t0;
        ownCpu += Cpu::now() - c0;
        const htmlayout::dom::element table = w->root().find_first(L"#tradegoods");
        for (unsigned i = 0; table && i < table.children_count(); ++i) waiting += table.child(i).kids_pending();
        ok = ok && table.children_count() == kRows + 1 &&
             GetCtrlText(w, "#edt_goodstotal", L"") == L"39800.0000";
      } else {
        ok = false;
      }
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("TradeManualWindow", nullptr, nullptr, nullptr);
    // The program's loop pumps after the window went, which frees its page: the next
    // round reuses that memory instead of faulting in fresh pages.
    qvview::Pump();
    const auto t0 = Clock::now();
    const auto c0 = Cpu::now();
    ListImport::Sheet sheet;
    ok = ok && ReadSheet(server.csvPath, sheet) && sheet.RowCount() == kRows + 1;
    const auto t1 = Clock::now();
    BareStatements();
    statementTime += Clock::now() - t1;
    sheetTime += t1 - t0;
    refCpu += Cpu::now() - c0;
  }
  qvbench::SetRatioCounters(state, own, sheetTime + statementTime, rounds);
  qvbench::SetCpuCounters(state, ownCpu, refCpu, rounds);
  if (rounds > 0 && refCpu.count() > 0) {
    state.counters["sheet_ns"] = std::chrono::duration<double, std::nano>(sheetTime).count() / rounds;
    state.counters["statements_ns"] = std::chrono::duration<double, std::nano>(statementTime).count() / rounds;
    state.counters["lines_waiting"] = static_cast<double>(waiting) / rounds;
  }
  if (!ok) state.SkipWithError("the import did not make one line per row with its amounts");
}
BENCHMARK(BM_Import1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
