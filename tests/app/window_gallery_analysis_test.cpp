// The composed analyses as tabs from 统 计 > 其他分析 on the gallery's screen: a tile dragged
// into the grouping area, the query with its total row, and a group saved, restored and
// deleted through its tag.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

using htmlayout::dom::element;

// Replays a mouse drag from the centre of one element to the centre of another. Both points are
// read before the button goes down, so a relayout during the drag does not shift the drop point.
// The events go only to the tile's document, so both elements must live in the same one.
void Drag(const element& tile, const element& area) {
  htmlayout::Document& doc = *tile.document();
  const htmlayout::Point from = tile.get_location().center(), to = area.get_location().center();
  htmlayout::input::MouseDown(doc, from);
  // A short move of 6 pixels right and down comes first, so the page sees the pointer leave the
  // press point near the tile before it jumps to the target.
  htmlayout::input::MouseMove(doc, {from.x + 6, from.y + 6});
  htmlayout::input::MouseMove(doc, to);
  htmlayout::input::MouseUp(doc, to);
  // Pumping here lets callers test the tile's parent as soon as the drag returns.
  qvview::Pump();
}

TEST_F(WindowGallery, TheAnalysesFromTheirMenuWithADraggedTileAndTheirTotals) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  struct Report {
    const wchar_t* item;
    const char* name;
    const wchar_t* tile;  // dragged from the groupable list
    // The tile's starting container, used again as the drop target when it is dragged back out. It
    // is kept per report because the two pages use different ids, #field_ungroup and
    // #filed_ungroup.
    const wchar_t* list;
  } reports[] = {
      {L"#li_m_li_sta_SendPackageStatWindow", "SendPackageStatWindow", L"#field_ungroup > [field=Province]",
       L"#field_ungroup"},
      {L"#li_m_li_sta_TradeStatWindow", "TradeStatWindow", L"#filed_ungroup > [field=ShopID]", L"#filed_ungroup"},
  };
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    CBaseWindow* w = OpenByClicks(main, {L"#li_statistic", L"#li_sta_other", r.item}, r.name);
    ASSERT_NE(w, nullptr);
    WaitForData(w->hwnd(), w->root());
    // The element is held rather than searched for again: r.tile asks for a child of the ungrouped
    // list, so it stops matching once the tile has moved.
    const element tile = w->root().find_first(r.tile), group = w->root().find_first(L"#field_group");
    ASSERT_TRUE(tile);
    Drag(tile, group);
    EXPECT_EQ(tile.parent(), group);
    ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_query")));
    qvview::Pump();
    WaitForData(w->hwnd(), w->root());
    const element list = w->root().find_first(L"#trade_list");
    // At least three children means the total row has two or more others above it. It also makes
    // the last-child lookup below valid.
    ASSERT_GT(list.children_count(), 2u);
    EXPECT_EQ(list.child(list.children_count() - 1).child(0).text(), L"合计");

    // The handler is set before the click that opens the name window. It types the name by which
    // the tag is then found, and confirms.
    qvtest::WhenWindowOpens("FeedBackWindow", [](htmlayout::CCoolWindow* p) {
      htmlayout::input::TypeText(p->root().find_first(L"#input_text"), L"画廊分组");
      htmlayout::input::Click(p->root().find_first(L"#btn_save"));
    });
    ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save_filter")));
    qvview::Pump();
    element tag;
    // The tag is matched by its text, so groups saved under other names do not disturb the search.
    // With no match the element stays empty and the assertion stops the test.
    for (const element& span : w->root().select_all(L"#div_filter span[filter]"))
      if (span.text() == L"画廊分组") tag = span;
    ASSERT_TRUE(tag);
    // The tile is taken out of the group first. Left inside, it would satisfy the later parent
    // check even if clicking the tag restored nothing.
    Drag(tile, w->root().find_first(r.list));
    EXPECT_NE(tile.parent(), group);
    ASSERT_TRUE(htmlayout::input::Click(tag));
    qvview::Pump();
    EXPECT_EQ(tile.parent(), group);
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(r.name) + "-menu.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(r.name) + " in main")) ADD_FAILURE() << b;
    ASSERT_TRUE(htmlayout::input::Click(tag.parent().find_first(L"[filter_del]")));
    qvview::Pump();
    // The tags are selected afresh after the deletion. An empty selection passes too, as the saved
    // group may have been the only one.
    for (const element& span : w->root().select_all(L"#div_filter span[filter]")) EXPECT_NE(span.text(), L"画廊分组");
  }
}

