// The order log and notes on the wire: statement texts and bind order, the remark
// change as one transaction, batch lines from integer id lists only, and which
// failures reach the caller.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/trade_utils/trade_log.h"
#include "support/win_responder.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using Texts = std::vector<std::string>;

// The plain log line has no Type column, so a note needs its own, longer text. This string serves
// both as the full text to match and as the step at which the remark change is made to fail or
// pass.
const char kInsertLog[] =
    "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (:TradeID, :OperatorID, :LogDetail)";

class TradeLogTest : public qvtest::TradeScriptTest {};

TEST_F(TradeLogTest, StatementTextsAndBindOrder) {
  // One expected request. UseTexts() gives name=type:value for each bound value; in these
  // expectations integers carry 3 and texts 1, as in TradeID=3:42. Where nothing stands before the
  // = sign, only the place in the list ties the value to its placeholder. A write step can leave
  // out the reply, which defaults to one affected row.
  struct Step {
    std::string sql;
    Texts uses;
    DtiResultSet reply = DtiResultSet::Affected(1);
  };
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<Step> steps;
  };
  // The stored remark contains brackets itself, so with the pair the log text puts around it the
  // line reads [[a]]: the old text is copied as it is.
  const DtiResultSet remark = Rows({{"AppendRemark", 0}}, {{DtiValue::Str("[a]")}});
  const Case cases[] = {
      {"one log line by the current user", [] { TradeUtils::WriteTradeLog(42, L"审核通过"); },
       {{kInsertLog, {"TradeID=3:42", "OperatorID=3:7", "LogDetail=1:审核通过"}}}},
      {"a note is a line of Type 1", [] { TradeUtils::AddTradeNote(42, L"客户要求<周末>送达"); },
       {{"INSERT INTO g_trade_log (TradeID, OperatorID,Type, LogDetail) VALUES (:TradeID, :OperatorID,:Type, "
         ":LogDetail)",
         {"TradeID=3:42", "OperatorID=3:7", "Type=3:1", "LogDetail=1:客户要求<周末>送达"}}}},
      {"a note is edited by its RecID, text first", [] { TradeUtils::UpdateTradeNote(9, L"改"); },
       {{"UPDATE g_trade_log SET LogDetail=:LogDetail WHERE RecID=:RecID ", {"LogDetail=1:改", "RecID=3:9"}}}},
      {"completed is status 11", [] { TradeUtils::SetTradeCompleted(42); },
       {{"UPDATE g_trade_tradelist SET TradeStatus=:TradeStatus WHERE TradeID=:TradeID", {"=3:11", "=3:42"}}}},
      {"batch lines join the integers only, duplicates and signs as given",
       [] { TradeUtils::WriteTradeLogBatch({5, -3, 5, 2147483647}, L"批量'签入", nullptr); },
       {{"INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID, IFNULL(FN_CUR_USER_ID(), 0), "
         ":LogDetail FROM g_trade_tradelist WHERE TradeID IN(5,-3,5,2147483647)",
         {"LogDetail=1:批量'签入"}}}},
      {"an unchanged remark still gets its line, all in one transaction",
       [] { TradeUtils::UpdateAppendRemark(42, L"[a]"); },
       {{"START TRANSACTION", {}},
        {"SELECT AppendRemark FROM g_trade_tradelist WHERE TradeID=:TradeID", {"TradeID=3:42"}, remark},
        {"UPDATE g_trade_tradelist SET AppendRemark=:AppendRemark WHERE TradeID=:TradeID", {"=1:[a]", "=3:42"}},
        {kInsertLog, {"TradeID=3:42", "OperatorID=3:7", "LogDetail=1:打印备注从[[a]] 修改到 [[a]]"}},
        {"COMMIT", {}}}},
      {"a remark of an order without a row is logged as empty",
       [] { TradeUtils::UpdateAppendRemark(8, L"加急"); },
       {{"START TRANSACTION", {}},
        {"SELECT AppendRemark FROM g_trade_tradelist WHERE TradeID=:TradeID", {"TradeID=3:8"},
         Rows({{"AppendRemark", 0}}, {})},
        {"UPDATE g_trade_tradelist SET AppendRemark=:AppendRemark WHERE TradeID=:TradeID", {"=1:加急", "=3:8"}},
        {kInsertLog, {"TradeID=3:8", "OperatorID=3:7", "LogDetail=1:打印备注从[] 修改到 [加急]"}},
        {"COMMIT", {}}}},
  };
  // Start() puts a new script in place, so the steps have to be queued after it, and request 0 is
  // the first one of this case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    for (const Step& s : c.steps) script->Expect(s.sql, s.reply);
    c.call();
    ExpectScriptDone();
    const auto requests = script->Requests();
    // ASSERT, since the loop below indexes c.steps by request number and a longer request list
    // would run past its end.
    ASSERT_EQ(requests.size(), c.steps.size());
    for (std::size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i].UseTexts(), c.steps[i].uses) << i;
  }
}

