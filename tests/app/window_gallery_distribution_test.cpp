// The distributor windows on the gallery's screen, opened from 账款管理 > 分销 or their
// opener as a user would: the directory with the demo distributors, the editor of
// 31101 with its shops ticked, its recharge log, and the ledger tab filtered to 31101.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryDistribution : public WindowGallery {
 protected:
  static std::string Rows(win::HWND h, const char* list) {
    std::string n;
    qvdisplay::RunViewScript(
        h, std::string("String(document.querySelectorAll('") + list + " tr[rec_id]').length)", &n);
    return n;
  }
};

// 账款管理 > 分销 > 分销商设置: the directory lists the demo distributors; 修改 on 31101
// opens the editor with its two shops ticked, and its recharge log lists its recharges.
TEST_F(WindowGalleryDistribution, DirectoryEditorAndRechargeLogFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  bool seen = false, editorSeen = false, logSeen = false;
  std::vector<std::string> broken;
  std::string listed, logRows;
  std::wstring shops;
  WhenOpen(
      "DistributorSettingWindow",
      [&](htmlayout::CCoolWindow* w) {
        qvdisplay::RunUntil([&] { return (listed = Rows(w->hwnd(), "#distributorlist")) == "4"; }, kWait);
        for (const std::string& b : Look(w, "DistributorSettingWindow-menu")) broken.push_back(b);
        const element row = w->root().find_first(L"#distributorlist tr[rec_id='31101']");
        if (!row) return;
        row.set_state(htmlayout::STATE_CHECKED);
        WhenOpen(
            "DistributorDetailWindow",
            [&](htmlayout::CCoolWindow* d) {
              shops = GetCtrlText(d, "#sel_shop caption");
              for (const std::string& b : Look(d, "DistributorDetailWindow-31101")) broken.push_back(b);
              // The shop list opened with the pointer lies inside the dialog (its shops scroll).
              const element popup = d->root().find_first(L"#sel_shop > popup");
              if (!popup || !ClickAt(d->hwnd(), d->root().find_first(L"#sel_shop"))) {
                broken.push_back("the shop list did not open");
              } else if (!qvdisplay::RunUntil(
                             [&] {
                               return InView(d->hwnd(), popup,
                                             "e.getBoundingClientRect().height > 0 && "
                                             "e.getBoundingClientRect().bottom <= window.innerHeight") == "true";
                             },
                             kWait)) {
                broken.push_back("the shop list runs past the dialog's edge");
              }
              qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "DistributorDetailWindow-shops.png").wstring());
            },
            &editorSeen);
        htmlayout::input::Click(w->root().find_first(L"#btn_modify"));
        qvview::Pump();
        WhenOpen(
            "DistributorRechargeLogWindow",
            [&](htmlayout::CCoolWindow* d) {
              qvdisplay::RunUntil([&] { return (logRows = Rows(d->hwnd(), "#log_list")) == "3"; }, kWait);
              for (const std::string& b : Look(d, "DistributorRechargeLogWindow-31101")) broken.push_back(b);
            },
            &logSeen);
        htmlayout::input::Click(w->root().find_first(L"#mnu_recharge_log"));
        qvview::Pump();
      },
      &seen);
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_money")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_money #li_distri")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_money #li_m_distri_setting")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(editorSeen);
  EXPECT_TRUE(logSeen);
  EXPECT_EQ(listed, "4");
  EXPECT_NE(shops.find(L"星河分销淘宝店"), std::wstring::npos) << qv::WideToUtf8(shops);
  EXPECT_EQ(logRows, "3");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// 账款管理 > 分销 > 分销商可用余额台账 as a tab: filtered to 31101 over the last month it
// shows that month's rows within the rules.
TEST_F(WindowGalleryDistribution, TheLedgerTabFilteredToOneDistributor) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_validbalance"},
                   "DistriValdBalanceChglogWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  SetCtrlText(tab, "#reg_date_begin", GetDateText(-30));
  EXPECT_TRUE(
      htmlayout::input::ChooseOption(tab->root().find_first(L"#distributor_list"), json::value(31101)));
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_filter")));
  qvview::Pump();
  std::string rows;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (rows = Rows(h, "#chg_list")) == "3"; }, kWait)) << rows;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(h, (Folder() / "DistriValdBalanceChglogWindow-tab.png").wstring()));
  for (const std::string& b : ViewRules(h, "DistriValdBalanceChglogWindow-tab")) ADD_FAILURE() << b;
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
