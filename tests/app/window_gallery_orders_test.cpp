// The order windows from the 订  单 menu on the gallery's screen: the review, finance and
// pre-order desks, the manual and periodic orders, the order query and its actions, the
// archives, outsourced and customs orders, logistics sync and the downloads.
#include "window_gallery_fixture.h"

#include "services/trade_utils/order_dialog_params.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "services/list_import/sheet_rows.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace qvgallery {
namespace {

// The X windows mapped over the screen by themselves: menus and drop-down popups.
std::set<Window> PopupWindows() {
  // The review desk case calls this before and after its click and takes the id that is new as the
  // list it opened. A set makes that a plain membership test, whatever order the server lists its
  // windows in.
  std::set<Window> out;
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  // root goes into XQueryTree as the window to ask about and is written back as the root of its
  // screen, here the same window. parent is asked for because the call wants a place for it;
  // nothing here reads it.
  Window root = DefaultRootWindow(dpy), parent = 0, *kids = nullptr;
  unsigned n = 0;
  // A zero return means the query failed, so there is no child array to walk or to free and the
  // set comes back empty. A caller that polls simply asks again.
  if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    // IsViewable leaves out windows that exist but are unmapped, such as a menu built and not yet
    // shown. override_redirect keeps the windows the window manager does not handle, which is how
    // GTK puts up menus, drop-down lists and tooltips; framed application windows drop out here.
    if (XGetWindowAttributes(dpy, kids[i], &a) && a.map_state == IsViewable && a.override_redirect) out.insert(kids[i]);
  }
  // Xlib allocates the child array, so it goes back through XFree. The pointer stays null when the
  // root has no children, hence the test.
  if (kids) XFree(kids);
  return out;
}

// Drives the search kind select with a real pointer and keyboard and reads the result from the
// engine's option state. The steps depend on one another: place the select, note the popups
// already there, click, find the new popup, then move down one entry and confirm. A key sent
// before the popup is up would not reach the open list.
TEST_F(WindowGallery, ReviewDeskSearchKindOpensOnClickAndPicksByOrderNumber) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "TradeCheckWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element kind = w->root().find_first(L"#sel_search_type");
  const element byNumber = w->root().find_first(L"#sel_search_type option[value=\"1\"]");
  ASSERT_TRUE(kind && byNumber);
  // The order number option must not be the chosen one yet, otherwise the check after the Return
  // key would hold without the click and the keys having done anything.
  ASSERT_FALSE(byNumber.get_state(htmlayout::STATE_CHECKED));
  // The wait below fills this rectangle as a side effect, and its middle is where the pointer
  // goes. Asking for right > left as well refuses an empty rectangle, which would give a click
  // point outside the select.
  win::RECT at{};
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, kind, &at) && at.right > at.left; }, kWait));
  // closed, it is one line: a list box here would be picked from at the first click
  EXPECT_LT(at.bottom - at.top, 36);
  // Taken before the click, so a tooltip or another popup already on the screen is not mistaken
  // for the list.
  const std::set<Window> before = PopupWindows();
  // The middle of the select in screen pixels: edges at 100 and 220 give x = 160. The move and the
  // click are separate commands, and the click lands wherever the pointer then is.
  ASSERT_TRUE(Xdo({"mousemove", std::to_string((at.left + at.right) / 2), std::to_string((at.top + at.bottom) / 2)}));
  ASSERT_TRUE(Xdo({"click", "1"}));
  Window popup = 0;
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        // popup stays 0 until a window turns up that was not in the earlier set, so the wait ends
        // on the first poll that sees one. If two were new in the same poll, the later one in the
        // set's order would be kept.
        for (Window x : PopupWindows())
          if (!before.count(x)) popup = x;
        return popup != 0;
      },
      kWait))
      << "the click opened no list of search kinds";
  // the open list starts at the chosen kind; the next one down is 按订单编号查询
  ASSERT_TRUE(Xdo({"key", "Down"}));
  // Return confirms the highlighted entry. The check that follows polls the engine's option and
  // not the drawn list, so it covers the way back from the view to the engine too.
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return byNumber.get_state(htmlayout::STATE_CHECKED); }, kWait));
  // the list it opened is gone (a tooltip an earlier case left may go meanwhile too)
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return PopupWindows().count(popup) == 0; }, kWait));
  // This case opened a single window by itself, without the main window, and destroys just that
  // one by its handle.
  win::DestroyWindow(h);
}

// As the program opens it: a tab of the maximized main window (its menu's 订单审核, F2).
TEST_F(WindowGallery, TheReviewDeskAsATabOfTheMainWindowKeepsTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());  // the program registers it at start-up
  // dynamic_cast gives null both when the open returned null and when the window is of another
  // class, so the one assertion after it covers the two cases.
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(CMainWindow::OpenTab("TradeCheckWindow", main, L"TradeCheckWindow", L"订单审核"));
  // OpenTab reports success as a truth value, so the desk is fetched as the main window's active
  // tab. This relies on the new tab being the one in front.
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  // Creates the missing parents too and does nothing when the folder is there, so the cases can
  // run alone or in any order.
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeCheckWindow-in-main.png").wstring()));
  nlohmann::json stats;
  // Each broken rule arrives as one text and becomes a failure of its own. ADD_FAILURE does not
  // leave the test, so one run reports the whole list and still goes on to the later checks.
  for (const std::string& b : ViewRules(h, "TradeCheckWindow in main", &stats)) ADD_FAILURE() << b;
  // value() falls back to 0 when the key is absent, so statistics that were not filled in fail
  // this check instead of passing unnoticed.
  EXPECT_GE(stats.value("listRows", 0), 10);
  EXPECT_GE(stats.value("vw", 0), 1000) << "the tab has the main window's width";

  // an order searched by its number and clicked, as a clerk does
  const auto searched = [&](const wchar_t* number) {
    // Option 1 is the search by order number, the same entry the drop-down case picks with the
    // keyboard. The kind is chosen before the number is entered and the button clicked, so the
    // search reads both as set.
    htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_search_type"), json::value(1));
    htmlayout::input::SetEditValue(desk->root().find_first(L"#search_keyword"), number);
    htmlayout::input::Click(desk->root().find_first(L"#btn_search"));
    qvview::Pump();
    element row;
    // The first row's number is compared as well, because the row of the previous list can still
    // be there when the search starts. row is looked up again on each poll, since a reloaded list
    // may have replaced its rows.
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          row = desk->root().find_first(L"#trade_list > tr[rec_id]:not([hidden])");
          return row && GetElemText(row, "[field=TradeNO]") == number;
        },
        kWait);
    // An empty element tells the caller that no row was listed; both callers assert on it.
    // Clicking it here would only hide that cause behind a later failure.
    if (!row) return row;
    htmlayout::input::Click(row);
    qvview::Pump();
    // The click makes the desk load what belongs to the order, so the wait keeps the reads that
    // follow from seeing the panels of the order chosen before.
    WaitForData(h, desk->root());
    return row;
  };
  // a one-piece order lists one piece under 货品总数
  element row = searched(L"QT2026110012");
  // On failure the message carries the first 400 characters of the list as drawn, which shows
  // whether the list was empty or held other orders.
  ASSERT_TRUE(row) << InView(h, desk->root().find_first(L"#trade_list"), "e.innerText.slice(0, 400)");
  // The last argument is a JavaScript expression evaluated in the view with e standing for the
  // element. It reads what the page shows, where GetElemText above read the engine's own copy of
  // the row.
  EXPECT_EQ(InView(h, row.find_first(L"[field=SellSkuCount]"), "e.textContent"), "1");
  // an order of two goods lines lists both in the goods panel, which scrolls to the
  // second under the first's picture
  row = searched(L"SH2026126701");
  ASSERT_TRUE(row);
  const element goods = desk->root().find_first(L"#goods_list");
  // The header is left out of the count, so exactly two goods lines are wanted. A leftover line of
  // the one-piece order gives 1 and keeps the wait going.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return goods.select_all(L":root > tr:not(.header)").size() == 2;
      },
      kWait))
      << "lines: " << qv::WideToUtf8(goods.text()).substr(0, 300);
  WaitForData(h, desk->root());
  std::string lines;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // slice(1) drops the header row and the barcodes are joined in row order, so this checks
        // the number of lines, their content and their order in one comparison. lines is assigned
        // inside the condition, so the failure message prints the last text read.
        lines = InView(h, goods, "Array.from(e.rows).slice(1).map(r => r.querySelector('[field=SpecBarcode]').textContent).join(',')");
        return lines == "6900001000005,6900001000008";
      },
      kWait))
      << lines;
  // A scrollHeight above clientHeight means the content is taller than its box, so there is
  // something to scroll to. String() turns the truth value into the text that InView is compared
  // with.
  EXPECT_EQ(InView(h, goods, "String(e.parentElement.scrollHeight > e.parentElement.clientHeight)"), "true")
      << "the panel scrolls to the second line";
  // The rules are checked a second time because the filled goods panel changes the layout. stats
  // is handed in again and the row count is then read from this second pass.
  for (const std::string& b : ViewRules(h, "TradeCheckWindow with an order", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  CloseAll();
}

// 修改订单 over the review desk of the main window stands below the main window's menu bar
// and inside the work area, frame and all, its buttons and ten goods lines in view.
TEST_F(WindowGallery, TheOrderEditorOverTheReviewDeskFitsTheScreen) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(CMainWindow::OpenTab("TradeCheckWindow", main, L"TradeCheckWindow", L"订单审核"));
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_NE(desk, nullptr);
  WaitForData(desk->hwnd(), desk->root());
  TradeInfoModifyParam p;
  // atoi turns an empty or non-numeric text into 0, so an order missing from the demo data is
  // stopped by the assertion below and no dialog opens on order 0.
  p.TradeID = std::atoi(ServerText("SELECT TradeID FROM g_trade_tradelist WHERE TradeNO='QT2026110012'").c_str());
  p.TradeFrom = qv::Utf8ToWide(ServerText("SELECT TradeFrom FROM g_trade_tradelist WHERE TradeNO='QT2026110012'"));
  ASSERT_GT(p.TradeID, 0);
  // Measured before the dialog opens, while the menu bar is laid out with nothing over it. The
  // check on the bottom edge refuses an empty rectangle, against which the later comparison would
  // pass for a frame at the very top of the screen.
  const win::RECT bar = ScreenRectOf(main->hwnd(), main->root().find_first(L"#menu_bar"));
  ASSERT_GT(bar.bottom, 0);
  // Filled inside the dialog's callback and read after the dialog has closed, when its GDK window
  // can no longer be asked. It starts as zeros: if no GTK window is found, y stays 0 and, with a
  // menu bar ending at 30, the check 0 + 6 >= 30 fails.
  GdkRectangle frame{};
  // The third argument starts the modal run and the fourth looks at the open dialog. p is passed
  // by address into that run, so it is a local of the test and outlives the call.
  SeeDialog(
      "TradeInfoModifyWindow", "TradeInfoModifyWindow-over-TradeCheckWindow",
      [&] { RunWindowModalByName("TradeInfoModifyWindow", desk->hwnd(), &p, nullptr); },
      [&](htmlayout::CCoolWindow* w) {
        // The helper answers with a description of what sticks out and an empty text when nothing
        // does, so the text itself serves as the failure message.
        if (std::string outside = FrameOutsideWorkArea(w->hwnd()); !outside.empty()) ADD_FAILURE() << outside;
        // The frame extents include the title bar and borders that the window manager draws. The
        // client area alone would start lower and could hide a title bar lying over the menu.
        if (GtkWindow* gw = qvdisplay::gtk::WindowOf(w->hwnd()))
          if (GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw))) gdk_window_get_frame_extents(g, &frame);
      });
  // below the menu bar, so the menus stay in reach, and still inside the work area (it is
  // placed by the engine's bar, which may end a few pixels above the view's)
  EXPECT_GE(frame.y + 6, bar.bottom) << "frame " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
  // The lower edge is y plus height, again with the frame: a frame at 80 that is 900 high ends at
  // 980, which must not exceed the bottom of the work area.
  EXPECT_LE(frame.y + frame.height, win::GetDisplayConfig().workArea.bottom);
  CloseAll();
}

