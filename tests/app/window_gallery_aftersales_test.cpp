// The 售 后 menu on the gallery's screen: service cases, returns with their stock-ins and
// settlements, returned parcels, repairs, faults and refunds.
#include <fstream>

#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "support/test_paths.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// 售 后 > 事务跟踪 > 新建事务 as a tab of the main window: the form within the rules, empty and
// filled from a demo order, a case with a picture typed and saved for the order.
TEST_F(WindowGallery, TheNewServiceCaseTabFromTheAfterSalesMenuSavesACase) {
  // Done before the main window is opened, as in the other tests here that open it. The tests that
  // open only a dialog go without it.
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The order picker answers with demo order 29502; the picture's address, its name and
  // the preview are answered as a user would.
  qvtest::StandInWindows standIns;
  // The form passes a map of named pointers and expects the chosen order to be written through its
  // tradeinfo entry. The 1 is the modal result the form receives, so it goes on as if an order had
  // been picked.
  standIns.Register("TradeSelectWindow", 1, [](const qvtest::StandInRun&, void* param) {
    auto* info = static_cast<json::value*>((*static_cast<std::map<std::string, void*>*>(param))["tradeinfo"]);
    *info = json::value::make_map();
    info->set_item("TradeID", json::value(29502));
    info->set_item("SpecID", json::value(0));
  });
  // Used up from the front, one for each FeedBackWindow that opens: the address first, then the
  // name. A further window would find the list empty and leave its parameter unchanged.
  std::vector<std::wstring> answers = {L"https://pictures.example.com/case/box.jpg", L"外箱照片"};
  standIns.Register("FeedBackWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    if (answers.empty()) return;
    static_cast<json::value*>(param)->set_item("feedback", json::value(answers.front()));
    answers.erase(answers.begin());
  });
  // No callback is needed here: the result 1 alone lets the form go on and keep the picture.
  standIns.Register("ImagePreviewWindow", 1);
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_servicecase #li_m_servicecase_new");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  // Opening a menu item only starts the tab. Each pass drains the queued tasks and looks at the
  // active tab again, until its registry name matches or kWait is over. The name is compared
  // because another tab may still be the active one during the first passes.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "NewServiceCaseWindow";
      },
      kWait));
  CBaseWindow* form = main->ActiveTabWindow();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(GetWindowRegistryName(form), "NewServiceCaseWindow");
  const win::HWND h = form->hwnd();
  WaitForData(h, form->root());
  const auto one = &ServerText;
  // High-water marks taken before anything is saved. The later checks and deletes use ids above
  // them, so demo rows are neither matched nor removed. IFNULL turns an empty table into 0, which
  // keeps the SQL built from the value valid.
  const std::string last = one("SELECT IFNULL(MAX(CaseID), 0) FROM g_services_caselist");
  const std::string lastMsg = one("SELECT IFNULL(MAX(MsgID), 0) FROM g_msg_list");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "NewServiceCaseWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "NewServiceCaseWindow in main")) ADD_FAILURE() << b;
  // The order is picked and the picture added before any typing, so the second picture and rule
  // check see the form as filled from the order alone.
  ASSERT_TRUE(htmlayout::input::Click(form->root().find_first(L"#btn_sel_tradeno")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(form->root().find_first(L"#btn_add_pic")));
  qvview::Pump();
  WaitForData(h, form->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "NewServiceCaseWindow-order.png").wstring()));
  for (const std::string& b : ViewRules(h, "NewServiceCaseWindow with an order")) ADD_FAILURE() << b;
  const element summary = form->root().find_first(L"#edt_summary");
  summary.set_focus();
  htmlayout::input::TypeText(summary, L"外箱破损");
  const element content = form->root().find_first(L"#edt_caseinfo");
  content.set_focus();
  htmlayout::input::TypeText(content, L"客户收到时外箱压坏");
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#sel_assigned"), json::value(2)));
  // The cause's value 29502 equals the order's id. In the saved row the cause is stored as
  // CaseType and the order as TradeID, which is why the number appears twice in the expected text.
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#sel_thecause"), json::value(29502)));
  qvview::Pump();
  WaitForData(h, form->root());
  // Only boxes raised by the save may remain in the list, because the comparison below is for the
  // whole list and not for its last entry.
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(form->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  // Joining the columns lets one comparison cover the row. Summary, cause and staff were entered
  // above; the QQ number was not typed anywhere in this test, so the form filled it in itself.
  EXPECT_EQ(one("SELECT CONCAT(LEFT(CaseNO, 2), '|', Summary, '|', CaseType, '|', AssignedStaff, '|', CurStatus, '|', "
                "TradeID, '|', QQ) FROM g_services_caselist WHERE CaseID>" + last),
            "SW|外箱破损|29502|2|0|29502|10029500");
  // The picture is not in the case row but in the map table, keyed by the case id. The key is cast
  // so that it is compared as a number: as text, 9 would come after 10.
  EXPECT_EQ(one("SELECT CONCAT(MapValue, '|', MapValue2) FROM g_cfg_maplist WHERE MapType=1 AND CAST(MapKey AS SIGNED)>" +
                last),
            "https://pictures.example.com/case/box.jpg|外箱照片");
  EXPECT_EQ(one("SELECT LogDetail FROM g_services_caselog WHERE CaseID>" + last), "新建事务");
  // Saving also sends a message, and its receiver is the staff member 2 chosen above.
  EXPECT_EQ(one("SELECT ReceiverList FROM g_msg_list WHERE MsgID>" + lastMsg), "2");
  // After a successful save the same button offers a new case, so a second press would not save
  // this one again.
  EXPECT_EQ(form->root().find_first(L"#btn_save").text(), L"新建");
  // The save wrote to four tables, and each is cleaned by its own mark: messages by lastMsg, the
  // other three by last. A new side effect of saving needs another line here.
  ExecuteSql("DELETE FROM g_msg_list WHERE MsgID>" + lastMsg);
  ExecuteSql("DELETE FROM g_cfg_maplist WHERE MapType=1 AND CAST(MapKey AS SIGNED)>" + last);
  ExecuteSql("DELETE FROM g_services_caselog WHERE CaseID>" + last);
  ExecuteSql("DELETE FROM g_services_caselist WHERE CaseID>" + last);
  CloseAll();
}

