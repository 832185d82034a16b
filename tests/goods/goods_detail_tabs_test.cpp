// The goods editor's tabs on the private MariaDB with the demo goods 20501: every tab
// fills with its rows when first shown, and the edits of the warehouse, cost, SKU,
// provider and province tabs write what they say, atomically where they must.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/decimal.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class GoodsEditorTabs : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    // IFNULL turns the MAX of an empty table into 0, so the mark can be pasted into later
    // statements as a number.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
    lastSpec_ = Column("SELECT IFNULL(MAX(SpecID), 0) FROM g_goods_goodsspec").at(0);
  }
  void TearDown() override {
    // The triggers go first, since a test that stopped early may leave one behind and it would
    // refuse the restoring inserts below. IF EXISTS keeps this harmless for tests that created
    // none.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_cost_update_fails");
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_editlog_fails");
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_provider_insert_fails");
    // This is the stock row that the worker push test inserts. Its id is fixed, so it can be
    // removed without a mark.
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE RecID=20590");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID>" + lastSpec_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_);
    // The multi-SKU test starts by clearing this flag, and the other tests expect goods 20501 to
    // be multi-SKU.
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bMultiSpec=1 WHERE GoodsID=20501");
    // The demo rows as their file writes them.
    ExecuteWithValues(s_,
                      "INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, Stock, AlarmCount, AlarmType, PriceCost, "
                      "PositionsID, bSyncOuter) VALUES (20501, 1, 20501, 8, 2, 0, 30.5, 1, 0), (20502, 2, 20501, 0, 0, 0, "
                      "31, 0, 0), (20503, 51, 20501, 3, 0, 0, 32, 0, 1), (20504, 1, 20502, 0, 0, 0, 30, 3, 0), (20505, 2, "
                      "20503, 0, 0, 0, 0, 0, 0), (20506, 0, 20502, 0, 0, 0, 0, 0, 0) ON DUPLICATE KEY UPDATE "
                      "PriceCost=VALUES(PriceCost), Stock=VALUES(Stock)");
    // INSERT IGNORE brings back deleted rows but leaves an existing row as it is. A test that
    // changes a value in one of these tables has to reset it itself. The stock upsert above resets
    // cost and stock on existing rows, but not their alarm settings.
    ExecuteWithValues(s_, "INSERT IGNORE INTO g_stock_positions (RecID, PositionsID, SpecID, WarehouseID, Stock, Priority) "
                          "VALUES (20501, 1, 20501, 1, 5, 1), (20502, 2, 20501, 1, 3, 2), (20503, 3, 20502, 1, 0, 1)");
    ExecuteWithValues(s_, "INSERT IGNORE INTO g_goods_provider (RecID, ProviderID, SpecID, Price, ProviderGoodsNO, bBlockUp, "
                          "Remark) VALUES (20501, 3, 20501, 33, 'SZ-BW-01', 0, '主供'), (20502, 3, 20502, 34.5, "
                          "'SZ-BW-02', 0, '')");
    ExecuteWithValues(s_, "INSERT IGNORE INTO g_goods_warehouse (RecID, GoodsID, SpecID, WarehouseID, Province, bForce) "
                          "VALUES (20501, 20501, 20501, 1, '浙江省', 1), (20502, 20501, 20502, 2, '广东省', 0)");
    SpecListOnServer::TearDown();
  }
  // Returns the result the editor window ended with. The id lives on this stack frame for as long
  // as Run needs the pointer, and the final pump lets messages left after closing run before the
  // caller checks the database.
  int Edit(std::function<void(htmlayout::CCoolWindow*)> act) {
    int id = 20501;
    const int r = Run("GoodsDetailWindow", &id, std::move(act));
    win::PumpUntilIdle();
    return r;
  }
  // Clicks the tab whose panel attribute matches, for example [panel="goods_cost"], and pumps
  // before looking up the list, because the rows arrive when the tab is first shown. EXPECT is
  // used because gtest's ASSERT macros cannot be used in a function that returns a value.
  static element Tab(htmlayout::CCoolWindow* w, const wchar_t* panel, const wchar_t* list) {
    EXPECT_TRUE(in::Click(Find(w, (L"[panel=\"" + std::wstring(panel) + L"\"]").c_str())));
    qvview::Pump();
    return Find(w, list);
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel)));
    qvview::Pump();
  }
  // The id is streamed into the failure message, so a missing row can be told from the others.
  static void ClickRow(const element& list, int id) {
    EXPECT_TRUE(in::Click(Row(list, id))) << id;
    qvview::Pump();
  }
  // Summaries of the log rows written since SetUp, oldest first. Tests compare the whole vector,
  // so an extra or repeated log row fails them too.
  std::vector<std::string> Logs() {
    return Column("SELECT Summary FROM g_goods_editlog WHERE RecID>" + lastLog_ + " ORDER BY RecID");
  }
  // One "RecID:cost" string per demo stock row, ordered so that index i is row 20501+i while all
  // six exist: at(1) is "20502:12.50" after a change to 12.5. The cast fixes two decimals whatever
  // scale the column has.
  std::vector<std::string> Costs() {
    return Column("SELECT CONCAT(RecID, ':', CAST(PriceCost AS DECIMAL(10,2))) FROM g_stock_spec "
                  "WHERE RecID BETWEEN 20501 AND 20506 ORDER BY RecID");
  }

  // Kept as text because they are appended to SQL conditions.
  std::string lastLog_, lastSpec_;
};