// The scan desk from the main window's menu (订单 > 扫描物流单) as a tab: a scanner's
// number and Enter, typed into the real view, add the orders of that waybill as rows.
TEST_F(WindowGallery, TheScanDeskFromTheMenuAddsTheScannedOrdersAsRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_exportbypost", "TradeExportPostWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  const element list = desk->root().find_first(L"#tab_sorter_trade");
  ASSERT_TRUE(list);
  // Into the edit, as the user puts the cursor there once.
  const element edit = desk->root().find_first(L"#edit_post");
  // Keys sent by Xdo go to whatever holds the keyboard focus, so the click into the edit has to
  // succeed before anything is typed.
  ASSERT_TRUE(ClickInto(h, edit));
  // The delay leaves 20 milliseconds between keystrokes, so the digits arrive as separate key
  // events, as a scanner sends them. Return follows as its own command and ends the number.
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "YT157410000"}));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  // The list's header row counts as a child, so 3 means the header and the two orders. On a
  // timeout the message prints what the edit still holds, which tells a number that was not typed
  // from one that was not found.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.children_count() == 3;
      },
      kWait))
      << "the shared waybill adds its two orders; the edit holds \"" << qv::WideToUtf8(edit.text()) << "\"";
  // Child 0 is the header, so child 1 is the first added order. A height of at least 16 pixels
  // tells a drawn row from one that is in the list but collapsed.
  win::RECT row{};
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::ElementScreenRect(h, list.child(1), &row) && row.bottom - row.top >= 16; }, kWait))
      << "the new row is drawn as a list row";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeExportPostWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeExportPostWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// 订  单 > 手工新建 opens the manual order as a tab: two scans of one SKU make one line on
// screen, a count typed into the line with the keyboard changes the amounts there, and
// the tab keeps the rules.
TEST_F(WindowGallery, TheManualOrderFromTheOrderMenuScansFollowsTypedCountsAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* form = OpenTabWithData(main, L"#li_m_li_newtrade_manual", "TradeManualWindow");
  ASSERT_NE(form, nullptr);
  const win::HWND h = form->hwnd();
  // the trade time's date and time fields show today and now
  const std::string now = qv::WideToUtf8(GetCtrlText(form, "#trade_date", L"") + L" " +
                                         GetCtrlText(form, "#trade_time", L""));
  // The date control can be the input itself or a box around one, so the expression handles both
  // and reads the value of the real field.
  const std::string field = "(e.tagName === 'INPUT' ? e : e.querySelector('input')).value";
  // Nineteen characters are a full date, a space and a time with seconds: 10 + 1 + 8. An empty
  // date or a time without seconds is shorter and fails here, before the view's fields are
  // compared with the same text.
  EXPECT_EQ(now.size(), 19u) << now;
  EXPECT_EQ(InView(h, form->root().find_first(L"#trade_date"), field) + " " +
                InView(h, form->root().find_first(L"#trade_time"), field),
            now);
  // The order of steps follows the form: a warehouse is chosen first and the goods are scanned
  // after it.
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#warehouse"), json::value(1)));
  const element code = form->root().find_first(L"#barcode");
  // Return is sent to the document and not to the edit, so the edit takes the focus again before
  // each scan. The same barcode goes in twice to show that the second scan raises the count of the
  // first line.
  for (int i = 0; i < 2; ++i) {
    code.set_focus();
    htmlayout::input::TypeText(code, L"6900001000001");
    htmlayout::input::Key(*code.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  const element list = form->root().find_first(L"#tradegoods");
  // Two separate lines for the two scans would make three children with the header. Stopping here
  // also protects the child(1) lookup below.
  ASSERT_EQ(list.children_count(), 2u) << "the header and one line";
  const element count = list.child(1).find_first(L"[field=SellCount]");
  const element goods = form->root().find_first(L"#edt_goodstotal");
  ASSERT_TRUE(count && goods);
  // Two pieces come to 258.0000, which is 129 a piece; the later count of 3 must therefore show 3
  // × 129 = 387.0000. The text is compared with its four decimals, as the field formats it.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, goods, "e.value") == "258.0000"; }, kWait))
      << InView(h, goods, "e.value");
  // The count typed as a user does: a click into the cell, the old text replaced.
  const win::RECT at = ScreenRectOf(h, count);
  ASSERT_GT(at.right, at.left);
  // Six pixels inside the left edge still lies within the cell, however wide its column is. The
  // sync option makes the tool wait until the pointer has moved, so the click in the same command
  // does not hit the old place.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(at.left + 6), std::to_string((at.top + at.bottom) / 2),
                   "click", "1"}));
  // The keys below go to the focused element. Without this wait, ctrl+a and BackSpace could arrive
  // before the cell has the focus and clear something else.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return form->root().document()->focus() == count; }, kWait));
  // The old count is selected and removed first; typing 3 beside the 2 would give 23 or 32 and
  // another total.
  ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace"}));
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "3"}));
  // The total must follow the typing by itself: no Enter is sent and the cell is not left.
  // Draining the GUI tasks in each poll lets the work queued by the keystroke run.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, goods, "e.value") == "387.0000";
      },
      kWait))
      << "the goods total on screen: " << InView(h, goods, "e.value");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeManualWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeManualWindow in main")) ADD_FAILURE() << b;

  // Saved as a pre-order with a click on screen: the typed nickname brings its
  // customer, the form locks, the order is stored.
  std::string last;
  // The highest order number before the save is the mark that tells the order made here from the
  // demo orders: the checks and the deletes below use TradeID > last. IFNULL makes the mark 0 for
  // an empty table, and returning false ends the reading after one row.
  ForEachServerRow("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  // The nickname goes in as typed keys, since the form reacts to typing by looking up the
  // customer. That lookup shows later as customer 16201 in the stored order.
  const element nickname = form->root().find_first(L"#edt_nickname");
  nickname.set_focus();
  htmlayout::input::TypeText(nickname, L"qv_save16201");
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#account"), json::value(5501)));
  // The fixture collects the message boxes. Emptying the list here lets the comparison below see
  // just the boxes that belong to this save.
  boxes_.boxes.clear();
  const element save = form->root().find_first(L"#chk_bpretrade");
  const win::RECT b = ScreenRectOf(h, save);
  ASSERT_GT(b.right, b.left) << "the save button is in view";
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2), std::to_string((b.top + b.bottom) / 2),
                   "click", "1"}));
  // A box of whatever text ends the wait, so a refusal by the form is reported right away with its
  // message instead of running into the time limit.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return !boxes_.boxes.empty();
      },
      kWait));
  // The whole list is compared, so a question or a warning shown before or after the success
  // message fails as well.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"新建订单成功!"});
  EXPECT_EQ(form->root().find_first(L"body").get_attribute(L"show_mode", L""), L"new");
  std::vector<std::string> stored;
  // The join gives one row per goods line, so a single result proves one order with one line. The
  // text 1|16201|1|3 reads status 1, customer 16201, SKU 1 and count 3; the cast drops the count's
  // decimals.
  ForEachServerRow(
      "SELECT CONCAT(t.TradeStatus, '|', t.CustomerID, '|', g.SpecID, '|', CAST(g.SellCount AS SIGNED)) FROM "
      "g_trade_tradelist t JOIN g_trade_goodslist g ON g.TradeID=t.TradeID WHERE t.TradeID>" + last,
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  EXPECT_EQ(stored, std::vector<std::string>{"1|16201|1|3"});
  // Rows above the mark are removed from the goods, log and extension tables first and from the
  // order table last, so no dependent rows are left pointing to a deleted order. The demo data is
  // then as the later cases expect it.
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_extend", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  CloseAll();
}

