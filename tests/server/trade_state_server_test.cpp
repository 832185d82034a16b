// Order state changes and the order page helpers on the private MariaDB with the demo
// data and the pre-order stand-in, logged in as admin. Rows changed here are put
// back, as the area shares one database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/win/shell.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/trade_pages.h"
#include "services/trade_utils/trade_state.h"
#include "tests/server/admin_session_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Calls the order services on the server and then reads the rows back with its own SQL, so a
// returned code is checked against what was stored. The fixture packs an order's state, its
// reserved stock and its log rows into short strings that a test compares whole. The tests undo
// their changes in their own bodies and the fixture adds no cleanup, so a new step that writes
// needs its own put-back. Later checks in a test often rely on the state an earlier call left.
class TradeStateOnServer : public qvtest::AdminOnServer {
 protected:
  // The default of -1000 marks a result without a "code" item, so a missing code can't pass for 0
  // or for one of the refusals expected below.
  static int Code(const TradeOpResult& r) { return r.get_item("code").get(-1000); }
  static std::wstring Msg(const TradeOpResult& r) { return r.get_item("msg").to_string(); }

  // Gives "status:outer status:warehouse:checkout operator:frozen:reason", or "" when there is no
  // such order. CONCAT_WS skips NULL but keeps empty strings, so the last colon in "2:0:0:0:0:"
  // also shows that the reason is empty and not NULL.
  std::string Order(int id) {
    const Rows r = Column("SELECT CONCAT_WS(':', TradeStatus, OuterTradeStatus, WarehouseID, CheckoutOperatorID, "
                          "bFreezed, FreezeReason) FROM g_trade_tradelist WHERE TradeID=?",
                          {id});
    return r.empty() ? "" : r[0];
  }
  // "spec=OrderCount" of the order's lines in a warehouse, in line order.
  Rows Reserved(int tradeId, int warehouseId) {
    // The inner join drops a line whose SKU has no stock row in that warehouse, so a warehouse
    // without stock rows gives an empty list. The warehouse is bound first because its placeholder
    // comes first in the text.
    return Column("SELECT CONCAT(tg.SpecID, '=', 0 + ss.OrderCount) FROM g_trade_goodslist tg JOIN g_stock_spec ss "
                  "ON ss.SpecID=tg.SpecID AND ss.WarehouseID=? WHERE tg.TradeID=? ORDER BY tg.RecID",
                  {warehouseId, tradeId});
  }
  // The detail is a LIKE pattern and nothing limits the time: a row left by an earlier run would
  // be returned too. That is why the tests delete the rows they caused.
  Rows LogSince(int tradeId, const std::string& detail) {
    return Column("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_trade_log WHERE TradeID=? AND LogDetail LIKE ? "
                  "ORDER BY RecID",
                  {tradeId, detail});
  }
  void DeleteLog(int tradeId, const std::string& detail) {
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE TradeID=? AND LogDetail LIKE ?", {tradeId, detail});
  }
};

TEST_F(TradeStateOnServer, FreezeCheckAndUnfreeze) {
  EXPECT_EQ(Order(16), "2:0:0:0:0:");
  EXPECT_EQ(Code(TradeUtils::CheckTradeBeforeFreeze(16)), 0);
  EXPECT_EQ(Code(TradeUtils::FreezeTrade(16, L"服务器测试冻结")), 0);
  EXPECT_EQ(Order(16), "2:0:0:0:1:服务器测试冻结");
  // The same check that gave 0 before the freeze now gives -2, with the stored reason built into
  // its message.
  const TradeOpResult frozen = TradeUtils::CheckTradeBeforeFreeze(16);
  EXPECT_EQ(Code(frozen), -2);
  EXPECT_EQ(Msg(frozen), L"订单被冻结,冻结原因: 服务器测试冻结");
  EXPECT_EQ(Code(TradeUtils::UnfreezeTrade(16)), 0);
  EXPECT_EQ(Order(16), "2:0:0:0:0:");
  // One pattern catches both the freeze and the unfreeze row, in the order they were written. The
  // leading 1 is the operator's id.
  EXPECT_EQ(LogSince(16, "%冻%"), (Rows{"1:冻结订单,原因:服务器测试冻结", "1:解冻订单"}));
  DeleteLog(16, "%冻%");

  // The demo's frozen order, and no order at all.
  EXPECT_EQ(Msg(TradeUtils::CheckTradeNotFrozen(13)), L"订单被冻结,冻结原因: 客户要求暂缓发货");
  // A missing order gets a different code from each call, and neither may leave a log row for it.
  EXPECT_EQ(Code(TradeUtils::FreezeTrade(999999, L"x")), -1);
  EXPECT_EQ(Code(TradeUtils::UnfreezeTrade(999999)), -2);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID=999999"), (Rows{"0"}));
  EXPECT_FALSE(InTransaction());
}

