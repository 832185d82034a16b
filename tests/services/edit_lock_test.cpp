// The order edit lock on the wire: procedure texts and bind order, refusal rows
// appended to the caller's list, the id vector after a check, and a lost connection.
#include <string>
#include <vector>

#include "services/trade_utils/edit_lock.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using Texts = std::vector<std::string>;

// The two answers differ in column order: number, message, id for check-out and check-in, but id
// first for the check. The rows the tests expect back are number, message, id in both cases.
class EditLockTest : public qvtest::TradeScriptTest {
 protected:
  // Refusals as SP_CHECKOUT_TRADES / SP_CHECKIN_TRADES answer them.
  static DtiResultSet LockRows(std::vector<std::vector<DtiValue>> rows) {
    return Rows({{"TradeNO", 0}, {"ErrorMsg", 0}, {"TradeID", 6}}, std::move(rows));
  }
  // As SP_CHECK_TRADE_EDITABLE answers them.
  static DtiResultSet CheckRows(const std::vector<int>& ids) {
    std::vector<std::vector<DtiValue>> rows;
    // Id 4, for example, answers as 4, "T4" and the refund message, which the check test below
    // rebuilds from the id alone.
    for (int id : ids)
      rows.push_back({DtiValue::Int(id, 6), DtiValue::Str("T" + std::to_string(id)), DtiValue::Str("有退款")});
    return Rows({{"TradeID", 6}, {"TradeNO", 0}, {"ErrorMsg", 0}}, std::move(rows));
  }
};

