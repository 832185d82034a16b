// The platform reconciliation windows on the gallery's screen, opened from 账款管理 >
// 平台对账 as a user would: today's account lines, this month's summary by category and
// a group's lines by a double click, the orders of the last week marked as booked, the
// platform goods lines; and the settlement-sheet import opened by name with the demo
// sheet, its summary and failure list.
#include "services/list_import/import_excel.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Walks the reconciliation tabs and the sheet import against demo rows with known counts. The
// fixture supplies the common steps: opening the main window, building a menu path, counting rows
// in the page and judging a finished tab by snapshot and view rules. Message boxes go through
// boxes_, shared with the base fixture: answers are queued before the click that raises a box, and
// the texts are read afterwards. Order matters in the first test, since marking orders as booked
// changes what the same filter finds.
class WindowGalleryPlatformReconcile : public WindowGallery {
 protected:
  // Counts inside the page by script and returns the number as text, so callers compare with "5"
  // or "0". The selector is placed between single quotes in the script and must not contain one
  // itself.
  static std::string Rows(win::HWND h, const char* list) {
    std::string n;
    qvdisplay::RunViewScript(
        h, std::string("String(document.querySelectorAll('") + list + " tr[rec_id]').length)", &n);
    return n;
  }
  // The name is both the file name and the label of the rule check, so each state judged needs its
  // own or it overwrites an earlier picture. Broken rules are non-fatal and the test goes on.
  void Judge(CBaseWindow* tab, const char* name) {
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / (std::string(name) + ".png")).wstring()));
    for (const std::string& b : ViewRules(tab->hwnd(), name)) ADD_FAILURE() << b;
  }
  // EXPECT is used because a fatal ASSERT cannot leave a function that returns a value. A failed
  // open or cast gives null, which the caller has to assert on.
  CMainWindow* Main() {
    EXPECT_TRUE(RegisterCoolPanelClass());
    auto* main =
        dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (main) WaitForData(main->hwnd(), main->root());
    return main;
  }
  // The last step is looked up only inside the money menu: L"#li_m_money_alipays" becomes
  // L"#li_money #li_m_money_alipays".
  static std::vector<std::wstring> Menu(const wchar_t* item) {
    return {L"#li_money", L"#li_money #li_money_platform_chk", std::wstring(L"#li_money ") + item};
  }
};

