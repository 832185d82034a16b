// The counting sheet editor's import against the purchase order editor's import by
// merchant code, each of a CSV file of N distinct codes made into lines (the
// same reader, the file chosen and its columns mapped as the windows preset them), on a
// private MariaDB (scripts/devdb.sh, schema and demo data) through the developer's
// server, in the same run (time_ratio = counting sheet / purchase order):
//   BM_CountImportVsPurchaseImport/N  the whole import from the click to the last
//                        line, in each editor, for N = 10,000 and 100,000 rows;
//                        own_ui_cpu_ns and ref_ui_cpu_ns: the UI thread's processor
//                        time of each (the rest is the server's statements, waited for);
//                        lookups_ns: the bare code lookups of N codes, once, after the
//                        rounds (what both imports wait for at the least)
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <map>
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
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/sku_codes.h"
#include "services/list_import/import_excel.h"
#include "support/test_paths.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;
constexpr int kFirstSpec = 2000001;
// No demo SKU's merchant code starts so: a code matching two SKUs is refused by one
// editor and taken by the other.
constexpr char kCodePrefix[] = "QVSI-";

std::string g_file;  // the sheet the next import reads

void ChooseTheSheets() {
  ListImport::ImportChoices c;
  c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(g_file);
    *sheet = 0;
    return true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(c);
}

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-countingsheet-import-devdb", 2,
                         "Stock/stock_checkspec/stock_checkspec_new.html") {
    session.uppercase_column_names(true);
    // The counting sheet looks its codes up on a worker, which opens its own session
    // from the login's text; the windows keep this one.
    ConnectServerDb("dti://" + peer->Parameters("account=demo pass='demo-admin'", "admin"));
    SetThreadDbSession(&session);
    ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=25102");
    ExecuteSql("SET SESSION max_recursive_iterations = 1000000");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, SpecPriceDetail) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kRows - 1) + ") SELECT " + std::to_string(kFirstSpec) +
               " + i, 25102, CONCAT('C', i), '压测', CONCAT('" + std::string(kCodePrefix) + "', i), 12.5 FROM n");
    ExecuteSql("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock, AlarmCount) SELECT 1, SpecID, 10, 5 FROM "
               "g_goods_goodsspec WHERE SpecID >= " + std::to_string(kFirstSpec));
    for (int rows : {10000, kRows}) {
      std::string count = "商家编码,数量\n", purchase = "商家编码,数量,单价\n";
      for (int i = 0; i < rows; ++i) {
        count += kCodePrefix + std::to_string(i) + ",3\n";
        purchase += kCodePrefix + std::to_string(i) + ",2,12.5\n";
      }
      countFiles[rows] = (dir.path() / ("count" + std::to_string(rows) + ".csv")).string();
      purchaseFiles[rows] = (dir.path() / ("purchase" + std::to_string(rows) + ".csv")).string();
      qvtest::WriteFileBytes(countFiles[rows], count);
      qvtest::WriteFileBytes(purchaseFiles[rows], purchase);
    }
    ListImport::InstallListImport();
    ChooseTheSheets();
  }
  ~Server() {
    ListImport::SetImportChoices({});
    MainServerSession().close();
  }
  qvtest::TempDir dir;
  std::map<int, std::string> countFiles, purchaseFiles;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

struct Took {
  Clock::duration wall{};
  qvbench::ThreadCpuClock::duration ui{};
};

// Opens `window` modally, imports the sheet through `button` and closes it; the time
// from the click to the last line, and whether every row became a line.
Took Import(const char* window, const std::string& file, int rows, const wchar_t* button, const wchar_t* list,
            const char* warehouseField, bool* ok) {
  Took took;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    g_file = file;
    if (warehouseField) SetCtrlText(w, warehouseField, L"1");
    const auto t0 = Clock::now();
    const auto c0 = qvbench::ThreadCpuClock::now();
    htmlayout::input::Click(w->root().find_first(button));
    qvview::Pump();
    took.wall = Clock::now() - t0;
    took.ui = qvbench::ThreadCpuClock::now() - c0;
    const htmlayout::dom::element l = w->root().find_first(list);
    const unsigned fixed = l ? static_cast<unsigned>(l.get_attribute_int(L"fixedrows", 0)) : 0;
    const bool whole = l && l.children_count() - fixed == static_cast<unsigned>(rows) + (fixed ? 0 : 1);
    if (!whole) std::fprintf(stderr, "%s: %u rows in the list\n", window, l ? l.children_count() : 0u);
    *ok = *ok && whole;
    // A refusal list left over the editor goes first, or the editor's loop never ends.
    for (int i = 0; i < 8 && FirstOpenWindow() && FirstOpenWindow() != w; ++i) {
      std::fprintf(stderr, "%s: a window was left open over the editor\n", window);
      *ok = false;
      win::DestroyWindow(FirstOpenWindow()->hwnd());
    }
    if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName(window, nullptr, nullptr, nullptr);
  return took;
}

void BM_CountImportVsPurchaseImport(benchmark::State& state) {
  Server& server = TheServer();
  const int rows = static_cast<int>(state.range(0));
  Clock::duration own{}, ref{};
  qvbench::ThreadCpuClock::duration ownUi{}, refUi{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    const Took c =
        Import("StockCheckSpecNewWindow", server.countFiles.at(rows), rows, L".import", L"#spec_list", nullptr, &ok);
    const Took p = Import("PurchaseOrderWindow", server.purchaseFiles.at(rows), rows, L"#btn_import",
                          L"#purchase_list", "[field=WarehouseIDList]", &ok);
    own += c.wall;
    ref += p.wall;
    ownUi += c.ui;
    refUi += p.ui;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  std::vector<std::wstring> codes;
  for (int i = 0; i < rows; ++i) codes.push_back(qv::Utf8ToWide(kCodePrefix + std::to_string(i)));
  std::size_t matched = 0;
  const auto l0 = Clock::now();
  GoodsUtils::ForEachSpecByCodes(server.session, codes, [&](const GoodsUtils::SpecCodeRow&) { ++matched; });
  state.counters["lookups_ns"] = std::chrono::duration<double, std::nano>(Clock::now() - l0).count();
  if (matched != static_cast<std::size_t>(rows)) ok = false;
  state.counters["own_ui_cpu_ns"] = std::chrono::duration<double, std::nano>(ownUi).count() / rounds;
  state.counters["ref_ui_cpu_ns"] = std::chrono::duration<double, std::nano>(refUi).count() / rounds;
  if (!ok) state.SkipWithError("a sheet did not make one line per code");
}
// Several rounds each: one import of 100,000 rows takes most of a minute, nearly all
// of it the server's statements.
BENCHMARK(BM_CountImportVsPurchaseImport)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));
BENCHMARK(BM_CountImportVsPurchaseImport)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(2));

}  // namespace
