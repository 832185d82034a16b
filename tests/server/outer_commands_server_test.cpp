// Outer-system commands through the developer's server: the command is logged,
// answered by its stand-in procedure (which changes the demo data as the platform
// service would) or by a set answer, and the client's operations read the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ext_command/ext_command.h"
#include "services/trade_hg_utils/customs_commands.h"
#include "services/trade_utils/outsourced_commands.h"
#include "services/trade_utils/print_data.h"
#include "services/trade_utils/refund_commands.h"
#include "services/trade_utils/waybill_commands.h"
#include "tests/server/admin_session_fixture.h"

namespace {

using Texts = std::vector<std::string>;

class OuterCommandsOnServer : public qvtest::AdminOnServer {
 protected:
  // Every case starts from the demo state it relies on, whichever case ran before: no
  // answers left set, and order 5101 not yet submitted to its outsourced warehouse.
  void SetUp() override {
    AdminOnServer::SetUp();
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer");
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET OuterTradeStatus=0, OuterTradeNO='', CheckMsg='' "
                          "WHERE TradeID=5101");
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer");
    AdminOnServer::TearDown();
  }
  // The newest logged commands, oldest first: "async:module:method:args".
  Texts LoggedSince(int recId) {
    return Column(
        "SELECT CONCAT(bAsync, ':', IFNULL(PushType, '-'), ':', Module, ':', Method, ':', Args) "
        "FROM dev_ext_cmd_log WHERE RecID > ? ORDER BY RecID",
        {recId});
  }
  int LastLogId() {
    const Texts t = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    return std::stoi(t.at(0));
  }
  static std::string Show(const json::value& v) { return v.to_utf8(json::CVT_JSON_LITERAL); }
};

TEST_F(OuterCommandsOnServer, RefundApprovalWritesBCheckedAndIsLogged) {
  const int from = LastLogId();
  const std::string checked = "SELECT bChecked FROM g_api_refundlist WHERE RecID=5101";
  json::value r = TradeUtils::ExamineRefund(5101, L"同意退款\U0001F600");
  EXPECT_EQ(Show(r), R"({"code":0,"msg":"审核退款操作成功!"})");
  EXPECT_EQ(Column(checked), Texts{"1"});
  r = TradeUtils::CancelRefundExamine(5101, L"撤回");
  EXPECT_EQ(Show(r), R"({"code":0,"msg":"退款取消审核操作成功!"})");
  EXPECT_EQ(Column(checked), Texts{"0"});
  // The platform does not know the refund.
  r = TradeUtils::RefuseRefund(999999, L"不同意");
  EXPECT_EQ(Show(r), R"({"code":-3,"msg":"操作失败:平台没有该退款单"})");
  EXPECT_EQ(LoggedSince(from), (Texts{"0:-:refund:sync_refund_examine:[5101,\"同意退款😀\",\"admin\"]",
                                      "0:-:refund:sync_refund_examine_cancel:[5101,\"撤回\",\"admin\"]",
                                      "0:-:refund:sync_refund_refuse:[999999,\"不同意\"]"}));
}

TEST_F(OuterCommandsOnServer, SetAnswersRefuseOrAnswerNothing) {
  ExecuteWithValues(
      s_,
      "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, bNoRow, Code, Flag, Msg) VALUES "
      "('refund', 'sync_refund_refuse', '5102', 0, NULL, 1, '买家已撤销申请'),"
      "('refund', 'sync_refund_examine', NULL, 1, NULL, NULL, NULL),"
      "('outer', 'deliver_order', NULL, 0, 10, 0, '仓库停止接单')");
  EXPECT_EQ(Show(TradeUtils::RefuseRefund(5102, L"不同意")),
            R"({"code":-3,"msg":"操作失败:买家已撤销申请"})");
  // Only the set first argument is refused.
  EXPECT_EQ(Show(TradeUtils::RefuseRefund(5101, L"不同意")), R"({"code":0,"msg":"拒绝退款操作成功!"})");
  // No answer row is an error, and bChecked stays.
  EXPECT_EQ(Show(TradeUtils::ExamineRefund(5102, L"同意")),
            R"({"code":-99,"msg":"操作异常:服务器未返回结果"})");
  EXPECT_EQ(Column("SELECT bChecked FROM g_api_refundlist WHERE RecID=5102"), Texts{"0"});
  // The outer system's refusal comes back as flag 0 and leaves the order alone.
  EXPECT_EQ(Show(TradeUtils::DeliverOutsourcedTrade(5101)), R"({"bSuccess":0,"ErrorMsg":"仓库停止接单"})");
  EXPECT_EQ(
      Column("SELECT CONCAT(OuterTradeStatus, ':', OuterTradeNO) FROM g_trade_tradelist WHERE TradeID=5101"),
      Texts{"0:"});

  // A set error reaches each operation as its error result.
  ExecuteWithValues(s_,
                    "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, ErrorMsg) VALUES "
                    "('wms', 'get_wms_trade_status', NULL, 'WMS接口超时'),"
                    "('refund', 'sync_refund_examine_cancel', '5103', '平台连接超时')");
  EXPECT_EQ(Show(TradeUtils::QueryOutsourcedTradeStatus(5108)),
            R"({"bSuccess":false,"ErrorMsg":"调用接口失败"})");
  EXPECT_EQ(Show(TradeUtils::CancelRefundExamine(5103, L"撤回")),
            R"({"code":-99,"msg":"操作异常:平台连接超时"})");
  EXPECT_EQ(Column("SELECT bChecked FROM g_api_refundlist WHERE RecID=5103"), Texts{"1"});
}

