// The distributor login's order views on the gallery's screen, opened from 账款管理 > 分销
// as fenxiao_a (杭州星河分销 31101): the order query with its first page of the
// distributor's own orders, a clicked order's goods and the filter row narrowing the
// page by status, and the sales detail of shop 31101 filtered over the demo's dates.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryDistriViews : public WindowGallery {
 protected:
  CMainWindow* MainAsDistributor() {
    CloseDbConnection();
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-distri'", "fenxiao_a"));
    CurrentUserRecord user;
    user.UID = 31101;
    user.UserName = L"fenxiao_a";
    BasicTools::SetCurrentUser(user);
    if (!RegisterCoolPanelClass()) return nullptr;
    auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (main) WaitForData(main->hwnd(), main->root());
    return main;
  }
  static std::string Count(win::HWND h, const std::string& selector) {
    std::string n;
    qvdisplay::RunViewScript(h, "String(document.querySelectorAll('" + selector + "').length)", &n);
    return n;
  }
  void Look(CBaseWindow* tab, const std::string& name) {
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / (name + ".png")).wstring()));
    for (const std::string& b : ViewRules(tab->hwnd(), name)) ADD_FAILURE() << b;
  }
};

TEST_F(WindowGalleryDistriViews, OrderQueryOfTheDistributorLogin) {
  CMainWindow* main = MainAsDistributor();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_trade_query"},
                   "DistributorTradeQueryWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  const std::string rows =
      ServerText("SELECT LEAST(COUNT(*), 30) FROM g_trade_tradelist WHERE ShopID IN (31101,31102)");
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(h, "#trade_list tr[rec_id]") == rows; }, kWait))
      << Count(h, "#trade_list tr[rec_id]");
  const element row = tab->root().find_first(L"#trade_list tr[rec_id]");
  ASSERT_TRUE(row);
  // The row is wider than the screen: click its first cell.
  ASSERT_TRUE(ClickAt(h, row.find_first(L"[field=TradeNO]")));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(h, "#tradegoods_list tr[rec_id]") != "0"; }, kWait));
  // The filter row's status choice narrows the page to the orders awaiting shipment.
  const element status = tab->root().find_first(L"#trade_list > tr.filter > [ff=TradeStatus] widget");
  ASSERT_TRUE(status);
  EXPECT_TRUE(htmlayout::input::ChooseOption(status, json::value(5)));
  EXPECT_TRUE(
      qvdisplay::RunUntil([&] { return Count(h, "#trade_list tr[rec_id]:not([hidden])") != rows; }, kWait));
  EXPECT_NE(Count(h, "#trade_list tr[rec_id]:not([hidden])"), "0");
  EXPECT_EQ(Count(h, "#trade_list tr[rec_id]:not([hidden]):not([data-TradeStatus=\"5\"])"), "0");
  WaitForData(h, tab->root());
  Look(tab, "DistributorTradeQueryWindow-fenxiao_a");
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

TEST_F(WindowGalleryDistriViews, SalesDetailOfTheDistributorsShop) {
  CMainWindow* main = MainAsDistributor();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_sell_detail"},
                   "DistributorsSellDetail");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  SetCtrlText(tab, "#bussiness_date_begin", L"2020-01-01");
  SetCtrlInt(tab, "#peroidtime", 1);
  for (element o : tab->root().select_all(L"#shopname option"))
    if (o.get_attribute(L"value", L"") == L"31101") o.set_state(htmlayout::STATE_CHECKED, 0);
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_filter")));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(h, "#trade_sell_detail_list tr[rec_id]") != "0"; }, kWait));
  WaitForData(h, tab->root());
  Look(tab, "DistributorsSellDetail-fenxiao_a");
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
