// Dialogs a warehouse clerk meets, on the gallery's screen: what only the screen shows of
// them (where they open, what their pictures show, what is left over lists).
#include "window_gallery_fixture.h"

#include "app/common/error_list.h"

namespace qvgallery {
namespace {

bool Inside(const win::RECT& rc, const win::RECT& work) {
  return rc.left >= work.left && rc.top >= work.top && rc.right <= work.right && rc.bottom <= work.bottom;
}

std::string RectText(const win::RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// 售 后 > 新建退换 as a tab, an order number typed and the picker "..." pressed: the picker
// opens inside the screen on that order, and the order double-clicked fills the form.
TEST_F(WindowGallery, TheOrderPickerOfANewReturnOpensOnTheTypedNumberInsideTheScreen) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_sellback #li_m_newsellback")));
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
  const element number = w->root().find_first(L"#edt_tradeno");
  number.set_focus();
  htmlayout::input::TypeText(number, L"QT2026128101");
  qvview::Pump();

  std::string seen, where;
  std::vector<std::string> rules;
  std::wstring searched;
  qvtest::WhenWindowOpens("TradeSelectWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(
                     box->hwnd(),
                     "Array.from(document.querySelectorAll('#trade_list > tr[rec_id]')).map(r => "
                     "r.cells[0].textContent).join(',')",
                     &seen) &&
                 !seen.empty();
        },
        kWait);
    searched = ElementValueText(box->root().find_first(L"#search_text"), L"");
    win::RECT rc{};
    win::GetWindowRect(box->hwnd(), &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (!Inside(rc, work)) where = RectText(rc) + " outside " + RectText(work);
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "TradeSelectWindow-typed.png").wstring()));
    rules = ViewRules(box->hwnd(), "TradeSelectWindow from a new return");
    const element row = box->root().find_first(L"#trade_list > tr[rec_id]");
    if (row) EXPECT_TRUE(htmlayout::input::DoubleClick(row));
    else win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_sel_tradeno")));
  qvview::Pump();
  EXPECT_EQ(seen, "QT2026128101");
  EXPECT_EQ(searched, L"QT2026128101");
  EXPECT_EQ(where, "");
  for (const std::string& b : rules) ADD_FAILURE() << b;
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  EXPECT_GT(w->root().select_all(L"#sellback_backgoods > tr:not(:first-child)").size(), 0u)
      << "the picked order's goods";
  CloseAll();
}

// The delivery-note preview of a demo order: the barcode's number shows whole under its
// bars, and 取消 closes the preview.
TEST_F(WindowGallery, TheDeliveryNotePreviewShowsTheWholeBarcodeAndCancelCloses) {
  // the loader stores print orders and collect numbers: the demo's go back afterwards
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_notes_93");
  ExecuteSql("CREATE TABLE qv_gallery_notes_93 AS SELECT TradeID, PrintOrder, PrintCollectNO FROM "
             "g_trade_tradelist WHERE TradeID=9301");
  std::vector<int> ids{9301};
  PrintRequestRecord request;
  MakePrintRequest(request, &ids, element(), -1);
  std::string barcode, text;
  bool open = false;
  qvtest::WhenWindowOpens("PrintSendBillWindow", [&](htmlayout::CCoolWindow* box) {
    const win::HWND h = box->hwnd();
    WaitForData(h, box->root());
    // the picture as drawn against the picture as made: an image squeezed or cut
    // below its bars loses the number under them
    qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(
                     h,
                     "(() => { const i = document.querySelector('#trade_list img[barcode]');"
                     " if (!i || !i.complete || !i.naturalWidth) return '';"
                     " const r = i.getBoundingClientRect(); let cut = '';"
                     " for (let p = i.parentElement; p; p = p.parentElement) {"
                     "  const s = getComputedStyle(p); if (s.overflow === 'visible' && s.overflowY === 'visible') continue;"
                     "  const b = p.getBoundingClientRect(); if (b.bottom + 0.5 < r.bottom) cut = p.tagName; }"
                     " const k = (r.height / r.width) / (i.naturalHeight / i.naturalWidth);"
                     " return (Math.abs(k - 1) < 0.05 ? 'whole' : 'scaled ' + k.toFixed(2)) + (cut ? ' cut by ' + cut : '');"
                     "})()",
                     &barcode) &&
                 !barcode.empty();
        },
        kWait);
    qvdisplay::RunViewScript(h, "document.querySelector('#trade_list').textContent", &text);
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PrintSendBillWindow-9301.png").wstring()));
    for (const std::string& b : ViewRules(h, "PrintSendBillWindow with a demo order")) ADD_FAILURE() << b;
    open = true;
    EXPECT_TRUE(htmlayout::input::Click(box->root().find_first(L".btn_cancel")));
  }, kWait);
  const int result = RunWindowModalByName("PrintSendBillWindow", nullptr, &request, nullptr);
  ExecuteSql("UPDATE g_trade_tradelist t JOIN qv_gallery_notes_93 k USING(TradeID) SET t.PrintOrder=k.PrintOrder, "
             "t.PrintCollectNO=k.PrintCollectNO");
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_notes_93");
  EXPECT_TRUE(open);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(barcode, "whole");
  EXPECT_NE(text.find("浙江省杭州市西湖区文三路9301号"), std::string::npos) << text;
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

