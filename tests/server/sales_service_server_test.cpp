// After-sales services on the private MariaDB with the demo returns 56xx and the
// server's stand-ins: the review and its exchange order, two reviewers of one
// return, the stock-in and settlement rejections, and the outer pushes with set
// answers. Every row a case touches is put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/sales_service_utils/sellback_review.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "tests/server/admin_session_fixture.h"
#include "tests/server/server_keep.h"

namespace {

using Rows = std::vector<std::string>;

// Each case calls the services on the demo returns and compares short texts built by Sellback,
// Logs and One with the expected ones. Answer sets what an outer system replies, and keep_ holds
// the rows to be put back. The helpers read through the session, so they see what the services
// left in the database.
class SellbackOnServer : public qvtest::AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    // Read before the Keep calls, because their conditions are built from it. Orders above this
    // number are the ones a review created.
    lastTrade_ = std::stoi(Column("SELECT IFNULL(MAX(TradeID), 0) FROM g_trade_tradelist").at(0));
    keep_ = std::make_unique<qvtest::KeptRows>(s_);
    const std::string ids = "BETWEEN 5600 AND 5699";
    keep_->Keep("g_sellback_list", "SellbackID " + ids);
    keep_->Keep("g_sellback_goodslist", "SellbackID " + ids);
    keep_->Keep("g_sellback_log", "SellbackID " + ids);
    keep_->Keep("g_sms_send", "TargetID " + ids);
    keep_->Keep("g_stock_stockin", "StockinID " + ids);
    keep_->Keep("g_stock_spec", "SpecID IN (1, 5, 6)");
    keep_->Keep("g_money_postagecharge", "ChargeID " + ids);
    // Order 1 is the sale behind the demo returns; the second half of the condition matches no row
    // yet and stands for the exchange orders still to come.
    keep_->Keep("g_trade_goodslist", "TradeID = 1 OR TradeID > " + std::to_string(lastTrade_));
    keep_->Keep("g_trade_tradelist", "TradeID = 1 OR TradeID > " + std::to_string(lastTrade_));
    keep_->Keep("g_trade_log", "TradeID > " + std::to_string(lastTrade_));
    keep_->Keep("g_customer_customerlist", "CustomerID = 4");
    keep_->Keep("g_cfg_sys", "CfgKey IN ('trade_bAutoSellbackTradeToPre', 'trade_bAutoPreTradeToChk')");
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer");
    keep_.reset();
    AdminOnServer::TearDown();
  }
  std::string One(const std::string& sql, const db::SqlValues& values = {}) {
    const Rows r = Column(sql, values);
    return r.empty() ? "<none>" : r[0];
  }
  // The state of a return as one text. "4:0:1::0" reads as status 4, no stock-in, bSFManual set,
  // an empty PushNO between the two colons and no outer number. CONCAT_WS would skip a NULL and
  // shift the fields.
  std::string Sellback(int id) {
    return One(
        "SELECT CONCAT_WS(':', TradeStatus, StockinID, bSFManual, PushNO, OuterOrderNO <> '') FROM "
        "g_sellback_list WHERE SellbackID=?",
        {id});
  }
  Rows Logs(int id) {
    return Column(
        "SELECT CONCAT(operator, ':', LogDetail) FROM g_sellback_log WHERE SellbackID=? ORDER BY RecID",
        {id});
  }
  // The module, method and first argument select the call that gets this answer. Columns and
  // values are put into the statement as written, so text among the values needs its own quotes.
  void Answer(const std::string& module, const std::string& method, const std::string& firstArg,
              const std::string& columns, const std::string& values) {
    ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, " + columns +
                              ") VALUES ('" + module + "', '" + method + "', '" + firstArg + "', " + values +
                              ")");
  }
  static int Code(const ServiceOpResult& r) { return ServiceOpCode(r); }
  static std::wstring Msg(const ServiceOpResult& r) { return ServiceOpMsg(r); }

  int lastTrade_ = 0;
  std::unique_ptr<qvtest::KeptRows> keep_;
};

