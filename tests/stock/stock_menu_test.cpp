// The stock documents open from 库 存 > 货品出入库, the stocktaking sheets from 库 存 > 货品盘点.
#include "app/framework/view.h"
#include "tests/shell/main_fixture.h"

namespace qvtest {
namespace {

class StockMenuTest : public MainWindowFixture {};

TEST_F(StockMenuTest, TheStockMenuOpensTheStockInEditorAsATab) {
  standIns.Register("StockInWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  // The descendant selector checks the nesting as well: an li_stockio placed outside li_stock
  // would not match.
  const htmlayout::dom::element group = Find(main, L"#li_stock #li_stockio");
  // A missing group has to stop the test here, before its attribute is read.
  ASSERT_TRUE(group);
  EXPECT_EQ(group.get_attribute(L"class", L""), L"submenu");
  EXPECT_EQ(Find(main, L"#li_stockio #li_m_stockin").text(), L"货品入库");
  // ASSERT rather than EXPECT, since a failed click leaves no run worth inspecting below.
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockin"));
  const auto runs = standIns.Runs();
  // The count comes before the index: with no run, runs[0] would be out of range, and a second run
  // would mean that one click opened two windows.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "StockInWindow");
  // From the menu the window gets a null parameter, so whatever is registered under this name has
  // to accept null.
  EXPECT_EQ(runs[0].param, nullptr);
  // Not being modal is one half of opening as a tab. The other half is the entry in the tab strip,
  // whose panel attribute carries the window name.
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockInWindow\"]").has_attribute(L"selected"));
}

TEST_F(StockMenuTest, TheStockMenuOpensTheStockOutEditorAsATab) {
  // Only the stock-out name is registered, so an item wired to the stock-in editor fails at the
  // count or at the name.
  standIns.Register("StockOutWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stockio #li_m_stockout").text(), L"货品出库");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockout"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "StockOutWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockOutWindow\"]").has_attribute(L"selected"));
}

TEST_F(StockMenuTest, OtherStockManagementOpensTheSyncRecordsAsATab) {
  standIns.Register("OtherStockSysWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stock #li_other_stock").get_attribute(L"class", L""), L"submenu");
  // The outer stock item ships hidden.
  EXPECT_EQ(Find(main, L"#li_other_stock #li_m_other_stock").get_attribute(L"class", L""), L"temp");
  // This item shares its submenu with the hidden one and its id differs only by the ending _sys,
  // so the click has to use the longer id.
  EXPECT_EQ(Find(main, L"#li_other_stock #li_m_other_stock_sys").text(), L"外部同步记录");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_other_stock_sys"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "OtherStockSysWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"OtherStockSysWindow\"]").has_attribute(L"selected"));
}

TEST_F(StockMenuTest, TheStockInCheckAndSearchWindowsOpenAsTabs) {
  // Both names are needed up front because both windows open in the same session of the main
  // window.
  standIns.Register("StockInCheckWindow", 2);
  standIns.Register("StockInSearchWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stockio #li_m_stockinchk").text(), L"入库单审核");
  EXPECT_EQ(Find(main, L"#li_stockio #li_m_stockinsearch").text(), L"入库单查询");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockinchk"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockinsearch"));
  // Read after both clicks. Runs stand in click order, so index 0 is the check window and index 1
  // the search window.
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "StockInCheckWindow");
  EXPECT_EQ(runs[1].name, "StockInSearchWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_FALSE(runs[1].modal);
  // The selection has to follow the tab opened last, even though the check window opened before
  // it.
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockInSearchWindow\"]").has_attribute(L"selected"));
}

// Mirrors the stock-in pair for the stock-out side but ends at the modal flags; which tab is
// selected is not checked here.
TEST_F(StockMenuTest, TheStockOutCheckAndSearchWindowsOpenAsTabs) {
  standIns.Register("StockOutCheckWindow", 2);
  standIns.Register("StockOutSearchWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stockio #li_m_stockoutchk").text(), L"出库单审核");
  EXPECT_EQ(Find(main, L"#li_stockio #li_m_stockoutsearch").text(), L"出库单查询");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockoutchk"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockoutsearch"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "StockOutCheckWindow");
  EXPECT_EQ(runs[1].name, "StockOutSearchWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_FALSE(runs[1].modal);
}

TEST_F(StockMenuTest, CountingSheetsOpenAsTabsFromTheirSubmenu) {
  standIns.Register("StockCheckSpecNewWindow", 2);
  standIns.Register("StockCheckSpecSearchWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  // Counting has its own group directly in the stock menu, separate from the li_stockpd group of
  // the stocktaking windows.
  EXPECT_EQ(Find(main, L"#li_stock #li_checkspec").get_attribute(L"class", L""), L"submenu");
  EXPECT_EQ(Find(main, L"#li_checkspec #li_m_checkspec_new").text(), L"货品计数");
  EXPECT_EQ(Find(main, L"#li_checkspec #li_m_checkspec_search").text(), L"计数单查看");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_checkspec_new"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_checkspec_search"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "StockCheckSpecNewWindow");
  // Checked for the new sheet only; this test leaves the parameter of the search window open.
  EXPECT_EQ(runs[0].param, nullptr);
  EXPECT_EQ(runs[1].name, "StockCheckSpecSearchWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_FALSE(runs[1].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockCheckSpecSearchWindow\"]").has_attribute(L"selected"));
}