// A sheet of demo SKUs imported into the manual order's tab: the lines come into view
// with their cells, the last one too once scrolled to, the goods total on screen is the
// lines' sum, and the tab keeps the rules.
TEST_F(WindowGallery, TheManualOrdersImportedLinesAreDrawnWithTheirCells) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  // The cast goes to the concrete window class because the import and the recalculation are called
  // as its methods, without the file dialog in between.
  auto* form = dynamic_cast<CTradeManualWindow*>(OpenTabWithData(main, L"#li_m_li_newtrade_manual", "TradeManualWindow"));
  ASSERT_NE(form, nullptr);
  const win::HWND h = form->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#warehouse"), json::value(1)));
  std::vector<std::map<std::wstring, std::wstring>> rows;
  // Grouping by SKU with MIN takes one barcode for a SKU that has several, so no two sheet rows
  // mean the same goods. Sixty is the upper limit of the sheet and the assertion below wants at
  // least twenty.
  ForEachServerRow(
      "SELECT MIN(gs.SpecBarcode) FROM g_goods_goodsspec gs JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID WHERE "
      "gs.SpecBarcode<>'' AND gg.bFit=0 GROUP BY gs.SpecID ORDER BY gs.SpecID LIMIT 60",
      [&](const soci::row& r) {
        // The sheet is text throughout, as cells read from a file would be. Count 2 at price 1.5
        // gives a line total of 3, the figure both later amount checks build on.
        rows.push_back({{L"SpecBarcode", qv::Utf8ToWide(db::CellText(r, 0))}, {L"num", L"2"}, {L"Price", L"1.5"}});
        return true;
      });
  ASSERT_GE(rows.size(), 20u);
  // The import fills the lines, the recalculation then sums them, and the pump lets the view catch
  // up. Summing before the import would leave the total without the new lines.
  form->ImportGoodsRows(ListImport::SheetRowsOf(rows));
  form->RecalcOrderAmounts();
  qvview::Pump();
  const element list = form->root().find_first(L"#tradegoods");
  // The header is subtracted. The number of lines is taken from the list and not from the sheet,
  // so the expected total below matches what was really imported.
  const unsigned lines = list.children_count() - 1;
  ASSERT_GE(lines, 20u);
  const element goods = form->root().find_first(L"#edt_goodstotal");
  // Three per line, formatted with four decimals: 60 lines give 180.0000. Using the decimal type
  // keeps the expected text free of binary rounding.
  const std::string total = qv::WideToUtf8((decimal(3) * decimal(static_cast<int>(lines))).ToWString(4));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, goods, "e.value") == total; }, kWait))
      << InView(h, goods, "e.value") << " for " << lines << " lines";
  // With the header at index 0, the index of the last line equals the number of lines. It is
  // scrolled into view before it is measured, since a line below the visible part need not be
  // drawn.
  const element last = list.child(lines);
  last.scroll_to_view();
  qvview::Pump();
  win::RECT row{};
  // Polled because the row is drawn some time after the scroll; a row that is present but
  // collapsed or unstyled stays under 16 pixels and fails.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::ElementScreenRect(h, last, &row) && row.bottom - row.top >= 16; }, kWait))
      << "the last line is drawn as a list row";
  const element lastTotal = last.find_first(L"[field=SellTotal]");
  ASSERT_TRUE(lastTotal);
  // The cell is read through its value and not its text content, as it is an edit field: 2 × 1.5
  // shows as 3.0000.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, lastTotal, "e.value") == "3.0000"; }, kWait))
      << InView(h, lastTotal, "e.value");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeManualWindow-imported.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeManualWindow imported")) ADD_FAILURE() << b;
  CloseAll();
}

// 订  单 > 周期订单 opens the periodic order as a tab: demo cycle goods 8301 over three
// months is priced on screen, and a click on "保存为预订单" makes its three pre-orders
// and locks the form.
TEST_F(WindowGallery, ThePeriodicOrderFromTheOrderMenuIsPricedAndSavedFromItsTab) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The cycle goods picker is a modal window of its own: it answers with 8301.
  qvtest::StandInWindows standIns;
  standIns.Register("CycleGoodsInfoSelectWindow", 1, [](const qvtest::StandInRun&, void* param) {
    json::value m = json::value::make_map();
    m.set_item("CycleID", json::value(8301));
    static_cast<std::vector<json::value>*>(param)->push_back(m);
  });
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* form = OpenTabWithData(main, L"#li_m_cycletrade", "TradeCycleWindow");
  ASSERT_NE(form, nullptr);
  const win::HWND h = form->hwnd();
  std::string last;
  // The same mark as in the manual order: what the save creates has a higher TradeID, which serves
  // both the check and the clean-up.
  ForEachServerRow("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#warehouse"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(form->root().find_first(L"#account"), json::value(5501)));
  // This nickname belongs to no existing customer, so the form cannot fill in the rest. Name,
  // phone and address are therefore entered below, and the save has to create the customer from
  // them.
  const element nickname = form->root().find_first(L"#edt_nickname");
  nickname.set_focus();
  htmlayout::input::TypeText(nickname, L"qv_cycle_gallery");
  for (const auto& [sel, text] : {std::pair{L"#edt_customername", L"周期新客"}, std::pair{L"#edt_tel", L"13900016299"},
                                  std::pair{L"#edt_adr", L"浙江省杭州市西湖区保俶路299号"}})
    htmlayout::input::SetEditValue(form->root().find_first(sel), text);
  qvview::Pump();
  // The goods added with a click on screen; the total follows there.
  const auto clickOn = [&](const element& e) {
    // An empty rectangle makes the lambda answer false without a click, so the assertion around it
    // reports a button out of view instead of clicking at a meaningless point. The position is
    // read anew for each call because the form's layout may have moved.
    const win::RECT b = ScreenRectOf(h, e);
    return b.right > b.left && Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2),
                                    std::to_string((b.top + b.bottom) / 2), "click", "1"});
  };
  // The period in the two date fields: the end as the view's date field hands over a
  // picked day, the start set by the program; the view shows both, the form holds them.
  SetCtrlText(form, "#trade_start_date", L"2027-01-01");
  const element start = form->root().find_first(L"#trade_start_date"), end = form->root().find_first(L"#trade_end_date");
  ASSERT_TRUE(htmlayout::input::SetDateValue(end, L"2027-03-31"));
  // a widget's box holds the view's date field
  const std::string field = "(e.tagName === 'INPUT' ? e : e.querySelector('input')).value";
  // First the form's own copy of the end date, which shows that the picked day came through from
  // the view.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return GetCtrlText(form, "#trade_end_date", L"") == L"2027-03-31";
      },
      kWait))
      << qv::WideToUtf8(GetCtrlText(form, "#trade_end_date", L""));
  // Then the drawn fields. Both dates are wanted in the same poll, so one that is overwritten
  // while the other arrives does not pass.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, start, field) == "2027-01-01" && InView(h, end, field) == "2027-03-31";
      },
      kWait))
      << InView(h, start, field) << " " << InView(h, end, field);
  ASSERT_TRUE(clickOn(form->root().find_first(L"#btn_select_goods"))) << "the add button is in view";
  const element total = form->root().find_first(L"#alltotal");
  // January to the end of March at 387.0000 is 129 a month. The wait covers the way from the
  // picker's answer through the pricing to the drawn field.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, total, "e.value") == "387.0000";
      },
      kWait))
      << "the total on screen: " << InView(h, total, "e.value");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeCycleWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeCycleWindow in main")) ADD_FAILURE() << b;

  boxes_.boxes.clear();
  ASSERT_TRUE(clickOn(form->root().find_first(L"#btn_save"))) << "the save button is in view";
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return !boxes_.boxes.empty();
      },
      kWait));
  // One box with exactly this text: the three orders are reported once together, and an extra
  // question or error would make the list differ.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"周期订单新建成功！"});
  EXPECT_EQ(form->root().find_first(L"body").get_attribute(L"show_mode", L""), L"new");
  std::vector<std::string> stored;
  // The rows are sorted by TradeID, because without an ORDER BY the server may return them in
  // another order and the vector comparison below depends on it. The date is cut to month and day,
  // which leaves out the time of day.
  ForEachServerRow(
      "SELECT CONCAT(t.TradeStatus, '|', t.CustomerID, '|', g.SpecID, '|', DATE_FORMAT(t.TradeTime, '%m-%d')) FROM "
      "g_trade_tradelist t JOIN g_trade_goodslist g ON g.TradeID=t.TradeID WHERE t.TradeID>" + last +
          " ORDER BY t.TradeID",
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  std::string customer;
  // The customer's number is given by the server during the save, so it is looked up by nickname
  // and then put into the expected rows.
  ForEachServerRow("SELECT CAST(CustomerID AS CHAR) FROM g_customer_customerlist WHERE NickName='qv_cycle_gallery'",
                   [&](const soci::row& r) {
                     customer = db::CellText(r, 0);
                     return false;
                   });
  // Besides checking that the customer was made, this stops the test before the number is joined
  // into the DELETE below, which would be broken SQL with an empty one.
  ASSERT_FALSE(customer.empty()) << "the typed customer is made by the save";
  // One pre-order a month on the fifth, with status 1, the new customer and SKU 1. A fourth order
  // or a second goods line would add an entry and fail the comparison.
  EXPECT_EQ(stored, (std::vector<std::string>{"1|" + customer + "|1|01-05", "1|" + customer + "|1|02-05",
                                              "1|" + customer + "|1|03-05"}));
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_extend", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  // The customer is a product of the save as well. Left in place, the nickname would be known at
  // the next run and the case would no longer test a new customer.
  ExecuteSql("DELETE FROM g_customer_customerlist WHERE CustomerID=" + customer);
  CloseAll();
}

// As the menu opens it: the filter row's select is a closed drop-down, and the couriers'
// drop-down of ticks opens on a click and shows what was ticked.
TEST_F(WindowGallery, TemplateDownloadTabHasOneLineFiltersAndATickDropDownThatWorks) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  ASSERT_TRUE(CMainWindow::OpenTab("CaiNiaoTemplateDownWindow", main, L"CaiNiaoTemplateDownWindow", L"菜鸟物流单模板下载"));
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  const element blocked = tab->root().find_first(L"select[filter_field=bBlockUp]");
  const element couriers = tab->root().find_first(L"#logistics");
  ASSERT_TRUE(blocked && couriers);
  // The tick drop-down consists of a caption, which shows the choice, and a popup, which holds the
  // options. The caption is what gets clicked, the popup's state tells whether the list is open.
  const element caption = couriers.find_first(L"caption"), popup = couriers.find_first(L"popup");
  const std::vector<element> options = couriers.select_all(L"option");
  // The first option is used below through front(), which needs at least one entry.
  ASSERT_FALSE(options.empty()) << "the demo couriers are listed";

  const win::RECT sel = ScreenRectOf(h, blocked);
  EXPECT_LT(sel.bottom - sel.top, 36) << "是否停用 is one line";
  // A select without a size attribute reports size 0 and is drawn as a closed drop-down; a list
  // box would report its number of visible rows.
  EXPECT_EQ(InView(h, blocked, "e.tagName + ':' + e.size"), "SELECT:0");

  const win::RECT box = ScreenRectOf(h, caption);
  ASSERT_GT(box.bottom - box.top, 10);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((box.left + box.right) / 2),
                   std::to_string((box.top + box.bottom) / 2), "click", "1"}));
  // The open state is checked on both sides: first the engine's popup flag, then the computed
  // style in the view. The flag alone would also hold for a popup that the page does not draw.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return popup.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, popup, "getComputedStyle(e).display") == "block"; }, kWait));
  const element first = options.front();
  const win::RECT row = ScreenRectOf(h, first);
  // The first option has to start at the lower edge of the box; two pixels of overlap are allowed.
  // With the box ending at 120, a row starting at 118 passes and one at 117 does not.
  EXPECT_GE(row.top, box.bottom - 2) << "the list opens under its box";
  // The option is clicked near its left end and not in its middle, so the point stays on the entry
  // whatever the width of the list.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(row.left + 20), std::to_string((row.top + row.bottom) / 2),
                   "click", "1"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return first.get_state(htmlayout::STATE_CHECKED) != 0; }, kWait));
  const std::string name = qv::WideToUtf8(first.text());
  std::string shown;
  // The comparison assigns shown in passing, so a timeout prints what the caption last held beside
  // the name of the ticked courier.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (shown = InView(h, caption, "e.textContent")) == name; }, kWait))
      << shown << " for " << name;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "CaiNiaoTemplateDownWindow-ticked.png").wstring()));
  CloseAll();
}

