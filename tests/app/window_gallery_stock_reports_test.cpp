// The stock and purchase reports as tabs from 统 计 > 库存统计 and 采购统计 with the demo
// rows, as a new user opens them, and their dialogs opened by a double click, on the
// gallery's screen.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Runs through a table of seven reports, opening each from the statistics menu as a tab and
// checking that it lists rows, that a picture can be saved and that the view rules hold. The two
// purchase tabs are remembered on the way, because a double click on their first row opens a
// dialog, which checkDialog tests afterwards. The dialogs are modal, so their checks are
// registered first and their findings reported after the double click returns.
TEST_F(WindowGallery, TheStockAndPurchaseReportsFromTheirMenuWithTheirRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  // One row per report: the submenu, the item in it, the registered window name, which also names
  // the picture, and the list that must have rows.
  struct Report {
    const wchar_t* menu;
    const wchar_t* item;
    const char* name;
    const wchar_t* list;
  } reports[] = {
      {L"#li_sta_stock", L"#li_m_li_sta_stock_in_detail", "stock_in_detail", L"#stock_in_detail_list"},
      {L"#li_sta_stock", L"#li_m_li_sta_stock_out_detail", "stock_out_detail", L"#stock_out_detail_list"},
      {L"#li_sta_stock", L"#li_m_li_sta_stock_in_collect", "stock_in_collect", L"#stock_in_collect_list"},
      {L"#li_sta_stock", L"#li_m_li_sta_stock_out_collect", "stock_out_collect", L"#stock_out_collect_list"},
      {L"#li_sta_stock", L"#li_m_li_sta_stock_in_out", "stock_in_out", L"#stock_in_out_list"},
      {L"#li_sta_purchase", L"#li_m_li_sta_goods_purchase_collect", "goods_purchase_collect",
       L"#goods_purchase_collect_list"},
      {L"#li_sta_purchase", L"#li_m_li_sta_goods_purchase_detail", "goods_purchase_detail",
       L"#goods_purchase_detail_list"},
  };
  CBaseWindow* collect = nullptr;
  CBaseWindow* ledger = nullptr;
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    CBaseWindow* w = OpenByClicks(main, {L"#li_statistic", r.menu, r.item}, r.name);
    ASSERT_NE(w, nullptr);
    WaitForData(w->hwnd(), w->root());
    EXPECT_FALSE(w->root().find_first(r.list).select_all(L"tr[rec_id]").empty());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(r.name) + "-menu.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(r.name) + " in main")) ADD_FAILURE() << b;
    if (std::string(r.name) == "goods_purchase_collect") collect = w;
    if (std::string(r.name) == "goods_purchase_detail") ledger = w;
  }
  // The loop sets these two by name, so a renamed table entry stops the test here.
  ASSERT_NE(collect, nullptr);
  ASSERT_NE(ledger, nullptr);
  // Double-clicks the first row of `list` and checks the dialog `name` it opens.
  const auto checkDialog = [&](CBaseWindow* w, const wchar_t* list, const char* name,
                               const wchar_t* dialogList) {
    SCOPED_TRACE(name);
    const htmlayout::dom::element row = w->root().find_first((std::wstring(list) + L" tr[rec_id]").c_str());
    // A failed ASSERT in this lambda leaves just the lambda, so the other dialog is still tried.
    ASSERT_TRUE(row);
    std::size_t lines = 0;
    bool opened = false;
    std::vector<std::string> broken;
    // Has to be registered before the double click, which returns only after the dialog has
    // closed.
    qvtest::WhenWindowOpens(name, [&](htmlayout::CCoolWindow* d) {
      opened = true;
      WaitForData(d->hwnd(), d->root());
      lines = d->root().select_all((std::wstring(dialogList) + L" tr[rec_id]").c_str()).size();
      EXPECT_TRUE(
          qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / (std::string(name) + "-menu.png")).wstring()));
      broken = ViewRules(d->hwnd(), name);
      // Posted, not sent, so the close is handled after this callback has finished.
      win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    ASSERT_TRUE(htmlayout::input::DoubleClick(row));
    qvview::Pump();
    EXPECT_TRUE(opened);
    EXPECT_GE(lines, 1u);
    for (const std::string& b : broken) ADD_FAILURE() << b;
  };
  // The dialog reuses the id of the detail tab's list, but the search runs in the dialog's own
  // root.
  checkDialog(collect, L"#goods_purchase_collect_list", "purchase_collect_detail",
              L"#goods_purchase_detail_list");
  checkDialog(ledger, L"#goods_purchase_detail_list", "goods_day_send_detail",
              L"#goods_day_send_detail_list");
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
