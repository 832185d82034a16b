// The system settings on the gallery's screen: 设  置 > 系统设置 as a dialog, each of its
// nine tabs, 审核条件 over it, and a save that reaches the database.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

std::string StoredValue(const std::string& key) {
  std::string out = "(none)";
  ForEachServerRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=?",
                   [&](const soci::row& r) {
                     out = db::CellText(r, 0);
                     return false;
                   },
                   {json::value(key)});
  return out;
}

TEST_F(WindowGallery, TheSystemSettingsFromTheMenuEveryTabAndASave) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  std::vector<std::wstring> tabs;
  bool settingsSeen = false, conditionsSeen = false;
  int result = -1;
  const std::string before = StoredValue("trade_bCheckAddress");
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = WindowGallery::Active("SysConfigWindow");
    if (!w) return;
    settingsSeen = true;
    WaitForData(w->hwnd(), w->root());
    for (const element& tab : w->root().select_all(L"#cfg_info [panel]")) {
      htmlayout::input::Click(tab);
      qvview::Pump();
      WaitForData(w->hwnd(), w->root());
      const std::wstring panel = tab.get_attribute(L"panel", L"");
      tabs.push_back(panel);
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(
          w->hwnd(), (Folder() / ("SysConfigWindow-" + qv::WideToUtf8(panel) + ".png")).wstring()));
      for (const std::string& b : ViewRules(w->hwnd(), "SysConfigWindow"))
        broken.push_back(qv::WideToUtf8(panel) + ": " + b);
    }
    htmlayout::input::Click(w->root().find_first(L"[panel=tradechk_set]"));
    qvview::Pump();
    PostGuiTask([&] {
      htmlayout::CCoolWindow* d = WindowGallery::Active("SysConfigAutoCheckWindow");
      if (!d) return;
      conditionsSeen = true;
      WaitForData(d->hwnd(), d->root());
      EXPECT_TRUE(
          qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "SysConfigAutoCheckWindow.png").wstring()));
      for (const std::string& b : ViewRules(d->hwnd(), "SysConfigAutoCheckWindow")) broken.push_back(b);
      htmlayout::input::Click(d->root().find_first(L".btn_cancel"));
      qvview::Pump();
    });
    htmlayout::input::Click(w->root().find_first(L"#btn_auto_check"));
    qvview::Pump();
    htmlayout::input::Check(w->root().find_first(L"[key=trade_bCheckAddress]"), before != "1");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    result = w->ModalResult;
    if (WindowGallery::Active("SysConfigWindow") == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_sysconfig")));
  qvview::Pump();
  EXPECT_TRUE(settingsSeen);
  EXPECT_TRUE(conditionsSeen);
  EXPECT_EQ(tabs.size(), 9u);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StoredValue("trade_bCheckAddress"), before == "1" ? "0" : "1");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