// 订单 > 财务审核 opens the finance check as a tab: its rows are drawn as list rows with
// the flag's colour, and an order checked through the row's context menu leaves status 4.
TEST_F(WindowGallery, TheFinanceCheckFromTheOrderMenuListsStyledRowsAndChecksAnOrder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_finchk", "TradeFinanceCheckWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeFinanceCheckWindow-in-main.png").wstring()));
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeFinanceCheckWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  const element list = desk->root().find_first(L"#trade_list");
  // The leading :root limits the match to direct rows of the list, so a table nested in a cell
  // cannot supply the row. One order serves the colour check, the other is passed through the
  // finance check.
  const element flagged = list.find_first(L":root > tr[rec_id=\"16304\"]");
  const element order = list.find_first(L":root > tr[rec_id=\"16307\"]");
  ASSERT_TRUE(flagged && order);
  // Computed styles come back in rgb form, so the flag colour #99FF99 reads as 153, 255, 153.
  // Asking for the computed value proves that the colour reached the drawn row.
  EXPECT_EQ(InView(h, flagged, "getComputedStyle(e).backgroundColor"), "rgb(153, 255, 153)") << "the flag's colour";

  // A click checks the order, a right click opens the menu over it, 财务审核 passes it.
  // (its second cell: the address lies beyond the window's right edge once the columns
  // hold their numbers and dates)
  const win::RECT cell = ScreenRectOf(h, order.child(1));
  const std::string x = std::to_string((cell.left + cell.right) / 2), y = std::to_string((cell.top + cell.bottom) / 2);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", x, y, "click", "1"}));
  // The row has to be the chosen one before the menu is raised, since 财务审核 works on the chosen
  // orders.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return order.get_state(htmlayout::STATE_CHECKED); }, kWait));
  // the window's row handler lists the order's goods on screen
  const element goods = desk->root().find_first(L"#goods_list");
  std::string shownGoods;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return (shownGoods = InView(h, goods, "e.textContent")).find("牛仔裤") != std::string::npos; }, kWait))
      << shownGoods;
  // No new pointer move: the pointer still rests on the cell clicked above, so button 3 raises the
  // menu over the same order.
  ASSERT_TRUE(Xdo({"click", "3"}));
  const element check = desk->root().find_first(L"#mnu_trade_fincheck");
  win::RECT at{};
  // Being visible in the engine is not enough for a pointer click, so the wait also asks for a
  // screen rectangle with a width. It leaves the item's position in at for the click below.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] { return check.is_visible() && qvdisplay::ElementScreenRect(h, check, &at) && at.right > at.left; }, kWait))
      << "the right click opened no menu";
  EXPECT_FALSE(check.get_state(htmlayout::STATE_DISABLED));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2),
                   std::to_string((at.top + at.bottom) / 2), "click", "1"}));
  std::string status;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        // The result is read from the server and not from the list, so it proves the stored
        // change. status keeps the last value read: an order that stays unchecked prints 4 in the
        // message.
        ForEachServerRow("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=16307", [&](const soci::row& r) {
          status = db::CellText(r, 0);
          return false;
        });
        return status == "5";
      },
      kWait))
      << "status " << status;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !list.find_first(L":root > tr[rec_id=\"16307\"]"); }, kWait))
      << "the list is read again without the checked order";
  // Puts the order back into the finance check with the traces of the check cleared, and the next
  // statement removes its log lines. The desk's other case and a second run then find the same
  // demo orders.
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=4, ChkTime=NULL, ChkOperatorID=0, ChkOperatorName='' "
             "WHERE TradeID=16307");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=16307");
  CloseAll();
}

// Two orders play different parts: 16409 is clicked with the pointer to show that its notes and
// goods load, 16408 is moved to the review. Between the two the first one's tick is taken away,
// because the transfer works on the ticked rows, and at the end the server is asked whether 16409
// stayed where it was.
TEST_F(WindowGallery, ThePreOrdersFromTheOrderMenuListRowsAndATransferRemovesTheRow) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_pretrade", "PreTradeWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "PreTradeWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  const element list = desk->root().find_first(L"#trade_list");
  const element covered = list.find_first(L":root > tr[rec_id=\"16408\"]");
  ASSERT_TRUE(covered);

  // Reads the rectangle at the moment of the call, so it can be used after a scroll. The caller
  // must have the element in view, as the pointer clicks whatever lies at that point.
  const auto clickCell = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PreTradeWindow-in-main.png").wstring()));

  // A pointer click on a row reaches the window's row handler: the order's notes are
  // counted and its goods listed, on screen.
  const element noted = list.find_first(L":root > tr[rec_id=\"16409\"]");
  ASSERT_TRUE(noted);
  // (its second cell: the first holds the check box, and the address lies beyond the
  // window's right edge once the columns hold their numbers and dates)
  // Other demo files' pre-orders sort above it: scrolled to, as a user would.
  element(noted).scroll_to_view();
  // scrollIntoView returns nothing, so the comma expression ends in 1 to give InView a value.
  // Centring keeps the row away from the panel's edges, where a part of it could be covered.
  InView(h, noted, "(e.scrollIntoView({block: 'center'}), 1)");
  // The row's place on the screen is read right after this, so the scroll has to be carried out
  // first; otherwise the click would go to the row's old position.
  qvdisplay::Flush(true);
  ASSERT_TRUE(clickCell(noted.child(1)));
  const element count = desk->root().find_first(L"#note_count"), goods = desk->root().find_first(L"#goods_list");
  std::string shownCount, shownGoods;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // Notes and goods may arrive at different times, so both are read and judged in the same
        // poll. A count of 0 and an empty text are refused alike, and both goods names must be
        // there, so a half-filled panel does not pass.
        DrainGuiTasks();
        shownCount = InView(h, count, "e.textContent");
        shownGoods = InView(h, goods, "e.textContent");
        return shownCount != "0" && !shownCount.empty() && shownGoods.find("连帽卫衣") != std::string::npos &&
               shownGoods.find("羽绒背心") != std::string::npos;
      },
      kWait))
      << "notes " << shownCount << ", goods " << shownGoods;
  EXPECT_TRUE(noted.get_state(htmlayout::STATE_CHECKED));
  // The first argument names the states to set and the second those to clear, so this takes the
  // tick away; the call for the covered order below sets it with one argument.
  element(noted).set_state(0, htmlayout::STATE_CHECKED);

  // The covered order alone, then 转入审核: it leaves the pre-orders and the list. The
  // rows' check marks follow their states as after the list's own clicks: a mark left
  // from the click above would move the noted order as well.
  element(covered).set_state(htmlayout::STATE_CHECKED);
  htmlayout::listview_select_behavior::SyncCheckMarks(list);
  ASSERT_TRUE(clickCell(desk->root().find_first(L"#btn_submit")));
  std::string status;
  // From status 1 to 2 is the move from the pre-orders to the review. The server is polled because
  // the click returns before the transfer has been carried out.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        ForEachServerRow("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=16408", [&](const soci::row& r) {
          status = db::CellText(r, 0);
          return false;
        });
        return status == "2";
      },
      kWait))
      << "status " << status;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !list.find_first(L":root > tr[rec_id=\"16408\"]"); }, kWait))
      << "the moved order's row stays";
  std::string notedStatus;
  ForEachServerRow("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=16409", [&](const soci::row& r) {
    notedStatus = db::CellText(r, 0);
    return false;
  });
  // The counterpart of the check above: it fails if the transfer took the whole list or a tick
  // left over from the first click.
  EXPECT_EQ(notedStatus, "1") << "the unchecked order was moved too";
  // Both orders are reset although just one should have moved, so a failing run does not leave the
  // other one out of the pre-orders for later cases.
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=1 WHERE TradeID IN (16408, 16409)");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=16408");
  CloseAll();
}

// The desks whose lists a tree node, a keyword search and the filter panel change.
struct FilterDesk {
  // The selector of the menu entry, passed on as written to the helper that opens the tab.
  const wchar_t* item;  // of the 订  单 menu
  const char* window;
  int shownFirst;            // a demo order the list opens with
  // SQL text whose first column is the TradeID. It is run when the case runs, so orders added to
  // the demo data count without a change here.
  const char* codOrders;     // the cash-on-delivery orders the desk lists
  // Guards the query: if this order is not in its result, the case stops. An empty result would
  // otherwise be satisfied by a list that shows nothing.
  int codSample;             // one of them
  int searchType;            // of #sel_search_type
  const wchar_t* keyword;
  // The complete answer, compared as a set: an order too many fails just as a missing one does,
  // while the order of the rows does not matter.
  std::set<int> found;       // by the keyword
  const char* search;        // what the search is, for the message
};

