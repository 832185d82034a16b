// The money services and the two drill-down windows on the private MariaDB with the
// demo data and the server's money stand-ins. Each case puts back what it changes,
// as the area shares one database.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"
#include "services/money_utils/settlement_bills.h"
#include "support/stand_in_windows.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Gives code and message as one JSON text, so a single comparison checks both, and a failure
// prints the whole answer.
std::string ShowMoney(const json::value& v) {
  return v.to_utf8(json::CVT_JSON_LITERAL);
}

class MoneyOnServer : public AdminOnServer {
 protected:
  std::string One(const std::string& sql) {
    const auto col = Column(sql);
    return col.empty() ? std::string("<none>") : col.at(0);
  }
  // Counts what the peer has decoded on the first connection. Two equal readings around a call
  // show that the call sent nothing over it.
  size_t Sent() const { return peer_->Connections().at(0).decoded.size(); }
  // A session of the admin on the calling thread, for a second user at once.
  std::unique_ptr<soci::session> OpenOwnSession() {
    // The session is only opened here. The money services use it once the thread has passed it to
    // SetThreadDbSession, and the caller must keep the pointer alive until then and after.
    auto s = std::make_unique<soci::session>();
    soci::dti::OpenSession(*s, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    return s;
  }
  // Puts the due back to 40 paid and open, and drops the offsets booked on it. The unknown number
  // 5599999 is included, so a row written for it would not stay either.
  void RestoreDue5506() {
    ExecuteWithValues(s_,
                      "UPDATE g_money_due SET MoneyPay=40, CurStatus=0, Summary='期初应收' WHERE DueID=5506");
    ExecuteWithValues(s_, "DELETE FROM g_money_duecharge WHERE DueID IN (5506, 5599999)");
  }

  ScriptedResponder boxes;
};

// Due 5506 starts with 40 paid of 100. An offset of 60 brings it to 100.0000 and state 1, while
// 59.99 brings it to 99.9900 and leaves it in state 0.
TEST_F(MoneyOnServer, OffsetsAgainstADueSettleOnlyWhenTheyReachTheTotal) {
  struct Case {
    int dueId;
    const char* amount;
    // Empty stands for success. Otherwise it is the exact refusal, and the loop then checks the
    // answer and the offset rows but not the due.
    std::string result;
    std::string due;      // MoneyPay:CurStatus afterwards
    std::string offsets;  // offset rows of the due
  } cases[] = {
      {5506, "60", "", "100.0000:1", "5:0:60.0000:测试冲销"},
      {5506, "59.99", "", "99.9900:0", "5:0:59.9900:测试冲销"},
      {5503, "1", R"({"code":-2,"msg":"该应收应付单为已结算状态,无法进行冲销!"})", "", "<none>"},
      {5504, "1", R"({"code":-2,"msg":"该应收应付单为已取消状态,无法进行冲销!"})", "", "<none>"},
      {5505, "1", R"({"code":-2,"msg":"该应收应付单为已核销状态,无法进行冲销!"})", "", "<none>"},
      {5599999, "1", R"({"code":-1,"msg":"不存在的应收应付单!"})", "", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dueId) + " " + c.amount);
    const MoneyUtils::MoneyResult r =
        MoneyUtils::ChargeAgainstDue(c.dueId, 1, decimal(c.amount), L"测试冲销");
    // Joins the offsets of the due into one text, so an extra row would show as well as a wrong
    // one.
    const std::string offsets = One(
        "SELECT GROUP_CONCAT(CONCAT(OperationType, ':', OperationID, ':', MoneyTotal, ':', Summary)) FROM "
        "g_money_duecharge WHERE DueID=" +
        std::to_string(c.dueId));
    if (c.result.empty()) {
      EXPECT_EQ(MoneyUtils::ResultCode(r), 0) << ShowMoney(r);
      EXPECT_EQ(MoneyUtils::ResultMsg(r), L"往来对冲成功!");
      // The returned id must be that of the offset row just written, which is the highest one of
      // this due.
      EXPECT_EQ(std::to_string(r.get_item("insert_id").get(0)),
                One("SELECT MAX(RecID) FROM g_money_duecharge WHERE DueID=" + std::to_string(c.dueId)));
      // The offset's summary is appended to the due's own after a semicolon and does not replace
      // it.
      EXPECT_EQ(
          One("SELECT CONCAT(MoneyPay, ':', CurStatus, ':', Summary) FROM g_money_due WHERE DueID=5506"),
          c.due + ":期初应收;测试冲销");
      EXPECT_EQ(offsets, c.offsets);
    } else {
      EXPECT_EQ(ShowMoney(r), c.result);
      EXPECT_EQ(offsets == "" ? "<none>" : offsets, c.offsets);
    }
    // Runs after each case, because the 59.99 case counts on starting again from 40 paid.
    RestoreDue5506();
  }
  // No due number: nothing goes to the server.
  const size_t before = Sent();
  // The number 0 is refused with a message of its own, unlike 5599999, which has to be looked up
  // on the server first.
  EXPECT_EQ(ShowMoney(MoneyUtils::ChargeAgainstDue(0, 1, decimal(5), L"")),
            R"({"code":-1,"msg":"冲销的应收应付单号无效!"})");
  EXPECT_EQ(Sent(), before);
}