TEST_F(SellbackOnServer, ReviewWithExchangeLinesLeavesTheExchangeOrder) {
  // Taken before the review, as the later check compares the reserved count with this figure.
  const std::string reserved =
      One("SELECT SUM(OrderCount) FROM g_stock_spec WHERE WarehouseID=1 AND SpecID IN (1, 5)");
  const ServiceOpResult r = SalesServiceUtils::ReviewSellback(5602);
  ASSERT_EQ(Code(r), 0) << qv::WideToUtf8(Msg(r));
  EXPECT_EQ(Sellback(5602), "0:0:0::0");
  const std::string tradeId = One("SELECT NewTradeID FROM g_sellback_list WHERE SellbackID=5602");
  ASSERT_GT(std::stoi(tradeId), lastTrade_);
  // The total is 2 x 100 + 1 x 59.9 = 259.9; the line discount of 20 is not taken off it. Both pay
  // times go through IFNULL so that two missing ones count as equal and the last field is still 1.
  EXPECT_EQ(One("SELECT CONCAT_WS(':', TradeType, TradeFrom, TradeStatus, ShopID, CustomerID, SndTo, "
                "DistrictAlias, "
                "GoodsTotal, GoodsTypeCount, SellSkuCount, SalesManName, RegOperatorID, "
                "IFNULL(PayTime, 'null') = IFNULL((SELECT PayTime FROM g_trade_tradelist WHERE TradeID=1), "
                "'null')) "
                "FROM g_trade_tradelist WHERE TradeID=?",
                {std::stoi(tradeId)}),
            "4:5:2:2:4:朱芳:广州市 天河区:259.9000:2.0000:3.0000:admin:1:1");
  EXPECT_EQ(Column("SELECT CONCAT_WS(':', SpecID, SellCount, SellPrice, DiscountMoney) FROM "
                   "g_trade_goodslist WHERE TradeID=? ORDER BY RecID",
                   {std::stoi(tradeId)}),
            (Rows{"1:2.0000:100.0000:20.0000", "5:1.0000:59.9000:0.0000"}));
  // Two pieces of spec 1 and one of spec 5 make the 3 that are added.
  EXPECT_EQ(One("SELECT SUM(OrderCount) FROM g_stock_spec WHERE WarehouseID=1 AND SpecID IN (1, 5)"),
            std::to_string(std::stoi(reserved) + 3))
      << "an exchange order awaiting review reserves its goods";
  EXPECT_EQ(Column("SELECT CONCAT_WS(':', SmsType, CurStatus, Phones) FROM g_sms_send WHERE TargetID=5602"),
            (Rows{"15:2:13810102947"}));
  EXPECT_EQ(Logs(5602), (Rows{"1:退换单审核通过"}));
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_trade_log WHERE TradeID=?",
                   {std::stoi(tradeId)}),
            (Rows{"1:售后新建换货订单"}));
  EXPECT_FALSE(InTransaction());

  // Reviewed once: a second review is refused and makes nothing.
  EXPECT_EQ(Code(SalesServiceUtils::ReviewSellback(5602)), -4);
  // Still the one exchange order from the first review.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID > ?", {lastTrade_}), "1");
}

// A service that checked the status only before taking the lock would let both reviewers through.
// The holder forces that overlap, and the counts at the end show one order and one SMS.
TEST_F(SellbackOnServer, TwoReviewersOfOneReturnMakeOneExchangeOrder) {
  // A third session holds the row until both reviewers have passed their first
  // read and wait for the lock.
  soci::session holder, second;
  soci::dti::OpenSession(holder, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  soci::dti::OpenSession(second, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  second.uppercase_column_names(true);
  holder << "START TRANSACTION";
  int status = 0;
  holder << "SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=5602 FOR UPDATE", soci::into(status);
  // The race means something only while the return still awaits review.
  ASSERT_EQ(status, 4);

  int codes[2] = {0, 0};
  // Each thread sets its own session, because two threads cannot share a connection at the same
  // time. Until the joins, s_ belongs to the second thread and this one uses only the holder.
  std::thread other([&] {
    SetThreadDbSession(&second);
    codes[1] = Code(SalesServiceUtils::ReviewSellback(5602));
    SetThreadDbSession(nullptr);
  });
  std::thread mine([&] {
    SetThreadDbSession(&s_);
    codes[0] = Code(SalesServiceUtils::ReviewSellback(5602));
    SetThreadDbSession(nullptr);
  });
  // Both wait on the locked row (or one already refused, when it came late).
  for (int i = 0; i < 2000; ++i) {
    int waiting = 0;
    // The polling statement contains the searched text itself, so its own connection is left out
    // of the count.
    holder
        << "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE '%SellBackID=%FOR UPDATE%' "
           "AND ID <> CONNECTION_ID()",
        soci::into(waiting);
    // Two waiting sessions end the loop early. When the tries run out the test goes on, and the
    // expected outcome is the same.
    if (waiting >= 2) break;
    std::this_thread::yield();
  }
  // The commit frees the row and has to come before the joins, since both threads wait for it.
  holder << "COMMIT";
  other.join();
  mine.join();
  SetThreadDbSession(&s_);
  // Either reviewer may win, so the codes are sorted: the refused -4 comes first, the accepted 0
  // second.
  std::sort(codes, codes + 2);
  EXPECT_EQ(codes[0], -4);
  EXPECT_EQ(codes[1], 0);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID > ?", {lastTrade_}), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE TargetID=5602"), "1");
  second.close();
  holder.close();
}

