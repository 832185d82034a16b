// 库 存 > 货位库存管理 on the private MariaDB with the demo rows of warehouses 52001 and
// 52002 (positions 52-A-01 52001, 52-A-02 52002, 52-B-01 52004, unknown-shelf 52-X-01
// 52007; temporary -52001) put back before each case: the tab from the menu, its tree
// and SKU lists, the reorder and delete of a SKU's position rows, and the transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/base/cool_panel.h"
#include "app/framework/view.h"
#include "goods/picker_fixture.h"
#include "server/lost_commit_session.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/picker_params.h"
#include "shell/main/main_window.h"
#include "stock/stock_positions_query/stock_positions_query_window.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/sheet_reader.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Used as a WHERE clause on several tables. It covers the four demo SKUs in both warehouses,
// because SpecID 52004 belongs to warehouse 52002. The extra SKUs that the paging case adds start
// at 52101 and fall outside it, so Reset removes those by their own range.
constexpr const char* kWindowSkus = "SpecID BETWEEN 52001 AND 52004";

// Shared ground for the cases below. Reset puts fixed rows into the database, the helpers drive
// the real tab through clicks and typed text, and State, Log and SpecStock read the result back
// from the tables. A case therefore checks both what the screen shows and what was stored.
class StockPositionsWindowOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ServeWorkerSessions();
    // A fatal assertion in a called function returns from that function only, so a failure in the
    // steps above has to be looked for here before the set-up goes on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RegisterCoolPanelClass());
    Reset();
    // The system setting is remembered so that TearDown can write it back after a case has
    // switched it. IFNULL turns a missing setting into '0', so the query gives one row either way
    // and at(0) has something to read.
    limitDates_ = Column("SELECT IFNULL((SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='stock_bStartLimitDateManagement'), "
                         "'0')").at(0);
    // The demo keeps its goods blocked, away from the goods lists' cases.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=52001");
  }
  void TearDown() override {
    // The first open window is asked for again on each pass instead of walking a list, because
    // destroying a window also destroys the windows it owns. The windows go before Reset and
    // before the base class ends, so none is left working on rows or a session that are being
    // taken away.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    Reset();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=52001");
    Exec("UPDATE g_cfg_sys SET CfgValue='" + limitDates_ + "' WHERE CfgKey='stock_bStartLimitDateManagement'");
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // Runs before and after each case, and again inside cases that need the starting rows more than
  // once. It deletes and inserts rather than correcting single rows, so it works from whatever
  // state an aborted case left behind.
  void Reset() {
    // The trigger has to go first. While it exists it rejects updates of SKU 52001 in
    // g_stock_spec, so the updates further down would fail if the conversion case had stopped
    // before dropping it.
    Exec("DROP TRIGGER IF EXISTS qv_test_conversion_fault");
    // These are the 33 SKUs of the paging case, 52101 to 52133, with their stock rows. Left in
    // place they would make the list of warehouse 52001 longer than the three SKUs other cases
    // expect.
    Exec("DELETE FROM g_stock_spec WHERE SpecID BETWEEN 52101 AND 52199");
    Exec("DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 52101 AND 52199");
    // This stock row is added by the position query case and puts SKU 52004 into warehouse 52001.
    // It is deleted before the updates below, which select by SpecID alone and would otherwise
    // give it stock as well.
    Exec("DELETE FROM g_stock_spec WHERE RecID = 52005");
    // The position query case renames the goods to test special characters, and its keyword
    // searches depend on this exact name.
    Exec("UPDATE g_goods_goodslist SET GoodsName = '货位管理演示水杯' WHERE GoodsID = 52001");
    // Each total equals the sum of the SKU's position rows inserted below: 5+3+2=10 for 52001, 4
    // for 52002, 6+7+0=13 for 52003 and 9 for 52004. Change one side only together with the other.
    Exec("UPDATE g_stock_spec SET Stock = CASE SpecID WHEN 52001 THEN 10 WHEN 52002 THEN 4 WHEN 52003 THEN 13 ELSE 9 "
         "END WHERE " + std::string(kWindowSkus));
    Exec(std::string("DELETE FROM g_stock_operpositionslog WHERE ") + kWindowSkus);
    Exec(std::string("DELETE FROM g_stock_positions WHERE ") + kWindowSkus);
    // Row numbers and position numbers look alike but differ from the third row on: RecID 52003 is
    // position 52004, and RecID 52005 is position 52002. Ticks in the lower list go by RecID,
    // while State and the drop-down lists use PositionsID. A negative PositionsID is the temporary
    // position of a warehouse, and RecID 52008 is a row kept with stock 0.
    Exec("INSERT INTO g_stock_positions (RecID, PositionsID, SpecID, WarehouseID, Priority, Stock, ProductionDate, "
         "Shelflife) VALUES (52001, 52001, 52001, 52001, 100, 5, '2026-01-10', '2027-01-10'), "
         "(52002, 52002, 52001, 52001, 200, 3, NULL, NULL), (52003, 52004, 52001, 52001, 300, 2, NULL, NULL), "
         "(52004, -52001, 52002, 52001, 100, 4, NULL, NULL), (52005, 52002, 52003, 52001, 100, 6, NULL, NULL), "
         "(52006, -52001, 52003, 52001, 200, 7, NULL, NULL), (52007, 52006, 52004, 52002, 100, 9, NULL, NULL), "
         "(52008, 52007, 52003, 52001, 300, 0, NULL, NULL)");
    // Sets the default position of each SKU to its row with the lowest Priority number. SKU 52002
    // has only a temporary row, so its default is the temporary position itself.
    Exec("UPDATE g_stock_spec SET PositionsID = CASE SpecID WHEN 52001 THEN 52001 WHEN 52002 THEN -52001 "
         "WHEN 52003 THEN 52002 ELSE 52006 END WHERE " + std::string(kWindowSkus));
  }
  // "position=stock@priority" of 52001's rows in priority order, then its default.
  std::string State(int spec = 52001) {
    const std::string id = std::to_string(spec);
    // CONCAT gives NULL as soon as one part is NULL, and GROUP_CONCAT gives NULL for no rows, so
    // both parts are wrapped in IFNULL. A SKU without rows then reads " default none" or "
    // default" and its position. FLOOR drops the decimals so that the text stays short.
    return Column("SELECT CONCAT(IFNULL((SELECT GROUP_CONCAT(CONCAT(PositionsID, '=', FLOOR(Stock), '@', Priority) "
                  "ORDER BY Priority, RecID) FROM g_stock_positions WHERE WarehouseID = 52001 AND SpecID = " + id +
                  "), ''), ' default ', IFNULL((SELECT PositionsID FROM g_stock_spec WHERE WarehouseID = 52001 AND "
                  "SpecID = " + id + "), 'none'))")
        .at(0);
  }
  // Entries with the same OperateTime have no fixed order among themselves. A case that expects
  // more than one entry for a SKU should sort them before comparing.
  std::vector<std::string> Log(int spec = 52001) {
    return Column("SELECT OperateDetail FROM g_stock_operpositionslog WHERE WarehouseID = 52001 AND SpecID = " +
                  std::to_string(spec) + " ORDER BY OperateTime");
  }
  // Goes through the menu as a user does, so the menu entry and its caption are checked on the
  // way. The checks are EXPECTs because a function that returns a value cannot use gtest's fatal
  // assertions. Callers have to test the returned tab for null.
  CBaseWindow* OpenFromMenu() {
    OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
    CMainWindow* main = CMainWindow::Instance();
    if (!main) return nullptr;
    EXPECT_EQ(Find(main, L"#li_stock #li_m_positionsstock").text(), L"货位库存管理");
    EXPECT_TRUE(in::Click(Find(main, L"#li_stock")));
    EXPECT_TRUE(in::Click(Find(main, L"#li_m_positionsstock")));
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    EXPECT_NE(tab, nullptr);
    if (tab) {
      EXPECT_EQ(GetWindowRegistryName(tab), "StockPositionsWindow");
    }
    return tab;
  }
  // The warehouse is chosen explicitly, so a case does not depend on the one the tab starts with.
  // The result is null when the menu gave no tab.
  CBaseWindow* OpenOnWarehouse(int warehouse) {
    CBaseWindow* tab = OpenFromMenu();
    if (tab) {
      EXPECT_TRUE(in::ChooseOption(Find(tab, L"#warehouse_list"), json::value(warehouse)));
      qvview::Pump();
    }
    return tab;
  }
  // Clicks the SKU and gives its position rows.
  element OpenSpec(CBaseWindow* tab, int spec) {
    in::Click(Row(Find(tab, L"#all_spec_list"), spec));
    qvview::Pump();
    return Find(tab, L"#spec_positions");
  }
  // A message box or dialog that the click leads to must be announced before this call, since it
  // is answered while the click is being handled.
  static void Press(CBaseWindow* tab, const wchar_t* button) {
    EXPECT_TRUE(in::Click(Find(tab, button))) << qv::WideToUtf8(button);
    qvview::Pump();
  }
  // A missing row or cell gives "?", so it cannot be taken for a cell that is there but empty.
  static std::wstring Cell(const element& row, const wchar_t* field) {
    const element td = row ? row.find_first(std::wstring(L"td[field=") + field + L"]") : element();
    return td ? td.text() : L"?";
  }
  void LimitDates(bool on) {
    Exec(std::string("UPDATE g_cfg_sys SET CfgValue='") + (on ? "1" : "0") +
         "' WHERE CfgKey='stock_bStartLimitDateManagement'");
  }
  // Stock of the SKU's stock row in 52001.
  std::string SpecStock(int spec) {
    return Column("SELECT FLOOR(Stock) FROM g_stock_spec WHERE WarehouseID = 52001 AND SpecID = " +
                  std::to_string(spec)).at(0);
  }
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* sel, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, sel), json::value(id))) << qv::WideToUtf8(sel) << " " << id;
    qvview::Pump();
  }
  // Gives each option as "value:text" in list order, so one comparison covers which positions are
  // offered, how they are named and how they are sorted.
  static std::vector<std::wstring> Options(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    std::vector<std::wstring> out;
    for (const element& o : Find(w, sel).select_all(L"option"))
      out.push_back(o.get_attribute(L"value", L"") + L":" + htmlayout::ctl::OwnOptionText(o));
    return out;
  }
  // Finds the first element in the scope that carries the field name. An empty string means the
  // field is there without content, and "?" means there is no such field.
  static std::wstring Field(const element& scope, const wchar_t* field) {
    const element e = scope.find_first(std::wstring(L"[field=") + field + L"]");
    return e ? htmlayout::ctl::EditText(e) : L"?";
  }
  // Runs `act` in the dialog `name` that `start` opens after closing an earlier one.
  // A posted task would run too soon: a modal loop drains the task queue before each
  // of its messages, its last one too, so a task posted for the second dialog runs
  // while the first is still up. A thread timer looks for the dialog instead; the
  // fixture's clock stands still, so each look moves it on to the next one.
  bool AfterThisDialogIn(const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act,
                         const std::function<void()>& start) {
    // The timer callback is a plain function pointer, so its lambda cannot capture anything. What
    // it needs is kept in static variables, which are set anew on each call. For the same reason
    // two calls cannot be nested.
    static std::string wanted;
    static std::function<void(htmlayout::CCoolWindow*)> step;
    static win::FakeClock* time = nullptr;
    static int looks = 0;
    static bool ran = false;
    // Everything is set before the timer starts, because its first tick already reads these
    // values. A flag left true by an earlier call would make the callback return without doing
    // anything.
    wanted = name;
    step = std::move(act);
    time = &clock;
    looks = 0;
    ran = false;
    // With a null window the timer belongs to the thread, and Windows picks its number. That
    // number arrives in the callback as id and is returned here as timer, and KillTimer needs it
    // in both places.
    const win::UINT_PTR timer = win::SetTimer(nullptr, 0, 10, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      // The active window may be none at all, or one without an object behind it. Both give a null
      // pointer, which the check below counts as a look without success.
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (ran) return;
      if (!w || GetWindowRegistryName(w) != wanted) {
        // Each look moves the clock by the timer's own interval, which makes the next tick due.
        // After 1000 looks of 10 ms, about ten seconds of fixture time, the clock is left alone
        // and the looking ends.
        if (++looks < 1000) time->Advance(10);  // else give up: the caller's check fails
        return;
      }
      // Set before the step runs, because a step usually pumps messages itself and a tick already
      // waiting could come in here again. The step would then run twice.
      ran = true;
      win::KillTimer(nullptr, id);
      step(w);
      // A ModalResult of -1 means the step left the dialog open. Closing it lets its modal loop
      // end, without which start() below would not return. The message is posted, so it is handled
      // after this callback is done.
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    // Makes the first tick due before start() enters the modal loop. Inside that loop only the
    // callback moves the clock, so without this step no look would ever take place.
    clock.Advance(10);
    start();
    // Only needed when the dialog never came, since the callback ends its own timer once it has
    // found the window.
    if (!ran) win::KillTimer(nullptr, timer);
    // The step usually holds references to local variables of the test, so it must not stay in the
    // static variable after they are gone.
    step = {};
    return ran;
  }
  std::string limitDates_ = "0";
  StandInWindows standIns_;
  // Takes only the direct children, unlike Options, so each level of the tree can be compared by
  // itself. The text is the option's own, without that of the options nested in it.
  static std::vector<std::wstring> Names(const element& parent) {
    std::vector<std::wstring> out;
    for (const element& o : parent.select_all(L":root > option"))
      out.push_back(o.get_attribute(L"value", L"") + L":" + htmlayout::ctl::OwnOptionText(o));
    return out;
  }
};