// Opens four windows in a row without closing one, so it also shows that tabs already open do not
// keep the next item from working.
TEST_F(StockMenuTest, TheStocktakingWindowsOpenAsTabs) {
  standIns.Register("StockPdNewWindow", 2);
  standIns.Register("StockPdSearchWindow", 2);
  standIns.Register("StockPdExceedWindow", 2);
  standIns.Register("StockPdEntryWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stock #li_stockpd").get_attribute(L"class", L""), L"submenu");
  EXPECT_EQ(Find(main, L"#li_stockpd #li_m_stockpd_new").text(), L"盘点开单");
  EXPECT_EQ(Find(main, L"#li_stockpd #li_m_stockpd_search").text(), L"盘点单查询");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockpd_new"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockpd_search"));
  // Looked up with two tabs already open: the menu must still hold its items at that point.
  EXPECT_EQ(Find(main, L"#li_stockpd #li_m_stockpd_exceed").text(), L"盈亏统计");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockpd_exceed"));
  EXPECT_EQ(Find(main, L"#li_stockpd #li_m_stockpd_entry").text(), L"盘点录入");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockpd_entry"));
  const auto runs = standIns.Runs();
  // Four clicks give indexes 0 to 3 for new, search, exceed and entry. The checks below are not in
  // that order, but the indexes follow the clicks.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[3].name, "StockPdEntryWindow");
  EXPECT_FALSE(runs[3].modal);
  EXPECT_EQ(runs[0].name, "StockPdNewWindow");
  EXPECT_EQ(runs[1].name, "StockPdSearchWindow");
  EXPECT_EQ(runs[2].name, "StockPdExceedWindow");
  EXPECT_FALSE(runs[2].modal);
  EXPECT_FALSE(runs[0].modal);
  EXPECT_FALSE(runs[1].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockPdEntryWindow\"]").has_attribute(L"selected"));
}

TEST_F(StockMenuTest, TheStocktakingImportOpensAsATab) {
  standIns.Register("StockPdImportWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  // The lookup can start at li_stockpd because the stocktaking test above already pins that group
  // inside li_stock.
  EXPECT_EQ(Find(main, L"#li_stockpd #li_m_stockpd_import").text(), L"盘点导入");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stockpd_import"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "StockPdImportWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockPdImportWindow\"]").has_attribute(L"selected"));
}

TEST_F(StockMenuTest, OutsourcedOrderEditorOpensAsATabFromItsSubmenu) {
  standIns.Register("OuterStockOrderNewWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  // The place and the submenu class of li_outerstock are pinned here; the test of the outsourced
  // lists relies on the group without checking them again.
  EXPECT_EQ(Find(main, L"#li_stock #li_outerstock").get_attribute(L"class", L""), L"submenu");
  EXPECT_EQ(Find(main, L"#li_outerstock #li_m_outerstock_new").text(), L"新建委外出入库单");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_outerstock_new"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "OuterStockOrderNewWindow");
  EXPECT_EQ(runs[0].param, nullptr);
  EXPECT_FALSE(runs[0].modal);
}


TEST_F(StockMenuTest, TransferStockOutAndStockInOpenAsTabsFromTheirSubmenu) {
  standIns.Register("TransferOutWindow", 2);
  standIns.Register("TransferInWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stock #li_transfer").get_attribute(L"class", L""), L"submenu");
  EXPECT_EQ(Find(main, L"#li_transfer #li_m_transferout").text(), L"调拨出库");
  EXPECT_EQ(Find(main, L"#li_transfer #li_m_transferin").text(), L"调拨入库");
  // Out before in: the indexes below and the selected tab both depend on this order.
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_transferout"));
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_transferin"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "TransferOutWindow");
  EXPECT_EQ(runs[1].name, "TransferInWindow");
  EXPECT_EQ(runs[0].param, nullptr);
  EXPECT_FALSE(runs[0].modal);
  EXPECT_FALSE(runs[1].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"TransferInWindow\"]").has_attribute(L"selected"));
}

TEST_F(StockMenuTest, TheOutsourcedListsAndTheStockinPushOpenAsTabs) {
  // The order must match the item ids clicked below, because run i is compared with names[i]. A
  // new window needs its name and its item at the same position, and a higher expected count.
  const char* const names[] = {"OuterStockOrderCheckWindow", "OuterStockOrderSendWindow", "OuterStockOrderQueryWindow",
                               "OuterSysStockinPushWindow"};
  for (const char* name : names) standIns.Register(name, 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_outerstock #li_m_outerstock_check").text(), L"委外出入库单审核");
  EXPECT_EQ(Find(main, L"#li_outerstock #li_m_outerstock_send").text(), L"委外出入库单处理");
  EXPECT_EQ(Find(main, L"#li_outerstock #li_m_outerstock_query").text(), L"委外出入库单查询");
  EXPECT_EQ(Find(main, L"#li_stockio #li_m_stockin_push").text(), L"入库单推送");
  // The first three items belong to li_outerstock and the last to li_stockio. The item id is added
  // to the failure text because the assertion is shared by all four.
  for (const wchar_t* item : {L"li_m_outerstock_check", L"li_m_outerstock_send", L"li_m_outerstock_query",
                              L"li_m_stockin_push"})
    ASSERT_TRUE(ClickMenuItem(main, item)) << qv::WideToUtf8(item);
  const auto runs = standIns.Runs();
  // Also keeps the loop inside names, which has four entries.
  ASSERT_EQ(runs.size(), 4u);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].name, names[i]);
    EXPECT_EQ(runs[i].param, nullptr);
    EXPECT_FALSE(runs[i].modal);
  }
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"OuterSysStockinPushWindow\"]").has_attribute(L"selected"));
}