// Fills a return from an order number, copies its goods to the exchange side and saves. The path
// is followed at three levels: the element tree for input, a script in the view for what is
// displayed, and the server for what was stored.
TEST_F(WindowGallery, TheNewReturnFromTheAftersalesMenuFillsFromAnOrderAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_sellback #li_m_newsellback");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackNewWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const auto one = &ServerText;
  const std::string last = one("SELECT IFNULL(MAX(SellbackID), 0) FROM g_sellback_list");
  // The order number typed and Enter, as a user fills the form.
  const element number = w->root().find_first(L"#edt_tradeno");
  // Enter is sent to the document and not to the field, so the focus set here is what directs it
  // to the order number.
  number.set_focus();
  htmlayout::input::TypeText(number, L"QT2026128101");
  htmlayout::input::Key(*number.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  // Takes whichever reason is listed first and chooses it by its own value attribute, so the test
  // does not depend on a particular reason id. The assertion also proves that the list has been
  // filled.
  const element reason = w->root().find_first(L"#sel_thecause option");
  ASSERT_TRUE(reason);
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_thecause"),
                                             json::value(reason.get_attribute_int(L"value", 0))));
  qvview::Pump();
  WaitForData(h, w->root());
  std::string rows;
  // Polled because the view may follow the element tree with a delay. All rows of the table are
  // counted: the order's four goods lines and one leading row make 5. That leading row is also why
  // the import test finds its first line at the second child.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#sellback_backgoods > tr').length)",
                                        &rows) &&
               rows == "5";
      },
      kWait))
      << "rows in the view: " << rows;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackNewWindow-returned.png").wstring()));
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "SellbackNewWindow with an order's goods", &stats)) ADD_FAILURE() << b;
  // The exchange tab: shop, warehouse, the exchange address and its buttons in view.
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#goods_tab [panel='sendback']")));
  qvview::Pump();
  // Copies the returned goods to the exchange lines; the count of 4 in g_sellback_goodslist_out
  // further down depends on this press.
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_copy_back_goods")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackNewWindow-exchange.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackNewWindow on its exchange tab")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  // The newest id is now the return just saved. It addresses that one row in the check, while the
  // deletes at the end use the id taken before the save.
  const std::string id = one("SELECT IFNULL(MAX(SellbackID), 0) FROM g_sellback_list");
  // Three facts in one text: the new return's status, the id of the order behind the number typed
  // above, and the number of exchange lines stored for it.
  EXPECT_EQ(one("SELECT CONCAT(TradeStatus, '|', OrigTradeID, '|', (SELECT COUNT(*) FROM g_sellback_goodslist_out o "
                "WHERE o.SellbackID=" + id + ")) FROM g_sellback_list WHERE SellbackID=" + id),
            "4|28101|4");
  EXPECT_EQ(FindCtrl(w, "#btn_save").text(), L"新建");
  // The three detail tables share the SellbackID column, so one statement pattern serves them all;
  // the head row has its own delete after the loop.
  for (const char* t : {"g_sellback_goodslist", "g_sellback_goodslist_out", "g_sellback_log"})
    ExecuteSql(std::string("DELETE FROM ") + t + " WHERE SellbackID>" + last);
  ExecuteSql("DELETE FROM g_sellback_list WHERE SellbackID>" + last);
  CloseAll();
}

// A sheet of 60 lines imported into the new return from the menu, its columns taken in
// the real dialog: the lines in view show what the sheet gave, the totals follow it, and
// the window passes the gallery's rules.
TEST_F(WindowGallery, TheNewReturnShowsTheLinesOfASheetItImported) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* w = OpenTabWithData(main, L"#li_sellback #li_m_newsellback", "SellbackNewWindow");
  ASSERT_TRUE(w);
  const win::HWND h = w->hwnd();
  const qvtest::TempDir dir;
  const std::filesystem::path sheet = dir / "goods.csv";
  {
    // The inner block closes the stream, and so writes the file out, before the import opens it.
    // Binary mode keeps the line ends exactly as written.
    std::ofstream out(sheet, std::ios::binary);
    out << "商家编码,数量,价格,折扣,备注\n";
    // Each pass writes two lines, so 30 passes give the 60. One pass is worth 1 × 50 × 1 + 2 × 10
    // × 0.9 = 68 for 3 pieces, and 30 of them give the 2040 and 90 expected below.
    for (int i = 0; i < 30; ++i) out << "TH28101-RM,1,50,1,大码\nTH28103,2,10,0.9,\n";
  }
  bool fieldsSeen = false;
  ListImport::InstallListImport();
  // Answers the question for a file with the sheet's path and index 0. The field dialog opens
  // later in the same import, so its handler is armed from in here, and that handler accepts the
  // proposed columns by pressing OK.
  ListImport::SetImportChoices({[&](win::HWND, const std::wstring&, std::wstring* path, int* at) {
                                  *path = qv::Utf8ToWide(sheet.string());
                                  *at = 0;
                                  WhenOpen(
                                      "ImportFieldWindow",
                                      [](htmlayout::CCoolWindow* f) {
                                        htmlayout::input::Click(f->root().find_first(L"#btn_ok"));
                                        qvview::Pump();
                                      },
                                      &fieldsSeen);
                                  return true;
                                },
                                nullptr});
  boxes_.boxes.clear();
  // One answer is enough: the success notice is the only box expected during the import.
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_import")));
  qvview::Pump();
  // The choice function refers to locals of this test by reference, so it has to be taken out
  // again before they go out of scope.
  ListImport::SetImportChoices({});
  EXPECT_TRUE(fieldsSeen);
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"导入成功"});
  EXPECT_EQ(GetCtrlText(w, "#goodstotal_pay", L""), L"2040.0000");
  EXPECT_EQ(GetCtrlText(w, "#goods_num", L""), L"90.0000");
  WaitForData(h, w->root());
  std::string shown;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        // Reads the displayed field and not the element tree. The second child is the first goods
        // line, worth 1 × 50 × 1. The totals above are already right at this point, yet the view
        // may need a few more passes to show the lines.
        return qvdisplay::RunViewScript(
                   h, "document.querySelector('#sellback_backgoods > tr:nth-child(2) [field=SellTotal]').value",
                   &shown) &&
               shown == "50.0000";
      },
      kWait))
      << "the first line's total in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackNewWindow-imported.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackNewWindow with a sheet's lines")) ADD_FAILURE() << b;
  CloseAll();
}

// 售 后 > 保修管理 > 保修登记 as a tab of the main window, then a demo repair order shown
// read-only with its handling records, as the repair lists open it.
TEST_F(WindowGallery, TheRepairRegistrationFromTheMenuAndARepairOrderShownReadOnly) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_new");
  ASSERT_TRUE(item);
  // The menus are opened level by level, as the item sits two levels down. The item itself was
  // looked up before, so a wrong selector fails there and not as a click without effect.
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  // No polling here: after the click and one pump the new tab is expected to be the active one
  // already.
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairNewWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairNewWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairNewWindow in main")) ADD_FAILURE() << b;

  // The same window class serves registration and viewing; the parameters decide which. The repair
  // id selects the order to load, and the mode given here leads to the read-only form.
  json::value params = json::value::make_map();
  params.set_item("open_mode", json::value(3));
  params.set_item("repair_id", json::value(30105));
  params.set_item("caption", json::value(L"保修单明细"));
  // The second argument names this one window after its order, the third names its class. The
  // registration tab of the same class is still open at this point.
  CBaseWindow* view = OpenWindowByName(nullptr, "RepairNewWindow-30105", "RepairNewWindow", &params, true, nullptr);
  ASSERT_NE(view, nullptr);
  const win::HWND h = view->hwnd();
  WaitForData(h, view->root());
  std::string shown;
  // Counts all rows of the table, not only those with a record id, so a change to its heading rows
  // changes this number as well.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#handle_his tr').length)", &shown) &&
               shown == "3";
      },
      kWait))
      << "rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairNewWindow-30105.png").wstring()));
  // The window must lie completely inside the work area, which is checked edge by edge; a matching
  // size alone would not show a window pushed over the border.
  win::RECT rc{};
  win::GetWindowRect(h, &rc);
  const win::RECT work = win::GetDisplayConfig().workArea;
  EXPECT_TRUE(rc.left >= work.left && rc.top >= work.top && rc.right <= work.right && rc.bottom <= work.bottom);
  for (const std::string& b : ViewRules(h, "RepairNewWindow view")) ADD_FAILURE() << b;
  CloseAll();
}

