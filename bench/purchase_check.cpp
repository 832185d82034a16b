// The arrival check desk on a private MariaDB (scripts/devdb.sh, schema and demo data)
// through the developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_Scan500  500 scans of SKUs already on a 200-line order (each one barcode
//               lookup, the row found by its attribute, the count raised); bare: the
//               500 barcode lookups alone
//   BM_Save250  the save of a 250-line order counted in full (checks, arrival, lines,
//               counts, state, logs in one transaction); bare: the bound inserts of
//               the 250 arrival lines and the 500 rows of the session count table
//   BM_SnScan1000  the goods chosen by its barcode, then 1,000 SN codes scanned at the
//               SN arrival check (each a barcode lookup that misses, the registered-code
//               count, the scanned-twice check, the count raised, the code row added);
//               bare: the 1,000 barcode lookups and registered-code counts (calling
//               thread's CPU)
//   BM_BatchScan1000  1,000 scans of ten SKUs into the batch arrival check over 20
//               orders expecting five of each (each scan a barcode lookup and its
//               allocation over the orders, oldest review first); bare: the 1,000
//               barcode lookups alone
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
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
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/bound_insert.h"
#include "support/stand_in_windows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScanOrder = 925001;  // 200 lines
constexpr int kSaveOrder = 925002;  // 250 lines
constexpr int kFirstSpec = 920001;
constexpr int kSpecs = 250;
constexpr int kScans = 500;
constexpr int kSnOrder = 925003;  // one line expecting 2,000
constexpr int kSnScans = 1000;
constexpr int kBatchFirstOrder = 925101;  // 20 orders, ten SKUs of five each
constexpr int kBatchOrders = 20;
constexpr int kBatchScans = 1000;

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-purchase-check-devdb", 2, "purchase/purchase_check/purchase_check.html") {
    ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=25502");
    const std::string n = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kSpecs - 1) + ") ";
    ExecuteSql("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode) " + n + "SELECT " +
               std::to_string(kFirstSpec) + " + i, 25502, CONCAT('C', i), '压测', CONCAT('QVPC-', i) FROM n");
    ExecuteSql("INSERT INTO g_goods_barcode (SpecID, Barcode, GoodsCount, type) SELECT SpecID, CONCAT('69200', "
               "SpecID), 1, 0 FROM g_goods_goodsspec WHERE SpecID >= " + std::to_string(kFirstSpec));
    ExecuteSql("INSERT INTO g_purchase_order (OrderID, OrderNO, ProviderID, CurStatus, WarehouseIDList, PriceID) VALUES "
               "(925001, 'CGBM925001', 25501, 1, '25501', 1), (925002, 'CGBM925002', 25501, 1, '25501', 1), "
               "(925003, 'CGBM925003', 25501, 1, '25501', 1)");
    ExecuteSql("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, OnwayCount, Price, PriceDis, "
               "Amount) VALUES (925003, " + std::to_string(kFirstSpec) + ", 2000, 2000, 2, 1, 4000)");
    ResetOrders();
    for (int i = 0; i < kScans; ++i) codes.push_back(L"69200" + std::to_wstring(kFirstSpec + i % 200));
    for (int i = 0; i < kSnScans; ++i) snCodes.push_back(L"BMSN-" + std::to_wstring(i));
    const std::string orders = "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               std::to_string(kBatchOrders - 1) + ") ";
    ExecuteSql("INSERT INTO g_purchase_order (OrderID, OrderNO, ProviderID, CurStatus, WarehouseIDList, PriceID, "
               "CHKDate) " + orders + "SELECT " + std::to_string(kBatchFirstOrder) +
               " + i, CONCAT('CGBM', " + std::to_string(kBatchFirstOrder) +
               " + i), 25501, 1, '25501', 1, NOW() - INTERVAL (100 - i) HOUR FROM n");
    ExecuteSql("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, OnwayCount, Price, PriceDis, "
               "Amount) SELECT po.OrderID, gs.SpecID, 5, 5, 2, 1, 10 FROM g_purchase_order po JOIN g_goods_goodsspec gs "
               "ON gs.SpecID BETWEEN " + std::to_string(kFirstSpec) + " AND " + std::to_string(kFirstSpec + 9) +
               " WHERE po.OrderID >= " + std::to_string(kBatchFirstOrder));
    for (int i = 0; i < kBatchScans; ++i) batchCodes.push_back(L"69200" + std::to_wstring(kFirstSpec + i % 10));
  }
  // Both orders as before any check: every line still wholly on the way.
  void ResetOrders() {
    ExecuteSql("DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
               "g_purchase_arrivalorder WHERE OrderID IN (925001, 925002))");
    ExecuteSql("DELETE FROM g_purchase_arrivalorder WHERE OrderID IN (925001, 925002)");
    ExecuteSql("DELETE FROM g_purchase_orderdetail WHERE OrderID IN (925001, 925002)");
    ExecuteSql("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, OnwayCount, Price, PriceDis, "
               "Amount) SELECT 925001, SpecID, 1000, 1000, 2, 1, 2000 FROM g_goods_goodsspec WHERE SpecID BETWEEN " +
               std::to_string(kFirstSpec) + " AND " + std::to_string(kFirstSpec + 199));
    ExecuteSql("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, OnwayCount, Price, PriceDis, "
               "Amount) SELECT 925002, SpecID, 3, 3, 2, 1, 6 FROM g_goods_goodsspec WHERE SpecID >= " +
               std::to_string(kFirstSpec));
    ExecuteSql("UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID IN (925001, 925002)");
  }
  std::vector<std::wstring> codes;
  std::vector<std::wstring> snCodes;
  std::vector<std::wstring> batchCodes;
  qvbench::WindowBench windows;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Opens the desk with the order chosen in its picker; `act` runs then, and the desk