// Each tab shows the demo goods' rows once it is first switched to; a click on a
// warehouse row shows that SKU's positions in that warehouse.
TEST_F(GoodsEditorTabs, EveryTabFillsWithTheGoodsRows) {
  // The results are collected in variables outside the callback and checked once the editor is
  // closed. An ASSERT inside the lambda would leave only the lambda, not the test.
  std::vector<int> warehouses, positions, providers, costs, rules;
  std::size_t matches = 0;
  std::vector<std::wstring> logs;
  std::wstring alarm, blocked;
  Edit([&](htmlayout::CCoolWindow* w) {
    const element wl = Tab(w, L"goods_warehouse", L"#goods_warehouse_list");
    warehouses = Ids(wl);
    // Before a warehouse row is clicked there is no SKU and warehouse to show positions for, so
    // the lower list must be empty.
    EXPECT_TRUE(Ids(Find(w, L"#spec_positions_list")).empty());
    ClickRow(wl, 20501);
    positions = Ids(Find(w, L"#spec_positions_list"));
    providers = Ids(Tab(w, L"goods_provider", L"#goods_provider_list"));
    blocked = Row(Find(w, L"#goods_provider_list"), 20501).find_first(L"td[field='bBlockUp']").text();
    costs = Ids(Tab(w, L"goods_cost", L"#goods_cost_list"));
    const element ml = Tab(w, L"goods_match", L"#spec_match_list");
    // The child selector counts the list's own rows that carry a rec_id and leaves out rows
    // without one.
    matches = ml.select_all(L":root > tr[rec_id]").size();
    const element ll = Tab(w, L"goods_log", L"#goods_log_list");
    for (const element& r : ll.select_all(L":root > tr[rec_id]")) logs.push_back(r.find_first(L"td[field='Summary']").text());
    rules = Ids(Tab(w, L"goods_warehouse_province", L"#goods_warehouse_province"));
  });
  // By SKU, then by the warehouses' order (the outsourced one is ordered first).
  EXPECT_EQ(warehouses, (std::vector<int>{20503, 20501, 20502, 20504, 20505}));
  // Stock row 20501 is SKU 20501 in warehouse 1, which holds positions 1 and 2. The third demo
  // position belongs to SKU 20502 and must not appear.
  EXPECT_EQ(positions.size(), 2u);
  EXPECT_EQ(providers, (std::vector<int>{20501, 20502}));
  EXPECT_EQ(blocked, L"否");
  EXPECT_EQ(costs, (std::vector<int>{20501, 20502, 20503, 20504, 20505}));  // not the warehouse-0 row
  EXPECT_EQ(matches, 3u);  // the matched SKU and the two without a match
  // ASSERT stops the test here on a wrong count, because logs[0] is read next.
  ASSERT_EQ(logs.size(), 3u);  // admin is in the list allowed to see purchase prices
  EXPECT_EQ(logs[0], L"零售价:“99.0000”修改为“89”");
  EXPECT_EQ(rules, (std::vector<int>{20501, 20502}));
}

// The edit log hides entries about the purchase price from a user outside the list,
// inside the statement.
TEST_F(GoodsEditorTabs, TheLogHidesPurchasePricesFromUsersOutsideTheList) {
  // The new list leaves out the user the tests run as, which the default value '1' lets in.
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='2,3' WHERE CfgKey='goods_editlog_userlist'");
  std::vector<std::wstring> logs;
  Edit([&](htmlayout::CCoolWindow* w) {
    const element ll = Tab(w, L"goods_log", L"#goods_log_list");
    for (const element& r : ll.select_all(L":root > tr[rec_id]")) logs.push_back(r.find_first(L"td[field='Summary']").text());
  });
  // Put back before the check, as TearDown does not touch this setting and later tests expect the
  // purchase price entries to be visible.
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='goods_editlog_userlist'");
  EXPECT_EQ(logs, (std::vector<std::wstring>{L"零售价:“99.0000”修改为“89”", L"新建"}));
}