TEST_F(SellbackOnServer, ReviewByReceiverType) {
  // The third field is the text Sellback gives after the review.
  struct Case {
    int id, code;
    std::string after;
  };
  // An accepted review brings the status to 0; what it adds depends on the receiver, as the PushNO
  // of 5608 or the outer number of 5603. The refused 5609 stays at status 4 but has its bSFManual
  // flag set, and 5611 keeps status 5 and its stock-in.
  const Case cases[] = {
      {5601, 0, "0:0:0::0"},             // own warehouse, no exchange
      {5603, 0, "0:0:0::1"},             // 科捷: outer number
      {5606, 0, "0:0:0::1"},             // GSM: outer number and serial numbers
      {5608, 0, "0:0:0:SF200005608:0"},  // SF pickup pushed last
      {5609, -9, "4:0:1::0"},            // waiting for the SF screening
      {5611, -4, "5:5611:0::0"},         // already received
      {999999, -4, "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ServiceOpResult r = SalesServiceUtils::ReviewSellback(c.id);
    EXPECT_EQ(Code(r), c.code) << qv::WideToUtf8(Msg(r));
    EXPECT_EQ(Sellback(c.id), c.after);
  }
  // A refused pickup rolls the whole review back.
  ExecuteWithValues(s_, "UPDATE g_sellback_list SET TradeStatus=4, PushNO='' WHERE SellbackID=5608");
  // The return was reviewed in the loop above, so it was set back to status 4 without a PushNO;
  // this answer then makes the pickup fail with its own message.
  Answer("logisticprint", "deal_sales_back", "5608", "Code, Msg", "7, '超出取件范围'");
  const ServiceOpResult refused = SalesServiceUtils::ReviewSellback(5608);
  EXPECT_EQ(Code(refused), -70);
  EXPECT_EQ(Msg(refused), L"顺丰推送异常:超出取件范围");
  // Status 4 and the empty PushNO show that nothing of the failed review was kept.
  EXPECT_EQ(Sellback(5608), "4:0:0::0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE TargetID=5608"), "1") << "only the first review's SMS";
}

TEST_F(SellbackOnServer, StockinRejectionByStockinState) {
  struct Case {
    int id, code;
    std::string stockin;  // Status:TargetID of its stock-in afterwards
  };
  // The stock-in's own state decides what happens to it, while the return itself goes back in all
  // four accepted cases. For 5614 the document keeps status 1 and only its TargetID becomes 0.
  const Case cases[] = {
      {5621, -3, "1:5621"},  // awaiting settlement, not received
      {5611, 0, "-1:5611"},  // unreviewed stock-in cancelled
      {5612, 0, "-1:5612"},  // reviewed stock-in written off
      {5613, 0, "2:5613"},   // status 2: nothing undone
      {5614, 0, "1:0"},      // a registered parcel's: kept and released
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ServiceOpResult r = SalesServiceUtils::RejectSellbackStockIn(c.id);
    EXPECT_EQ(Code(r), c.code) << qv::WideToUtf8(Msg(r));
    // In the demo data a stock-in has the same number as its return, so one id serves both
    // queries.
    EXPECT_EQ(One("SELECT CONCAT(Status, ':', TargetID) FROM g_stock_stockin WHERE StockinID=?", {c.id}),
              c.stockin);
    // The refused 5621 has no success message and no log line to look for.
    if (c.code == 0) {
      EXPECT_EQ(Msg(r), L"售后退货入库审核-驳回入库成功!");
      EXPECT_EQ(Sellback(c.id), "0:0:0::0");
      EXPECT_EQ(Logs(c.id), (Rows{"1:收货入库审核-驳回入库"}));
    }
  }
  EXPECT_EQ(Column("SELECT SpecID FROM g_sellback_goodslist WHERE SellbackID=5614"), (Rows{"6"}))
      << "lines added at receipt without a count go";
  EXPECT_EQ(Code(SalesServiceUtils::RejectSellbackStockIn(0)), -1);
  EXPECT_FALSE(InTransaction());
}

