// The distributor goods tab on the gallery's screen, opened from 账款管理 > 分销 as a
// user would, with the demo goods lists; 新建分销订单 beside it is not built yet and
// says so.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryDistriGoods : public WindowGallery {
 protected:
  CMainWindow* Main() {
    if (!RegisterCoolPanelClass()) return nullptr;
    auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (main) WaitForData(main->hwnd(), main->root());
    return main;
  }
  static std::string Count(win::HWND h, const std::string& selector) {
    std::string n;
    qvdisplay::RunViewScript(h, "String(document.querySelectorAll('" + selector + "').length)", &n);
    return n;
  }
};

TEST_F(WindowGalleryDistriGoods, GoodsListTabFromTheMenu) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  CBaseWindow* tab = OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_goods"},
                                  "DistributorGoodsWindow");
  ASSERT_NE(tab, nullptr);
  const std::string rows = ServerText("SELECT LEAST(COUNT(*), 30) FROM g_distri_speclist");
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Count(tab->hwnd(), "#spec_list tr[rec_id]") == rows; }, kWait))
      << Count(tab->hwnd(), "#spec_list tr[rec_id]");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "DistributorGoodsWindow-tab.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "DistributorGoodsWindow-tab")) ADD_FAILURE() << b;
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  for (const wchar_t* c : {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_new_trade"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(c))) << qv::WideToUtf8(c);
    qvview::Pump();
  }
  ASSERT_FALSE(boxes_.boxes.empty());
  EXPECT_EQ(boxes_.boxes.back(), L"此功能暂不可用");
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
