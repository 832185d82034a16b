// 库 存 > 货位库存管理 on the private MariaDB with the demo rows of warehouses 52001 and
// 52002 (positions 52-A-01 52001, 52-A-02 52002, 52-B-01 52004, unknown-shelf 52-X-01
// 52007; temporary -52001) put back before each case: the tab from the menu, its tree
// and SKU lists, and the reorder and delete of a SKU's position rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/cool_panel.h"
#include "app/framework/view.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const char* kWindowSkus = "SpecID BETWEEN 52001 AND 52004";

class StockPositionsWindowOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RegisterCoolPanelClass());
    Reset();
    // The demo keeps its goods blocked, away from the goods lists' cases.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=52001");
  }
  void TearDown() override {
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    Reset();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=52001");
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  void Reset() {
    Exec(std::string("DELETE FROM g_stock_operpositionslog WHERE ") + kWindowSkus);
    Exec(std::string("DELETE FROM g_stock_positions WHERE ") + kWindowSkus);
    Exec("INSERT INTO g_stock_positions (RecID, PositionsID, SpecID, WarehouseID, Priority, Stock, ProductionDate, "
         "Shelflife) VALUES (52001, 52001, 52001, 52001, 100, 5, '2026-01-10', '2027-01-10'), "
         "(52002, 52002, 52001, 52001, 200, 3, NULL, NULL), (52003, 52004, 52001, 52001, 300, 2, NULL, NULL), "
         "(52004, -52001, 52002, 52001, 100, 4, NULL, NULL), (52005, 52002, 52003, 52001, 100, 6, NULL, NULL), "
         "(52006, -52001, 52003, 52001, 200, 7, NULL, NULL), (52007, 52006, 52004, 52002, 100, 9, NULL, NULL), "
         "(52008, 52007, 52003, 52001, 300, 0, NULL, NULL)");
    Exec("UPDATE g_stock_spec SET PositionsID = CASE SpecID WHEN 52001 THEN 52001 WHEN 52002 THEN -52001 "
         "WHEN 52003 THEN 52002 ELSE 52006 END WHERE " + std::string(kWindowSkus));
  }
  // "position=stock@priority" of 52001's rows in priority order, then its default.
  std::string State(int spec = 52001) {
    const std::string id = std::to_string(spec);
    return Column("SELECT CONCAT(IFNULL((SELECT GROUP_CONCAT(CONCAT(PositionsID, '=', FLOOR(Stock), '@', Priority) "
                  "ORDER BY Priority, RecID) FROM g_stock_positions WHERE WarehouseID = 52001 AND SpecID = " + id +
                  "), ''), ' default ', IFNULL((SELECT PositionsID FROM g_stock_spec WHERE WarehouseID = 52001 AND "
                  "SpecID = " + id + "), 'none'))")
        .at(0);
  }
  std::vector<std::string> Log(int spec = 52001) {
    return Column("SELECT OperateDetail FROM g_stock_operpositionslog WHERE WarehouseID = 52001 AND SpecID = " +
                  std::to_string(spec) + " ORDER BY OperateTime");
  }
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
    if (tab) EXPECT_EQ(GetWindowRegistryName(tab), "StockPositionsWindow");
    return tab;
  }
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
  static void Press(CBaseWindow* tab, const wchar_t* button) {
    EXPECT_TRUE(in::Click(Find(tab, button))) << qv::WideToUtf8(button);
    qvview::Pump();
  }
  static std::wstring Cell(const element& row, const wchar_t* field) {
    const element td = row ? row.find_first(std::wstring(L"td[field=") + field + L"]") : element();
    return td ? td.text() : L"?";
  }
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
  EXPECT_EQ(Names(root), (std::vector<std::wstring>{L"52001:52-A区", L"52002:52-B区", L"0:未知货架", L"-52001:暂存",
                                                    L"0:只有暂存"}));
  EXPECT_EQ(Names(root.find_first(L":root > option[value=\"52001\"]")),
            (std::vector<std::wstring>{L"52001:52-A-01", L"52002:52-A-02", L"52003:52-A-03"}));
  EXPECT_EQ(Names(root.find_first(L":root > option[level=\"1\"][value=\"0\"]")),
            (std::vector<std::wstring>{L"52007:52-X-01"}));

  const element list = Find(tab, L"#all_spec_list");
  EXPECT_EQ(Ids(list), (std::vector<int>{52001, 52002, 52003}));
  struct Case {
    const wchar_t* option;
    std::vector<int> ids;
    std::wstring firstStock;
  };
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
    if (!c.ids.empty()) EXPECT_EQ(Cell(Row(list, c.ids.front()), L"Stock"), c.firstStock);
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
  Type(tab, L"#search_item", L"  ");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键字");
  Press(tab, L"#btn_search");
  EXPECT_EQ(Ids(list), (std::vector<int>{52003}));

  // Another warehouse rebuilds the tree.
  EXPECT_TRUE(in::ChooseOption(Find(tab, L"#warehouse_list"), json::value(52002)));
  qvview::Pump();
  EXPECT_EQ(Ids(list), (std::vector<int>{52004}));
  EXPECT_EQ(Names(tree.find_first(L":root > option")),
            (std::vector<std::wstring>{L"52003:52-C区", L"-52002:暂存", L"0:只有暂存"}));
}