TEST_F(SellbackOnServer, SettlementRejection) {
  // A return received by an outer warehouse is refused before anything else is tried.
  const ServiceOpResult outer = SalesServiceUtils::RejectSettlementToStockIn(5622);
  EXPECT_EQ(Code(outer), -11);
  EXPECT_EQ(Msg(outer), L"非正常仓接收的退货单无法驳回!");

  // The nested write-off is refused (stopped warehouse): nothing of the rejection stays.
  const ServiceOpResult refused = SalesServiceUtils::RejectSettlementToStockIn(5623);
  // The reason given by the write-off is passed on behind a prefix, and the status, stock-in and
  // goods cost stay as they were.
  EXPECT_EQ(Code(refused), -6);
  EXPECT_EQ(Msg(refused), L"冲销入库单失败:仓库已停用，不能冲销");
  EXPECT_EQ(Sellback(5623), "1:5623:0::0");
  EXPECT_EQ(One("SELECT 0 + GoodsCost FROM g_sellback_goodslist WHERE SellbackID=5623"), "32.95");

  // The counts before the rejection; this case lowers them and compares afterwards.
  const std::string backCount =
      One("SELECT 0 + BackCount FROM g_trade_goodslist WHERE TradeID=1 AND SpecID=6");
  const std::string customer =
      One("SELECT CONCAT(0 + GoodsTotal, ':', 0 + BackCount) FROM g_customer_customerlist "
          "WHERE CustomerID=4");
  // Two messages in the same state: the rejection withdraws the one of type 4 (CurStatus 5) and
  // leaves type 15 at 1.
  ExecuteWithValues(
      s_, "INSERT INTO g_sms_send (TargetID, SmsType, CurStatus) VALUES (5621, 4, 1), (5621, 15, 1)");
  const ServiceOpResult r = SalesServiceUtils::RejectSettlementToStockIn(5621);
  ASSERT_EQ(Code(r), 0) << qv::WideToUtf8(Msg(r));
  EXPECT_EQ(Msg(r), L"售后退换结算驳回入库成功!");
  EXPECT_EQ(Sellback(5621), "0:0:0::0");
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=5621"), "-1");
  EXPECT_EQ(One("SELECT 0 + GoodsCost FROM g_sellback_goodslist WHERE SellbackID=5621"), "0");
  EXPECT_EQ(One("SELECT 0 + BackCount FROM g_trade_goodslist WHERE TradeID=1 AND SpecID=6"),
            std::to_string(std::stoi(backCount) - 1));
  // The customer's totals are only required to have changed; their new values are not checked
  // here.
  EXPECT_NE(One("SELECT CONCAT(0 + GoodsTotal, ':', 0 + BackCount) FROM g_customer_customerlist WHERE "
                "CustomerID=4"),
            customer);
  EXPECT_NE(One("SELECT CurStatus FROM g_money_postagecharge WHERE ChargeID=5621"), "0")
      << "freight bill cancelled";
  EXPECT_EQ(
      Column("SELECT CONCAT(SmsType, ':', CurStatus) FROM g_sms_send WHERE TargetID=5621 ORDER BY RecID"),
      (Rows{"4:5", "15:1"}));
  // The stock-in rejection logs before the settlement's own line, so the one runs inside the
  // other.
  EXPECT_EQ(Logs(5621), (Rows{"1:收货入库审核-驳回入库", "1:退换结算驳回入库"}));
  EXPECT_FALSE(InTransaction());
}

