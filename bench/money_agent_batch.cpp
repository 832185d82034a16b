// On a private MariaDB (scripts/devdb.sh, schema and demo data) through the developer's
// server in this process, each against its bare statements in the same run
// (time_ratio = own / bare):
// - reconciling 200 ticked escrow bills with 到账确认 in the reconciliation list (the
//   progress window; per bill one transaction holding the service's income bill, the
//   bill's new state and the log row) against 200 bare ChargeAgentTrade calls each
//   followed by its log row;
// - a 500-line settlement page: 筛选 in the settlement window over 250 orders of two
//   lines (the shop table, the collection, the first page of 500 rows and the totals)
//   against the same statements run bare.
// The bills and orders are put back outside the timed parts; the database is stopped
// and removed at the end.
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
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "platform/win/dialogs.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/settlement_bills.h"
#include "widgets/checklists/check_lists.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBills = 200;
// The bills take 900001 to 900200. Ticking, checking and putting back select ids from here
// upwards, so no other bill may lie above it.
constexpr int kFirstBill = 900001;
constexpr int kOrders = 250;
constexpr int kFirstOrder = 910001;

// Answers the windows' dialogs in place of a user, who would otherwise have to click before the
// run could go on: Yes where the choice is Yes or No, OK for other boxes, and a refusal for file
// dialogs.
struct YesResponder : win::Responder {
  int OnMessageBox(const win::MessageBoxRequest& r) override {
    return r.Buttons() == win::MB_YESNO ? win::IDYES : win::IDOK;
  }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
};

struct Server : qvbench::OrderBenchServer {
  Server()
      : OrderBenchServer(QV_BINARY_DIR "/bench-money-agent-batch-devdb", 2,
                         "money/money_alipay/money_agent_chk.html") {
    session.uppercase_column_names(true);
    // seq_1_to_200 is a virtual table of MariaDB's Sequence engine. Seq 1 gives AgentID 900000 + 1
    // = 900001 with an amount of 11; seq 90 wraps round to an amount of 10.
    ExecuteSql(
        "INSERT INTO g_money_agent (AgentID, AccountID, CustomerID, ShopID, TradeID, RcvTotal, TradeNo2, "
        "ChkStatus, CurStatus, Summary, CreateTime) SELECT " +
        std::to_string(kFirstBill - 1) +
        " + seq, 31800, 31800, 1, 31830, 10 + seq % 90, '', 1, 0, '基准', "
        "DATE_ADD(NOW(), INTERVAL 1 DAY) FROM seq_1_to_" +
        std::to_string(kBills));
    // 08:00 today falls inside the 00:00:00 to 23:59:59 range of today that the settlement
    // benchmark asks for.
    ExecuteSql(
        "INSERT INTO g_trade_tradelist (TradeID, TradeNO, ShopID, WarehouseID, LogisticID, CustomerID, "
        "TradeStatus, PostCost, TradeTime) SELECT " +
        std::to_string(kFirstOrder - 1) +
        " + seq, CONCAT('BMFX', seq), 31101, 1, 1, 1, 5, 5, "
        "CONCAT(CURDATE(), ' 08:00:00') FROM seq_1_to_" +
        std::to_string(kOrders));
    // The join pairs every order with specs 1 and 2, so 250 orders get 500 lines. Both specs must
    // exist, or the page comes up short.
    ExecuteSql("INSERT INTO g_trade_goodslist (TradeID, SpecID, GoodsID, SellCount, SellPrice) SELECT " +
               std::to_string(kFirstOrder - 1) + " + seq, s.SpecID, s.GoodsID, 1, 10 FROM seq_1_to_" +
               std::to_string(kOrders) + " JOIN g_goods_goodsspec s ON s.SpecID IN (1, 2)");
    previous = win::SetResponder(&yes);
  }
  // Runs before the members are destroyed, so the responder pointer is never left on a dead yes.
  ~Server() { win::SetResponder(previous); }
  // Undoes a reconciliation by either side in three tables: the bill's state, the income bills and
  // the log. All 200 bills were inserted with TradeID 31830, which is why one OperationID finds
  // their income bills. The CAST makes BillID compare as a number.
  void PutBackBills() {
    ExecuteSql("UPDATE g_money_agent SET CurStatus=0, ChargeTime=NULL, Summary='基准' WHERE AgentID >= " +
               std::to_string(kFirstBill));
    ExecuteSql("DELETE FROM g_money_inout WHERE OperationType=1 AND OperationID=31830");
    ExecuteSql("DELETE FROM g_money_log WHERE BillType=1 AND CAST(BillID AS SIGNED) >= " +
               std::to_string(kFirstBill));
  }
  qvbench::WindowBench windows;
  YesResponder yes;
  win::Responder* previous = nullptr;
};

Server& TheServer() {
  return qvbench::Shared<Server>();
}