TEST_F(TradeLogTest, NoteCountIsReadAndAServerErrorReachesTheCaller) {
  const char sql[] =
      "SELECT  IFNULL(COUNT(RecID),0)  FROM g_trade_tradelist tt LEFT JOIN g_trade_log tl ON tt.TradeID=tl.TradeID "
      "AND TYPE=1 WHERE tt.TradeID=:TradeID ";
  Start();
  script->Expect(sql, Rows({{"IFNULL(COUNT(RecID),0)", 7}}, {{DtiValue::Int(3, 7)}}));
  EXPECT_EQ(TradeUtils::CountTradeNotes(42), 3);
  // Queued on the same session after the first read, so the one statement is answered once with a
  // value and once with an error.
  script->Expect(sql, DtiResultSet::Error(1146, "Table 'quorv.g_trade_log' doesn't exist"));
  // A failed read must not pass for "no notes".
  EXPECT_THROW(TradeUtils::CountTradeNotes(42), soci::soci_error);
  ExpectScriptDone();
  EXPECT_EQ(script->Requests()[0].UseTexts(), (Texts{"TradeID=3:42"}));
}

TEST_F(TradeLogTest, RemarkChangeNeverStaysWithoutItsLogLine) {
  const DtiResultSet remark = Rows({{"AppendRemark", 0}}, {{DtiValue::Str("旧")}});
  // On its own: a failing log line rolls the remark back and the error reaches the caller.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", remark);
  script->Expect("", DtiResultSet::Affected(1));
  // The update has already succeeded when the log insert fails, so ROLLBACK is what takes the new
  // remark back, and the caller gets the error with the transaction closed.
  script->Expect(kInsertLog, DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
  script->Expect("ROLLBACK");
  EXPECT_THROW(TradeUtils::UpdateAppendRemark(42, L"新"), soci::soci_error);
  ExpectScriptDone();
  EXPECT_FALSE(InTransaction());

  // Inside a caller's transaction it opens and ends nothing of its own.
  Start();
  // This step and the COMMIT belong to the guard below. A second START TRANSACTION from
  // UpdateAppendRemark would implicitly commit the caller's work in MySQL.
  script->Expect("START TRANSACTION");
  script->Expect("", remark);
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect(kInsertLog, DtiResultSet::Affected(1));
  script->Expect("COMMIT");
  {
    // The inner block ends the guard's life before the script is checked, so anything its
    // destructor sent after Commit() would be recorded by then.
    CTransactionGuard outer(CreateDbConnection());
    TradeUtils::UpdateAppendRemark(42, L"新");
    EXPECT_TRUE(InTransaction());
    outer.Commit();
  }
  ExpectScriptDone();
}

TEST_F(TradeLogTest, BatchLogFailuresAreShownOwnedByTheWindowAndAnEmptyListSendsNothing) {
  qvtest::ScriptedWindowClass cls;
  win::HWND owner = cls.Create();
  Start();
  // An IN list without entries is a syntax error in MySQL, so the call has to return before it
  // sends the statement.
  TradeUtils::WriteTradeLogBatch({}, L"签入", owner);
  EXPECT_TRUE(script->Requests().empty());

  script->Expect("", DtiResultSet::Error(1305, "FUNCTION quorv.FN_CUR_USER_ID does not exist"));
  qvtest::ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK)
      .Owner(owner)
      .Caption(L"雀洛管理系统")
      .Text(L"FUNCTION quorv.FN_CUR_USER_ID does not exist")
      .Buttons(win::MB_OK);
  // Unlike the one-order writes, this call keeps the error to itself: an exception escaping here
  // would fail the test, and the box has to carry the server's text.
  TradeUtils::WriteTradeLogBatch({1, 2}, L"签入", owner);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  ExpectScriptDone();
}

TEST_F(TradeLogTest, OneOrderWritesLetDatabaseErrorsThrough) {
  const std::vector<std::function<void()>> calls = {
      [] { TradeUtils::WriteTradeLog(1, L"x"); },
      [] { TradeUtils::AddTradeNote(1, L"x"); },
      [] { TradeUtils::UpdateTradeNote(1, L"x"); },
      [] { TradeUtils::SetTradeCompleted(1); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The index names the failing call: 0 log line, 1 note, 2 note edit, 3 completed.
    SCOPED_TRACE(i);
    Start();
    script->Expect("", DtiResultSet::Error(1146, "Table doesn't exist"));
    EXPECT_THROW(calls[i](), soci::soci_error);
    ExpectScriptDone();
  }
}

}  // namespace
