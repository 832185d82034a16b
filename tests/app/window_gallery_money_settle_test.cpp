// Freight settlement on the gallery's screen, opened from 账款管理 > 物流结算 as a new
// user would: within the rules, 中通快递's open bills of the month filtered and settled
// into one payable, the form then locked until 新建.
#include "services/list_import/import_excel.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryMoneySettle : public WindowGallery {};

TEST_F(WindowGalleryMoneySettle, FreightSettlementFiltersTheMonthAndSettlesIt) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());

  CBaseWindow* w = OpenByClicks(main, {L"#li_money", L"#li_money_logistic", L"#li_m_li_money_postage_charge"},
                                "MoneyPostageChargeWindow");
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_logistic"), json::value(2)));
  qvview::Pump();
  boxes_.boxes.clear();
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_search")));
  WaitForData(h, w->root());
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  for (int id : {32500, 32501, 32502, 32503})
    EXPECT_TRUE(w->root().find_first(L"#tb_postage_list > tr[rec_id='" + std::to_wstring(id) + L"']")) << id;
  EXPECT_FALSE(w->root().find_first(L"#tb_postage_list > tr[rec_id='32510']"));
  EXPECT_EQ(GetCtrlText(w, "#edt_totalcount"), L"4");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageChargeWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyPostageChargeWindow")) ADD_FAILURE() << b;

  // 45 agreed against 45.00 due: no question, one payable.
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_moneypay"), L"45"));
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_summary"), L"十二月运费"));
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_save")));
  qvview::Pump();
  ASSERT_FALSE(boxes_.boxes.empty());
  EXPECT_NE(boxes_.boxes.back().find(L"邮资结算,建应付单成功!"), std::wstring::npos);
  const std::string due = ServerText(
      "SELECT GROUP_CONCAT(DISTINCT DueID) FROM g_money_postagecharge WHERE ChargeID BETWEEN 32500 AND "
      "32503");
  EXPECT_EQ(
      ServerText(
          "SELECT CONCAT(CustomerID, ':', OperationType, ':', MoneyTotal) FROM g_money_due WHERE DueID=" +
          due),
      "2:10:45.0000");
  const element save = w->root().find_first(L"#btn_save");
  EXPECT_EQ(save.text(), L"新建");
  EXPECT_TRUE(w->root().find_first(L"#main_div").get_state(htmlayout::STATE_DISABLED));
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageChargeWindow-settled.png").wstring()));
  // 新建 opens the form again with an empty list.
  EXPECT_TRUE(ClickAt(h, save));
  qvview::Pump();
  EXPECT_EQ(save.text(), L"确定");
  EXPECT_FALSE(w->root().find_first(L"#tb_postage_list > tr[rec_id]"));

  // The company's statement: its bills with the imported figures, the differences coloured.
  ListImport::ImportChoices c;
  c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/postage_statement.csv");
    *sheet = 0;
    return true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings,
                    std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(c);
  ServerText("DELETE FROM g_money_due WHERE DueID=" + due);
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=0, DueID=0, ChargeTime=NULL, "
      "Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32503");
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_import")));
  qvview::Pump();
  ListImport::SetImportChoices({});
  WaitForData(h, w->root());
  EXPECT_EQ(boxes_.boxes.size(), 2u);
  const element more = w->root().find_first(L"#tb_postage_list > tr[rec_id='32501']");
  ASSERT_TRUE(more);
  EXPECT_STREQ(more.get_attribute(L"data-PostageDiffType"), L"1");
  EXPECT_STREQ(
      w->root().find_first(L"#tb_postage_list > tr[rec_id='32502']").get_attribute(L"data-WeightDiffType"),
      L"1");
  EXPECT_EQ(GetCtrlText(w, "#edt_importtotal"), L"45");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageChargeWindow-import.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyPostageChargeWindow")) ADD_FAILURE() << b;

  // A bill cancelled from the list leaves it and the server's open bills.
  for (element r : w->root().select_all(L"#tb_postage_list > tr:checked"))
    r.set_state(0, htmlayout::STATE_CHECKED);
  EXPECT_TRUE(htmlayout::input::Click(more, htmlayout::CONTROL_KEY_PRESSED));
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#menu_postage_cancel")));
  qvview::Pump();
  EXPECT_EQ(ServerText("SELECT CurStatus FROM g_money_postagecharge WHERE ChargeID=32501"), "2");
  EXPECT_FALSE(w->root().find_first(L"#tb_postage_list > tr[rec_id='32501']"));
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=0, ImportPostage=0, ImportWeight=0, ImportSummary='', "
      "Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32503");
  return;
  ServerText("DELETE FROM g_money_due WHERE DueID=" + due);
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=0, DueID=0, ChargeTime=NULL, "
      "Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32503");
}

}  // namespace
}  // namespace qvgallery