// Both offsets are 30 on a fresh due of 100. If A computed from the amount it read before B's
// commit, the due would end at 30 with two offset rows; the expected end is 60 and still open.
TEST_F(MoneyOnServer, TwoSessionsOffsettingAtOnceBothCount) {
  const MoneyUtils::MoneyResult due = MoneyUtils::WriteDue(2, 1, 7, 0, 1, decimal("-100"), L"并发冲销");
  ASSERT_EQ(MoneyUtils::ResultCode(due), 0) << ShowMoney(due);
  const int dueId = due.get_item("insert_id").get(0);
  // The id goes into the two threads and the final deletes, so the test stops here if no due was
  // made.
  ASSERT_GT(dueId, 0);

  // B offsets inside its own open transaction; A offsets meanwhile and must wait
  // for B's row instead of reading the paid amount from before B.
  std::promise<void> bBooked, releaseB;
  std::future<void> release = releaseB.get_future();
  // Neither value is a result the test accepts, so a thread that fails before its call can't pass
  // for a success.
  int bCode = -1000, aCode = -1000;
  // B gets a thread of its own because the session the services use is set per thread. The
  // fixture's session stays with the main thread for the queries below.
  std::thread b([&] {
    try {
      auto s = OpenOwnSession();
      SetThreadDbSession(s.get());
      {
        // The guard opens the transaction around the whole offset, so the row lock taken inside
        // ChargeAgainstDue lasts until Commit. The inner block ends the guard before its session
        // goes.
        CTransactionGuard guard(s.get());
        bCode = MoneyUtils::ResultCode(MoneyUtils::ChargeAgainstDue(dueId, 1, decimal(30), L"B"));
        // Signals only after the offset is written but not committed, then holds the transaction
        // open until the main thread lets go.
        bBooked.set_value();
        release.wait();
        guard.Commit();
      }
    } catch (const std::exception& e) {
      // The exception is caught inside the thread, as one that leaves a thread's function ends the
      // whole process.
      ADD_FAILURE() << "B: " << e.what();
    }
    // The session died with the try block, so the thread's pointer to it is cleared.
    SetThreadDbSession(nullptr);
  });
  // A may start only after B has written its offset. Otherwise A could take the row first and
  // there would be nothing to wait for.
  bBooked.get_future().wait();
  std::thread a([&] {
    try {
      auto s = OpenOwnSession();
      SetThreadDbSession(s.get());
      aCode = MoneyUtils::ResultCode(MoneyUtils::ChargeAgainstDue(dueId, 1, decimal(30), L"A"));
    } catch (const std::exception& e) {
      ADD_FAILURE() << "A: " << e.what();
    }
    SetThreadDbSession(nullptr);
  });
  // Give A the time to reach the due while B still holds it (B's connection must
  // not stay idle for the peer's timeout); the outcome below does not depend on it.
  for (int i = 0; i < 30; ++i) {
    // A transaction in LOCK WAIT is A standing at the due's row. The loop gives up after 30 rounds
    // of 50 ms, about 1.5 seconds plus the queries.
    if (One("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state='LOCK WAIT'") == "1") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // B commits first, which frees the row for A. Joining before the checks also makes bCode and
  // aCode readable without a lock.
  releaseB.set_value();
  b.join();
  a.join();
  EXPECT_EQ(bCode, 0);
  EXPECT_EQ(aCode, 0);
  const std::string id = std::to_string(dueId);
  // 30 and 30 make 60.0000 of 100, so the state stays 0.
  EXPECT_EQ(One("SELECT CONCAT(MoneyPay, ':', CurStatus) FROM g_money_due WHERE DueID=" + id), "60.0000:0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_money_duecharge WHERE DueID=" + id), "2");
  ExecuteWithValues(s_, "DELETE FROM g_money_duecharge WHERE DueID=" + id);
  ExecuteWithValues(s_, "DELETE FROM g_money_due WHERE DueID=" + id);
}

