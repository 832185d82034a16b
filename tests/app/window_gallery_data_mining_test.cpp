// Data mining on the gallery's screen as a new user meets it: 客  户 > 数据库营销 > 数据挖掘
// opened by clicks with the demo customers listed, then the three marketing dialogs it
// and the task window open: the new task, the label and property picker, the analysis;
// 营销任务 with the demo task acted on three days ago chosen in its tree.
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/send_params.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryDataMining : public WindowGallery {};

TEST_F(WindowGalleryDataMining, TheTabAndItsDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  CBaseWindow* tab =
      OpenTabWithData(main, L"#li_crm #li_crm_database_marketing #li_m_datamining", "CrmDataMiningWindow");
  ASSERT_NE(tab, nullptr);
  EXPECT_GT(GetCtrlInt(tab, "#total_count"), 199);
  EXPECT_GT(tab->root().select_all(L"#province_list option").size(), 1u) << "the provinces to choose from";
  for (const std::string& b : ViewRules(tab->hwnd(), "CrmDataMiningWindow-menu")) ADD_FAILURE() << b;

  SeeDialog("CrmAddMarketingWindow", "CrmAddMarketingWindow", [&] {
    std::wstring name, summary;
    int days = 0;
    CrmUtils::OpenAddMarketingWindow(main->hwnd(), name, summary, days);
  });
  CrmUtils::CustomerInfoModifyRequest labels{CrmUtils::CustomerInfoModifyRequest::kLabel, {}};
  SeeDialog("CrmCustomerInfoModify", "CrmCustomerInfoModify-label",
      [&] { RunWindowModalByName("CrmCustomerInfoModify", main->hwnd(), &labels, nullptr); });
  CrmUtils::CustomerInfoModifyRequest props{CrmUtils::CustomerInfoModifyRequest::kProperties, {}};
  SeeDialog("CrmCustomerInfoModify", "CrmCustomerInfoModify-properties",
      [&] { RunWindowModalByName("CrmCustomerInfoModify", main->hwnd(), &props, nullptr); });
  int task = 33700;
  // Analysed as a user would: three finished days stored under today's live row.
  std::size_t days = 0;
  SeeDialog(
      "MarketingAnalysisWindow", "MarketingAnalysisWindow-33700",
      [&] { RunWindowModalByName("MarketingAnalysisWindow", main->hwnd(), &task, nullptr); },
      [&](htmlayout::CCoolWindow* w) {
        htmlayout::input::Click(w->root().find_first(L"#btn_save"));
        qvview::Pump();
        days = w->root().select_all(L"#tb_list tr[rec_id], #tb_list tr:not(.header)").size();
      });
  EXPECT_GE(days, 4u);
  CloseAll();
}

TEST_F(WindowGalleryDataMining, TheTaskTabWithATaskChosen) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_crm_database_marketing #li_m_marketing_task",
                                     "DataMarketingTaskWindow");
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->root().find_first(L"#sel_task option[value='33703']")) << "a closed task";
  const htmlayout::dom::element task = tab->root().find_first(L"#sel_task option[value='33700']");
  ASSERT_TRUE(task);
  htmlayout::input::Click(task);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_EQ(GetCtrlInt(tab, "#total_count"), 40);
  EXPECT_EQ(tab->root().select_all(L"#tb_action tr[rec_id]").size(), 2u);
  EXPECT_NE(GetCtrlText(tab, "#sp_summary", L"").find(L"挖掘-老客回访"), std::wstring::npos);
  EXPECT_TRUE(tab->root().find_first(L"#sel_template option"));
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "DataMarketingTaskWindow-33700.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "DataMarketingTaskWindow-33700")) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
