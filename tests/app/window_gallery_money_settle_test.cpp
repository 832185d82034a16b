// Freight settlement on the gallery's screen, opened from 账款管理 > 物流结算 as a new
// user would: within the rules, 中通快递's open bills of the month filtered and settled
// into one payable, the form then locked until 新建.
#include "services/list_import/import_excel.h"
#include "window_gallery_fixture.h"

#include "money/common/choose_excel_params.h"

namespace qvgallery {
namespace {

// Adds nothing to the fixture; it groups three tests over the same freight and cash-on-delivery
// bills. Each opens its windows from the menu of a new main window, works the form, and compares
// the message boxes, the rows shown and the server's tables. They share demo rows by fixed ID,
// 32500 to 32510 for freight and 32550 to 32552 for cash on delivery, so each sets the bills it
// changed back to open or settled. In every step boxes_ is cleared and given its answers before
// the click that raises the boxes.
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
  // Option 2 is the company whose bills are settled here; the same number comes back as CustomerID
  // in the payable below.
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_logistic"), json::value(2)));
  qvview::Pump();
  boxes_.boxes.clear();
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_search")));
  WaitForData(h, w->root());
  // The search should raise no box at all; if one appears, its text is put into the failure
  // message.
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  for (int id : {32500, 32501, 32502, 32503})
    EXPECT_TRUE(w->root().find_first(L"#tb_postage_list > tr[rec_id='" + std::to_wstring(id) + L"']")) << id;
  // Bill 32510 is a settled one of the same company, so it has to stay out of the list of open
  // bills.
  EXPECT_FALSE(w->root().find_first(L"#tb_postage_list > tr[rec_id='32510']"));
  EXPECT_EQ(GetCtrlText(w, "#edt_totalcount"), L"4");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageChargeWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyPostageChargeWindow")) ADD_FAILURE() << b;

