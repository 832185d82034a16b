// The call history on the gallery's screen: 电话查询 from Ctrl+Q as a tab over the demo
// calls, filtered by the demo month, and a call's four tabs after a click; 短信发送详细
// from its menu item over the demo SMS; the call import's column choice and error list.
#include "platform/htmlayout/events.h"
#include "services/list_import/import_excel.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Shares the way into the call history between its tests. The helper answers a failed step with
// nullptr instead of asserting, so each caller has to check the result before using it.
class WindowGalleryCallHistory : public WindowGallery {
 protected:
  // 电话查询 as a new user opens it: Ctrl+Q in the main window.
  static CBaseWindow* OpenByCtrlQ() {
    if (!RegisterCoolPanelClass()) return nullptr;
    auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (!main) return nullptr;
    WaitForData(main->hwnd(), main->root());
    htmlayout::input::Key(*main->root().document(), 'Q', htmlayout::CONTROL_KEY_PRESSED, 0);
    qvview::Pump();
    // Yields nullptr both when the shortcut opened nothing and when the window found is of another
    // type.
    return dynamic_cast<CBaseWindow*>(FindOpenWindow("HisCallWindow", false));
  }
};

TEST_F(WindowGalleryCallHistory, TheDemoCallsAndAChosenCallFit) {
  CBaseWindow* tab = OpenByCtrlQ();
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  // Fixed dates keep the result independent of the day the test runs.
  SetCtrlText(tab, "#call_date_begin", L"2026-12-01");
  SetCtrlText(tab, "#call_date_end", L"2026-12-31");
  // The second date range is emptied so that it cannot narrow the list further and hide the
  // expected call.
  SetCtrlText(tab, "#last_date_begin", L"");
  SetCtrlText(tab, "#last_date_end", L"");
  htmlayout::input::Click(tab->root().find_first(L"#btn_filter"));
  WaitForData(h, tab->root());
  // The row is looked up only after the filtered list has loaded. The same element is clicked
  // below, once the list alone has been captured.
  const htmlayout::dom::element row = tab->root().find_first(L"#tb_list tr[rec_id='34700']");
  ASSERT_TRUE(row);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "HisCallWindow-list.png").wstring()));
  for (const std::string& b : ViewRules(h, "HisCallWindow-list")) ADD_FAILURE() << b;

  htmlayout::input::Click(row);
  qvview::Pump();
  // Choosing a call loads its details, so the customer's name is read only after this wait.
  WaitForData(h, tab->root());
  EXPECT_EQ(GetCtrlText(tab, "#tb_cusinfo [field='NickName']"), L"call_qian");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "HisCallWindow-call.png").wstring()));
  for (const std::string& b : ViewRules(h, "HisCallWindow-call")) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGalleryCallHistory, TheImportsColumnChoiceAndErrorListFit) {
  CBaseWindow* tab = OpenByCtrlQ();
  ASSERT_NE(tab, nullptr);
  WaitForData(tab->hwnd(), tab->root());
  // The highest ids before the import mark where its own rows begin. If the last call were 40000,
  // the rows above 40000 would be the imported ones, both for the count and for the deletion.
  // IFNULL turns an empty table into 0.
  const std::string lastCall = ServerText("SELECT IFNULL(MAX(RecID), 0) FROM g_callcenter_list");
  const std::string lastNote = ServerText("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");

  // Findings are gathered here and reported last. From the import on, only non-fatal checks are
  // used, so a failed one cannot skip the deletion of the imported rows.
  std::vector<std::string> broken;
  bool fieldsSeen = false;
  // The sheet is the demo sample; its 27 columns are chosen in the real dialog.
  ListImport::SetImportChoices({[&](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
                                  *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/hiscall.csv");
                                  *sheet = 0;
                                  // The column dialog's handler is armed from within the file
                                  // choice, before that choice returns and the import goes on to
                                  // open the dialog.
                                  WhenOpen(
                                      "ImportFieldWindow",
                                      [&](htmlayout::CCoolWindow* f) {
                                        for (const std::string& b : Look(f, "ImportFieldWindow-hiscall")) broken.push_back(b);
                                        htmlayout::input::Click(f->root().find_first(L"#btn_ok"));
                                        qvview::Pump();
                                      },
                                      &fieldsSeen);
                                  return true;
                                },
                                nullptr});
  htmlayout::input::Click(tab->root().find_first(L"#btn_import"));
  qvview::Pump();
  // The choices hold a lambda that refers to local variables of this test, so they are taken back
  // as soon as the import is done.
  ListImport::SetImportChoices({});
  bool listed = false;
  // The error list's name ends in a number the test does not know, so the names from #1 to #1999
  // are tried in turn and the first open window ends the search.
  for (int n = 1; n < 2000 && !listed; ++n) {
    htmlayout::CCoolWindow* e = FindOpenWindow(("ErrorListWindow#" + std::to_string(n)).c_str(), false);
    if (!e) continue;
    listed = true;
    WaitForData(e->hwnd(), e->root());
    for (const std::string& b : Look(e, "ErrorListWindow-hiscall")) broken.push_back(b);
    // The error list is a window apart from the tab, so it is destroyed here and the pump lets
    // that finish before the checks.
    win::DestroyWindow(e->hwnd());
    qvview::Pump();
  }
  EXPECT_TRUE(fieldsSeen);
  EXPECT_TRUE(listed) << "the row without number is listed";
  // Comparing the whole list means that exactly one message appeared; an extra warning would fail
  // as well.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"处理完成！"});
  // Three new calls are expected; the row without a number belongs in the error list and not among
  // them.
  EXPECT_EQ(ServerText("SELECT COUNT(*) FROM g_callcenter_list WHERE RecID > " + lastCall), "3");
  // The other cases of the process read the demo calls as they were.
  ServerText("DELETE FROM g_note_list WHERE RecID > " + lastNote);
  ServerText("DELETE FROM g_callcenter_list WHERE RecID > " + lastCall);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGalleryCallHistory, TheSmsLogOverTheDemoMonthsFits) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_m_sms_log", "SmsSendLogWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  // The two dates and the batch text apply together, so the expected row has to pass all three.
  // Fixed months keep the outcome independent of today's date.
  SetCtrlText(tab, "#date_reg_begin", L"2026-11-01");
  SetCtrlText(tab, "#date_reg_end", L"2026-12-31");
  SetCtrlText(tab, "#edt_batchno", L"DX2026");
  htmlayout::input::Click(tab->root().find_first(L"#btn_filter"));
  WaitForData(h, tab->root());
  // Not fatal on purpose of the flow: if the row is absent, the snapshot is still taken and shows
  // what the list held instead.
  EXPECT_TRUE(tab->root().find_first(L"#tb_smslist tr[rec_id='34709']"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "SmsSendLogWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "SmsSendLogWindow")) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
