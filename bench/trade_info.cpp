// The order edit window on a private MariaDB (scripts/devdb.sh, schema and demo data)
// with one order of 200 goods lines among 10,000 generated ones, through the
// developer's server, against the bare statements in the same run
// (time_ratio = own / bare):
//   BM_OpenOrder200   the window opened by name on the order: the order's fields, its
//                     200 lines with their SKU dropdowns, sums and snapshot; bare: the
//                     fetch of the same statements
//   BM_Save200        the save of 200 changed lines (texts, change log, version check
//                     and modification in one transaction); bare: the procedure called
//                     with the same texts
// The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/named_objects.h"
#include "app/core/thread_timers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_window.h"
#include "platform/htmlayout/input.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/test_paths.h"

namespace {

using qvbench::FetchCells;

using qvbench::kFirstId;
constexpr int kLines = 200;

// Every box is answered with its first button (the save's "修改成功").
struct OkResponder : win::Responder {
  int OnMessageBox(const win::MessageBoxRequest&) override { return win::IDOK; }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
};

struct Server : qvbench::OrderBenchServer {
  Server() : OrderBenchServer(QV_BINARY_DIR "/bench-tradeinfo-devdb", 2, "trade/trade_check/trade_info.html") {
    qvbench::Sql(QV_BINARY_DIR "/bench-tradeinfo-devdb",
                 "DELETE FROM g_trade_goodslist WHERE TradeID = " + std::to_string(kFirstId) + "; "
                 "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, "
                 " TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName) "
                 "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kLines - 1) + ") "
                 " SELECT " + std::to_string(kFirstId) + ", gs.GoodsID, gs.SpecID, 1 + MOD(n.i, 3), 59.9, 0, 'BMG', "
                 " '压测货品', gs.SpecCode, gs.SpecName FROM n JOIN g_goods_goodsspec gs ON gs.SpecID = 1 + MOD(n.i, 60);");
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
    previous_ = win::SetResponder(&ok_);
    // The administrator group may change quantities.
    CurrentUserRecord admin = BasicTools::GetCurrentUser();
    admin.GroupIds = L"0";
    BasicTools::SetCurrentUser(admin);
  }
  ~Server() {
    win::SetResponder(previous_);
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
  }
  // Opens the order modally; `act` runs once it is open, then it is closed.
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (w && act) act(w);
      if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    TradeInfoModifyParam p;
    p.TradeID = kFirstId;
    p.TradeFrom = L"1";
    return RunWindowModalByName("TradeInfoModifyWindow", nullptr, &p, nullptr);
  }

 private:
  qvtest::TempDir config_;
  OkResponder ok_;
  win::Responder* previous_ = nullptr;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_OpenOrder200(benchmark::State& state) {
  Server& server = TheServer();
  bool ok = true;
  long long cells = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        server.Open([&](htmlayout::CCoolWindow* w) {
          ok = ok && w->root().select_all(L"#tradegoods_list > tr[rec_id]").size() == static_cast<std::size_t>(kLines);
        });
      },
      [&] {
        cells += FetchCells("SELECT Tel, CAST(LastModifyTime AS CHAR) FROM g_trade_tradelist WHERE TradeID=:TradeID",
                       {kFirstId});
        cells += FetchCells("trade_modify__get_tradeinfo", {kFirstId});
        cells += FetchCells("trade_chk__get_tradegoods", {kFirstId});
        cells += FetchCells(
            "SELECT GoodsID, SpecID, SpecName, SpecCode, SpecBarCode FROM g_goods_goodsspec WHERE GoodsID "
            "IN(SELECT DISTINCT GoodsID FROM g_trade_goodslist WHERE TradeID=:TradeID AND GoodsID>0) AND bBlockUp=0",
            {kFirstId});
      });
  benchmark::DoNotOptimize(cells);
  if (!ok) state.SkipWithError("the lines were not all shown");
}
BENCHMARK(BM_OpenOrder200)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

// The save alone is timed inside the open window; the bare side calls the procedure
// with the texts the window sent, as the only statement of its transaction.
void BM_Save200(benchmark::State& state) {
  Server& server = TheServer();
  using Clock = std::chrono::steady_clock;
  Clock::duration own{}, ref{};
  int round = 0;
  bool ok = true;
  for (auto _ : state) {
    ++round;
    server.Open([&](htmlayout::CCoolWindow* w) {
      for (const htmlayout::dom::element& row : w->root().select_all(L"#tradegoods_list > tr[rec_id]"))
        htmlayout::input::SetEditValue(row.find_first(L"[field=SellCount]"), std::to_wstring(10 + round));
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      own += Clock::now() - t0;
    });
    ok = ok && FetchCells("SELECT 1 FROM g_trade_goodslist WHERE TradeID=:TradeID AND SellCount=:n", {kFirstId, 10 + round}) > 0;
    const std::string tradeStr = "1," + std::to_string(kFirstId) + ",1,0,1,1,0,1,0,11980,0,0,0";
    std::string specs;
    ForEachServerRow(
        "SELECT RecID, SpecID FROM g_trade_goodslist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          specs += (specs.empty() ? "" : ",") + std::to_string(r.get<int>(0)) + "," + std::to_string(r.get<int>(1)) +
                   "," + std::to_string(20 + round) + ".00,59.9000,,0.0000";
          return true;
        },
        {kFirstId});
    const auto t0 = Clock::now();
    ExecuteSql("START TRANSACTION");
    ExecuteSql(
        "CALL SP_MODIFY_TRADE(@ResultCode,@ErrorMsg,:TradeStr,:SndTo,:Province,:City,:Town,:Tel,:Zip,:Adr,:Remark,"
        ":AppendRemark,:InvoiceTitle,:InvoiceContent,:SpecIDStr,:RecIDStr,:Log,:DistrictAlias)",
        {tradeStr, "收货人", "浙江省", "杭州市", "西湖区", "13800000000", "", "文三路", "", "", "", "", specs, "",
         "修改货品", ""});
    FetchCells(" select @ResultCode");
    ExecuteSql("COMMIT");
    ref += Clock::now() - t0;
    ok = ok && FetchCells("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=:TradeID", {kFirstId}) > 0;
  }
  const double ownNs = std::chrono::duration<double, std::nano>(own).count() / round;
  const double refNs = std::chrono::duration<double, std::nano>(ref).count() / round;
  state.counters["own_ns"] = ownNs;
  state.counters["ref_ns"] = refNs;
  state.counters["time_ratio"] = refNs > 0 ? ownNs / refNs : 0;
  if (!ok) state.SkipWithError("the window did not store the lines");
}
BENCHMARK(BM_Save200)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(10));

}  // namespace
