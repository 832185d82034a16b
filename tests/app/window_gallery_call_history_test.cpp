// The call history on the gallery's screen: 电话查询 from Ctrl+Q as a tab over the demo
// calls, filtered by the demo month, and a call's four tabs after a click; 短信发送详细
// from its menu item over the demo SMS.
#include "platform/htmlayout/events.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryCallHistory : public WindowGallery {};

TEST_F(WindowGalleryCallHistory, TheDemoCallsAndAChosenCallFit) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  htmlayout::input::Key(*main->root().document(), 'Q', htmlayout::CONTROL_KEY_PRESSED, 0);
  qvview::Pump();
  auto* tab = dynamic_cast<CBaseWindow*>(FindOpenWindow("HisCallWindow", false));
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  SetCtrlText(tab, "#call_date_begin", L"2026-12-01");
  SetCtrlText(tab, "#call_date_end", L"2026-12-31");
  SetCtrlText(tab, "#last_date_begin", L"");
  SetCtrlText(tab, "#last_date_end", L"");
  htmlayout::input::Click(tab->root().find_first(L"#btn_filter"));
  WaitForData(h, tab->root());
  const htmlayout::dom::element row = tab->root().find_first(L"#tb_list tr[rec_id='34700']");
  ASSERT_TRUE(row);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "HisCallWindow-list.png").wstring()));
  for (const std::string& b : ViewRules(h, "HisCallWindow-list")) ADD_FAILURE() << b;

  htmlayout::input::Click(row);
  qvview::Pump();
  WaitForData(h, tab->root());
  EXPECT_EQ(GetCtrlText(tab, "#tb_cusinfo [field='NickName']"), L"call_qian");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "HisCallWindow-call.png").wstring()));
  for (const std::string& b : ViewRules(h, "HisCallWindow-call")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGalleryCallHistory, TheSmsLogOverTheDemoMonthsFits) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_m_sms_log", "SmsSendLogWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  SetCtrlText(tab, "#date_reg_begin", L"2026-11-01");
  SetCtrlText(tab, "#date_reg_end", L"2026-12-31");
  SetCtrlText(tab, "#edt_batchno", L"DX2026");
  htmlayout::input::Click(tab->root().find_first(L"#btn_filter"));
  WaitForData(h, tab->root());
  EXPECT_TRUE(tab->root().find_first(L"#tb_smslist tr[rec_id='34709']"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SmsSendLogWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SmsSendLogWindow")) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