TEST_F(StockPositionsWindowOnServer, TheTreeShowsTheWarehouseAndItsNodesListTheirSkus) {
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  const element tree = Find(tab, L"#positions_list");
  const element root = tree.find_first(L":root > option");
  ASSERT_TRUE(root);
  // The unknown shelf and the node for SKUs with only temporary stock both have the value 0. They
  // differ in their level attribute, 1 and 2, so the selectors below need the level as well as the
  // value.
  EXPECT_EQ(Names(root), (std::vector<std::wstring>{L"52001:52-A区", L"52002:52-B区", L"0:未知货架", L"-52001:暂存",
                                                    L"0:只有暂存"}));
  EXPECT_EQ(Names(root.find_first(L":root > option[value=\"52001\"]")),
            (std::vector<std::wstring>{L"52001:52-A-01", L"52002:52-A-02", L"52003:52-A-03"}));
  EXPECT_EQ(Names(root.find_first(L":root > option[level=\"1\"][value=\"0\"]")),
            (std::vector<std::wstring>{L"52007:52-X-01"}));

  const element list = Find(tab, L"#all_spec_list");
  EXPECT_EQ(Ids(list), (std::vector<int>{52001, 52002, 52003}));
  // One node of the tree, the SKUs expected after a click on it, and the stock shown for the first
  // of them. The Stock column is tied to the node: SKU 52001 shows 3 at position 52-A-02, 5+3=8 at
  // shelf 52-A and 10 for the whole warehouse.
  struct Case {
    const wchar_t* option;
    std::vector<int> ids;
    std::wstring firstStock;
  };
  // Shelf and position numbers overlap, so a selector by value alone depends on the order of the
  // tree. Position 52002 lies inside the first shelf and is met before shelf 52002, while the
  // shelf 52001 case spells out its path to avoid position 52001. SKU 52003 is missing under the
  // only-temporary node because it also has rows on real positions.
  for (const Case& c : std::vector<Case>{
           {L"option[value=\"52002\"]", {52001, 52003}, L"3"},              // a position: its row's stock
           {L":root > option > option[value=\"52001\"]", {52001, 52003}, L"8"},  // a shelf: the sum there
           {L"option[value=\"-52001\"]", {52002, 52003}, L"4"},             // temporary rows with stock
           {L":root > option > option[level=\"2\"][value=\"0\"]", {52002}, L"4"},  // only temporary
           {L":root > option[level=\"0\"]", {52001, 52002, 52003}, L"10"},
       }) {
    SCOPED_TRACE(qv::WideToUtf8(c.option));
    const element option = tree.find_first(c.option);
    ASSERT_TRUE(option);
    // Opened down to the node, as the user does before clicking it.
    for (element up = option.parent(); up && up.tag() == L"option"; up = up.parent())
      up.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    EXPECT_TRUE(in::Click(option));
    qvview::Pump();
    EXPECT_EQ(Ids(list), c.ids);
    if (!c.ids.empty()) {
      EXPECT_EQ(Cell(Row(list, c.ids.front()), L"Stock"), c.firstStock);
    }
  }

  // A keyword is matched as typed: the quote and the percent sign are only text.
  in::ChooseOption(Find(tab, L"#search_cause"), json::value(2));
  Type(tab, L"#search_item", L"水杯' OR '1%");
  Press(tab, L"#btn_search");
  EXPECT_EQ(Ids(list), (std::vector<int>{}));
  in::ChooseOption(Find(tab, L"#search_cause"), json::value(3));
  Type(tab, L"#search_item", L"QV52001-S");
  Press(tab, L"#btn_search");
  EXPECT_EQ(Ids(list), (std::vector<int>{52003}));
  // Two spaces count as no keyword. The prompt appears and the earlier result stays in the list.
  Type(tab, L"#search_item", L"  ");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键字");
  Press(tab, L"#btn_search");
  EXPECT_EQ(Ids(list), (std::vector<int>{52003}));

  // Another warehouse rebuilds the tree.
  EXPECT_TRUE(in::ChooseOption(Find(tab, L"#warehouse_list"), json::value(52002)));
  qvview::Pump();
  EXPECT_EQ(Ids(list), (std::vector<int>{52004}));
  // The root option is looked up again because choosing a warehouse replaced the options, so the
  // old root no longer belongs to the tree. This warehouse has no unknown shelf, and its temporary
  // position has a number of its own, -52002.
  EXPECT_EQ(Names(tree.find_first(L":root > option")),
            (std::vector<std::wstring>{L"52003:52-C区", L"-52002:暂存", L"0:只有暂存"}));
}

