// The advance money lists and the receipt and payment reports on the gallery's screen,
// opened from their menus as a new user would: each within the rules after a filter,
// an advance's bill and a month's bills opened from their rows.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Opens six lists and reports from their menus in one main window, checks the layout rules of
// each, and follows a row of four of them down to its bills. ExpectDrillDown carries those four:
// it registers a callback for the named window, runs the clicks that open it, and waits until the
// callback has run. The checks passed to it compare the bills listed with the row that was
// clicked. The test only reads, so it restores nothing.
class WindowGalleryMoneyReports : public WindowGallery {
 protected:
  // Runs `act` and waits until the drill-down of that name has been seen and closed.
  void ExpectDrillDown(const char* name, const std::function<void()>& act, const std::function<void(CBaseWindow*)>& look) {
    bool seen = false;
    // Everything is captured by reference, which holds because this method does not return before
    // the wait below has ended. The callback has to be registered before act() runs, or the window
    // could open with nobody to look at it.
    qvtest::WhenWindowOpens(name, [&](htmlayout::CCoolWindow* d) {
      seen = true;
      auto* bw = static_cast<CBaseWindow*>(d);
      WaitForData(bw->hwnd(), bw->root());
      look(bw);
      for (const std::string& b : ViewRules(bw->hwnd(), name)) ADD_FAILURE() << b;
      // The close is posted, not sent, so the callback returns first and the window handles the
      // message from its own loop.
      win::PostMessageW(bw->hwnd(), win::WM_CLOSE, 0, 0);
    });
    act();
    // Opening can depend on tasks still queued after the clicks, so they are drained until the
    // callback has run. A window that never opens fails after kWait, with its name in the message.
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return seen;
        },
        kWait))
        << name;
  }
};

