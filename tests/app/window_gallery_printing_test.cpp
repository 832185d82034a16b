// Printing and the designers on the gallery's screen: the print centre's waybill windows,
// the bill and waybill designers, previews, labels through glabels, the print component.
#include "window_gallery_fixture.h"

#include "app/registry/open_windows.h"

#include "services/label_engine/glabels_engine.h"
#include "services/pictures/goods_pictures.h"
#include "services/print_component/printer_manager.h"
#include "support/http_test_server.h"
#include "support/ws_test_peer.h"

namespace qvgallery {
namespace {

// Opened alone it has no orders to show: here as the print centre opens it, with demo
// orders of the demo courier, their waybills composed on its template.
TEST_F(WindowGallery, WaybillPrintWithDemoOrdersKeepsTheRules) {
  // The order ids go in through the params pointer, so the window has its orders from the moment
  // it opens. Both `LogisticID` and `TradeIDs` must match rows of the demo data, or no waybill is
  // composed and the panel count below falls short.
  WaybillPrintParams params;
  params.LogisticID = 12000;
  params.TradeIDs = {12000, 12001, 12002, 12003};
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "TradeExpressWindow", &params, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  // A window can vanish with or without a message box, so the text is looked up only when there is
  // one. The next line needs no such guard: gtest evaluates the streamed part only when the check
  // fails, and that check fails only when `boxes` holds something.
  ASSERT_TRUE(win::IsWindow(h)) << (boxes_.boxes.empty() ? "" : qv::WideToUtf8(boxes_.boxes.front()));
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  // Four ids went in, so at least four `.panel` children must come out. The check is "at least"
  // and not "exactly", so an order that takes more than one panel does not fail it.
  EXPECT_GE(w->root().select_all(L"#panel > .panel").size(), 4u) << "a waybill for each order";
  std::filesystem::create_directories(Folder());
  // The snapshot is retried until it succeeds or `kWait` runs out, because the view may not have
  // drawn yet when the data has arrived.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeExpressWindow-orders.png").wstring()); }, kWait));
  win::RECT rc{};
  win::GetWindowRect(h, &rc);
  const win::RECT work = win::GetDisplayConfig().workArea;
  // Touching the work area's edge is allowed, crossing it is not. With a work area of 0 to 1000, a
  // window ending at 1000 passes and one ending at 1001 fails.
  EXPECT_TRUE(rc.left >= work.left && rc.top >= work.top && rc.right <= work.right && rc.bottom <= work.bottom);
  for (const std::string& b : ViewRules(h, "TradeExpressWindow with orders")) ADD_FAILURE() << b;
  CloseAll();
}

// The designer's demo couriers previewing an order of three 纯棉T恤: every picture on
// the waybill (the paper form beside the program, the number's barcode) loads, and the
// printer box asks for a printer while none is chosen for the company.
TEST_F(WindowGallery, TheDesignersDemoCouriersPreviewWithoutABrokenPictureAndAskForAPrinter) {
  // Both couriers print the same order, so a difference between the two rounds comes from the
  // courier's own layout. `SCOPED_TRACE` adds the id to every failure inside the round, which
  // would otherwise not tell which courier it belongs to.
  for (int logisticId : {12150, 12152}) {
    SCOPED_TRACE(logisticId);
    WaybillPrintParams params;
    params.LogisticID = logisticId;
    params.TradeIDs = {75006};
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "TradeExpressWindow", &params, true, nullptr);
    ASSERT_NE(w, nullptr);
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    const element panel = w->root().find_first(L"#panel");
    // Gives one entry per picture, such as `ok a.png|broken b.png`. A picture that failed to load
    // also reports `complete`, so the natural width has to be above 0 as well before it counts as
    // loaded.
    const std::string probe =
        "[...e.querySelectorAll('img')].map(i => (i.complete && i.naturalWidth > 0 ? 'ok ' : 'broken ') + "
        "(i.getAttribute('src') || '')).join('|')";
    std::string seen;
    qvdisplay::RunUntil(
        [&] {
          // An empty answer counts as not ready, so the wait goes on until the view holds pictures
          // and none of them is broken. `seen` keeps the last answer, and the check after the wait
          // uses it both as its input and as its failure text.
          seen = InView(h, panel, probe);
          return !seen.empty() && seen.find("broken") == std::string::npos;
        },
        kWait);
    EXPECT_EQ(seen.find("broken"), std::string::npos) << seen;
    // no printer remembered for the company: the box asks for one
    const element printer = w->root().find_first(L"#sel_printer_setting");
    // Reads the caption of the selected option from the view and not from the document, so it is
    // the text a user would see. A box without a selected option gives an empty string, which does
    // not match either.
    EXPECT_EQ(InView(h, printer, "e.options[e.selectedIndex] ? e.options[e.selectedIndex].text : ''"), "请选择");
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(
        h, (Folder() / ("TradeExpressWindow-" + std::to_string(logisticId) + ".png")).wstring()));
    CloseAll();
  }
}

// A layout that prints no field of the order: the preview says what 打印 would answer,
// rather than showing a blank waybill.
TEST_F(WindowGallery, AWaybillLayoutThatPrintsNothingSaysSoInItsPreview) {
  // The layout is kept before it is overwritten, because the row is shared with the other cases.
  // The replacement is a well-formed layout of 100 by 150 whose sprite list is empty, so it is the
  // lack of content that is tested and not a parse failure.
  const std::string kept = ServerText("SELECT BillData FROM g_cfg_logisticlist WHERE LogisticID=1");
  ExecuteSql("UPDATE g_cfg_logisticlist SET BillData=? WHERE LogisticID=1",
             {db::SqlValue(std::string(R"({"width":100,"height":150,"sprites":[]})"))});
  WaybillPrintParams params;
  params.LogisticID = 1;
  params.TradeIDs = {13007};
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "TradeExpressWindow", &params, true, nullptr);
  // Put back as soon as the opening call returns and before the assertion, so a window that did
  // not open still leaves the demo layout as it was. This relies on the window reading its layout
  // while it opens: a later read would find the kept one.
  ExecuteSql("UPDATE g_cfg_logisticlist SET BillData=? WHERE LogisticID=1", {db::SqlValue(kept)});
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element panel = w->root().find_first(L"#panel");
  // The text must equal the message exactly after trimming, so a message with a waybill's captions
  // around it does not pass. The wait covers the time the view needs to follow the document.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, panel, "e.innerText.trim()") == "模板没有可打印的内容"; }, kWait))
      << InView(h, panel, "e.innerText");
  EXPECT_EQ(InView(h, panel, "e.querySelectorAll('.panel').length"), "0") << "no blank waybill beside it";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeExpressWindow-nothing.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeExpressWindow with a layout that prints nothing")) ADD_FAILURE() << b;
  CloseAll();
}

