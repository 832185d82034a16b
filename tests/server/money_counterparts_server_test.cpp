// Counterparts, the settlement bills' cancels and the smaller due services on the
// private MariaDB with the demo data: what each answers and what the database holds
// afterwards. Each case puts back what it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "services/basic_tools/pickers.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"
#include "services/money_utils/settlement_bills.h"
#include "support/stand_in_windows.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

// Gives a service's JSON answer as literal text, so a test compares the whole answer with one raw
// string. An extra key, another key order or a changed message all fail the comparison.
std::string ShowCounterpart(const json::value& v) {
  return v.to_utf8(json::CVT_JSON_LITERAL);
}

// Adds only readers to the admin session. It has no TearDown of its own, so each test has to undo
// its writes in its own body, with values that match the demo rows.
class MoneyCounterpartsOnServer : public AdminOnServer {
 protected:
  std::string One(const std::string& sql) {
    const auto col = Column(sql);
    return col.empty() ? std::string("<none>") : col.at(0);
  }
  std::wstring WideOne(const std::string& sql) { return qv::Utf8ToWide(One(sql)); }
};

TEST_F(MoneyCounterpartsOnServer, NamesResolveExactlyAsTypedAndBalancesCarryTheirSign) {
  // The expected names are read from the tables rather than written out, so renaming a demo
  // counterpart does not break the cases; the rows with id 1 must exist.
  const std::wstring provider = WideOne("SELECT ProviderName FROM g_cfg_providerlist WHERE ProviderID=1");
  const std::wstring customer = WideOne("SELECT NickName FROM g_customer_customerlist WHERE CustomerID=1");
  struct Case {
    // Passed on untrimmed: a real provider name with one leading blank is not found (-3), while a
    // name of nothing but whitespace counts as empty (-2).
    std::wstring name;
    // 1 goes with the provider table and 2 with the customer table. 5 is accepted too, but 6 is
    // refused with -1 even though the name belongs to a real provider.
    int type;
    std::string result;
  } cases[] = {
      {provider, 1, R"({"customertype":1,"customerid":1,"code":0,"msg":"有效的对象名称!"})"},
      {customer, 2, R"({"customertype":2,"customerid":1,"code":0,"msg":"有效的对象名称!"})"},
      {L" " + provider, 1, R"({"code":-3,"msg":"不存在该对象名称!"})"},
      {L" \t\r\n", 1, R"({"code":-2,"msg":"对象名称为空!"})"},
      {provider, 6, R"({"code":-1,"msg":"无效的对象类别!"})"},
      {L"没有这个单位", 5, R"({"code":-3,"msg":"不存在该对象名称!"})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowCounterpart(MoneyUtils::ResolveCounterpart(c.name, c.type)), c.result) << c.type;
  // This form has no error code: an invalid kind and an unknown name both come back as 0, so a
  // caller cannot tell them apart.
  EXPECT_EQ(MoneyUtils::GetCounterpartId(1, provider), 1);
  EXPECT_EQ(MoneyUtils::GetCounterpartId(6, provider), 0);
  EXPECT_EQ(MoneyUtils::GetCounterpartId(5, L"没有这个单位"), 0);

  // The id stands five times in the balance statement, bound by name.
  decimal balance(7);
  EXPECT_TRUE(MoneyUtils::GetCounterpartBalance(2, 1, balance));
  EXPECT_EQ(balance.ToString(2), "50.00");
  EXPECT_TRUE(MoneyUtils::GetCounterpartBalance(1, 1, balance));
  EXPECT_EQ(balance.ToString(2), "-20.00");
  // 7 is a marker. Neither a missing customer nor an invalid kind may write to the output, so the
  // caller keeps the value it had.
  balance = 7;
  EXPECT_FALSE(MoneyUtils::GetCounterpartBalance(2, 5599999, balance));
  EXPECT_FALSE(MoneyUtils::GetCounterpartBalance(6, 1, balance));
  EXPECT_EQ(balance.ToString(0), "7");
  // Provider 1 stands at -20.00, and the two amounts sit on either side of that limit: 19.99 is
  // covered, exactly 20 is not, so equality does not count as enough.
  EXPECT_TRUE(MoneyUtils::IsProviderBalanceEnough(decimal("19.99"), 1));
  EXPECT_FALSE(MoneyUtils::IsProviderBalanceEnough(decimal("20"), 1));
}

TEST_F(MoneyCounterpartsOnServer, ChoosersHandTheChosenIdBackInATypedBlock) {
  StandInWindows standIns;
  standIns.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 2;
  });
  int id = 0;
  std::wstring name;
  EXPECT_TRUE(MoneyUtils::PickCounterpartName(nullptr, 2, id, name));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(name, WideOne("SELECT NickName FROM g_customer_customerlist WHERE CustomerID=2"));

  standIns.Register("OtherConfigWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("select_value", json::value(1));
  });
  EXPECT_TRUE(MoneyUtils::PickCounterpartName(nullptr, 5, id, name));
  EXPECT_EQ(id, 1);
  EXPECT_EQ(name, L"杭州物流园");

  standIns.Register("CrmCustomerListWindow", 2);
  name = L"kept";
  EXPECT_FALSE(MoneyUtils::PickCounterpartName(nullptr, 2, id, name));
  EXPECT_FALSE(MoneyUtils::PickCounterpartName(nullptr, 3, id, name));
  EXPECT_EQ(name, L"kept");
}