// Each filter started with the pointer: the panel first, as the window opens on it
// (货到付款 是, 筛选, then 全部), the tree's 类型 > 货到付款, then the keyword search.
void FiltersChangeTheList(const FilterDesk& d) {
  // This is a free function, so the fixture's helpers are called by their class name. A failed
  // ASSERT leaves this function and not the test that called it, which is why the callers do
  // nothing after the call.
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* desk = WindowGallery::OpenTabWithData(main, d.item, d.window);
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  const element list = desk->root().find_first(L"#trade_list");
  // Reads the list afresh at each call, since a filter replaces the rows.
  const auto ids = [&] {
    std::set<int> out;
    for (const element& r : list.select_all(L":root > tr[rec_id]")) out.insert(r.get_attribute_int(L"rec_id", 0));
    return out;
  };
  const auto click = [&](const element& e) { return ClickAt(h, e); };
  // Waits until the list holds exactly the wanted orders. A list still loading, or still showing
  // the former filter, differs from the set and is polled again up to the time limit.
  const auto showsOnly = [&](const std::set<int>& want) {
    return qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return ids() == want;
        },
        kWait);
  };
  ASSERT_TRUE(list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(d.shownFirst) + L"\"]"));
  std::set<int> cod;
  // Asked from the server with the desk's own status, so the expected set holds what the desk
  // should list and not just the orders made for this case.
  ForEachServerRow(d.codOrders, [&](const soci::row& r) {
    cod.insert(static_cast<int>(db::CellInt(r, 0)));
    return true;
  });
  ASSERT_TRUE(cod.count(d.codSample));

  std::filesystem::create_directories(WindowGallery::Folder());
  ASSERT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_filter_cod"), json::value(1)));
  // Choosing the option scrolled the panel down to it; the wheel brings its top back.
  {
    qvdisplay::Flush(true);
    const win::RECT panel = ScreenRectOf(h, desk->root().find_first(L"#left_tabs > [name=trade_sort]"));
    // Button 4 is the wheel turned up, here fifteen notches over the middle of the panel. More
    // than needed does no harm, as scrolling stops at the top.
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((panel.left + panel.right) / 2),
                     std::to_string((panel.top + panel.bottom) / 2), "click", "--repeat", "15", "4"}));
    // The filter button must lie at or below the panel's upper edge before it is clicked. While it
    // is scrolled out above, its rectangle covers something else on the screen.
    ASSERT_TRUE(qvdisplay::RunUntil(
        [&] {
          qvdisplay::Flush(true);
          return ScreenRectOf(h, desk->root().find_first(L"#btn_sort")).top >= panel.top;
        },
        kWait));
  }
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_sort")));
  EXPECT_TRUE(showsOnly(cod)) << "the panel";
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (WindowGallery::Folder() / (std::string(d.window) + "-filter-panel.png")).wstring()));
  for (const std::string& b : WindowGallery::ViewRules(h, std::string(d.window) + " filter panel")) ADD_FAILURE() << b;
  // The list has to grow again before the next filter starts. The tree node below selects the same
  // orders as the panel did, so with the old result still in place its check would pass without
  // the node having worked.
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_show_all")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return ids().size() > cod.size();
      },
      kWait));

  // The tree stands behind another tab of the left strip. The tab is clicked first and the node
  // waited for until visible, because a hidden node has no place on the screen to click.
  ASSERT_TRUE(click(desk->root().find_first(L"#left_tabs .strip > [panel=trade_type]")));
  const element codNode = desk->root().find_first(L"#trade_filter_type option[value=\"27\"]");
  ASSERT_TRUE(codNode);
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return codNode.is_visible(); }, kWait));
  ASSERT_TRUE(click(codNode));
  EXPECT_TRUE(showsOnly(cod)) << "the cash-on-delivery node";

  // The search kind, the keyword and the button, in this order: the kind decides which field of
  // the order the keyword is compared with.
  ASSERT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_search_type"), json::value(d.searchType)));
  SetCtrlText(desk, "#search_keyword", d.keyword);
  ASSERT_TRUE(click(desk->root().find_first(L"#btn_search")));
  EXPECT_TRUE(showsOnly(d.found)) << d.search;
  WindowGallery::CloseAll();
}

// The pre-orders are those with status 1. Search kind 2 goes by nickname, and two demo buyers
// share this one, so both 16521 and 16522 must come up: a search that stops at the first match
// fails.
TEST_F(WindowGallery, ThePreOrderFiltersChangeTheListFromATreeASearchAndThePanel) {
  FiltersChangeTheList({L"#li_m_pretrade", "PreTradeWindow", 16521,
                               "SELECT TradeID FROM g_trade_tradelist WHERE TradeStatus=1 AND ChargeType=4", 16523, 2,
                               L"同名买家", {16521, 16522}, "the nickname search"});
}

// The same steps on the finance desk, whose orders have status 4. Search kind 1 goes by order
// number, so the expected set is the single order 16503, which is neither the sample nor the order
// the list is checked for at the start.
TEST_F(WindowGallery, TheFinanceCheckFiltersChangeTheListFromATreeASearchAndThePanel) {
  FiltersChangeTheList({L"#li_m_trade_finchk", "TradeFinanceCheckWindow", 16501,
                               "SELECT TradeID FROM g_trade_tradelist WHERE TradeStatus=4 AND ChargeType=4", 16502, 1,
                               L"QVF202616503", {16503}, "the order number search"});
}

