// The print centre's settings dialog reachable from the main menu runs its window as a
// dialog without a parameter. The print-flow options and the goods-summary conditions
// open from the print centre itself.
#include "tests/shell/main_fixture.h"

namespace qvtest {
namespace {

class PrintCentreMenuTest : public MainWindowFixture {};

TEST_F(PrintCentreMenuTest, TheSettingsMenuRunsTheTemplateDialog) {
  standIns.Register("TradeTemplateWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  const struct {
    const wchar_t* item;
    const char* target;
    const wchar_t* text;
  } items[] = {
      {L"li_m_trade_template", "TradeTemplateWindow", L"模板设置"},
  };
  EXPECT_FALSE(Find(main, L"#li_m_sortbill_setting"));
  EXPECT_FALSE(Find(main, L"#li_m_simplegoods_select"));
  for (const auto& i : items) {
    SCOPED_TRACE(i.target);
    standIns.ClearRuns();
    EXPECT_EQ(Find(main, (std::wstring(L"#li_setting #li_print_center_setting #") + i.item).c_str()).text(), i.text);
    ASSERT_TRUE(ClickMenuItem(main, i.item));
    const auto runs = standIns.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, i.target);
    EXPECT_TRUE(runs[0].modal);
    EXPECT_EQ(runs[0].param, nullptr);
    // Both menus close behind the chosen item.
    for (const wchar_t* menu : {L"#li_setting > menu", L"#li_print_center_setting > menu"})
      EXPECT_FALSE(Find(main, menu).get_state(htmlayout::STATE_POPUP)) << menu;
  }
}

TEST_F(PrintCentreMenuTest, TheOrderMenuOpensThePrintCentreAsATab) {
  standIns.Register("TradePrintWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_trade #li_m_tradeprint").text(), L"单据打印");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_tradeprint"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "TradePrintWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"TradePrintWindow\"]").has_attribute(L"selected"));
}

}  // namespace
}  // namespace qvtest
