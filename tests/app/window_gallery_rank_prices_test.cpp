// The rank price windows on the gallery's screen, opened from 账款管理 > 分销 as a user
// would: the price list tab as admin with a price's log shown, the change log tab, and the
// price query as the distributor login fenxiao_a, which lists rank 31101's prices only.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryRankPrices : public WindowGallery {
 protected:
  CMainWindow* Main() {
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

// 分销级别价格管理 as a tab: the demo prices, and a click on a price of 31101 shows its log.
TEST_F(WindowGalleryRankPrices, PriceListTabWithTheLogOfAClickedPrice) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab = OpenByClicks(
      main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_rank_price"}, "DistriRankPriceWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(h, "#price_list tr[rec_id]") == "30"; }, kWait));
  const element row = tab->root().find_first(L"#price_list tr[data-SpecID='31301'][data-RankID='31101']");
  if (!row) {
    // The demo's first page holds the base SKUs: search the distribution SKU by its code.
    SetCtrlText(tab, "#search_item", L"FX_100%");
    ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_search")));
    qvview::Pump();
  }
  const element found = tab->root().find_first(L"#price_list tr[data-SpecID='31301'][data-RankID='31101']");
  ASSERT_TRUE(found);
  ASSERT_TRUE(ClickAt(h, found));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(h, "#price_log tr[rec_id]") == "2"; }, kWait))
      << Count(h, "#price_log tr[rec_id]");
  WaitForData(h, tab->root());
  Look(tab, "DistriRankPriceWindow-log");
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

// 价格修改日志 as a tab: every demo log row, newest first.
TEST_F(WindowGalleryRankPrices, ChangeLogTab) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_price_editlog"},
                   "DistriRankPriceEditlogWindow");
  ASSERT_NE(tab, nullptr);
  const std::string rows = ServerText("SELECT LEAST(COUNT(*), 30) FROM g_distri_rankspec_price_editlog");
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(tab->hwnd(), "#log_list tr[rec_id]") == rows; }, kWait));
  Look(tab, "DistriRankPriceEditlogWindow-tab");
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

// 分销价格查询 as fenxiao_a (distributor 31101, rank 31101): its rank's prices only. As
// admin the window tells that the login is no distributor's and stays empty.
TEST_F(WindowGalleryRankPrices, PriceQueryOfTheDistributorLogin) {
  CloseDbConnection();
  ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-distri'", "fenxiao_a"));
  CurrentUserRecord user;
  user.UID = 31101;
  user.UserName = L"fenxiao_a";
  BasicTools::SetCurrentUser(user);
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_price_search"},
                   "DistriPriceSearchWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(h, "#price_list tr[rec_id]") == "30"; }, kWait));
  std::set<std::wstring> ranks;
  for (const element& row : tab->root().select_all(L"#price_list tr[rec_id]"))
    ranks.insert(row.get_attribute(L"data-RankID", L""));
  EXPECT_EQ(ranks, (std::set<std::wstring>{L"31101"}));
  EXPECT_EQ(qv::WideToUtf8(tab->root().find_first(L"#total_count").text()),
            ServerText("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE RankID=31101"));
  Look(tab, "DistriPriceSearchWindow-fenxiao_a");
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