// A stock row with stock is kept; one without goes with its positions, and the log
// row names SKU and warehouse.
TEST_F(GoodsEditorTabs, AWarehouseRowGoesWithItsPositions) {
  // The boxes are listed in the order they must appear. Row 20501 has a stock of 8 and is refused
  // at once, without a question. Row 20504 has a stock of 0 and is asked about.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"库存不为空，不能删除");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此仓库?");
  std::vector<int> after;
  Edit([&](htmlayout::CCoolWindow* w) {
    const element wl = Tab(w, L"goods_warehouse", L"#goods_warehouse_list");
    ClickRow(wl, 20501);
    Click(w, L"#btn_del_ware");
    ClickRow(wl, 20504);
    Click(w, L"#btn_del_ware");
    after = Ids(Find(w, L"#goods_warehouse_list"));
  });
  EXPECT_EQ(after, (std::vector<int>{20503, 20501, 20502, 20505}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_spec WHERE RecID=20504"), std::vector<std::string>{"0"});
  // Demo position 20503 was the one position of SKU 20502 in warehouse 1, so the delete must have
  // taken it along.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_positions WHERE SpecID=20502 AND WarehouseID=1"),
            std::vector<std::string>{"0"});
  // The refused delete must leave both positions of SKU 20501 in place.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_positions WHERE SpecID=20501"), std::vector<std::string>{"2"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"粉色 删除仓库:杭州主仓"});
}

// Costs: one row through the cost dialog, all rows from one (also the warehouse-0 row
// the list leaves out), the checked rows with a typed cost that must be plain digits;
// a failing update leaves no log row behind.
TEST_F(GoodsEditorTabs, CostsChangeForOneRowAllRowsOrTheCheckedRows) {
  // Answers for the cost prompt, in order: three that must be refused, one that is accepted, and
  // 9, which passes the digit check but is refused by the trigger created further down.
  std::vector<std::wstring> typed{L"abc", L"1e5", L"-3", L"8", L"9"};
  std::size_t next = 0;
  // Plays the prompt by writing the next answer into the map the editor passed in. typed.at throws
  // if the prompt opens more than five times.
  StandIns().Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(typed.at(next++)));
  });
  // Plays the fixed cost dialog, which hands its value back through the decimal it was given.
  StandIns().Register("GoodsSetFixCostWindow", 1, [](const StandInRun&, void* param) {
    *static_cast<decimal*>(param) = decimal("12.5");
  });
  // One refusal for each of "abc", "1e5" and "-3". The success message belongs to 8 and the
  // network message to the failed update with 9.
  for (int i = 0; i < 3; ++i) boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的输入价格!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Edit([&](htmlayout::CCoolWindow* w) {
    const element cl = Tab(w, L"goods_cost", L"#goods_cost_list");
    ClickRow(cl, 20502);
    // The double click opens the cost dialog for this row, so its cost goes from 31 to 12.5.
    EXPECT_TRUE(in::DoubleClick(Row(cl, 20502)));
    qvview::Pump();
    EXPECT_EQ(Costs().at(1), "20502:12.50");
    // Applies the 30.5 of row 20501 to the whole goods. It overwrites the 12.50 just set and also
    // reaches row 20506, which the list does not show.
    Menu(w, Row(cl, 20501), L"#cost_set_mnu");
    EXPECT_EQ(Costs(), (std::vector<std::string>{"20501:30.50", "20502:30.50", "20503:30.50", "20504:30.50",
                                                 "20505:30.50", "20506:30.50"}));
    // Row 20503 is clicked and 20505 ticked, and these two are the rows the typed cost must
    // change.
    ClickRow(cl, 20503);
    Tick(cl, {20505});
    // Four rounds use up "abc", "1e5", "-3" and "8". Only the last one writes, so both rows end at
    // 8.00 and row 20501 stays at 30.50.
    for (int i = 0; i < 4; ++i) Menu(w, Row(cl, 20503), L"#cost_price_mnu");
    EXPECT_EQ(Costs().at(2), "20503:8.00");
    EXPECT_EQ(Costs().at(4), "20505:8.00");
    EXPECT_EQ(Costs().at(0), "20501:30.50");
    const std::size_t logsBefore = Logs().size();
    // The trigger refuses a cost of 9 and nothing else, so the next prompt fails inside the
    // database after the input check has let it through. It can be created this late because the
    // earlier costs must go through first.
    ExecuteWithValues(*CreateDbConnection(),
                      "CREATE TRIGGER qv_test_cost_update_fails BEFORE UPDATE ON g_stock_spec FOR EACH ROW "
                      "BEGIN IF NEW.PriceCost=9 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='成本锁定'; END IF; END");
    Menu(w, Row(cl, 20503), L"#cost_price_mnu");
    // If the log row were committed apart from the update, the failed change would raise this
    // count.
    EXPECT_EQ(Logs().size(), logsBefore);
  });
  // Shows that the prompt was opened for each answer. Without this check a menu click that did
  // nothing could go unnoticed.
  EXPECT_EQ(next, typed.size());
  // One log row for the single change, one for applying to all, and one for each checked row. The
  // last two name 30.5 as the old cost, not the demo values 32 and 0, because applying to all came
  // before them.
  EXPECT_EQ(Logs(), (std::vector<std::string>{"修改成本价[BL][蓝色][广州分仓], 由[31]修改到[12.5]",
                                              "应用成本价[BL][蓝色][杭州主仓][30.5]到其他规格",
                                              "修改成本价[BL][蓝色][科捷委外仓], 由[30.5]修改到[8]",
                                              "修改成本价[GY][灰色][广州分仓], 由[30.5]修改到[8]"}));
}

// The first new SKU of a goods not yet multi-SKU asks and then marks it; an edit takes
// the flag the SKU editor hands back.
TEST_F(GoodsEditorTabs, NewAndEditedSkusKeepTheMultiSkuFlag) {
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bMultiSpec=0 WHERE GoodsID=20501");
  std::vector<std::string> given;
  // Records the map before changing it, so given holds what the editor passed in. For an edit,
  // recognised by a SpecID other than 0, it then hands back bMultiSpec 0.
  StandIns().Register("GoodsSpecNewWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    given.push_back(qv::WideToUtf8(m->to_string(json::CVT_JSON_LITERAL)));
    if (ValueToInt(m->get_item("SpecID"), 0) != 0) m->set_item("bMultiSpec", json::value(0));
  });
  // Four clicks that could add or edit lead to two questions: the first new SKU is answered Yes,
  // and the one after the edit is answered No.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"货品目前不是多规格的，你确定添加规格?");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"货品目前不是多规格的，你确定添加规格?");
  Edit([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_new_spec");
    Click(w, L"#btn_new_spec");  // now multi-SKU: no question
    const element sl = Find(w, L"#goods_spec_list");
    ClickRow(sl, 20502);
    Click(w, L"#btn_chg_spec");
    Click(w, L"#btn_new_spec");  // the edit handed back 0: asked again, No
  });
  // Three openings, not four, since answering No to the last question must keep the SKU editor
  // closed.
  ASSERT_EQ(given.size(), 3u);
  EXPECT_NE(given[0].find("\"SpecID\":0"), std::string::npos);
  // The first new SKU is still passed the old flag. The goods is marked afterwards, which the 1 in
  // the second call shows.
  EXPECT_NE(given[0].find("\"bMultiSpec\":0"), std::string::npos);
  EXPECT_NE(given[1].find("\"bMultiSpec\":1"), std::string::npos);
  EXPECT_NE(given[2].find("\"SpecID\":20502"), std::string::npos);
  // The 0 handed back by the edit changes what the open editor believes but is not written to the
  // goods row, so the table keeps the 1 from the first new SKU.
  EXPECT_EQ(Column("SELECT bMultiSpec FROM g_goods_goodslist WHERE GoodsID=20501"), std::vector<std::string>{"1"});
}