// 订单 > 订单查询 with the demo compensations: 订单补款明细 opens the query on today's
// rows and sums, and 售后操作 > 订单补款 on a demo order books it through the dialog,
// whose order cell then shows the new value.
TEST_F(WindowGallery, TheOrderCompensationDialogAndQueryFromTheOrderQuery) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::string lastRec = "0", lastBill = "0";
  // The highest numbers of the two tables are noted before anything is booked. They separate the
  // rows made here from the demo rows, in the check and in the clean-up; CONCAT hands the number
  // over as text.
  ForEachServerRow("SELECT CONCAT(IFNULL(MAX(RecID),0)) FROM g_trade_drawback", [&](const soci::row& r) {
    lastRec = db::CellText(r, 0);
    return false;
  });
  ForEachServerRow("SELECT CONCAT(IFNULL(MAX(InOutID),0)) FROM g_money_inout", [&](const soci::row& r) {
    lastBill = db::CellText(r, 0);
    return false;
  });
  // The menu is opened before its entry is clicked, with the events pumped in between, so the
  // entry is reached the way a user reaches it.
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradesearch")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  // The active tab is checked by its registered name, because a click that opened nothing would
  // leave another tab in front and the later lookups would run on the wrong window.
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "TradeQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());

  std::size_t listed = 0;
  std::wstring waiting;
  std::vector<std::string> queryRules;
  // Set up before the click, because the click runs the window modally and comes back after it is
  // closed. The callback therefore copies what it sees into the locals declared above. WM_CLOSE is
  // posted and not sent, so the window closes after the callback has returned.
  qvtest::WhenWindowOpens("TradeDrawbackQueryWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    listed = box->root().find_first(L"#tb_list").select_all(L":root > tr[rec_id]").size();
    waiting = box->root().find_first(L"#nocheck_money_count").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "TradeDrawbackQueryWindow.png").wstring()));
    queryRules = ViewRules(box->hwnd(), "TradeDrawbackQueryWindow from the order query");
    win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_drawback_detail")));
  qvview::Pump();
  // A lower bound and not an exact count, as the query covers the whole day and may list more than
  // the demo rows. If the window did not open, listed is still 0 and this fails.
  EXPECT_GE(listed, 3u) << "today's demo compensations";
  EXPECT_FALSE(waiting.empty() || waiting == L"0.0000") << qv::WideToUtf8(waiting);
  for (const std::string& b : queryRules) ADD_FAILURE() << b;

  // One demo order found by its number, booked from its context menu.
  SetCtrlText(tab, "#time_limit", L"2000-01-01");
  // The early start date set before this keeps the time limit from hiding the order, so kind 1
  // with the order number alone decides what is found.
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#select_type"), json::value(1)));
  SetCtrlText(tab, "#search_content", L"QVB202615505");
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15505\"]");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  std::vector<std::string> dialogRules;
  bool saved = false;
  qvtest::WhenWindowOpens("TradeDrawBackWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    const element reasons = box->root().find_first(L"#sel_reason");
    // The reasons are a drop-down of ticks: one click opens it, one ticks reason 15501, and Escape
    // closes the list so that it does not lie over the fields filled in next.
    htmlayout::input::Click(reasons);
    qvview::Pump();
    if (const element o = reasons.find_first(L"option[value=\"15501\"]")) htmlayout::input::Click(o);
    htmlayout::input::Key(*reasons.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
    EXPECT_TRUE(htmlayout::input::ChooseOption(box->root().find_first(L"#sel_account"), json::value(5501)));
    htmlayout::input::SetEditValue(box->root().find_first(L"#edt_backvalue"), L"10");
    qvview::Pump();
    WaitForData(box->hwnd(), box->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "TradeDrawBackWindow-15505.png").wstring()));
    dialogRules = ViewRules(box->hwnd(), "TradeDrawBackWindow from the order query");
    // Cleared just before the save, so saved becomes true when the success message is the one and
    // only box.
    boxes_.boxes.clear();
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    saved = boxes_.boxes == std::vector<std::wstring>{L"订单补款成功!"};
    // A successful save may have closed the dialog already, so the handle is tested first. After a
    // refused save the posted close ends the modal run, and the test can go on to report the
    // failure.
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  const element item = tab->root().find_first(L"#mnu_drawback");
  ASSERT_TRUE(item);
  // Raises the context menu from code: the entry's parent is the menu, and the menu's parent is
  // the element it is shown for. The entry can then be clicked like one in an open menu.
  item.parent().show_popup(item.parent().parent());
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  EXPECT_TRUE(saved) << "订单补款 booked nothing";
  for (const std::string& b : dialogRules) ADD_FAILURE() << b;
  std::string booked;
  // The join through InOutID proves that the compensation and the money record belong together.
  // The amount 10 is stored twice with opposite meaning: -10.0000 on the order's side and 10.0000
  // as money going out.
  ForEachServerRow("SELECT CONCAT(d.DrawBackValue, ':', m.AmountOut) FROM g_trade_drawback d JOIN g_money_inout m "
                   "ON m.InOutID=d.InOutID WHERE d.TradeID=15505 AND d.RecID>" + lastRec,
                   [&](const soci::row& r) {
                     booked = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(booked, "-10.0000:10.0000");

  // The demo rows as they were.
  ExecuteSql("DELETE FROM g_trade_drawback WHERE RecID>" + lastRec);
  ExecuteSql("DELETE FROM g_money_inout WHERE InOutID>" + lastBill);
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=15505 AND LogDetail='订单补款'");
  ExecuteSql("UPDATE g_trade_tradelist SET DrawbackValue=0 WHERE TradeID=15505");
  CloseAll();
}

// 订单 > 订单查询 with the demo orders of its undo actions: the context menu raised on
// the checked shipped order offers 取消发货, which takes it back to 待发货, and the
// list shows the new state; the refund marks of two orders are cleared from the menu.
TEST_F(WindowGallery, TheOrderQueryMenuActsOnTheCheckedOrdersAndTheListFollows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradesearch")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "TradeQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  // Used for two searches of different kinds. The ASSERT inside leaves just this lambda, so the
  // callers check the rows they need themselves.
  const auto search = [&](int type, const wchar_t* text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#select_type"), json::value(type)));
    SetCtrlText(tab, "#search_content", text);
    ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_search")));
    qvview::Pump();
    WaitForData(tab->hwnd(), tab->root());
  };
  search(1, L"QVA202615307");
  element row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15307\"]");
  ASSERT_TRUE(row);
  // The left click chooses the order, the right click then raises the menu, whose entries are
  // enabled according to the chosen order.
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  qvview::Pump();
  const element reject = tab->root().find_first(L"#mnu_trade_reject");
  ASSERT_TRUE(reject);
  EXPECT_FALSE(reject.get_state(htmlayout::STATE_DISABLED)) << "a shipped, stocked-out order";
  // The counterpart: a shipped order can be taken back but not reviewed, so the two entries must
  // differ in state. A menu that enables everything would pass the first check alone.
  EXPECT_TRUE(tab->root().find_first(L"#mnu_trade_check").get_state(htmlayout::STATE_DISABLED));
  // the menu stands at the row it was raised on, not at the page's corner
  win::RECT rowAt{}, itemAt{};
  // With the row at 300,200 the first entry must lie at 198 or lower and to the right of 320. A
  // menu placed at the page's corner misses both bounds. Row and entry are measured in the same
  // poll, so they belong to the same layout.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::ElementScreenRect(tab->hwnd(), row, &rowAt) &&
               qvdisplay::ElementScreenRect(tab->hwnd(), tab->root().find_first(L"#mnu_trade_detail"), &itemAt) &&
               itemAt.top >= rowAt.top - 2 && itemAt.left > rowAt.left + 20;
      },
      kWait))
      << "row " << rowAt.left << "," << rowAt.top << " item " << itemAt.left << "," << itemAt.top;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "TradeQueryWindow-undo-menu.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "TradeQueryWindow with its context menu")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(reject));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  // Looked up again because the action reloads the list, and the element held from before may no
  // longer be part of it.
  row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15307\"]");
  ASSERT_TRUE(row);
  // The state is kept twice in a row, as a number in the attribute and as text in the cell. Both
  // are checked, since an update of one alone would leave the menu and the display at odds.
  EXPECT_EQ(row.get_attribute(L"data-TradeStatus", L""), L"5");
  EXPECT_EQ(GetElemText(row, "[field=TradeStatus]"), L"待发货");
  std::string state;
  // The two values are read as one text: 5:0 is waiting for shipment with the stock-out mark taken
  // back. Status 5 with the mark still set would read 5:1.
  ForEachServerRow("SELECT CONCAT(TradeStatus, ':', bStockout) FROM g_trade_tradelist WHERE TradeID=15307",
                   [&](const soci::row& r) {
                     state = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(state, "5:0");

  search(9, L"退款标记演示");  // the service remark of 15315 and 15316
  std::size_t marked = 0;
  for (int id : {15315, 15316}) {
    const element r = tab->root().find_first((L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
    ASSERT_TRUE(r) << id;
    // The first order is clicked plainly, which starts a new choice; the second with Ctrl, which
    // adds to it. Without the key the second click would replace the first and the menu would act
    // on one order.
    htmlayout::input::Click(r, id == 15316 ? htmlayout::CONTROL_KEY_PRESSED : 0);
    qvview::Pump();
    marked += r.get_state(htmlayout::STATE_CHECKED) ? 1 : 0;
  }
  EXPECT_EQ(marked, 2u);
  // The answer is queued before the action, because the confirming question is asked and answered
  // while the menu click is still running.
  boxes_.answers.push_back(win::IDYES);
  ASSERT_TRUE(htmlayout::input::RightClick(tab->root().find_first(L"#trade_list > tr[rec_id=\"15316\"]")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#mnu_clear_refund")));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  std::string refunds;
  // Sorted by TradeID inside GROUP_CONCAT, so the text has a fixed order. 0,0 proves that both
  // orders were cleared and not just the one the menu was raised on.
  ForEachServerRow("SELECT GROUP_CONCAT(RefundStatus ORDER BY TradeID) FROM g_trade_tradelist WHERE TradeID IN "
                   "(15315, 15316)",
                   [&](const soci::row& r) {
                     refunds = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(refunds, "0,0");

  // Puts back the states the demo data had: the shipped order with its stock-out mark, and two
  // different refund marks, 1 and 2. The log lines are removed by their text, so other entries of
  // these orders stay.
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=8, bStockout=1 WHERE TradeID=15307");
  ExecuteSql("UPDATE g_trade_tradelist SET RefundStatus=1 WHERE TradeID=15315");
  ExecuteSql("UPDATE g_trade_tradelist SET RefundStatus=2 WHERE TradeID=15316");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID IN (15307, 15315, 15316) AND "
             "LogDetail IN ('取消发货', '订单清除退款')");
  CloseAll();
}

// Goes through the order menu and its archive submenu by clicks, chooses stock-out 15601 and
// checks that its two goods lines load into the detail list. Nothing is changed on the server, so
// there is nothing to put back.
TEST_F(WindowGallery, TheArchivedStockoutsFromTheOrderArchiveMenuWithTheirThreeTabs) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // The outer menu, the submenu and the entry are clicked in turn with a pump after each, as the
  // inner levels open from the outer ones. The path in the message tells which level failed.
  for (const char* path : {"#li_trade", "#li_trade_history", "#li_trade_history #li_m_stockout_history"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockoutHistoryWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element row = w->root().find_first(L"#stockout_list > tr[rec_id='15601']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_EQ(w->root().find_first(L"#stockout_detail").select_all(L"tr[rec_id]").size(), 2u);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockoutHistoryWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockoutHistoryWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

// Restores archived order 15620 from the archive tab and checks the two message boxes and the
// list. The picture and the rules come before the restore, while the row is still there.
TEST_F(WindowGallery, TheArchivedOrdersFromTheOrderArchiveMenuRestoreRemovesTheirRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  for (const char* path : {"#li_trade", "#li_trade_history", "#li_trade_history #li_m_trade_history"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "TradeHistoryWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element row = w->root().find_first(L"#trade_list > tr[rec_id='15620']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeHistoryWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeHistoryWindow in main")) ADD_FAILURE() << b;

  // The restore takes the rows marked by this attribute, so one marked row gives the count of 1 in
  // the closing message.
  row.set_attribute(L"check", L"1");
  boxes_.boxes.clear();
  // Two boxes come up in a row: the question, answered with yes, and the report, answered with OK.
  // Both answers are laid out before the click, since the boxes are shown while it runs.
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#mnu_restore_histrade")));
  qvview::Pump();
  WaitForData(h, w->root());
  // Compares the texts in the order they appeared, so a report without the question before it
  // fails too.
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定恢复选择的订单?", L"恢复订单1个"}));
  EXPECT_FALSE(w->root().find_first(L"#trade_list > tr[rec_id='15620']"));
  ExecuteSql("CALL SP_SPECIAL_HISTORY_DATA(@h111_summary, '15620')");
  CloseAll();
}

// 订单 > 委外订单 opens the outsourced orders as a tab; a type-tree node picked with the
// pointer narrows the list, and 委外发货 clicked on screen ships the two waiting orders.
TEST_F(WindowGallery, TheOutsourcedOrdersFromTheOrderMenuFilterByTypeAndShipDirectly) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_outsend", "TradeOutSendWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeOutSendWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_GE(stats.value("listRows", 0), 10);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeOutSendWindow-in-main.png").wstring()));
  const element list = desk->root().find_first(L"#trade_list");
  const auto clickAt = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };

  // 科捷 in the type tree: only the 科捷 orders stay.
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#trade_filter_type option[value=\"31\"]")));
  // Both halves are needed. 79011 is in the full list too, so its presence alone proves nothing;
  // the filter has worked when 79007 has gone as well.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.find_first(L":root > tr[rec_id=\"79011\"]") && !list.find_first(L":root > tr[rec_id=\"79007\"]");
      },
      kWait))
      << "the 科捷 node did not narrow the list";
  // Node 0 lifts the type filter. The two orders to be shipped must be back before they can be
  // ticked below.
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#trade_filter_type option[value=\"0\"]")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.find_first(L":root > tr[rec_id=\"79007\"]") && list.find_first(L":root > tr[rec_id=\"79009\"]");
      },
      kWait));

  for (int id : {79007, 79009}) {
    // The rows are looked up after the filter was lifted, because the reload may have replaced
    // them. The tick is set as a state directly; the pointer is kept for the button.
    element row = list.find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
    ASSERT_TRUE(row) << id;
    row.set_state(htmlayout::STATE_CHECKED);
  }
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_trade_direct_send")));
  std::string shipped;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        // The states of both orders in one text, sorted by TradeID: 8,8 means that both were
        // shipped, while 8,10 would show that the second still waits. The comma expression stores
        // the value and returns false, which ends the reading after this row.
        ForEachServerRow("SELECT GROUP_CONCAT(TradeStatus ORDER BY TradeID) FROM g_trade_tradelist "
                         "WHERE TradeID IN (79007, 79009)",
                         [&](const soci::row& r) { return shipped = db::CellText(r, 0), false; });
        return shipped == "8,8";
      },
      kWait))
      << "states " << shipped;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !list.find_first(L":root > tr[rec_id=\"79007\"]"); }, kWait))
      << "the shipped order's row stays";
  // Takes the two orders back to waiting, with the shipped mark and the time cleared, so the tab
  // lists them again for the other case on this window.
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=10, bSnd=0, SndTime=NULL WHERE TradeID IN (79007, 79009)");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID IN (79007, 79009) AND LogDetail='委外发货'");
  CloseAll();
}