TEST_F(OuterCommandsOnServer, OutsourcedOrderSubmittedThenCancelled) {
  const std::string state =
      "SELECT CONCAT(OuterTradeStatus, ':', OuterTradeNO) FROM g_trade_tradelist WHERE TradeID=5101";
  const int from = LastLogId();
  EXPECT_EQ(Show(TradeUtils::DeliverOutsourcedTrade(5101)),
            R"({"bSuccess":1,"ErrorMsg":"递交成功,外部单号WW51-5101"})");
  EXPECT_EQ(Column(state), Texts{"1:WW51-5101"});
  EXPECT_EQ(Show(TradeUtils::DeliverOutsourcedTrade(5101)),
            R"({"bSuccess":false,"ErrorMsg":"订单状态不对"})");
  EXPECT_EQ(Show(TradeUtils::CancelOutsourcedTrade(5101)), R"({"bSuccess":1,"ErrorMsg":"取消成功"})");
  EXPECT_EQ(Column(state), Texts{"0:"});
  EXPECT_EQ(LoggedSince(from),
            (Texts{"0:-:outer:deliver_order:[51,1,5101]", "0:-:outer:cancel_order:[51,\"WW51-5101\",1]"}));
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET CheckMsg='' WHERE TradeID=5101");

  // Refusals on the client side send nothing.
  const int before = LastLogId();
  EXPECT_EQ(Show(TradeUtils::DeliverOutsourcedTrade(5115)),
            R"({"bSuccess":false,"ErrorMsg":"订单正在处理"})");
  EXPECT_EQ(Show(TradeUtils::CancelOutsourcedTrade(1)), R"({"bSuccess":false,"ErrorMsg":"订单类型不正确"})");
  EXPECT_EQ(
      Show(TradeUtils::CancelOutsourcedTrade(5114)),
      R"({"bSuccess":false,"ErrorMsg":"期货订单状态是待发货，请在期货订单管理界面撤销验货后，再驳回审核！"})");
  EXPECT_EQ(Show(TradeUtils::CancelOutsourcedTrade(5103)), R"({"bSuccess":false,"ErrorMsg":"订单状态不对"})");
  EXPECT_EQ(LastLogId(), before);
}

TEST_F(OuterCommandsOnServer, WmsBatchAndQuery) {
  const std::string states =
      "SELECT CONCAT(TradeID, ':', OuterTradeStatus) FROM g_trade_tradelist "
      "WHERE TradeID IN (5107, 5108) ORDER BY TradeID";
  EXPECT_EQ(Show(TradeUtils::CreateWmsTrades(L"5107")), R"({"bFalse":0,"ErrorMsg":""})");
  EXPECT_EQ(Show(TradeUtils::QueryOutsourcedTradeStatus(5107)), R"({"bSuccess":true,"ErrorMsg":""})");
  EXPECT_EQ(Show(TradeUtils::ConsignWmsTrades(L"5107,5108")), R"({"bFalse":0,"ErrorMsg":""})");
  EXPECT_EQ(Column(states), (Texts{"5107:7", "5108:7"}));
  EXPECT_EQ(Show(TradeUtils::CancelWmsTrades(L"5107")),
            R"({"bFalse":1,"ErrorMsg":"订单取消错误：QT2026125107不是该状态的京东仓储订单"})");
  EXPECT_EQ(Show(TradeUtils::QueryOutsourcedTradeStatus(5101)),
            R"({"bSuccess":false,"ErrorMsg":"订单类型不正确"})");
  ExecuteWithValues(s_,
                    "UPDATE g_trade_tradelist SET OuterTradeStatus=0, OuterTradeNO='' WHERE TradeID=5107");
  ExecuteWithValues(
      s_, "UPDATE g_trade_tradelist SET OuterTradeStatus=2, OuterTradeNO='WMS5108' WHERE TradeID=5108");
  // Single-order WMS cancel of a submitted order.
  EXPECT_EQ(Show(TradeUtils::CancelOutsourcedTrade(5108)), R"({"bSuccess":true,"ErrorMsg":""})");
  EXPECT_EQ(Column(states), (Texts{"5107:0", "5108:0"}));
  ExecuteWithValues(
      s_, "UPDATE g_trade_tradelist SET OuterTradeStatus=2, OuterTradeNO='WMS5108' WHERE TradeID=5108");
}

