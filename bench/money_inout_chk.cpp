// Approving 500 ticked bills in the receipt and payment check list on a private
// MariaDB (scripts/devdb.sh, schema and demo data) through the developer's server in
// this process: the list of one account's 500 bills awaiting check, all ticked, and
// 审核通过 answered Yes (the progress window, one procedure call and one log row per
// bill, each row removed), against the bare procedure calls and log inserts of the same
// bills, in the same run (time_ratio = own / bare). The bills are put back awaiting
// check outside the timed parts. The database is stopped and removed at the end.
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <chrono>
#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "bench/order_bench_server.h"
#include "bench/window_bench.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "platform/win/dialogs.h"
#include "services/money_utils/money_bills.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBills = 500;
constexpr int kFirst = 900001;
constexpr int kAccount = 900001;

// Yes to the count question, OK to the outcome.
struct YesResponder : win::Responder {
  int OnMessageBox(const win::MessageBoxRequest& r) override {
    return r.Buttons() == win::MB_YESNO ? win::IDYES : win::IDOK;
  }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
};

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-money-inout-chk-devdb", 2,
                         "money/money_operation/money_inout_chk.html") {
    session.uppercase_column_names(true);
    ExecuteSql("INSERT INTO g_cfg_inoutaccountlist (AccountID, AccountName, Balance, bBlockUp, OrderPos) VALUES (" +
               std::to_string(kAccount) + ", '基准账户', 0, 0, 9)");
    ExecuteSql("INSERT INTO g_money_inout (InOutID, AccountID, ItemID, CustomerType, CustomerID, Operator, "
               "OperationType, InOutType, AmountIn, AmountOut, Summary, CurStatus, CreateTime) SELECT " +
               std::to_string(kFirst - 1) + " + seq, " + std::to_string(kAccount) +
               ", 32100, 5, 32100, '1', 8, 3, 10 + seq % 90, 0, CONCAT('基准收款', seq), 0, NOW() FROM seq_1_to_" +
               std::to_string(kBills));
    previous = win::SetResponder(&yes);
  }
  ~Server() { win::SetResponder(previous); }
  void PutBack() {
    ExecuteSql("UPDATE g_money_inout SET CurStatus=0, ChkTime=NULL, ChkOperator='', Balance=0 WHERE AccountID=" +
               std::to_string(kAccount));
    ExecuteSql("DELETE FROM g_money_log WHERE BillType=5 AND CAST(BillID AS SIGNED) >= " + std::to_string(kFirst));
  }
  qvbench::WindowBench windows;
  YesResponder yes;
  win::Responder* previous = nullptr;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

void BM_ApproveFiveHundredBills(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    server.PutBack();
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(kBills));
      htmlayout::input::ChooseOption(w->root().find_first(L"#tr_account"), json::value(kAccount));
      qvview::Pump();
      const htmlayout::dom::element list = w->root().find_first(L"#inout_list");
      for (htmlayout::dom::element row : list.select_all(L"tr[rec_id]")) row.set_state(htmlayout::STATE_CHECKED, 0);
      ok = ok && list.select_all(L"tr[rec_id]").size() == static_cast<std::size_t>(kBills);
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_chk"));
      qvview::Pump();
      own += Clock::now() - t0;
      ok = ok && list.select_all(L"tr[rec_id]").empty();
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("MoneyInOutChkWindow", nullptr, nullptr, nullptr);
    server.PutBack();
    const auto t0 = Clock::now();
    for (int id = kFirst; id < kFirst + kBills; ++id) {
      ok = ok && MoneyUtils::ResultCode(MoneyUtils::CheckInOut(id, 1)) == 0;
      MoneyUtils::WriteMoneyLog(1, MoneyUtils::kBillInOut, id, 2, L"审核收支单", 0);
    }
    ref += Clock::now() - t0;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the 500 bills were not listed, approved and taken off");
}
BENCHMARK(BM_ApproveFiveHundredBills)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
