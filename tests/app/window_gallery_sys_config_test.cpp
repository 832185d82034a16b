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
  std::vector<std::wstring> tabs;
  int result = -1;
  const std::string before = StoredValue("trade_bCheckAddress");
  SeeDialog(
      "SysConfigWindow", "SysConfigWindow-saved",
      [&] {
        ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
        qvview::Pump();
        ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_sysconfig")));
      },
      [&](htmlayout::CCoolWindow* w) {
        for (const element& tab : w->root().select_all(L"#cfg_info [panel]")) {
          htmlayout::input::Click(tab);
          qvview::Pump();
          const std::wstring panel = tab.get_attribute(L"panel", L"");
          tabs.push_back(panel);
          for (const std::string& b : Look(w, "SysConfigWindow-" + qv::WideToUtf8(panel)))
            ADD_FAILURE() << qv::WideToUtf8(panel) << ": " << b;
        }
        htmlayout::input::Click(w->root().find_first(L"[panel=tradechk_set]"));
        qvview::Pump();
        SeeDialog("SysConfigAutoCheckWindow", "SysConfigAutoCheckWindow",
                  [&] { htmlayout::input::Click(w->root().find_first(L"#btn_auto_check")); });
        htmlayout::input::Check(w->root().find_first(L"[key=trade_bCheckAddress]"), before != "1");
        htmlayout::input::Click(w->root().find_first(L"#btn_save"));
        qvview::Pump();
        result = w->ModalResult;
      });
  EXPECT_EQ(tabs.size(), 9u);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(StoredValue("trade_bCheckAddress"), before == "1" ? "0" : "1");
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