TEST_F(OuterCommandsOnServer, WaybillNumbersLandInThePool) {
  const std::string pool =
      "SELECT CONCAT(COUNT(*), ':', MIN(PostID), ':', MAX(PostID)) FROM g_logistic_postlist "
      "WHERE LogisticID=? AND RecID > ?";
  const int lastRec = std::stoi(Column("SELECT MAX(RecID) FROM g_logistic_postlist").at(0));
  EXPECT_EQ(Show(TradeUtils::FetchWaybillNumbers(52)), R"({"bSuccess":true,"ErrorMsg":""})");
  EXPECT_EQ(Column(pool, {52, lastRec}), Texts{"100:268000000106:268000000205"});
  EXPECT_EQ(Show(TradeUtils::FetchWaybillNumbers(51)),
            R"({"bSuccess":true,"ErrorMsg":"已获取100个物流单号"})");
  EXPECT_EQ(Column(pool, {51, lastRec}), Texts{"100:110000000003:110000000102"});
  EXPECT_EQ(Show(TradeUtils::FetchWaybillNumbers(53)),
            R"({"bSuccess":false,"ErrorMsg":"尚不支持获取该物流公司的物流单号"})");
  EXPECT_EQ(Show(TradeUtils::FetchWaybillNumbers(55)), R"({"bSuccess":false,"ErrorMsg":"该物流公司没授权"})");
  EXPECT_EQ(TradeUtils::GetWaybillKind(53), 2);
  EXPECT_EQ(TradeUtils::GetWaybillKind(54), 2);
  EXPECT_EQ(TradeUtils::GetWaybillKind(1), 0);
  ExecuteWithValues(s_, "DELETE FROM g_logistic_postlist WHERE RecID > ?", {lastRec});
}

TEST_F(OuterCommandsOnServer, PrintDataAndPackageCodes) {
  json::value r = TradeUtils::LoadLbpPrintData(L"LBP5116000001", 5116, 1);
  EXPECT_EQ(r.get_item("code"), json::value(0)) << Show(r);
  EXPECT_EQ(r.get_item("LbpCky2Name"), json::value(L"杭州中转仓"));
  EXPECT_EQ(
      Column(
          "SELECT CONCAT_WS(':', PayAccount, LogisticStatus, LbpDataLoaded, LbpSendAlarmFlag, LbpCky2Name, "
          "LbpPartner, LbpSndTime) FROM g_trade_extend WHERE TradeID=5116"),
      Texts{"buyer5116@example.com:2:1:1:杭州中转仓:菜鸟物流:当日达"});
  r = TradeUtils::LoadLbpPrintData(L"NO-SUCH", 5117, 2);
  EXPECT_EQ(Show(r), R"({"code":-1,"msg":"平台没有该订单的打印数据"})");
  EXPECT_TRUE(Column("SELECT TradeID FROM g_trade_extend WHERE TradeID=5117").empty());
  ExecuteWithValues(s_,
                    "UPDATE g_trade_extend SET LbpDataLoaded='', LbpSendAlarmFlag='', LbpCky2Name='', "
                    "LbpPartner='', LbpSndTime='' WHERE TradeID=5116");

  EXPECT_EQ(Show(TradeUtils::LoadTopPackageCodes({3, 1, 2, 1})), R"({"status":0,"msg":""})");
  EXPECT_EQ(Column("SELECT CONCAT(ShopID, ':', TopPackageCode) FROM g_cfg_shoplist WHERE ShopID IN (1, 2, 3) "
                   "ORDER BY ShopID"),
            (Texts{"1:https://qr.example.com/package/1", "2:https://qr.example.com/package/2", "3:"}));
  ExecuteWithValues(s_, "UPDATE g_cfg_shoplist SET TopPackageCode='' WHERE ShopID IN (1, 2)");
}