// A settlement holds an open bill in its own transaction while a cancel of that bill
// runs: the cancel waits for it and then refuses, instead of overwriting the settled state.
TEST_F(MoneyOnServer, ACancelWaitsForASettlementOfTheSameBillAndRefusesAfterIt) {
  struct Case {
    const char* table;
    int chargeId;
    const char* status;  // the bill's CurStatus and Summary before the case
    // Both cancel functions have the same signature, so a plain function pointer lets one body
    // test the two tables.
    MoneyUtils::MoneyResult (*cancel)(int, const std::wstring&);
  } cases[] = {
      {"g_money_postagecharge", 32500, "0:发货运费", MoneyUtils::CancelPostageCharge},
      {"g_money_codlist", 32550, "0:货到付款", MoneyUtils::CancelCodCharge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string table = c.table, id = std::to_string(c.chargeId);
    const std::string state = "SELECT CONCAT(CurStatus, ':', Summary) FROM " + table + " WHERE ChargeID=" + id;
    // The state must be the demo's before the case starts, as the text in the table is also what
    // the summary is restored from at the end.
    ASSERT_EQ(One(state), c.status);
    // This session is driven directly from the main thread and is not set as its service session.
    // Its uncommitted UPDATE holds the lock on the bill's row.
    auto settlement = OpenOwnSession();
    *settlement << "START TRANSACTION";
    *settlement << ("UPDATE " + table + " SET CurStatus=1 WHERE ChargeID=" + id);
    std::string answer;
    // Polled while the thread is still running, hence atomic. The answer needs no lock because it
    // is read only after join.
    std::atomic<bool> done{false};
    std::thread cancel([&] {
      try {
        auto s = OpenOwnSession();
        SetThreadDbSession(s.get());
        answer = ShowMoney(c.cancel(c.chargeId, L"取消"));
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      SetThreadDbSession(nullptr);
      // Set after the catch, so the polling loop also ends when the cancel threw.
      done = true;
    });
    // The settlement commits only once the cancel has reached the bill (its statement
    // on the table is running in another connection: the settlement's is idle).
    bool waited = false;
    // The query leaves out its own connection, since its text contains the pattern too. The blank
    // after the table name keeps longer table names from matching. If the cancel returns without
    // being seen, waited stays false and the test fails below.
    while (!waited && !done)
      waited = One("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND "
                   "COMMAND IN ('Query', 'Execute') AND INFO LIKE '%" + table + " %'") != "0";
    *settlement << "COMMIT";
    cancel.join();
    EXPECT_TRUE(waited);
    // The cancel must judge the state it reads after the wait. A check made on the state before
    // the settlement's commit would have seen 0 and gone ahead.
    EXPECT_EQ(answer, R"({"code":-2,"msg":"该单为已结算单,无法进行取消操作!"})");
    EXPECT_EQ(One("SELECT CurStatus FROM " + table + " WHERE ChargeID=" + id), "1");
    // Cuts the state and the colon off: "0:货到付款" becomes "货到付款".
    const std::string summary = std::string(c.status).substr(2);
    ExecuteWithValues(s_, "UPDATE " + table + " SET CurStatus=0, Summary='" + summary + "' WHERE ChargeID=" + id);
  }
}

// Another user reconciles the demo escrow bill in an open transaction while this one
// reconciles, forces or cancels it: the call waits for that bill and then refuses,
// so the bill is neither booked twice nor cancelled with its income kept.
TEST_F(MoneyOnServer, AnEscrowBillReconciledMeanwhileIsRefusedAfterTheWait) {
  struct Case {
    const char* what;
    // std::function lets the three calls differ in function and arguments while the loop runs them
    // alike.
    std::function<MoneyUtils::MoneyResult()> call;
    // Reconciling and forcing give the same refusal, so the force flag does not get past a settled
    // bill. Cancelling answers with a code and text of its own.
    const char* answer;
  } cases[] = {
      {"reconcile", [] { return MoneyUtils::ChargeAgentTrade(5501, 1, false); },
       R"({"code":-2,"msg":"该单为已结算单,无需再次进行结算!"})"},
      {"force", [] { return MoneyUtils::ChargeAgentTrade(5501, 1, true); },
       R"({"code":-2,"msg":"该单为已结算单,无需再次进行结算!"})"},
      {"cancel", [] { return MoneyUtils::CancelAgentTrade(5501, 1, L"取消"); },
       R"({"code":-3,"msg":"无效的状态!"})"},
  };
  const std::string bill = "SELECT CONCAT(CurStatus, ':', Summary) FROM g_money_agent WHERE AgentID=5501";
  const std::string income = "SELECT COUNT(*) FROM g_money_inout WHERE OperationType=1 AND OperationID=21";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round needs an open bill without income. These two checks also catch a previous round
    // that was not put back.
    ASSERT_EQ(One(bill), "0:担保交易");
    ASSERT_EQ(One(income), "0");
    // The other user's change is written as plain SQL. It leaves the state and summary that a
    // reconciliation leaves, but makes no income bill, so any income found later comes from the
    // call under test.
    auto other = OpenOwnSession();
    *other << "START TRANSACTION";
    *other << "UPDATE g_money_agent SET CurStatus=1, Summary='担保交易;' WHERE AgentID=5501";
    std::string answer;
    std::atomic<bool> done{false};
    std::thread mine([&] {
      try {
        auto s = OpenOwnSession();
        SetThreadDbSession(s.get());
        answer = ShowMoney(c.call());
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      SetThreadDbSession(nullptr);
      done = true;
    });
    // The other user commits once this call has reached the bill.
    bool waited = false;
    // Ends when a statement on g_money_agent is seen running in another connection, or when the
    // call has returned. Only the first sets waited, which proves that the call met the held row.
    while (!waited && !done)
      waited = One("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND "
                   "COMMAND IN ('Query', 'Execute') AND INFO LIKE '%g_money_agent %'") != "0";
    *other << "COMMIT";
    mine.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(answer, c.answer);
    // State and summary are those of the other user alone: a second booking or a cancel would have
    // changed them or added an income row.
    EXPECT_EQ(One(bill), "1:担保交易;");
    EXPECT_EQ(One(income), "0");
    // No row is expected here, but one left by a failed case would break the income check at the
    // start of the next round.
    ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE OperationType=1 AND OperationID=21");
    ExecuteWithValues(s_,
                      "UPDATE g_money_agent SET CurStatus=0, ChargeOperator='', ChargeTime=NULL, "
                      "Summary='担保交易' WHERE AgentID=5501");
  }
}

TEST_F(MoneyOnServer, AReceiptWrittenAndApprovedMovesItsAccount) {
  // Kept as the server's text, to be set back unchanged at the end and used in the comparison
  // below.
  const std::string balance = One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=5501");
  // 12.5 is the amount received and the following 0 the amount paid. The new bill waits in state
  // 0, and the account moves only with the approval.
  const MoneyUtils::MoneyResult in = MoneyUtils::WriteInOut(5501, 1, 5501, 2, 1, 1, 1, 1, 1, decimal("12.5"),
                                                            decimal(0), 0, L"服务器测试收款");
  ASSERT_EQ(MoneyUtils::ResultCode(in), 0) << ShowMoney(in);
  const std::string id = std::to_string(in.get_item("insert_id").get(0));
  EXPECT_EQ(
      One("SELECT CONCAT(CurStatus, ':', AmountIn, ':', InOutType) FROM g_money_inout WHERE InOutID=" + id),
      "0:12.5000:1");
  EXPECT_EQ(ShowMoney(MoneyUtils::CheckInOut(std::stoi(id), 1)), R"({"code":0,"msg":""})");
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_inout WHERE InOutID=" + id), "1");
  // The database does the subtraction and the comparison, and 1 stands for true: from 100.0000 to
  // 112.5000 the difference equals 12.5.
  EXPECT_EQ(One("SELECT Balance - " + balance + " = 12.5 FROM g_cfg_inoutaccountlist WHERE AccountID=5501"),
            "1");
  // A second approval is refused by the server.
  EXPECT_EQ(ShowMoney(MoneyUtils::CheckInOut(std::stoi(id), 1)),
            R"({"code":2,"msg":"收支单不是待审核状态"})");
  // The approval has changed the bill and the account, so both are put back. The balance is set to
  // the saved value, not reduced by the amount.
  ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE InOutID=" + id);
  ExecuteWithValues(s_, "UPDATE g_cfg_inoutaccountlist SET Balance=" + balance + " WHERE AccountID=5501");
}

TEST_F(MoneyOnServer, ReconcilingTheDemoEscrowBillMakesItsIncomeBill) {
  const MoneyUtils::MoneyResult r = MoneyUtils::ChargeAgentTrade(5501, 1, false);
  EXPECT_EQ(ShowMoney(r), R"({"code":0,"msg":"担保交易单审核成功!"})");
  // The fields are the new state, the operator passed to the call, and the summary, which gains a
  // semicolon even without a text to append.
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, ':', ChargeOperator, ':', Summary) FROM g_money_agent WHERE "
                "AgentID=5501"),
            "1:1:担保交易;");
  // The income bill's summary ends with the trade's number, so the number is read from the trade
  // and not repeated here as a literal.
  const std::string tradeNo = One("SELECT TradeNO FROM g_trade_tradelist WHERE TradeID=21");
  EXPECT_EQ(
      One("SELECT CONCAT(AccountID, ':', ItemID, ':', CustomerType, ':', InOutType, ':', AmountIn, ':', "
          "Summary) FROM g_money_inout WHERE OperationType=1 AND OperationID=21"),
      "5502:5501:2:3:88.0000:担保交易审核建单:" + tradeNo);
  // The bill's reset alone would leave the income of trade 21 behind, and the test of the waiting
  // calls expects none at its start.
  ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE OperationType=1 AND OperationID=21");
  ExecuteWithValues(s_,
                    "UPDATE g_money_agent SET CurStatus=0, ChargeOperator='', ChargeTime=NULL, "
                    "Summary='担保交易' WHERE AgentID=5501");
  // The other demo bill does not match its platform orders.
  EXPECT_EQ(MoneyUtils::ResultCode(MoneyUtils::ChargeAgentTrade(5502, 1, false)), -5);
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_agent WHERE AgentID=5502"), "0");
}

