// The print centre opens from the order menu; its settings and template list open from
// the print centre itself, not from the settings menu.
#include "tests/shell/main_fixture.h"

namespace qvtest {
namespace {

class PrintCentreMenuTest : public MainWindowFixture {};

// The template list opens from the print centre's 模板管理 button only.
TEST_F(PrintCentreMenuTest, TheSettingsMenuHasNoPrintCentreGroup) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(Find(main, L"#li_setting #li_m_printer_setting"));
  for (const wchar_t* gone : {L"#li_print_center_setting", L"#li_m_trade_template", L"#li_m_sortbill_setting",
                              L"#li_m_simplegoods_select"})
    EXPECT_FALSE(Find(main, gone)) << gone;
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