TEST_F(WindowGallery, TheProfitAndSellerReportsFromTheirMenus) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  struct Report {
    // The submenu differs by report: the profit report sits under #li_sta_sell, the two goods
    // analyses under #li_sta_goods.
    const wchar_t* menu;
    const wchar_t* item;
    const char* name;
    const wchar_t* list;
  } reports[] = {
      {L"#li_sta_sell", L"#li_m_li_sta_profit_report", "ProfitReportWindow", L"#report_list"},
      {L"#li_sta_goods", L"#li_m_li_sta_MarketableAnalysisWindow", "MarketableAnalysisWindow", L"#spec_list"},
      {L"#li_sta_goods", L"#li_m_li_sta_UnmarketableAnalysisWindow", "UnmarketableAnalysisWindow", L"#spec_list"},
  };
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    CBaseWindow* w = OpenByClicks(main, {L"#li_statistic", r.menu, r.item}, r.name);
    ASSERT_NE(w, nullptr);
    WaitForData(w->hwnd(), w->root());
    // No query button is clicked here, so the list has to be filled by opening the window alone.
    // One child is not enough.
    EXPECT_GT(w->root().find_first(r.list).children_count(), 1u);
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(r.name) + "-menu.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(r.name) + " in main")) ADD_FAILURE() << b;
  }
}

// 滞销货品分析 with a threshold typed wrong: after its message the refused field holds the
// keyboard, so the correction is typed straight into it and the next 筛选 lists.
TEST_F(WindowGallery, ARefusedThresholdOfTheSlowSellersTakesTheKeysTypedNext) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* w = OpenByClicks(
      main, {L"#li_statistic", L"#li_sta_goods", L"#li_m_li_sta_UnmarketableAnalysisWindow"}, "UnmarketableAnalysisWindow");
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  const element search = w->root().find_first(L"#btn_customer_filter");
  struct Case {
    const wchar_t* field;
    const char* typed;
    const wchar_t* said;
  } cases[] = {
      {L"#edit_sales", "5x", L"销量低于,输入不正确！"},
      {L"#edit_stocks", "5a", L"库存高于,输入不正确！"},
  };
  // The rounds build on each other. The first leaves #edit_sales corrected to 7, so in the second
  // only #edit_stocks with "5a" is wrong and the message must name that field. After the loop both
  // hold 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.field));
    const element field = w->root().find_first(c.field);
    ASSERT_TRUE(ClickAt(h, field));
    // Keys go to whatever holds the keyboard, so typing waits until the clicked field really has
    // the focus.
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return field.document()->focus() == field; }, kWait));
    ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace"}) && Xdo({"type", "--delay", "40", c.typed}));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(w, c.field, L"") == qv::Utf8ToWide(c.typed); }, kWait));
    // Emptied before the click, so that the wait and the comparison see only this round's message.
    boxes_.boxes.clear();
    ASSERT_TRUE(ClickAt(h, search));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return !boxes_.boxes.empty(); }, kWait)) << "筛选 said nothing";
    EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{c.said});
    // Two views of the focus must agree: the one the document object reports and the page's own
    // document.activeElement.
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] { return field.document()->focus() == field && InView(h, field, "document.activeElement===e") == "true"; },
        kWait))
        << "the refused field did not take the focus";
    // The field is deliberately not clicked again. Ctrl+A selects the refused text and 7 replaces
    // it only if the focus came back by itself; otherwise "5x" would still be there.
    ASSERT_TRUE(Xdo({"key", "ctrl+a"}) && Xdo({"type", "--delay", "40", "7"}));
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(w, c.field, L"") == L"7"; }, kWait))
        << "the correction went elsewhere; the field holds " << qv::WideToUtf8(GetCtrlText(w, c.field, L""));
    EXPECT_FALSE(search.get_state(htmlayout::STATE_DISABLED));
  }
  // With both thresholds at 7 the search must run without a message, so the box list has to stay
  // empty.
  boxes_.boxes.clear();
  ASSERT_TRUE(ClickAt(h, search));
  WaitForData(h, w->root());
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