TEST_F(MoneyCounterpartsOnServer, FreightAndCashOnDeliveryBillsAreCancelledOnlyWhenOpen) {
  // Differs from the next call only in the third argument: 0 is refused as a logistics id, 1 is
  // accepted.
  EXPECT_EQ(ShowCounterpart(
                MoneyUtils::InsertPostageCharge(1, 5599, 0, L"SF-T", L"杭州", decimal("9.5"), L"测试", true)),
            R"({"code":-1,"msg":"无效的物流!"})");
  const MoneyUtils::MoneyResult made =
      MoneyUtils::InsertPostageCharge(1, 5599, 1, L"SF-T", L"杭州", decimal("9.5"), L"测试", true);
  // Fatal on failure, because the next line reads insert_id and everything after it works on that
  // bill.
  ASSERT_EQ(MoneyUtils::ResultCode(made), 0) << ShowCounterpart(made);
  const std::string id = std::to_string(made.get_item("insert_id").get(0));
  // The bill is stored under operation type 4 with status 0, and 9.5 reads back with four
  // decimals. Type 4 and 5599 are the pair the cancel by operation below has to pass.
  EXPECT_EQ(One("SELECT CONCAT(OperationType, ':', OperationID, ':', Postage, ':', CurStatus) FROM "
                "g_money_postagecharge WHERE ChargeID=" +
                id),
            "4:5599:9.5000:0");
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelPostageChargeOfOperation(4, 5599, L"退货取消")),
            R"({"code":0,"msg":"取消成功!"})");
  // Cancelling sets status 2 and appends to the summary instead of replacing it: 测试, then ;退货取消,
  // then the mark [已取消].
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, ':', Summary) FROM g_money_postagecharge WHERE ChargeID=" + id),
            "2:测试;退货取消[已取消]");
  // The search by operation no longer finds the cancelled bill, whereas the cancel by bill id
  // below still finds it and says that it is cancelled already.
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelPostageChargeOfOperation(4, 5599, L"")),
            R"({"code":-1,"msg":"未找到关联的货运结算单号!"})");
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelPostageCharge(std::stoi(id), L"")),
            R"({"code":-1,"msg":"该单为已取消单,无需再进行取消!"})");
  ExecuteWithValues(s_, "DELETE FROM g_money_postagecharge WHERE ChargeID=" + id);

  // The settled demo bill stays settled.
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelPostageChargeOfOperation(4, 5502, L"")),
            R"({"code":-2,"msg":"该邮资结算单已结算,无法进行取消!"})");
  // By bill id each state has its own code: -1 cancelled, -2 settled, -3 for an id that has no
  // bill.
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelPostageCharge(5502, L"")),
            R"({"code":-2,"msg":"该单为已结算单,无法进行取消操作!"})");
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelPostageCharge(5599999, L"")),
            R"({"code":-3,"msg":"无效的状态!"})");
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelCodCharge(0, L"")),
            R"({"code":-1,"msg":"无效的的邮资结算单号!"})");
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelCodCharge(5501, L"拒收")), R"({"code":0,"msg":"取消成功!"})");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, ':', Summary) FROM g_money_codlist WHERE ChargeID=5501"),
            "2:货到付款;拒收[已取消]");
  ExecuteWithValues(s_, "UPDATE g_money_codlist SET CurStatus=0, Summary='货到付款' WHERE ChargeID=5501");

  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelAgentTrade(5502, 1, L"退款")),
            R"({"code":0,"msg":"取消担保交易单成功!"})");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, ':', Summary) FROM g_money_agent WHERE AgentID=5502"),
            "2:担保交易;退款[已取消]");
  EXPECT_EQ(ShowCounterpart(MoneyUtils::CancelAgentTrade(5502, 1, L"")),
            R"({"code":-1,"msg":"该单为已取消单,无需再进行取消!"})");
  // ChargeOperator is cleared along with the status and summary, so that the demo row is whole
  // again for the next run.
  ExecuteWithValues(
      s_, "UPDATE g_money_agent SET CurStatus=0, ChargeOperator='', Summary='担保交易' WHERE AgentID=5502");
}

