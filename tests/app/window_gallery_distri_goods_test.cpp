// The distributor goods tab on the gallery's screen, opened from 账款管理 > 分销 as a
// user would, with the demo goods lists; 新建分销订单 beside it as the distributor
// login fenxiao_a, with the distributor's lists and goods picked through its picker.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Both tests reach their tab through the main window's menu, wait until the view shows the
// expected rows, then save a picture and report each broken view rule. Rows are counted in two
// places: Count asks the drawn view by script, while select_all reads the engine's own tree.
class WindowGalleryDistriGoods : public WindowGallery {
 protected:
  // Registers the panel class before opening the main window and gives null if either step fails,
  // so callers assert the result before clicking in its menu.
  CMainWindow* Main() {
    if (!RegisterCoolPanelClass()) return nullptr;
    auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (main) WaitForData(main->hwnd(), main->root());
    return main;
  }
  // Failures here are non-fatal, so one run reports all the broken rules and the test still goes
  // on. The name serves as both the picture's file name and the label of the rules.
  void Look(win::HWND h, const std::string& name) {
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (const std::string& b : ViewRules(h, name)) ADD_FAILURE() << b;
  }
  // The selector lands inside a single-quoted script string, so it must hold no single quote
  // itself. The count comes back as text, hence comparisons with "0".
  static std::string Count(win::HWND h, const std::string& selector) {
    std::string n;
    qvdisplay::RunViewScript(h, "String(document.querySelectorAll('" + selector + "').length)", &n);
    return n;
  }
};

TEST_F(WindowGalleryDistriGoods, GoodsListTabFromTheMenu) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab = OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_goods"},
                                  "DistributorGoodsWindow");
  ASSERT_NE(tab, nullptr);
  // The expected count stops at 30: 12 goods on the server give "12", 45 give "30".
  const std::string rows = ServerText("SELECT LEAST(COUNT(*), 30) FROM g_distri_speclist");
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(tab->hwnd(), "#spec_list tr[rec_id]") == rows; }, kWait))
      << Count(tab->hwnd(), "#spec_list tr[rec_id]");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "DistributorGoodsWindow-tab.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "DistributorGoodsWindow-tab")) ADD_FAILURE() << b;
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

// 新建分销订单 as fenxiao_a (distributor 31101): its two shops, its salesmen and account,
// and two SKUs of its goods list picked in the real picker with their rank prices.
TEST_F(WindowGalleryDistriGoods, NewOrderTabOfTheDistributorLogin) {
  // The login changes before the main window opens, so that window and its tabs load under it. The
  // connection and the current user are set separately and must name the same distributor.
  CloseDbConnection();
  ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-distri'", "fenxiao_a"));
  CurrentUserRecord user;
  user.UID = 31101;
  user.UserName = L"fenxiao_a";
  BasicTools::SetCurrentUser(user);
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab = OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_new_trade"},
                                  "DistributorNewTradeWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  auto options = [&](const wchar_t* sel) { return tab->root().select_all(sel).size(); };
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return options(L"#shop popup > option") == 2; }, kWait))
      << options(L"#shop popup > option");
  EXPECT_EQ(options(L"#account popup > option"), 1u);
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  Look(h, "DistributorNewTradeWindow-fenxiao_a");

  // 选择货品 opens the picker on the distributor's goods list; two rows go across.
  bool pickerSeen = false;
  // Registered before the click below, so the handler is already waiting when the picker opens.
  qvtest::WhenWindowOpens("DistributorNewTradeAddGoods", [&](htmlayout::CCoolWindow* picker) {
    pickerSeen = true;
    const win::HWND p = picker->hwnd();
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(p, "#goods_list tr[rec_id]") != "0"; }, kWait));
    WaitForData(p, picker->root());
    Look(p, "DistributorNewTradeAddGoods-fenxiao_a");
    std::vector<element> rows = picker->root().select_all(L"#goods_list tr[rec_id]");
    // A failed ASSERT in this lambda leaves only the lambda; the test itself goes on to the checks
    // after the click.
    ASSERT_GE(rows.size(), 2u);
    // Setting the attribute ticks the rows without clicks; #mnu_add then copies the ticked ones to
    // the selected list, which must hold exactly these two before saving.
    for (std::size_t i = 0; i < 2; ++i) rows[i].set_attribute(L"check", L"1");
    EXPECT_TRUE(htmlayout::input::Click(picker->root().find_first(L"#mnu_add")));
    qvview::Pump();
    EXPECT_EQ(picker->root().select_all(L"#spec_select_list tr[rec_id]").size(), 2u);
    ASSERT_TRUE(htmlayout::input::Click(picker->root().find_first(L"#btn_save")));
  });
  ASSERT_TRUE(ClickAt(h, tab->root().find_first(L"#btn_select_goods")));
  // Queued GUI tasks are drained on each poll, so work posted by the picker's save can run while
  // the test waits for the two rows.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return tab->root().select_all(L"#tradegoods tr[data-SpecID]").size() == 2;
      },
      kWait))
      << tab->root().select_all(L"#tradegoods tr[data-SpecID]").size();
  EXPECT_TRUE(pickerSeen);
  const element first = tab->root().find_first(L"#tradegoods tr[data-SpecID] td[field='RankPrice']");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first.text().empty());
  WaitForData(h, tab->root());
  Look(h, "DistributorNewTradeWindow-goods");
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
