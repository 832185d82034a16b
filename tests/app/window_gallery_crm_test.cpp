// The customer archive and the condition builder on the gallery's screen: 客户档案 from
// the 客  户 menu as a tab with the demo customers, and 自定义搜索 from its button with
// rows that hold the server's choices.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryCrm : public WindowGallery {};

TEST_F(WindowGalleryCrm, CustomerArchiveTabAndItsConditionBuilder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_m_customer_archives", "CrmCustomerArchivesWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  // The newest demo customers head the list; later demo blocks hold higher ids, so a page
  // of 100 still reaches the archive's own.
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_page_size"), json::value(100)));
  WaitForData(h, tab->root());
  EXPECT_TRUE(tab->root().find_first(L"#customer_list tr[rec_id='33160']"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "CrmCustomerArchivesWindow-tab.png").wstring()));
  for (const std::string& b : ViewRules(h, "CrmCustomerArchivesWindow-tab")) ADD_FAILURE() << b;

  bool seen = false;
  std::vector<std::string> broken;
  qvtest::WhenWindowOpens("CrmAdvancedSearchWindow", [&](htmlayout::CCoolWindow* w) {
    seen = true;
    WaitForData(w->hwnd(), w->root());
    // Rows with choices from the server: provinces, shops to tick, classes under their father.
    for (const wchar_t* b : {L"#btn_add_age", L"#btn_add_province_city", L"#btn_add_shop_list", L"#btn_add_buy_goods_type"})
      htmlayout::input::Click(w->root().find_first(b));
    qvview::Pump();
    EXPECT_GT(w->root().select_all(L"#search_list [province_list] option").size(), 1u);
    EXPECT_GT(w->root().select_all(L"#search_list tr[source_btn='btn_add_buy_goods_type'] option").size(), 2u);
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "CrmAdvancedSearchWindow-type1.png").wstring()));
    broken = ViewRules(w->hwnd(), "CrmAdvancedSearchWindow-type1");
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  htmlayout::input::Click(tab->root().find_first(L"#btn_advanced_search"));
  qvview::Pump();
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