// The undo reopens the bill from state 1 to 0 and sets its due 5507 to state 3. The reason given,
// 退回, is put in front of the fixed text 撤销结算 in the summary.
TEST_F(MoneyOnServer, UndoingTheSettledFreightBillWritesOffItsDue) {
  EXPECT_EQ(ShowMoney(MoneyUtils::UndoPostageSettlement(5502, L"退回")), R"({"code":0,"msg":"撤销成功!"})");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, ':', Summary) FROM g_money_postagecharge WHERE ChargeID=5502"),
            "0:退货运费;退回撤销结算");
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_due WHERE DueID=5507"), "3");
  // Again: the bill is open now.
  EXPECT_EQ(MoneyUtils::ResultCode(MoneyUtils::UndoPostageSettlement(5502, L"")), -3);
  ExecuteWithValues(s_,
                    "UPDATE g_money_postagecharge SET CurStatus=1, Summary='退货运费' WHERE ChargeID=5502");
  // The write-off touches more of the due than its state, so the link, check time, operator and
  // summary are reset too.
  ExecuteWithValues(s_,
                    "UPDATE g_money_due SET CurStatus=0, WriteOffID=0, CheckTime=NULL, CheckOperator='', "
                    "Summary='邮资结算' WHERE DueID=5507");
}