// The return settlement dialog on a demo return and the return bill preview of two
// demo returns, each as a user meets it.
TEST_F(WindowGallery, TheReturnSettlementDialogAndTheReturnBillPreview) {
  // The dialog is given the address of this variable, so it must stay in scope until the dialog
  // has been closed below.
  int id = 29301;
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SellbackCleaningOPWindow", &id, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "#edt_pay_total"), L"60.0000");
  // With at least two options in the list, the next check means something: there is a choice, and
  // the box still starts at 0 with its prompt shown.
  EXPECT_GE(w->root().find_first(L"#sel_account").select_all(L"option").size(), 2u);
  // no account is proposed: the user chooses one
  EXPECT_EQ(GetCtrlInt(w, "#sel_account"), 0);
  EXPECT_EQ(w->root().find_first(L"#sel_account > caption").text(), L"请选择账户");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCleaningOPWindow-29301.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCleaningOPWindow")) ADD_FAILURE() << b;
  CloseAll();

  // The request refers to this vector by address, and the window in turn gets the request's
  // address. Both have to live until CloseAll.
  std::vector<int> ids{29304, 29306};
  PrintRequestRecord request;
  MakePrintRequest(request, &ids, element(), -1);
  w = OpenWindowByName(nullptr, nullptr, "SellbackPrintWindow", &request, true, nullptr);
  ASSERT_NE(w, nullptr);
  h = w->hwnd();
  WaitForData(h, w->root());
  std::string shown;
  // Each bill is one direct child of the list, so two ids must give exactly 2. The bills are
  // counted in the view because a preview is judged by what it displays.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#trade_list > div').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "bills in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackPrintWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackPrintWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// Looks at one return's goods and exchange tab, then cancels another one through the context menu.
// Two different returns are used, so the pictures of 28201 do not depend on the cancel of 28205.
TEST_F(WindowGallery, TheReturnReviewListFromTheAftersalesMenuShowsARowsDetailsAndCancels) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_sellback #li_m_sellbackcheck");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackCheckWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::string rows;
  // A lower bound and not an exact count, so further returns in the list do no harm. Before the
  // script has delivered anything, rows is empty and atoi gives 0, which keeps the loop waiting.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#sellback_check_list > tr[rec_id]').length)",
                                        &rows) &&
               std::atoi(rows.c_str()) >= 6;
      },
      kWait))
      << "rows in the view: " << rows;
  const element row = w->root().find_first(L"#sellback_check_list > tr[rec_id='28201']");
  ASSERT_TRUE(row);
  // The lower tabs show the goods of the chosen row, so the click and the wait for data have to
  // come before the picture.
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCheckWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCheckWindow with a row's goods")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#detail_tab [panel='sendback']")));
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCheckWindow-exchange.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCheckWindow on its exchange tab")) ADD_FAILURE() << b;
  // The context menu's single cancel, as a user would.
  const element cancelRow = w->root().find_first(L"#sellback_check_list > tr[rec_id='28205']");
  ASSERT_TRUE(cancelRow);
  ASSERT_TRUE(htmlayout::input::Click(cancelRow));
  qvview::Pump();
  boxes_.boxes.clear();
  // The boxes take their answers in order: Yes to the question, then OK to the success notice. The
  // number in the expected question proves that the menu acted on the clicked row.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::RightClick(cancelRow));
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#menu_cancel")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定取消该退换单[RB2026121528205]", L"取消该退换单成功!"}));
  std::string status;
  // If no row came back, status would stay empty and the comparison with "2" would fail, so a
  // missing return cannot pass unnoticed. Returning false ends the reading after the first row.
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=28205", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(status, "2");
  // The cancel reaches further than the return itself, so three tables are put back: the status,
  // one text message record and the log. Demo log rows have ids up to 28399, which is why only
  // higher ones are deleted.
  ExecuteSql("UPDATE g_sellback_list SET TradeStatus=4 WHERE SellbackID=28205");
  ExecuteSql("UPDATE g_sms_send SET CurStatus=2 WHERE RecID=28201");
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=28205 AND RecID>28399");
}

// Goes through the menus to the repair review list, chooses a demo order and pictures the list
// with that order's details. Nothing is changed on the server, so there is nothing to undo.
TEST_F(WindowGallery, TheRepairReviewListFromTheMenuWithItsOrdersAndDetails) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_check");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairCheckWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#repair_list > tr[rec_id=\"30404\"]");
  ASSERT_TRUE(row) << "the demo orders awaiting review are listed";
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  // Choosing the row starts another load for the details; without this wait the picture could show
  // them empty.
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairCheckWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairCheckWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// Covers the list of orders awaiting stock-in and the receiving dialog for one of them. The dialog
// is opened directly by its name with the order's id, not by a button of the list, and it is not
// saved.
TEST_F(WindowGallery, TheRepairStockinDeskFromTheMenuAndItsReceivingDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_stockin");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairStockinWindow");
  WaitForData(tab->hwnd(), tab->root());
  // Only the presence of this order is asserted, as it is the one the dialog below is opened for.
  // Other orders in the list do not matter.
  ASSERT_TRUE(tab->root().find_first(L"#repair_list > tr[rec_id=\"30412\"]")) << "orders awaiting stock-in are listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairStockinWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairStockinWindow in main")) ADD_FAILURE() << b;

  // This dialog takes its order id inside a map, unlike the ship-back and handling dialogs further
  // down, which take the address of an int.
  json::value params = json::value::make_map();
  params.set_item("repair_id", json::value(30412));
  CBaseWindow* dialog = OpenWindowByName(nullptr, "RepairStockinOpWindow-30412", "RepairStockinOpWindow", &params, true,
                                         nullptr);
  ASSERT_NE(dialog, nullptr);
  const win::HWND h = dialog->hwnd();
  WaitForData(h, dialog->root());
  // Proves that the dialog loaded the order asked for: the number ends in the id 30412 that was
  // passed in.
  EXPECT_EQ(GetCtrlText(dialog, "[field=RepairNO]"), L"BX202600030412");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairStockinOpWindow-30412.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairStockinOpWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// Opens the repair query from its menu item and pictures it with its first result. It relies on
