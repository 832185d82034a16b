// The main window's menu as a keyboard user meets it: the function keys its items
// show, titles without items, and tabs of windows that cannot be opened.
#include "app/framework/view.h"
#include "platform/htmlayout/events.h"
#include "shell/main/main_window.h"
#include "tests/shell/main_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace {

constexpr unsigned kF2 = 0x71, kF6 = 0x75;

class MainWindowKeysTest : public qvtest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    for (const char* name : {"TradeCheckWindow", "TradeQueryWindow"}) standIns.Register(name, 1);
  }
  static bool Press(CMainWindow* main, unsigned key, unsigned alt = 0) {
    const bool r = in::Key(*main->root().document(), key, alt, 0);
    qvview::Pump();
    return r;
  }
};

// F2 and F6 open what their items open, from anywhere in the window and with every
// menu closed; with Ctrl or Alt held they are other keys. A key whose item the user
// may not see does nothing.
TEST_F(MainWindowKeysTest, FunctionKeysOfTheMenuOpenTheirWindows) {
  CMainWindow* main = LoginAndOpenMain(L"admin");
  ASSERT_NE(main, nullptr);
  element strip = qvtest::Find(main, L"#tab_strip");
  const struct {
    unsigned key;
    const char* target;
    const wchar_t* caption;
  } keys[] = {{kF2, "TradeCheckWindow", L"订单审核 F2"}, {kF6, "TradeQueryWindow", L"订单查询 F6"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.target);
    standIns.ClearRuns();
    EXPECT_TRUE(Press(main, k.key, htmlayout::CONTROL_KEY_PRESSED));
    EXPECT_TRUE(Press(main, k.key, htmlayout::ALT_KEY_PRESSED));
    EXPECT_TRUE(standIns.Runs().empty());
    Press(main, k.key);
    ASSERT_EQ(standIns.Runs().size(), 1u);
    EXPECT_EQ(standIns.Runs()[0].name, k.target);
    const element tab = strip.find_first(L"[panel=\"" + qv::Utf8ToWide(k.target) + L"\"]");
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab.has_attribute(L"selected"));
    EXPECT_EQ(tab.find_first(L".tab_caption").text(), k.caption);
    // no menu was left open by it
    EXPECT_TRUE(main->root().select_all(L":popup").empty());
  }
  // pressed again: the open tab is selected, nothing new is made
  standIns.ClearRuns();
  Press(main, kF2);
  EXPECT_TRUE(standIns.Runs().empty());
  EXPECT_TRUE(strip.find_first(L"[panel=\"TradeCheckWindow\"]").has_attribute(L"selected"));

  // from inside a tab's window the key goes on to the main window's menu
  htmlayout::CCoolWindow* inTab = FindOpenWindow("TradeQueryWindow", false);
  ASSERT_TRUE(inTab && inTab->root());
  win::DestroyWindow(FindOpenWindow("TradeCheckWindow", false)->hwnd());
  qvview::Pump();
  standIns.ClearRuns();
  in::Key(*inTab->root().document(), kF2, 0, 0);
  qvview::Pump();
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(standIns.Runs()[0].name, "TradeCheckWindow");

  // an item hidden from the user (no right to it) answers no key
  qvtest::Find(main, L"#li_m_tradesearch").set_style_attribute(L"display", L"none");
  win::DestroyWindow(FindOpenWindow("TradeQueryWindow", false)->hwnd());
  qvview::Pump();
  standIns.ClearRuns();
  Press(main, kF6);
  EXPECT_TRUE(standIns.Runs().empty());
}

// Ctrl with a letter opens its item's window as the function keys do; the letter alone
// or with Alt as well is another key.
TEST_F(MainWindowKeysTest, CtrlLetterKeysOfTheMenuOpenTheirWindows) {
  standIns.Register("GoodsStockWindow", 1);
  CMainWindow* main = LoginAndOpenMain(L"admin");
  ASSERT_NE(main, nullptr);
  standIns.ClearRuns();
  Press(main, 'G');
  Press(main, 'G', htmlayout::CONTROL_KEY_PRESSED | htmlayout::ALT_KEY_PRESSED);
  Press(main, 'H', htmlayout::CONTROL_KEY_PRESSED);
  EXPECT_TRUE(standIns.Runs().empty());
  Press(main, 'G', htmlayout::CONTROL_KEY_PRESSED);
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(standIns.Runs()[0].name, "GoodsStockWindow");
  EXPECT_TRUE(qvtest::Find(main, L"#tab_strip [panel=\"GoodsStockWindow\"]").has_attribute(L"selected"));
  EXPECT_TRUE(main->root().select_all(L":popup").empty());
}

// A window that cannot be opened says so, and its tab never shows, not even behind
// the box.
TEST_F(MainWindowKeysTest, AnUnavailableWindowSaysSoAndLeavesNoTab) {
  standIns.Unregister("TradeCheckWindow");
  CMainWindow* main = LoginAndOpenMain(L"admin");
  ASSERT_NE(main, nullptr);
  element strip = qvtest::Find(main, L"#tab_strip"), panels = qvtest::Find(main, L"#tab_panels");
  const unsigned tabsBefore = strip.children_count(), panelsBefore = panels.children_count();
  unsigned tabsDuringBox = 99;
  boxes.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用").Before([&] { tabsDuringBox = strip.children_count(); });
  Press(main, kF2);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  EXPECT_EQ(tabsDuringBox, tabsBefore);
  EXPECT_EQ(strip.children_count(), tabsBefore);
  EXPECT_EQ(panels.children_count(), panelsBefore);
  // the same from its menu item
  boxes.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用").Before([&] { tabsDuringBox = strip.children_count(); });
  EXPECT_TRUE(ClickMenuItem(main, L"li_m_tradechk"));
  EXPECT_EQ(tabsDuringBox, tabsBefore);
  EXPECT_EQ(strip.children_count(), tabsBefore);
}

// A title whose menu has nothing to choose opens no popup; one with items does.
TEST_F(MainWindowKeysTest, ATitleWithoutItemsOpensNoPopup) {
  CMainWindow* main = LoginAndOpenMain(L"admin");
  ASSERT_NE(main, nullptr);
  // every item of 统计 and 设置 hidden, as rights hide them
  for (const wchar_t* menu : {L"#li_statistic > menu", L"#li_setting > menu"})
    for (const element& item : qvtest::Find(main, menu).select_all(L":root > li"))
      item.set_style_attribute(L"display", L"none");
  const struct {
    const wchar_t* title;
    bool opens;
  } titles[] = {{L"#li_statistic", false}, {L"#li_setting", false}, {L"#li_trade", true}};
  for (const auto& t : titles) {
    SCOPED_TRACE(qv::WideToUtf8(t.title));
    const element title = qvtest::Find(main, t.title);
    ASSERT_TRUE(title);
    ASSERT_TRUE(in::Click(title));
    const element menu = title.find_first(L":root > menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu.get_state(htmlayout::STATE_POPUP), t.opens);
    EXPECT_EQ(main->root().select_all(L":popup").size(), t.opens ? 1u : 0u);
    if (t.opens) in::Click(title);  // closes it again
  }
}

}  // namespace