TEST_F(MoneyCounterpartsOnServer, DuesAreSettledByHandOrWrittenOffOnlyWhileOpen) {
  EXPECT_EQ(ShowCounterpart(MoneyUtils::MarkDueSettled(5504, 1, L"")),
            R"({"code":-2,"msg":"该应收应付单为已取消状态,无法进行取消!"})");
  EXPECT_EQ(ShowCounterpart(MoneyUtils::MarkDueSettled(5599999, 1, L"")),
            R"({"code":-1,"msg":"不存在的应收应付单!"})");
  // The operator passed as 1 lands in CheckOperator, and the note is added behind the old summary
  // after the mark [标记已结算].
  EXPECT_EQ(ShowCounterpart(MoneyUtils::MarkDueSettled(5502, 1, L"已线下付款")),
            R"({"code":0,"msg":"标记为已结算成功!"})");
  EXPECT_EQ(
      One("SELECT CONCAT(CurStatus, ':', CheckOperator, ':', Summary) FROM g_money_due WHERE DueID=5502"),
      "1:1:采购应付;[标记已结算]:已线下付款");
  ExecuteWithValues(
      s_,
      "UPDATE g_money_due SET CurStatus=0, CheckOperator='', CheckTime=NULL, Summary='采购应付' "
      "WHERE DueID=5502");

  // The purchase return 5501's due is written off already, so it has no open one.
  EXPECT_EQ(ShowCounterpart(MoneyUtils::WriteOffDueOfOperation(5501, 1, L"")),
            R"({"code":-1,"msg":"未找到关联的应收应付单号!"})");
  // -7 is a marker: for these two bill kinds the search returns 0 and must leave status untouched,
  // so status means something only when an id came back.
  int status = -7;
  EXPECT_EQ(MoneyUtils::FindOpenMoneyBill(MoneyUtils::kBillDueCharge, 5, 0, status), 0);
  EXPECT_EQ(MoneyUtils::FindOpenMoneyBill(MoneyUtils::kBillLog, 5, 0, status), 0);
  EXPECT_EQ(status, -7);
  // Escrow bills are found by the order alone.
  EXPECT_EQ(MoneyUtils::FindOpenMoneyBill(MoneyUtils::kBillAgent, 99, 21, status), 5501);
  EXPECT_EQ(status, 0);
  // The bill found here has status 1, so an id other than 0 does not by itself mean status 0; the
  // caller has to look at status as well.
  EXPECT_EQ(MoneyUtils::FindOpenMoneyBill(MoneyUtils::kBillInOut, 1, 2, status), 5504);
  EXPECT_EQ(status, 1);

  EXPECT_EQ(MoneyUtils::GetMoneyItemId(L"销售收款", 0), 5501);
  EXPECT_EQ(MoneyUtils::GetMoneyItemId(L"内部转账", 1), 5503);
  EXPECT_EQ(MoneyUtils::GetMoneyItemId(L"没有这个项目", 0), 0);
  // The detail text is unique to this test, and both the check and the delete below find the row
  // by it. kBillDue is stored as bill type 3.
  MoneyUtils::WriteMoneyLog(1, MoneyUtils::kBillDue, 5502, 3, L"服务器测试日志", 0);
  EXPECT_EQ(One("SELECT CONCAT(Operator, ':', BillType, ':', BillID, ':', LogType, ':', OptResult) FROM "
                "g_money_log "
                "WHERE LogDetail='服务器测试日志'"),
            "1:3:5502:3:0");
  ExecuteWithValues(s_, "DELETE FROM g_money_log WHERE LogDetail='服务器测试日志'");
}