// Provider and province rows are deleted with their log rows; the rules' log names
// every (merchant code, province) pair.
TEST_F(GoodsEditorTabs, ProviderAndProvinceRowsAreDeletedWithTheirLog) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此供货商?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除选中的记录？?");
  Edit([&](htmlayout::CCoolWindow* w) {
    const element pl = Tab(w, L"goods_provider", L"#goods_provider_list");
    ClickRow(pl, 20502);
    Click(w, L"#btn_del_provider");
    const element rl = Tab(w, L"goods_warehouse_province", L"#goods_warehouse_province");
    ClickRow(rl, 20501);
    // Clicking one rule and ticking the other selects both, so one click on delete has to remove
    // the two together.
    Tick(rl, {20502});
    Click(w, L"#btn_del_warehouse_province");
    EXPECT_TRUE(Ids(Find(w, L"#goods_warehouse_province")).empty());
  });
  // Only provider row 20502 was selected, so one of the two demo rows must remain.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_provider WHERE RecID IN (20501, 20502)"), std::vector<std::string>{"1"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_warehouse WHERE GoodsID=20501"), std::vector<std::string>{"0"});
  // Two deleted rules share a single log row that lists both pairs, while the provider has a log
  // row of its own.
  EXPECT_EQ(Logs(), (std::vector<std::string>{"删除供货商：深圳极电科技",
                                              "删除地域匹配仓库记录:(QV20501-BL,浙江省),(QV20501-PK,广东省)"}));
}

// A tab's delete whose commit reply is lost is read back by its log row: done once with
// that row, told so, and the tab's list read again.
TEST_F(GoodsEditorTabs, ATabDeleteWhoseCommitReplyIsLostIsReadBack) {
  // In rows the first id is clicked and the rest are ticked. The read query must return left once
  // the delete is done, and log is the newest summary expected.
  struct Case {
    const wchar_t *tab, *list, *button;
    std::vector<int> rows;
    const wchar_t* asked;
    std::string read, left, log;
  } cases[] = {
      {L"goods_warehouse", L"#goods_warehouse_list", L"#btn_del_ware", {20504}, L"你确定删除此仓库?",
       "SELECT COUNT(*) FROM g_stock_spec WHERE RecID=20504", "0", "粉色 删除仓库:杭州主仓"},
      {L"goods_provider", L"#goods_provider_list", L"#btn_del_provider", {20502}, L"你确定删除此供货商?",
       "SELECT COUNT(*) FROM g_goods_provider WHERE RecID=20502", "0", "删除供货商：深圳极电科技"},
      {L"goods_warehouse_province", L"#goods_warehouse_province", L"#btn_del_warehouse_province", {20501, 20502},
       L"你确定删除选中的记录？?", "SELECT COUNT(*) FROM g_goods_warehouse WHERE GoodsID=20501", "0",
       "删除地域匹配仓库记录:(QV20501-BL,浙江省),(QV20501-PK,广东省)"},
  };
  // One wrapper around s_ serves the three cases and is armed again for each.
  LostCommitSession lost(&s_);
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.tab));
    boxes_.ExpectMessageBox(win::IDYES).Text(c.asked);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    std::vector<int> after;
    Edit([&](htmlayout::CCoolWindow* w) {
      const element list = Tab(w, c.tab, c.list);
      ClickRow(list, c.rows.front());
      if (c.rows.size() > 1) Tick(list, std::vector<int>(c.rows.begin() + 1, c.rows.end()));
      // Armed right before the click, so that the loss hits the commit of the delete and not a
      // statement that filled the tab.
      lost.Arm();
      Click(w, c.button);
      // Without this check the case would also pass if no commit had been cut off.
      EXPECT_TRUE(lost.Dropped());
      after = Ids(Find(w, c.list));
    });
    for (int id : c.rows) EXPECT_EQ(std::count(after.begin(), after.end(), id), 0) << id;
    EXPECT_EQ(Column(c.read), std::vector<std::string>{c.left});
    EXPECT_EQ(Logs().back(), c.log);
  }
  // One log row for each case. A delete that was run again after the reconnect and logged twice
  // would give more.
  EXPECT_EQ(Logs().size(), 3u);
}

