// The return review list end to end on the developer's server: opened by name, the
// demo returns listed, an exchange reviewed into its exchange order and a return
// cancelled with its waiting SMS withdrawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "aftersales/sellback_new_fixture.h"
#include "aftersales/sellback_review_demo.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class SellbackCheckServer : public SellbackNewOnServer {
 protected:
  void SetUp() override {
    SellbackNewOnServer::SetUp();
    RestoreReviewDemoRows([this](const std::string& sql) { Exec(sql); });
  }
  void TearDown() override {
    RestoreReviewDemoRows([this](const std::string& sql) { Exec(sql); });
    SellbackNewOnServer::TearDown();
  }
};

TEST_F(SellbackCheckServer, TheDemoReturnsAreReviewedIntoTheirExchangeOrderOrCancelled) {
  std::vector<int> listed, after;
  const int result = Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetWindowRegistryName(w), "SellbackCheckWindow");
    const element list = Find(w, L"#sellback_check_list");
    for (int id : Ids(list))
      if (id >= 28200 && id <= 28399) listed.push_back(id);
    Tick(list, {28201});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单审核成功！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_check")));
    qvview::Pump();
    in::Click(Row(list, 28205));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消该退换单[RB2026121528205]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消该退换单成功!");
    Menu(w, Row(list, 28205), L"#menu_cancel");
    after = Ids(list);
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(listed, (std::vector<int>{28206, 28205, 28204, 28203, 28202, 28201, 28209, 28208, 28207}));
  const std::string order = One("SELECT NewTradeID FROM g_sellback_list WHERE SellbackID=28201");
  EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=28201"), "0");
  ASSERT_NE(order, "0");
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CAST(SellCount AS CHAR)) FROM g_trade_goodslist WHERE TradeID=" + order),
            (std::vector<std::string>{"28112:1.0000"}));
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', NewTradeID) FROM g_sellback_list WHERE SellbackID=28205"), "2|0");
  EXPECT_EQ(One("SELECT CurStatus FROM g_sms_send WHERE RecID=28201"), "5");
  EXPECT_EQ(std::count(after.begin(), after.end(), 28201) + std::count(after.begin(), after.end(), 28205), 0);
}

}  // namespace
}  // namespace qvtest
