// A repair order on its road through the list desks on the private MariaDB: reviewed
// in the review list, received at the stock-in desk, stepped back in the query window.
#include <gtest/gtest.h>

#include <algorithm>

#include "aftersales/repair_lists_fixture.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Reviewed in the review list, received at the stock-in desk, stepped back in the
// query window: the stock-in is written off and the order awaits its item again.
TEST_F(RepairQueryOnServer, AnOrderIsReviewedReceivedAndSteppedBack) {
  StandInWindows prompt;
  prompt.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"入错仓库"));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"审核保修单成功!");
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, 30406);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_check_pass")));
    qvview::Pump();
  });
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE SmsType=12 AND TargetID=30406 AND RecID>" + lastSms_), "1");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修入库成功!");
  Run("RepairStockinWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, 30406);
    InActiveDialog("RepairStockinOpWindow", [&](htmlayout::CCoolWindow* d) {
      Type(d, L"#edt_stockin_count", L"1");
      EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
      qvview::Pump();
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_stockin")));
    qvview::Pump();
  });
  const std::string stockin = One("SELECT StockinID FROM g_repair_list WHERE RepairID=30406");
  EXPECT_EQ(One("SELECT CONCAT(OperationType, '|', Status) FROM g_stock_stockin WHERE StockinID=" + stockin), "7|1");
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30406"), "2");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE SmsType=13 AND TargetID=30406 AND RecID>" + lastSms_), "1");
  // A step back the service refuses (30419 has no stock-in) leaves the list as it was.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单对应的保修入库单无效");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单驳回成功!");
  Run("RepairQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    const std::vector<int> opened = Ids(List(w));
    Pick(w, 30419);
    Menu(w, Row(List(w), 30419), L"#menu_revert_to_stockin");
    EXPECT_EQ(Ids(List(w)), opened);
    Pick(w, 30406);
    Menu(w, Row(List(w), 30406), L"#menu_revert_to_stockin");
    EXPECT_EQ(Row(List(w), 30406).find_first(L"[field=RepairStatus]").text(), L"待入库");
  });
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', StockinID) FROM g_repair_list WHERE RepairID=30406"), "1|0");
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=" + stockin), "-1");
}

}  // namespace
}  // namespace qvtest
