// 电话查询 opens from the 客  户 menu and from Ctrl+Q, 短信发送详细 from its item, as tabs.
#include "app/framework/view.h"
#include "platform/htmlayout/events.h"
#include "tests/shell/main_fixture.h"

namespace qvtest {
namespace {

class CallSearchMenuTest : public MainWindowFixture {};

TEST_F(CallSearchMenuTest, TheCallHistoryOpensFromItsItemAndCtrlQ) {
  standIns.Register("HisCallWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  const htmlayout::dom::element item = Find(main, L"#li_crm #li_m_hiscall");
  ASSERT_TRUE(item);
  // This is the menu's own note of the shortcut; the key press further down checks that it works.
  EXPECT_EQ(item.get_attribute(L"accesskey", L""), L"^Q");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_hiscall"));
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(standIns.Runs()[0].name, "HisCallWindow");
  EXPECT_FALSE(standIns.Runs()[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"HisCallWindow\"]").has_attribute(L"selected"));
  // The first window is closed and the record cleared, so that the single run counted after Ctrl+Q
  // can only come from the key.
  win::DestroyWindow(FindOpenWindow("HisCallWindow", false)->hwnd());
  qvview::Pump();
  standIns.ClearRuns();
  htmlayout::input::Key(*main->root().document(), 'Q', htmlayout::CONTROL_KEY_PRESSED, 0);
  qvview::Pump();
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(standIns.Runs()[0].name, "HisCallWindow");
}

TEST_F(CallSearchMenuTest, TheSmsLogOpensAsATab) {
  standIns.Register("SmsSendLogWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(Find(main, L"#li_crm #li_m_sms_log"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_sms_log"));
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_FALSE(standIns.Runs()[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"SmsSendLogWindow\"]").has_attribute(L"selected"));
}

}  // namespace
}  // namespace qvtest