// 设  置 > 模板设计: each stock bill designer takes a dragged field and saves it; the
// demo templates are put back afterwards.
TEST_F(WindowGallery, EachStockBillDesignerFromTheMenuTakesADragAndASave) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // One row per designer: the menu item that opens it, its registered window name, the `g_cfg_sys`
  // key its template is stored under, and the palette field to drag. Most rows drag
  // `WarehouseID`-like fields, but each name must exist in that designer's own palette.
  const struct {
    const wchar_t* item;
    const char* designer;
    const char* key;
    const wchar_t* field;
  } designers[] = {
      {L"li_m_stock_stockin_print_design", "StockinPrintTemplate", "print_stockin_data", L"WarehouseID"},
      {L"li_m_stock_stockout_print_design", "StockoutPrintTemplate", "print_stockout_data", L"WarehouseID"},
      {L"li_m_stock_stocktransfer_print_design", "StockTransferPrintTemplate", "print_stocktransfer_data",
       L"OutWarehouseID"},
      {L"li_m_sellback_print_design", "SellbackPrintDesignWindow", "print_sellback_data", L"SellbackNO"},
  };
  // Reads the template text straight from the server, so the comparison is between stored values
  // and not between what the designer shows. A key without a row leaves the result empty.
  auto stored = [](const char* key) {
    std::string out;
    ForEachServerRow(std::string("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='") + key + "'",
                     [&](const soci::row& r) {
                       out = db::CellText(r, 0);
                       return false;
                     });
    return out;
  };
  for (const auto& d : designers) {
    SCOPED_TRACE(d.designer);
    const std::string before = stored(d.key);
    std::vector<std::string> broken;
    bool seen = false;
    // The action is registered before the menu is clicked, since the designer opens during that
    // click or the pump after it and `seen` is read right afterwards. The callback captures this
    // round's locals by reference, so it has to run before the round ends.
    qvtest::WhenWindowOpens(d.designer, [&](htmlayout::CCoolWindow* w) {
      seen = true;
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      broken = ViewRules(h, d.designer);
      const element tool = w->root().find_first(std::wstring(L"#tools [field=") + d.field + L"]");
      // The bill's footer is addressed by position, as the fourth child of the canvas counting
      // from 0. A change in the order of the canvas's sections would send the drop to another
      // section and the footer count below would not rise.
      const element footer = w->root().find_first(L"#panel").child(3);
      htmlayout::Document& doc = *tool.document();
      const htmlayout::Point from = tool.get_location().center(), to = footer.get_location().center();
      // A drag is played as press, a short move of 6 pixels, the move to the target and release.
      // The short move leaves the pressed point while still over the palette field, so the
      // designer sees a drag begin there and not a jump.
      htmlayout::input::MouseDown(doc, from);
      htmlayout::input::MouseMove(doc, {from.x + 6, from.y + 6});
      htmlayout::input::MouseMove(doc, to);
      htmlayout::input::MouseUp(doc, to);
      qvview::Pump();
      std::filesystem::create_directories(Folder());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (std::string(d.designer) + "-dragged.png")).wstring()));
      htmlayout::input::Click(w->root().find_first(L"#btn_save"));
      qvview::Pump();
      // The save may already have closed the designer, hence the test. The close is posted and not
      // sent, so it is handled after this callback has returned and no longer uses the window.
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
    // The submenus are opened from the outside in, each click followed by a pump, because the
    // designer's item lies two levels down and is clicked only after both have had their turn.
    for (const char* path : {"#li_setting", "#li_template_design"}) {
      ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
      qvview::Pump();
    }
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(std::wstring(L"#") + d.item)));
    qvview::Pump();
    EXPECT_TRUE(seen) << "the menu item opened no designer";
    // Rule breaches were collected inside the callback and are reported here, under this round's
    // trace.
    for (const std::string& b : broken) ADD_FAILURE() << b;
    const std::string after = stored(d.key);
    // the footer holds the dragged field once more than before
    auto inFooter = [&](const std::string& text) {
      const json::value footer = ParseBillTemplate(std::string_view(text)).get_item("footer");
      const std::wstring quoted = L"\"" + std::wstring(d.field) + L"\"";
      const std::wstring all = footer.to_string(json::CVT_JSON_LITERAL);
      int n = 0;
      for (size_t at = all.find(quoted); at != std::wstring::npos; at = all.find(quoted, at + 1)) ++n;
      return n;
    };
    // Compares with the count before the drag and not with a fixed number, because a demo template
    // may already print the field in its footer: 1 before has to become 2 after.
    EXPECT_EQ(inFooter(after), inFooter(before) + 1) << after;
    // An `EXPECT` does not leave the test, so this runs even when the count was wrong, and the
    // next round and the other cases find the demo template again. The assertions that could leave
    // the round all come before the designer's save.
    ExecuteSql(std::string("UPDATE g_cfg_sys SET CfgValue=? WHERE CfgKey='") + d.key + "'", {before});
  }
  CloseAll();
}

// The stock-in preview as the search windows open it, with the two demo stock-ins.
TEST_F(WindowGallery, AStockinPreviewShowsTheDemoBills) {
  // The print window takes a request record and not bare ids, so the record is built here from the
  // two bills in the way the caller would hand it over.
  std::vector<int> ids{45001, 45002};
  PrintRequestRecord request;
  MakePrintRequest(request, &ids, element(), -1);
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "StockinPrintWindow", &request, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::string shown;
  // The script returns the count as text, hence the comparison with "2". `shown` holds the last
  // count seen, so after a timeout the failure tells whether 0, 1 or too many bills were listed,
  // along with any message box that appeared.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#trade_list > div').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "bills in the view: " << shown << (boxes_.boxes.empty() ? std::string() : ", box: " + qv::WideToUtf8(boxes_.boxes.front()));
  std::string text;
  // The count alone would pass with the same bill listed twice, so both bill numbers are looked
  // for in the text as well.
  qvdisplay::RunViewScript(h, "document.querySelector('#trade_list').textContent", &text);
  EXPECT_NE(text.find("RK-45001"), std::string::npos) << text;
  EXPECT_NE(text.find("RK-45002"), std::string::npos) << text;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockinPrintWindow-demo.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockinPrintWindow demo")) ADD_FAILURE() << b;
  CloseAll();
}

// Uses the real pointer on the screen and not simulated document input, because text selection is
// done by the view itself and would not happen otherwise. The view is then asked for its
// selection, which has to be empty after the drag.
TEST_F(WindowGallery, DraggingOnADesignersCanvasSelectsNoText) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SendBillDesignWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element panel = w->root().find_first(L"#panel");
  ASSERT_TRUE(panel);
  win::RECT at{};
  // The rectangle is needed in screen coordinates for the pointer, and the canvas may not be laid
  // out yet. The wait therefore asks for a width above 0, not just for a successful call.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, panel, &at) && at.right > at.left; }, kWait));
  // across the canvas's captions, from its empty bottom left corner up to its top right
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at.left + 6), std::to_string(at.bottom - 6)}));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  // A stop at the canvas's centre makes the drag pass over the content in steps. For a canvas from
  // 100 to 500 across, the pointer goes to 106, then 300, then 494.
  ASSERT_TRUE(Xdo({"mousemove", std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2)}));
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at.right - 6), std::to_string(at.top + 6)}));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  // Lets the view work through the pointer events before it is asked for the selection. Asking
  // earlier could find an empty selection only because the drag had not been handled yet.
  qvdisplay::Flush(true);
  // (a text field the program focused may hold its own selected text: that is no drag's)
  std::string selected = "?";
  ASSERT_TRUE(qvdisplay::RunViewScript(h,
                                       "(function(){const a=document.activeElement;"
                                       "if(a&&(a.tagName==='INPUT'||a.tagName==='TEXTAREA'))return '';"
                                       "return String(window.getSelection());})()",
                                       &selected));
  EXPECT_EQ(selected, "");
  win::DestroyWindow(h);
}

// 订  单 > 单据打印, two demo orders of the incrementing company found by address and
// ticked, 填写物流单号: on the real screen the entry window lists them, a typed first
// number and 生成 fill the second, and 保存 stores both with their log lines.
// 单据打印 as a tab of the maximized main window: its toolbar's red hint shows whole, in
// one piece inside the window and clear of the buttons beside it.
TEST_F(WindowGallery, ThePrintCentresHintShowsWholeBesideItsButtons) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The centre is tested as a tab and not as a window of its own, because the toolbar's width, and
  // with it the room for the hint, comes from the main window.
  CBaseWindow* centre = OpenTabWithData(main, L"#li_m_tradeprint", "TradePrintWindow");
  ASSERT_NE(centre, nullptr);
  const win::HWND h = centre->hwnd();
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradePrintWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradePrintWindow in main")) ADD_FAILURE() << b;
  const element hint = centre->root().find_first(L"#toolbar .red");
  ASSERT_TRUE(hint);
  // The script collects complaints and returns them joined, so an empty string means the hint
  // passed and a failure lists each reason. Text wrapped over two lines has two client rectangles.
  // A button counts as overlapping only with more than 1 pixel on both axes: a hint from 100 to
  // 250 beside a button starting at 249 shares 1 pixel and passes, a button starting at 240 does
  // not.
  EXPECT_EQ(InView(h, hint,
                   "(s => { const r = s.getBoundingClientRect(), vw = document.documentElement.clientWidth;"
                   " const bad = [];"
                   " if (r.left < 0 || r.right > vw + 1) bad.push('outside ' + Math.round(r.left) + '-' + Math.round(r.right) + ' of ' + vw);"
                   " if (s.getClientRects().length !== 1) bad.push('in ' + s.getClientRects().length + ' pieces');"
                   " for (const rect of s.getClientRects()) for (const b of document.querySelectorAll('#toolbar button')) {"
                   "   const q = b.getBoundingClientRect();"
                   "   if (Math.min(rect.right, q.right) - Math.max(rect.left, q.left) > 1 &&"
                   "       Math.min(rect.bottom, q.bottom) - Math.max(rect.top, q.top) > 1) bad.push('under ' + b.textContent.trim()); }"
                   " return bad.join('; '); })(e)"),
            "");
  CloseAll();
}