TEST_F(WindowGalleryPlatformReconcile, TheFourListsFromTheMenuWithADrillDownAndAMarking) {
  CMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  std::string rows;

  CBaseWindow* lines = OpenByClicks(main, Menu(L"#li_m_money_alipays"), "MoneyAlipaysWindow");
  ASSERT_NE(lines, nullptr);
  // The condition stores each count in rows, so a timeout prints the last one seen.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (rows = Rows(lines->hwnd(), "#tb_list")) == "5"; }, kWait))
      << rows;
  // Choosing category 4 alone is not what is tested: the filter button must be pressed too, and
  // then 3 of the 5 lines remain.
  EXPECT_TRUE(htmlayout::input::ChooseOption(lines->root().find_first(L"#sel_alipay_type"), json::value(4)));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(lines->root().find_first(L"#btn_filter")));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (rows = Rows(lines->hwnd(), "#tb_list")) == "3"; }, kWait))
      << rows;
  Judge(lines, "MoneyAlipaysWindow-category4");

  CBaseWindow* summary =
      OpenByClicks(main, Menu(L"#li_m_money_alipays_type_collect"), "MoneyAlipayTypeCollectWindow");
  ASSERT_NE(summary, nullptr);
  SetCtrlText(summary, "#date_reg_begin", GetMonthStartText());
  ASSERT_TRUE(htmlayout::input::Click(summary->root().find_first(L"#btn_filter")));
  qvview::Pump();
  Judge(summary, "MoneyAlipayTypeCollectWindow-month");
  bool seen = false;
  std::vector<std::string> broken;
  std::string detailRows;
  // Registered before the double click that opens the dialog. The row count and broken rules are
  // kept in locals and reported after the dialog has been dealt with.
  WhenOpen(
      "MoneyCommonDetailWindow",
      [&](htmlayout::CCoolWindow* d) {
        qvdisplay::RunUntil([&] { return (detailRows = Rows(d->hwnd(), "#tb_list")) == "2"; }, kWait);
        for (const std::string& b : Look(d, "MoneyCommonDetailWindow-platform-group")) broken.push_back(b);
      },
      &seen);
  // The group is picked by its type, subtype and shop instead of its position, so sorting the
  // summary differently does not change which lines are expected.
  const element group =
      summary->root().find_first(L"#tb_list tr[data-Type='4'][data-SubType='1'][data-ShopID='2']");
  ASSERT_TRUE(group);
  htmlayout::input::DoubleClick(group.child(0));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_EQ(detailRows, "2");
  for (const std::string& b : broken) ADD_FAILURE() << b;

  CBaseWindow* orders =
      OpenByClicks(main, Menu(L"#li_m_money_alipays_unconfirm_trade"), "MoneyAlipaysUnConfirmTradeWindow");
  ASSERT_NE(orders, nullptr);
  EXPECT_TRUE(htmlayout::input::ChooseOption(orders->root().find_first(L"#sel_timetype"), json::value(1)));
  SetCtrlText(orders, "#date_begin", GetDateText(-7));
  EXPECT_TRUE(htmlayout::input::ChooseOption(orders->root().find_first(L"#sel_bmarked"), json::value(0)));
  ASSERT_TRUE(htmlayout::input::Click(orders->root().find_first(L"#btn_filter")));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (rows = Rows(orders->hwnd(), "#tb_list")) != "0"; }, kWait))
      << rows;
  Judge(orders, "MoneyAlipaysUnConfirmTradeWindow-week");
  // Answers are used in the order the boxes appear: Yes to the question, then OK to the closing
  // message. They must be in place before the click.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(orders->root().find_first(L"#btn_mark_accounted")));
  qvview::Pump();
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  // The week's unbooked orders of every shop, as many as the filter holds.
  EXPECT_EQ(boxes_.boxes[0].rfind(L"确定将该筛选内", 0), 0u);
  // The number in the question is left open; the check for 筛选内0条 only rules out an empty
  // selection.
  EXPECT_NE(boxes_.boxes[0].find(L"条记录标记为已结账?"), std::wstring::npos);
  EXPECT_EQ(boxes_.boxes[0].find(L"筛选内0条"), std::wstring::npos);
  EXPECT_EQ(boxes_.boxes[1], L"操作完成!");
  // The refreshed list reads the filter again: its orders are booked now.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return Rows(orders->hwnd(), "#tb_list") == "0"; }, kWait));
  // Emptied so that the check at the end sees only boxes raised from here on.
  boxes_.boxes.clear();

  CBaseWindow* goods = OpenByClicks(main, Menu(L"#li_m_money_goods_detail"), "MoneyGoodsDetailWindow");
  ASSERT_NE(goods, nullptr);
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return (rows = Rows(goods->hwnd(), "#trade_sell_detail_list")) != "0"; }, kWait))
      << rows;
  Judge(goods, "MoneyGoodsDetailWindow-today");
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

TEST_F(WindowGalleryPlatformReconcile, TheDemoSheetImportedThroughTheDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // These callbacks stand in for choosing a file and matching columns, so the import runs without
  // a user. They capture nothing and do not depend on this test's locals.
  ListImport::ImportChoices c;
  c.selectFile = [](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
    *p = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/jd_settlement.csv");
    *sheet = 0;
    return true;
  };
  // Columns are matched from the sheet's headings by the preset. The mapping is accepted only if
  // no column is reported missing; otherwise the callback returns false.
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings,
                    std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(c);
  bool seen = false;
  std::vector<std::string> broken;
  // Has to be registered before the dialog is run below, because the whole import is driven from
  // inside this handler. The look is judged first, before the choices and the import change the
  // dialog.
  WhenOpen(
      "MoneyAgentExcelChkWindow",
      [&](htmlayout::CCoolWindow* d) {
        for (const std::string& b : Look(d, "MoneyAgentExcelChkWindow-sheet")) broken.push_back(b);
        htmlayout::input::ChooseOption(d->root().find_first(L"#sel_excel_type"), json::value(1));
        htmlayout::input::ChooseOption(d->root().find_first(L"#sel_shoplist"), json::value(1));
        htmlayout::input::Click(d->root().find_first(L"#btn_import"));
        qvview::Pump();
      },
      &seen);
  RunWindowModalByName("MoneyAgentExcelChkWindow", nullptr, nullptr, nullptr);
  // The choices are set outside the fixture object, so they are put back to empty before any check
  // can end the test early.
  ListImport::SetImportChoices({});
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  ASSERT_FALSE(boxes_.boxes.empty());
  // Only the last box is compared, so earlier ones do not matter. The 5 lines read split into 3
  // matched and 2 failed.
  EXPECT_EQ(boxes_.boxes.back(), L"共导入对账数据 5条 \r对账成功 3 条 \r失败 2 条");
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