TEST_F(StockPositionsWindowOnServer, TheSkuListPagesByTheChosenPageSize) {
  // 33 more SKUs of the demo goods (P01..P33, between 中号 and 小号): 36 in the warehouse.
  std::string specs, stocks;
  for (int i = 1; i <= 33; ++i) {
    const std::string id = std::to_string(52100 + i);
    // The zero in front keeps the codes in number order when they are sorted as text. Without it
    // P10 would come before P2, and the first and last SKU expected on each page would no longer
    // hold.
    const std::string code = (i < 10 ? "P0" : "P") + std::to_string(i);
    // The SQL needs commas between the value groups but none before the first, so the separator
    // depends on whether the string is still empty.
    specs += std::string(specs.empty() ? "" : ", ") + "(" + id + ", 52001, '" + code + "', '分页" + code +
             "', 'QV52001-" + code + "', 0, NOW())";
    stocks += std::string(stocks.empty() ? "" : ", ") + "(52001, " + id + ", 1, 0)";
  }
  Exec("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode, bBlockUp, CreateTime) "
       "VALUES " + specs);
  Exec("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock, PositionsID) VALUES " + stocks);
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  const element list = Find(tab, L"#all_spec_list");
  // Puts row count, first and last SKU, total and page numbers into one string, so that a step
  // cannot pass with the right rows beside a wrong pager. An empty list is written as "-", because
  // front() and back() may not be called on it.
  auto paging = [&] {
    const std::vector<int> ids = Ids(list);
    return std::to_string(ids.size()) + " rows " +
           (ids.empty() ? std::string("-") : std::to_string(ids.front()) + ".." + std::to_string(ids.back())) +
           " total " + qv::WideToUtf8(Find(tab, L"#t_count_show_all").text()) + " page " +
           qv::WideToUtf8(Find(tab, L"#t_current_page").text()) + "/" +
           qv::WideToUtf8(Find(tab, L"#t_total_page").text());
  };
  // The first page holds 大号 (52001), 中号 (52002) and P01 to P28, which ends at 52128. That leaves
  // P29 to P33 and 小号 (52003), six rows, for the second page.
  EXPECT_EQ(paging(), "30 rows 52001..52128 total 36 page 1/2");
  auto enabled = [&](const wchar_t* button) { return !(Find(tab, button).get_state() & htmlayout::STATE_DISABLED); };
  EXPECT_FALSE(enabled(L"#btn_prev_page"));
  // A chosen size takes effect with the next bind (刷新, the pager's buttons).
  struct Step {
    int size;  // 0: leave the size as it is
    const wchar_t* button;
    std::string paging;
  };
  // The steps build on each other in one open tab, so their order matters. With 100 rows a page
  // all 36 fit on one page, and going from page 2 of 2 to that size has to end on page 1.
  for (const Step& c : std::vector<Step>{
           {0, L"#btn_next_page", "6 rows 52129..52003 total 36 page 2/2"},
           {100, L"#btn_refresh", "36 rows 52001..52003 total 36 page 1/1"},
           {30, L"#btn_refresh", "30 rows 52001..52128 total 36 page 1/2"},
           {0, L"#btn_last_page", "6 rows 52129..52003 total 36 page 2/2"},
       }) {
    SCOPED_TRACE(std::to_string(c.size) + " " + qv::WideToUtf8(c.button));
    if (c.size) Choose(tab, L"#sel_page_size", c.size);
    Press(tab, c.button);
    EXPECT_EQ(paging(), c.paging);
  }
  // The last step ended on page 2 of 2, so the buttons are now the other way round from the start.
  EXPECT_FALSE(enabled(L"#btn_next_page"));
  EXPECT_TRUE(enabled(L"#btn_prev_page"));
}

TEST_F(StockPositionsWindowOnServer, ReorderingSwapsStoredPrioritiesKeepsTheDefaultAndLogs) {
  const std::string start = "52001=5@100,52002=3@200,52004=2@300 default 52001";
  // Moving the second row up and moving the first row down are the same swap. Both cases expect
  // this one text, which names the row that lost priority.
  const std::string drop1 = "货位交换：货位[52-A-01]和货位[52-A-02]进行交换,货位[52-A-01]优先权降低";
  // A reorder exchanges the Priority values of two rows and leaves their stock alone. The default
  // then goes to the position that now has the lowest number.
  struct Case {
    const char* what;
    std::vector<int> checked;  // RecIDs ticked, in order
    const wchar_t* button;
    std::string state;
    std::vector<std::string> log;
    int stillChecked;  // the row checked afterwards, 0 none expected
  };
  // The two cases at the ends of the list expect no message, no log entry and no change. In the
  // exchange case RecIDs 52001 and 52003 trade 100 and 300 and the middle row keeps 200, so
  // position 52004 comes first and becomes the default.
  for (const Case& c : std::vector<Case>{
           {"up at the top", {52001}, L"#btn_moveup", start, {}, 0},
           {"down at the bottom", {52003}, L"#btn_movedown", start, {}, 0},
           {"second up", {52002}, L"#btn_moveup", "52002=3@100,52001=5@200,52004=2@300 default 52002", {drop1}, 52002},
           {"first down", {52001}, L"#btn_movedown", "52002=3@100,52001=5@200,52004=2@300 default 52002", {drop1},
            52001},
           {"exchange first and last", {52001, 52003}, L"#btn_exchange",
            "52004=2@100,52002=3@200,52001=5@300 default 52004",
            {"货位交换：货位[52-A-01]和货位[52-B-01]进行交换,货位[52-A-01]优先权降低"}, 52003},
       }) {
    SCOPED_TRACE(c.what);
    Reset();
    CBaseWindow* tab = OpenOnWarehouse(52001);
    ASSERT_NE(tab, nullptr);
    const element rows = OpenSpec(tab, 52001);
    EXPECT_EQ(Ids(rows), (std::vector<int>{52001, 52002, 52003}));
    Tick(rows, c.checked);
    Press(tab, c.button);
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Log(), c.log);
    if (c.stillChecked) {
      // The list has been filled again after the change, so the row is looked up anew. Its tick
      // has to survive the refill, which lets a user press the button several times for the same
      // row.
      const element kept = Row(Find(tab, L"#spec_positions"), c.stillChecked);
      ASSERT_TRUE(kept);
      EXPECT_TRUE(kept.get_state(htmlayout::STATE_CHECKED));
    }
    // The tab is closed within the loop so that the next case opens a new one after its Reset and
    // does not work on rows read earlier.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
  }
}

TEST_F(StockPositionsWindowOnServer, ExchangeNeedsTwoRowsAndAStaleListCannotSwapAGoneRow) {
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  const element rows = OpenSpec(tab, 52001);
  Tick(rows, {52001});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选中需要交换的两行");
  Press(tab, L"#btn_exchange");
  // Ticks add up. 52001 is still ticked from the step before, so three rows are ticked now, which
  // the exchange refuses just as it refused one.
  Tick(rows, {52002, 52003});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选中需要交换的两行");
  Press(tab, L"#btn_exchange");
  // Someone else deleted a row the list still shows: nothing is swapped or logged.
  Exec("DELETE FROM g_stock_positions WHERE RecID = 52003");
  // Clicking 52001 a second time takes its tick off. That leaves 52002 and 52003, exactly two
  // rows, so the count is accepted and the attempt gets as far as the stored rows, where 52003 is
  // gone.
  Tick(rows, {52001});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"调整货位顺序失败");
  Press(tab, L"#btn_exchange");
  // The surviving partner keeps its priority of 200. Half a swap would show here as a changed
  // number behind 52002.
  EXPECT_EQ(State(), "52001=5@100,52002=3@200 default 52001");
  EXPECT_EQ(Log(), (std::vector<std::string>{}));
}