// Drives the whole path through the main window: search, tick, open the entry dialog, generate,
// save. The dialog's part runs in a callback registered before the button is clicked, and its
// findings are kept in locals that are checked once the dialog is gone. The database is checked
// last and then put back.
TEST_F(WindowGallery, WaybillNumbersTypedGeneratedAndSavedFromThePrintCentre) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  const auto one = &ServerText;
  // The highest log id before the test marks where its own rows begin. `IFNULL` gives 0 for an
  // empty log, so the text can be appended to a condition: with 500 as the mark, `RecID>500`
  // selects just the rows written from here on.
  const std::string lastLog = one("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log");
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradeprint")));
  qvview::Pump();
  CBaseWindow* centre = main->ActiveTabWindow();
  ASSERT_NE(centre, nullptr);
  ASSERT_EQ(GetWindowRegistryName(centre), "TradePrintWindow");
  WaitForData(centre->hwnd(), centre->root());
  // Search type 4 looks in the address. It has to be chosen before the search, or the keyword
  // would be compared with whatever the box selects by default.
  EXPECT_TRUE(htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4)));
  const element keyword = centre->root().find_first(L"#t_search_keyword");
  ASSERT_TRUE(keyword);
  keyword.set_focus();
  // The keyword is a shared beginning of the demo addresses, so one search lists both orders and
  // they can be ticked together.
  htmlayout::input::TypeText(keyword, L"文三路1230");
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(centre->hwnd(), centre->root());
  // a click on the first, Ctrl and a click on the second, as a user ticks two rows
  for (const wchar_t* id : {L"12305", L"12306"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    // Only the second click carries Ctrl. A plain click there would start a new selection, and the
    // entry window would get one order in place of two.
    const unsigned keys = std::wstring(id) == L"12306" ? htmlayout::CONTROL_KEY_PRESSED : 0;
    ASSERT_TRUE(htmlayout::input::Click(row, keys)) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  bool entrySeen = false;
  std::vector<std::string> broken;
  std::vector<std::wstring> numbers;
  qvtest::WhenWindowOpens("WritePostIDWindow", [&](htmlayout::CCoolWindow* entry) {
    entrySeen = true;
    const win::HWND h = entry->hwnd();
    WaitForData(h, entry->root());
    const std::vector<element> rows = entry->root().select_all(L"#tradelist > tr[rec_id]");
    // A plain `if` and not an `ASSERT`, which would only leave this callback and skip the close at
    // its end. With a wrong row count `numbers` stays empty, the dialog is still closed, and the
    // comparison after it fails.
    if (rows.size() == 2) {
      const element first = rows[0].find_first(L"[field=PostID]");
      first.set_focus();
      htmlayout::input::TypeText(first, L"QV00012345");
      const element increment = entry->root().find_first(L"#edt_increment");
      increment.set_focus();
      // The step for the numbers after the first. With 1, QV00012345 is followed by QV00012346:
      // the prefix and the leading zeros stay, only the number at the end rises.
      htmlayout::input::SetEditValue(increment, L"1");
      htmlayout::input::Click(entry->root().find_first(L"#btn_generate"));
      qvview::Pump();
      for (const element& r : rows)
        numbers.push_back(ValueToText(r.find_first(L"[field=PostID]").get_value(), L"", false));
    }
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "WritePostIDWindow-generated.png").wstring()));
    for (std::string& b : ViewRules(h, "WritePostIDWindow generated")) broken.push_back(std::move(b));
    htmlayout::input::Click(entry->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  }, kWait);
  // Emptied so that the list printed further down holds only what was said from this click on.
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_fill_postid")));
  qvview::Pump();
  EXPECT_TRUE(entrySeen);
  EXPECT_EQ(numbers, (std::vector<std::wstring>{L"QV00012345", L"QV00012346"}));
  // Messages are only written to the error output here. Whether the save worked is decided by the
  // stored numbers and log rows below.
  for (const std::wstring& b : boxes_.boxes) std::fprintf(stderr, "gallery: print centre said %s\n", qv::WideToUtf8(b).c_str());
  // Ordered by `TradeID`, so the check also proves which order got which number: 12305 the typed
  // one, 12306 the generated one.
  EXPECT_EQ(one("SELECT GROUP_CONCAT(PostID ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN (12305, 12306)"),
            "QV00012345,QV00012346");
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_trade_log WHERE TradeID IN (12305, 12306) AND RecID>" + lastLog), "2");
  // Both orders go back to having no number, and the log loses just the rows above the mark.
  // Another run then starts from the same state.
  ExecuteSql("UPDATE g_trade_tradelist SET PostID='' WHERE TradeID IN (12305, 12306)");
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// 物流单套打 from the print centre for two demo orders of the demo courier: the entry
// window in print mode, 打印 hands the orders to the waybill print, which prints them
// to a PDF printer and marks them printed.
TEST_F(WindowGallery, WaybillNumberEntryInPrintModeHandsOverToAPdfPrint) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto one = &ServerText;
  // Looks at the active window only and returns it if it is registered under `name`, otherwise
  // null. The window object is taken from the handle's user data, which can be empty, so that is
  // tested before the name is asked for.
  const auto active = [](const char* name) -> htmlayout::CCoolWindow* {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  };
  const std::string lastLog = one("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log");
  // A run that stopped halfway can leave the backup table behind, and `CREATE TABLE` would then
  // fail. The whole rows are copied and not just the print mark, because printing may change
  // further columns of an order.
  ExecuteSql("DROP TABLE IF EXISTS qv_gallery_marks_backup");
  ExecuteSql("CREATE TABLE qv_gallery_marks_backup AS SELECT * FROM g_trade_tradelist WHERE TradeID IN (12100, 12101)");
  // Declared before the printer service that writes into it, so it is destroyed after the service.
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  pdf.dpi = 150;
  printers.AddPrinter(pdf);
  // The service is installed before any window opens, so the windows find the PDF printer in their
  // lists. The previous one is kept because `printers` lives only as long as this test.
  win::PrinterService* previous = win::SetPrinterService(&printers);

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradeprint")));
  qvview::Pump();
  CBaseWindow* centre = main->ActiveTabWindow();
  ASSERT_NE(centre, nullptr);
  WaitForData(centre->hwnd(), centre->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4)));
  const element keyword = centre->root().find_first(L"#t_search_keyword");
  keyword.set_focus();
  htmlayout::input::TypeText(keyword, L"文三路1210");
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(centre->hwnd(), centre->root());
  for (const wchar_t* id : {L"12100", L"12101"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    const unsigned keys = std::wstring(id) == L"12101" ? htmlayout::CONTROL_KEY_PRESSED : 0;
    ASSERT_TRUE(htmlayout::input::Click(row, keys));
    qvview::Pump();
  }
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_print_express")));
  qvview::Pump();
  // Assigned inside the wait below, which repeats until the entry window is the active one. The
  // queued GUI tasks are drained on each pass because the window does not have to be open yet when
  // the button's click returns.
  htmlayout::CCoolWindow* entry = nullptr;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        qvview::Pump();
        return (entry = active("WritePostIDWindow")) != nullptr;
      },
      kWait));
  // Reported before the assertion on `entry`: when the print centre refused with a message, that
  // message is the reason why no entry window came.
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "print centre said " << qv::WideToUtf8(b);
  ASSERT_NE(entry, nullptr);
  const win::HWND entryWindow = entry->hwnd();
  WaitForData(entryWindow, entry->root());
  // The same window serves for filling in numbers and for printing. The caption of its save button
  // tells that it was opened in print mode.
  EXPECT_EQ(entry->root().find_first(L"#btn_save").text(), L"打印");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(entryWindow, (Folder() / "WritePostIDWindow-print.png").wstring()));
  for (const std::string& b : ViewRules(entryWindow, "WritePostIDWindow print")) ADD_FAILURE() << b;
  bool printSeen = false;
  // (the hand-over opens the print window from a timer)
  qvtest::WhenWindowOpens("TradeExpressWindow", [&](htmlayout::CCoolWindow* w) {
    // Set at the very start, so it only says that the window came and not that the print is done.
    // The wait after the click therefore also asks that the window is no longer the active one.
    printSeen = true;
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TradeExpressWindow-handed-over.png").wstring()));
    // The printer must be chosen before the print button is clicked, since this test leaves none
    // remembered that it could rely on.
    SetCtrlText(w, L"#sel_printer_setting", L"PDF");
    htmlayout::input::Click(w->root().find_first(L"#btn_print"));
    qvview::Pump();
    // A `ModalResult` of -1 means that the window has no result yet. Only then is a close posted:
    // once the print has set a result, the window is already on its way out.
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(entry->root().find_first(L"#btn_save")));
  qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        qvview::Pump();
        return printSeen && !active("TradeExpressWindow");
      },
      kWait);
  // Put back before the assertions that follow, since they may leave the test and take the local
  // service with them. `printers` itself can still be asked for its jobs.
  win::SetPrinterService(previous);
  EXPECT_TRUE(printSeen);
  // Both orders have to come out in one job. This is an assertion because the next line takes the
  // first job to find its PDF.
  ASSERT_EQ(printers.Jobs().size(), 1u);
  // The trailing `-` makes pdftotext write to its output, so the text of the PDF comes back as a
  // string. Finding the recipient of each order proves that both waybills are on paper, which the
  // job count alone does not.
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(printers.PathOf(printers.Jobs()[0].id)) + " -");
  EXPECT_NE(text.find("林一"), std::string::npos) << text;
  EXPECT_NE(text.find("王二"), std::string::npos) << text;
  EXPECT_EQ(one("SELECT GROUP_CONCAT(bPrintExpress ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN (12100, 12101)"),
            "1,1");
  // The changed rows are deleted before the copies are inserted, so each order is in the table
  // once. The backup table goes last, when nothing depends on it any more.
  ExecuteSql("DELETE FROM g_trade_tradelist WHERE TradeID IN (12100, 12101)");
  ExecuteSql("INSERT INTO g_trade_tradelist SELECT * FROM qv_gallery_marks_backup");
  ExecuteSql("DROP TABLE qv_gallery_marks_backup");
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog);
  CloseAll();
}

