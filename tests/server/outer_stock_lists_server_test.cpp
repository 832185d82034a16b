// The outsourced order lists and the stock-in push end to end on the private MariaDB
// with the demo data and the outer-system stand-ins: a demo order checked and submitted,
// then its check taken back; a demo stock-in pushed to the interface system.
#include <gtest/gtest.h>

#include "stock/outerstock_lists_fixture.h"

namespace qvtest {
namespace {

class OuterStockListsServer : public OuterStockListsOnServer {};

TEST_F(OuterStockListsServer, ADemoOrderIsCheckedSubmittedAndTakenBack) {
  Run("OuterStockOrderCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(Find(w, L"#order_list"), 24400);
    PickerOnServer::Menu(w, Row(Find(w, L"#order_list"), 24400), L"#mnu_check");
    EXPECT_FALSE(Row(Find(w, L"#order_list"), 24400));  // no longer awaiting its check
  });
  EXPECT_EQ(One("SELECT CONCAT(OuterStatus, '|', CHKOperatorID, '|', OuterOrderNO LIKE 'WW%') FROM g_outerstock_order "
                "WHERE OrderID=24400"),
            "2|1|1");
  const std::vector<std::string> log = OrderLog("24400");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "委外出入库单审核");
  EXPECT_EQ(log[1].rfind("生成委外单号：WW", 0), 0u) << log[1];
  EXPECT_EQ(log[2], "委外出入库单递交");
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"outer.deliver_other_outorder([24400])"}));

  Run("OuterStockOrderSendWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(Find(w, L"#order_list"), 24400);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核?");
    PickerOnServer::Menu(w, Row(Find(w, L"#order_list"), 24400), L"#mnu_retcheck");
  });
  EXPECT_EQ(One("SELECT CONCAT(OuterStatus, '|', OuterOrderNO) FROM g_outerstock_order WHERE OrderID=24400"), "0|");
  EXPECT_EQ(OrderLog("24400").back(), "委外出入库单驳回审核");
  EXPECT_EQ(CommandsSent().back(), "outer.cancel_other_order([24400])");
}

TEST_F(OuterStockListsServer, ADemoStockinIsPushedToTheInterfaceSystem) {
  std::vector<int> left;
  Run("OuterSysStockinPushWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(Find(w, L"#stockin_list"), 24401);
    PickerOnServer::Menu(w, Row(Find(w, L"#stockin_list"), 24401), L"#mnu_stockin_push");
    left = Ours(Find(w, L"#stockin_list"));
  });
  EXPECT_EQ(PushStateOf(24401), "2|推送成功");
  EXPECT_EQ(left, (std::vector<int>{24400, 24402}));
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"interface.push_stockin([24401])"}));
}

}  // namespace
}  // namespace qvtest