TEST_F(SellbackOnServer, StockinCheckGoodsLinesAndTheScreeningWait) {
  // The check takes the return from status 5 to 1 and its stock-in to 1, so a second check finds
  // nothing awaiting it.
  const ServiceOpResult checked = SalesServiceUtils::CheckSellbackStockin(5611);
  EXPECT_EQ(Code(checked), 0) << qv::WideToUtf8(Msg(checked));
  EXPECT_EQ(Sellback(5611), "1:5611:0::0");
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=5611"), "1");
  const ServiceOpResult again = SalesServiceUtils::CheckSellbackStockin(5611);
  EXPECT_EQ(Code(again), 1);
  EXPECT_EQ(Msg(again), L"退换单不是入库待审核状态");

  // The 1.5 is added to the line the return already has, giving 2.5; that line keeps its discount
  // of 1 and the 0.8 passed here is not used.
  EXPECT_EQ(Code(SalesServiceUtils::AddSellbackGoods(5601, 2, 6, decimal("1.5"), decimal("59.9"),
                                                     decimal("0.8"), L"x")),
            0);
  EXPECT_EQ(One("SELECT CONCAT_WS(':', SellCount, SellPrice, SellDis) FROM g_sellback_goodslist WHERE "
                "SellbackID=5601"),
            "2.5000:59.9000:1.0000");
  // The pair 2 and 6 is accepted above, while 2 and 1 do not belong together and count as unknown
  // goods.
  const ServiceOpResult unknown =
      SalesServiceUtils::AddSellbackGoods(5601, 2, 1, decimal(1), decimal(1), decimal(1), L"");
  EXPECT_EQ(Code(unknown), 2);
  EXPECT_EQ(Msg(unknown), L"货品不存在");
  EXPECT_EQ(Code(SalesServiceUtils::AddSellbackGoods(0, 2, 6, decimal(1), decimal(1), decimal(1), L"")), -1);

  // Cancelling clears only the bSFManual flag, and the status stays 4. A second call finds no wait
  // to cancel and gets another code than an unknown return.
  EXPECT_EQ(Code(SalesServiceUtils::CancelSellbackSFManualWait(5609, L"")), 0);
  EXPECT_EQ(Sellback(5609), "4:0:0::0");
  EXPECT_EQ(Logs(5609), (Rows{"1:取消顺丰人工筛单等待"}));
  EXPECT_EQ(Code(SalesServiceUtils::CancelSellbackSFManualWait(5609, L"")), -5);
  EXPECT_EQ(Code(SalesServiceUtils::CancelSellbackSFManualWait(999999, L"")), -3);

  EXPECT_TRUE(SalesServiceUtils::InsertServiceCaseLog(56, L"跟进"));
  EXPECT_EQ(One("SELECT CONCAT(Operator, ':', LogDetail) FROM g_services_caselog WHERE CaseID=56"), "1:跟进");
  // This table is not among the kept ones, so the case removes its line itself.
  ExecuteWithValues(s_, "DELETE FROM g_services_caselog WHERE CaseID=56");
  EXPECT_EQ(qv::WideToUtf8(SalesServiceUtils::GenerateCaseNo()).substr(0, 2), "SW");
}