// 物流单套打 for a demo buyer, a click back on the main window, then 物流单套打 for another
// order of the same buyer: the buyer's entry window comes back to the front, takes the
// keyboard and lists the order ticked now, not the one it was opened for.
TEST_F(WindowGallery, ASecondWaybillPrintForTheSameBuyerBringsItsEntryBackWithTheNewOrder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Asks GTK whether the window manager has made the window active, which is what decides where
  // typed keys go. A handle without a GTK window counts as not having the keyboard.
  const auto hasKeyboard = [](win::HWND h) {
    GtkWindow* gw = qvdisplay::gtk::WindowOf(h);
    return gw && gtk_window_is_active(gw);
  };
  // Waited for and asserted up front, because every later step compares which window has the
  // keyboard. Without a working window manager those steps would fail for a reason that has
  // nothing to do with the entry window.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return hasKeyboard(main->hwnd()); }, kWait))
      << "the window manager gave the main window no keyboard";
  CBaseWindow* centre = OpenTabWithData(main, L"#li_m_tradeprint", "TradePrintWindow");
  ASSERT_NE(centre, nullptr);
  // one order of the buyer listed by its address and ticked, then 物流单套打 clicked
  const auto printOne = [&](const wchar_t* address, const wchar_t* id) {
    // This lambda returns a bool, and gtest's `ASSERT` macros work only in functions returning
    // void. So it checks with `EXPECT` and reports a missing row or a missed click by returning
    // false, which the callers assert on.
    EXPECT_TRUE(htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4)));
    const element keyword = centre->root().find_first(L"#t_search_keyword");
    keyword.set_focus();
    // Sets the whole value in place of typing it, because on the second call the box still holds
    // the first order's address.
    htmlayout::input::SetEditValue(keyword, address);
    htmlayout::input::Click(centre->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(centre->hwnd(), centre->root());
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    if (!row || !htmlayout::input::Click(row)) return false;
    qvview::Pump();
    return ClickAt(centre->hwnd(), centre->root().find_first(L"#btn_print_express"));
  };
  const auto shownOrders = [](htmlayout::CCoolWindow* e) {
    std::vector<std::wstring> numbers;
    // Reads the order numbers from the document's rows, in list order. The view is compared
    // separately further down, since it can lag behind the document.
    for (const element& r : e->root().select_all(L"#tradelist > tr[rec_id]"))
      numbers.push_back(r.find_first(L"[field='TradeNO']").text());
    return numbers;
  };
  boxes_.boxes.clear();
  ASSERT_TRUE(printOne(L"文三路12300号", L"12300"));
  htmlayout::CCoolWindow* entry = nullptr;
  // Being open is not enough: the entry must also have the keyboard, so that its later loss and
  // return of it mean something.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        entry = FindOpenWindowByName("WritePostIDWindow");
        return entry && hasKeyboard(entry->hwnd());
      },
      kWait))
      << "物流单套打 showed no entry window";
  const win::HWND h = entry->hwnd();
  WaitForData(h, entry->root());
  EXPECT_EQ(shownOrders(entry), std::vector<std::wstring>{L"QVN202612300"});

  // the user goes back to the print centre, clicking beside the entry: the entry falls
  // behind the main window
  const win::RECT page = ScreenRectOf(centre->hwnd(), centre->root());
  win::RECT over{};
  win::GetWindowRect(h, &over);
  ASSERT_GT(over.left - page.left, 20) << "the entry covers the print centre's left edge";
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((page.left + over.left) / 2),
                   std::to_string((page.top + page.bottom) / 2), "click", "1"}));
  // Both halves are needed. The second print means something only if the entry has really lost the
  // keyboard before it is asked for again.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return hasKeyboard(main->hwnd()) && !hasKeyboard(h); }, kWait));
  ASSERT_TRUE(printOne(L"文三路12301号", L"12301"));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return hasKeyboard(h);
      },
      kWait))
      << "the buyer's entry window did not come back to the front";
  // The same window object as before: the entry was reused and not opened a second time. The order
  // listed must nevertheless be the new one alone, without 12300 left from the first round.
  EXPECT_EQ(FindOpenWindowByName("WritePostIDWindow"), entry);
  EXPECT_EQ(shownOrders(entry), std::vector<std::wstring>{L"QVN202612301"});
  const element first = entry->root().find_first(L"#tradelist > tr[rec_id] [field='TradeNO']");
  // The document already holds the new number; this waits until the view draws it too, since a
  // returning window could still show its old content.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, first, "e.textContent") == "QVN202612301"; }, kWait))
      << "the entry shows " << InView(h, first, "e.textContent");
  EXPECT_EQ(GetCtrlText(entry, L"#total_count", L""), L"1");
  // on top: its 取消 under the pointer is the entry's own
  ASSERT_TRUE(ClickAt(h, entry->root().find_first(L".btn_cancel")));
  // The window disappears only if the click arrived at its own button. If another window lay above
  // it, the click would go there and the entry would stay open.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !win::IsWindow(h); }, kWait)) << "a click on 取消 did not reach the entry";
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "said " << qv::WideToUtf8(b);
  CloseAll();
}