// the window searching by itself when opened, since no search button is pressed before the row is
// looked for.
TEST_F(WindowGallery, TheRepairQueryWindowFromTheMenuWithOrdersInEveryState) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_query");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  ASSERT_TRUE(tab->root().find_first(L"#repair_list > tr[rec_id=\"30426\"]")) << "orders of every state are listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairQueryWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairQueryWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// The return review's head editor on a demo return, and its goods-line editor opened
// from the review list to change a line: both fit and keep the rules at 1366x768.
TEST_F(WindowGallery, TheReturnHeadEditorAndALineChangedFromTheReviewList) {
  int id = 28201;
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SellbackCheckDetailWindow", &id, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  // The editor fills its fields after it has opened, so the checks of the order number and of the
  // reason's caption have to wait for this.
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"QT2026128104");
  EXPECT_EQ(w->root().find_first(L"#sel_thecause > caption").text(), L"尺码不合适");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackCheckDetailWindow-28201.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackCheckDetailWindow")) ADD_FAILURE() << b;
  // The editor is closed before the main window opens, so the second half starts without any
  // window of the first.
  CloseAll();

  // A line changed from the review list, as a user would: the return's row, its line,
  // 修改, the editor, 保存.
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_sellback #li_m_sellbackcheck")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackCheckWindow";
      },
      kWait));
  CBaseWindow* list = main->ActiveTabWindow();
  WaitForData(list->hwnd(), list->root());
  // The row is polled for because the next line clicks it; a click on a row not listed yet would
  // fail the test.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(list->root().find_first(L"#sellback_check_list > tr[rec_id='28202']")); },
                                  kWait));
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#sellback_check_list > tr[rec_id='28202']")));
  qvview::Pump();
  WaitForData(list->hwnd(), list->root());
  // This rec_id belongs to the goods line, 28203, and not to the return, 28202. The undo at the
  // end needs both: the line's id for its count and the return's id for the totals.
  const element line = list->root().find_first(L"#sellback_backgoods > tr[rec_id='28203']");
  ASSERT_TRUE(line);
  ASSERT_TRUE(htmlayout::input::Click(line));
  qvview::Pump();
  // Filled by the handler while the dialog is open and reported after it has closed. Faults are
  // collected here, not asserted, because leaving the handler early would skip the steps that
  // close the dialog.
  std::vector<std::string> broken;
  std::wstring shown;
  bool seen = false;
  boxes_.boxes.clear();
  // Set before the dialog opens, since the handler presses save and the notice needs its answer at
  // that moment.
  boxes_.answers = {win::IDOK};
  qvtest::WhenWindowOpens("SellbackCheckGoodsDetailWindow", [&](htmlayout::CCoolWindow* d) {
    seen = true;
    const win::HWND dh = d->hwnd();
    WaitForData(dh, d->root());
    win::RECT rc{};
    win::GetWindowRect(dh, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    // Compares all four edges with the work area, so a dialog that has the right size but is
    // placed partly outside is reported too.
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back("window larger than the work area");
    shown = GetCtrlText(d, "#sellback_goods_info [field='SpecBarCode']");
    // A line that is already stored keeps its goods, so the button for selecting others has to be
    // disabled; only values such as the count may change.
    if (!d->root().find_first(L"#btn_select_sendback_goods").get_state(htmlayout::STATE_DISABLED))
      broken.push_back("the goods of a stored line can be changed");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(dh, (Folder() / "SellbackCheckGoodsDetailWindow-28203.png").wstring()));
    for (std::string& b : ViewRules(dh, "SellbackCheckGoodsDetailWindow")) broken.push_back(std::move(b));
    const element count = d->root().find_first(L"#sellback_goods_info [field='SellCount']");
    // The count goes from 1 to 2. The focus is given first and the queue pumped afterwards, so the
    // dialog can react to the new value before save is pressed.
    count.set_focus();
    count.set_value(json::value(L"2"));
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    // A successful save closes the dialog. If it is still there without a result, it is closed
    // from here, as otherwise the click that opened it could not return. IsWindow comes first, so
    // that the result is not read from a window that is gone.
    if (win::IsWindow(dh) && d->ModalResult == -1) win::PostMessageW(dh, win::WM_CLOSE, 0, 0);
  }, kWait);
  // The click returns only after the editor has closed, so everything the handler collected can be
  // read directly afterwards.
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_backgoods_chg")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(shown, L"TH28101-BL");
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  std::string totals;
  // The server sums are cast to text so that all four decimals are compared as they are stored.
  ForEachServerRow("SELECT CONCAT(CAST(GoodsTotalPay AS CHAR), '|', CAST(AllTotalPay AS CHAR)) FROM g_sellback_list "
                   "WHERE SellbackID=28202",
                   [&](const soci::row& r) {
                     totals = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(totals, "160.0000|160.0000");  // 1 × 50 + 2 × 55
  // With the count back at 1 the totals are 1 × 50 + 1 × 55 = 105, so head and line agree again
  // for the tests that follow.
  ExecuteSql("UPDATE g_sellback_goodslist SET SellCount=1 WHERE RecID=28203");
  ExecuteSql("UPDATE g_sellback_list SET GoodsTotalPay=105, AllTotalPay=105 WHERE SellbackID=28202");
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=28202 AND RecID>28399");
  CloseAll();
}

// 售 后 > 事务跟踪 > 事务处理, 事务关闭, 事务查询: each list opens as a tab showing today's demo
// cases and keeps the rules; in 事务处理 two ticked cases go on to closing.
TEST_F(WindowGallery, TheServiceCaseListsFromTheAfterSalesMenuPassCasesOn) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto one = &ServerText;
  // Marks the newest log row before the cases are passed on. Both the count of new entries and the
  // clean-up depend on it.
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_services_caselog");
  std::filesystem::create_directories(Folder());
  CBaseWindow* handling = nullptr;
  // The handling list must stay last: after the loop, handling holds the tab opened in the final
  // pass, and the rest of the test works on that tab while it is still the active one.
  for (const auto& [itemId, name] : std::vector<std::pair<const wchar_t*, std::string>>{
           {L"#li_m_li_caseclose", "ServiceCaseCloseWindow"},
           {L"#li_m_li_casesearch", "ServiceCaseSearchWindow"},
           {L"#li_m_li_casehandle", "ServiceCaseHandleWindow"}}) {
    const element item = main->root().find_first(std::wstring(L"#li_salesservice #li_servicecase ") + itemId);
    ASSERT_TRUE(item) << name;
    ASSERT_TRUE(main->OpenMenuItem(item)) << name;
    ASSERT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          CBaseWindow* t = main->ActiveTabWindow();
          return t && GetWindowRegistryName(t) == name;
        },
        kWait))
        << name;
    CBaseWindow* tab = main->ActiveTabWindow();
    WaitForData(tab->hwnd(), tab->root());
    // The demo case is required in the closing list only. For the other two names the second
    // operand is true, so the check passes whatever they list.
    EXPECT_TRUE(tab->root().find_first(L"#tb_caselist tr[rec_id='29720']") || name != "ServiceCaseCloseWindow");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / (name + "-in-main.png")).wstring()));
    for (const std::string& b : ViewRules(tab->hwnd(), name + " in main")) ADD_FAILURE() << b;
    handling = tab;
  }
  const element list = handling->root().find_first(L"#tb_caselist");
  for (const wchar_t* id : {L"29700", L"29701"}) {
    // The search starts from the list element itself, so :root > limits it to the list's own rows
    // and skips anything nested deeper.
    const element row = list.find_first(std::wstring(L":root > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    // Holding Ctrl adds the row to the selection. A plain click on the second case would be
    // expected to drop the first, and only one case would go on to closing.
    EXPECT_TRUE(htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED));
    qvview::Pump();
  }
  WaitForData(handling->hwnd(), handling->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(handling->hwnd(), (Folder() / "ServiceCaseHandleWindow-picked.png").wstring()));
  for (const std::string& b : ViewRules(handling->hwnd(), "ServiceCaseHandleWindow with a case picked")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(handling->root().find_first(L"#btn_save")));
  qvview::Pump();
  // Passing cases on succeeds silently; any box here would be a question or an error.
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_FALSE(list.find_first(L":root > tr[rec_id='29700']"));
  // The statuses are joined in the order of the case ids, so the text must hold one 1 for each of
  // the two cases. A case left behind would show up at its place.
  EXPECT_EQ(one("SELECT GROUP_CONCAT(CurStatus ORDER BY CaseID) FROM g_services_caselist WHERE CaseID IN (29700, 29701)"),
            "1,1");
  // One log entry for each case. The limit on RecID keeps entries from before this test out of the
  // count.
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_services_caselog WHERE LogDetail='事务转入审核' AND RecID>" + lastLog), "2");
  ExecuteSql("DELETE FROM g_services_caselog WHERE RecID>" + lastLog);
  // The save set more than the status, so the confirmation time and the handling note are put back
  // too.
  ExecuteSql("UPDATE g_services_caselist SET CurStatus=0, ToConfirmTime=NULL, HandleInfo='' WHERE CaseID IN (29700, 29701)");
  CloseAll();
}

