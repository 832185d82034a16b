// The shipment reports (统 计 > 发货统计) and the returns reports (统 计 > 订单分析) as tabs
// with the demo rows, as a new user opens them, and a day's orders of the daily report,
// on the gallery's screen.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

TEST_F(WindowGallery, TheShipmentAndReturnsReportsFromTheirMenusWithTheirRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  // One row per report: the submenu under 统计, the item in it, the registry name of the window and
  // the selector of its list. The list differs between reports, so a new row needs the selector
  // that its own page uses.
  struct Report {
    const wchar_t* menu;
    const wchar_t* item;
    const char* name;
    const wchar_t* list;
  } reports[] = {
      {L"#li_sta_send", L"#li_sta_send #li_m_li_sta_SendDetailWindow", "SendDetailWindow", L"#list"},
      {L"#li_sta_send", L"#li_sta_send #li_m_li_sta_GoodsDaySendWindow", "GoodsDaySendWindow", L"#list"},
      {L"#li_sta_send", L"#li_sta_send #li_m_li_sta_SendCollectWindow", "SendCollectWindow", L"#list"},
      {L"#li_sta_send", L"#li_sta_send #li_m_li_sta_LogisticPostDetailWindow", "LogisticPostDetailWindow", L"#list"},
      {L"#li_sta_trade", L"#li_sta_trade #li_m_li_sta_SellBackDetailWindow", "SellBackDetailWindow",
       L"#sellback_list"},
      {L"#li_sta_trade", L"#li_sta_trade #li_m_li_sta_SellBackSummaryWindow", "SellBackSummaryWindow",
       L"#sellback_list"},
      {L"#li_sta_trade", L"#li_sta_trade #li_m_li_sta_SellBackAnalysisWindow", "SellBackAnalysisWindow",
       L"#statistic_in_control_list"},
      {L"#li_sta_trade", L"#li_sta_trade #li_m_li_sta_SellBackReasonWindow", "SellBackReasonWindow", L"#tb_list"},
  };
  // Stays null unless the loop meets GoodsDaySendWindow, and the assertion after the loop then
  // stops the test before the pointer is used.
  CBaseWindow* daily = nullptr;
  for (const Report& r : reports) {
    // Adds the report's name to each failure inside the loop body, where the same lines run for
    // eight windows.
    SCOPED_TRACE(r.name);
    CBaseWindow* w = OpenByClicks(main, {L"#li_statistic", r.menu, r.item}, r.name);
    ASSERT_NE(w, nullptr);
    WaitForData(w->hwnd(), w->root());
    // The header row is left out, so a list with nothing but its header counts as empty and fails.
    EXPECT_FALSE(w->root().find_first(r.list).select_all(L"tr:not(.header)").empty());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(r.name) + "-menu.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(r.name) + " in main")) ADD_FAILURE() << b;
    if (std::string(r.name) == "GoodsDaySendWindow") daily = w;
  }

  // A day of the daily report lists its orders.
  ASSERT_NE(daily, nullptr);
  // The tabs opened after the daily report do not close it, so its first data row can still be
  // taken here.
  const htmlayout::dom::element row = daily->root().find_first(L"#list tr:not(.header)");
  ASSERT_TRUE(row);
  // Set by the second callback from the detail dialog's rows; a dialog that does not open leaves
  // 0, which the check below refuses.
  std::size_t orders = 0;
  SeeDialog("MoneyCommonDetailWindow", "GoodsDaySendWindow-day", [&] { ASSERT_TRUE(htmlayout::input::DoubleClick(row)); },
            [&](htmlayout::CCoolWindow* d) { orders = d->root().select_all(L"#tb_list tr[rec_id]").size(); });
  EXPECT_GE(orders, 1u);
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