TEST_F(StockPositionsWindowOnServer, DeletingARowMovesItsStoredStockToTheTemporaryRow) {
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  element rows = OpenSpec(tab, 52001);
  // The list shows 5; the server holds 6 by now, and all 6 must move.
  Exec("UPDATE g_stock_positions SET Stock = 6 WHERE RecID = 52001");
  Tick(rows, {52001});
  boxes_.ExpectMessageBox(win::IDYES).Text(L"货位的库存不为0,删除操作会把库存转移到暂存货位，确定操作吗？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功");
  Press(tab, L"#btn_del_sp");
  const std::string state = State();
  // The Priority given to the new temporary row is left open by stopping the search text after the
  // "@". The remaining rows keep 200 and 300, and the default moves from the deleted position to
  // 52002, the first one left.
  EXPECT_NE(state.find("52002=3@200,52004=2@300,-52001=6@"), std::string::npos) << state;
  EXPECT_NE(state.find(" default 52002"), std::string::npos) << state;
  // Fatal on purpose, because front() in the next line may not be called on an empty list.
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_NE(Log().front().find("52-A-01"), std::string::npos) << Log().front();
  // Two of the old rows and the temporary row, which SKU 52001 did not have before the delete.
  EXPECT_EQ(Ids(Find(tab, L"#spec_positions")).size(), 3u);

  // The temporary row cannot go; No leaves a row alone.
  rows = Find(tab, L"#spec_positions");
  // The database gave the new row its RecID, so the number has to be read back before the row can
  // be ticked.
  const int temp = std::stoi(Column("SELECT RecID FROM g_stock_positions WHERE SpecID = 52001 AND PositionsID = -52001").at(0));
  Tick(rows, {temp});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"暂存货位无法删除");
  Press(tab, L"#btn_del_sp");
  Tick(rows, {52002});  // above the temporary row, so the one deleted
  boxes_.ExpectMessageBox(win::IDNO).Text(L"货位的库存不为0,删除操作会把库存转移到暂存货位，确定操作吗？");
  Press(tab, L"#btn_del_sp");
  EXPECT_EQ(State(), state);
}

// A reorder, a delete or a transfer whose commit reply is lost is read back by the SKU's
// positions log: done once, told so, and the rows read again.
TEST_F(StockPositionsWindowOnServer, AChangeWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  // An empty state marks the delete case, where the priority of the new temporary row is not
  // fixed. It is compared by part of the text further down instead of as a whole.
  struct Case {
    const char* what;
    int checked;
    const wchar_t* button;
    const wchar_t* asked;  // null: none
    const wchar_t* told;
    std::string state;
  } cases[] = {
      {"second up", 52002, L"#btn_moveup", nullptr, L"网络中断，已重新连接并核对：保存成功",
       "52002=3@100,52001=5@200,52004=2@300 default 52002"},
      {"delete", 52003, L"#btn_del_sp", L"货位的库存不为0,删除操作会把库存转移到暂存货位，确定操作吗？",
       L"网络中断，已重新连接并核对：删除成功", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // Declared outside the block because the count is taken from the tab, which is closed before
    // the block ends, and is checked after it.
    std::size_t shown = 0;
    {
      // Put in place before the tab is opened and kept until its windows are closed, so the tab
      // works with it the whole time. The tables are read for the checks only after it is gone.
      LostCommitSession lost(&s_);
      CBaseWindow* tab = OpenOnWarehouse(52001);
      ASSERT_NE(tab, nullptr);
      Tick(OpenSpec(tab, 52001), {c.checked});
      if (c.asked) boxes_.ExpectMessageBox(win::IDYES).Text(c.asked);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      // Armed only after the tab is open and the row is ticked, so that the reply that gets lost
      // belongs to the change itself.
      lost.Arm();
      Press(tab, c.button);
      EXPECT_TRUE(lost.Dropped());
      shown = Ids(Find(tab, L"#spec_positions")).size();
      while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
        win::DestroyWindow(w->hwnd());
        win::PumpUntilIdle();
      }
    }
    // One entry shows that the change was stored and was not carried out again after the
    // reconnect. A second run would have written a second entry.
    EXPECT_EQ(Log().size(), 1u);
    // The same number for both cases: the reorder keeps three rows, and the delete removes one and
    // adds the temporary one.
    EXPECT_EQ(shown, 3u);
    if (!c.state.empty()) {
      EXPECT_EQ(State(), c.state);
    }
    if (c.state.empty()) {
      // RecID 52003 is position 52004 with a stock of 2, and that 2 now stands on the temporary
      // position.
      EXPECT_NE(State().find("52001=5@100,52002=3@200,-52001=2@"), std::string::npos) << State();
    }
  }
  // The transfer dialog ends as saved, so the tab reads the rows again.
  Reset();
  {
    LostCommitSession lost(&s_);
    CBaseWindow* tab = OpenOnWarehouse(52001);
    ASSERT_NE(tab, nullptr);
    OpenSpec(tab, 52001);
    // Only says what to do once the dialog is up. The dialog is opened by the Press after it,
    // which returns when the dialog has ended.
    InActiveDialog("PositionsTransferWindow", [&](htmlayout::CCoolWindow* d) {
      Choose(d, L"#sel_pos_out", 52001);
      Choose(d, L"#sel_pos_in", 52002);
      Type(d, L"#transfer_count", L"5");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：调拨成功");
      lost.Arm();
      EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
    });
    Press(tab, L"#btn_transfer");
    win::PumpUntilIdle();
    EXPECT_EQ(Cell(Row(Find(tab, L"#spec_positions"), 52002), L"Stock"), L"8");
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
  }
  // All 5 moved, 3+5=8. The emptied row stays with stock 0 and remains the default, so a transfer
  // does not remove rows or change their order.
  EXPECT_EQ(State(), "52001=0@100,52002=8@200,52004=2@300 default 52001");
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(StockPositionsWindowOnServer, TheDrillDownsListEmptyPositionsAndThoseAboutToExpire) {
  // The order of these updates matters: first 400 days for all rows, then the two exceptions. The
  // dates count from the current day, so the expected lists do not change as time passes.
  Exec("UPDATE g_stock_positions SET Shelflife = DATE_ADD(CURDATE(), INTERVAL 400 DAY) WHERE " + std::string(kWindowSkus));
  Exec("UPDATE g_stock_positions SET Shelflife = DATE_ADD(CURDATE(), INTERVAL 10 DAY) WHERE RecID = 52001");
  Exec("UPDATE g_stock_positions SET Shelflife = NULL WHERE RecID = 52002");
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  std::vector<int> shown;
  // Collects the row numbers when the list window comes up. It writes to a variable of the test,
  // so the result can be checked after the window has closed.
  const auto listed = [&](htmlayout::CCoolWindow* d) { shown = Ids(Find(d, L"#tb_list")); };
  InActiveDialog("MoneyCommonDetailWindow", listed);
  Press(tab, L"#btn_positions");
  // These are position numbers. 52003 and 52005 have no stock row in this warehouse, and 52007 has
  // one with stock 0, so both kinds count as empty.
  EXPECT_EQ(shown, (std::vector<int>{52003, 52005, 52007}));  // 52-X-01 holds 0

  struct Case {
    const wchar_t* typed;
    const wchar_t* message;  // nullptr: the list opens
    std::vector<int> rows;
  };
  for (const Case& c : std::vector<Case>{
           {L"", L"剩余天数不能为空", {}},
           {L"3a", L"无效的输入!", {}},
       }) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    // A refused entry must not open the list, so the result has to stay empty.
    shown.clear();
    InActiveDialog("FeedBackWindow", [&](htmlayout::CCoolWindow* d) {
      in::SetEditValue(Find(d, L"#input_text"), c.typed);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      else InActiveDialog("MoneyCommonDetailWindow", listed);
      in::Click(Find(d, L"#btn_save"));
    });
    Press(tab, L"#btn_mature");
    win::PumpUntilIdle();
    EXPECT_EQ(shown, c.rows);
  }

  // The typed days reach the list: the warehouse's positions whose shelf life ends
  // within them, and those without one. A fraction counts its whole days.
  for (const Case& c : std::vector<Case>{
           {L"30", nullptr, {52001, 52002}},
           {L"3.9", nullptr, {52002}},
           {L"0", nullptr, {52002}},
           {L"500", nullptr, {52001, 52002, 52003, 52004, 52005, 52006, 52008}},
       }) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    // A value no list can give, so a list that never opened is not mistaken for one that was
    // empty.
    shown = {-1};
    InActiveDialog("FeedBackWindow", [&](htmlayout::CCoolWindow* d) {
      in::SetEditValue(Find(d, L"#input_text"), c.typed);
      in::Click(Find(d, L"#btn_save"));
    });
    // Two dialogs follow each other here: the prompt is handled by the step set above, and the
    // list is waited for by the timer.
    const bool opened = AfterThisDialogIn("MoneyCommonDetailWindow", listed, [&] { Press(tab, L"#btn_mature"); });
    EXPECT_TRUE(opened) << "the list opened once the prompt had closed";
    // Only the set of rows is checked, not the order in which the list shows them.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.rows);
  }
}