TEST_F(TradeStateOnServer, PreOrderGoesToReviewThroughTheProcedure) {
  const TradeOpResult moved = TradeUtils::PreTradeToCheck(7);
  EXPECT_EQ(Code(moved), 0);
  EXPECT_EQ(Msg(moved), L"ok");
  EXPECT_EQ(Order(7), "2:0:2:0:0:");
  EXPECT_EQ(LogSince(7, "预订单转审核"), (Rows{"1:预订单转审核"}));
  // Only the status is put back; the other columns that Order reads are left as they are.
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET TradeStatus=1 WHERE TradeID=7");
  DeleteLog(7, "预订单转审核");

  struct Case {
    int tradeId;
    std::wstring msg;
  };
  // In turn: a frozen order, one checked out by another operator, one that is no pre-order, and an
  // id without an order.
  const Case refused[] = {
      {8, L"订单已冻结"}, {5, L"订单已被zhangmin签出"}, {9, L"订单不是预订单"}, {999999, L"订单不存在"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.tradeId);
    const std::string before = Order(c.tradeId);
    const TradeOpResult r = TradeUtils::PreTradeToCheck(c.tradeId);
    EXPECT_EQ(Code(r), -1);
    EXPECT_EQ(Msg(r), c.msg);
    // A refusal must change nothing. For 999999 both readings are "", so the comparison holds
    // there as well.
    EXPECT_EQ(Order(c.tradeId), before);
  }
}

TEST_F(TradeStateOnServer, TaobaoOrderMovesToThePlatformWarehouseReleasingItsStock) {
  const Rows before = Reserved(15, 2);
  ASSERT_EQ(before.size(), 1u);  // SKU 8, two pieces
  TradeErrorRows refused;
  // Checks the order out first, so that the conversion has a hold to clear: the operator goes from
  // 1 here to 0 after it.
  ASSERT_TRUE(CheckoutTrades({15}, false, kCheckoutReview, refused));
  ASSERT_TRUE(refused.empty());
  EXPECT_EQ(Order(15), "2:0:2:1:0:");

  const TradeOpResult r = TradeUtils::ConvertTradeToPlatformWarehouse(15);
  EXPECT_EQ(Code(r), 0);
  EXPECT_EQ(Msg(r), L"success");
  EXPECT_EQ(Order(15), "10:10:3:0:0:");
  // CONCAT gives NULL if the name is NULL, so "|" shows that the name was emptied.
  EXPECT_EQ(Column("SELECT CONCAT(CheckoutOperatorName, '|') FROM g_trade_tradelist WHERE TradeID=15"),
            (Rows{"|"}));
  // Keeps the "8=" in front of the count, whose length then cuts the number out of both readings.
  // With "8=5" before, the prefix is 2 characters long, 5 - 2 is 3, and "8=3" is expected after.
  const std::string released = before[0].substr(0, before[0].find('=') + 1);
  const Rows after = Reserved(15, 2);
  EXPECT_EQ(std::stod(before[0].substr(released.size())) - 2, std::stod(after.at(0).substr(released.size())));
  EXPECT_TRUE(Reserved(15, 3).empty()) << "the platform's warehouse keeps no stock";
  EXPECT_EQ(LogSince(15, "待审核单转物流宝订单"), (Rows{"1:待审核单转物流宝订单"}));

  // Refusals on the demo data.
  EXPECT_EQ(Code(TradeUtils::ConvertTradeToPlatformWarehouse(12)), -5);  // zhangmin holds it
  EXPECT_EQ(Code(TradeUtils::ConvertTradeToPlatformWarehouse(13)), -4);  // frozen
  // Order 15 was converted above and now has status 10, so a second conversion is refused. This
  // has to run before the put-back.
  EXPECT_EQ(Msg(TradeUtils::ConvertTradeToPlatformWarehouse(15)), L"订单必须在待审核状态才能转预订单！");

  // Put back.
  ExecuteWithValues(s_,
                    "UPDATE g_trade_tradelist SET TradeStatus=2, OuterTradeStatus=0, WarehouseID=2, "
                    "CheckoutTime=NULL WHERE TradeID=15");
  // Returns the two pieces that the conversion released; the comparison below fails if the count
  // isn't back where it began.
  ExecuteWithValues(s_, "UPDATE g_stock_spec SET OrderCount=OrderCount+2 WHERE WarehouseID=2 AND SpecID=8");
  DeleteLog(15, "待审核单转物流宝订单");
  EXPECT_EQ(Reserved(15, 2), before);
}