TEST_F(EditLockTest, CheckOutAndInSendTheCurrentUserAndAppendThreeTextRows) {
  const std::string checkout = "call SP_CHECKOUT_TRADES(:CurrentUserID, :TradeIDs, :bForce, :CheckoutType)";
  const std::string checkin = "call SP_CHECKIN_TRADES(:CurrentUserID, :TradeIDs)";
  struct Case {
    const char* what;
    std::function<bool(TradeErrorRows&)> call;
    std::string sql;
    Texts uses;
  };
  // The ids travel as one comma-joined text, so {11, 12, 13} is sent as "11,12,13" and a negative
  // id keeps its sign. An empty list is still sent, not skipped.
  const Case cases[] = {
      {"check-out without force",
       [](TradeErrorRows& rows) { return CheckoutTrades({11, 12, 13}, false, kCheckoutReview, rows); }, checkout,
       {"CurrentUserID=3:7", "TradeIDs=1:11,12,13", "bForce=3:0", "CheckoutType=3:1"}},
      {"forced check-out of the print center",
       [](TradeErrorRows& rows) { return CheckoutTrades({11}, true, kCheckoutPrint, rows); }, checkout,
       {"CurrentUserID=3:7", "TradeIDs=1:11", "bForce=3:1", "CheckoutType=3:2"}},
      {"check-in", [](TradeErrorRows& rows) { return CheckinTrades({-4, 11}, rows); }, checkin,
       {"CurrentUserID=3:7", "TradeIDs=1:-4,11"}},
      {"an empty list goes as the empty text", [](TradeErrorRows& rows) { return CheckinTrades({}, rows); },
       checkin, {"CurrentUserID=3:7", "TradeIDs=1:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Start has to come before each case: the count of exactly one request below holds only when
    // the requests of the case before are gone.
    Start();
    // Both refusals are answered in each case, and the call still returns true, because a refused
    // order is an answer and not a failure. The line break and angle brackets have to arrive
    // unchanged, and the null message has to become an empty text.
    script->Expect(c.sql, LockRows({{DtiValue::Str("QT11"), DtiValue::Str("订单已被<张敏>签出\n请稍后"),
                                     DtiValue::Int(11, 6)},
                                    {DtiValue::Str("QT13"), DtiValue::Null(0), DtiValue::Int(13, 6)}}));
    // A row is already in the list, so a call that cleared or replaced it would fail the
    // comparison.
    TradeErrorRows rows = {{L"earlier", L"row"}};
    EXPECT_TRUE(c.call(rows));
    ExpectScriptDone();
    ASSERT_EQ(script->Requests().size(), 1u);
    EXPECT_EQ(script->Requests()[0].UseTexts(), c.uses);
    EXPECT_EQ(rows, (TradeErrorRows{{L"earlier", L"row"},
                                    {L"QT11", L"订单已被<张敏>签出\n请稍后", L"11"},
                                    {L"QT13", L"", L"13"}}));
  }
}

TEST_F(EditLockTest, CheckRemovesTheFirstCopyOfEachRefusedId) {
  struct Case {
    const char* what;
    std::vector<int> ids;
    std::vector<int> refused;
    std::vector<int> left;
  };
  // One refusal row takes out one copy. With {4, 5, 4}, the first refusal of 4 leaves {5, 4} and a
  // second one leaves {5}. Refusing 9 in {1, 2} takes nothing out.
  const Case cases[] = {
      {"the second of three", {1, 2, 3}, {2}, {1, 3}},
      {"an id given twice and refused once loses its first copy", {4, 5, 4}, {4}, {5, 4}},
      {"refused twice loses both", {4, 5, 4}, {4, 4}, {5}},
      {"an id the caller did not give is skipped", {1, 2}, {9}, {1, 2}},
      {"nothing refused", {1, 2}, {}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    script->Expect(
        "call SP_CHECK_TRADE_EDITABLE(:CurrentUserID, :TradeIDs,:NeedLock,:CheckRefund,:CheckStatus,:TradeStatus)",
        CheckRows(c.refused));
    // The call shortens its vector in place, so it works on a copy; the untouched c.ids is needed
    // below to tell what was sent.
    std::vector<int> ids = c.ids;
    TradeErrorRows rows;
    EXPECT_TRUE(CheckTradesEditable(ids, true, true, false, 5, rows));
    ExpectScriptDone();
    EXPECT_EQ(ids, c.left);
    // There is one error row for each refusal, including the one for an id that the caller did not
    // give.
    ASSERT_EQ(rows.size(), c.refused.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::wstring id = std::to_wstring(c.refused[i]);
      EXPECT_EQ(rows[i], (TradeErrorRow{L"T" + id, L"有退款", id}));
    }
    std::string joined;
    // Joins the full list from before the removal, since the request goes out before any refusal
    // is known: {4, 5, 4} must be sent as "4,5,4".
    for (std::size_t i = 0; i < c.ids.size(); ++i) joined += (i ? "," : "") + std::to_string(c.ids[i]);
    EXPECT_EQ(script->Requests()[0].UseTexts(),
              (Texts{"CurrentUserID=3:7", "TradeIDs=1:" + joined, "NeedLock=3:1", "CheckRefund=3:1",
                     "CheckStatus=3:0", "TradeStatus=3:5"}));
  }
}

TEST_F(EditLockTest, ADatabaseErrorGivesFalseAndKeepsWhatTheCallerHad) {
  struct Case {
    const char* what;
    std::function<void(qvtest::DtiScript&)> fail;
  };
  // The expected text is empty because the same step answers three different procedures. The last
  // case is a successful answer that lacks columns, which must count as a failure just as an error
  // does.
  const Case cases[] = {
      {"dropped connection",
       [](qvtest::DtiScript& s) { s.Expect("").action = [](const qvtest::DtiRequest&) {
         throw qvtest::DtiDropConnection();
       }; }},
      {"server error", [](qvtest::DtiScript& s) { s.Expect("", DtiResultSet::Error(1305, "PROCEDURE missing")); }},
      {"a column missing from the answer",
       [](qvtest::DtiScript& s) { s.Expect("", Rows({{"TradeNO", 0}}, {{DtiValue::Str("QT1")}})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One list goes through all three failing calls and is compared once at the end, so a row left
    // behind by any of them shows.
    TradeErrorRows rows = {{L"QT0", L"之前的"}};
    std::vector<int> ids = {1, 2, 3};
    Start();
    c.fail(*script);
    EXPECT_FALSE(CheckTradesEditable(ids, false, true, true, 2, rows));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // Each call uses up its failing step, so the script is started and armed again before the next
    // one.
    Start();
    c.fail(*script);
    EXPECT_FALSE(CheckoutTrades({1}, false, kCheckoutFutures, rows));
    Start();
    c.fail(*script);
    EXPECT_FALSE(CheckinTrades({1}, rows));
    EXPECT_EQ(rows, (TradeErrorRows{{L"QT0", L"之前的"}}));
  }
}

}  // namespace