// 订  单 > 物流同步 and 物流推送 as shipping staff open them: both tabs list their demo
// orders within the rules (home-installation rows coloured), and 修改物流 opens framed
// over the sync tab on a double click.
TEST_F(WindowGallery, TheLogisticsSyncAndPushTabsFromTheOrderMenuWithTheLogisticsDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const auto open = [&](const wchar_t* id, const char* name) { return OpenTabWithData(main, id, name); };
  CBaseWindow* syn = open(L"#li_m_trade_syn", "LogisticSynWindow");
  ASSERT_NE(syn, nullptr);
  for (const std::string& b : ViewRules(syn->hwnd(), "LogisticSynWindow in main")) ADD_FAILURE() << b;
  const element home = syn->root().find_first(L"#trade_list > tr[rec_id=\"16636\"]");
  ASSERT_TRUE(home) << "the failed home-installation order";
  EXPECT_TRUE(syn->root().find_first(L"#trade_list > tr[rec_id=\"16632\"]"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(syn->hwnd(), (Folder() / "LogisticSynWindow-in-main.png").wstring()));

  bool seen = false;
  // Registered before the double click, as the dialog runs modally inside it. seen is set first,
  // so the check after the click tells a dialog that did not open from one that broke a rule.
  qvtest::WhenWindowOpens("LogisticSynDetailWindow", [&](htmlayout::CCoolWindow* opened) {
    auto* d = static_cast<CBaseWindow*>(opened);
    seen = true;
    WaitForData(d->hwnd(), d->root());
    for (const std::string& b : ViewRules(d->hwnd(), "LogisticSynDetailWindow over the sync tab")) ADD_FAILURE() << b;
    // The number field must be filled from the order that was double-clicked; an empty one would
    // mean that the dialog opened without its order.
    EXPECT_FALSE(GetCtrlText(d, "#edt_postid").empty());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "LogisticSynDetailWindow.png").wstring()));
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  // The double click goes to the first cell of the row. It comes back once the close posted in the
  // callback has ended the dialog.
  EXPECT_TRUE(htmlayout::input::DoubleClick(home.find_first(L"td")));
  qvview::Pump();
  EXPECT_TRUE(seen) << "the logistics dialog over the tab";

  // The second tab is opened while the sync tab stays open in the same main window, so each tab is
  // checked through its own pointer.
  CBaseWindow* push = open(L"#li_m_trade_logistic", "TradeLogisticPush");
  ASSERT_NE(push, nullptr);
  for (const std::string& b : ViewRules(push->hwnd(), "TradeLogisticPush in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(push->root().find_first(L"#trade_list > tr[rec_id=\"16642\"]"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(push->hwnd(), (Folder() / "TradeLogisticPush-in-main.png").wstring()));
  CloseAll();
}

// 订  单 > 跨境电商 as a customs clerk opens it: the filings and the consumers in tabs
// on the demo rows (consumer numbers masked), then a filing's binding window from the
// list; each on screen within the rules.
TEST_F(WindowGallery, TheCustomsFilingsAndConsumersFromTheOrderMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The customs entries lie two levels deep, so the whole path of clicks is given: the order menu,
  // its customs submenu and the entry itself.
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenByClicks(main, {L"#li_trade", L"#li_trade_hg", id}, name);
  };
  std::filesystem::create_directories(Folder());
  CBaseWindow* filings = open(L"#li_m_trade_hg_specmatch", "TradeHgSpecMatchWindow");
  ASSERT_NE(filings, nullptr);
  EXPECT_TRUE(filings->root().find_first(L"#tb_list > tr[rec_id=\"82004\"]"));
  for (const std::string& b : ViewRules(filings->hwnd(), "TradeHgSpecMatchWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(filings->hwnd(), (Folder() / "TradeHgSpecMatchWindow-in-main.png").wstring()));

  bool bindShown = false;
  qvtest::WhenWindowOpens("TradeHgSpecBindWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    // The flag becomes true when the window shows the product of the chosen filing, so it covers
    // both that the window opened and that it opened on the right row.
    bindShown = box->root().find_first(L"[field=ProductID]").get_value().to_string() == L"KJ-82004";
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "TradeHgSpecBindWindow-from-list.png").wstring()));
    for (const std::string& b : ViewRules(box->hwnd(), "TradeHgSpecBindWindow")) ADD_FAILURE() << b;
    win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  const element row = filings->root().find_first(L"#tb_list > tr[rec_id=\"82004\"]");
  ASSERT_TRUE(row);
  // A single click chooses the row first, then the double click opens the binding window for it.
  htmlayout::input::Click(row);
  qvview::Pump();
  htmlayout::input::DoubleClick(row);
  qvview::Pump();
  EXPECT_TRUE(bindShown);

  CBaseWindow* consumers = open(L"#li_m_trade_hg_customer", "TradeHgCustomerWindow");
  ASSERT_NE(consumers, nullptr);
  const std::wstring text = consumers->root().find_first(L"#tb_list").text();
  // The pair belongs together: the nickname proves that the demo consumer is in the list, and the
  // full identity number must not be in its text. Without the first check an empty list would pass
  // as masked.
  EXPECT_NE(text.find(L"tb_kj_buyer01"), std::wstring::npos);
  EXPECT_EQ(text.find(L"330106199001011234"), std::wstring::npos);
  for (const std::string& b : ViewRules(consumers->hwnd(), "TradeHgCustomerWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(consumers->hwnd(), (Folder() / "TradeHgCustomerWindow-in-main.png").wstring()));
  CloseAll();
}

// 订单 > 委外订单 > 筛选 as a clerk uses it: the panel with its times and four drop-downs
// within the rules, a pay-time span and 筛选 clicked with the pointer list the demo orders
// paid in it; then 80001 and 80002 ticked and moved with 仓库 > 委外演示FBP乙仓: 80001 moves,
// 80002 (checked out by another user) is reported.
TEST_F(WindowGallery, TheOutsourcedOrderFilterNarrowsByPayTimeAndTheWarehouseMenuMovesAnOrder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  int reports = 0;
  qvtest::StandInWindows standIns;
  standIns.Register("ErrorListWindow", 1, [&](const qvtest::StandInRun&, void*) { ++reports; });
  const auto one = &ServerText;
  // The highest log number before the case. The clean-up deletes just the newer lines of the demo
  // orders, so log lines that came with the demo data stay.
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_outsend", "TradeOutSendWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  const auto clickAt = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  const element list = desk->root().find_first(L"#trade_list");
  // Keeps the demo orders 80001 to 80010 and leaves out those of other cases, so the expected
  // lists do not depend on them. A vector and not a set, because the order of the rows is compared
  // too.
  const auto shown = [&] {
    std::vector<int> ids;
    for (const element& row : list.select_all(L":root > tr[rec_id]")) {
      const int id = row.get_attribute_int(L"rec_id", 0);
      if (id >= 80001 && id <= 80010) ids.push_back(id);
    }
    return ids;
  };
  ASSERT_TRUE(clickAt(desk->root().find_first(L"div[panel=trade_sort]")));
  // The filter button is hidden until its panel is in front. The panel also loads the entries of
  // its drop-downs, which the next wait gives time for before the rules are checked.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return desk->root().find_first(L"#btn_sort").is_visible(); }, kWait));
  WaitForData(h, desk->root());
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeOutSendWindow filter panel", &stats)) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeOutSendWindow-filter.png").wstring()));
  // The two times are set as values; the list does not change until the filter button is clicked.
  desk->root().find_first(L"#pay_begin_dt").set_value(json::value(L"2026-11-10 00:00:00"));
  desk->root().find_first(L"#pay_end_dt").set_value(json::value(L"2026-11-21 00:00:00"));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_sort")));
  // Five of the ten demo orders were paid within the span, and they must come in this order, from
  // 80008 down to 80004. The same orders sorted the other way round would not match.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        return shown() == std::vector<int>{80008, 80007, 80006, 80005, 80004};
      },
      kWait));

  // The reset empties the fields, and the filter has to be applied once more before the list shows
  // the ten orders again.
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_reset")));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_sort")));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        return shown().size() == 10u;
      },
      kWait));
  // Ticks left from the reload or an earlier click are cleared first, so the question below counts
  // exactly the two orders ticked here. With a third tick it would ask about 3.
  for (const element& row : list.select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
  for (int id : {80001, 80002})
    list.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").set_state(htmlayout::STATE_CHECKED);
  const element menu = desk->root().find_first(L"#trade_ctx_menu");
  menu.show_popup(list.find_first(L":root > tr[rec_id=\"80001\"]"));
  const element sub = desk->root().find_first(L"#mnu_modify_warehouse_batch");
  // The submenu may already have opened along with the menu; it is raised here just when it has
  // not.
  if (!sub.is_visible()) sub.show_popup(sub.parent());
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};
  // The value is the number of a warehouse. The demo warehouses happen to share the numbers 80001
  // and 80002 with the two orders, so mind which one a line means.
  EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#mnu_modify_warehouse_batch > li[value=\"80002\"]")));
  qvview::Pump();
  // The question counts the ticked orders, 2, although one of them cannot be moved; that comes out
  // during the move and goes to the error list.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"确定要对选中的 2 个订单修改仓库?"});
  EXPECT_EQ(reports, 1);  // 80002 is checked out by another user
  // The text holds the warehouse of order 80001 and, after the slash, that of order 80002.
  // 80002/80001 means that the first moved and the second kept its old one.
  EXPECT_EQ(one("SELECT CONCAT(WarehouseID, '/', (SELECT WarehouseID FROM g_trade_tradelist WHERE TradeID=80002)) "
                "FROM g_trade_tradelist WHERE TradeID=80001"),
            "80002/80001");
  // The row must show the new warehouse's name without a further search, so the list follows the
  // change by itself.
  EXPECT_EQ(GetElemText(list.find_first(L":root > tr[rec_id=\"80001\"]"), "[field=WarehouseID]"), L"委外演示FBP乙仓");
  // Back to the first warehouse, so that a second run starts from the same place and the move has
  // something to change.
  ExecuteSql("UPDATE g_trade_tradelist SET WarehouseID=80001 WHERE TradeID=80001");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID BETWEEN 80001 AND 80010 AND RecID>" + lastLog);
  CloseAll();
}