// 售 后 > 退换管理 > 退货预入库 and 退货预入库查询 as tabs, a parcel scanned and saved and
// one deleted, then a demo case's detail with its note dialog, as a new user meets them.
TEST_F(WindowGallery, TheReturnedParcelTabsFromTheMenuAndACasesDetail) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The three demo goods are blocked outside this test and are released here so that their
  // barcodes can be scanned. The last undo statement at the end blocks them again.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28801 AND 28803");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  // Returns null when the item is missing or cannot be opened, and the caller asserts on that.
  // Inside, only EXPECT can be used: ASSERT returns without a value, which does not compile in a
  // function that returns a pointer.
  const auto openTab = [&](const wchar_t* item, const char* name) -> CBaseWindow* {
    const element li = main->root().find_first(std::wstring(L"#li_sellback ") + item);
    EXPECT_TRUE(li) << name;
    if (!li || !main->OpenMenuItem(li)) return nullptr;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          CBaseWindow* t = main->ActiveTabWindow();
          return t && GetWindowRegistryName(t) == name;
        },
        kWait));
    CBaseWindow* t = main->ActiveTabWindow();
    if (t) WaitForData(t->hwnd(), t->root());
    return t;
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* reg = openTab(L"#li_m_backgoods_register", "BackGoodsRegisteWindow");
  ASSERT_NE(reg, nullptr);
  ASSERT_TRUE(htmlayout::input::ChooseOption(reg->root().find_first(L"#sel_warehouse"), json::value(1)));
  // One barcode is scanned once and the other twice. The counter then shows 3, so it counts pieces
  // and not the two different goods.
  for (const wchar_t* code : {L"6928800000014", L"6928800000012", L"6928800000012"}) {
    const element scan = reg->root().find_first(L"#edt_barcode");
    // The field is emptied and focused for each code. Without that, a code could be typed behind
    // what the previous scan left, or Enter could go elsewhere.
    scan.set_value(json::value(L""));
    scan.set_focus();
    htmlayout::input::TypeText(scan, code);
    htmlayout::input::Key(*scan.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(reg->hwnd(), reg->root());
  EXPECT_EQ(reg->root().find_first(L"#sp_goodscount").text(), L"3");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(reg->hwnd(), (Folder() / "BackGoodsRegisteWindow.png").wstring()));
  for (const std::string& b : ViewRules(reg->hwnd(), "BackGoodsRegisteWindow with scanned goods")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};  // no tracking number: save anyway
  ASSERT_TRUE(htmlayout::input::Click(reg->root().find_first(L"#btn_save")));
  qvview::Pump();
  // Checked before back() is used, which needs a box to be there. Two boxes mean that the question
  // about the tracking number and the success notice both appeared.
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes.back(), L"保存成功!");
  std::string saved;
  // The parcel saved a moment ago has the highest id. The id is kept as text, because it is built
  // into a selector and into a query further down.
  ForEachServerRow("SELECT MAX(RegisteID) FROM g_sellback_preback", [&](const soci::row& r) {
    saved = db::CellText(r, 0);
    return false;
  });

  CBaseWindow* view = openTab(L"#li_m_backgoods_detail", "BackGoodsDetailWindow");
  ASSERT_NE(view, nullptr);
  // Finds the saved parcel in the other tab by its id, which links the two windows: what one
  // registers, the other must list.
  const element row = view->root().find_first(L"#tb_list > tr[rec_id='" + qv::Utf8ToWide(saved) + L"']");
  ASSERT_TRUE(row) << saved;
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(view->hwnd(), view->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(view->hwnd(), (Folder() / "BackGoodsDetailWindow.png").wstring()));
  for (const std::string& b : ViewRules(view->hwnd(), "BackGoodsDetailWindow with a parcel's goods")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  // The deletion asks first and then reports, so it needs Yes followed by OK.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  ASSERT_TRUE(htmlayout::input::Click(view->root().find_first(L"#mnu_del_prestockin")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes.back(), L"删除成功!");
  std::string left;
  // The server is asked as well, as the success box alone would not prove that the row is gone.
  ForEachServerRow("SELECT COUNT(*) FROM g_sellback_preback WHERE RegisteID=" + saved, [&](const soci::row& r) {
    left = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(left, "0");

  json::value params = json::value::make_map();
  params.set_item("CaseID", json::value(28802));
  // With this flag at 0 the detail can be edited, which the change of the phone number below
  // needs.
  params.set_item("bView", json::value(0));
  CBaseWindow* detail = OpenWindowByName(nullptr, "ServicesCaseDetailWindow-28802", "ServicesCaseDetailWindow", &params,
                                         true, nullptr);
  ASSERT_NE(detail, nullptr);
  WaitForData(detail->hwnd(), detail->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(detail->hwnd(), (Folder() / "ServicesCaseDetailWindow.png").wstring()));
  for (const std::string& b : ViewRules(detail->hwnd(), "ServicesCaseDetailWindow")) ADD_FAILURE() << b;
  // The phone corrected and saved, as a user would.
  const element tel = detail->root().find_first(L"#edt_tel");
  ASSERT_TRUE(tel);
  // Emptied first, because typing would otherwise add to the stored number and the logged change
  // would be different.
  tel.set_value(json::value(L""));
  tel.set_focus();
  htmlayout::input::TypeText(tel, L"13900000009");
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(detail->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_TRUE(boxes_.boxes.empty());
  std::string logged;
  // Takes the newest entry of the case. It must name both numbers, so it shows the old value was
  // still known when the change was saved.
  ForEachServerRow("SELECT LogDetail FROM g_services_caselog WHERE CaseID=28802 ORDER BY RecID DESC LIMIT 1",
                   [&](const soci::row& r) {
                     logged = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(logged, "修改事务:联系电话从\"13928800002\"修改为\"13900000009\"; ");
  // The dialog is given this string's address, so it has to stay in scope until CloseAll. It is
  // not read here, as the test looks at the field on the screen only.
  std::wstring note;
  CBaseWindow* append = OpenWindowByName(nullptr, "AppendHandleWindow-gallery", "AppendHandleWindow", &note, true, nullptr);
  ASSERT_NE(append, nullptr);
  WaitForData(append->hwnd(), append->root());
  // A quick phrase reaches the note field on the screen.
  ASSERT_TRUE(htmlayout::input::Click(append->root().find_first(L"#btn_qt1")));
  qvview::Pump();
  std::string typed;
  // Reads the field in the view and not in the element tree: the phrase is put in by the program,
  // and only the view tells whether the user can see it.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(append->hwnd(), "document.querySelector('#append_txt').value", &typed) &&
               typed == "已联系客户，等待回复";
      },
      kWait))
      << "the note field shows: " << typed;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(append->hwnd(), (Folder() / "AppendHandleWindow.png").wstring()));
  for (const std::string& b : ViewRules(append->hwnd(), "AppendHandleWindow")) ADD_FAILURE() << b;
  CloseAll();
  // The order matters for the first two statements: the details are found through the heads, so
  // deleting the heads first would leave the details behind. The others remove the new log rows
  // and put back the phone number and the blocked goods.
  for (const char* undo : {"DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin "
                           "WHERE StockinID>28999 AND TheCause='售后退货预入库')",
                           "DELETE FROM g_stock_stockin WHERE StockinID>28999 AND TheCause='售后退货预入库'",
                           "DELETE FROM g_services_caselog WHERE CaseID=28802 AND RecID>28999",
                           "UPDATE g_services_caselist SET Tel='13928800002' WHERE CaseID=28802",
                           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 28801 AND 28803"})
    ExecuteSql(undo);
}

// Walks through one window in a fixed order: a full list, a batch search, a tree node, the filter
// tab and at last a menu action. Each step works on the list the previous one left, so steps
// cannot be swapped freely.
TEST_F(WindowGallery, TheReturnSearchFromTheAftersalesMenuSearchesPicksANodeAndSendsAReturnBackToReview) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_sellback #li_m_sellbacksearch");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackSearchWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  // The demo's returns on one page, whatever later demo files list above them.
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_page_size"), json::value(100)));
  qvview::Pump();
  WaitForData(h, w->root());
  std::string rows;
  // The page size has to be raised first, as 20 rows or more must fit on one page for this check.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#sellback_list > tr[rec_id]').length)",
                                        &rows) &&
               std::atoi(rows.c_str()) >= 20;
      },
      kWait))
      << "rows in the view: " << rows;
  // Chosen for its goods here, and used again below as the return that the batch search must not
  // find.
  const element row = w->root().find_first(L"#sellback_list > tr[rec_id='28402']");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackSearchWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackSearchWindow with a row's goods")) ADD_FAILURE() << b;
  // A batch search and a tree node, as a user tries them.
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#search_style"), json::value(13)));
  // The batch has to match as a whole. A search by prefix would find B10 too and leave return
  // 28402 in the list.
  htmlayout::input::TypeText(w->root().find_first(L"#search_text"), L"B1");
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(w->root().find_first(L"#sellback_list > tr[rec_id='28401']"));
  EXPECT_FALSE(w->root().find_first(L"#sellback_list > tr[rec_id='28402']")) << "B10 is another batch";
  // Choosing a node replaces the result of the batch search, so 28401 goes away and 28403 appears.
  // Both are checked, since an unfiltered list would contain 28403 as well.
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sellback_tree"), json::value(1)));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(w->root().find_first(L"#sellback_list > tr[rec_id='28403']"));
  EXPECT_FALSE(w->root().find_first(L"#sellback_list > tr[rec_id='28401']")) << "only returns awaiting the parcel";
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackSearchWindow-tree.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackSearchWindow on a tree node")) ADD_FAILURE() << b;
  // Switches the side panel only; the list keeps the result of the tree node, which the context
  // menu action below relies on.
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#side_tab [panel='custom']")));
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SellbackSearchWindow-filter.png").wstring()));
  for (const std::string& b : ViewRules(h, "SellbackSearchWindow on its filter tab")) ADD_FAILURE() << b;
  // A return awaiting its parcel sent back to review from the context menu.
  const element back = w->root().find_first(L"#sellback_list > tr[rec_id='28403']");
  // The return is still listed because the chosen node shows returns in this state. The assertion
  // stops the test before a right click on nothing.
  ASSERT_TRUE(back);
  ASSERT_TRUE(htmlayout::input::Click(back));
  qvview::Pump();
  boxes_.boxes.clear();
  // Yes for the question, OK for the notice; the expected texts below follow the same order.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::RightClick(back));
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#menu_sellback_chk_writeoff")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定驳回审核退换单[RB2026121828403]", L"驳回审核该退换单成功!"}));
  std::string status;
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=28403", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  // Read from the server, so it shows the rejection was stored and not only displayed. The next
  // statements set the status back to 0 and remove the log.
  EXPECT_EQ(status, "4");
  ExecuteSql("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28403");
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=28403");
  CloseAll();
}