  // 45 agreed against 45.00 due: no question, one payable.
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_moneypay"), L"45"));
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_summary"), L"十二月运费"));
  boxes_.boxes.clear();
  // A single OK is enough: the agreed amount equals the amount due, so only the success message is
  // expected.
  boxes_.answers = {win::IDOK};
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_save")));
  qvview::Pump();
  ASSERT_FALSE(boxes_.boxes.empty());
  EXPECT_NE(boxes_.boxes.back().find(L"邮资结算,建应付单成功!"), std::wstring::npos);
  // DISTINCT folds the four bills into one number when they share a payable. With two payables the
  // text would be a list such as 7,8, and the comparison after it could not succeed.
  const std::string due = ServerText(
      "SELECT GROUP_CONCAT(DISTINCT DueID) FROM g_money_postagecharge WHERE ChargeID BETWEEN 32500 AND "
      "32503");
  // Read as company 2, operation type 10 and a total of 45 with four decimals. The amount of a
  // payable is positive; the receivable in the next test is negative.
  EXPECT_EQ(
      ServerText(
          "SELECT CONCAT(CustomerID, ':', OperationType, ':', MoneyTotal) FROM g_money_due WHERE DueID=" +
          due),
      "2:10:45.0000");
  // The same button serves both states, and its caption tells which: after settling it starts a
  // new form, before that it saves. The element is kept, so the later checks read the changed
  // caption from it.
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
  // Stands in for the file dialog: it hands over the demo statement from the source tree with
  // sheet 0 and reports a choice made, so no dialog has to be answered.
  c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/postage_statement.csv");
    *sheet = 0;
    return true;
  };
  // Stands in for the column dialog by applying the preset mapping. It accepts only when no
  // required heading is missing; otherwise the import is told that nothing was chosen.
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings,
                    std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(c);
  // Undoes the settlement above so that the import meets open bills again. The payable goes first,
  // then its four bills lose their link to it.
  ServerText("DELETE FROM g_money_due WHERE DueID=" + due);
  // SUBSTRING_INDEX keeps what stands before the first semicolon, so a summary like 发货运费;上期
  // becomes 发货运费 and the text added by settling is dropped.
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=0, DueID=0, ChargeTime=NULL, "
      "Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32503");
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_import")));
  qvview::Pump();
  // The choices are global to the import, so they are reset once it has run; otherwise a later
  // import would be given this file too.
  ListImport::SetImportChoices({});
  WaitForData(h, w->root());
  EXPECT_EQ(boxes_.boxes.size(), 2u);
  const element more = w->root().find_first(L"#tb_postage_list > tr[rec_id='32501']");
  ASSERT_TRUE(more);
  // The two kinds of difference are marked separately: 32501 differs in postage, 32502 in weight.
  EXPECT_STREQ(more.get_attribute(L"data-PostageDiffType"), L"1");
  EXPECT_STREQ(
      w->root().find_first(L"#tb_postage_list > tr[rec_id='32502']").get_attribute(L"data-WeightDiffType"),
      L"1");
  EXPECT_EQ(GetCtrlText(w, "#edt_importtotal"), L"45");
  // The pager counts the bills listed, all on one page, and the company shown is theirs
  // (the reset before set it to another).
  const std::wstring listed = std::to_wstring(w->root().select_all(L"#tb_postage_list > tr[rec_id]").size());
  EXPECT_EQ(listed, L"4");
  EXPECT_EQ(w->root().find_first(L"#total_count").text(), listed);
  EXPECT_EQ(w->root().find_first(L"#total_page").text(), L"1");
  EXPECT_EQ(GetCtrlInt(w, "#sel_logistic"), 2);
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
  // The expected count comes from the server: four bills were open, 32501 now has status 2, so
  // three remain and the pager has to say 3.
  EXPECT_EQ(w->root().find_first(L"#total_count").text(),
            qv::Utf8ToWide(ServerText("SELECT COUNT(*) FROM g_money_postagecharge WHERE CurStatus=0 AND ChargeID "
                                      "BETWEEN 32500 AND 32503")));
  // Opens all four bills again and clears the imported figures. SettlementQueriesCancelAndUndo
  // cancels 32501 itself and needs to find it open.
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=0, ImportPostage=0, ImportWeight=0, ImportSummary='', "
      "Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32503");
  return;
  ServerText("DELETE FROM g_money_due WHERE DueID=" + due);
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=0, DueID=0, ChargeTime=NULL, "
      "Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32503");
}