// Fields the view once drew as bare text: the repair form's multi-line 故障描述 has a frame,
// and the return search's 打印预览 check box its box, ticked as the engine has it.
TEST_F(WindowGallery, TheRepairFormsDescriptionIsFramedAndACheckBoxWidgetHasItsBox) {
  const struct {
    const char* window;
    const char* script;
    const char* expected;
  } cases[] = {
      {"RepairNewWindow",
       "(() => { const t = document.querySelector('[field=ErrorDescription]'); if (!t) return 'none';"
       " const s = getComputedStyle(t); return t.tagName + ' ' + s.outlineStyle + ' ' + s.outlineWidth; })()",
       "TEXTAREA solid 1px"},
      {"SellbackSearchWindow",
       "(() => { const c = document.querySelector('#chk_bprint_preview'); if (!c) return 'none';"
       " const b = getComputedStyle(c, '::before'); return b.width + ' ' + b.borderTopStyle + ' ' +"
       " (b.content.includes('\\u2713') || b.content.includes('\u2713') ? 'ticked' : 'empty'); })()",
       "13px solid ticked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, c.window, nullptr, true, nullptr);
    ASSERT_NE(w, nullptr);
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    std::string seen;
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::RunViewScript(h, c.script, &seen) && seen == c.expected; },
                                    kWait))
        << seen;
    CloseAll();
  }
}