TEST_F(StockPositionsWindowOnServer, TheExpiryShelvingOpensForTheClickedSkuAndItsRowsShowTheMove) {
  // 大号 waits with 4 on the temporary position; 52-A-01 holds goods of 2026-01-10.
  Exec("INSERT INTO g_stock_positions (PositionsID, SpecID, WarehouseID, Priority, Stock) VALUES "
       "(-52001, 52001, 52001, 400, 4)");
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要上架的单品");
  Press(tab, L"#btn_limitdate_transfer");

  OpenSpec(tab, 52001);
  bool opened = false;
  InActiveDialog("LimitDateTransferWindow", [&](htmlayout::CCoolWindow* d) {
    opened = true;
    EXPECT_EQ(Field(d->root(), L"SpecBarcode"), L"QV52001-L");
    // The whole temporary stock of the SKU is offered. The dialog is given only the target
    // position, the number and the date of the goods.
    EXPECT_EQ(GetCtrlText(d, "#out_stock"), L"4");
    Choose(d, L"#sel_pos_in", 52001);
    // The date shown for the target is the ProductionDate of its row, not the Shelflife, which is
    // a year later. The same date is entered for the goods being moved.
    EXPECT_EQ(Find(d, L"#in_limitdate").text(), L"2026-01-10");
    Type(d, L"#transfer_count", L"3");
    EXPECT_TRUE(in::SetDateValue(Find(d, L"#out_limitdate"), L"2026-01-10"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"上架成功");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
  });
  Press(tab, L"#btn_limitdate_transfer");
  EXPECT_TRUE(opened);
  // 3 of the 4 waiting pieces were moved: 5+3=8 on 52-A-01 and 1 left on the temporary position.
  EXPECT_EQ(State(), "52001=8@100,52002=3@200,52004=2@300,-52001=1@400 default 52001");
  win::PumpUntilIdle();
  // The SKU list and the lower rows were read again.
  EXPECT_EQ(Cell(Row(Find(tab, L"#all_spec_list"), 52001), L"Stock"), L"10");
  EXPECT_EQ(Cell(Row(Find(tab, L"#spec_positions"), 52001), L"Stock"), L"8");
}

TEST_F(StockPositionsWindowOnServer, APositionTransferIsCheckedOnScreenAndAgainstTheStoredRows) {
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要调拨的单品");
  Press(tab, L"#btn_transfer");
  OpenSpec(tab, 52001);
  const std::string start = "52001=5@100,52002=3@200,52004=2@300 default 52001";
  bool opened = false;
  InActiveDialog("PositionsTransferWindow", [&](htmlayout::CCoolWindow* d) {
    opened = true;
    EXPECT_EQ(Field(d->root(), L"SpecBarcode"), L"QV52001-L");
    EXPECT_EQ(Field(d->root(), L"SpecName"), L"大号");
    // The positions of the SKU come in priority order behind the entry for none, which has the
    // value 0.
    EXPECT_EQ(Options(d, L"#sel_pos_out"),
              (std::vector<std::wstring>{L"0:无", L"52001:52-A-01", L"52002:52-A-02", L"52004:52-B-01"}));
    struct Case {
      int out, in;
      const wchar_t* count;
      const wchar_t* message;
    };
    // Both lists start on the entry with the value 0, so the first case chooses nothing. Later
    // cases choose only what differs from the case before, since the dialog keeps its entries
    // after a refusal.
    int out = 0, in = 0;
    // The cases follow the order of the checks: each one fills in what the one before was refused
    // for and so reaches the next message. The last one asks for 6 where 5 are shown.
    for (const Case& c : std::vector<Case>{
             {0, 0, L"1", L"请选择调出货位"},
             {52001, 0, L"1", L"请选择调入货位"},
             {52001, 52001, L"1", L"调出货位不能与调入货位相同"},
             {52001, 52002, L"", L"请输入调拨数量"},
             {52001, 52002, L"0", L"请输入调拨数量"},
             {52001, 52002, L"6", L"调拨数量超出了库存，请确认数量"},
         }) {
      SCOPED_TRACE(qv::WideToUtf8(c.message));
      if (c.out != out) Choose(d, L"#sel_pos_out", out = c.out);
      if (c.in != in) Choose(d, L"#sel_pos_in", in = c.in);
      Type(d, L"#transfer_count", c.count);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
      qvview::Pump();
    }
    EXPECT_EQ(GetCtrlText(d, "#out_stock"), L"5");
    EXPECT_EQ(GetCtrlText(d, "#in_stock"), L"3");
    EXPECT_EQ(State(), start);

    // The window shows 5 but only 2 are stored by now: the stored row decides.
    Exec("UPDATE g_stock_positions SET Stock = 2 WHERE RecID = 52001");
    // 5 is not more than the 5 on screen, so this attempt passes the check in the window and is
    // refused by the stored row, with the same message.
    Type(d, L"#transfer_count", L"5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨数量超出了库存，请确认数量");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
    EXPECT_EQ(State(), "52001=2@100,52002=3@200,52004=2@300 default 52001");
    EXPECT_EQ(Log(), (std::vector<std::string>{}));

    // 7 stored, 5 shown and moved: the 2 added meanwhile stay.
    Exec("UPDATE g_stock_positions SET Stock = 7 WHERE RecID = 52001");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨成功");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
  });
  // Everything set up above happens during this one press. The refusals leave the dialog open, and
  // the successful transfer at the end closes it.
  Press(tab, L"#btn_transfer");
  EXPECT_TRUE(opened);
  EXPECT_EQ(State(), "52001=2@100,52002=8@200,52004=2@300 default 52001");
  EXPECT_EQ(Log(), (std::vector<std::string>{"货位调拨：货位[52-A-01]调拨到货位[52-A-02]上，调拨数量为：[5]"}));
  win::PumpUntilIdle();
  EXPECT_EQ(Cell(Row(Find(tab, L"#spec_positions"), 52002), L"Stock"), L"8");
}

TEST_F(StockPositionsWindowOnServer, ASkuConversionMovesBothSkusOrNeitherAndLogsBoth) {
  std::vector<int> picked;
  // Takes the place of the SKU picker, which would otherwise wait for a user. It reports 1 as its
  // result and hands the picks back through the parameter structure.
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    *static_cast<SpecPickParams*>(p)->SpecVector = picked;
  });
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要调拨的单品");
  Press(tab, L"#btn_spec_transfer");
  OpenSpec(tab, 52003);
  // Taken before the conversion, so that the state after the failed attempt can be compared with
  // it as a whole.
  const std::string small = State(52003), large = State(52001);
  bool opened = false;
  InActiveDialog("SpecTransferWindow", [&](htmlayout::CCoolWindow* d) {
    opened = true;
    const element outSide = Find(d, L"#transferout_detail"), inSide = Find(d, L"#transferin_detail");
    EXPECT_EQ(Field(outSide, L"SpecBarcode"), L"QV52001-S");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择调入单品");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
    // Refused choices leave the in side empty.
    struct Pick {
      std::vector<int> ids;
      const wchar_t* message;
    };
    // The refusals cover more than one SKU, the SKU on the out side itself, and one whose stock
    // row is only in warehouse 52002. After each of them the field must be empty and not "?",
    // which would mean it was not found.
    for (const Pick& c : std::vector<Pick>{
             {{52001, 52002}, L"不能选择多个单品"},
             {{52003}, L"调入单品和调出单品相同"},
             {{52004}, L"单品在本仓库不存在请重新选择"},  // it lies in the other warehouse only
         }) {
      SCOPED_TRACE(qv::WideToUtf8(c.message));
      picked = c.ids;
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      EXPECT_TRUE(in::Click(Find(d, L"#btn_add_in_spec")));
      qvview::Pump();
      EXPECT_EQ(Field(inSide, L"SpecBarcode"), L"");
    }
    picked = {52001};
    EXPECT_TRUE(in::Click(Find(d, L"#btn_add_in_spec")));
    qvview::Pump();
    EXPECT_EQ(Field(inSide, L"SpecBarcode"), L"QV52001-L");
    EXPECT_EQ(Options(d, L"#sel_pos_in"),
              (std::vector<std::wstring>{L"0:无", L"52001:52-A-01", L"52002:52-A-02", L"52004:52-B-01"}));
    Choose(d, L"#sel_pos_out", 52002);
    EXPECT_EQ(GetCtrlText(d, "#out_stock"), L"6");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择调入货位");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
    Choose(d, L"#sel_pos_in", 52004);
    EXPECT_EQ(GetCtrlText(d, "#in_stock"), L"2");
    Type(d, L"#transfer_count", L"7");
    // 52-A-02 holds 6 of the out SKU, so 7 is one too many.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨数量超出了库存，请确认数量");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();

    // The in SKU's stock row fails after the out SKU's rows changed: nothing is kept.
    Exec("CREATE TRIGGER qv_test_conversion_fault BEFORE UPDATE ON g_stock_spec FOR EACH ROW "
         "IF NEW.SpecID = 52001 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='库存写入失败'; END IF");
    Type(d, L"#transfer_count", L"4");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨失败");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
    // Position rows, totals and log have to be as before. They are stored in separate tables, so
    // each is checked for itself.
    EXPECT_EQ(State(52003), small);
    EXPECT_EQ(State(52001), large);
    EXPECT_EQ(SpecStock(52003), "13");
    EXPECT_EQ(SpecStock(52001), "10");
    EXPECT_EQ(Log(52003), (std::vector<std::string>{}));
    EXPECT_EQ(d->ModalResult, -1) << "the window stays open with its choices";

    // With the trigger gone the same choices are sent again without new input, which shows that
    // the dialog kept them.
    Exec("DROP TRIGGER qv_test_conversion_fault");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨成功");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
  });
  Press(tab, L"#btn_spec_transfer");
  EXPECT_TRUE(opened);
  // The comparison stops inside the priority, so it covers only the first row: 6-4=2 left on
  // 52-A-02.
  EXPECT_EQ(State(52003).substr(0, 10), "52002=2@10") << State(52003);
  EXPECT_EQ(State(52001), "52001=5@100,52002=3@200,52004=6@300 default 52001");
  // The totals move with the position rows: 13-4=9 for the out SKU and 10+4=14 for the in SKU.
  EXPECT_EQ(SpecStock(52003), "9");
  EXPECT_EQ(SpecStock(52001), "14");
  // Each SKU gets an entry written from its own side, with the other SKU and both positions named,
  // so either log can be read alone.
  EXPECT_EQ(Log(52003), (std::vector<std::string>{"单品调拨：货位[52-A-02]调出[4]，转为单品[QV52001-L]的货位[52-B-01]"}));
  EXPECT_EQ(Log(52001), (std::vector<std::string>{"单品调拨：货位[52-B-01]调入[4]，由单品[QV52001-S]的货位[52-A-02]转入"}));
}