// 售 后 > 售后追责 > 追责查询 as a tab with the demo faults; 修改 on a fault opens the new-fault
// dialog filled, and a double click its detail, each within the rules.
TEST_F(WindowGallery, TheFaultQueryFromTheMenuWithItsEditAndDetailDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_fault #li_m_li_faultquery");
  ASSERT_TRUE(item);
  // Each menu level is clicked and pumped before the next, so the item is reached the way a user
  // reaches it.
  for (const char* path : {"#li_salesservice", "#li_fault"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "FaultQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#tb_faultlist > tr[rec_id=\"29403\"]");
  ASSERT_TRUE(row) << "the demo faults are listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "FaultQueryWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "FaultQueryWindow in main")) ADD_FAILURE() << b;

  // Arms a handler for a dialog that a later click opens. The handler outlives this call, so the
  // name, picture and field are copied into it, while rules and seen are references to the test's
  // variables and must live until the dialog has closed.
  const auto inDialog = [&](const char* name, const char* png, std::vector<std::string>& rules, std::wstring& seen,
                            const wchar_t* field) {
    qvtest::WhenWindowOpens(name, [&rules, &seen, name, png, field, this](htmlayout::CCoolWindow* box) {
      WaitForData(box->hwnd(), box->root());
      // If the field is missing, seen stays empty and the comparison after the dialog fails.
      if (const element e = box->root().find_first(field)) seen = ElementValueText(e, L"");
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / png).wstring()));
      rules = ViewRules(box->hwnd(), std::string(name) + " from the fault query");
      // Posted and not sent, so the close is handled after the handler has returned. The dialogs
      // are only looked at, and nothing is saved.
      win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
  };
  // The row is chosen first, so that the menu's edit item has a fault to work on.
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  std::vector<std::string> editRules, detailRules;
  std::wstring sourceNo, faultNo;
  inDialog("FaultNewWindow", "FaultNewWindow-29403.png", editRules, sourceNo, L"#flt_sourceno");
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#li_modify")));
  qvview::Pump();
  EXPECT_EQ(sourceNo, L"QVZ202629400");
  for (const std::string& b : editRules) ADD_FAILURE() << b;
  inDialog("FaultDetailWindow", "FaultDetailWindow-29403.png", detailRules, faultNo, L"[field=FaultNO]");
  // The row is looked up anew, which holds even if the list was filled again after the edit dialog
  // closed.
  ASSERT_TRUE(htmlayout::input::DoubleClick(tab->root().find_first(L"#tb_faultlist > tr[rec_id=\"29403\"]")));
  qvview::Pump();
  EXPECT_EQ(faultNo, L"ZR29403");
  for (const std::string& b : detailRules) ADD_FAILURE() << b;
  // 设置追责模板 > 追责事务: the templates of cases, titled by their type.
  std::vector<std::string> ruleRules;
  std::string title;
  // Written out in place of the helper above, because this dialog is judged by its window title
  // and by a template row, not by the value of a field.
  qvtest::WhenWindowOpens("ServicesRuleWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    title = qv::WideToUtf8(win::GetWindowTextW(box->hwnd()));
    if (!box->root().find_first(L"#tb_list > tr[rec_id=\"29403\"]")) ADD_FAILURE() << "the demo case template";
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "ServicesRuleWindow-3.png").wstring()));
    ruleRules = ViewRules(box->hwnd(), "ServicesRuleWindow from the fault query");
    win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  const element ruleItem = tab->root().find_first(L"#btn_rules li[rule_type=\"3\"]");
  ASSERT_TRUE(ruleItem);
  // The item sits in a popup list, which has to be shown before it can be clicked. The popup is
  // the item's parent, and it is attached to the element around it.
  ruleItem.parent().show_popup(ruleItem.parent().parent());
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(ruleItem));
  qvview::Pump();
  EXPECT_EQ(title, "追责事务模板");
  for (const std::string& b : ruleRules) ADD_FAILURE() << b;
  CloseAll();
}

// Approves one return's stock-in from the review list. Approving also books stock, so the test
// saves the stock row of the demo SKU beforehand and puts it back at the end, next to the demo
// rows of the returns.
TEST_F(WindowGallery, TheReturnStockInReviewListFromTheMenuApprovesAStockIn) {
  const auto restore = [] {
    qvtest::RestoreReceivingDemoRows([](const std::string& sql) { ExecuteSql(sql); });
  };
  // The review books stock of the demo SKU; it goes back afterwards.
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_stock_291");
  // The copy is taken before anything is approved. Dropping the table first lets the test start
  // even if an earlier run stopped before its clean-up.
  ExecuteSql("CREATE TABLE qv_gallery_stock_291 AS SELECT * FROM g_stock_spec WHERE SpecID=28111");
  // Run at the start as well as at the end: a failed ASSERT leaves the test at once, and the rows
  // it changed are then still changed when the next run begins.
  restore();
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_sellback #li_m_sellback_stockin_chk")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackStockInChkWindow";
      },
      kWait));
  CBaseWindow* review = main->ActiveTabWindow();
  WaitForData(review->hwnd(), review->root());
  // The list can still be filling when the tab is already active, so the row is waited for before
  // it is clicked.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(review->root().find_first(L"#sellback_list > tr[rec_id='29101']")); },
                                  kWait));
  htmlayout::input::Click(review->root().find_first(L"#sellback_list > tr[rec_id='29101']"));
  qvview::Pump();
  WaitForData(review->hwnd(), review->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(review->hwnd(), (Folder() / "SellbackStockInChkWindow-29101.png").wstring()));
  for (const std::string& b : ViewRules(review->hwnd(), "SellbackStockInChkWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  // Approving asks no question; the success notice is the only box, as the comparison of the whole
  // list below confirms.
  boxes_.answers = {win::IDOK};
  EXPECT_TRUE(htmlayout::input::Click(review->root().find_first(L"#btn_stockin_chk")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"批量退货入库审核成功!"}));
  std::string status;
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29101", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(status, "1");
  // An approved return must leave the review list. This is polled because the list is refreshed
  // after the notice.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !review->root().find_first(L"#sellback_list > tr[rec_id='29101']"); },
                                  kWait));
  CloseAll();
  restore();
  // Delete first, then insert from the copy, then drop the copy. Inserting before the delete would
  // put a second row beside the changed one or be refused as a duplicate, and the copy must last
  // until the insert is done.
  ExecuteSql("DELETE FROM g_stock_spec WHERE SpecID=28111");
  ExecuteSql("INSERT INTO g_stock_spec SELECT * FROM qv_gallery_stock_291");
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_stock_291");
}

