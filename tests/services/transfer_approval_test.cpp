// Approving a transfer against a scripted server: the ordinary road's procedure, log line
// and result in one transaction that a refusal rolls back, and the outsourced road's new
// number, submission and status, refused when the order moved on.
#include <string>
#include <vector>

#include "services/stock_utils/transfer_corrections.h"
#include "services/stock_utils/transfers.h"
#include "tests/services/trade_script_fixture.h"
#include "support/win_responder.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// Checks the transfer code statement by statement: a test calls Start, lists in order the SQL it
// expects with a prepared answer for each, runs the StockUtils call, and lets ExpectScriptDone
// confirm that nothing listed was left over. Start comes first in each loop pass, because the
// recorded requests are looked up again per case. The static helpers build one-row answers. The
// result code and message, and the values bound to the recorded requests, are then compared with
// the case.
class TransferApprovalScript : public qvtest::TradeScriptTest {
 protected:
  static DtiResultSet Int(const char* column, int v) { return Rows({{column, 4}}, {{DtiValue::Int(v, 4)}}); }
  // Column and cell are appended in the same pass, so the n-th name belongs to the n-th value of
  // the single row.
  static DtiResultSet Texts(std::vector<std::pair<const char*, const char*>> cells) {
    std::vector<qvtest::DtiColumnSpec> cols;
    std::vector<DtiValue> row;
    for (const auto& [name, value] : cells) {
      cols.push_back({name, 0});
      row.push_back(DtiValue::Str(value));
    }
    return Rows(cols, {row});
  }
  // The Code cell is 10 in each answer; the cases vary only Flag, where 1 leads to
  // kDeliverAccepted and 0 to kDeliverRefused.
  static DtiResultSet Delivered(int flag, const char* msg) {
    return Rows({{"Code", 4}, {"Flag", 4}, {"Msg", 0}},
                {{DtiValue::Int(10, 4), DtiValue::Int(flag, 4), DtiValue::Str(msg)}});
  }
};

TEST_F(TransferApprovalScript, OrdinaryApprovalKeepsItsLogLineOnlyWithTheProcedure) {
  const std::string call = "call SP_TRANSFER_CHECK(@Code, @ErrorMsg, @TransferNO, :OperatorID, :TransferID)";
  struct Case {
    int code;
    bool ok;
    std::wstring message;
    const char* end;
  } cases[] = {
      {0, true, L"", "COMMIT"},
      {2, false, L"DB2026121824851 error:调拨单不是待审核状态", "ROLLBACK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Start();
    script->Expect("START TRANSACTION");
    script->Expect(call, DtiResultSet::Affected(0));
    // The log line goes in before @Code is read, so in the refused case it has already been
    // inserted and only the ROLLBACK removes it.
    script->Expect("insert into g_stock_transferlog(TransferID, Content, OperatorID) values (:nStockID, :Content, "
                   ":OperatorID)",
                   DtiResultSet::Affected(1));
    script->Expect(" select @Code ", Int("@Code", c.code));
    // The error variables are fetched only for a nonzero code. The message joins them:
    // DB2026121824851, then " error:", then the text of @ErrorMsg.
    if (!c.ok)
      script->Expect(" select @ErrorMsg, @TransferNO ",
                     Texts({{"@ErrorMsg", "调拨单不是待审核状态"}, {"@TransferNO", "DB2026121824851"}}));
    script->Expect(c.end);
    const StockUtils::TransferStepResult r = StockUtils::ApproveTransfer(24851);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.message, c.message);
    ExpectScriptDone();
    // Request 0 is START TRANSACTION, so 1 is the procedure call, with the operator bound before
    // the transfer, and 2 is the log insert, whose second value is Content.
    EXPECT_EQ(script->Requests()[1].UseTexts(), (std::vector<std::string>{"=3:7", "=3:24851"}));
    EXPECT_EQ(script->Requests()[2].UseTexts()[1], "=1:调拨单审核通过");
  }
}

