// The platform standard template windows open from 设  置 > 模板设计 as tabs.
#include "tests/shell/main_fixture.h"

namespace qvtest {
namespace {

class PlatformTemplateMenuTest : public MainWindowFixture {};

TEST_F(PlatformTemplateMenuTest, BothWindowsOpenAsTabsWithoutAParameter) {
  const struct {
    const wchar_t* item;
    const char* target;
    const wchar_t* text;
  } items[] = {
      {L"li_m_cainiao_template", "CaiNiaoTemplateDownWindow", L"菜鸟物流单模板下载"},
      {L"li_m_pdd_template", "PddTemplateWindow", L"拼多多物流单模板"},
  };
  // Registered before the main window opens, so that the clicks reach the recorders.
  for (const auto& i : items) standIns.Register(i.target, 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  for (const auto& i : items) {
    SCOPED_TRACE(i.target);
    // Forgets the previous item's run, so exactly one must follow.
    standIns.ClearRuns();
    EXPECT_EQ(Find(main, (std::wstring(L"#li_setting #li_template_design #") + i.item).c_str()).text(), i.text);
    ASSERT_TRUE(ClickMenuItem(main, i.item));
    const auto runs = standIns.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, i.target);
    EXPECT_FALSE(runs[0].modal);
    EXPECT_EQ(runs[0].param, nullptr);
  }
}

}  // namespace
}  // namespace qvtest
