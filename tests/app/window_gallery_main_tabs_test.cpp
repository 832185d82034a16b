// The main window with many tabs open on the gallery's screen: the strip keeps every
// tab's close button in view.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Opens fourteen windows as tabs of one main window, then checks that the strip holds as many
// items as the table lists and that a strip this full still meets the view rules. A tab that fails
// to open is reported by its window name and the loop goes on, so one bad window does not hide the
// rest.
TEST_F(WindowGallery, FourteenTabsOfTheMainWindowKeepTheirCloseButtons) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const struct {
    const char* name;
    const wchar_t* caption;
  } tabs[] = {
      {"TradeQueryWindow", L"订单查询"},          {"RecordSorterWindow", L"二次分拣"},
      {"TradeExportPostWindow", L"扫描物流单"},   {"TradeFinanceCheckWindow", L"财务审核"},
      {"HistoryConfigWindow", L"归档设置"},       {"PurchaseAReviewWindow", L"到货单审核"},
      {"PurchaseReturnStockWindow", L"退货查询"}, {"StockOutCheckWindow", L"出库单审核"},
      {"StockHistoryWindow", L"库存台账"},        {"TransferInWindow", L"调拨入库"},
      {"CrmCustomerArchivesWindow", L"客户档案"}, {"MoneyPreDetailWindow", L"预收/付款明细"},
      {"ProfitReportWindow", L"利润报表"},        {"SystemLogMgrWindow", L"系统日志管理"},
  };
  for (const auto& t : tabs) {
    EXPECT_TRUE(CMainWindow::OpenTab(t.name, main, qv::Utf8ToWide(t.name), t.caption)) << t.name;
    // What one opening queued runs before the next tab is asked for, so the openings do not pile
    // up.
    DrainGuiTasks();
    qvview::Pump();
  }
  // Compared with the table's own size, so a row added or dropped needs no change here; the 14 in
  // the picture's name and the rules' label is fixed text.
  EXPECT_EQ(main->root().select_all(L"#tab_strip > li").size(), std::size(tabs));
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(main->hwnd(), (Folder() / "main-14-tabs.png").wstring()));
  for (const std::string& b : ViewRules(main->hwnd(), "main with 14 tabs")) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
