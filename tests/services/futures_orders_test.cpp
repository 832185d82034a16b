// The futures order model: export texts, id lists, and the procedure wrappers over
// the dti test peer (runs of at most 100 orders, refusals, output variables, the
// split table filled with bound rows on the call's own session).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/trade_utils/futures_orders.h"
#include "tests/orders/request_trail_fixture.h"

namespace qvtest {
namespace {

TEST(FuturesOrderModel, ExportTextsAndIdLists) {
  const std::pair<long long, const wchar_t*> states[] = {{0, L"待验货"}, {1, L"待打印"}, {2, L"待发货"},
                                                         {3, L"已发货"}, {4, L""},      {-1, L""}};
  for (const auto& [v, text] : states) EXPECT_EQ(TradeUtils::FuturesExportStateText(v), text) << v;

  EXPECT_EQ(TradeUtils::ParseTradeIds(L"3, 10,7"), (std::vector<int>{3, 10, 7}));
  // Anything that is no positive integer never reaches statement text.
  EXPECT_EQ(TradeUtils::ParseTradeIds(L",1) OR (1=1,0,-4,5x,99999999999,,8,"), (std::vector<int>{8}));
  EXPECT_TRUE(TradeUtils::ParseTradeIds(L"").empty());
  // A run of digits far beyond any id is dropped without being summed up first.
  EXPECT_EQ(TradeUtils::ParseTradeIds(L"99999999999999999999999999999999,4"), (std::vector<int>{4}));

  std::vector<int> ids;
  for (int i = 1; i <= 201; ++i) ids.push_back(i);
  const auto runs = TradeUtils::ChunkTradeIds(ids);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].size(), 100u);
  EXPECT_EQ(runs[1].front(), 101);
  EXPECT_EQ(runs[2], (std::vector<int>{201}));
  EXPECT_TRUE(TradeUtils::ChunkTradeIds({}).empty());
}

class FuturesProceduresTest : public RequestTrailTest {
 protected:
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(R"(
      create table qh_refuse(TradeID INT, TradeNO TEXT, Error TEXT);
      insert into qh_refuse values(150, 'Q150', '状态不对');
      create table qh_answer(Code INT, Msg TEXT);
      insert into qh_answer values(7, '拆分失败');
    )");
    LogIn(9);
    RewriteWhen("SP_CHECKOUT_TRADE_BATCH_QH",
                "select 0 as TradeID, TradeNO, Error from qh_refuse where instr(',' || :TradeIDs || ',', ',' || "
                "TradeID || ',') > 0 and :ScannerID > 0");
    RewriteWhen("SP_SPLITE_TRADE_LEFT_QH", "select :TradeID, :OperatorID");
    // The peer knows TRUNCATE only at the very start of a statement.
    RewriteWhen("TRUNCATE TABLE tmp_trade_splite_goodsinfo", "DELETE FROM tmp_trade_splite_goodsinfo");
    RewriteWhen("select @Code", "select Code from qh_answer");
    RewriteWhen("select @ErrorMsg", "select Msg from qh_answer");
  }
};

TEST_F(FuturesProceduresTest, BatchVerificationRunsHundredsAndReadsTheRefusal) {
  std::vector<int> ids;
  for (int i = 1; i <= 250; ++i) ids.push_back(i);
  const TradeUtils::QhCheckoutBatch r = TradeUtils::CheckoutTradeBatchQh(ids, 9);
  const std::vector<DtiRequest> all = Requests();
  std::vector<std::string> lists;
  for (const DtiRequest& q : all)
    if (q.sql.find("SP_CHECKOUT_TRADE_BATCH_QH") != std::string::npos) lists.push_back(Values(q).at(0).substr(Values(q).at(0).find('=') + 1));
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[2], "201,202,203,204,205,206,207,208,209,210,211,212,213,214,215,216,217,218,219,220,221,222,223,"
                      "224,225,226,227,228,229,230,231,232,233,234,235,236,237,238,239,240,241,242,243,244,245,246,"
                      "247,248,249,250");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.Refusals(), 1u);
  EXPECT_EQ(r.Refused(), (TradeErrorRows{{L"Q150", L"状态不对"}}));
  EXPECT_EQ(r.errorMsg, L"拆分失败");
  EXPECT_EQ(SentSince(0, "select @ErrorMsg"), 1u);  // read only after the run that refused
}

TEST_F(FuturesProceduresTest, SplitFillsItsTableWithBoundRows) {
  const std::wstring hostile = L"U1'),(0,'x";
  const TradeUtils::QhCodeResult r =
      TradeUtils::SplitTradeLeftQh(240, 9, {{2401, L"U240A"}, {2402, hostile}});
  EXPECT_EQ(r.code, 7);
  EXPECT_EQ(r.message, L"拆分失败");
  EXPECT_EQ(QueryText("select group_concat(GoodsRecID || ':' || Ucode, ';') from tmp_trade_splite_goodsinfo"),
            "2401:U240A;2402:U1'),(0,'x");
  const DtiRequest insert = LastSince(0, "INSERT INTO tmp_trade_splite_goodsinfo");
  ASSERT_FALSE(insert.sql.empty());
  EXPECT_EQ(insert.sql.find("U240A"), std::string::npos);
  // A second split starts from an empty table.
  db_.Exec("update qh_answer set Code=0");
  EXPECT_EQ(TradeUtils::SplitTradeLeftQh(240, 9, {{2403, L"U240D"}}).code, 0);
  EXPECT_EQ(QueryText("select group_concat(Ucode) from tmp_trade_splite_goodsinfo"), "U240D");
}

}  // namespace
}  // namespace qvtest