void BM_ReconcileTwoHundredBills(benchmark::State& state) {
  Server& server = TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  for (auto _ : state) {
    ++rounds;
    server.PutBackBills();
    // Posted before the window opens because RunWindowModalByName does not return until it is
    // closed; the task runs inside that call, drives the window and closes it.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      // A page of 500 leaves room for all 200 bills, so one click reconciles them together.
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(500));
      qvview::Pump();
      const htmlayout::dom::element list = w->root().find_first(L"#tb_agent_list");
      int ticked = 0;
      for (htmlayout::dom::element row : list.select_all(L"tr[rec_id]"))
        if (row.get_attribute_int(L"rec_id", 0) >= kFirstBill) row.set_attribute(L"check", L"1"), ++ticked;
      ok = ok && ticked == kBills;
      // Opening the window, choosing the page size and ticking are left out; the time covers the
      // click and the pump after it.
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_chk"));
      qvview::Pump();
      own += Clock::now() - t0;
      // The close is posted, not sent, so it is handled after this task has returned.
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("MoneyAgentChkWindow", nullptr, nullptr, nullptr);
    // Starts empty, so a query that gives no row fails the comparison with "0" as surely as bills
    // left open do.
    std::string open;
    ForEachRow(
        "SELECT COUNT(*) FROM g_money_agent WHERE CurStatus=0 AND AgentID >= " + std::to_string(kFirstBill),
        *CreateDbConnection(), [&](const soci::row& r) { return open = db::CellText(r, 0), false; });
    ok = ok && open == "0";
    // The window has just reconciled these bills, so they are reopened before the reference clock
    // starts.
    server.PutBackBills();
    const auto t0 = Clock::now();
    for (int id = kFirstBill; id < kFirstBill + kBills; ++id) {
      // After a failed charge the && skips the later ones while the log rows are still written;
      // the times then mean nothing, and the run ends in an error.
      ok = ok && MoneyUtils::ResultCode(MoneyUtils::ChargeAgentTrade(id, 1, false)) == 0;
      MoneyUtils::WriteMoneyLog(1, MoneyUtils::kBillAgent, id, 2, L"对账担保交易,单号:" + std::to_wstring(id),
                                0);
    }
    ref += Clock::now() - t0;
  }
  server.PutBackBills();
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the 200 bills were not listed and reconciled");
}
BENCHMARK(BM_ReconcileTwoHundredBills)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

void BM_SettlementPageOfFiveHundred(benchmark::State& state) {
  // Called for its effect: the first use builds the server along with the orders this page lists.
  TheServer();
  Clock::duration own{}, ref{};
  int rounds = 0;
  bool ok = true;
  const std::string today = qv::WideToUtf8(GetDateText(0));
  for (auto _ : state) {
    ++rounds;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_distributor"), json::value(31101));
      qvview::Pump();
      htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(500));
      const htmlayout::dom::element shops = w->root().find_first(L"#sel_shop");
      htmlayout::input::Click(shops);
      qvview::Pump();
      // The option is clicked if the list has it; Escape is then sent either way, before the dates
      // are set.
      if (const htmlayout::dom::element o = shops.find_first(L"option[value=\"31101\"]"))
        htmlayout::input::Click(o);
      htmlayout::input::Key(*shops.document(), htmlayout::VK_ESCAPE, 0, 0);
      qvview::Pump();
      SetCtrlText(w, "#date_begin", GetDateText(0));
      SetCtrlText(w, "#date_end", GetDateText(0));
      // The filters are set by now, so the time covers the search click and the pump after it.
      const auto t0 = Clock::now();
      htmlayout::input::Click(w->root().find_first(L"#btn_sort"));
      qvview::Pump();
      own += Clock::now() - t0;
      // 250 orders of two lines must show as 500 rows, and the total must have been filled in.
      ok = ok && w->root().find_first(L"#ban_list").select_all(L"tr[rec_id]").size() == 500u &&
           !GetCtrlText(w, "#edt_alltotal").empty();
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("DistriBalanceWindow", nullptr, nullptr, nullptr);
    // The temporary shop table and the @ variables live in one session, so all the bare statements
    // have to share this one.
    soci::session& s = *CreateDbConnection();
    const auto t0 = Clock::now();
    ExecuteWithValues(
        s,
        "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_distribute_shoplist (ShopID INT(11) NOT NULL DEFAULT 0)");
    // The table outlives the round; without this delete the second round would hold shop 31101
    // twice.
    ExecuteWithValues(s, "DELETE FROM tmp_distribute_shoplist;");
    ExecuteWithValues(s, "INSERT INTO tmp_distribute_shoplist (ShopID) VALUES (:v1)", {db::SqlValue(31101)});
    ExecuteWithValues(
        s, "CALL SP_DISTRIBUT_GET_DATA(@code,@msg,:p1,:p2,:p3)",
        {db::SqlValue(31101), db::SqlValue(today + " 00:00:00"), db::SqlValue(today + " 23:59:59")});
    std::size_t rows = 0;
    ForEachRow("SELECT @code", s, [&](const soci::row&) { return false; });
    // Returning true reads on through all the rows, so the reference pays for fetching the full
    // page, while the one-row queries around it stop with false. LIMIT is appended to the
    // catalogue text, which therefore has to end where a LIMIT may follow.
    ForEachRow(std::string(ResolveSql("distri_banlancelist")) + " LIMIT 500", s, [&](const soci::row&) {
      ++rows;
      return true;
    });
    ForEachRow("SELECT @dis_ban_posttotal,@dis_ban_goodstotal,@dis_ban_tradetotal", s,
               [&](const soci::row&) { return false; });
    ref += Clock::now() - t0;
    ok = ok && rows == 500u;
  }
  qvbench::SetRatioCounters(state, own, ref, rounds);
  if (!ok) state.SkipWithError("the settlement page did not show 500 lines with totals");
}
BENCHMARK(BM_SettlementPageOfFiveHundred)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