// is closed afterwards.
void OnOrder(int orderId, std::function<void(htmlayout::CCoolWindow*)> act,
             const char* desk = "PurchaseCheckWindow") {
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w) return;
    PostGuiTask([orderId] {
      auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!box) return;
      htmlayout::input::ChooseOption(box->root().find_first(L"#search_cause"), json::value(6));
      htmlayout::input::TypeText(box->root().find_first(L"#search_item"), L"CGBM" + std::to_wstring(orderId));
      htmlayout::input::Click(box->root().find_first(L"#btn_search"));
      qvview::Pump();
      const htmlayout::dom::element row =
          box->root().find_first(L"#purchase_order_list > tr[rec_id='" + std::to_wstring(orderId) + L"']");
      if (row) htmlayout::input::DoubleClick(row.child(0));
      qvview::Pump();
      if (win::IsWindow(box->hwnd()) && box->ModalResult == -1) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    });
    htmlayout::input::Click(w->root().find_first(L"#btn_get_order"));
    qvview::Pump();
    act(w);
    if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName(desk, nullptr, nullptr, nullptr);
}

// Types a code and Enter, as a scanner sends it.
void ScanInto(const htmlayout::dom::element& edit, const std::wstring& code) {
  edit.set_value(json::value(code));
  edit.set_focus();
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
}