TEST_F(MoneyCounterpartsOnServer, SourceBillsOpenTheirWindowsOrNothing) {
  StandInWindows standIns;
  std::vector<std::string> opened;
  std::wstring seen;
  for (const char* name : {"TradeDetailWindow", "PurchaseAOrderWindow", "MoneyInOutDetailWindow",
                           "MoneyCommonDetailWindow", "PurchaseOrderWindow"})
    standIns.Register(name, 1, [&, name](const StandInRun&, void* param) {
      opened.push_back(name);
      // These two windows get a pointer to an int, the other three a json::value. The cast has to
      // follow the window, as void* carries no type.
      if (std::string(name) == "TradeDetailWindow" || std::string(name) == "MoneyInOutDetailWindow")
        seen = std::to_wstring(*static_cast<int*>(param));
      else
        seen = static_cast<json::value*>(param)->to_string();
    });
  struct Case {
    int type, id;
    std::string result;
    const char* window;
    std::wstring param;
  } cases[] = {
      {1, 21, R"({"open_result":1,"code":0,"msg":""})", "TradeDetailWindow", L"21"},
      {2, 5599, R"({"open_result":1,"code":0,"msg":""})", "PurchaseAOrderWindow",
       LR"({"type":"view","order_id":5599,"use_sn":0})"},
      {9, 5504, R"({"open_result":1,"code":0,"msg":""})", "MoneyInOutDetailWindow", L"5504"},
      {7, 5506, R"({"open_result":0,"code":0,"msg":""})", "MoneyCommonDetailWindow",
       LR"({"sqlname":"money_due_detail_dueid","sqlwhere":"5506","title":"应收应付单详细信息","cb":0})"},
      {16, 3, R"({"open_result":1,"code":0,"msg":""})", "PurchaseOrderWindow",
       LR"({"type":"view","order_id":3})"},
      {12, 5, R"({"open_result":0,"code":0,"msg":""})", nullptr, L""},
      {17, 5, R"({"code":-1,"msg":"无效的来源!"})", nullptr, L""},
      {1, 0, R"({"code":-2,"msg":"无效的来源单号!"})", nullptr, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.id));
    opened.clear();
    seen.clear();
    EXPECT_EQ(ShowCounterpart(MoneyUtils::OpenSourceBill(nullptr, c.type, c.id)), c.result);
    // Comparing the whole list also catches a second window, or one opened where nullptr says
    // there should be none.
    EXPECT_EQ(opened, c.window ? std::vector<std::string>{c.window} : std::vector<std::string>{});
    EXPECT_EQ(seen, c.param);
  }
}

}  // namespace
}  // namespace qvtest
