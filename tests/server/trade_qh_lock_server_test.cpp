// The futures order desk's lock, verification and shipping on the private MariaDB with
// the demo data, logged in as admin, through the real procedures: the lock, the order
// states and the unique codes end in the database. Rows changed here are put back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orders/common/invalid_list_window.h"
#include "services/basic_tools/current_user.h"
#include "tests/server/trade_qh_desk_fixture.h"
#include "services/basic_tools/decorator_seam.h"
#include "widgets/decorators/after_bind.h"
#include "widgets/decorators/decorator_services.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQhLockOnServer : public TradeQhDeskOnServer {
 protected:
  // The program registers the row decorators and their services at start-up; the lock
  // mark compares the holder with the logged-in user.
  static void SetUpTestSuite() {
    PickerOnServer::SetUpTestSuite();
    RegisterAfterBindHandlers();
    BasicTools::InstallDecoratorServices();
  }
  static void TearDownTestSuite() {
    SetDecoratorServices(nullptr);
    PickerOnServer::TearDownTestSuite();
  }
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    KeepOrders({"g_trade_tradelist", "g_trade_log", "g_goods_ucode"}, 77000, 77009);
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refused_.push_back({p->title, p->rows});
    });
  }
  // "TradeStatus/OuterTradeStatus/code Status/CheckoutOperatorID" of an order.
  std::string State(int id) {
    const std::string n = std::to_string(id);
    return One("SELECT CONCAT(t.TradeStatus, '/', t.OuterTradeStatus, '/', IFNULL(GROUP_CONCAT(u.Status), '-'), '/', "
               "t.CheckoutOperatorID) FROM g_trade_tradelist t LEFT JOIN g_goods_ucode u ON u.TradeID = t.TradeID "
               "WHERE t.TradeID = " + n + " GROUP BY t.TradeID");
  }

  struct Refused {
    std::wstring title;
    TradeErrorRows rows;
  };
  std::vector<Refused> refused_;
};

TEST_F(TradeQhLockOnServer, CheckOutTwoCancelTheVerificationOfOneAndShipAnother) {
  const std::string me = std::to_string(BasicTools::GetCurrentUserId());
  Open([&](htmlayout::CCoolWindow* w) {
    // QH77008 is held by zhangmin: refused, the other two are taken.
    CheckOnly(w, {77004, 77008, 77005});
    in::Click(Find(w, L"#btn_checkout_trade"));
    qvview::Pump();
    EXPECT_EQ(Row(List(w), 77004).get_attribute(L"checkio", L""), std::wstring(L"1"));
    EXPECT_EQ(Row(List(w), 77005).get_attribute(L"checkio", L""), std::wstring(L"1"));
    EXPECT_EQ(Row(List(w), 77008).get_attribute(L"checkio", L""), std::wstring(L"2"));
    ASSERT_EQ(refused_.size(), 1u);
    EXPECT_EQ(refused_[0].title, L"签出失败订单");
    ASSERT_EQ(refused_[0].rows.size(), 1u);
    EXPECT_EQ(refused_[0].rows[0][0], L"QH77008");

    CheckOnly(w, {77004});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"撤销验货成功！");
    ClickMenu(w, L"#mnu_checkout_cancel");
    // The list is read again: the order shows its new state and keeps its lock mark.
    EXPECT_EQ(GetElemText(Row(List(w), 77004), "[field=OuterTradeStatus]"), L"待验货");
    EXPECT_EQ(Row(List(w), 77004).get_attribute(L"checkio", L""), std::wstring(L"1"));

    CheckOnly(w, {77005});
    ClickMenu(w, L"#mnu_qh_send");
    EXPECT_FALSE(Row(List(w), 77005));  // shipped orders leave the futures list
  });
  EXPECT_EQ(State(77004), "10/0/2/" + me);  // back to verification, its code too, still locked
  EXPECT_EQ(State(77005), "8/2/4/" + me);   // shipped, its code shipped
  EXPECT_EQ(State(77008), "10/2/3/2");      // zhangmin keeps the lock
}

// A batch ships the orders waiting for shipment and lists the others; a check-in
// releases the lock with its log line.
TEST_F(TradeQhLockOnServer, ABatchShipsTheWaitingOrdersAndACheckInReleasesTheLock) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The menu opens on QH77007, the first checked row (newest review first).
    CheckOnly(w, {77000, 77006, 77007});
    in::Click(Find(w, L"#btn_checkout_trade"));
    qvview::Pump();
    ClickMenu(w, L"#mnu_qh_send_batch");
    ASSERT_EQ(refused_.size(), 1u);
    EXPECT_EQ(refused_[0].title, L"批量期货订单发货未成功订单");
    EXPECT_EQ(refused_[0].rows, (TradeErrorRows{{L"QH77000", L"订单不是待发货的期货订单"}}));
    EXPECT_FALSE(Row(List(w), 77006));
    CheckOnly(w, {77000});
    in::Click(Find(w, L"#btn_checkin_trade"));
    qvview::Pump();
    EXPECT_EQ(Row(List(w), 77000).get_attribute(L"checkio", L""), std::wstring(L""));
  });
  EXPECT_EQ(State(77006), "8/2/4/" + std::to_string(BasicTools::GetCurrentUserId()));
  EXPECT_EQ(State(77007).substr(0, 6), "8/2/4/");
  EXPECT_EQ(State(77000), "10/0/2/0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_trade_log WHERE TradeID = 77000 AND LogDetail = '期货签入订单'"), "1");
}

}  // namespace
}  // namespace qvtest