TEST_F(StockPositionsWindowOnServer, ReorderingSwapsStoredPrioritiesKeepsTheDefaultAndLogs) {
  const std::string start = "52001=5@100,52002=3@200,52004=2@300 default 52001";
  const std::string drop1 = "货位交换：货位[52-A-01]和货位[52-A-02]进行交换,货位[52-A-01]优先权降低";
  struct Case {
    const char* what;
    std::vector<int> checked;  // RecIDs ticked, in order
    const wchar_t* button;
    std::string state;
    std::vector<std::string> log;
    int stillChecked;  // the row checked afterwards, 0 none expected
  };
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
      const element kept = Row(Find(tab, L"#spec_positions"), c.stillChecked);
      ASSERT_TRUE(kept);
      EXPECT_TRUE(kept.get_state(htmlayout::STATE_CHECKED));
    }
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
  Tick(rows, {52002, 52003});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选中需要交换的两行");
  Press(tab, L"#btn_exchange");
  // Someone else deleted a row the list still shows: nothing is swapped or logged.
  Exec("DELETE FROM g_stock_positions WHERE RecID = 52003");
  Tick(rows, {52001});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"调整货位顺序失败");
  Press(tab, L"#btn_exchange");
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
  EXPECT_NE(state.find("52002=3@200,52004=2@300,-52001=6@"), std::string::npos) << state;
  EXPECT_NE(state.find(" default 52002"), std::string::npos) << state;
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_NE(Log().front().find("52-A-01"), std::string::npos) << Log().front();
  EXPECT_EQ(Ids(Find(tab, L"#spec_positions")).size(), 3u);

  // The temporary row cannot go; No leaves a row alone.
  rows = Find(tab, L"#spec_positions");
  const int temp = std::stoi(Column("SELECT RecID FROM g_stock_positions WHERE SpecID = 52001 AND PositionsID = -52001").at(0));
  Tick(rows, {temp});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"暂存货位无法删除");
  Press(tab, L"#btn_del_sp");
  Tick(rows, {52002});  // above the temporary row, so the one deleted
  boxes_.ExpectMessageBox(win::IDNO).Text(L"货位的库存不为0,删除操作会把库存转移到暂存货位，确定操作吗？");
  Press(tab, L"#btn_del_sp");
  EXPECT_EQ(State(), state);
}

TEST_F(StockPositionsWindowOnServer, TheDrillDownsListEmptyPositionsAndThoseAboutToExpire) {
  Exec("UPDATE g_stock_positions SET Shelflife = DATE_ADD(CURDATE(), INTERVAL 400 DAY) WHERE " + std::string(kWindowSkus));
  Exec("UPDATE g_stock_positions SET Shelflife = DATE_ADD(CURDATE(), INTERVAL 10 DAY) WHERE RecID = 52001");
  Exec("UPDATE g_stock_positions SET Shelflife = NULL WHERE RecID = 52002");
  CBaseWindow* tab = OpenOnWarehouse(52001);
  ASSERT_NE(tab, nullptr);
  std::vector<int> shown;
  const auto listed = [&](htmlayout::CCoolWindow* d) { shown = Ids(Find(d, L"#tb_list")); };
  InActiveDialog("MoneyCommonDetailWindow", listed);
  Press(tab, L"#btn_positions");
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
}

}  // namespace
}  // namespace qvtest