void BM_Scan500(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    OnOrder(kScanOrder, [&](htmlayout::CCoolWindow* w) {
      const htmlayout::dom::element edit = w->root().find_first(L"#edit_barcode");
      const auto t0 = Clock::now();
      for (const std::wstring& code : server.codes) ScanInto(edit, code);
      own += Clock::now() - t0;
      ok = ok && GetCtrlText(w, "#goodstotalcount", L"") == std::to_wstring(kScans);
    });
    const auto t0 = Clock::now();
    for (const std::wstring& code : server.codes)
      qvbench::FetchCells(
          GoodsUtils::kBarcodeLookupSql,
          {code});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not all count");
}
BENCHMARK(BM_Scan500)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_Save250(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    server.ResetOrders();
    OnOrder(kSaveOrder, [&](htmlayout::CCoolWindow* w) {
      htmlayout::input::Click(w->root().find_first(L"#btn_get_ordercount"));
      qvview::Pump();
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      own += Clock::now() - t0;
      ok = ok && w->root().find_first(L"#btn_save").text() == L"继续验货";
    });
    std::vector<db::SqlValues> lines, counts;
    for (int i = 0; i < kSpecs; ++i) {
      lines.push_back({1, kFirstSpec + i, "3.0000", "2.0000", "1.0000", "6.0000", ""});
      counts.push_back({kFirstSpec + i, "3.0000", 0});
      counts.push_back({kFirstSpec + i, "3.0000", 1});
    }
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_table_purchaseheck_update (SpecID int(11) NOT "
                         "NULL ,PurchaseCount decimal(19,4),GoodsCount decimal(19,4),OnwayCount decimal(19,4),OrderID "
                         "int(11),CountType int(11) DEFAULT '0')");
    const auto t0 = Clock::now();
    BasicTools::InsertRowsBound(s, "g_purchase_arrivalorderdetail",
                                {"AOrderID", "SpecID", "GoodsCount", "Price", "PriceDis", "Amount", "Remark"}, lines);
    BasicTools::InsertRowsBound(s, "tmp_table_purchaseheck_update", {"SpecID", "PurchaseCount", "CountType"}, counts);
    ref += Clock::now() - t0;
    guard.Rollback();
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the order was not saved");
}
BENCHMARK(BM_Save250)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_SnScan1000(benchmark::State& state) {
  Server& server = TheServer();
  // the calling thread's CPU: what the developer's server spends is neither side's
  using Cpu = qvbench::ThreadCpuClock;
  Cpu::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    OnOrder(
        kSnOrder,
        [&](htmlayout::CCoolWindow* w) {
          const htmlayout::dom::element edit = w->root().find_first(L"#edit_barcode");
          ScanInto(edit, L"69200" + std::to_wstring(kFirstSpec));
          const auto t0 = Cpu::now();
          for (const std::wstring& code : server.snCodes) ScanInto(edit, code);
          own += Cpu::now() - t0;
          ok = ok && GetCtrlText(w, "#goodstotalcount", L"") == std::to_wstring(kSnScans) + L".00";
        },
        "PurchaseCheckSNWindow");
    const auto t0 = Cpu::now();
    for (const std::wstring& code : server.snCodes) {
      qvbench::FetchCells(
          GoodsUtils::kBarcodeLookupSql,
          {code});
      qvbench::FetchCells("SELECT COUNT(1) FROM g_goods_sncode WHERE SpecID=:SpecID AND SNcode=:SNcode",
                          {kFirstSpec, code});
    }
    ref += Cpu::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the SN codes did not all count");
}
BENCHMARK(BM_SnScan1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_BatchScan1000(benchmark::State& state) {
  Server& server = TheServer();
  // The picker answers with the 20 orders, as a user ticking them would.
  qvtest::StandInWindows picker;
  picker.Register("PurchaseOrderSelectBatchWindow", 1, [](const qvtest::StandInRun&, void* p) {
    std::wstring ids;
    for (int i = 0; i < kBatchOrders; ++i) ids += (i ? L"," : L"") + std::to_wstring(kBatchFirstOrder + i);
    static_cast<json::value*>(p)->set_item("OrderID", json::value(ids));
  });
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      w->root().find_first(L"#sel_providername").set_value(json::value(25501));
      htmlayout::input::Click(w->root().find_first(L"#btn_get_order"));
      qvview::Pump();
      const htmlayout::dom::element edit = w->root().find_first(L"#edit_barcode");
      const auto t0 = Clock::now();
      for (const std::wstring& code : server.batchCodes) ScanInto(edit, code);
      own += Clock::now() - t0;
      ok = ok && GetCtrlText(w, "#goodstotalcount", L"") == std::to_wstring(kBatchScans) + L".0000";
      if (FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("PurchaseCheckBatchWindow", nullptr, nullptr, nullptr);
    const auto t0 = Clock::now();
    for (const std::wstring& code : server.batchCodes)
      qvbench::FetchCells(
          GoodsUtils::kBarcodeLookupSql,
          {code});
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the scans did not all count");
}
BENCHMARK(BM_BatchScan1000)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
