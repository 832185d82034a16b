// A menu item whose window does not exist (yet) tells the user so and logs the
// name; it never does nothing.
#include <gtest/gtest.h>

#include "app/registry/window_registry.h"
#include "tests/shell/main_fixture.h"

using htmlayout::dom::element;

namespace {

class UnavailableWindowTest : public qvtest::MainWindowFixture {};

TEST_F(UnavailableWindowTest, MenuItemsOfUnregisteredWindowsSayTheFeatureIsUnavailable) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  element strip = qvtest::Find(main, L"#tab_strip");
  element item = qvtest::Find(main, L"#li_m_tradesearch");
  ASSERT_FALSE(IsWindowRegistered("QvNoSuchWindow"));
  item.set_attribute(L"target", L"QvNoSuchWindow");

  // A tab, a modal dialog and a free window of the main window.
  const struct {
    const char* kind;
    const wchar_t* dlg;  // null: no attribute
  } cases[] = {{"tab", nullptr}, {"modal", L""}, {"modeless", L"modeless"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    if (c.dlg)
      item.set_attribute(L"dlg", c.dlg);
    else
      item.remove_attribute(L"dlg");
    const std::size_t before = boxes.Boxes().size();
    boxes.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用").Caption(L"雀洛管理系统");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ClickMenuItem(main, L"li_m_tradesearch"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    ASSERT_EQ(boxes.Boxes().size(), before + 1);
    EXPECT_EQ(boxes.Boxes().back().owner, main->hwnd());
    EXPECT_NE(log.find("QvNoSuchWindow"), std::string::npos) << log;
    // Nothing is left behind: no tab, no window.
    EXPECT_EQ(strip.children_count(), 0u);
    EXPECT_EQ(FindOpenWindow("QvNoSuchWindow", false), nullptr);
  }
}

TEST_F(UnavailableWindowTest, OpeningByNameSaysItForEveryCallerAndStillReportsTheFailure) {
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  boxes.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  EXPECT_EQ(OpenWindowByName(main->hwnd(), nullptr, "QvNoSuchWindow", nullptr, true, nullptr), nullptr);
  boxes.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  EXPECT_EQ(RunWindowModalByName("QvNoSuchWindow", main->hwnd(), nullptr, nullptr), kUnknownWindowResult);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  // A call without a name is a caller's slip, not a feature the user asked for.
  EXPECT_EQ(OpenWindowByName(main->hwnd(), nullptr, nullptr, nullptr, true, nullptr), nullptr);
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

}  // namespace
