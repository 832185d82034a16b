// The log browser and the two cleaners as tabs from their menus, and the pre-order rules
// dialog from 设  置 > 策略设置, with the demo rows, on the gallery's screen.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// The four windows share one main window and run in menu order. A failed ASSERT ends the test at
// once, while the view checks only record failures, so one run can report several of them.
TEST_F(WindowGallery, TheLogBrowserCleanersAndPreOrderRulesFromTheirMenus) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  CBaseWindow* log = OpenByClicks(main, {L"#li_statistic", L"#li_sta_log", L"#li_sta_log #li_m_li_sta_systemlog"},
                                  "SystemLogMgrWindow");
  ASSERT_NE(log, nullptr);
  // Rows count only if they carry rec_id. The number is exact, so a change in how many rows the
  // log tab first lists fails here.
  EXPECT_EQ(log->root().find_first(L"#log_list").select_all(L"tr[rec_id]").size(), 30u);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(log->hwnd(), (Folder() / "SystemLogMgrWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(log->hwnd(), "SystemLogMgrWindow in main")) ADD_FAILURE() << b;

  // The first pair is spelled out because the braced list takes its element type from it; the
  // second entry is plain braces and gives no type by itself.
  for (const auto& [id, name] : {std::pair<const wchar_t*, const char*>{L"#li_tools #li_m_dataclean", "DataCleanerWindow"},
                                 {L"#li_tools #li_m_cacheclean", "CacheCleanerWindow"}}) {
    CBaseWindow* tool = OpenByClicks(main, {L"#li_tools", id}, name);
    ASSERT_NE(tool, nullptr) << name;
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tool->hwnd(), (Folder() / (std::string(name) + "-menu.png")).wstring()));
    for (const std::string& b : ViewRules(tool->hwnd(), std::string(name) + " in main")) ADD_FAILURE() << b;
  }

  // Both are filled by the dialog's callback through references. If the dialog does not open, the
  // count stays 0 and the check for at least 7 fails.
  std::size_t rules = 0;
  std::vector<std::string> broken;
  qvtest::WhenWindowOpens("AutoPreTradeConfigWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    rules = w->root().select_all(L"#tb_list tr[rec_id]").size();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "AutoPreTradeConfigWindow-menu.png").wstring()));
    broken = ViewRules(w->hwnd(), "AutoPreTradeConfigWindow");
    // The close is posted, so the window handles it after this callback has returned.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_strategy")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_strategy #li_m_auto_pretrade")));
  qvview::Pump();
  EXPECT_GE(rules, 7u);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