TEST_F(StockMenuTest, TheTransferEditorOpensAsATabFirstInItsSubmenu) {
  standIns.Register("StockTransferWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  // The child combinators and :first-child pin the position. A plain lookup by id would still
  // succeed if the item moved further down the submenu.
  const htmlayout::dom::element first = Find(main, L"#li_transfer > menu > li:first-child");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get_attribute(L"id", L""), L"li_m_transfernew");
  EXPECT_EQ(first.text(), L"货品调拨开单");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_transfernew"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "StockTransferWindow");
  EXPECT_EQ(runs[0].param, nullptr);
  EXPECT_FALSE(runs[0].modal);
}

// 总库存 opens as a tab from its item and from F9 anywhere in the main window.
TEST_F(StockMenuTest, TheTotalStockOpensAsATabFromItsItemAndF9) {
  standIns.Register("StockAllWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  const htmlayout::dom::element item = Find(main, L"#li_stock #li_m_totalstock");
  ASSERT_TRUE(item);
  // Checking the attribute apart from the key press below tells a missing accesskey from a key
  // that is not handled.
  EXPECT_EQ(item.get_attribute(L"accesskey", L""), L"F9");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_totalstock"));
  // Runs() is called afresh for each check, since the list is cleared and filled again later in
  // this test; a copy taken here would go stale.
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(standIns.Runs()[0].name, "StockAllWindow");
  EXPECT_EQ(standIns.Runs()[0].param, nullptr);
  EXPECT_FALSE(standIns.Runs()[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockAllWindow\"]").has_attribute(L"selected"));
  // The tab opened by the click has to go first, so that F9 must open the window again rather than
  // meet one that is already there. The pointer is used unchecked, which relies on the window
  // still being open.
  win::DestroyWindow(FindOpenWindow("StockAllWindow", false)->hwnd());
  qvview::Pump();
  // Without this the click's run would still be counted and the final count would be 2 instead of
  // 1.
  standIns.ClearRuns();
  // 0x78 is the Windows virtual-key code of F9. The key goes to the document of the main window,
  // not to the menu item, so it works without the menu being open.
  htmlayout::input::Key(*main->root().document(), 0x78, 0, 0);
  qvview::Pump();
  ASSERT_EQ(standIns.Runs().size(), 1u);
  EXPECT_EQ(standIns.Runs()[0].name, "StockAllWindow");
}

// 分仓库存 opens from its item and F10, 库存台账 from its item, both as tabs.
TEST_F(StockMenuTest, TheWarehouseStockAndTheLedgerOpenAsTabs) {
  standIns.Register("StockWarehouseWindow", 2);
  standIns.Register("StockHistoryWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stock #li_m_warehousestock").get_attribute(L"accesskey", L""), L"F10");
  EXPECT_EQ(Find(main, L"#li_stock #li_m_stock_history").text(), L"库存台账");
  // 0x79 is F10. The key press comes before the click on the ledger, which makes the warehouse
  // window run 0 and the ledger run 1.
  htmlayout::input::Key(*main->root().document(), 0x79, 0, 0);
  qvview::Pump();
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stock_history"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "StockWarehouseWindow");
  EXPECT_EQ(runs[1].name, "StockHistoryWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_FALSE(runs[1].modal);
  // The first tab only has to be present still; the selection is expected on the ledger, which
  // opened after it.
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockWarehouseWindow\"]"));
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockHistoryWindow\"]").has_attribute(L"selected"));
}

// 其他库存管理 > 外部仓库库存 opens the outsourced stock comparison as a tab.
TEST_F(StockMenuTest, TheOutsourcedStockOpensAsATabFromOtherStockManagement) {
  standIns.Register("StockOuterWindow", 2);
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  // The item sits in the same submenu as the sync records, not in the li_outerstock group,
  // although its window concerns outsourced stock.
  EXPECT_EQ(Find(main, L"#li_other_stock #li_m_stock_outer").text(), L"外部仓库库存");
  ASSERT_TRUE(ClickMenuItem(main, L"li_m_stock_outer"));
  const auto runs = standIns.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "StockOuterWindow");
  EXPECT_FALSE(runs[0].modal);
  EXPECT_TRUE(Find(main, L"#tab_strip [panel=\"StockOuterWindow\"]").has_attribute(L"selected"));
}

}  // namespace
}  // namespace qvtest