// Follows returns through two worklists: one is cancelled in the stock-in list, another is sent
// back to stock-in from the settlement list. Each uses a demo return of its own, so the second
// half does not depend on the first.
TEST_F(WindowGallery, TheReturnStockInAndSettlementListsFromTheMenuCancelAndRejectAStockIn) {
  const auto restore = [] { qvtest::RestoreWorklistDemoRows([](const std::string& sql) { ExecuteSql(sql); }); };
  restore();
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  // Gives the loaded tab, or null if the item cannot be opened or the tab does not become active
  // in time. It reports nothing itself; the callers assert on the result.
  const auto openTab = [&](const wchar_t* item, const std::string& name) -> CBaseWindow* {
    if (!main->OpenMenuItem(main->root().find_first(std::wstring(L"#li_sellback ") + item))) return nullptr;
    if (!qvdisplay::RunUntil(
            [&] {
              DrainGuiTasks();
              CBaseWindow* t = main->ActiveTabWindow();
              return t && GetWindowRegistryName(t) == name;
            },
            kWait))
      return nullptr;
    CBaseWindow* t = main->ActiveTabWindow();
    WaitForData(t->hwnd(), t->root());
    return t;
  };
  // A row chosen and its context menu item clicked, as a user would.
  const auto act = [&](CBaseWindow* t, int id, const wchar_t* item) {
    // The id is built into the selector, for example tr[rec_id='28605']. A missing row gives
    // false, so the caller's check fails without a click being tried.
    const element row = t->root().find_first(L"#sellback_list > tr[rec_id='" + std::to_wstring(id) + L"']");
    if (!row) return false;
    htmlayout::input::Click(row);
    qvview::Pump();
    // Choosing a row loads its details, and the menu is opened only after that has settled.
    WaitForData(t->hwnd(), t->root());
    htmlayout::input::RightClick(row);
    const bool clicked = htmlayout::input::Click(t->root().find_first(item));
    qvview::Pump();
    return clicked;
  };
  // Reads the status afresh on each call, so it can be used after each action. An unknown id gives
  // an empty text, which matches none of the expected values.
  const auto status = [](int id) {
    std::string s;
    ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=" + std::to_string(id),
                     [&](const soci::row& r) {
                       s = db::CellText(r, 0);
                       return false;
                     });
    return s;
  };

  CBaseWindow* stockin = openTab(L"#li_m_sellback_stockin", "SellbackStockInWindow");
  ASSERT_NE(stockin, nullptr);
  // Waits for 28605, the return that will be cancelled, while the picture below is taken with
  // 28602 chosen. That way the pictured return is not the one being changed.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(stockin->root().find_first(L"#sellback_list > tr[rec_id='28605']")); },
                                  kWait));
  htmlayout::input::Click(stockin->root().find_first(L"#sellback_list > tr[rec_id='28602']"));
  qvview::Pump();
  WaitForData(stockin->hwnd(), stockin->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(stockin->hwnd(), (Folder() / "SellbackStockInWindow-28602.png").wstring()));
  for (const std::string& b : ViewRules(stockin->hwnd(), "SellbackStockInWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(act(stockin, 28605, L"#menu_cancel"));
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定取消该退换单[RB2026121728605]", L"取消该退换单成功!"}));
  EXPECT_EQ(status(28605), "2");
  // A cancelled return has no more stock-in to wait for, so it must be gone from this list; the
  // status on the server was checked just above.
  EXPECT_FALSE(stockin->root().find_first(L"#sellback_list > tr[rec_id='28605']"));

  // The stock-in tab stays open, and the helper returns the new tab once that has become the
  // active one.
  CBaseWindow* cleaning = openTab(L"#li_m_sellbackcleaning", "SellbackCleaningWindow");
  ASSERT_NE(cleaning, nullptr);
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(cleaning->root().find_first(L"#sellback_list > tr[rec_id='28611']")); },
                                  kWait));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(cleaning->hwnd(), (Folder() / "SellbackCleaningWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(cleaning->hwnd(), "SellbackCleaningWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  // The same pair of answers as for the cancel. The question here speaks of the chosen returns in
  // general and names no number, so the status of 28611 is what proves the right one was changed.
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(act(cleaning, 28611, L"#menu_stockin_writeoff"));
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定要将选中的退换单驳回入库吗?", L"驳回入库成功!"}));
  EXPECT_EQ(status(28611), "0");
  CloseAll();
  restore();
}

// Opens the handling desk, chooses a demo order and expects the record of its earlier handling
// below the list. The test only reads, so no rows are restored.
TEST_F(WindowGallery, TheRepairHandlingDeskFromTheMenuWithItsHandlingRecords) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_handle");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairHandleWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#repair_list > tr[rec_id=\"30705\"]");
  ASSERT_TRUE(row) << "orders awaiting handling are listed";
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  // The two ids belong to different tables: 30705 is the order, 30701 its handling record. The
  // record is loaded on choosing the order, hence the wait just before.
  EXPECT_TRUE(tab->root().find_first(L"#handle_his > tr[rec_id=\"30701\"]")) << "its handling record is shown";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairHandleWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairHandleWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// Covers the list of handled orders and then the dialog that ships one back. The order in the
// dialog, 30714, is not the one chosen in the list, 30711, as the dialog is opened directly by
// name.
TEST_F(WindowGallery, TheRepairShipBackDeskFromTheMenuWithItsHandledOrders) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_salesservice #li_repair #li_m_li_repair_stockout");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_salesservice", "#li_repair"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "RepairStockoutWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#repair_list > tr[rec_id=\"30711\"]");
  ASSERT_TRUE(row) << "handled orders are listed";
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "RepairStockoutWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "RepairStockoutWindow in main")) ADD_FAILURE() << b;

  static int repairId = 30714;  // the dialog keeps the address while it is open
  CBaseWindow* dialog = OpenWindowByName(nullptr, "RepairStockoutOpWindow-30714", "RepairStockoutOpWindow", &repairId,
                                         true, nullptr);
  ASSERT_NE(dialog, nullptr);
  const win::HWND h = dialog->hwnd();
  WaitForData(h, dialog->root());
  // The repair number ends in the id passed in, so this shows that the dialog read its order
  // through the address it was given.
  EXPECT_EQ(GetCtrlText(dialog, "[field=RepairNO]"), L"BX202600030714");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairStockoutOpWindow-30714.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairStockoutOpWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// Unlike the other tests here, this one chooses the row with the mouse pointer on the screen and
