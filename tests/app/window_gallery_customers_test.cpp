// The customer reports from 统 计 as a new user meets them on the gallery's screen: the
// distribution's pie beside its legend, the ranking of today's customers, the average
// order value per shop; the ratings of today and their per-SKU analysis with ratings per
// day.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// The three reports open one after another from the same main window, and each goes through the
// same steps: open by clicks, stop on null, wait for its data, check the content, take a snapshot,
// apply the view rules.
TEST_F(WindowGallery, TheCustomerReportsFromTheirMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The cast gives null both when nothing opened and when the window is not a CMainWindow, so the
  // assert below covers both cases.
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The snapshots are written into this folder, so it has to exist first; create_directories
  // accepts one that is already there.
  std::filesystem::create_directories(Folder());

  CBaseWindow* dist =
      OpenByClicks(main, {L"#li_statistic", L"#li_sta_customer", L"#li_m_li_sta_CustomerDistributionWindow"},
                   "CustomerDistributionWindow");
  ASSERT_NE(dist, nullptr);
  WaitForData(dist->hwnd(), dist->root());
  // Only rows with a rec_id count, so a list showing nothing but rows without one fails.
  EXPECT_FALSE(dist->root().select_all(L"#distribution_list tr[rec_id]").empty());
  EXPECT_FALSE(dist->root().select_all(L"#pie_legend td.label").empty());
  // A missing src reads as the empty default, in which the search finds nothing, so an image that
  // was never set fails too.
  EXPECT_NE(dist->root().find_first(L"#widget_pie").get_attribute(L"src", L"").find(L"data:image/png"),
            std::wstring::npos);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(dist->hwnd(),
                                            (Folder() / "CustomerDistributionWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(dist->hwnd(), "CustomerDistributionWindow in main")) ADD_FAILURE() << b;

  CBaseWindow* rank = OpenByClicks(
      main, {L"#li_statistic", L"#li_sta_customer", L"#li_m_li_sta_CustomerRankWindow"}, "CustomerRankWindow");
  ASSERT_NE(rank, nullptr);
  WaitForData(rank->hwnd(), rank->root());
  // The query below covers one whole day: BETWEEN includes both ends, and 86399 seconds after
  // midnight is 23:59:59. Its inner join leaves out orders whose customer has no row in
  // g_customer_customerlist. SQL fixes no order between equal sums, so the demo data needs one
  // clear leader.
  const htmlayout::dom::element first = rank->root().find_first(L"#customer_list tr[rec_id]");
  ASSERT_TRUE(first);
  // Today's order totals rank the customers: SQL's top customer comes first.
  EXPECT_EQ(qv::WideToUtf8(first.get_attribute(L"rec_id", L"")),
            ServerText("SELECT g.CustomerID FROM g_trade_tradelist g JOIN g_customer_customerlist cc ON "
                       "cc.CustomerID=g.CustomerID WHERE g.CustomerID>0 AND g.TradeTime BETWEEN CURDATE() AND "
                       "CURDATE() + INTERVAL 86399 SECOND GROUP BY g.CustomerID ORDER BY SUM(g.AllTotal) DESC LIMIT 1"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(rank->hwnd(), (Folder() / "CustomerRankWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(rank->hwnd(), "CustomerRankWindow in main")) ADD_FAILURE() << b;

  CBaseWindow* avg = OpenByClicks(
      main, {L"#li_statistic", L"#li_sta_trade", L"#li_m_li_sta_CustomerOrderWindow"}, "CustomerOrderWindow");
  ASSERT_NE(avg, nullptr);
  WaitForData(avg->hwnd(), avg->root());
  EXPECT_FALSE(avg->root().select_all(L"#customer_order_list tr[rec_id]").empty());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(avg->hwnd(), (Folder() / "CustomerOrderWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(avg->hwnd(), "CustomerOrderWindow in main")) ADD_FAILURE() << b;
  // Nothing in this test clears the list, so a message box from any of the three reports fails
  // here.
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "box: " << qv::WideToUtf8(b);
}

TEST_F(WindowGallery, TheRatingReportsFromTheirMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  CBaseWindow* list = OpenByClicks(
      main, {L"#li_statistic", L"#li_sta_comment", L"#li_m_li_sta_CommentListWindow"}, "CommentListWindow");
  ASSERT_NE(list, nullptr);
  WaitForData(list->hwnd(), list->root());
  EXPECT_TRUE(list->root().find_first(L"#comment_list tr[data-NickName='rate_buyer_a']"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(list->hwnd(), (Folder() / "CommentListWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(list->hwnd(), "CommentListWindow in main")) ADD_FAILURE() << b;

  CBaseWindow* analysis = OpenByClicks(
      main, {L"#li_statistic", L"#li_sta_comment", L"#li_m_li_sta_CommentAnalysisWindow"}, "CommentAnalysisWindow");
  ASSERT_NE(analysis, nullptr);
  WaitForData(analysis->hwnd(), analysis->root());
  // The category and the begin date must both be set before the filter click, and the data is
  // waited for again after it, because the earlier wait covered only what the window loaded on
  // opening.
  EXPECT_TRUE(htmlayout::input::ChooseOption(analysis->root().find_first(L"#sel_cat"), json::value(1)));
  SetCtrlText(analysis, "#comment_date_begin", GetDateText(-9));
  EXPECT_TRUE(htmlayout::input::Click(analysis->root().find_first(L"#btn_filter")));
  WaitForData(analysis->hwnd(), analysis->root());
  // One cell is picked by the row's SpecCode and the column's field, so the order of rows does not
  // matter. The text is compared exactly: "0.6" would fail against "0.600".
  const htmlayout::dom::element a =
      analysis->root().find_first(L"#comment_analysis_list tr[data-SpecCode='RATE-A'] td[field='Frequency']");
  ASSERT_TRUE(a);
  EXPECT_EQ(a.text(), L"0.600");
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(analysis->hwnd(), (Folder() / "CommentAnalysisWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(analysis->hwnd(), "CommentAnalysisWindow in main")) ADD_FAILURE() << b;
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "box: " << qv::WideToUtf8(b);
}

}  // namespace
}  // namespace qvgallery