TEST_F(TradeStateOnServer, JdOrderNeedsSubTypeOne) {
  // Shop 3 is JD without the sub type: refused; order 14 of shop 4 goes to FBP.
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET ShopID=3 WHERE TradeID=14");
  EXPECT_EQ(Msg(TradeUtils::ConvertTradeToPlatformWarehouse(14)), L"订单店铺类型不正确");
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET ShopID=4 WHERE TradeID=14");
  const Rows before = Reserved(14, 1);
  EXPECT_EQ(Code(TradeUtils::ConvertTradeToPlatformWarehouse(14)), 0);
  EXPECT_EQ(Order(14), "10:10:4:0:0:");
  EXPECT_NE(Reserved(14, 1), before);
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET TradeStatus=2, OuterTradeStatus=0, WarehouseID=1 WHERE TradeID=14");
  // Adds each line's count back to its stock row. A joined UPDATE changes a matching row once
  // however many lines match it, so this fits an order whose lines have different SKUs.
  ExecuteWithValues(s_,
                    "UPDATE g_stock_spec ss JOIN g_trade_goodslist tg ON tg.SpecID=ss.SpecID AND tg.TradeID=14 "
                    "SET ss.OrderCount=ss.OrderCount+tg.SellCount WHERE ss.WarehouseID=1");
  DeleteLog(14, "待审核单转物流宝订单");
  EXPECT_EQ(Reserved(14, 1), before);
}

TEST_F(TradeStateOnServer, WarehouseChangeMovesOrderCountWithTheCallersUpdate) {
  const Rows from = Reserved(10, 1), to = Reserved(10, 2);
  ASSERT_EQ(from.size(), 2u);
  // The service moves the reserved counts but leaves the order's WarehouseID to its caller, so
  // both writes go into one transaction and are committed together. A failed ASSERT in here leaves
  // the lambda, not the test.
  auto move = [&](int warehouseId) {
    CTransactionGuard guard(&s_);
    const TradeOpResult r = TradeUtils::ChangeTradeWarehouse(10, warehouseId);
    ASSERT_EQ(Code(r), 0) << qv::WideToUtf8(Msg(r));
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET WarehouseID=? WHERE TradeID=10", {warehouseId});
    guard.Commit();
  };
  move(2);
  // SKU 51 one piece, SKU 62 two.
  const auto plus = [](const Rows& rows, std::vector<double> d) {
    Rows out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::size_t eq = rows[i].find('=');
      out.push_back(std::to_string(std::stod(rows[i].substr(eq + 1)) + d[i]));
    }
    return out;
  };
  EXPECT_EQ(plus(Reserved(10, 1), {0, 0}), plus(from, {-1, -2}));
  EXPECT_EQ(plus(Reserved(10, 2), {0, 0}), plus(to, {1, 2}));
  // The order is already in warehouse 2, so nothing may move. The return trip below would miss the
  // old counts if this call had shifted any.
  EXPECT_EQ(Code(TradeUtils::ChangeTradeWarehouse(10, 2)), 0);  // the same warehouse
  move(1);
  EXPECT_EQ(Reserved(10, 1), from);
  EXPECT_EQ(Reserved(10, 2), to);
  // The platform's warehouse has no stock rows.
  const TradeOpResult missing = TradeUtils::ChangeTradeWarehouse(10, 3);
  EXPECT_EQ(Code(missing), -3);
  EXPECT_EQ(Msg(missing), L"键盘鼠标套装 规格:黑色 在新仓库中不存在 ");
  EXPECT_EQ(Reserved(10, 1), from);
}