// not through the element tree. It therefore also covers the way from a screen position to the row
// under it.
TEST_F(WindowGallery, TheRefundsWindowFromTheMenuShowsThisMonthsRefundsAndTheirGoods) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* refunds = OpenTabWithData(main, L"#li_m_li_ptrefund", "TradeRefundWindow");
  ASSERT_NE(refunds, nullptr);
  const win::HWND h = refunds->hwnd();
  const element list = refunds->root().find_first(L"#refund_list");
  ASSERT_TRUE(list);
  // Only direct rows of the list are searched, and the id selects one known refund, so the other
  // refunds of the month do not matter.
  const element row = list.find_first(L":root > tr[rec_id=\"15703\"]");
  ASSERT_TRUE(row) << "the demo refund applied for yesterday";
  // A click on the refund as the user does: its goods lines fill the bottom tab.
  const element cell = row.find_first(L"td[field=BuyerNickName]");
  win::RECT at{};
  // The pointer needs a place on the screen, so this waits until the cell has been laid out; a
  // width of zero would mean it has not.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, cell, &at) && at.right > at.left; }, kWait));
  // Moves to the middle of the cell and clicks: with edges at 100 and 140 the pointer goes to 120.
  // The --sync option makes the move finish before the click is sent.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2),
                   "click", "1"}));
  const element goods = refunds->root().find_first(L"#refund_goodslist");
  // The mouse click arrives from outside the program, so its effect cannot be pumped for once; the
  // tasks are drained again and again until the three lines are there.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return goods.select_all(L":root > tr[rec_id]").size() == 3;
      },
      kWait))
      << "the three goods lines of refund 15703";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeRefundWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeRefundWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// The handling dialog as the desk opens it on an order registered to admin, with its
// handling records and one part row, at this screen size.
TEST_F(WindowGallery, TheRepairHandlingDialogWithItsHistoryAndAPartsRow) {
  static int repairId = 30702;  // the dialog keeps the address while it is open
  CBaseWindow* dialog = OpenWindowByName(nullptr, "RepairHandleOpWindow-30702", "RepairHandleOpWindow", &repairId,
                                         true, nullptr);
  ASSERT_NE(dialog, nullptr);
  const win::HWND h = dialog->hwnd();
  WaitForData(h, dialog->root());
  EXPECT_EQ(GetCtrlText(dialog, "[field=RepairNO]"), L"BX202600030702");
  // Only rows with a record id count, so the two are handling records without any heading row.
  EXPECT_EQ(dialog->root().select_all(L"#handle_his > tr[rec_id]").size(), 2u);
  EXPECT_GT(dialog->root().select_all(L"#sel_handle_type option").size(), 1u) << "handling types listed";
  // A part row as 添加货品 leaves it, so the parts table is seen with its count edit.
  const element templ = dialog->root().find_first(L"table.detail > tr");
  const element parts = dialog->root().find_first(L"#tb_goodslist");
  ASSERT_TRUE(templ && parts);
  // The clone leaves the template as it is for further rows. It is appended first and filled
  // afterwards through the same handle, which then refers to the row in the table.
  element row = templ.clone();
  parts.append(row);
  SetElemText(row, "[field=SpecBarCode]", L"QV30701-PX");
  SetElemText(row, "[field=GoodsName]", L"保修配件");
  SetElemText(row, "[field=SpecName]", L"屏幕排线");
  qvview::Pump();
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairHandleOpWindow-30702.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairHandleOpWindow")) ADD_FAILURE() << b;
  // The history is on a tab of its own, so a second picture and rule check are needed after
  // switching. The added part row was never saved, so closing is all that remains.
  const element history = dialog->root().find_first(L"#op_tab .tab_strip > [panel=history]");
  ASSERT_TRUE(history);
  EXPECT_TRUE(htmlayout::input::Click(history));
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RepairHandleOpWindow-30702-history.png").wstring()));
  for (const std::string& b : ViewRules(h, "RepairHandleOpWindow history")) ADD_FAILURE() << b;
  CloseAll();
}

// 售 后 > 退换管理 > 退货入库: a return awaiting receipt found by its number, 收货入库 opened
// over the list, the expected counts taken and received; then 按批次审核 and the return's
// detail over the main window, each within the rules.
TEST_F(WindowGallery, TheReceivingDialogFromTheStockInListReceivesAReturn) {
  const auto restore = [] {
    qvtest::RestoreReceivingDemoRows([](const std::string& sql) { ExecuteSql(sql); });
  };
  std::string last;
  // Taken before the return is received, since receiving writes new stock-in rows. Everything
  // above this id is removed at the end.
  ForEachServerRow("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  // Puts the demo returns into their starting state, in case an earlier run ended before its own
  // restore.
  restore();
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_sellback #li_m_sellback_stockin")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "SellbackStockInWindow";
      },
      kWait));
  CBaseWindow* list = main->ActiveTabWindow();
  WaitForData(list->hwnd(), list->root());
  // Searching by number narrows the list to the return wanted, so it is found wherever it would
  // stand in the full list.
  SetCtrlText(list, "#search_text", L"RB2026112029111");
  htmlayout::input::Click(list->root().find_first(L"#btn_search"));
  qvview::Pump();
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(list->root().find_first(L"#sellback_list > tr[rec_id='29111']")); },
                                  kWait));
  htmlayout::input::Click(list->root().find_first(L"#sellback_list > tr[rec_id='29111']"));
  qvview::Pump();
  std::vector<std::string> broken;
  std::vector<std::wstring> told;
  bool seen = false;
  // Prepares the checks for the next dialog with the given name: size, picture, rules and then
  // act. The handler runs after this helper has returned, so name, shot and act are copied, while
  // seen and broken are shared by the three dialogs.
  const auto dialogRules = [&](const char* name, const char* shot, std::function<void(htmlayout::CCoolWindow*)> act) {
    qvtest::WhenWindowOpens(name, [&, name, shot, act](htmlayout::CCoolWindow* w) {
      seen = true;
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back(std::string(name) + " larger than the work area");
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
      // An empty function stands for a dialog that is only looked at, as for the two opened last.
      if (act) act(w);
      // The save in act may already have closed the dialog, so IsWindow is asked before the result
      // is read. If the dialog is still open without a result, it is closed here so that the modal
      // call can return.
      if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
  };
  dialogRules("SellbackStockInOPWindow", "SellbackStockInOPWindow-29111.png", [&](htmlayout::CCoolWindow* w) {
    // Takes over the expected counts, so that the following save has quantities to receive.
    htmlayout::input::Click(w->root().find_first(L"#btn_default_number"));
    qvview::Pump();
    boxes_.boxes.clear();
    boxes_.answers = {win::IDOK};
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    // Copied right after the save, so the check outside sees only the boxes this dialog raised.
    told = boxes_.boxes;
  });
  htmlayout::input::Click(list->root().find_first(L"#btn_stockin"));
  qvview::Pump();
  // Without this check a dialog that never opened would leave broken empty and look like a
  // success.
  EXPECT_TRUE(seen);
  EXPECT_EQ(told, std::vector<std::wstring>{L"操作成功"});
  std::string status;
  ForEachServerRow("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29111", [&](const soci::row& r) {
    status = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(status, "5");

  // Reset before each further dialog; otherwise the true from the previous one would hide a dialog
  // that does not open.
  seen = false;
  dialogRules("SellbackStockInBatchWindow", "SellbackStockInBatchWindow.png", {});
  // Returns once the handler has posted the close, which is why seen can be read on the next line.
  RunWindowModalByName("SellbackStockInBatchWindow", main->hwnd(), nullptr, nullptr);
  EXPECT_TRUE(seen);
  seen = false;
  // The modal call gets the address and is over before the variable goes out of scope, so a plain
  // local is enough here.
  int id = 29101;
  dialogRules("SellbackStockInDetailWindow", "SellbackStockInDetailWindow-29101.png", {});
  RunWindowModalByName("SellbackStockInDetailWindow", main->hwnd(), &id, nullptr);
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
  restore();
  // restore covers the demo rows; the stock-in written by this test has a new id and needs these
  // deletes. The details go before their head, and the log of the received return is emptied last.
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + last);
  ExecuteSql("DELETE FROM g_sellback_log WHERE SellbackID=29111");
}

}  // namespace
}  // namespace qvgallery