// The drill-down windows, driven while their modal run waits.
class DrillDownOnServer : public MoneyOnServer {
 protected:
  // Reads the window object from the user data of the active window. Without one stored there the
  // result is null, which the callers test before use.
  static htmlayout::CCoolWindow* ActiveWindow() {
    return reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
  }
  // Runs `act` on the open window, then closes it with its 关闭 button.
  static void WhileOpen(std::function<void(htmlayout::CCoolWindow*)> act) {
    // The task is posted before the window is opened, because the opening call blocks until the
    // window closes; the modal loop then runs it. The function is copied into the task, but what
    // it captures by reference must outlive that modal run.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = ActiveWindow();
      if (!w) return;
      act(w);
      // This click ends the modal run, and the opening call then reports 2.
      in::Click(Find(w, L".btn_cancel"));
    });
  }
  static std::vector<std::wstring> RowIds(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> ids;
    for (const auto& tr : Find(w, L"#tb_list").select_all(L"tr[rec_id]"))
      ids.push_back(tr.get_attribute(L"rec_id", L""));
    return ids;
  }
};

TEST_F(DrillDownOnServer, ADueListsItsRowAndADoubleClickReachesTheOpener) {
  std::vector<int> called;
  std::vector<std::wstring> ids;
  std::wstring caption;
  WhileOpen([&](htmlayout::CCoolWindow* w) {
    caption = win::GetWindowTextW(w->hwnd());
    ids = RowIds(w);
    // The click lands on a cell, and the window has to find the row's rec_id from there to pass it
    // to the opener.
    if (!ids.empty()) in::DoubleClick(Find(w, L"#tb_list tr[rec_id] td"));
  });
  int result = 0;
  // The callback notes the id and returns 1 through the comma operator; it does not use the window
  // handle it gets.
  EXPECT_TRUE(MoneyUtils::OpenCommonDetailWindow(
      L"应收应付单详细信息", [&](int id, win::HWND) { return called.push_back(id), 1; }, nullptr,
      "money_due_detail_dueid", json::value(L"5501"), &result));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(caption, L"应收应付单详细信息");
  EXPECT_EQ(ids, std::vector<std::wstring>{L"5501"});
  // The vector holds one id, so the double click must call back exactly once.
  EXPECT_EQ(called, std::vector<int>{5501});
}