// Dates typed whole in three windows a clerk types them in, with the pointer and the keys:
// over the selected text, with dashes or as eight digits, into one field of a pair,
// the other field left as it was. A text that is no date is refused with the message
// and the field keeps its date.
TEST_F(WindowGallery, ADateFieldTakesAWholeTypedDateOrRefusesIt) {
  struct Typed {
    const char* window;
    const wchar_t* field;
    const char* text;
    const wchar_t* stored;  // what the field holds afterwards
    const wchar_t* other;   // the pair's other field, set first and kept
  };
  const Typed cases[] = {
      {"MoneyDayStaWindow", L"#date_begin", "2026-12-05", L"2026-12-05", L"#date_end"},
      {"DistriBalanceWindow", L"#date_begin", "20261101", L"2026-11-01", L"#date_end"},
      {"StockLockDetailWindow", L"#begin_date", "2027-01-05", L"2027-01-05", L"#end_date"},
      {"StockLockDetailWindow", L"#end_date", "20270131", L"2027-01-31", L"#begin_date"},
      {"StockLockDetailWindow", L"#end_date", "2027-02-30", L"2026-12-20", L"#begin_date"},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + qv::WideToUtf8(c.field) + " " + c.text);
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, c.window, nullptr, true, nullptr);
    ASSERT_NE(w, nullptr);
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    const element field = w->root().find_first(c.field), other = w->root().find_first(c.other);
    ASSERT_TRUE(field && other);
    ASSERT_TRUE(htmlayout::input::SetDateValue(field, L"2026-12-20"));
    ASSERT_TRUE(htmlayout::input::SetDateValue(other, L"2026-12-31"));
    qvview::Pump();
    qvdisplay::Flush(true);
    boxes_.boxes.clear();
    ASSERT_TRUE(ClickAt(h, field));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return field.document()->focus() == field; }, kWait));
    ASSERT_TRUE(Xdo({"key", "ctrl+a"}));
    ASSERT_TRUE(Xdo({"type", "--delay", "30", c.text}));
    ASSERT_TRUE(Xdo({"key", "Tab"}));
    const bool refused = std::wstring(c.stored) == L"2026-12-20";
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return refused ? !boxes_.boxes.empty() : ElementValueText(field, L"") == c.stored;
        },
        kWait));
    EXPECT_EQ(boxes_.boxes, refused ? std::vector<std::wstring>{L"输入日期格式有误"} : std::vector<std::wstring>{});
    EXPECT_EQ(ElementValueText(field, L""), c.stored);
    EXPECT_EQ(ElementValueText(other, L""), L"2026-12-31");
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, field, "(e.querySelector('input') || e).value") ==
                                                 qv::WideToUtf8(c.stored); }, kWait))
        << "the field shows " << InView(h, field, "(e.querySelector('input') || e).value");
    CloseAll();
  }
}

// Characters an edit's `filter` does not take go in nowhere as they are typed, in the
// view and in the engine, in windows of three areas; the rest goes in where typed.
TEST_F(WindowGallery, AnEditTakesOnlyTheCharactersItsFilterLetsIn) {
  struct Typed {
    const char* window;
    const wchar_t* field;
    const char* text;
    const wchar_t* stored;
  };
  const Typed cases[] = {
      {"PurchaseOrderWindow", L"input[field=OtherFee]", "12a.5-x", L"12.5"},  // ".0~9"
      {"CrmCustomerDetailWindow", L"#edit_creditamount", "a1b.c2", L"1.2"},   // "0~9."
      {"CrmCustomerDetailWindow", L"[field=Birthday]", "1990-01-31", L"19900131"},
      {"MoneyInOutTransferWindow", L"#edt_money", "x-3b0.2 5", L"-30.25"},  // "-.0~9"
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + qv::WideToUtf8(c.field) + " " + c.text);
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, c.window, nullptr, true, nullptr);
    ASSERT_NE(w, nullptr);
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    const element field = w->root().find_first(c.field);
    ASSERT_TRUE(field && field.get_attribute(L"filter"));
    ASSERT_TRUE(ClickAt(h, field));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return field.document()->focus() == field; }, kWait));
    ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace"}));
    ASSERT_TRUE(Xdo({"type", "--delay", "30", c.text}));
    const std::string want = qv::WideToUtf8(c.stored);
    // each text ends in a character that goes in: once the view shows it, every key was taken
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, field, "e.value") == want &&
                                                 htmlayout::ctl::EditText(field) == c.stored; }, kWait))
        << "the view shows " << InView(h, field, "e.value") << ", the engine holds "
        << qv::WideToUtf8(htmlayout::ctl::EditText(field));
    CloseAll();
  }
}

