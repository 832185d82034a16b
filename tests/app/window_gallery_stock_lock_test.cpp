// Stock lock strategies and the workstation's settings on the gallery's screen as a new
// user meets them: 设  置 > 策略设置 > 库存锁定策略 opened by clicks with the demo strategies
// and the lines of the checked one, the editor of a demo strategy with its lines and 保存
// in view, and 设  置 > 本地设置's two dialogs.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryStockLock : public WindowGallery {};

TEST_F(WindowGalleryStockLock, TheTabTheEditorAndTheLocalSettingsDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_setting", L"#li_strategy", L"#li_m_stock_lock_setting"}, "StockLockWindow");
  ASSERT_NE(tab, nullptr);
  const element list = tab->root().find_first(L"#setting_list");
  ASSERT_TRUE(list);
  EXPECT_GE(list.get_attribute_int(L"total_count_value", 0), 5);
  const element row = list.find_first(L"tr[rec_id='38502']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row.child(1));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_GE(tab->root().find_first(L"#stock_lock_detail").select_all(L"tr:not(.header)").size(), 1u);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "StockLockWindow-tab.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "StockLockWindow-tab")) ADD_FAILURE() << b;

  bool seen = false;
  std::vector<std::string> broken;
  std::wstring saveAt;
  std::size_t lines = 0;
  WhenOpen(
      "StockLockDetailWindow",
      [&](htmlayout::CCoolWindow* w) {
        for (const std::string& b : Look(w, "StockLockDetailWindow-38502")) broken.push_back(b);
        lines = w->root().find_first(L"#stock_lock_detail").select_all(L"tr:not(.header)").size();
        saveAt = qv::Utf8ToWide(InView(w->hwnd(), w->root().find_first(L".btn_save"),
                                       "e.getBoundingClientRect().bottom <= window.innerHeight"));
      },
      &seen);
  htmlayout::input::Click(tab->root().find_first(L"#btn_mdy"));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_GE(lines, 1u);
  EXPECT_EQ(saveAt, L"true");

  for (const auto& [item, name] : {std::pair<const wchar_t*, const char*>{L"#li_m_escaleconfig", "EScaleSettingWindow"},
                                   {L"#li_m_goodspicdirectory", "GoodsPicDirectoryWindow"}}) {
    bool opened = false;
    WhenOpen(
        name,
        [&](htmlayout::CCoolWindow* w) {
          for (const std::string& b : Look(w, name)) broken.push_back(std::string(name) + ": " + b);
        },
        &opened);
    // A dialog item runs its window modally: the last click returns once it closes.
    for (const wchar_t* c : {L"#li_setting", L"#li_local_setting", item}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(c))) << qv::WideToUtf8(c);
      qvview::Pump();
    }
    EXPECT_TRUE(opened) << name;
  }
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
