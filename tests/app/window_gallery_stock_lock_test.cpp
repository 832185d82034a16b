// Stock lock strategies and the workstation's settings on the gallery's screen as a new
// user meets them: 设  置 > 策略设置 > 库存锁定策略 opened by clicks with the demo strategies
// and the lines of the checked one, the editor of a demo strategy with its lines and 保存
// in view, and 设  置 > 本地设置's two dialogs; a new strategy with a line picked from the
// goods picker and lines imported from the demo sheet.
#include "window_gallery_fixture.h"

#include "app/registry/open_windows.h"
#include "services/list_import/import_excel.h"

namespace qvgallery {
namespace {

// Opens the stock lock tab by menu clicks and works on its strategies in the modal editor, once
// for a demo strategy and once for a new one. Since a modal window holds up the click that opens
// it, the work inside is registered with WhenOpen before that click and writes to locals of the
// test, which are checked after the click returns. The second test nests this: editor, goods
// picker and the two import dialogs run inside one click on the tab. It also replaces the message
// responder and the import choices for a while and puts them back before the editor closes.
class WindowGalleryStockLock : public WindowGallery {};

TEST_F(WindowGalleryStockLock, TheTabTheEditorAndTheLocalSettingsDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_setting", L"#li_strategy", L"#li_m_stock_lock_setting"}, "StockLockWindow");
  ASSERT_NE(tab, nullptr);
  const element list = tab->root().find_first(L"#setting_list");
  ASSERT_TRUE(list);
  // The attribute's default of 0 makes a list without a total fail here.
  EXPECT_GE(list.get_attribute_int(L"total_count_value", 0), 5);
  const element row = list.find_first(L"tr[rec_id='38502']");
  ASSERT_TRUE(row);
  // Child 1 is the second cell. The click makes 38502 the current row, which fills the detail
  // table and is the strategy that the modify button opens later.
  htmlayout::input::Click(row.child(1));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  // The header row is left out, so one real line is needed to pass.
  EXPECT_GE(tab->root().find_first(L"#stock_lock_detail").select_all(L"tr:not(.header)").size(), 1u);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "StockLockWindow-tab.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "StockLockWindow-tab")) ADD_FAILURE() << b;

  bool seen = false;
  std::vector<std::string> broken;
  std::wstring saveAt;
  std::size_t lines = 0;
  // Registered before the modify button is clicked, because that click returns after the modal
  // editor has closed.
  WhenOpen(
      "StockLockDetailWindow",
      [&](htmlayout::CCoolWindow* w) {
        for (const std::string& b : Look(w, "StockLockDetailWindow-38502")) broken.push_back(b);
        lines = w->root().find_first(L"#stock_lock_detail").select_all(L"tr:not(.header)").size();
        // The script yields a text: a button whose bottom is at 600 in a view 580 high gives
        // "false". A callback that did not run leaves saveAt empty, which fails the same
        // comparison.
        saveAt = qv::Utf8ToWide(InView(w->hwnd(), w->root().find_first(L".btn_save"),
                                       "e.getBoundingClientRect().bottom <= window.innerHeight"));
      },
      &seen);
  htmlayout::input::Click(tab->root().find_first(L"#btn_mdy"));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_GE(lines, 1u);
  EXPECT_EQ(saveAt, L"true");

  for (const auto& [item, name] : {std::pair<const wchar_t*, const char*>{L"#li_m_escaleconfig", "EScaleSettingWindow"},
                                   {L"#li_m_goodspicdirectory", "GoodsPicDirectoryWindow"}}) {
    // A new flag for each dialog, so the first one's opening can't stand in for the second.
    bool opened = false;
    WhenOpen(
        name,
        [&](htmlayout::CCoolWindow* w) {
          for (const std::string& b : Look(w, name)) broken.push_back(std::string(name) + ": " + b);
        },
        &opened);
    // A dialog item runs its window modally: the last click returns once it closes.
    for (const wchar_t* c : {L"#li_setting", L"#li_local_setting", item}) {
      EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(c))) << qv::WideToUtf8(c);
      qvview::Pump();
    }
    EXPECT_TRUE(opened) << name;
  }
  // Findings from inside the dialogs are reported here, once all of them have closed.
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}