TEST_F(DrillDownOnServer, AFilterValueIsBoundAndATextNeverStandsAsCode) {
  // Any list with a filter marker; the SKU list's rows are SKUs.
  const char kKey[] = "goods_spec__speclist_byscreen";
  db::SqlFilter f;
  // The value 3 travels in the filter object as a parameter, apart from the SQL text, and the list
  // shows only that SKU.
  f.AddEquals("gs.SpecID", "sid", 3);
  std::vector<std::wstring> ids;
  WhileOpen([&](htmlayout::CCoolWindow* w) { ids = RowIds(w); });
  MoneyUtils::OpenCommonDetailWindow(L"", nullptr, nullptr, kKey, f.ToValue());
  EXPECT_EQ(ids, std::vector<std::wstring>{L"3"});

  // The expected box is scripted before the window opens, as it appears during the modal run and
  // needs an answer there.
  boxes.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数!");
  // A marker that only a read of the window can replace. An empty vector afterwards shows that the
  // window did open and had no rows.
  ids = {L"untouched"};
  WhileOpen([&](htmlayout::CCoolWindow* w) { ids = RowIds(w); });
  MoneyUtils::OpenCommonDetailWindow(L"", nullptr, nullptr, kKey, json::value(L" AND 1=1"));
  EXPECT_TRUE(ids.empty());
}

