// Saving 200 due rows in 收应收款 on a private MariaDB (scripts/devdb.sh, schema and demo
// data) through the developer's server in this process: one customer's 200 open
// receivables listed, the total spread so every due gets its open amount, and 保存
// (per row the due's record read and one bill written awaiting check), against the bare
// reads and SP_MONEY_WRITE_INOUT calls of the same rows, in the same run
// (time_ratio = own / bare). The bills are removed outside the timed parts. The database
// is stopped and removed at the end.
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
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/input.h"
#include "platform/win/dialogs.h"
#include "services/money_utils/money_bills.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDues = 200;
constexpr int kFirst = 900001;
constexpr int kCustomer = 900001;
constexpr wchar_t kNickName[] = L"基准应收客户";
// The demo's account and income item.
constexpr int kAccount = 32100;
constexpr int kItem = 32100;

int OpenAmount(int seq) { return 10 + seq % 90; }

// OK to every message: the save answers with one when it is done.
struct OkResponder : win::Responder {
  int OnMessageBox(const win::MessageBoxRequest& r) override {
    return r.Buttons() == win::MB_YESNO ? win::IDYES : win::IDOK;
  }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
};

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-money-due-settle-devdb", 2,
                         "money/money_in/money_in_receivables.html") {
    session.uppercase_column_names(true);
    ExecuteSql("INSERT INTO g_customer_customerlist (CustomerID, CustomerName, NickName, Tel, Balance, RegTime) VALUES (" +
               std::to_string(kCustomer) + ", '基准客户', '基准应收客户', '13800090001', 0, NOW())");
    // Distinct creation times keep the list's order (newest first) fixed.
    ExecuteSql("INSERT INTO g_money_due (DueID, CustomerType, CustomerID, OperationType, OperationID, MoneyTotal, "
               "MoneyPay, Summary, CurStatus, Operator, CreateTime) SELECT " +
               std::to_string(kFirst - 1) + " + seq, 2, " + std::to_string(kCustomer) +
               ", 1, 32100, -(10 + seq % 90), 0, CONCAT('基准应收', seq), 0, '1', NOW() - INTERVAL seq MINUTE "
               "FROM seq_1_to_" + std::to_string(kDues));
    for (int seq = 1; seq <= kDues; ++seq) total += OpenAmount(seq);
    previous = win::SetResponder(&ok);
  }
  ~Server() { win::SetResponder(previous); }
  void PutBack() {
    ExecuteSql("DELETE FROM g_money_inout WHERE CustomerType=2 AND CustomerID=" + std::to_string(kCustomer));
  }
  // The customer's bills as the comparison needs them: due, counterpart, origin, amount, summary.
  std::vector<std::string> Bills() {
    std::vector<std::string> bills;
    ForEachServerRow("SELECT CONCAT_WS('|', DueID, CustomerType, CustomerID, OperationType, OperationID, AccountID, "
                     "ItemID, InOutType, AmountIn, AmountOut, Summary, CurStatus) FROM g_money_inout WHERE "
                     "CustomerType=2 AND CustomerID=" + std::to_string(kCustomer) + " ORDER BY DueID",
                     [&](const soci::row& r) {
                       bills.push_back(r.get<std::string>(0));
                       return true;
                     });
    return bills;
  }
  qvbench::WindowBench windows;
  OkResponder ok;
  win::Responder* previous = nullptr;
  int total = 0;
};

Server& TheServer() { return qvbench::Shared<Server>(); }

// Rows the save would still write: a saved row is disabled.
std::size_t OpenRows(const htmlayout::dom::element& list) {
  std::size_t n = 0;
  for (const htmlayout::dom::element& row : list.select_all(L"tr:not(.header)"))
    n += row.get_state(htmlayout::STATE_DISABLED) ? 0 : 1;
  return n;
}

// What the save writes per row: the due's own record read, then its bill.
bool WriteBareBill(int dueId, const decimal& amount, const std::wstring& summary) {
  int customerType = 0, customerId = 0, operationType = 0, operationId = 0;
  ForEachServerRow("money_due_record_info",
                   [&](const soci::row& r) {
                     customerType = static_cast<int>(db::CellInt(r, 0));
                     customerId = static_cast<int>(db::CellInt(r, 1));
                     operationType = static_cast<int>(db::CellInt(r, 2));
                     operationId = static_cast<int>(db::CellInt(r, 3));
                     return false;
                   },
                   {dueId});
  return MoneyUtils::ResultCode(MoneyUtils::WriteInOut(kAccount, 0, kItem, customerType, customerId, 1,
                                                       operationType, operationId, 1, amount, decimal(0), dueId,
                                                       summary, L"")) == 0;
}

void BM_SaveTwoHundredDueRows(benchmark::State& state) {
  Server& server = TheServer();
  std::vector<decimal> amounts;
  std::vector<std::wstring> summaries;
  for (int seq = 1; seq <= kDues; ++seq) {
    amounts.emplace_back(std::to_string(OpenAmount(seq)));
    summaries.push_back(L"基准应收" + std::to_wstring(seq) + L";");
  }
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    server.PutBack();
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      const htmlayout::dom::element root = w->root();
      htmlayout::input::ChooseOption(root.find_first(L"#sel_account"), json::value(kAccount));
      htmlayout::input::ChooseOption(root.find_first(L"#sel_itemtype"), json::value(kItem));
      htmlayout::input::ChooseOption(root.find_first(L"#sel_type"), json::value(2));
      qvview::Pump();
      root.find_first(L"#sel_customer > caption").set_text(kNickName);
      const htmlayout::dom::element show = root.find_first(L"#btn_show");
      show.send_event(htmlayout::BUTTON_CLICK, 0, show);
      qvview::Pump();
      const htmlayout::dom::element list = root.find_first(L"#tb_list");
      ok = ok && OpenRows(list) == static_cast<std::size_t>(kDues);
      root.find_first(L"#edt_money_total").set_value(json::value(std::to_wstring(server.total)));
      htmlayout::input::Click(root.find_first(L"#btn_auto_dispatch"));
      qvview::Pump();
      const auto t0 = Clock::now();
      htmlayout::input::Click(root.find_first(L"#btn_save"));
      qvview::Pump();
      own += Clock::now() - t0;
      ok = ok && OpenRows(list) == 0;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("MoneyInReceivablesWindow", nullptr, nullptr, nullptr);
    const std::vector<std::string> saved = server.Bills();
    ok = ok && saved.size() == static_cast<std::size_t>(kDues);
    server.PutBack();
    const auto t0 = Clock::now();
    for (int i = 0; i < kDues; ++i) ok = WriteBareBill(kFirst + i, amounts[i], summaries[i]) && ok;
    ref += Clock::now() - t0;
    ok = ok && server.Bills() == saved;
  }
  server.PutBack();
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the 200 dues were not listed, saved and written as the same 200 bills");
}
BENCHMARK(BM_SaveTwoHundredDueRows)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