// The province rule dialog: a rule for every SKU replaces the province's rules and adds
// the missing ones (one log row); the checks refuse; a failing log row takes the rule
// back with it; a rule whose warehouse is gone closes at once.
TEST_F(GoodsEditorTabs, AProvinceRuleWhoseCommitReplyIsLostIsReadBack) {
  // RecID 0 asks the dialog for a new rule, and GoodsID tells it which goods the rule belongs to.
  json::value m = json::value::make_map();
  m.set_item("RecID", json::value(0));
  m.set_item("GoodsID", json::value(20501));
  int result = 0;
  {
    // The block ends the wrapper's life before the table checks below, which should read what was
    // stored over the plain session.
    LostCommitSession lost(&s_);
    result = Run("GoodsWarehouseProvinceWindow", &m, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_spec"), json::value(20503)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sd_snd_province"), json::value(L"浙江省")));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(2)));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
    win::PumpUntilIdle();
  }
  // The dialog must end with 1, the same result as after an ordinary save, even though the reply
  // was lost.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_warehouse WHERE GoodsID=20501 AND SpecID=20503 AND Province='浙江省'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Logs().size(), 1u);
  // TearDown puts missing demo rules back but does not remove extra ones, so the new rule is
  // deleted here.
  ExecuteWithValues(s_, "DELETE FROM g_goods_warehouse WHERE GoodsID=20501 AND SpecID=20503");
}

TEST_F(GoodsEditorTabs, ProvinceRulesAreSavedWithTheirLogOrNotAtAll) {
  // One "SKU:province:warehouse:force" string per rule. "20501:浙江省:2:0" is a rule of SKU 20501
  // that sends this province to warehouse 2 without forcing it.
  const auto rules = [this] {
    return Column("SELECT CONCAT(SpecID, ':', Province, ':', WarehouseID, ':', bForce) FROM g_goods_warehouse "
                  "WHERE GoodsID=20501 ORDER BY SpecID, Province");
  };
  const auto rule = [](int rec) {
    json::value m = json::value::make_map();
    m.set_item("RecID", json::value(rec));
    m.set_item("GoodsID", json::value(20501));
    return m;
  };
  // Four boxes for three clicks on save. The first click stops at the missing province. The second
  // passes the question about all SKUs and then stops at the missing warehouse. The third is asked
  // the question again and saves.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入省份！");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定选择所有规格？选择所有规格将覆盖已有的设置(如果存在)！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择仓库！");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定选择所有规格？选择所有规格将覆盖已有的设置(如果存在)！");
  json::value all = rule(0);
  EXPECT_EQ(Run("GoodsWarehouseProvinceWindow", &all, [](htmlayout::CCoolWindow* w) {
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_spec"), json::value(20501)));
              Click(w, L"#btn_save");  // no province
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_spec"), json::value(0)));
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sd_snd_province"), json::value(L"浙江省")));
              Click(w, L"#btn_save");  // no warehouse
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(2)));
              Click(w, L"#btn_save");
            }),
            1);
  win::PumpUntilIdle();
  // The demo rule of SKU 20501 for this province changes from warehouse 1, forced, to warehouse 2,
  // not forced. The other two SKUs gain a rule, and the rule for 广东省 is left alone, which makes
  // four.
  EXPECT_EQ(rules(), (std::vector<std::string>{"20501:浙江省:2:0", "20502:广东省:2:0", "20502:浙江省:2:0",
                                               "20503:浙江省:2:0"}));
  EXPECT_EQ(Logs(), std::vector<std::string>{"地域匹配仓库：规格:全部规格 省份:浙江省 仓库:广州分仓 强制匹配:否"});

  // Refuses every insert into the log, so a rule can be kept only if it was committed apart from
  // its log row.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_editlog_fails BEFORE INSERT ON g_goods_editlog FOR EACH ROW "
                        "BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志已满'; END");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存时发生异常！");
  json::value one = rule(0);
  EXPECT_EQ(Run("GoodsWarehouseProvinceWindow", &one, [](htmlayout::CCoolWindow* w) {
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_spec"), json::value(20503)));
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sd_snd_province"), json::value(L"北京市")));
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(1)));
              Click(w, L"#btn_save");
            }),
            0);  // left open, closed by the test
  win::PumpUntilIdle();
  ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_editlog_fails");
  // Still four rules: the one for 北京市 was rolled back together with the refused log row.
  EXPECT_EQ(rules().size(), 4u);

  // Points the remaining demo rule at a warehouse that does not exist, to open the dialog on a
  // rule it cannot show.
  ExecuteWithValues(s_, "UPDATE g_goods_warehouse SET WarehouseID=999 WHERE RecID=20502");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"数据异常，请检查该单品或仓库状态");
  json::value gone = rule(20502);
  // No callback is given because the dialog has to close by itself, with 2 instead of 1 or 0.
  EXPECT_EQ(Run("GoodsWarehouseProvinceWindow", &gone), 2);
  win::PumpUntilIdle();
  // Removes the added rules, and the update below resets the columns of the demo rules that still
  // exist. If saving replaced a demo row with a new one, TearDown's insert brings the old id back.
  ExecuteWithValues(s_, "DELETE FROM g_goods_warehouse WHERE GoodsID=20501 AND RecID NOT IN (20501, 20502)");
  ExecuteWithValues(s_, "UPDATE g_goods_warehouse SET WarehouseID=IF(RecID=20501, 1, 2), bForce=IF(RecID=20501, 1, 0), "
                        "Province=IF(RecID=20501, '浙江省', '广东省') WHERE RecID IN (20501, 20502)");
}