// 订  单 > 跨境电商 > 跨境订单管理 as a customs clerk opens it: the demo customs orders in a
// tab with their states, a clicked order's goods with their filings below, on screen
// within the rules.
TEST_F(WindowGallery, TheCustomsOrdersFromTheOrderMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  for (const wchar_t* path : {L"#li_trade", L"#li_trade_hg", L"#li_m_trade_hg_order"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(path))) << qv::WideToUtf8(path);
    qvview::Pump();
  }
  CBaseWindow* orders = main->ActiveTabWindow();
  ASSERT_TRUE(orders && GetWindowRegistryName(orders) == "TradeHgOrderWindow");
  WaitForData(orders->hwnd(), orders->root());
  const element row = orders->root().find_first(L"#trade_list > tr[rec_id=\"83010\"]");
  ASSERT_TRUE(row);
  EXPECT_EQ(GetElemText(row, "[field=OuterTradeStatus]"), L"海关验证失败");
  // The second cell is clicked and not the row as a whole; the click makes the window load the
  // order's goods into the lower list.
  htmlayout::input::Click(row.child(1));
  qvview::Pump();
  WaitForData(orders->hwnd(), orders->root());
  // The header is excluded, since it is there with no goods loaded and would satisfy the check by
  // itself.
  EXPECT_TRUE(orders->root().find_first(L"#tradegoods_list > tr:not(.header)"));
  std::filesystem::create_directories(Folder());
  for (const std::string& b : ViewRules(orders->hwnd(), "TradeHgOrderWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(orders->hwnd(), (Folder() / "TradeHgOrderWindow-in-main.png").wstring()));
  CloseAll();
}

// 订  单 > 订单抓取 and 库 存 > 平台货品管理's download result as a merchant uses them: the
// authorised demo shops listed, a download by order number logged, then the result
// of shop 73001 with its counts, its unmatched goods at hand; each on screen within the rules.
TEST_F(WindowGallery, TheOrderDownloadTabAndTheGoodsDownloadResultFromTheirMenus) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const auto open = [&](const wchar_t* id, const char* name) { return OpenTabWithData(main, id, name); };
  std::filesystem::create_directories(Folder());
  int logFrom = 0;
  // The mark for the clean-up: the log line written by the download gets a higher LogID. An empty
  // table gives 0, and the delete below then removes whatever was written since.
  ForEachServerRow("SELECT IFNULL(MAX(LogID), 0) FROM g_api_tradedown_log",
                   [&](const soci::row& r) { return logFrom = static_cast<int>(db::CellInt(r, 0)), false; });

  CBaseWindow* down = open(L"#li_m_li_newtrade_down", "ApiTradeDownWindow");
  ASSERT_NE(down, nullptr);
  element shop;
  // The row is found by the text in its shop cell. Returning true from the callback ends the
  // search, so shop stays at the first match; without a match it stays empty and the assertion
  // stops the case.
  down->root().select(L"#shop_list > tr", [&](const element& row) {
    const element c = row.find_first(L"td[field=ShopID]");
    if (c && c.text() == L"73001") shop = row;
    return bool(shop);
  });
  ASSERT_TRUE(shop) << "demo shop 73001 listed";
  for (const std::string& b : ViewRules(down->hwnd(), "ApiTradeDownWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(down->hwnd(), (Folder() / "ApiTradeDownWindow-in-main.png").wstring()));
  // The shop is chosen before the download is started, as the task is made for the chosen shop and
  // the entered order number.
  htmlayout::input::Click(shop);
  qvview::Pump();
  htmlayout::input::TypeText(down->root().find_first(L"#edt_tradeno"), L"TB73001-GALLERY");
  htmlayout::input::Click(down->root().find_first(L"#btn_download"));
  qvview::Pump();
  EXPECT_NE(down->root().find_first(L"#trade_log").text().find(L"下载任务已提交"), std::wstring::npos);
  int logged = 0;
  // Number and shop are both in the condition, so exactly one task for the right shop is wanted. A
  // download started for a second shop as well would be seen in the shop's absence here, or in a
  // count other than 1 for a doubled click.
  ForEachServerRow("SELECT COUNT(*) FROM g_api_tradedown_log WHERE TradeNO='TB73001-GALLERY' AND ShopID=73001",
                   [&](const soci::row& r) { return logged = static_cast<int>(db::CellInt(r, 0)), false; });
  EXPECT_EQ(logged, 1);
  ExecuteSql("DELETE FROM g_api_tradedown_log WHERE LogID > " + std::to_string(logFrom));

  CBaseWindow* goods = open(L"#li_m_platform_goods_search", "ApiGoodsMatchSearchWindow");
  ASSERT_NE(goods, nullptr);
  // The shop is chosen before the result button is clicked, since the result window shows the last
  // download of that shop.
  ASSERT_TRUE(htmlayout::input::ChooseOption(goods->root().find_first(L"#sel_shoplist_down"), json::value(73001)));
  qvview::Pump();
  std::vector<std::string> broken;
  std::wstring counts;
  bool unmatchedSeen = false;
  qvtest::WhenWindowOpens("ApiDownloadResultWindow", [&](htmlayout::CCoolWindow* opened) {
    auto* d = static_cast<CBaseWindow*>(opened);
    WaitForData(d->hwnd(), d->root());
    // The three figures are joined with a slash after each, giving 10/8/2/ for 10 goods in total,
    // 8 done and 2 failed. A swapped or missing figure changes the text.
    for (const char* id : {"#t_download_all", "#t_download_succ", "#t_download_fail"}) counts += GetCtrlText(d, id) + L"/";
    for (std::string& b : ViewRules(d->hwnd(), "ApiDownloadResultWindow")) broken.push_back(std::move(b));
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "ApiDownloadResultWindow-73001.png").wstring()));
    // With no disabled attribute the button for the unmatched goods can be used, which is what the
    // two failed ones should lead to.
    unmatchedSeen = !d->root().find_first(L"#btn_goto_import").get_attribute(L"disabled");
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  htmlayout::input::Click(goods->root().find_first(L"#btn_show_result"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(counts, L"10/8/2/");
  EXPECT_TRUE(unmatchedSeen);
  CloseAll();
}

// 订 单 > 订单查询 with the shipping-action demo orders found by their phones' prefix;
// the waybill number of the order never tracked changed through its input dialog,
// stored with its log line, then put back; a printed order's reprint reaches its
// number entry after the question.
TEST_F(WindowGallery, TheOrderQueryFromTheMenuChangesAWaybillNumberThroughItsDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_trade #li_m_tradesearch")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "TradeQueryWindow");
  WaitForData(tab->hwnd(), tab->root());
  std::filesystem::create_directories(Folder());
  // Search kind 7 goes by phone. The ten digits given are one short of a full mobile number, so
  // the search has to match by prefix to find the nine orders.
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#select_type"), json::value(7)));
  SetCtrlText(tab, "#search_content", L"1391231540");
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  // The nine orders are looked for one by one, and the number in the message names the one that is
  // missing.
  for (int id = 15401; id <= 15409; ++id)
    EXPECT_TRUE(tab->root().find_first((L"#trade_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str())) << id;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "TradeQueryWindow-shipping-orders.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "TradeQueryWindow with the shipping-action orders")) ADD_FAILURE() << b;

  const element row = tab->root().find_first(L"#trade_list > tr[rec_id=\"15403\"]");
  ASSERT_TRUE(row);
  ASSERT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(row));
  qvview::Pump();
  const element change = tab->root().find_first(L"#mnu_modify_postid");
  ASSERT_TRUE(change);
  std::vector<std::string> broken;
  std::wstring shown;
  // Again registered before the menu click that runs the dialog. The stored number is read before
  // the new one is written over it, so shown proves what the dialog started with.
  qvtest::WhenWindowOpens("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TradeInputWindow-waybill.png").wstring()));
    for (std::string& b : ViewRules(w->hwnd(), "TradeInputWindow for a waybill number")) broken.push_back(std::move(b));
    shown = GetCtrlText(w, "#edt_input");
    SetCtrlText(w, "#edt_input", L"QVA15403009");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    // A ModalResult of -1 means that the dialog has not been ended, so the save was refused. It is
    // then closed from here, because the menu click would otherwise not return.
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(change));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(shown, L"QVA15403001") << "the dialog starts from the stored number";
  // The row is looked up again after the reload and must show the new number, before the server is
  // asked for the stored one.
  EXPECT_EQ(GetElemText(tab->root().find_first(L"#trade_list > tr[rec_id=\"15403\"]"), "td[field=PostID]"),
            L"QVA15403009");
  std::string stored, logged;
  ForEachServerRow("SELECT PostID FROM g_trade_tradelist WHERE TradeID=15403",
                   [&](const soci::row& r) { return stored = db::CellText(r, 0), false; });
  // All log lines of the order are joined, so the comparison also fails when the change was logged
  // twice or something else was logged with it.
  ForEachServerRow("SELECT GROUP_CONCAT(LogDetail) FROM g_trade_log WHERE TradeID=15403",
                   [&](const soci::row& r) { return logged = db::CellText(r, 0), false; });
  EXPECT_EQ(stored, "QVA15403009");
  EXPECT_EQ(logged, "物流单号从：QVA15403001改为：QVA15403009");

  // A printed order's reprint asks once, then its number entry opens over the list.
  const element printed = tab->root().find_first(L"#trade_list > tr[rec_id=\"15401\"]");
  ASSERT_TRUE(printed);
  ASSERT_TRUE(htmlayout::input::Click(printed));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(printed));
  qvview::Pump();
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};
  bool entryOpened = false;
  qvtest::WhenWindowOpens("WritePostIDWindow", [&](htmlayout::CCoolWindow* w) {
    entryOpened = true;
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "WritePostIDWindow-reprint.png").wstring()));
    for (std::string& b : ViewRules(w->hwnd(), "WritePostIDWindow for a reprint")) broken.push_back(std::move(b));
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  // The callback above has not run yet, as its window opens during the click below. Clearing here
  // removes the texts already reported for the first dialog, so they are not reported again.
  broken.clear();
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#mnu_print_express")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(entryOpened);
  // The question names the order's number, so it also proves that the reprint was started for the
  // order that was clicked, and that it asked once.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"QVA202615401已打印物流单，确定重新打印吗？"});

  // The old waybill number goes back into the order and the log line is deleted by the start of
  // its text. Without this a second run would find the new number in the dialog.
  ExecuteSql("UPDATE g_trade_tradelist SET PostID='QVA15403001' WHERE TradeID=15403");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=15403 AND LogDetail LIKE '物流单号从：%'");
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