// The waybill designer as the logistics settings open it: the demo company's layout over
// its paper form, palette, goods-field list and buttons in view at this screen size; a
// field dragged onto the form is saved and there when the designer opens again.
TEST_F(WindowGallery, TheWaybillDesignerShowsTheDemoCompanysLayoutWithinTheRules) {
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  std::size_t sprites = 0, dropped = 0;
  std::wstring title;
  // Registered now, run when the modal call below opens the window. Counts, title and breaches are
  // recorded into locals and checked at the end, after both openings and after the demo layout has
  // been put back.
  qvtest::WhenWindowOpens("listdesign", [&](htmlayout::CCoolWindow* w) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    // Taken here because the window is gone once the modal call has returned.
    title = win::GetWindowTextW(h);
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "listdesign-12150.png").wstring()));
    for (std::string& b : ViewRules(h, "listdesign 12150")) broken.push_back(std::move(b));
    // Only direct children of the canvas are counted. The palette's entries carry the same class,
    // and the selectors for them start at `#tools`.
    sprites = w->root().select_all(L"#panel > .sprite").size();
    // the goods-field list opens under its palette group and stays inside the window
    const element goods = w->root().find_first(L"#tools .sprite > p[field=GoodsInfo]").parent();
    htmlayout::input::Click(goods);
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "listdesign-goods-fields.png").wstring()));
    nlohmann::json stats;
    for (std::string& b : ViewRules(h, "listdesign goods fields", &stats)) broken.push_back(std::move(b));
    // A content height above the visible height means that the page would have to scroll: 900 in a
    // view of 768 is a breach. Values that are missing count as 0 and report nothing.
    if (stats.value("scrollH", 0) > stats.value("vh", 0)) broken.push_back("the goods-field list reaches below the window");
    htmlayout::input::Click(goods);
    // a field dragged from the palette onto the form, then saved
    const element tel = w->root().find_first(L"#tools .sprite > p[field=Tel]").parent();
    const htmlayout::Rect form = w->root().find_first(L"#panel").get_location();
    htmlayout::Document& doc = *w->root().document();
    const htmlayout::Point from = tel.get_location().center();
    htmlayout::input::MouseDown(doc, from);
    htmlayout::input::MouseMove(doc, {from.x + 8, from.y + 8});
    // The drop point is given from the form's corner and not from the window's. With the form at
    // 200, 80 the field is released at 500, 280, so the palette's width does not matter.
    htmlayout::input::MouseMove(doc, {form.left + 300, form.top + 200});
    htmlayout::input::MouseUp(doc, {form.left + 300, form.top + 200});
    qvview::Pump();
    // Counted before the save, so a failed drop can be told from a failed save: the first shows
    // here, the second only when the designer is opened again.
    dropped = w->root().select_all(L"#panel > .sprite").size();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  }, kWait);
  // Read before the modal call below, while the registered action has not run yet. Read any later,
  // it would already contain the dragged field and the restore would keep it.
  std::string demo;
  ForEachServerRow("SELECT BillData FROM g_cfg_logisticlist WHERE LogisticID=12150", [&](const soci::row& r) {
    demo = db::CellText(r, 0);
    return false;
  });
  json::value m = json::value::make_map();
  m.set_item("logistic_id", json::value(12150));
  m.set_item("bill_style", json::value(L"qv_demo_waybill.png"));
  m.set_item("is_default", json::value(1));
  // Blocks until the designer is closed, with the registered action running in the meantime. The
  // return value is the window's result, and 1 is expected after a save.
  const int saved = RunWindowModalByName("listdesign", nullptr, &m, nullptr);
  // opened again, the dropped field is there
  std::size_t reopened = 0;
  qvtest::WhenWindowOpens("listdesign", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    reopened = w->root().select_all(L"#panel > .sprite").size();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  // Built anew because the first map was handed over by its address. The second opening starts
  // from the same three values whatever became of the first map.
  json::value again = json::value::make_map();
  again.set_item("logistic_id", json::value(12150));
  again.set_item("bill_style", json::value(L"qv_demo_waybill.png"));
  again.set_item("is_default", json::value(1));
  RunWindowModalByName("listdesign", nullptr, &again, nullptr);
  // the other cases see the demo layout as it was
  if (!demo.empty())
    ExecuteSql("UPDATE g_cfg_logisticlist SET BillData=:BillData WHERE LogisticID=12150", {db::SqlValue(demo)});
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // The numbers belong together: 9 fields in the demo layout, 10 after the drop, and 10 again on
  // reopening, which shows that the save stored the added field and lost none.
  EXPECT_EQ(sprites, 9u);
  EXPECT_EQ(title, L"单据设计-雀洛演示快递");
  EXPECT_EQ(dropped, 10u);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(reopened, 10u);
  CloseAll();
}

// 货品条码 from the goods menu with its editor saving a change, and 条码设计 from the
// template menu: the template list and the designer taking a drop, a bold and a save.
TEST_F(WindowGallery, GoodsBarcodesAndTheLabelDesignerFromTheirMenus) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsbarcode")));
  qvview::Pump();
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_TRUE(list && GetWindowRegistryName(list) == "GoodsBarCodeWindow");
  const win::HWND hl = list->hwnd();
  WaitForData(hl, list->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hl, (Folder() / "GoodsBarCodeWindow.png").wstring()));
  for (const std::string& b : ViewRules(hl, "GoodsBarCodeWindow")) ADD_FAILURE() << b;

  // The active dialog registered under `name`: its rules, a snapshot and the act.
  const auto inDialog = [&](const char* name, std::function<void(htmlayout::CCoolWindow*)> act, bool* opened) {
    // The callback runs after `inDialog` has returned, so it holds copies of the parameters.
    // `opened` is a pointer for the same reason: the copy still leads to the caller's flag.
    qvtest::WhenWindowOpens(name, [=](htmlayout::CCoolWindow* box) {
      *opened = true;
      WaitForData(box->hwnd(), box->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / (std::string(name) + ".png")).wstring()));
      for (const std::string& b : ViewRules(box->hwnd(), name)) ADD_FAILURE() << b;
      if (act) act(box);
      if (win::IsWindow(box->hwnd()) && box->ModalResult == -1) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
  };
  bool editorOpened = false;
  inDialog("GoodsBarCodeNewWindow", [](htmlayout::CCoolWindow* d) {
    const htmlayout::dom::element code = d->root().find_first(L"#spec_detail [field=BarCode]");
    // The row already has a barcode, so the field is emptied first. Otherwise the typed digits
    // would join the old ones.
    SetCtrlText(d, "#spec_detail [field=BarCode]", L"");
    htmlayout::input::TypeText(code, L"6921301000127");
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  }, &editorOpened);
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#goods_list tr[rec_id=\"21303\"]")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_chg_goods")));
  qvview::Pump();
  EXPECT_TRUE(editorOpened);
  std::string changed;
  // The lambda's comma expression stores the cell first and then returns false. If the row is
  // missing, `changed` stays empty and the comparison fails.
  ForEachServerRow("SELECT Barcode FROM g_goods_barcode WHERE RecID=21303",
                   [&](const soci::row& r) { return changed = db::CellText(r, 0), false; });
  EXPECT_EQ(changed, "6921301000127");
  // Writes the demo barcode back as a fixed value and removes the edit log of the goods, so the
  // saved change leaves no trace for the other cases.
  ExecuteSql("UPDATE g_goods_barcode SET Barcode='6921301000035' WHERE RecID=21303");
  ExecuteSql("DELETE FROM g_goods_editlog WHERE GoodsID=21301");

  // The stored template is kept before the designer is opened, to be written back at the end.
  std::string before;
  ForEachServerRow("SELECT Data FROM g_cfg_barcode_template WHERE RecID=21301",
                   [&](const soci::row& r) { return before = db::CellText(r, 0), false; });
  bool listOpened = false, designerOpened = false;
  boxes_.boxes.clear();
  // One answer for the one box expected, the message after the save. The check further down
  // compares the whole list, so an extra question or an error would show up.
  boxes_.answers = {win::IDOK};
  // The two dialogs are nested. The designer opens from the template window, so its action is
  // registered from inside the template window's, right before the button that opens it is
  // clicked.
  inDialog("BarcodeTemplateWindow", [&](htmlayout::CCoolWindow* t) {
    htmlayout::input::Click(t->root().find_first(L"#displaylist tr[rec_id=\"21301\"]"));
    qvview::Pump();
    inDialog("BarcodeDesignWindow", [](htmlayout::CCoolWindow* d) {
      const htmlayout::dom::element panel = d->root().find_first(L"#panel");
      const htmlayout::dom::element tool = d->root().find_first(L"#tools .sprite[desc=\"价格\"]");
      htmlayout::Document& doc = *tool.document();
      // Border box in document coordinates, the system in which the mouse events are given. The
      // target lies 150 to the right and 110 below the canvas's corner.
      const htmlayout::Rect canvas = panel.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
      const htmlayout::Point from = tool.get_location().center(), to{canvas.left + 150, canvas.top + 110};
      htmlayout::input::MouseDown(doc, from);
      htmlayout::input::MouseMove(doc, {from.x + 6, from.y + 6});
      htmlayout::input::MouseMove(doc, to);
      htmlayout::input::MouseUp(doc, to);
      qvview::Pump();
      // Clicked right after the drop with nothing else selected in between, so it applies to the
      // field that has just been dropped. The order matters: before the drop there would be no new
      // field to make bold.
      htmlayout::input::Click(d->root().find_first(L"#btn_bold"));
      qvview::Pump();
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "BarcodeDesignWindow-dragged.png").wstring()));
      htmlayout::input::Click(d->root().find_first(L"#btn_save"));
      qvview::Pump();
    }, &designerOpened);
    htmlayout::input::Click(t->root().find_first(L"#btn_chg_temp"));
    qvview::Pump();
  }, &listOpened);
  for (const char* path : {"#li_setting", "#li_template_design"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_m_barcode_design")));
  qvview::Pump();
  EXPECT_TRUE(listOpened);
  EXPECT_TRUE(designerOpened);
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"保存成功"}));
  std::string after;
  ForEachServerRow("SELECT Data FROM g_cfg_barcode_template WHERE RecID=21301",
                   [&](const soci::row& r) { return after = db::CellText(r, 0), false; });
  // Both are looked for in the stored text, read back from the server, so the drop and the bold
  // must have survived the save and not merely be shown in the designer.
  EXPECT_NE(after.find("\"field\":\"Price\""), std::string::npos) << after;
  EXPECT_NE(after.find("\"bold\":true"), std::string::npos) << after;
  ExecuteSql("UPDATE g_cfg_barcode_template SET Data=? WHERE RecID=21301", {before});
  CloseAll();
}

