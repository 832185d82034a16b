// The sales reports as tabs from 统 计 > 销售统计 with the demo rows, searched as a new user
// would, and the summary's per-SKU detail dialog, on the gallery's screen.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

TEST_F(WindowGallery, TheSalesReportsFromTheirMenuWithTheirRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  struct Report {
    const wchar_t* item;
    const char* name;
    const wchar_t* search;  // nullptr: filled on opening
    const wchar_t* list;
  } reports[] = {
      {L"#li_sta_sell #li_m_li_sta_daysales", "day_sell", nullptr, L"#goods_sell_list"},
      {L"#li_sta_sell #li_m_li_sta_monthsales", "month_sell", nullptr, L"#goods_sell_list"},
      {L"#li_sta_sell #li_m_li_sta_allsales", "sell_collect", L"#btn_filter", L"#trade_sell_list"},
      {L"#li_sta_sell #li_m_li_sta_salesdetail", "sell_detail", L"#btn_filter", L"#trade_sell_detail_list"},
  };
  CBaseWindow* collect = nullptr;
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    CBaseWindow* w = OpenByClicks(main, {L"#li_statistic", L"#li_sta_sell", r.item}, r.name);
    ASSERT_NE(w, nullptr);
    if (r.search) {
      ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(r.search)));
      qvview::Pump();
    }
    WaitForData(w->hwnd(), w->root());
    EXPECT_FALSE(w->root().find_first(r.list).select_all(L"tr[rec_id]").empty());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(r.name) + "-menu.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(r.name) + " in main")) ADD_FAILURE() << b;
    if (std::string(r.name) == "sell_collect") collect = w;
  }

  // A double click on the summary's first SKU opens its lines.
  ASSERT_NE(collect, nullptr);
  const htmlayout::dom::element row = collect->root().find_first(L"#trade_sell_list tr[rec_id]");
  ASSERT_TRUE(row);
  std::size_t lines = 0;
  SeeDialog("collect_detail", "collect_detail-menu", [&] { ASSERT_TRUE(htmlayout::input::DoubleClick(row)); },
            [&](htmlayout::CCoolWindow* d) { lines = d->root().select_all(L"#goods_sell_detail_list tr[rec_id]").size(); });
  EXPECT_GE(lines, 1u);
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
