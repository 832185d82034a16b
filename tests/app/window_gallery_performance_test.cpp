// The staff performance reports as tabs from 统 计 > 绩效考核 with the demo rows, queried as
// a new user would, and the scanner report's drill-down dialog, on the gallery's screen.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Opens nine report tabs one after another from the menu of a single main window, asks each for
// all its rows, then checks that rows are there, saves a snapshot and applies the view rules. Two
// of the tabs are remembered on the way and used after the loop to open order details, one by a
// double click and one from a context menu. They have to stay open until CloseAll at the end. The
// import dialog comes last, opened from the same main window.
TEST_F(WindowGallery, TheStaffPerformanceReportsFromTheirMenuWithTheirRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  // The list selector is spelled out for each report because it does not follow from the window
  // name: ChargePerformanceWindow has #charger_performance, while CheckerPerformanceWindow has
  // #tab_checker_performance.
  struct Report {
    const wchar_t* item;
    const char* name;
    const wchar_t* list;
  } reports[] = {
      {L"#li_m_li_sta_ScannerPerformanceWindow", "ScannerPerformanceWindow", L"#tab_scanner_performance"},
      {L"#li_m_li_sta_ChargePerformanceWindow", "ChargePerformanceWindow", L"#charger_performance"},
      {L"#li_m_li_sta_CheckerPerformanceWindow", "CheckerPerformanceWindow", L"#tab_checker_performance"},
      {L"#li_m_li_sta_WatcherPerformanceWindow", "WatcherPerformanceWindow", L"#tab_watcher_performance"},
      {L"#li_m_li_sta_PrinterPerformanceWindow", "PrinterPerformanceWindow", L"#tab_printer_performance"},
      {L"#li_m_li_sta_PackagerPerformanceWindow", "PackagerPerformanceWindow", L"#packager_performance"},
      {L"#li_m_li_sta_SenderPerformanceWindow", "SenderPerformanceWindow", L"#tab_sender_performance"},
      {L"#li_m_li_sta_PickerPerformanceWindow", "PickerPerformanceWindow", L"#picker_performance"},
      {L"#li_m_li_sta_SalesManPerformanceWindow", "SalesManPerformanceWindow", L"#tab_salesman_performance"},
  };
  CBaseWindow* scanner = nullptr;
  CBaseWindow* printer = nullptr;
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    CBaseWindow* w = OpenByClicks(main, {L"#li_statistic", L"#li_sta_performance", r.item}, r.name);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_show_all")));
    qvview::Pump();
    WaitForData(w->hwnd(), w->root());
    // Only rows carrying a rec_id count, so a table holding nothing but a heading without one
    // still fails.
    EXPECT_FALSE(w->root().find_first(r.list).select_all(L"tr[rec_id]").empty());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(r.name) + "-menu.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(r.name) + " in main")) ADD_FAILURE() << b;
    if (std::string(r.name) == "ScannerPerformanceWindow") scanner = w;
    if (std::string(r.name) == "PrinterPerformanceWindow") printer = w;
  }

  ASSERT_NE(scanner, nullptr);
  const htmlayout::dom::element row = scanner->root().find_first(L"#tab_scanner_performance tr[rec_id]");
  ASSERT_TRUE(row);
  std::size_t orders = 0;
  // An ASSERT inside a lambda leaves only that lambda, not the test. The count is therefore copied
  // out and checked afterwards: if the double click fails and no dialog appears, orders stays 0
  // and the check for at least 1 reports it.
  SeeDialog("MoneyCommonDetailWindow", "scanner_performance_detail", [&] { ASSERT_TRUE(htmlayout::input::DoubleClick(row)); },
            [&](htmlayout::CCoolWindow* d) { orders = d->root().select_all(L"tr[rec_id]").size(); });
  EXPECT_GE(orders, 1u);

  // The printer report's rows open their orders from the context menu.
  ASSERT_NE(printer, nullptr);
  const htmlayout::dom::element user = printer->root().find_first(L"#tab_printer_performance tr[rec_id]");
  ASSERT_TRUE(user);
  bool seen = false;
  std::size_t printed = 0;
  // The handler is registered before the clicks that open the dialog. It writes to locals of this
  // test, so they must outlive it.
  WhenOpen(
      "MoneyCommonDetailWindow",
      [&](htmlayout::CCoolWindow* d) {
        printed = d->root().select_all(L"tr[rec_id]").size();
        for (const std::string& b : Look(d, "printer_performance_detail")) ADD_FAILURE() << b;
      },
      &seen);
  ASSERT_TRUE(htmlayout::input::Click(user));
  ASSERT_TRUE(htmlayout::input::RightClick(user));
  ASSERT_TRUE(htmlayout::input::Click(printer->root().find_first(L"#li_look_ptrade")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  // Separate from seen: a dialog that opens with an empty list leaves printed at 0 and fails here.
  EXPECT_GE(printed, 1u);

  // 批量登记操作员 opens as its dialog from the statistics menu.
  bool dialog = false;
  WhenOpen(
      "ImportPerformanceWindow",
      [&](htmlayout::CCoolWindow* d) {
        EXPECT_TRUE(d->root().find_first(L".btn_save"));
        for (const std::string& b : Look(d, "import_performance")) ADD_FAILURE() << b;
      },
      &dialog);
  // This entry is reached with two clicks, without #li_sta_performance in between as for the
  // reports.
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_statistic")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_m_li_sta_ImportPerformanceWindow")));
  qvview::Pump();
  EXPECT_TRUE(dialog);
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