// Opens the SN code and the barcode print tabs in one main window and fills each list through its
// search dialog. Nothing is printed and nothing is written to the server, so there is nothing to
// restore. Breaches from tabs and dialogs are gathered in `broken` and reported together at the
// end.
TEST_F(WindowGallery, TheLabelWindowsFromTheGoodsMenuWithTheirDialogs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  // The common inspection of a tab or a dialog: it waits for the data, checks the size against the
  // work area, takes a snapshot under `name` and collects the rule breaches. Called again with
  // another name after a list was filled, it checks the same window in its new state.
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back(name + " larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  // Returns null when the active tab is not the expected one, leaving the assertion to the caller,
  // because a lambda with a return value cannot use `ASSERT`.
  const auto openTab = [&](const wchar_t* item, const char* name) -> CBaseWindow* {
    htmlayout::input::Click(main->root().find_first(L"#li_goods"));
    qvview::Pump();
    htmlayout::input::Click(main->root().find_first(item));
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    if (!tab || GetWindowRegistryName(tab) != name) return nullptr;
    WaitForData(tab->hwnd(), tab->root());
    look(tab, std::string(name) + "-in-main");
    return tab;
  };
  const auto inDialog = [&](const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act) {
    // `name` and `act` are copied because they are parameters of `inDialog` and are gone when the
    // callback runs. The rest is captured by reference and belongs to the test, which lives on.
    qvtest::WhenWindowOpens(name, [&, name, act](htmlayout::CCoolWindow* d) {
      look(d, name);
      act(d);
      if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
  };

  CBaseWindow* sn = openTab(L"#li_goods #li_m_goodssncodeprint", "SNcodePrintWindow");
  ASSERT_NE(sn, nullptr);
  inDialog("SNcodePrintFindWindow", [&](htmlayout::CCoolWindow* d) {
    // A missing demo row is noted and not asserted, so the dialog is still closed and the message
    // names the real cause in place of an empty list later.
    if (!d->root().find_first(L"#order_list > tr[rec_id='21401']")) broken.push_back("demo code 21401 not found");
    htmlayout::input::Click(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    htmlayout::input::DoubleClick(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  ASSERT_TRUE(htmlayout::input::Click(sn->root().find_first(L"#btn_add_spec")));
  qvview::Pump();
  // The picked code must arrive in the tab's own list under the same record id it had in the
  // dialog.
  EXPECT_TRUE(sn->root().find_first(L"#goods_list > tr[rec_id='21401']")) << "the picked code is listed";
  look(sn, "SNcodePrintWindow-with-a-code");

  CBaseWindow* barcodes = openTab(L"#li_goods #li_m_barcode_print", "BarcodePrintWindow");
  ASSERT_NE(barcodes, nullptr);
  inDialog("BarcodePrintFromOrderWindow", [&](htmlayout::CCoolWindow* d) {
    htmlayout::input::TypeText(d->root().find_first(L"#edt_keyword"), L"QVCG21401");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    // Two waits with different purposes: this one is for the orders found, the next one, after the
    // click on an order, is for that order's lines.
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::Click(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    look(d, "BarcodePrintFromOrderWindow-with-lines");
    htmlayout::input::Click(d->root().find_first(L".btn_save"));
    qvview::Pump();
  });
  // The button only offers the sources; the dialog opens from the entry chosen after it. Its
  // action is registered before both clicks.
  htmlayout::input::Click(barcodes->root().find_first(L"#btn_from_order"));
  qvview::Pump();
  htmlayout::input::Click(barcodes->root().find_first(L"[fromorder='1']"));
  qvview::Pump();
  EXPECT_EQ(barcodes->root().select_all(L"#goods_list > tr:not(.header)").size(), 3u) << "three barcode rows";
  look(barcodes, "BarcodePrintWindow-with-lines");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// A new user's first SN label on the real label backend: the demo label folder's format
// is offered, a code picked in the search dialog prints through glabels on the PDF
// printer, and the code is marked printed with its log row.
TEST_F(WindowGallery, AnSnLabelPrintsThroughGlabelsAndMarksItsCode) {
  // Checked before anything is changed, so a skipped run leaves no settings, services or rows
  // behind to undo.
  if (access("/usr/bin/glabels-3-batch", X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string folder = (qvtest::DataDir() / ".." / ".." / "server" / "demo-labels").string();
  {
    // SOCI binds `use` values by reference, so both need a named variable that lives until the
    // statement has run. `replace into` overwrites a folder that is already set.
    std::string k = kLabelFolderKey, v = folder;
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  }
  qvtest::TempDir pdfs;
  win::PdfFolderPrinterService printers(pdfs.path().string());
  printers.AddPrinter({L"PDF"});
  // Both backends are exchanged before the tab is opened, because its printer and format lists are
  // checked as soon as it has loaded.
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  LabelEngineConnector previousLabels = SetLabelEngineConnector(GlabelsConnector());
  const auto undo = [] {
    ExecuteSql("DELETE FROM g_goods_snlog WHERE SNID=21405");
    ExecuteSql("UPDATE g_goods_sncode SET bPrint=0 WHERE SNID=21405");
  };
  // Also run at the start: a log row left by a run that stopped early would raise the count
  // checked at the end from 1 to 2.
  undo();

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  htmlayout::input::Click(main->root().find_first(L"#li_goods"));
  qvview::Pump();
  htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodssncodeprint"));
  qvview::Pump();
  CBaseWindow* sn = main->ActiveTabWindow();
  ASSERT_TRUE(sn && GetWindowRegistryName(sn) == "SNcodePrintWindow");
  WaitForData(sn->hwnd(), sn->root());
  const std::vector<element> formats = sn->root().select_all(L"#print_template option");
  ASSERT_FALSE(formats.empty()) << "the demo label folder is not listed";
  EXPECT_EQ(formats[0].text(), L"货品标签");
  // With a single printer installed, the tab must have chosen it by itself; nothing in this test
  // selects one.
  EXPECT_EQ(GetCtrlText(sn, "#printer_list"), L"PDF");

  std::vector<std::string> broken;
  qvtest::WhenWindowOpens("SNcodePrintFindWindow", [&](htmlayout::CCoolWindow* d) {
    WaitForData(d->hwnd(), d->root());
    const element row = d->root().find_first(L"#order_list > tr[rec_id='21405']");
    if (!row) broken.push_back("demo code 21405 not found");
    htmlayout::input::Click(row);
    qvview::Pump();
    htmlayout::input::DoubleClick(row);
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(sn->root().find_first(L"#btn_add_spec")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  ASSERT_TRUE(sn->root().find_first(L"#goods_list > tr[rec_id='21405']"));

  boxes_.boxes.clear();
  // The answers are given in the order of the boxes: yes to the question whether to print, then OK
  // to the closing message. The comparison after the click checks both texts and their order.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(sn->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定打印SN码？", L"处理完成！"}));
  EXPECT_EQ(printers.Jobs().size(), 1u);
  std::string state;
  // Gives the print mark and the number of log rows in one text. The log text is tested in the
  // join and not in `WHERE`, so a code without a log row still yields a result: "1:0" for one
  // marked but not logged, where `WHERE` would drop the row altogether.
  ForEachServerRow("SELECT CONCAT(s.bPrint, ':', COUNT(l.SNID)) FROM g_goods_sncode s LEFT JOIN g_goods_snlog l "
                   "ON l.SNID=s.SNID AND l.LogDetail='打印SN码' WHERE s.SNID=21405 GROUP BY s.bPrint",
                   [&](const soci::row& r) { return state = db::CellText(r, 0), false; });
  EXPECT_EQ(state, "1:1") << "printed, with one log row";

  undo();
  LocalConfigSession() << "delete from config where key='label_format_folder'";
  SetLabelEngineConnector(std::move(previousLabels));
  win::SetPrinterService(previousPrinters);
  CloseAll();
}

// A new user's first barcode labels on the real label backend: the demo label folder's
// format is offered, a purchase order's lines fill the list, one count applied to all and
// one line emptied, and each remaining line prints as one job of that many copies through
// glabels on the PDF printer, which is kept for the next time.
TEST_F(WindowGallery, BarcodeLabelsPrintThroughGlabelsAsRunsOfCopies) {
  if (access("/usr/bin/glabels-3-batch", X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string folder = (qvtest::DataDir() / ".." / ".." / "server" / "demo-labels").string();
  {
    std::string k = kLabelFolderKey, v = folder;
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
    // The remembered printer is removed, so the value read at the end can only come from this run.
    LocalConfigSession() << "delete from config where key='goods_BarcodePrinter'";
  }
  qvtest::TempDir pdfs;
  win::PdfFolderPrinterService printers(pdfs.path().string());
  // A second printer stands first in the list, so the choice of PDF below makes a difference and
  // the printer name of each job shows that it was followed.
  printers.AddPrinter({L"办公打印机"});
  printers.AddPrinter({L"PDF"});
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  LabelEngineConnector previousLabels = SetLabelEngineConnector(GlabelsConnector());

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  htmlayout::input::Click(main->root().find_first(L"#li_goods"));
  qvview::Pump();
  htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_barcode_print"));
  qvview::Pump();
  CBaseWindow* barcodes = main->ActiveTabWindow();
  ASSERT_TRUE(barcodes && GetWindowRegistryName(barcodes) == "BarcodePrintWindow");
  WaitForData(barcodes->hwnd(), barcodes->root());
  const std::vector<element> formats = barcodes->root().select_all(L"#print_template option");
  ASSERT_FALSE(formats.empty()) << "the demo label folder is not listed";
  EXPECT_EQ(formats[0].text(), L"货品标签");
  ASSERT_TRUE(htmlayout::input::ChooseOption(barcodes->root().find_first(L"#printer_list"), json::value(L"PDF")));
  qvview::Pump();
  ASSERT_EQ(GetCtrlText(barcodes, "#printer_list"), L"PDF");

  std::vector<std::string> broken;
  qvtest::WhenWindowOpens("BarcodePrintFromOrderWindow", [&](htmlayout::CCoolWindow* d) {
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::TypeText(d->root().find_first(L"#edt_keyword"), L"QVCG21401");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::Click(d->root().find_first(L"#order_list > tr[rec_id='21401']"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::Click(d->root().find_first(L".btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  htmlayout::input::Click(barcodes->root().find_first(L"#btn_from_order"));
  qvview::Pump();
  htmlayout::input::Click(barcodes->root().find_first(L"[fromorder='1']"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  const std::vector<element> lines = barcodes->root().select_all(L"#goods_list > tr:not(.header)");
  ASSERT_EQ(lines.size(), 3u) << "the order's three barcode rows";

  // The count is typed once and applied to every line. Lines that should differ have to be changed
  // after this step, as the next one is.
  htmlayout::input::TypeText(barcodes->root().find_first(L"#print_num"), L"3");
  ASSERT_TRUE(htmlayout::input::Click(barcodes->root().find_first(L"#btn_apply")));
  qvview::Pump();
  // An empty count takes the third line out of the run. With 3 on each of the other two lines, two
  // jobs of 3 copies are expected, 6 labels in all.
  lines[2].find_first(L"[field='PrintCount']").set_value(json::value(L""));
  boxes_.boxes.clear();
  // Only the question before printing is expected. A closing message or an error would make the
  // list longer and fail the comparison.
  boxes_.answers = {win::IDYES};
  ASSERT_TRUE(htmlayout::input::Click(barcodes->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定打印条码？"}));
  ASSERT_EQ(printers.Jobs().size(), 2u) << "one job per line with a count";
  for (const auto& job : printers.Jobs()) {
    EXPECT_EQ(job.printer, L"PDF");
    // The copies are a setting of the job and not separate jobs, so the count applied to the line
    // must appear here.
    EXPECT_EQ(job.settings.copies, 3);
    EXPECT_TRUE(job.ended);
    // A job that ended can still have produced nothing, so the PDF named after the job's id must
    // exist and hold data.
    EXPECT_GT(std::filesystem::file_size(pdfs.path() / ("job-" + std::to_string(job.id) + ".pdf")), 0u);
  }
  std::string saved;
  // With an indicator, SOCI reports a null value here in place of throwing. `saved` then stays
  // empty and the comparison fails in the ordinary way.
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='goods_BarcodePrinter'", soci::into(saved, ind);
  EXPECT_EQ(saved, "PDF") << "the printer is kept after the run";

  LocalConfigSession() << "delete from config where key in ('label_format_folder','goods_BarcodePrinter')";
  // The connector and the printer service go back before the local `printers` is destroyed, so no
  // later window is left with a pointer to it.
  SetLabelEngineConnector(std::move(previousLabels));
  win::SetPrinterService(previousPrinters);
  CloseAll();
}

// 菜鸟打印 from the print centre for three demo orders of the Cainiao e-waybill
// company, with a stand-in print component on its port: the component print window
// lists them with the company's template, its preview shows the picture the component
// answers, and 直接打印 marks them printed with the component's task id.
TEST_F(WindowGallery, TheComponentPrintWindowFromThePrintCentreListsTheTickedOrders) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  qvtest::HttpTestServer pictures;
  // a waybill-sized picture, 760 pixels wide, as the component renders one
  pictures.Serve("bill.png",
                 qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/images/express/qv_demo_waybill.png"));
  const std::string picture = pictures.Url("/file/bill.png");
  qvtest::WsTestPeer component;
  // The script gets each frame sent to the component and returns the frames to answer with. The
  // picture's address is captured by copy, since the script is kept by the peer and called later.
  component.SetScript([picture](const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    json::value r = json::value::make_map();
    // The request and task ids are echoed from the frame, so the answer can be matched to its
    // request. The reply is the same for a preview and for a print: success plus one picture.
    r.set_item("requestID", task.get_item("requestID"));
    r.set_item("taskID", task.get_item("task").get_item("taskID"));
    r.set_item("status", json::value("success"));
    json::value images = json::value::make_array();
    images.append(json::value(picture));
    r.set_item("previewImage", images);
    return std::vector<std::string>{r.to_utf8(json::CVT_JSON_LITERAL)};
  });
  // The preview shows a web picture from the picture folder's download cache: the case
  // gets a folder of its own, and the next cases the default one again.
  qvtest::TempDir pictureFolder;
  // A destructor puts the folder back on every way out of the test, including a failed assertion.
  // It is declared after the temporary folder and so runs before that is destroyed. The key is
  // deleted first, because the second call is to set the folder up without it.
  struct DefaultPictureFolder {
    ~DefaultPictureFolder() {
      LocalConfigSession() << "delete from config where key='setting_goodspic_directory'";
      InitGoodsPictureFolder();
    }
  } restorePictureFolder;
  const std::string pictureDir = pictureFolder.path().string();
  // The setting is written before the folder is initialised, which then picks it up. The assertion
  // after that proves it took effect; the folder comes back with a slash at its end, so `/tmp/a`
  // is expected as `/tmp/a/`.
  LocalConfigSession() << "insert or replace into config(key, value) values('setting_goodspic_directory', ?)",
      soci::use(pictureDir);
  InitPictureSupport();
  InitGoodsPictureFolder();
  ASSERT_EQ(qv::WideToUtf8(GetGoodsPictureFolder()), pictureDir + "/");
  PrinterManager::ResetForTest();
  PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, component.port());
  win::FakePrinterService printers;
  printers.AddPrinter({L"演示热敏打印机"});
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  std::string lastLog;
  ForEachServerRow("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log",
                   [&](const soci::row& r) { return lastLog = db::CellText(r, 0), false; });
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradeprint")));
  qvview::Pump();
  CBaseWindow* centre = main->ActiveTabWindow();
  ASSERT_NE(centre, nullptr);
  ASSERT_EQ(GetWindowRegistryName(centre), "TradePrintWindow");
  WaitForData(centre->hwnd(), centre->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4)));
  const element keyword = centre->root().find_first(L"#t_search_keyword");
  ASSERT_TRUE(keyword);
  keyword.set_focus();
  htmlayout::input::TypeText(keyword, L"组件路1225");
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(centre->hwnd(), centre->root());
  for (const wchar_t* id : {L"12251", L"12252", L"12253"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    // The first click is plain and starts the selection, the other two hold Ctrl and add to it, so
    // all three orders are ticked.
    const unsigned keys = std::wstring(id) == L"12251" ? 0 : htmlayout::CONTROL_KEY_PRESSED;
    ASSERT_TRUE(htmlayout::input::Click(row, keys)) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_cn_print_express")));
  qvview::Pump();
  htmlayout::CCoolWindow* w = FindOpenWindow("菜鸟打印", false);
  ASSERT_NE(w, nullptr) << (boxes_.boxes.empty() ? std::string() : qv::WideToUtf8(boxes_.boxes.front()));
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_EQ(w->root().select_all(L"#tradelist > tr[rec_id]").size(), 3u);
  EXPECT_TRUE(w->root().find_first(L"#sel_template popup option[value=\"12251\"]")) << "the company's template";
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::SaveWindowSnapshot(h, (Folder() / "CaiNiaoPrintWindow.png").wstring()); }, kWait));
  std::vector<std::string> broken = ViewRules(h, "CaiNiaoPrintWindow");

  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_print_preview")));
  qvview::Pump();
  htmlayout::CCoolWindow* preview = FindOpenWindow("菜鸟打印预览", false);
  ASSERT_NE(preview, nullptr);
  const win::HWND ph = preview->hwnd();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return preview->root().select_all(L"#pic > picture.bill_pic").size() == 1; },
                                  kWait))
      << "the component's picture";
  element billPic;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();  // the download's arrival
        qvview::Pump();
        billPic = preview->root().find_first(L"#pic > picture.bill_pic");
        return billPic && billPic.get_attribute(L"src", L"").rfind(L"file://", 0) == 0;
      },
      kWait))
      << "the downloaded picture is the element's source";
  std::string naturalWidth;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        naturalWidth.clear();
        // Without an element there is no uid to build the selector from, so the pass ends early
        // and the wait goes on.
        if (!billPic) return false;
        qvview::Pump();
        qvdisplay::Flush();
        // The view's node is found through the element's uid. The script gives 0 while the node is
        // missing or the picture is still loading, so only the served picture, 760 pixels wide,
        // ends the wait.
        qvdisplay::RunViewScript(ph,
                                 "String((e => e && e.complete ? e.naturalWidth : 0)(document.querySelector("
                                 "'[data-uid=\"" + std::to_string(billPic.uid()) + "\"]')))",
                                 &naturalWidth);
        return naturalWidth == "760";
      },
      kWait))
      << "the view draws the served picture (natural width " << naturalWidth << ")";
  std::string shownWidth;
  qvdisplay::RunViewScript(ph,
                           "String((e => e ? e.getBoundingClientRect().width : 0)(document.querySelector("
                           "'[data-uid=\"" + std::to_string(billPic.uid()) + "\"]')))",
                           &shownWidth);
  // The size on the page is a different matter from the picture's own: 760 pixels are stretched to
  // 800, a factor of about 1.05.
  EXPECT_EQ(shownWidth, "800") << "at the page's waybill width";
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::SaveWindowSnapshot(ph, (Folder() / "CainiaoPrintPreviewWindow.png").wstring()); }, kWait));
  for (std::string& b : ViewRules(ph, "CainiaoPrintPreviewWindow")) broken.push_back(std::move(b));
  htmlayout::input::Click(preview->root().find_first(L"#btn_save"));
  qvview::Pump();

  SetCtrlText(w, L"#sel_printer", L"演示热敏打印机");
  // Emptied after the preview, so that the comparison below sees only what the print itself says.
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_print")));
  qvview::Pump();
  // Waited for before the message is compared. The print is answered over the socket, so neither
  // the box nor the close has to have happened when the click returns.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !win::IsWindow(h); }, kWait)) << "success closes the window";
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"打印成功！可在菜鸟打印组件中查看打印详情！"});
  std::string batches;
  // Joins the mark and the length of the batch number for each order. The task id changes from run
  // to run, so its length of 18 is checked and not its value.
  ForEachServerRow("SELECT GROUP_CONCAT(CONCAT(bPrintExpress, ':', LENGTH(PrintBatchNO)) ORDER BY TradeID) FROM "
                   "g_trade_tradelist WHERE TradeID IN (12251, 12252, 12253)",
                   [&](const soci::row& r) { return batches = db::CellText(r, 0), false; });
  EXPECT_EQ(batches, "1:18,1:18,1:18") << "printed, the component's task id as their batch";
  // The rows are read without another search, so the print window must have passed the mark on to
  // the open print centre. A row that has gone missing fails the check too, without its attribute
  // being read.
  for (const wchar_t* id : {L"12251", L"12252", L"12253"}) {
    const element row = centre->root().find_first(std::wstring(L"#trade_list > tr[rec_id='") + id + L"']");
    EXPECT_TRUE(row && row.get_attribute(L"data-bPrintExpress", L"") == L"1") << "the centre shows the mark";
  }
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // Clears the printer columns along with the mark and the batch number, so the three orders can
  // be printed again as new.
  ExecuteSql("UPDATE g_trade_tradelist SET bPrintExpress=0, PrintBatchNO='', PrinterID=0, PrinterName='' "
             "WHERE TradeID IN (12251, 12252, 12253)");
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog);
  win::SetPrinterService(previousPrinters);
  PrinterManager::ResetForTest();
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