// The SKU provider dialog: a new pair with its log row, the same pair refused, a zero
// price asked about, a refused insert shown with nothing written, and an edit whose log
// names the changed price.
TEST_F(GoodsEditorTabs, SkuProvidersAreAddedOnceAndEditedWithTheirLog) {
  // A rec of 0 opens the dialog for a new provider. Any other value opens it to edit that row,
  // with the SKU's name passed along as the editor would do.
  const auto open = [this](int rec, int spec, std::function<void(htmlayout::CCoolWindow*)> act) {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(20501));
    m.set_item("RecID", json::value(rec));
    m.set_item("SpecName", json::value(rec ? L"蓝色" : L""));
    m.set_item("SpecID", json::value(spec));
    m.set_item("MultiSpec", json::value(1));
    const int r = Run("GoodsProviderNewWindow", &m, std::move(act));
    win::PumpUntilIdle();
    return r;
  };
  // Fills in a new provider and presses save. An edit does not use it, since SKU and provider are
  // fixed there and only the price is typed.
  const auto fill = [](htmlayout::CCoolWindow* w, int spec, int provider, const wchar_t* price) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#specname_list"), json::value(spec)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(provider)));
    Type(w, L"[field=Price]", price);
    Click(w, L"#btn_save");
  };
  const auto providers = [this] {
    return Column("SELECT CONCAT(SpecID, ':', ProviderID, ':', CAST(Price AS DECIMAL(10,2))) FROM g_goods_provider gp "
                  "WHERE SpecID BETWEEN 20501 AND 20503 ORDER BY SpecID, ProviderID");
  };
  // SKU 20501 already has provider 3 in the demo rows. The dialog must refuse and stay open, which
  // gives 0.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品已存在此供货商，请重新输入!");
  EXPECT_EQ(open(0, 0, [&](auto* w) { fill(w, 20501, 3, L"20"); }), 0);
  // The price is a legal 0, so it is asked about and not refused. No must leave the dialog open
  // with nothing stored.
  boxes_.ExpectMessageBox(win::IDNO).Text(L" 请输入货品进货价确定为0 ？");
  EXPECT_EQ(open(0, 0, [&](auto* w) { fill(w, 20503, 1, L"0"); }), 0);
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_provider_insert_fails BEFORE INSERT ON g_goods_provider FOR EACH ROW "
                        "BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='供货商已冻结'; END");
  // No text is set for this box because the server's message is looked for inside its text further
  // down.
  boxes_.ExpectMessageBox(win::IDOK);
  EXPECT_EQ(open(0, 0, [&](auto* w) { fill(w, 20503, 1, L"20"); }), 0);
  ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_provider_insert_fails");
  // ASSERT protects the index 2 used next: duplicate, zero price, refused insert.
  ASSERT_EQ(boxes_.Boxes().size(), 3u);
  EXPECT_NE(boxes_.Boxes()[2].text.find(L"供货商已冻结"), std::wstring::npos);
  // None of the three attempts may have left a log row, including the insert that failed on the
  // server.
  EXPECT_TRUE(Logs().empty());
  // The same input that the trigger refused now saves, which shows that the trigger alone stood in
  // the way.
  EXPECT_EQ(open(0, 0, [&](auto* w) { fill(w, 20503, 1, L"20"); }), 1);
  EXPECT_EQ(open(20501, 20501, [&](auto* w) {
              Type(w, L"[field=Price]", L"36");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(providers(), (std::vector<std::string>{"20501:3:36.00", "20502:3:34.50", "20503:1:20.00"}));
  EXPECT_EQ(Logs(), (std::vector<std::string>{"新建供货商：杭州织造有限公司",
                                              "规格名称为：蓝色 进货价格：“33.0000”修改为“36”"}));
  // The new row would outlive TearDown, and its INSERT IGNORE would leave the changed price at 36,
  // so both are reset here.
  ExecuteWithValues(s_, "DELETE FROM g_goods_provider WHERE SpecID=20503");
  ExecuteWithValues(s_, "UPDATE g_goods_provider SET Price=33 WHERE RecID=20501");
}

// A SKU provider whose commit reply is lost is read back by its log row: stored once,
// told so, and the dialog ends as saved.
TEST_F(GoodsEditorTabs, ASkuProviderWhoseCommitReplyIsLostIsReadBack) {
  json::value m = json::value::make_map();
  m.set_item("GoodsID", json::value(20501));
  m.set_item("RecID", json::value(0));
  m.set_item("SpecName", json::value(L""));
  m.set_item("SpecID", json::value(0));
  m.set_item("MultiSpec", json::value(1));
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = Run("GoodsProviderNewWindow", &m, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#specname_list"), json::value(20503)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(1)));
      Type(w, L"[field=Price]", L"20");
      // Expected from inside the callback, just before the save that should show it.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
    win::PumpUntilIdle();
  }
  EXPECT_EQ(result, 1);
  // Exactly one row for the pair: 0 would mean the save was lost, 2 that it was repeated after the
  // reconnect.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_provider WHERE SpecID=20503 AND ProviderID=1"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"新建供货商：杭州织造有限公司"});
  ExecuteWithValues(s_, "DELETE FROM g_goods_provider WHERE SpecID=20503");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The warehouse settings dialog: a new stock row comes with the warehouse's temporary
// position and one log row; a stock row that is already there is refused without a
// log row and the dialog stays; an edit logs its changed settings.
TEST_F(GoodsEditorTabs, WarehouseSettingsDialogAddsAndEditsStockRows) {
  // A rec other than 0 opens an existing row of warehouse 1. With 0 the ids and names stay empty
  // and the user picks them in the dialog.
  const auto open = [this](int spec, int rec, std::function<void(htmlayout::CCoolWindow*)> act) {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(20501));
    m.set_item("SpecID", json::value(spec));
    m.set_item("WarehouseID", json::value(rec ? 1 : 0));
    m.set_item("RecID", json::value(rec));
    m.set_item("SpecName", json::value(rec ? L"蓝色" : L""));
    m.set_item("WarehouseName", json::value(rec ? L"杭州主仓" : L""));
    const int r = Run("GoodsWarehouseNewWindow", &m, std::move(act));
    win::PumpUntilIdle();
    return r;
  };
  // Returns a callback that captures by value, since it runs after add has returned. A spec or
  // warehouse of 0 leaves that list untouched. With nullptr for days the refresh option is not
  // chosen, while an empty string chooses it and leaves the days blank.
  const auto add = [](int spec, int warehouse, const wchar_t* days) {
    return [=](htmlayout::CCoolWindow* w) {
      if (spec) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#specname_list"), json::value(spec)));
      }
      if (warehouse) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse_list"), json::value(warehouse)));
      }
      Type(w, L"[field=AlarmCount]", L"4.6");
      if (days) {
        Click(w, L"#fresh_day");
        Type(w, L"#fresh_day_days", days);
      }
      Click(w, L"#btn_save");
    };
  };
  // One "SKU:warehouse:position:alarm count:alarm type:alarm days" string per stock row, in the
  // order of their ids, so a newly added row is the last.
  const auto rows = [this] {
    return Column("SELECT CONCAT(SpecID, ':', WarehouseID, ':', PositionsID, ':', CAST(AlarmCount AS DECIMAL(10,1)), ':', "
                  "AlarmType, ':', AlarmDays) FROM g_stock_spec WHERE SpecID BETWEEN 20501 AND 20503 ORDER BY RecID");
  };
  const std::vector<std::string> before = rows();
  const std::string main = Column("SELECT WarehouseName FROM g_cfg_warehouselist WHERE WarehouseID=1").at(0);

  // Each case breaks one rule: no SKU, no warehouse, blank days, zero days, and a SKU that already
  // has a stock row in that warehouse.
  const struct {
    int spec, warehouse;
    const wchar_t* days;
    const wchar_t* message;
  } refused[] = {
      {0, 1, nullptr, L"没有选择规格！"},
      {20503, 0, nullptr, L"没有选择仓库！"},
      {20503, 1, L"", L"警戒库存天数请输入大于0的整数"},
      {20503, 1, L"0", L"警戒库存天数请输入大于0的整数"},
      {20501, 1, nullptr, L"规格已经有了记录不能再次添加，您可以选择修改"},
  };
  for (const auto& c : refused) {
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_NE(open(0, 0, add(c.spec, c.warehouse, c.days)), 1) << qv::WideToUtf8(c.message);
  }
  // After the five refusals the stock rows, the log and the temporary positions must be as they
  // were. A check that came after the first write would show up here.
  EXPECT_EQ(rows(), before);
  EXPECT_TRUE(Logs().empty());
  EXPECT_TRUE(Column("SELECT RecID FROM g_stock_positions WHERE PositionsID<0 AND SpecID BETWEEN 20501 AND 20503").empty());

  EXPECT_EQ(open(0, 0, add(20503, 1, L"7")), 1);
  // Position -1 is the temporary one. The typed 4.6 is stored as 4.0, so the fraction is cut off
  // and not rounded, and type 1 goes with the 7 refresh days.
  EXPECT_EQ(rows().back(), "20503:1:-1:4.0:1:7");
  EXPECT_EQ(Column("SELECT CONCAT(WarehouseID, ':', PositionsID) FROM g_stock_positions WHERE SpecID=20503"),
            (std::vector<std::string>{"1:-1"}));
  EXPECT_EQ(Logs(), (std::vector<std::string>{"灰色 新建仓库：" + main}));

  // Nothing changed: closed with 2 and nothing written.
  EXPECT_EQ(open(20501, 20501, [](auto* w) { Click(w, L"#btn_save"); }), 2);
  // The dialog first has to show the stored settings, an alarm count of 2 and no automatic
  // refresh, before the edit changes all three.
  EXPECT_EQ(open(20501, 20501, [](auto* w) {
              EXPECT_EQ(GetCtrlText(w, "[field=AlarmCount]", L""), L"2");
              EXPECT_TRUE(GetCtrlBool(w, "#unfresh"));
              Type(w, L"[field=AlarmCount]", L"5");
              Click(w, L"#fresh_day");
              Type(w, L"#fresh_day_days", L"10");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(rows().front(), "20501:1:1:5.0:1:10");
  // Two log rows, one for the added row and one for this edit, so the save without changes wrote
  // none. ASSERT also guards the index below.
  ASSERT_EQ(Logs().size(), 2u);
  EXPECT_EQ(Logs()[1],
            "规格名称为：蓝色,仓库名称为：杭州主仓警戒库存：“2”修改为“5” 刷新警戒库存:“不自动刷新”修改为 “最近销售量”"
            " 警戒库存天数:“0”修改为 “10”");
  // TearDown does not know the new position or stock row, and its upsert leaves the alarm settings
  // alone, so all of it is undone here.
  ExecuteWithValues(s_, "DELETE FROM g_stock_positions WHERE PositionsID<0 AND SpecID BETWEEN 20501 AND 20503");
  ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE SpecID=20503 AND WarehouseID=1");
  ExecuteWithValues(s_, "UPDATE g_stock_spec SET AlarmCount=2, AlarmType=0, AlarmDays=0 WHERE RecID=20501");
}

// A new stock row whose commit reply is lost is read back by its log row: stored once
// with its position, told so, and the dialog ends as saved.
TEST_F(GoodsEditorTabs, AWarehouseSettingWhoseCommitReplyIsLostIsReadBack) {
  // The ids are 0 and the names empty, so this opens the dialog for a new stock row.
  json::value m = json::value::make_map();
  m.set_item("GoodsID", json::value(20501));
  m.set_item("SpecID", json::value(0));
  m.set_item("WarehouseID", json::value(0));
  m.set_item("RecID", json::value(0));
  m.set_item("SpecName", json::value(L""));
  m.set_item("WarehouseName", json::value(L""));
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = Run("GoodsWarehouseNewWindow", &m, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#specname_list"), json::value(20503)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse_list"), json::value(1)));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
    win::PumpUntilIdle();
  }
  EXPECT_EQ(result, 1);
  // The stock row and its temporary position have to survive the lost reply together, and the
  // position must be there once.
  EXPECT_EQ(Column("SELECT CONCAT(WarehouseID, ':', PositionsID) FROM g_stock_positions WHERE SpecID=20503"),
            (std::vector<std::string>{"1:-1"}));
  EXPECT_EQ(Logs().size(), 1u);
  ExecuteWithValues(s_, "DELETE FROM g_stock_positions WHERE PositionsID<0 AND SpecID BETWEEN 20501 AND 20503");
  ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE SpecID=20503 AND WarehouseID=1");
}

// The push button shows for an existing row once an outer-system warehouse exists, and
// a warehouse of another type refuses the push before anything is sent.
TEST_F(GoodsEditorTabs, WarehouseSettingsDialogOffersThePushOnlyWhereItIsTaken) {
  // Opens the dialog, presses the push button and returns whether the button was shown. That is
  // read from its inline style, and a missing style attribute counts as hidden.
  const auto sync = [this](int rec, int warehouse) {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(20501));
    m.set_item("SpecID", json::value(20502));
    m.set_item("WarehouseID", json::value(warehouse));
    m.set_item("RecID", json::value(rec));
    m.set_item("SpecName", json::value(L"粉色"));
    m.set_item("WarehouseName", json::value(L""));
    bool shown = false;
    Run("GoodsWarehouseNewWindow", &m, [&](htmlayout::CCoolWindow* w) {
      const wchar_t* style = Find(w, L"#btn_sync").get_attribute(L"style");
      shown = style && std::wstring(style).find(L"display:inline-block") != std::wstring::npos;
      Click(w, L"#btn_sync");
    });
    win::PumpUntilIdle();
    return shown;
  };
  // other cases push through the same command log: only this case's commands count
  const std::string lastCommand = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"此仓库不支持同步修改货品资料");
  EXPECT_TRUE(sync(20504, 1));
  // The refusal must come before the command is sent, so no new modify_good entry may appear in
  // the command log.
  EXPECT_TRUE(
      Column("SELECT RecID FROM dev_ext_cmd_log WHERE Method='modify_good' AND RecID>" + lastCommand).empty());
}

// The push runs on the progress window's worker with that thread's own session: the
// outer system's answer reaches the user only after the worker is done.
TEST_F(GoodsEditorTabs, WarehouseSettingsDialogPushesFromItsWorker) {
  // Gives this thread a connection through the test server, which the pushed commands need in
  // order to reach it. The last lines of the test undo this.
  ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  ExecuteWithValues(s_, "INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, Stock) VALUES (20590, 59, 20503, 0)");
  const std::string lastCommand = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
  // The warehouse in the map is the one the push goes to. Warehouse 53 is passed with row 20504,
  // although that demo row lies in warehouse 1.
  const auto sync = [this](int spec, int warehouse, int rec) {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(20501));
    m.set_item("SpecID", json::value(spec));
    m.set_item("WarehouseID", json::value(warehouse));
    m.set_item("RecID", json::value(rec));
    Run("GoodsWarehouseNewWindow", &m, [&](htmlayout::CCoolWindow* w) { Click(w, L"#btn_sync"); });
    win::PumpUntilIdle();
  };
  // Kept by the outer warehouse: nothing to tell.
  sync(20503, 59, 20590);
  // Not kept there: the outer system's refusal, then the failure.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"外部仓库没有该货品");
  // A refusal by the outer system shows two boxes, its own message and then the general failure.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"同步到外部仓库失败");
  sync(20502, 53, 20504);
  // A command the server cannot run.
  ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, ErrorMsg) VALUES "
                        "('outer', 'modify_good', '53', '连接委外仓库超时')");
  // Here the command itself fails on the server, so there is no answer to show and the general
  // failure is the only box.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"同步到外部仓库失败");
  sync(20502, 53, 20504);
  // Three pushes, three commands, each with the arguments [warehouse, SKU]. The failed ones are
  // logged once each, so they were not sent again.
  EXPECT_EQ(Column("SELECT Args FROM dev_ext_cmd_log WHERE Method='modify_good' AND RecID>" + lastCommand + " ORDER BY RecID"),
            (std::vector<std::string>{"[59,20503]", "[53,20502]", "[53,20502]"}));
  // The planted answer would make later pushes to warehouse 53 fail as well.
  ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE Method='modify_good'");
  CloseDbConnection();
  // Closing leaves this thread without the server connection, so it gets s_ back as its session.
  SetThreadDbSession(&s_);
}

}  // namespace
}  // namespace qvtest
