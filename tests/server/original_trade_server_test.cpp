// The original orders window on the private MariaDB with the demo data and the
// hand-over stand-ins, logged in as admin: a batch hand-over of two platform orders
// (one refused) and the manual change of one awaiting payment. Rows changed here are
// put back (the area shares one database).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class OriginalTradeOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    const std::vector<std::string> plan =
        Column("SELECT CONCAT(NoCounter, '|', IFNULL(NoDate, '')) FROM g_sys_noplan WHERE _TableName='g_trade_tradelist'");
    plan_ = plan.empty() ? "" : plan[0];
    maxTrade_ = Column("SELECT IFNULL(MAX(TradeID), 0) FROM g_trade_tradelist")[0];
    maxCustomer_ = Column("SELECT IFNULL(MAX(CustomerID), 0) FROM g_customer_customerlist")[0];
    maxLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log")[0];
  }
  void TearDown() override {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    for (const std::string& sql : {
             "DELETE FROM g_trade_goodslist WHERE TradeID > " + maxTrade_,
             "DELETE FROM g_trade_tradelist WHERE TradeID > " + maxTrade_,
             "DELETE FROM g_customer_customerlist WHERE CustomerID > " + maxCustomer_,
             "DELETE FROM g_trade_log WHERE RecID > " + maxLog_,
             std::string("UPDATE g_api_tradelist SET CurStatus = CASE BillID WHEN '7101' THEN 0 ELSE 2 END, TradeID = 0, "
                         "bDelayForUnpay = 0 WHERE BillID IN ('7101', '7103', '7104')"),
         })
      ExecuteWithValues(s_, sql);
    if (!plan_.empty()) {
      const std::size_t bar = plan_.find('|');
      ExecuteWithValues(s_, "UPDATE g_sys_noplan SET NoCounter=?, NoDate=NULLIF(?, '') WHERE _TableName='g_trade_tradelist'",
                        {std::stoi(plan_.substr(0, bar)), plan_.substr(bar + 1)});
    }
    PickerOnServer::TearDown();
  }
  // Runs the window modally; `act` runs once it is open. The refused-orders list opens
  // beside it, so the window is closed by its own handle.
  static void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    InWindowClosedByHandle("OriginalTradeWindow", act);
    RunWindowModalByName("OriginalTradeWindow", nullptr, nullptr, nullptr);
  }
  static element BillRow(htmlayout::CCoolWindow* w, const wchar_t* bill) {
    return Find(w, (std::wstring(L"#trade_list > tr[rec_id=\"") + bill + L"\"]").c_str());
  }
  static void TickBills(htmlayout::CCoolWindow* w, const std::vector<const wchar_t*>& bills) {
    for (const wchar_t* b : bills) {
      const element row = BillRow(w, b);
      ASSERT_TRUE(row) << qv::WideToUtf8(b);
      in::Click(row.find_first(L"[field=Adr]"), htmlayout::CONTROL_KEY_PRESSED);
    }
    qvview::Pump();
  }

  std::string plan_, maxTrade_, maxCustomer_, maxLog_;
};

TEST_F(OriginalTradeOnServer, HandOverMakesOneSystemOrderAndTheManualChangeEndsHandedOver) {
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(BillRow(w, L"7103"));
    EXPECT_EQ(BillRow(w, L"7101").get_attribute(L"data-CurStatus", L""), L"0");
    TickBills(w, {L"7103", L"7104"});
    in::Click(Find(w, L"#btn_submit_trade"));
    qvview::Pump();
    // The refused order is listed; the list was read again.
    EXPECT_EQ(BillRow(w, L"7103").get_attribute(L"data-CurStatus", L""), L"4");
    EXPECT_EQ(BillRow(w, L"7104").get_attribute(L"data-CurStatus", L""), L"2");

    in::Click(BillRow(w, L"7101").find_first(L"[field=Adr]"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"操作危险，确定要手动修改?");
    in::Click(Find(w, L"#btn_status_changes"));
    qvview::Pump();
  });
  const std::vector<std::string> refused = Column(
      "SELECT CONCAT(CurStatus, '|', TradeID) FROM g_api_tradelist WHERE BillID='7104'");
  EXPECT_EQ(refused, (std::vector<std::string>{"2|0"}));
  const std::vector<std::string> made = Column(
      "SELECT CONCAT(tt.TradeStatus, '|', tt.TradeNO2, '|', tt.ShopID, '|', "
      "(SELECT COUNT(*) FROM g_trade_goodslist g WHERE g.TradeID=tt.TradeID), '|', "
      "(SELECT GROUP_CONCAT(g.TradeSpecCode, 'x', CAST(g.SellCount AS SIGNED)) FROM g_trade_goodslist g WHERE g.TradeID=tt.TradeID), "
      "'|', CAST(tt.GoodsTotal AS SIGNED), '|', CAST(tt.RcvTotal AS SIGNED)) "
      "FROM g_api_tradelist at JOIN g_trade_tradelist tt ON tt.TradeID=at.TradeID "
      "WHERE at.BillID='7103' AND at.CurStatus=4");
  EXPECT_EQ(made, (std::vector<std::string>{"2|TB7103000001|1|1|6900001000002x2|248|246"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID > " + maxTrade_)[0], "2");

  EXPECT_EQ(Column("SELECT CurStatus FROM g_api_tradelist WHERE BillID='7101'")[0], "4");
  const std::vector<std::string> log = Column(
      "SELECT l.LogDetail FROM g_trade_log l JOIN g_api_tradelist at ON at.TradeID=l.TradeID "
      "WHERE at.BillID='7101' AND l.RecID > " + maxLog_ + " ORDER BY l.RecID");
  EXPECT_EQ(log, (std::vector<std::string>{"递交原始单:TB7101000001", "原始单: TB7101000001 订单手动付款"}));
  // The quoted nickname became a customer as it is.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_customer_customerlist WHERE NickName='li''ming'")[0], "1");
}

}  // namespace
}  // namespace qvtest
