// The returned-parcel registration's scanning on a private MariaDB (scripts/devdb.sh,
// schema and demo data, 100 more SKUs with barcodes) through the developer's server,
// against the bare barcode look-ups in the same run (time_ratio = own / bare, calling
// thread's CPU):
//   BM_Scan500  500 scans into the goods list (barcode look-up, a new line or the
//               line counted up, the total); bare: the scans' statements, the 500
//               barcode look-ups and the goods rows of the 100 new lines
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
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
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/goods_queries.h"

namespace {

constexpr int kSkus = 100;
constexpr int kScans = 500;
constexpr int kFirstSku = 938001;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-backgoodsscan-devdb", 11,
                         "sales_service/sellback/backgoods_register.html") {
    const std::string last = std::to_string(kFirstSku + kSkus - 1), first = std::to_string(kFirstSku);
    const std::string n = "WITH RECURSIVE n AS (SELECT " + first + " AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          last + ") ";
    ExecuteSql("INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, bFit, bMultiSpec, bBlockUp) " + n +
               "SELECT i, CONCAT('BGS', i), CONCAT('预入库货品', i), 0, 0, 0 FROM n");
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, bBlockUp) " + n +
               "SELECT i, i, 'C', '默认', CONCAT('BGS-', i), 0 FROM n");
    ExecuteSql("INSERT INTO g_goods_barcode (SpecID, Barcode, GoodsCount, type) " + n +
               "SELECT i, CONCAT('69', i), 1, 0 FROM n");
    for (int i = 0; i < kScans; ++i) codes.push_back(L"69" + std::to_wstring(kFirstSku + i % kSkus));
  }
  std::vector<std::wstring> codes;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_Scan500(benchmark::State& state) {
  Server& server = TheServer();
  // the calling thread's CPU: what the developer's server spends is neither side's
  using Cpu = qvbench::ThreadCpuClock;
  Cpu::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w) {
        const htmlayout::dom::element scan = w->root().find_first(L"#edt_barcode");
        const auto t0 = Cpu::now();
        for (const std::wstring& code : server.codes) {
          scan.set_value(json::value(code));
          scan.set_focus();
          htmlayout::input::Key(*scan.document(), htmlayout::VK_RETURN, 0, L'\r');
          qvview::Pump();
        }
        own += Cpu::now() - t0;
        ok = ok && w->root().find_first(L"#tb_list").children_count() == kSkus + 1 &&
             GetCtrlText(w, "#sp_goodscount", L"") == std::to_wstring(kScans);
      } else {
        ok = false;
      }
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("BackGoodsRegisteWindow", nullptr, nullptr, nullptr);
    const auto t0 = Cpu::now();
    for (const std::wstring& code : server.codes)
      qvbench::FetchCells(GoodsUtils::kBarcodeLookupSql, {code});
    for (int i = 0; i < kSkus; ++i)
      qvbench::FetchCells(ResolveSql("sellback_backgoods_get_goodsinfo_specid"), {kFirstSku + i});
    ref += Cpu::now() - t0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / rounds;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / rounds;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the scans did not make one line per SKU with the count of all scans");
}
BENCHMARK(BM_Scan500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