TEST_F(WindowGalleryMoneyReports, AdvanceListsAndReportsOpenFromTheirMenusAndDrillDown) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());

  CBaseWindow* query = OpenByClicks(main, {L"#li_money", L"#li_money_inout", L"#li_m_li_money_pre_query"},
                                    "MoneyPreQueryWindow");
  ASSERT_NE(query, nullptr);
  const element row = query->root().find_first(L"#pre_list > tr[rec_id='32850']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(query->hwnd(), (Folder() / "MoneyPreQueryWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(query->hwnd(), "MoneyPreQueryWindow")) ADD_FAILURE() << b;
  ExpectDrillDown(
      "MoneyCommonDetailWindow",
      [&] {
        // As a user does it: the first click selects the row, then the double click opens it. Each
        // is pumped so that its handlers have run before the next input.
        EXPECT_TRUE(htmlayout::input::Click(row.child(1)));
        qvview::Pump();
        EXPECT_TRUE(htmlayout::input::DoubleClick(row.child(1)));
        qvview::Pump();
      },
      [](CBaseWindow* d) { EXPECT_TRUE(d->root().find_first(L"#tb_list tr[rec_id='32850']")); });

  CBaseWindow* detail = OpenByClicks(main, {L"#li_money", L"#li_money_inout", L"#li_m_li_money_pre_detail"},
                                     "MoneyPreDetailWindow");
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->root().find_first(L"#pre_list > tr[rec_id='32856']"));
  for (const std::string& b : ViewRules(detail->hwnd(), "MoneyPreDetailWindow")) ADD_FAILURE() << b;

  CBaseWindow* day = OpenByClicks(main, {L"#li_statistic", L"#li_sta_money", L"#li_m_li_sta_MoneyDayStaWindow"},
                                  "MoneyDayStaWindow");
  ASSERT_NE(day, nullptr);
  // At least one row marked bcollect='1' is enough here; the amounts are not compared.
  EXPECT_TRUE(day->root().find_first(L"#tb_list > tr[bcollect='1']"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(day->hwnd(), (Folder() / "MoneyDayStaWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(day->hwnd(), "MoneyDayStaWindow")) ADD_FAILURE() << b;

  CBaseWindow* month = OpenByClicks(main, {L"#li_statistic", L"#li_sta_money", L"#li_m_li_sta_MoneyMonthStaWindow"},
                                    "MoneyMonthStaWindow");
  ASSERT_NE(month, nullptr);
  // Both years are set to 2014 and the last month to 12, so the range ends with December 2014 and
  // does not depend on today's date.
  SetCtrlInt(month, "#date_year_begin", 2014);
  SetCtrlInt(month, "#date_year_end", 2014);
  SetCtrlInt(month, "#date_month_end", 12);
  // In this window #btn_save runs the report; the rows read below are its result.
  EXPECT_TRUE(ClickAt(month->hwnd(), month->root().find_first(L"#btn_save")));
  qvview::Pump();
  element feb;
  // The month is compared as displayed, without a leading zero: a row reading 2014-02 would not
  // match. With no match feb stays empty, and the assertion below stops the test before the
  // clicks.
  for (element r : month->root().select_all(L"#tb_list > tr"))
    if (GetElemText(r, "[field='RegDate']", L"") == L"2014-2") feb = r;
  ASSERT_TRUE(feb);
  for (const std::string& b : ViewRules(month->hwnd(), "MoneyMonthStaWindow")) ADD_FAILURE() << b;
  ExpectDrillDown(
      "MoneyCommonDetailWindow",
      [&] {
        EXPECT_TRUE(htmlayout::input::Click(feb.child(0)));
        qvview::Pump();
        EXPECT_TRUE(htmlayout::input::DoubleClick(feb.child(0)));
        qvview::Pump();
      },
      [](CBaseWindow* d) {
        // Both directions are checked: 32860 belongs to the clicked month, while 32861 has to stay
        // out, so a drill-down that ignored the month would fail.
        EXPECT_TRUE(d->root().find_first(L"#tb_list tr[rec_id='32860']"));
        EXPECT_FALSE(d->root().find_first(L"#tb_list tr[rec_id='32861']"));
      });

  CBaseWindow* collect = OpenByClicks(main, {L"#li_statistic", L"#li_sta_money", L"#li_m_li_sta_MoneyInOutCollectWindow"},
                                      "MoneyInOutCollectWindow");
  ASSERT_NE(collect, nullptr);
  element quoted;
  // The item name contains an apostrophe and a space. Comparing the text avoids putting the quote
  // into a selector, and the drill-down below shows that such a name still finds its bill, 32866.
  for (element r : collect->root().select_all(L"#tb_list > tr"))
    if (GetElemText(r, "[field='ItemName']", L"") == L"客户's 返利") quoted = r;
  ASSERT_TRUE(quoted);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(collect->hwnd(), (Folder() / "MoneyInOutCollectWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(collect->hwnd(), "MoneyInOutCollectWindow")) ADD_FAILURE() << b;
  ExpectDrillDown(
      "MoneyCommonDetailWindow",
      [&] {
        EXPECT_TRUE(htmlayout::input::Click(quoted.child(0)));
        qvview::Pump();
        EXPECT_TRUE(htmlayout::input::DoubleClick(quoted.child(0)));
        qvview::Pump();
      },
      [](CBaseWindow* d) { EXPECT_TRUE(d->root().find_first(L"#tb_list tr[rec_id='32866']")); });

  CBaseWindow* log = OpenByClicks(main, {L"#li_statistic", L"#li_sta_log", L"#li_m_li_sta_MoneyLogDetailWindow"},
                                  "MoneyLogDetailWindow");
  ASSERT_NE(log, nullptr);
  // This entry is absent from the list as it first opens, before a source is chosen.
  EXPECT_FALSE(log->root().find_first(L"#log_list > tr[rec_id='32852']"));
  EXPECT_TRUE(htmlayout::input::ChooseOption(log->root().find_first(L"#sel_src"), json::value(5)));
  EXPECT_TRUE(ClickAt(log->hwnd(), log->root().find_first(L"#btn_filter")));
  qvview::Pump();
  // Taken after the filter has run, so the element belongs to the list now shown. Of the two
  // neighbouring entries 32850 has to be listed and 32851 left out.
  const element bill = log->root().find_first(L"#log_list > tr[rec_id='32850']");
  ASSERT_TRUE(bill);
  EXPECT_FALSE(log->root().find_first(L"#log_list > tr[rec_id='32851']"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(log->hwnd(), (Folder() / "MoneyLogDetailWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(log->hwnd(), "MoneyLogDetailWindow")) ADD_FAILURE() << b;
  // Unlike the reports above, a log row opens the bill's own detail window, so the callback is
  // registered under that name and the check compares the bill number.
  ExpectDrillDown(
      "MoneyInOutDetailWindow",
      [&] {
        EXPECT_TRUE(htmlayout::input::Click(bill.child(1)));
        qvview::Pump();
        EXPECT_TRUE(htmlayout::input::DoubleClick(bill.child(1)));
        qvview::Pump();
      },
      [](CBaseWindow* d) { EXPECT_EQ(GetCtrlText(d, "[field='InOutID']"), L"32850"); });
}

}  // namespace
}  // namespace qvgallery
