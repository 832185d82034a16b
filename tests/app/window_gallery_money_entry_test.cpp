// The money entry forms on the gallery's screen, each opened from 账款管理 as a new user
// would: every tab within the rules, and two receipt lines typed and saved for the demo
// customer waiting in the check list.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryMoneyEntry : public WindowGallery {};

TEST_F(WindowGalleryMoneyEntry, EveryFormOpensFromTheMoneyMenuWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  struct Item {
    const wchar_t* path;
    const char* name;
  } items[] = {
      {L"#li_money #li_money_in #li_m_li_money_in_otherin", "MoneyInOtherInWindow"},
      {L"#li_money #li_money_in #li_m_li_money_in_prein", "MoneyInPreInWindow"},
      {L"#li_money #li_money_out #li_m_li_money_out_otherout", "MoneyOutOtherOutWindow"},
      {L"#li_money #li_money_out #li_m_li_money_out_prepay", "MoneyOutPrePayWindow"},
      {L"#li_money #li_money_inout #li_m_li_money_inout_transfer", "MoneyInOutTransferWindow"},
      {L"#li_money #li_money_due #li_m_li_money_due_init", "MoneyDueInitWindow"},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    CBaseWindow* tab = OpenTabWithData(main, item.path, item.name);
    ASSERT_NE(tab, nullptr);
    const win::HWND h = tab->hwnd();
    EXPECT_FALSE(GetCtrlText(tab, "#sel_operator > caption").empty()) << "the user is a 经办人";
    for (const std::string& b : ViewRules(h, item.name)) ADD_FAILURE() << b;
  }
}

TEST_F(WindowGalleryMoneyEntry, TwoReceiptLinesTypedAndSavedWaitForTheirCheck) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string before = ServerText("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab =
      OpenTabWithData(main, L"#li_money #li_money_in #li_m_li_money_in_otherin", "MoneyInOtherInWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_account"), json::value(32100)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_type"), json::value(2)));
  qvview::Pump();
  tab->root().find_first(L"#sel_customer > caption").set_text(L"预存款老客户");
  const auto rows = tab->root().select_all(L"#tb_list tr:not(.header)");
  ASSERT_GE(rows.size(), 2u);
  const wchar_t* amounts[] = {L"15", L"20.5"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(rows[i].find_first(L"[data='itemtype']"), json::value(32100)));
    EXPECT_TRUE(ClickAt(h, rows[i].find_first(L"[data='money']")));
    EXPECT_TRUE(htmlayout::input::TypeText(rows[i].find_first(L"[data='money']"), amounts[i]));
  }
  qvview::Pump();
  EXPECT_EQ(GetCtrlText(tab, "#sp_money_total"), L"35.5000");
  EXPECT_TRUE(ClickAt(h, tab->root().find_first(L"#btn_save")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return tab->root().find_first(L"#btn_save").text() == L"新建";
      },
      kWait));
  for (const std::string& b : ViewRules(h, "MoneyInOtherInWindow-saved")) ADD_FAILURE() << b;
  EXPECT_EQ(
      ServerText(
          "SELECT GROUP_CONCAT(CONCAT(CustomerID, ':', AmountIn, ':', CurStatus) ORDER BY InOutID) FROM "
          "g_money_inout WHERE InOutID > " +
          before),
      "32100:15.0000:0,32100:20.5000:0");
  ServerText("DELETE FROM g_money_inout WHERE InOutID > " + before);
}

}  // namespace
}  // namespace qvgallery