// 新建 on the tab: a warehouse chosen, one SKU double-clicked in the real goods picker and
// kept with 确定, then the demo sheet imported through the file dialog. The editor shows
// the picked line beside the imported ones and still keeps the view rules.
TEST_F(WindowGalleryStockLock, ANewStrategyTakesAPickedAndImportedLines) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_setting", L"#li_strategy", L"#li_m_stock_lock_setting"}, "StockLockWindow");
  ASSERT_NE(tab, nullptr);

  // Answers the file dialog with a fixed path and inherits the rest from NotingResponder, whose
  // boxes list is compared at the end.
  struct SheetResponder : NotingResponder {
    std::wstring path;
    bool OnFileDialog(const win::FileDialogRequest&, std::wstring* out) override {
      *out = path;
      return true;
    }
  } sheet;
  sheet.path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/stock_lock.csv");

  // editor and picker are set as the last step of their callbacks and so prove that these ran
  // through; the flags ending in Seen are handed to WhenOpen and tell that the window came up.
  bool editor = false, picker = false, editorSeen = false, pickerSeen = false, fileSeen = false, fieldsSeen = false;
  std::vector<std::string> broken;
  std::size_t afterPick = 0, afterImport = 0;
  bool pickedKept = false;
  std::vector<std::wstring> reports;
  WhenOpen(
      "StockLockDetailWindow",
      [&](htmlayout::CCoolWindow* w) {
        const element lines = w->root().find_first(L"#stock_lock_detail");
        EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"[field='WarehouseID']"), json::value(1)));
        qvview::Pump();
        WhenOpen(
            "GoodsSpecInfoSelectWindow",
            [&](htmlayout::CCoolWindow* p) {
              for (const std::string& b : Look(p, "GoodsSpecInfoSelectWindow-stock-lock")) broken.push_back(b);
              const element first = p->root().find_first(L"#goods_list > tr:not(.header)");
              // Leaves the callback early with picker still false, so the test reports both the
              // empty list and the unfinished pick.
              if (!first) return ADD_FAILURE() << "the picker lists no goods";
              // The row is both ticked and double-clicked, yet the editor must end up with one
              // line for it, as afterPick checks.
              htmlayout::input::Check(first, true);
              htmlayout::input::DoubleClick(first.child(1));
              qvview::Pump();
              htmlayout::input::Click(p->root().find_first(L"#btn_save"));
              qvview::Pump();
              picker = true;
            },
            &pickerSeen);
        htmlayout::input::Click(w->root().find_first(L"#btn_addspec"));
        qvview::Pump();
        afterPick = lines.select_all(L"tr:not(.header)").size();
        // The SpecIDs from before the import are kept, so that the picked line can be found again
        // among the imported ones.
        std::vector<std::wstring> before;
        for (const element& tr : lines.select_all(L"tr:not(.header)")) before.push_back(tr.get_attribute(L"data-SpecID", L""));

        // The two import dialogs open in turn; the second is awaited only once the first
        // has closed, as the run's own steps do.
        ListImport::SetImportChoices({[&](win::HWND owner, const std::wstring& templ, std::wstring* path, int* sheetNo) {
                                        WhenOpen(
                                            "SelectExcelWindow",
                                            [&](htmlayout::CCoolWindow* s) {
                                              for (const std::string& b : Look(s, "SelectExcelWindow-stock-lock"))
                                                broken.push_back(b);
                                              htmlayout::input::Click(s->root().find_first(L"#btn_browse"));
                                              qvview::Pump();
                                              htmlayout::input::Click(s->root().find_first(L"#btn_ok"));
                                              qvview::Pump();
                                            },
                                            &fileSeen);
                                        json::value m = json::value::make_map();
                                        m.set_item("template_path", json::value(templ));
                                        // The map goes both ways: it carries the template path in,
                                        // and the window leaves the chosen file and sheet in it. A
                                        // result other than 1 ends the import as cancelled.
                                        if (RunWindowModalByName("SelectExcelWindow", owner, &m, nullptr) != 1) return false;
                                        *path = m.get_item("excel_path").to_string();
                                        *sheetNo = std::max(0, m.get_item("sheet").get(0));
                                        WhenOpen(
                                            "ImportFieldWindow",
                                            [&](htmlayout::CCoolWindow* f) {
                                              for (const std::string& b : Look(f, "ImportFieldWindow-stock-lock"))
                                                broken.push_back(b);
                                              htmlayout::input::Click(f->root().find_first(L"#btn_ok"));
                                              qvview::Pump();
                                            },
                                            &fieldsSeen);
                                        return true;
                                      },
                                      nullptr});
        // The old responder is kept and set again right after the import, since sheet is a local
        // and must not stay installed beyond this test.
        win::Responder* was = win::SetResponder(&sheet);
        htmlayout::input::Click(w->root().find_first(L"#btn_import"));
        qvview::Pump();
        win::SetResponder(was);
        // The choices hold references to locals of this callback, so they are cleared before it
        // ends.
        ListImport::SetImportChoices({});
        // Error lists carry a running number in their window name, so 1 to 1999 are tried; one
        // that is open is noted and destroyed, and exactly one is expected.
        for (int n = 1; n < 2000; ++n) {
          htmlayout::CCoolWindow* e = FindOpenWindow(("ErrorListWindow#" + std::to_string(n)).c_str(), false);
          if (!e) continue;
          reports.push_back(L"error list");
          win::DestroyWindow(e->hwnd());
          qvview::Pump();
        }
        afterImport = lines.select_all(L"tr:not(.header)").size();
        // With one line before the import, a surviving id means that the picked line itself is
        // still there.
        for (const std::wstring& id : before)
          if (lines.find_first(L"tr[data-SpecID=\"" + id + L"\"]")) pickedKept = true;
        WaitForData(w->hwnd(), w->root());
        for (const std::string& b : Look(w, "StockLockDetailWindow-picked-imported")) broken.push_back(b);
        editor = true;
      },
      &editorSeen);
  // This one click runs the whole nested sequence above and returns when the editor closes.
  htmlayout::input::Click(tab->root().find_first(L"#btn_new"));
  qvview::Pump();
  EXPECT_TRUE(editor);
  EXPECT_TRUE(picker);
  EXPECT_TRUE(fileSeen && fieldsSeen) << "both import dialogs showed";
  EXPECT_EQ(afterPick, 1u) << "the double-clicked SKU is the editor's one line";
  EXPECT_TRUE(pickedKept) << "the picked line stays after the import";
  // With one picked line the editor must hold at least 12 lines after the import.
  EXPECT_GT(afterImport, afterPick + 10) << "the sheet's SKUs join the picked one";
  EXPECT_EQ(reports.size(), 1u) << "the sheet's refused rows are listed";
  EXPECT_EQ(sheet.boxes, std::vector<std::wstring>{L"处理完成！"});
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