TEST_F(OuterCommandsOnServer, CustomsPushAndCommandForms) {
  EXPECT_EQ(Show(TradeHgUtils::CloseHgTrade(5101)), R"({"code":0})");
  EXPECT_EQ(Show(TradeHgUtils::QueryHgTradeStatus(999999)), R"({"code":1,"msg":"海关没有该订单的申报单"})");
  EXPECT_EQ(Show(TradeUtils::PushTradeToInterface(5101)), R"({"bSuccess":true,"ErrorMsg":"推送成功"})");
  EXPECT_EQ(Show(TradeUtils::PushTradeToInterface(999999)),
            R"({"bSuccess":false,"ErrorMsg":"订单推送失败:订单不存在"})");

  // An unknown method is an error, never a success with the start values.
  int flag = 0;
  std::wstring text;
  EXPECT_THROW(ExtCommand("refund", "sync_refund_unknown").Arg(1).Answer(flag).Answer(text).Run(),
               soci::soci_error);
  // Module and method never become SQL text.
  try {
    ExtCommand("refund", "x(1);DROP TABLE g_api_refundlist;--").Answer(flag).Run();
    ADD_FAILURE() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_NE(std::string(e.what()).find("plain identifiers"), std::string::npos) << e.what();
  }

  const int from = LastLogId();
  ExtCommand("trade", "sync_bytid").Arg(5101).Arg(L"TB5101000001").Post(7);
  EXPECT_EQ(LoggedSince(from), Texts{"1:7:trade:sync_bytid:[5101,\"TB5101000001\"]"});
  TradeUtils::DealLogisticPrintTrades(L"5101,5102");
  TradeUtils::CancelLogisticPrintTrades(L"5101");
  TradeUtils::RefreshLogisticTraces(L"268000000101", 52);
  EXPECT_EQ(LoggedSince(from).size(), 4u);
}

// An asynchronous command runs its stand-in with the values bound as sent (a quote
// stays text, a time past 2038 stays whole); a set answer or the lack of a stand-in
// keeps it from running, and a stand-in's own failure reaches the client.
TEST_F(OuterCommandsOnServer, AsynchronousCommandsRunTheirStandInWithTheBoundValues) {
  const std::string callFrom = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_procedure_call_log").at(0);
  const auto calls = [&] {
    return Column("SELECT ProcName FROM dev_procedure_call_log WHERE RecID > " + callFrom + " ORDER BY RecID");
  };
  const long long late = 4102444800;  // 2100-01-01
  ExtCommand("trade", "sync_bytid").Arg(73001).Arg(L"TB1',x").Post(7);
  ExtCommand("trade", "sync_bynick").Arg(73001).Arg(L"a, b").Post(7);
  ExtCommand("trade", "sync_bytime").Arg(73001).Arg64(late - 86400).Arg64(late).Post(7);
  ExtCommand("goods", "sync_goods").Arg(73001).Arg(2).Arg(L"羊毛 围巾").Arg64(0).Arg64(late).Post(9);
  EXPECT_EQ(calls(), (Texts{"EXT_trade_sync_bytid(73001,TB1',x)", "EXT_trade_sync_bynick(73001,a, b)",
                            "EXT_trade_sync_bytime(73001,4102358400,4102444800)",
                            "EXT_goods_sync_goods(73001,2,羊毛 围巾,0,4102444800)"}));

  // A set answer takes the stand-in's place: a refusal is the client's error, a row
  // without one accepts the command.
  ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, ErrorMsg, bNoRow) VALUES "
                        "('goods', 'sync_goods', '73002', '店铺授权已过期', 0), ('trade', 'sync_bynick', NULL, NULL, 1)");
  try {
    ExtCommand("goods", "sync_goods").Arg(73002).Arg(1).Arg(L"").Arg64(0).Arg64(late).Post(9);
    ADD_FAILURE() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_NE(std::string(e.what()).find("店铺授权已过期"), std::string::npos) << e.what();
  }
  EXPECT_NO_THROW(ExtCommand("trade", "sync_bynick").Arg(73001).Arg(L"c").Post(7));
  // No stand-in: accepted and logged only.
  const int from = LastLogId();
  EXPECT_NO_THROW(ExtCommand("trade", "sync_qv_unknown").Arg(1).Post(7));
  EXPECT_EQ(LoggedSince(from), Texts{"1:7:trade:sync_qv_unknown:[1]"});
  EXPECT_EQ(calls().size(), 4u);

  ExecuteWithValues(s_, "DROP PROCEDURE IF EXISTS EXT_trade_qv_refuse");
  ExecuteWithValues(s_, "CREATE PROCEDURE EXT_trade_qv_refuse(IN p INT) BEGIN SIGNAL SQLSTATE '45000' "
                        "SET MESSAGE_TEXT = '平台服务不可用'; END");
  EXPECT_THROW(ExtCommand("trade", "qv_refuse").Arg(1).Post(7), soci::soci_error);
  ExecuteWithValues(s_, "DROP PROCEDURE EXT_trade_qv_refuse");
}

}  // namespace
