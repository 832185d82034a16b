// The batch frame's procedure call on a scripted peer (exact texts, values by
// position, @PassCount read on the same session), and its id text and row matching.
#include <string>
#include <vector>

#include "orders/common/trade_batch_frame.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// Drives TradeBatchModify against a scripted peer and checks both halves of its exchange: the
// procedure call with its four bound values, then the count read by a second statement. The
// replies are scripted before the call, and the run ends by checking that the script was used up.
// The id text and the question wording are plain functions and need no peer.
class TradeBatchFrameTest : public qvtest::TradeScriptTest {};

// (answer rows, @PassCount) -> refused rows, numbers and the count; a null count is 0.
TEST_F(TradeBatchFrameTest, ModifySendsKindIdsValueAndOperatorThenReadsThePassCount) {
  const char call[] = "CALL SP_TRADES_MODIFY_BATCH(@PassCount,:TEMP_VALUE,:TradeIDStr,:ModifyBatchID, :OperatorID);";
  struct Case {
    const char* what;
    int kind;
    std::vector<std::vector<DtiValue>> refused;
    DtiValue pass;
    int passCount;
  } cases[] = {
      {"picker, one refused", kBatchFieldPicker,
       {{DtiValue::Str("QT12"), DtiValue::Str("订单已被张敏签出")}}, DtiValue::Int(2, 6), 2},
      {"flag, none refused, count null", kBatchFieldFlag, {}, DtiValue::Null(6), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    script->Expect(call, Rows({{"ErrorMsg", 0}, {"TradeNO", 0}}, [&] {
                     std::vector<std::vector<DtiValue>> rows;
                     // The case lists number, then reason, while the reply's columns are ErrorMsg,
                     // TradeNO, so each pair is turned round here. The result is expected with the
                     // number first again.
                     for (const auto& r : c.refused) rows.push_back({r[1], r[0]});
                     return rows;
                   }()));
    script->Expect("SELECT @PassCount;", Rows({{"@PassCount", 6}}, {{c.pass}}));
    const TradeBatchModifyResult r = TradeBatchModify(c.kind, L"12,15,20", 0);
    ExpectScriptDone();
    ASSERT_EQ(script->Requests().size(), 2u);
    EXPECT_EQ(script->Requests()[0].UseTexts(),
              (std::vector<std::string>{"=3:" + std::to_string(c.kind), "=1:12,15,20", "=3:0", "=3:7"}));
    EXPECT_EQ(r.passCount, c.passCount);
    EXPECT_EQ(r.refused.size(), c.refused.size());
    if (!c.refused.empty()) {
      EXPECT_EQ(r.refused[0], (TradeErrorRow{L"QT12", L"订单已被张敏签出"}));
      EXPECT_EQ(r.refusedNumbers, std::set<std::wstring>{L"QT12"});
    }
  }
}

TEST_F(TradeBatchFrameTest, AFailingCallReachesTheCallerAndSkipsTheCount) {
  Start();
  script->Expect("", DtiResultSet::Error(1305, "PROCEDURE does not exist"));
  EXPECT_ANY_THROW(TradeBatchModify(kBatchFieldLogistics, L"1", 3));
  // The error leaves TradeBatchModify before SELECT @PassCount is sent, so one request remains and
  // no count is read after a failed call.
  EXPECT_EQ(script->Requests().size(), 1u);
}

TEST_F(TradeBatchFrameTest, IdTextAndQuestion) {
  EXPECT_EQ(TradeBatch::IdText({12, 15, 20}), L"12,15,20");
  EXPECT_EQ(TradeBatch::IdText({}), L"");
  // IdText filters nothing: 0 and negative ids are written like others.
  EXPECT_EQ(TradeBatch::IdText({0, -3}), L"0,-3");
  EXPECT_EQ(TradeBatch::CountQuestion(3, L" 个订单修改标记?"), L"确定要对选中的 3 个订单修改标记?");
}

}  // namespace
