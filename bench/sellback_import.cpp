// The new-return window's goods import on a private MariaDB (scripts/devdb.sh, schema
// and demo data, 1,000 more SKUs) through the developer's server, against reading the
// same sheet plus the bare merchant-code look-ups in the same run (time_ratio = own /
// bare on the wall clock; cpu_ratio the same on the calling thread's CPU, without what
// the developer's server and MariaDB spend):
//   BM_Import1000  a CSV of 1,000 rows, one SKU each, read into the returned-goods list
//                  (row check, goods row, row total) with the list's totals; bare: the
//                  sheet read, then the look-ups of 100 merchant codes a statement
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
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "services/list_import/sheet_reader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 1000;
constexpr int kFirstSku = 928001;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-sellbackimport-devdb", 11, "sales_service/sellback/sellback_new.html") {
    const std::string last = std::to_string(kFirstSku + kRows - 1), first = std::to_string(kFirstSku);
    ExecuteSql("SET SESSION max_recursive_iterations = 100000");
    ExecuteSql("INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, bFit, bMultiSpec, bBlockUp) "
               "WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + last +
               ") SELECT i, CONCAT('BMS', i), CONCAT('退货货品', i), 0, 0, 0 FROM n");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail) "
               "WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + last +
               ") SELECT i, i, 'C', '默认', CONCAT('BMS-', i), 19.9 FROM n");
    std::filesystem::create_directories(qvbench::ScratchFolder() + "/bench-sellbackimport-sheet");
    std::ofstream csv(csvPath);
    csv << "商家编码,数量,价格,折扣,备注\n";
    for (int i = 0; i < kRows; ++i) {
      csv << "BMS-" << kFirstSku + i << ",2,19.9,,\n";
      codes.push_back(L"BMS-" + std::to_wstring(kFirstSku + i));
    }
    ListImport::ImportChoices c;
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(csvPath);
      *sheet = 0;
      return true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return true;
    };
    ListImport::InstallListImport();
    ListImport::SetImportChoices(c);
  }
  ~Server() { ListImport::SetImportChoices({}); }
  const std::string csvPath = qvbench::ScratchFolder() + "/bench-sellbackimport-sheet/goods.csv";
  std::vector<std::wstring> codes;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Import1000(benchmark::State& state) {
  using Cpu = qvbench::ThreadCpuClock;
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  Cpu::duration ownCpu{}, refCpu{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        const auto t0 = Clock::now();
        const auto c0 = Cpu::now();
        htmlayout::input::Click(w->root().find_first(L"#btn_import"));
        qvview::Pump();
        own += Clock::now() - t0;
        ownCpu += Cpu::now() - c0;
        ok = ok && w->root().find_first(L"#sellback_backgoods").children_count() == kRows + 1 &&
             GetCtrlText(w, "#goodstotal_pay", L"") == L"39800.0000";
      } else {
        ok = false;
      }
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("SellbackNewWindow", nullptr, nullptr, nullptr);
    // The program's loop pumps after the window went, which frees its page: the next
    // round reuses that memory instead of faulting in fresh pages.
    qvview::Pump();
    const auto t0 = Clock::now();
    const auto c0 = Cpu::now();
    ListImport::Sheet sheet;
    ok = ok && ListImport::LoadSheet(qv::Utf8ToWide(server.csvPath), 0, &sheet) == ListImport::LoadError::None;
    for (std::size_t at = 0; at < server.codes.size(); at += 100) {
      std::string typed;
      db::SqlValues values;
      for (std::size_t i = at; i < at + 100 && i < server.codes.size(); ++i) {
        typed += (i == at ? "SELECT :c" : " UNION ALL SELECT :c") + std::to_string(i - at) + (i == at ? " AS Code" : "");
        values.push_back(server.codes[i]);
      }
      qvbench::FetchCells(
          "SELECT t.Code, gs.SpecID, gs.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, g.bMultiSpec, "
          "g.bFit FROM (" + typed + ") t JOIN g_goods_goodsspec gs ON gs.SpecBarcode=t.Code JOIN g_goods_goodslist g "
          "ON g.GoodsID=gs.GoodsID",
          values);
    }
    ref += Clock::now() - t0;
    refCpu += Cpu::now() - c0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  qvbench::SetCpuCounters(state, ownCpu, refCpu, rounds);
  if (!ok) state.SkipWithError("the import did not make one row per sheet row with its total");
}
BENCHMARK(BM_Import1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