// 小号 holds 7 on the temporary position: both windows offer it as 暂存 in priority order,
// and stock moves off it and onto it, logged under that name.
TEST_F(StockPositionsWindowOnServer, TheTemporaryPositionIsOfferedAndItsStockMoves) {
  std::vector<int> picked = {52002};
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    *static_cast<SpecPickParams*>(p)->SpecVector = picked;
  });
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  OpenSpec(tab, 52003);
  // The order follows the priorities 100, 200 and 300. 52-X-01 is offered although it holds 0,
  // because it has a row and can take stock in.
  const std::vector<std::wstring> smallPositions = {L"0:无", L"52002:52-A-02", L"-52001:暂存", L"52007:52-X-01"};
  bool transferred = false, converted = false;
  InActiveDialog("PositionsTransferWindow", [&](htmlayout::CCoolWindow* d) {
    transferred = true;
    EXPECT_EQ(Options(d, L"#sel_pos_out"), smallPositions);
    EXPECT_EQ(Options(d, L"#sel_pos_in"), smallPositions);
    Choose(d, L"#sel_pos_out", -52001);
    EXPECT_EQ(GetCtrlText(d, "#out_stock"), L"7");
    Choose(d, L"#sel_pos_in", 52002);
    Type(d, L"#transfer_count", L"5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨成功");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
  });
  Press(tab, L"#btn_transfer");
  EXPECT_TRUE(transferred);
  // 5 of the 7 temporary pieces were moved: 6+5=11 and 2 left. The temporary row stays in its
  // place in the order.
  EXPECT_EQ(State(52003), "52002=11@100,-52001=2@200,52007=0@300 default 52002");
  EXPECT_EQ(Log(52003), (std::vector<std::string>{"货位调拨：货位[暂存]调拨到货位[52-A-02]上，调拨数量为：[5]"}));

  // 中号 lies on the temporary position only: the conversion's in side offers just that.
  OpenSpec(tab, 52003);
  // The remaining 2 are converted from the temporary position of one SKU to that of the other. The
  // same position on both sides is allowed here because the SKUs differ, while the transfer dialog
  // refuses it.
  converted = AfterThisDialogIn("SpecTransferWindow", [&](htmlayout::CCoolWindow* d) {
    EXPECT_EQ(Options(d, L"#sel_pos_out"), smallPositions);
    EXPECT_TRUE(in::Click(Find(d, L"#btn_add_in_spec")));
    qvview::Pump();
    EXPECT_EQ(Options(d, L"#sel_pos_in"), (std::vector<std::wstring>{L"0:无", L"-52001:暂存"}));
    Choose(d, L"#sel_pos_out", -52001);
    Choose(d, L"#sel_pos_in", -52001);
    Type(d, L"#transfer_count", L"2");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨成功");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_transfer")));
    qvview::Pump();
  }, [&] { Press(tab, L"#btn_spec_transfer"); });
  EXPECT_TRUE(converted);
  // The emptied temporary row stays with 0. The other SKU goes from 4 to 6 on the same position.
  EXPECT_EQ(State(52003), "52002=11@100,-52001=0@200,52007=0@300 default 52002");
  EXPECT_EQ(State(52002), "-52001=6@100 default -52001");
  // The transfer before left the total at 13, and only the conversion took 2 away. SKU 52002 went
  // from 4 to 6.
  EXPECT_EQ(SpecStock(52003), "11");
  EXPECT_EQ(SpecStock(52002), "6");
  std::vector<std::string> smallLog = Log(52003);
  // Log sorts by time only, and two entries written close together may have the same time. Sorting
  // them here makes the comparison independent of that.
  std::sort(smallLog.begin(), smallLog.end());
  EXPECT_EQ(smallLog, (std::vector<std::string>{"单品调拨：货位[暂存]调出[2]，转为单品[QV52001-M]的货位[暂存]",
                                                "货位调拨：货位[暂存]调拨到货位[52-A-02]上，调拨数量为：[5]"}));
  EXPECT_EQ(Log(52002), (std::vector<std::string>{"单品调拨：货位[暂存]调入[2]，由单品[QV52001-S]的货位[暂存]转入"}));
}