TEST_F(SellbackOnServer, OuterWarehouseSubmissionByTypeAndAnswer) {
  // Each case gives the return, the warehouse and its type, the answer to set, and the result,
  // message and status expected afterwards.
  struct Case {
    int id, warehouse, type;
    const char* answer;  // "" the stand-in's, "refuse", "norow", "error"
    bool accepted;
    std::wstring message;
    std::string status;
  };
  // The status depends on type and answer. Type 3 goes from 4 to 9 when accepted, to 6 when
  // refused and stays at 4 without a row; type 9 ends at 8 both when refused and without a row.
  // Type 5 stays at 4 throughout.
  const Case cases[] = {
      {5603, 51, 1, "", true, L"退货单已接收,外部单号WR51-5603", "7"},
      {5604, 53, 3, "", true, L"退货单已接收,外部单号WR53-5604", "9"},
      {5606, 57, 7, "", true, L"退货单已接收,外部单号WR57-5606", "9"},
      {5607, 59, 9, "", true, L"退货单已接收,外部单号WR59-5607", "9"},
      {5603, 51, 1, "refuse", false, L"仓库停止接单", "6"},
      {5604, 53, 3, "refuse", false, L"仓库停止接单", "6"},
      {5606, 57, 7, "refuse", false, L"仓库停止接单", "8"},
      {5607, 59, 9, "refuse", false, L"仓库停止接单", "8"},
      {5604, 53, 3, "norow", false, L"操作失败！", "4"},
      {5607, 59, 9, "norow", false, L"操作失败！", "8"},
      {5603, 51, 1, "error", false, L"操作失败！", "4"},
      {5605, 55, 5, "", true, L"", "4"},
      {5605, 55, 5, "refuse", false, L"仓库停止接单", "4"},
      {5605, 55, 5, "error", false, L"调接口失败", "4"},
      {5601, 0, 2, "", false, L"仓库类型不支持", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + c.answer);
    // Several cases use the same return, so the answers, the status and the log are reset each
    // time; otherwise a refusal would carry over into the next case.
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer");
    ExecuteWithValues(s_, "UPDATE g_sellback_list SET TradeStatus=4 WHERE SellbackID=?", {c.id});
    ExecuteWithValues(s_, "DELETE FROM g_sellback_log WHERE SellbackID=?", {c.id});
    // Type 5 goes through another module and is found by the number of the return, the other types
    // by that of the warehouse.
    const std::string module = c.type == 5 ? "wms" : "outer";
    const std::string method = c.type == 5 ? "create_wms_return" : "deliver_order";
    const std::string first = std::to_string(c.type == 5 ? c.id : c.warehouse);
    const std::string a = c.answer;
    if (a == "refuse")
      Answer(module, method, first, c.type == 5 ? "Flag, Msg" : "Code, Flag, Msg",
             c.type == 5 ? "1, '仓库停止接单'" : "10, 0, '仓库停止接单'");
    if (a == "norow") Answer(module, method, first, "bNoRow", "1");
    // The error text does not reach the caller, who gets a general message; the text of a refusal
    // is passed on unchanged.
    if (a == "error") Answer(module, method, first, "ErrorMsg", "'WMS接口超时'");
    const SellbackPushResult r = SalesServiceUtils::PushSellbackToOuterWarehouse(c.id, c.warehouse, c.type);
    // The fallback is the opposite of the expected value, so a result without the item fails
    // instead of passing by chance.
    EXPECT_EQ(r.get_item("OrderStatus").get(!c.accepted), c.accepted);
    EXPECT_EQ(r.get_item("StatusMessage").get(L"?"), c.message);
    EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=?", {c.id}), c.status);
    const Rows logs = Logs(c.id);
    // An exception or an empty answer is logged for these types; type 5 writes no line for an
    // error, nor does a plain refusal.
    if ((a == "norow" || a == "error") && c.type != 5) {
      // The size is asserted first because logs[0] is read next.
      ASSERT_EQ(logs.size(), 1u);
      EXPECT_EQ(logs[0].rfind("1:接口发生异常：", 0), 0u) << logs[0];
    } else {
      EXPECT_TRUE(logs.empty());
    }
  }

  // WMS query and cancel of a 京东仓储 return.
  const WmsReturnResult status = SalesServiceUtils::QueryOuterReturnStatus(5605, 5, 9);
  EXPECT_TRUE(status.get_item("bSuccess").get(false));
  // Query and cancel want opposite states: with 9 the query succeeds and the cancel is refused,
  // with 8 it is the other way round. Both turn down type 3.
  EXPECT_EQ(SalesServiceUtils::QueryOuterReturnStatus(5605, 5, 8).get_item("ErrorMsg").get(L""),
            L"该退货单状态不正确");
  EXPECT_EQ(SalesServiceUtils::QueryOuterReturnStatus(5604, 3, 9).get_item("ErrorMsg").get(L""),
            L"不支持该退货单类型");
  EXPECT_TRUE(SalesServiceUtils::CancelOuterReturn(5605, 5, 8).get_item("bSuccess").get(false));
  const WmsReturnResult cancel = SalesServiceUtils::CancelOuterReturn(5605, 5, 9);
  EXPECT_FALSE(cancel.get_item("bSuccess").get(true));
  EXPECT_EQ(cancel.get_item("msg").get(L""), L"WMS退货单不可取消");
  EXPECT_EQ(SalesServiceUtils::CancelOuterReturn(5604, 3, 9).get_item("msg").get(L""), L"该退货单类型不正确");
}

}  // namespace