TEST_F(DrillDownOnServer, AForgedOrExpiredCallbackHandleCallsNothing) {
  int calls = 0;
  auto count = [&](int, win::HWND) { return ++calls, 1; };
  long long expired = 0;
  {
    StandInWindows standIns;
    standIns.Register("MoneyCommonDetailWindow", 2, [&](const StandInRun&, void* param) {
      expired = static_cast<json::value*>(param)->get_item("cb").get(0LL);
    });
    MoneyUtils::OpenCommonDetailWindow(L"t", count, nullptr, "money_due_detail_dueid", json::value(L"5501"));
  }
  // Without a handle from a real call, the checks below would prove nothing.
  ASSERT_NE(expired, 0);
  EXPECT_FALSE(MoneyUtils::CallDrillDownCallback(expired, 5501, nullptr, nullptr));
  // Tried are the handle whose call has ended, a number well above it, and one too large for 32
  // bits.
  for (long long handle : {expired, expired + 1000, 1LL << 40}) {
    SCOPED_TRACE(handle);
    // Builds the window's parameters by hand, since OpenCommonDetailWindow issues a handle of its
    // own and would not take a chosen one.
    json::value m = json::value::make_map();
    m.set_item("sqlname", json::value("money_due_detail_dueid"));
    m.set_item("sqlwhere", json::value(L"5501"));
    m.set_item("title", json::value(L""));
    m.set_item("cb", json::value(handle));
    // Shows that the double click really happened, so that zero calls at the end is due to the
    // handle and not to a missed click.
    bool doubleClicked = false;
    WhileOpen([&](htmlayout::CCoolWindow* w) {
      doubleClicked = in::DoubleClick(Find(w, L"#tb_list tr[rec_id] td"));
    });
    EXPECT_EQ(RunWindowModalByName("MoneyCommonDetailWindow", nullptr, &m, nullptr), 2);
    EXPECT_TRUE(doubleClicked);
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(DrillDownOnServer, MissingParametersAreToldAndBindNothing) {
  // With no parameters at all the window still opens, tells the user and stays empty until closed.
  boxes.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互参数,请重新打开界面!");
  std::vector<std::wstring> ids{L"untouched"};
  WhileOpen([&](htmlayout::CCoolWindow* w) { ids = RowIds(w); });
  EXPECT_EQ(RunWindowModalByName("MoneyCommonDetailWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(ids.empty());

  // An empty list name is answered with the message for bad arguments, and the id passed along
  // with it lists nothing.
  boxes.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数!");
  std::wstring caption = L"untouched";
  WhileOpen([&](htmlayout::CCoolWindow* w) {
    caption = win::GetWindowTextW(w->hwnd());
    ids = RowIds(w);
  });
  MoneyUtils::OpenCommonDetailWindow(L"", nullptr, nullptr, "", json::value(L"5501"));
  EXPECT_EQ(caption, L"");
  EXPECT_TRUE(ids.empty());
}

TEST_F(DrillDownOnServer, TheFreightCardShowsOneBill) {
  // The card is expected to show the state as 已结算 and not as the stored number, so the transforms
  // are registered before it opens.
  FieldTransform::RegisterTransforms();
  std::wstring postId, status, legend, caption;
  // Reads the card and closes it in one posted task, as the opening call below does not return
  // before the click.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = ActiveWindow();
    if (!w) return;
    caption = win::GetWindowTextW(w->hwnd());
    postId = GetCtrlText(w, "#fd_info [field=PostID]", L"");
    status = GetCtrlText(w, "#fd_info [field=CurStatus]", L"");
    legend = Find(w, L"#lg_title").text();
    in::Click(Find(w, L".btn_cancel"));
  });
  int result = 0;
  EXPECT_TRUE(MoneyUtils::OpenPostageDetailWindow(L"物流单详细信息", "money_postage_detail", nullptr,
                                                  json::value(L"5502"), &result));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(caption, L"物流单详细信息");
  EXPECT_EQ(postId, L"SF5502000001");
  EXPECT_EQ(status, L"已结算");
  EXPECT_EQ(legend, L"详细信息");
}

// The card's other bills: a cash-on-delivery bill names the order's registrar, an offset
// fills only the time and summary it shares with the card, an unknown id an empty card.
TEST_F(DrillDownOnServer, TheCardShowsACodBillAnOffsetAndNothingOfAnUnknownBill) {
  FieldTransform::RegisterTransforms();
  // Read first, so that the order's own registrar can be put back after the test has set 2, whose
  // name the card must show.
  const std::string registrar = One("SELECT RegOperatorID FROM g_trade_tradelist WHERE TradeID=23");
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET RegOperatorID=2 WHERE TradeID=23");
  // REPLACE overwrites a row 5590 that may be left from a run that broke off, where INSERT would
  // fail on the key.
  ExecuteWithValues(s_,
                    "REPLACE INTO g_money_duecharge (RecID, DueID, Operator, OperationType, OperationID, MoneyTotal, "
                    "Summary, ChargeTime) VALUES (5590, 5506, '1', 5, 0, 10, '测试冲账', '2026-12-12 12:00:00')");
  struct Case {
    const wchar_t* title;
    const char* key;
    const wchar_t* id;
    // 登记时间|当前状态|业务类型|金额|运单号|经办人|结算时间|地址|摘要
    std::wstring card;
  } cases[] = {
      {L"货到付款详细信息", "money_codlist_detail", L"5501",
       L"2026-12-12 11:00:00|待结算|销售发货|66.0000|SF5501000009|zhangmin||浙江省 杭州市|货到付款"},
      {L"冲账记录信息", "money_due_charge_detail_chargeid", L"5590", L"||||||2026-12-12 12:00:00||测试冲账"},
      {L"", "money_postage_detail", L"5599999", L"||||||||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Differs from an empty card, so the unknown bill's case can't pass when no window opened.
    std::wstring card = L"<not opened>", caption = L"<not opened>";
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = ActiveWindow();
      if (!w) return;
      caption = win::GetWindowTextW(w->hwnd());
      card.clear();
      const char* sep = "";
      // The order must match the columns of the expected text. Nine fields give eight separators,
      // which is why an empty card reads as eight bars and not as an empty text.
      for (const char* f : {"CreateTime", "CurStatus", "OperationType", "Postage", "PostID", "RegOperator",
                            "ChargeTime", "Area", "Summary"}) {
        card += qv::Utf8ToWide(sep) + GetCtrlText(w, (std::string("#fd_info [field=") + f + "]").c_str(), L"");
        sep = "|";
      }
      in::Click(Find(w, L".btn_cancel"));
    });
    EXPECT_TRUE(MoneyUtils::OpenPostageDetailWindow(c.title, c.key, nullptr, json::value(c.id)));
    EXPECT_EQ(caption, c.title);
    EXPECT_EQ(card, c.card);
  }
  // The saved id comes back as text and is turned into a number before it is bound.
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET RegOperatorID=:r WHERE TradeID=23",
                    {db::SqlValue(std::stoi(registrar))});
  ExecuteWithValues(s_, "DELETE FROM g_money_duecharge WHERE RecID=5590");
}

}  // namespace
}  // namespace qvtest