TEST_F(TransferApprovalScript, OutsourcedRoad) {
  const std::string status = "select Status from g_stock_transfer where TransferID=:TransferID";
  const std::string number = "SELECT FN_GENERATE_SYS_NO(:TradeNO, :FieldName)";
  const std::string store = "update g_stock_transfer set OuterOrderNO = :OuterOrderNO where TransferID=:TransferID";
  const std::string submitting = "update g_stock_transfer set Status=4 where TransferID=:TransferID";
  struct Case {
    const char* name;
    // The status the transfer must still have. With 0 required and 1 found, the road ends after
    // the status query; -99 leaves that query out.
    int required;  // -99: not checked
    int current;
    const char* generated;
    int flag;
    int code;
    // Serves as the script itself: the loop below turns each entry, in this order, into an
    // expected statement with a fitting answer.
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"accepted", 0, 0, "WT2026122000001", 1, StockUtils::kDeliverAccepted,
       {status, number, store, "sys_ext_cmd", submitting}},
      {"refused: the number stays", 0, 0, "WT2026122000002", 0, StockUtils::kDeliverRefused,
       {status, number, store, "sys_ext_cmd"}},
      {"moved on meanwhile", 0, 1, "", 0, StockUtils::kDeliverWrongStatus, {status}},
      {"resubmission: no status test", -99, 0, "WT2026122000003", 1, StockUtils::kDeliverAccepted,
       {number, store, "sys_ext_cmd", submitting}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    for (const std::string& sql : c.sent) {
      if (sql == status)
        script->Expect(sql, Int("Status", c.current));
      else if (sql == number)
        script->Expect(sql, Texts({{"FN_GENERATE_SYS_NO", c.generated}}));
      else if (sql == "sys_ext_cmd")
        script->Expect(sql, Delivered(c.flag, "外部系统没有该仓库的此调拨单"));
      else
        script->Expect(sql, DtiResultSet::Affected(1));
    }
    const StockUtils::TransferDeliverResult r = StockUtils::DeliverTransferToOuter(24852, 24851, c.required);
    EXPECT_EQ(r.code, c.code);
    ExpectScriptDone();
    const std::vector<qvtest::DtiRequest> sent = script->Requests();
    // Requests are found by their SQL and not by position, since the resubmission case has no
    // status query and all its statements move up by one.
    for (const qvtest::DtiRequest& q : sent) {
      if (q.sql == store) {
        EXPECT_EQ(q.UseTexts()[0], std::string("=1:") + c.generated);
      }
      if (q.sql == "sys_ext_cmd") {
        // The second argument, 24851, is bound third and the first, 24852, last, so swapping the
        // two in the call would show here.
        EXPECT_EQ(q.UseTexts(),
                  (std::vector<std::string>{"=1:outer", "=1:deliver_order", "=3:24851", "=3:4", "=3:24852"}));
      }
    }
    // A refusal hands on the server's Msg unchanged, while a wrong status has a text of its own,
    // as no server answer exists then.
    if (c.code == StockUtils::kDeliverRefused) {
      EXPECT_EQ(r.message, L"外部系统没有该仓库的此调拨单");
    }
    if (c.code == StockUtils::kDeliverWrongStatus) {
      EXPECT_EQ(r.message, L"调拨单状态不正确");
    }
  }
}

TEST_F(TransferApprovalScript, WithoutANumberNothingIsSent) {
  qvtest::ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
  Start();
  // The call omits the third argument and no status query is scripted, so the default behaves like
  // -99. The empty number ends the road before the store statement.
  script->Expect("SELECT FN_GENERATE_SYS_NO(:TradeNO, :FieldName)", Texts({{"FN_GENERATE_SYS_NO", ""}}));
  EXPECT_EQ(StockUtils::DeliverTransferToOuter(24852, 24851).code, StockUtils::kDeliverNoNumber);
  ExpectScriptDone();
  EXPECT_EQ(boxes.PendingSteps(), 0u);
}

}  // namespace