// 错误列表 of an import with the messages the imports give: each shows whole in its
// cell at the window's own size.
TEST_F(WindowGallery, AnErrorListShowsItsMessagesWhole) {
  CErrorList report(L"导入失败原因列表");
  report.SetHeader(L"商家编码", L"错误信息");
  report.AddRow(L"QV26101-R", L"第12行：商家编码QV26101-R在仓库中不存在，请检查后重新导入");
  report.AddRow(L"", L"第1至2000行未导入（其余各行已导入）：联系电话为空!");
  report.AddRow(L"QV26102", L"数量、单价或折扣不是数字");
  ShowErrorList(report, nullptr);
  htmlayout::CCoolWindow* e = nullptr;
  for (int n = 1; n < 2000 && !e; ++n) e = FindOpenWindow(("ErrorListWindow#" + std::to_string(n)).c_str(), false);
  ASSERT_NE(e, nullptr);
  WaitForData(e->hwnd(), e->root());
  for (const std::string& b : Look(e, "ErrorListWindow-messages")) ADD_FAILURE() << b;
  for (const element& cell : e->root().select_all(L"#list td[field=field_2]"))
    EXPECT_EQ(InView(e->hwnd(), cell, "e.scrollWidth <= e.clientWidth"), "true")
        << qv::WideToUtf8(cell.text()) << ": " << InView(e->hwnd(), cell, "e.clientWidth + ' of ' + e.scrollWidth");
  win::DestroyWindow(e->hwnd());
  qvview::Pump();
  CloseAll();
}

// A dialog the main window's menu opens stands below the menu bar, its frame included,
// so the menus stay in reach while it is up; it fits the screen.
TEST_F(WindowGallery, ADialogOfTheMenuStandsBelowTheMenuBar) {
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const win::RECT bar = ScreenRectOf(main->hwnd(), main->root().find_first(L"#menu_bar"));
  ASSERT_GT(bar.bottom, 0);
  const win::RECT work = win::GetDisplayConfig().workArea;
  struct Item {
    const wchar_t* li;
    const char* name;
  };
  for (const Item& item : {Item{L"#li_m_goodsclass", "GoodsClassWindow"}, Item{L"#li_m_goodsbrand", "GoodsBrandWindow"},
                           Item{L"#li_m_usermodipassword", "UserModiPasswordWindow"}}) {
    SCOPED_TRACE(item.name);
    bool seen = false;
    GdkRectangle frame{};
    WhenOpen(
        item.name,
        [&](htmlayout::CCoolWindow* w) {
          WaitForData(w->hwnd(), w->root());
          (void)ScreenRectOf(w->hwnd(), w->root());  // placed by the window manager
          if (GtkWindow* gw = qvdisplay::gtk::WindowOf(w->hwnd()))
            if (GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw))) gdk_window_get_frame_extents(g, &frame);
        },
        &seen);
    ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(item.li)));
    ASSERT_TRUE(seen);
    EXPECT_GE(frame.y, bar.bottom) << "frame " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height
                                   << ", menu bar ends at " << bar.bottom;
    EXPECT_LE(frame.y + frame.height, work.bottom);
  }
  CloseAll();
}


// The class tree opened as a picker (a class to choose, as the goods editor opens it)
// shows its 保存, inside the window; opened from the menu to manage the classes it has
// none, and no other dialog's button runs past its window either.
TEST_F(WindowGallery, TheClassPickerShowsItsSaveButtonAndTheManagerNone) {
  struct Opening {
    bool picker;
    const char* shown;
  };
  for (const Opening& o : {Opening{true, "true"}, Opening{false, "false"}}) {
    SCOPED_TRACE(o.picker ? "picker" : "manager");
    int classId = 0;
    bool seen = false;
    std::string shown;
    std::vector<std::string> rules;
    WhenOpen(
        "GoodsClassWindow",
        [&](htmlayout::CCoolWindow* w) {
          WaitForData(w->hwnd(), w->root());
          const element save = w->root().find_first(L"#btn_save");
          shown = save ? InView(w->hwnd(), save,
                                "(r => String(r.width > 0 && r.left >= 0 && r.right <= document.documentElement.clientWidth"
                                " && r.bottom <= document.documentElement.clientHeight))(e.getBoundingClientRect())")
                       : "none";
          rules = ViewRules(w->hwnd(), o.picker ? "GoodsClassWindow as a picker" : "GoodsClassWindow");
        },
        &seen);
    RunWindowModalByName("GoodsClassWindow", nullptr, o.picker ? &classId : nullptr, nullptr);
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown, o.shown);
    for (const std::string& b : rules) ADD_FAILURE() << b;
  }
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