TEST_F(TradeStateOnServer, PasswordsLockCheckAndPagesOnTheDemoSettings) {
  EXPECT_TRUE(TradeUtils::CheckForcePassword(L"demo-force-check", TradeUtils::kForceCheckPassword));
  // The second argument picks the setting to compare with: the same password fails for 0 and
  // passes for 1. An empty password fails too.
  EXPECT_FALSE(TradeUtils::CheckForcePassword(L"demo-force-send", 0));
  EXPECT_TRUE(TradeUtils::CheckForcePassword(L"demo-force-send", 1));
  EXPECT_FALSE(TradeUtils::CheckForcePassword(L"", 1));

  EXPECT_EQ(Code(TradeUtils::CheckQhTradeCheckout(12)), 2);
  EXPECT_EQ(Code(TradeUtils::CheckQhTradeCheckout(9)), 3);
  EXPECT_EQ(Code(TradeUtils::CheckQhTradeCheckout(999999)), 1);

  win::RecordingUrlOpener opener;
  win::UrlOpener* previous = win::SetUrlOpener(&opener);
  TradeUtils::OpenPlatformTradePage(9, nullptr);
  // The previous opener goes back before the local one leaves scope, or the installed pointer
  // would outlive its object.
  win::SetUrlOpener(previous);
  const std::wstring p = L"https://trade.example.com/taobao/detail?id=";
  // One order opens three pages here, one for each platform number.
  EXPECT_EQ(opener.opened, (std::vector<std::wstring>{p + L"TB000880000333", p + L"TB000880000334",
                                                      p + L"TB000880000335"}));

  TradeUtils::SetUcodeStatus({L"QH2026120001", L"QH2026120002"}, kUcodeToSend, nullptr);
  TradeUtils::WriteUcodeLog({L"QH2026120001", L"QH2026120002", L"QH-none"}, L"服务器测试唯一码", nullptr);
  // The pattern covers five codes though two were set, so the other three are seen to keep their
  // status.
  EXPECT_EQ(Column("SELECT CONCAT(Ucode, '=', Status) FROM g_goods_ucode WHERE Ucode LIKE 'QH20261200%' "
                   "ORDER BY Ucode"),
            (Rows{"QH2026120000=0", "QH2026120001=3", "QH2026120002=3", "QH2026120003=3", "QH2026120004=4"}));
  // The unknown code QH-none was passed as well and gets no log row.
  EXPECT_EQ(Column("SELECT CONCAT(Ucode, ':', OperatorID) FROM g_goods_ucode_log WHERE LogDetail=? ORDER BY Ucode",
                   {"服务器测试唯一码"}),
            (Rows{"QH2026120001:1", "QH2026120002:1"}));
  // In the demo data a code's status equals its last digit, so QH2026120001 goes back to 1 and
  // QH2026120002 to 2.
  ExecuteWithValues(s_, "UPDATE g_goods_ucode SET Status=CAST(RIGHT(Ucode, 1) AS SIGNED) WHERE Ucode LIKE 'QH20261200%'");
  ExecuteWithValues(s_, "DELETE FROM g_goods_ucode_log WHERE LogDetail=?", {"服务器测试唯一码"});
}

}  // namespace