// Cash-on-delivery settlement from 账款管理 > 物流结算: 中通快递's open bills of the month,
// a 圆通 waybill added by hand and refused by the row checks until it is dropped, the
// sheet chooser looked at, then one receivable of what was received.
TEST_F(WindowGalleryMoneySettle, CodSettlementChecksItsRowsAndBooksOneReceivable) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* w = OpenByClicks(main, {L"#li_money", L"#li_money_logistic", L"#li_m_li_money_codlist_charge"},
                                "MoneyCodlistChargeWindow");
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  // Dues booked by this test are recognised by a higher DueID. IFNULL gives 0 for an empty table,
  // which keeps the later comparisons valid SQL.
  const std::string lastDue = ServerText("SELECT IFNULL(MAX(DueID), 0) FROM g_money_due");
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_logistic"), json::value(2)));
  qvview::Pump();
  boxes_.boxes.clear();
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_search")));
  WaitForData(h, w->root());
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  // Two bills worth 158.5000 together; the amount typed at the end matches this total.
  EXPECT_EQ(GetCtrlText(w, "#edt_totalcount"), L"2");
  EXPECT_EQ(GetCtrlText(w, "#edt_moneytotal"), L"158.5000");

  // A waybill of another company, typed and entered.
  const element edit = w->root().find_first(L"#edt_add");
  EXPECT_TRUE(htmlayout::input::TypeText(edit, L"YT32550001"));
  // The key is sent to the document, which passes it to the focused element, so the edit needs the
  // focus first.
  edit.set_focus();
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  // This save has to be refused: the added waybill belongs to another company than the first row.
  // Nothing is booked, and the reason is written into the row itself.
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_save")));
  qvview::Pump();
  ASSERT_FALSE(boxes_.boxes.empty());
  EXPECT_EQ(boxes_.boxes.back(), L"数据校验未通过,失败原因查看行尾描述!");
  const element other = w->root().find_first(L"#tb_codlist_list > tr[rec_id='32552']");
  ASSERT_TRUE(other);
  EXPECT_EQ(GetElemText(other, "[field='ErrorTip']"), L"该单货运公司与第一条记录不同,无法进行结算!");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyCodlistChargeWindow-checked.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyCodlistChargeWindow")) ADD_FAILURE() << b;
  for (element r : w->root().select_all(L"#tb_codlist_list > tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
  EXPECT_TRUE(htmlayout::input::Click(other, htmlayout::CONTROL_KEY_PRESSED));
  qvview::Pump();
  // Dropping the row asks one question, answered with yes. The texts of earlier boxes are left in
  // place, as they are not compared here.
  boxes_.answers = {win::IDYES};
  EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#menu_codlist_latter")));
  qvview::Pump();
  EXPECT_FALSE(w->root().find_first(L"#tb_codlist_list > tr[rec_id='32552']"));

  // The sheet chooser, looked at and cancelled.
  bool seen = false;
  // The rule breaks are collected while the chooser is open and reported after it has closed.
  std::vector<std::string> broken;
  WhenOpen("CodChooseExcelWindow", [&](htmlayout::CCoolWindow* c) { broken = Look(c, "CodChooseExcelWindow"); },
           &seen);
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_import")));
  // On a loaded machine the click can reach the window late: waited for here, or the
  // chooser would open inside the next modal window, where nothing closes it.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return seen; }, kWait));
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // Its freight twin, which no window opens, with an answer block as an opener would give.
  seen = false;
  // Both the flag and the list are reused, so they are emptied first; otherwise the result of the
  // first chooser would count for the second.
  broken.clear();
  WhenOpen("PostageChooseExcelWindow", [&](htmlayout::CCoolWindow* c) { broken = Look(c, "PostageChooseExcelWindow"); },
           &seen);
  ChooseExcelAnswer answer;
  // This call runs the window modally and returns once it is closed, so the callback has already
  // run and no wait is needed. The answer block lives on the stack for that whole time.
  RunWindowModalByName("PostageChooseExcelWindow", h, &answer, nullptr);
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;

  // Equal to the total of the two bills left, 158.5000, so the success message is the only box to
  // answer.
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_moneypay"), L"158.5"));
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_summary"), L"十二月代收"));
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_save")));
  qvview::Pump();
  ASSERT_FALSE(boxes_.boxes.empty());
  EXPECT_EQ(boxes_.boxes.back(), L"货到付款结算,建应收单成功!");
  // Only the new due lies above lastDue. It reads as company 2, operation type 11 and a total of
  // -158.5: a receivable is booked as a negative amount.
  EXPECT_EQ(ServerText("SELECT CONCAT(CustomerID, ':', OperationType, ':', MoneyTotal) FROM g_money_due WHERE DueID>" +
                       lastDue),
            "2:11:-158.5000");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyCodlistChargeWindow-settled.png").wstring()));
  // Removes the receivable, then sets the bills back to open with their plain summary. The range
  // takes in 32552 as well, though it was dropped from the form before settling.
  ServerText("DELETE FROM g_money_due WHERE DueID>" + lastDue);
  ServerText(
      "UPDATE g_money_codlist SET CurStatus=0, ChargeTime=NULL, Summary='货到付款' WHERE ChargeID BETWEEN 32550 AND "
      "32552");
}

// The freight query: a waybill searched, its open bill cancelled, a settled bill taken
// back (its payable written off); the cash-on-delivery query beside it.
TEST_F(WindowGalleryMoneySettle, SettlementQueriesCancelAndUndo) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* w = OpenByClicks(main, {L"#li_money", L"#li_money_logistic", L"#li_m_li_money_postage_search"},
                                "MoneyPostageSearchWindow");
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageSearchWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyPostageSearchWindow")) ADD_FAILURE() << b;
  // One row per pass: the waybill to search, the menu command, the bill it should find and the
  // last message expected. The first bill is open and gets cancelled, the second is settled and is
  // taken back.
  const struct {
    const wchar_t* waybill;
    const wchar_t* item;
    int id;
    const wchar_t* done;
  } steps[] = {
      {L"ZT32500002", L"#menu_postage_cancel", 32501, L"取消物流单成功!"},
      {L"ZT32500010", L"#menu_postage_refcheck", 32510, L"撤销物流单已结算状态成功!"},
  };
  for (const auto& s : steps) {
    // Adds the bill number to any failure in this pass, since both passes run the same lines.
    SCOPED_TRACE(s.id);
    EXPECT_TRUE(htmlayout::input::SetEditValue(w->root().find_first(L"#search_text"), s.waybill));
    EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_search")));
    WaitForData(h, w->root());
    // Looked up in each pass, because every search fills the list anew.
    const element row = w->root().find_first((L"#tb_postage_list > tr[rec_id='" + std::to_wstring(s.id) + L"']").c_str());
    ASSERT_TRUE(row);
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
    boxes_.boxes.clear();
    // Both commands ask first and then report, so yes and OK serve either of them.
    boxes_.answers = {win::IDYES, win::IDOK};
    EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(s.item)));
    qvview::Pump();
    WaitForData(h, w->root());
    // Fatal on purpose: with no box at all, back() below would read from an empty vector.
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes.back(), s.done);
  }
  // Ordered by ChargeID, so the first figure is 32501, now cancelled with 2, and the second is
  // 32510, open again with 0.
  EXPECT_EQ(ServerText("SELECT GROUP_CONCAT(CurStatus ORDER BY ChargeID) FROM g_money_postagecharge WHERE ChargeID IN "
                       "(32501, 32510)"),
            "2,0");
  // Taking the bill back also writes off the payable it was settled into.
  EXPECT_EQ(ServerText("SELECT CurStatus FROM g_money_due WHERE DueID=32500"), "3");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageSearchWindow-undone.png").wstring()));
  // Each bill gets its own former state: 32510 is settled again with status 1 and payable 32500,
  // while 32501 is open with no payable.
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=IF(ChargeID=32510, 1, 0), DueID=IF(ChargeID=32510, 32500, 0), "
      "Summary=IF(ChargeID=32510, '发货运费;上期', '发货运费') WHERE ChargeID IN (32501, 32510)");
  // The written-off payable is opened again too, and the traces of the write-off are cleared, so
  // that 32510 points to a live due as before.
  ServerText(
      "UPDATE g_money_due SET CurStatus=0, WriteOffID=0, CheckTime=NULL, CheckOperator='', Summary='中通上期运费' "
      "WHERE DueID=32500");

  CBaseWindow* cod = OpenByClicks(main, {L"#li_money", L"#li_money_logistic", L"#li_m_li_money_codlist_search"},
                                  "MoneyCodlistSearchWindow");
  ASSERT_NE(cod, nullptr);
  // Any listed bill will do: this window is only opened, photographed and checked against the
  // rules.
  EXPECT_TRUE(cod->root().find_first(L"#tb_codlist_list > tr[rec_id]"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(cod->hwnd(), (Folder() / "MoneyCodlistSearchWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(cod->hwnd(), "MoneyCodlistSearchWindow")) ADD_FAILURE() << b;
}

}  // namespace
}  // namespace qvgallery