TEST_F(StockPositionsWindowOnServer, ShelvingMovesTemporaryStockOfTheCheckedSkusOrTheWarehouseToDefaults) {
  // 中号 gets a default position of its own, so only the checked list keeps it waiting.
  Exec("INSERT INTO g_stock_positions (RecID, PositionsID, SpecID, WarehouseID, Priority, Stock) VALUES "
       "(52990, 52003, 52002, 52001, 50, 1)");
  // Without this change the default of SKU 52002 would be the temporary position, so its stock
  // would have nowhere to go. It would then stay put whether or not the SKU was ticked, and the
  // check for that would prove nothing.
  Exec("UPDATE g_stock_spec SET PositionsID = 52003 WHERE SpecID = 52002 AND WarehouseID = 52001");
  LimitDates(true);
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  const std::string medium = State(52002);
  EXPECT_EQ(medium, "52003=1@50,-52001=4@100 default 52003");

  // With expiry dates on, the warehouse shelving is refused at once.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"开启了有效期管理之后不支持批量上架");
  Press(tab, L"#btn_transfer_bat");
  // The checked shelving asks twice; nothing checked is told after the questions.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"当前已开启了有效期管理,确定继续进行批量上架操作?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"批量上架是把暂存货位上的货品都上架到默认货位上去,确定上架吗?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要批量操作的货品");
  Press(tab, L"#btn_transfer_checked");
  Tick(Find(tab, L"#all_spec_list"), {52003});
  boxes_.ExpectMessageBox(win::IDYES).Text(L"当前已开启了有效期管理,确定继续进行批量上架操作?");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"批量上架是把暂存货位上的货品都上架到默认货位上去,确定上架吗?");
  Press(tab, L"#btn_transfer_checked");
  // No to the second question ends the action, although the first was answered with Yes.
  EXPECT_EQ(Log(52003), (std::vector<std::string>{}));
  boxes_.ExpectMessageBox(win::IDYES).Text(L"当前已开启了有效期管理,确定继续进行批量上架操作?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"批量上架是把暂存货位上的货品都上架到默认货位上去,确定上架吗?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"批量上架成功");
  Press(tab, L"#btn_transfer_checked");
  // All 7 temporary pieces go to the default position, 6+7=13, and the emptied row stays with 0.
  EXPECT_EQ(State(52003), "52002=13@100,-52001=0@200,52007=0@300 default 52002");
  EXPECT_EQ(Log(52003), (std::vector<std::string>{"修改货位信息：货位[52-A-02],库存增加[7],暂存货位上减少[7]"}));
  EXPECT_EQ(State(52002), medium) << "not checked";
  win::PumpUntilIdle();
  EXPECT_EQ(Cell(Row(Find(tab, L"#all_spec_list"), 52003), L"Stock"), L"13");

  // Without expiry dates: a warehouse without temporary rows is told so; 52001 is shelved.
  LimitDates(false);
  // Reset gives warehouse 52002 no row on a temporary position, so there is nothing to shelve
  // there.
  EXPECT_TRUE(in::ChooseOption(Find(tab, L"#warehouse_list"), json::value(52002)));
  qvview::Pump();
  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"批量调拨是对本仓库内所有货品进行操作：把暂存货位上的货品都调拨到默认货位上去。确定调拨吗？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"本仓库没有启用暂存货位，不用批量调拨");
  Press(tab, L"#btn_transfer_bat");
  EXPECT_TRUE(in::ChooseOption(Find(tab, L"#warehouse_list"), json::value(52001)));
  qvview::Pump();
  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"批量调拨是对本仓库内所有货品进行操作：把暂存货位上的货品都调拨到默认货位上去。确定调拨吗？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"批量调拨成功");
  Press(tab, L"#btn_transfer_bat");
  // Nothing is ticked for this button, it works on the whole warehouse. The 4 waiting pieces of
  // SKU 52002 join the 1 on its default position, and SKU 52003 stays as it was because its
  // temporary row is already at 0.
  EXPECT_EQ(State(52002), "52003=5@50,-52001=0@100 default 52003");
  EXPECT_EQ(Log(52002), (std::vector<std::string>{"修改货位信息：货位[52-A-03],库存增加[4],暂存货位上减少[4]"}));
  EXPECT_EQ(State(52003), "52002=13@100,-52001=0@200,52007=0@300 default 52002");
}

// "SpecBarCode@PositionsName=Stock/default mark" of each row the position query shows.
std::vector<std::wstring> QueryRows(htmlayout::CCoolWindow* w) {
  std::vector<std::wstring> out;
  for (const element& row : Find(w, L"#tab_sorter_trade").select_all(L":root > tr:not(.header)")) {
    const auto cell = [&](const wchar_t* f) {
      const element td = row.find_first(std::wstring(L"td[field=") + f + L"]");
      return td ? td.text() : L"?";
    };
    out.push_back(cell(L"SpecBarCode") + L"@" + cell(L"PositionsName") + L"=" + cell(L"Stock") + L"/" +
                  cell(L"bAcDefPos"));
  }
  return out;
}

TEST_F(StockPositionsWindowOnServer, ThePositionQueryFindsEachSkuOnEachPositionWithTheKeywordBound) {
  // 迷你 gets a stock row in 52001 without any position there.
  Exec("INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, Stock, PriceCost, PositionsID) VALUES "
       "(52005, 52001, 52004, 0, 15, 0)");
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Find(main, L"#li_stock #li_m_positionsquery").text(), L"货品库位查询");
  EXPECT_TRUE(in::Click(Find(main, L"#li_stock")));
  EXPECT_TRUE(in::Click(Find(main, L"#li_m_positionsquery")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "StockPositionsQueryWindow");
  EXPECT_TRUE(in::ChooseOption(Find(tab, L"#warehouse"), json::value(52001)));
  qvview::Pump();
  const auto search = [&](int type, const std::wstring& typed) {
    EXPECT_TRUE(in::ChooseOption(Find(tab, L"#sel_search_type"), json::value(type)));
    Type(tab, L"#edit_searchcontent", typed);
    Press(tab, L"#btn_search");
  };
  // Spaces alone count as no entry and bring up the prompt.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容!");
  search(3, L"  ");

  using V = std::vector<std::wstring>;
  // The mark shows whether a position is the SKU's default, which comes from g_stock_spec and is
  // 52-A-01 here.
  const V large{L"QV52001-L@52-A-01=5/是", L"QV52001-L@52-A-02=3/否", L"QV52001-L@52-B-01=2/否"};
  struct Case {
    int type;
    const wchar_t* typed;
    V rows;
    bool sorted;  // several SKUs share priorities: compared as a set
  };
  // The search types used are 0 for a barcode, 1 for the goods name and 2 for the SKU's code. The
  // goods name search gives 3+1+3+1=8 rows, one for each SKU and position, plus one for the SKU
  // that has no position.
  for (const Case& c : std::vector<Case>{
           {2, L"QV52001-L", large, false},  // two barcodes, still one row per position
           {0, L"6952000000011", large, false},
           {2, L"QV52001-XS", {L"QV52001-XS@=/"}, false},  // no position in this warehouse
           {1, L"货位 水杯",
            {L"QV52001-L@52-A-01=5/是", L"QV52001-L@52-A-02=3/否", L"QV52001-L@52-B-01=2/否", L"QV52001-M@暂存=4/是",
             L"QV52001-S@52-A-02=6/是", L"QV52001-S@52-X-01=0/否", L"QV52001-S@暂存=7/否", L"QV52001-XS@=/"},
            true},
           {1, L"水杯 货位", {}, false},  // the words in order
           {3, L"QV52001' OR '1'='1", {}, false},
       }) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    search(c.type, c.typed);
    V rows = QueryRows(tab);
    // The expected rows are written in sorted order, so the result is sorted in the same way
    // first.
    if (c.sorted) std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(GetCtrlText(tab, "#edit_searchcontent"), L"") << "emptied after a search";
  }

  // A quote and a percent sign are matched as typed, the "%" still a wildcard.
  Exec("UPDATE g_goods_goodslist SET GoodsName = '货位a''b%x演示水杯' WHERE GoodsID = 52001");
  // The percent sign stands for any text and here covers "%x" in the stored name, so all 8 rows
  // are found.
  search(1, L"a'b%演示");
  EXPECT_EQ(QueryRows(tab).size(), 8u);
  search(1, L"a'bc");
  EXPECT_EQ(QueryRows(tab), V{});
  // Looks at the statement itself: neither the keyword nor the warehouse number may appear in the
  // SQL text, because both are passed as parameters.
  const stock_positions_query::Statement st = stock_positions_query::SearchStatement(1, L"a'b%", 52001);
  EXPECT_EQ(st.sql.find("a'b"), std::string::npos) << st.sql;
  EXPECT_EQ(st.sql.find("52001"), std::string::npos) << "the warehouse is bound too";

  search(2, L"QV52001-L");
  EXPECT_EQ(QueryRows(tab).size(), 3u);
  Press(tab, L"#btn_reset");
  EXPECT_EQ(QueryRows(tab), V{});
  // Reset also puts the search type back to 3, while the last search had used 2.
  EXPECT_EQ(GetCtrlInt(tab, "#sel_search_type", -1), 3);
}

