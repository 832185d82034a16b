// Arrival order services on the wire: each procedure call with its inputs in order and
// the select of its outputs in one transaction, what a refusal answers, and the reads of a missing arrival.
#include <functional>
#include <string>
#include <vector>

#include "db/sql/thread_session.h"
#include "services/purchase_utils/arrival_orders.h"
#include "tests/services/stock_script_fixture.h"

namespace arrival_orders_test {
namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using Texts = std::vector<std::string>;
using Req = qvtest::StockReq;

// The colon-marked names are the inputs and the @ variables carry the results. The expected values
// in a case follow the order of the marks here, from OperatorID to TotalFee.
const char kReview[] =
    "call SP_PURCHASE_AORDER_CHECK(@ResultCode, @ErrorMsg, @StockInID, :OperatorID, :OrderID, :AOrderID, "
    ":WarehouseID, :OtherFee, :TotalFee)";
// Takes the same inputs as a review plus ProviderID at the end, so a re-stock binds seven values
// where a review binds six.
const char kRestock[] =
    "call SP_PURCHASE_AORDER_RETURNCHECK(@ResultCode, @ErrorMsg, @StockInID, :OperatorID, :OrderID, :AOrderID, "
    ":WarehouseID, :OtherFee, :TotalFee, :ProviderID)";
// User variables belong to the database session, so this select has to run on the connection that
// made the call, and after it.
const char kOutputs[] = " select @ResultCode, @ErrorMsg, @StockInID";
const char kCancel[] = "call SP_AORDER_CANCEL(@aorder_cancel_code, @aorder_cancel_msg, :OperatorID, :AOrderID)";
const char kCancelOutputs[] = " select @aorder_cancel_code, @aorder_cancel_msg";
const char kStatus[] = "SELECT CurStatus,bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID";
const char kSnMode[] = "SELECT bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID";
const char kStart[] = "START TRANSACTION";
const char kCommit[] = "COMMIT";

// Builds the one-row answer to kOutputs. The cells must stand in the order of that select: code,
// text, stock-in id.
DtiResultSet Answer(long long code, std::string msg, long long stockin) {
  return qvtest::RowOf({qvtest::IntCell(code), qvtest::TextCell(std::move(msg)), qvtest::IntCell(stockin)});
}

class ArrivalOrdersScript : public qvtest::StockScriptTest {};

TEST_F(ArrivalOrdersScript, ProceduresSendTheirInputsInOrderAndAnswerTheirOutputs) {
  // Each case pairs a service call with the full list of requests it should cause, in order, and
  // the rows that answer them.
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<Req> reqs;
  };
  const std::vector<Case> cases = {
      {"a review",
       [] {
         // The integer arguments are expected as "=3:" texts and the decimals as "=1:" texts with
         // four places, so 1.5 travels as 1.5000 and 61.25 as 61.2500.
         const auto r = PurchaseUtils::ReviewArrival(*CreateDbConnection(), 7, 26101, 26102, 3, decimal("1.5"),
                                                     decimal("61.25"));
         EXPECT_EQ(r.code, 0);
         EXPECT_EQ(r.stockinId, 900);
       },
       {{kStart},
        {kReview, Texts{"=3:7", "=3:26101", "=3:26102", "=3:3", "=1:1.5000", "=1:61.2500"}},
        {kOutputs, Texts{}, Answer(0, "", 900)},
        {kCommit}}},
      {"a refused re-stock answers the procedure's text unchanged",
       [] {
         // A refusal comes back as an ordinary output row, here code 13 with stock-in id 0, so the
         // transaction is still expected to end in COMMIT.
         const auto r = PurchaseUtils::RestockArrival(*CreateDbConnection(), 7, 26102, 26103, 3, decimal(0),
                                                      decimal("100"), 26101);
         EXPECT_EQ(r.code, 13);
         EXPECT_EQ(r.message, L"库存不足，不能冲销，单品ID：26101");
       },
       {{kStart},
        {kRestock, Texts{"=3:7", "=3:26102", "=3:26103", "=3:3", "=1:0.0000", "=1:100.0000", "=3:26101"}},
        {kOutputs, Texts{}, Answer(13, "库存不足，不能冲销，单品ID：26101", 0)},
        {kCommit}}},
      {"a cancel",
       [] {
         // A cancel has only two outputs, code and text, which is why its answer is built by hand
         // and not with Answer.
         const auto r = PurchaseUtils::CancelArrival(*CreateDbConnection(), 7, 26101);
         EXPECT_EQ(r.code, 2);
         EXPECT_EQ(r.message, L"到货单已审核");
       },
       {{kStart},
        {kCancel, Texts{"=3:7", "=3:26101"}},
        {kCancelOutputs, Texts{}, qvtest::RowOf({qvtest::IntCell(2), qvtest::TextCell("到货单已审核")})},
        {kCommit}}},
      {"a missing arrival has no state and no SN mode",
       [] {
         // The reads run outside a transaction and bind by name. With no row the status read
         // returns false, while the SN mode read returns 0, so its result alone does not tell a
         // missing arrival from mode 0.
         int status = -1, sn = -1;
         EXPECT_FALSE(PurchaseUtils::ReadArrivalStatus(*CreateDbConnection(), 5, status, sn));
         EXPECT_EQ(PurchaseUtils::ReadArrivalSnMode(*CreateDbConnection(), 5), 0);
       },
       {{kStatus, Texts{"AOrderID=3:5"}, qvtest::RowOf({})}, {kSnMode, Texts{"AOrderID=3:5"}, qvtest::RowOf({})}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.call, c.reqs);
  }
}

}  // namespace
}  // namespace arrival_orders_test