TEST_F(StockPositionsWindowOnServer, TheSnLogListsTheLinesOfOneSerialNumber) {
  json::value sn = json::value::make_map();
  sn.set_item("ID", json::value(52001));
  sn.set_item("TYPE", json::value(1));
  // The window gets a pointer to the map, so the same map can be given a new TYPE for the second
  // run.
  Run("SortLog", &sn, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").text(), L"日志查询-SN码");
    const element list = Find(w, L"#tab_logdetail");
    std::vector<std::wstring> lines;
    for (const element& td : list.select_all(L"td[field=LogDetail]")) lines.push_back(td.text());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"生成SN码", L"入库上架到货位[52-A-01]"}));
    const element user = list.find_first(L"td[field=OperatorID]");
    ASSERT_TRUE(user);
    // The column holds the operator's number in the table, and the window has to show a name
    // instead.
    EXPECT_NE(user.text(), L"1") << "the operator's name";
  });
  // The same ID with another TYPE gives another title and no lines, so both values together decide
  // what is listed.
  sn.set_item("TYPE", json::value(2));
  Run("SortLog", &sn, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").text(), L"日志查询");
    EXPECT_EQ(Find(w, L"#tab_logdetail").select_all(L"td[field=LogDetail]").size(), 0u);
  });
}

TEST_F(StockPositionsWindowOnServer, TheExportWritesThePositionRowsOfWhatTheListShows) {
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  qvtest::TempDir dir;
  int n = 0;
  // "merchant code/position=stock" of each exported row.
  const auto exported = [&] {
    const std::filesystem::path file = dir / ("p" + std::to_string(++n) + ".csv");
    // The field dialog, the file dialog and the closing question are all prepared before the
    // button is pressed, since one press runs through all three.
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_ok")); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Press(tab, L"#btn_export_sp");
    std::vector<std::wstring> rows;
    ListImport::Sheet sheet;
    if (ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet) != ListImport::LoadError::None) return rows;
    EXPECT_EQ(BasicTools::GetExcelCellText(sheet, 0, 0), L"商家编码");
    // Row 0 holds the headings. With the fields chosen by default, column 0 is the SKU's code,
    // column 5 the position and column 6 the stock.
    for (int r = 1; r < sheet.RowCount(); ++r)
      rows.push_back(BasicTools::GetExcelCellText(sheet, r, 0) + L"/" + BasicTools::GetExcelCellText(sheet, r, 5) +
                     L"=" + BasicTools::GetExcelCellText(sheet, r, 6));
    return rows;
  };
  using V = std::vector<std::wstring>;
  const element tree = Find(tab, L"#positions_list");
  const auto pick = [&](const wchar_t* option) {
    const element o = tree.find_first(option);
    ASSERT_TRUE(o) << qv::WideToUtf8(option);
    // A node inside a closed branch cannot be clicked, so the branches above it are opened first.
    for (element up = o.parent(); up && up.tag() == L"option"; up = up.parent())
      up.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    EXPECT_TRUE(in::Click(o));
    qvview::Pump();
  };
  pick(L":root > option > option[level=\"2\"][value=\"0\"]");
  EXPECT_EQ(exported(), (V{L"QV52001-M/暂存=4"})) << "only temporary: one row per SKU";
  pick(L":root > option > option[value=\"52001\"]");
  // The rows of position 52-B-01 and of the temporary position are left out, although both SKUs
  // also have stock there.
  EXPECT_EQ(exported(), (V{L"QV52001-L/52-A-01=5", L"QV52001-L/52-A-02=3", L"QV52001-S/52-A-02=6"})) << "a shelf";
  pick(L"option[value=\"52002\"]");
  EXPECT_EQ(exported(), (V{L"QV52001-L/52-A-02=3", L"QV52001-S/52-A-02=6"})) << "a position";
  // A barcode search: any of the SKU's barcodes, the typed quote only text.
  in::ChooseOption(Find(tab, L"#search_cause"), json::value(4));
  Type(tab, L"#search_item", L"6952000000011");
  Press(tab, L"#btn_search");
  EXPECT_EQ(exported(), (V{L"QV52001-L/52-A-01=5", L"QV52001-L/52-A-02=3", L"QV52001-L/52-B-01=2"}));
  Type(tab, L"#search_item", L"69' OR '1");
  Press(tab, L"#btn_search");
  EXPECT_EQ(exported(), V{});
  Press(tab, L"#btn_search_cancel");
  // Reset stores eight position rows, and one of them belongs to warehouse 52002. The row with
  // stock 0 is exported too.
  EXPECT_EQ(exported().size(), 7u) << "all position rows of the warehouse";
}

TEST_F(StockPositionsWindowOnServer, ThePlainImportRunsWithoutOptionsAndTheSettingsWindowWithTheTickedOnes) {
  qvtest::TempDir dir;
  const std::filesystem::path sheet = dir / "positions.csv";
  // One line for SKU 52001 with a position it does not have yet, not as default and without dates.
  // The sheet has no stock column, so it can only say where the SKU belongs.
  qvtest::WriteFileBytes(sheet, "商家编码,仓库名称,货架,库位,是否默认货位,生产日期,保质期\n"
                                "QV52001-L,货位管理演示仓,52-B区,52-B-02,否,,\n");
  ListImport::ImportChoices choices;
  // Replaces the file dialog: it names the sheet written above and picks the first table in it.
  // The lambda refers to the local path, so it must not be used after the test has ended.
  choices.selectFile = [&](win::HWND, const std::wstring&, std::wstring* path, int* index) {
    *path = qv::Utf8ToWide(sheet.string());
    *index = 0;
    return true;
  };
  // Replaces the dialog for matching columns. The columns are matched by their headings, and the
  // import goes on only if none is missing.
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);
  const wchar_t* notice = L"导入的货位如果在系统中不存在的话,请准确选择货架,否则会将其创建到未知货架!";
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);

  // Plain: the new position joins without stock, nothing else moves.
  boxes_.ExpectMessageBox(win::IDOK).Text(notice);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  Press(tab, L"#btn_import_sp");
  win::PumpUntilIdle();
  // The new row has priority 1 and so stands before the others, but the default remains 52001, as
  // the sheet says the new position is not the default.
  EXPECT_EQ(State(), "52005=0@1,52001=5@100,52002=3@200,52004=2@300 default 52001");

  // Takes the imported row away again, so that the second import starts from the same rows as the
  // first.
  Reset();
  boxes_.ExpectMessageBox(win::IDOK).Text(notice);
  bool opened = false;
  InActiveDialog("StockPositionImportSettingWindow", [&](htmlayout::CCoolWindow* d) {
    opened = true;
    const element setZero = Find(d, L"[cf=bsetzero]"), def = Find(d, L"[cf=bdefpostion]");
    EXPECT_FALSE(def.get_state(htmlayout::STATE_CHECKED));
    // Ticking the first option forces the second one on and locks it. Taking the tick off again
    // unlocks the second but does not clear it.
    in::Check(setZero, true);
    qvview::Pump();
    EXPECT_TRUE(def.get_state(htmlayout::STATE_CHECKED));
    EXPECT_TRUE(def.get_state(htmlayout::STATE_DISABLED));
    in::Check(setZero, false);
    qvview::Pump();
    EXPECT_TRUE(def.get_state(htmlayout::STATE_CHECKED)) << "left as it was";
    EXPECT_FALSE(def.get_state(htmlayout::STATE_DISABLED));
    // Ticked once more, so that the import below runs with the option on.
    in::Check(setZero, true);
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
    win::PumpUntilIdle();
    EXPECT_EQ(d->ModalResult, -1) << "stays open for another import";
  });
  Press(tab, L"#btn_import_sp_adv");
  win::PumpUntilIdle();
  EXPECT_TRUE(opened);
  // The option reached the server: the stock of the positions the sheet does not name
  // moved onto the imported one.
  const std::string zeroed = State();
  // The 5, 3 and 2 of the other positions add up to the 10 on the imported one, and their rows
  // stay with 0. The plain import above had left all of them unchanged.
  EXPECT_NE(zeroed.find("52005=10@1,52001=0@100,52002=0@200,52004=0@300"), std::string::npos) << zeroed;
  // Puts the normal dialogs back. The choices apply beyond this test and refer to its local
  // variables, so they have to be cleared before it returns.
  ListImport::SetImportChoices({});
}

}  // namespace
}  // namespace qvtest
