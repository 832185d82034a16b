// 库 存 > 平台货品管理 on the private MariaDB: the tab lists the demo matches, applying the
// rules gives each following match its covering rule of the highest priority with that
// rule's settings, and a match edited to a pack reads back into its row. The rule
// coverage filter selects the same matches the stand-in covers.
#include <gtest/gtest.h>

#include "app/base/cool_panel.h"
#include "app/framework/view.h"
#include "platform/htmlayout/input.h"
#include "services/api_utils/stock_sync.h"
#include "services/goods_utils/picker_params.h"
#include "shell/main/main_window.h"
#include "app/common/error_list.h"
#include "stock/api_goods_match_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fixture for tests that work through the shell's main window. It adds the panel window class to
// what MatchesOnServer sets up. Because the tests leave the main window and its tabs open, it
// closes them before the base fixture is torn down.
class PlatformGoodsOnServer : public MatchesOnServer {
 protected:
  void SetUp() override {
    MatchesOnServer::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test opens a tab without the
    // window class. TearDown still runs and must cope with having no window at all.
    ASSERT_TRUE(RegisterCoolPanelClass());
  }
  void TearDown() override {
    // The first open window is asked for afresh on each pass, because destroying one window may
    // take others with it. Messages are pumped before the next look, and the loop ends only when
    // no window is left.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    MatchesOnServer::TearDown();
  }
  // The tab the menu item opens.
  CBaseWindow* OpenFromMenu() {
    // Opens the main window, then clicks the stock menu and its entry as a user would. The method
    // returns a value, so it can't use ASSERT macros. It returns null when there is no main window
    // or no active tab, and callers must check for that before using the result.
    OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
    CMainWindow* main = CMainWindow::Instance();
    if (!main) return nullptr;
    EXPECT_EQ(Find(main, L"#li_stock #li_m_platform_goods_search").text(), L"平台货品管理");
    EXPECT_TRUE(in::Click(Find(main, L"#li_stock")));
    EXPECT_TRUE(in::Click(Find(main, L"#li_m_platform_goods_search")));
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    EXPECT_NE(tab, nullptr);
    if (tab) {
      EXPECT_EQ(GetWindowRegistryName(tab), "ApiGoodsMatchSearchWindow");
    }
    return tab;
  }
};

TEST_F(PlatformGoodsOnServer, TheMenuOpensTheTabAndApplyingTheRulesGivesEachMatchItsBestRule) {
  CBaseWindow* tab = OpenFromMenu();
  ASSERT_NE(tab, nullptr);
  const element list = Find(tab, L"#spec_match_list");
  EXPECT_EQ(DemoIds(list),
            (std::vector<int>{72001, 72002, 72003, 72004, 72005, 72006, 72007, 72008, 72009, 72010, 72011}));
  EXPECT_EQ(Cell(Row(list, 72008), L"ShopName"), L"雀洛家居专营店");

  // Both answers are lined up before the click, in the order the boxes appear: the question first,
  // then the success message.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"本操作会把库存同步规则计算到各个单品（强制绑定的除外），是否继续？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新成功");
  in::Click(Find(tab, L"#btn_refresh_match"));
  qvview::Pump();

  // Match joins these columns with '|' in this order. For 72001, "72002|旗舰店服装策略|1|2|80|2|1" reads
  // as rule 72002, its name, warehouse 1, mode 2, 80 percent, 2 kept back and automatic listing
  // on. Changing the order here means changing every expected row below. A match without a rule
  // shows rule 0 and an empty name.
  const std::string cols = "SynRuleID, SynRuleName, WarehouseIDList, SynModeID, SynPercent, SaveStock, bAutoListing";
  struct Case {
    int match;
    std::string row;
  } cases[] = {
      {72001, "72002|旗舰店服装策略|1|2|80|2|1"},  // shop 1, class 1: priority 5 over 1
      {72002, "72002|旗舰店服装策略|1|2|80|2|1"},
      {72006, "72002|旗舰店服装策略|1|2|80|2|1"},  // the pack's goods is of class 1 too
      {72011, "72002|旗舰店服装策略|1|2|80|2|1"},  // a stale rule of another shop goes
      {72007, "72003|家居店品牌策略|2|4|90|0|0"},  // shop 2, brand 2: priority 3 over 1
      {72008, "72001|全店基础策略|1,2|1|100|0|0"},  // only the rule of all shops covers it
      {72003, "0|||1|100|0|0"},                     // no goods: no rule, settings kept
      {72009, "0|||1|100|0|0"},
      {72004, "0||1|1|100|0|0"},                    // bound by hand: untouched
      {72005, "0||1|3|50|1|1"},                     // own settings: untouched
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the match id in
  // the message tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(Match(c.match, cols), c.row) << c.match;
  // The list shows what the server wrote.
  EXPECT_EQ(Cell(Row(Find(tab, L"#spec_match_list"), 72001), L"SynRuleName"), L"旗舰店服装策略");
}

TEST_F(PlatformGoodsOnServer, AMatchEditedToAPackReadsBackIntoItsRowOnly) {
  // Takes the place of the pack picker and answers with pack 31 by adding it to the caller's
  // result vector. The cast from void* is unchecked, so it holds only while the window is opened
  // with GoodsFitPickParams. The 31 comes back as GoodsID in the saved match below.
  standIns_.Register("GoodsFitSelectWindow", 1, [](const StandInRun&, void* p) {
    if (auto* params = static_cast<GoodsFitPickParams*>(p); params && params->result) params->result->push_back(31);
  });
  CBaseWindow* tab = OpenFromMenu();
  ASSERT_NE(tab, nullptr);
  const element list = Find(tab, L"#spec_match_list");
  // Text of a neighbouring row before the edit. The comparison at the end shows that saving 72002
  // did not alter the row of 72001.
  const std::wstring otherBefore = Row(list, 72001).text();
  // These steps are handed over before the double click that opens the dialog, and they run once
  // it is up. The checks after the double click therefore see the saved state.
  InActiveDialog("ApiMatchDetailWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=Title]", L"?"), L"联名款 a_b% 限量卫衣");
    in::Click(Find(w, L"#btn_select_fit"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#goods_info [field=bFit]", L"?"), L"是");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  });
  in::Click(Row(list, 72002));
  DoubleClick(Row(list, 72002));
  win::PumpUntilIdle();
  EXPECT_EQ(Match(72002, "GoodsID, SpecID, bFit, bUseCustomerBind"), "31|69|1|1");
  // The row is looked up again after the save instead of through an element taken before it, so
  // the check reads what the list shows now.
  const element row = Row(Find(tab, L"#spec_match_list"), 72002);
  EXPECT_EQ(Cell(row, L"GoodsName"), L"T恤卫衣套装");
  EXPECT_EQ(Cell(row, L"bFit"), L"是");
  EXPECT_EQ(Cell(row, L"bUseCustomerBind"), L"是");
  EXPECT_EQ(Row(Find(tab, L"#spec_match_list"), 72001).text(), otherBefore);
}

TEST_F(PlatformGoodsOnServer, TheRuleCoverageFilterSelectsTheCoveredMatches) {
  // Shop list "0" stands for all shops, and a class or brand of 0 sets no limit: {"0", 0, 2} gives
  // the brand 2 matches 72007 and 72010. A shop list that is not a number, such as "x", selects
  // nothing.
  struct Case {
    const char* shops;
    int classId, brandId;
    std::vector<int> ids;
  } cases[] = {
      {"1", 1, 0, {72001, 72002, 72004, 72005, 72006, 72011}},
      {"0", 0, 2, {72007, 72010}},
      {"2", 0, 0, {72007, 72008, 72010}},  // the unmatched 72009 has no goods
      {"1,2", 3, 0, {72008}},
      {"x", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shops);
    const db::SqlFilter f = ApiUtils::RuleCoverage(c.shops, c.classId, c.brandId);
    std::vector<int> ids;
    // The filter text is added straight after the BETWEEN, so it has to bring its own leading AND.
    // The inner join drops matches without goods. The callback returns true to go on to the next
    // row, and only the filter's first value is bound, so these cases rely on it having at most
    // one.
    ForEachRow("SELECT m.RecID FROM g_api_specmatch m JOIN g_goods_goodslist g ON g.GoodsID=m.GoodsID "
               "WHERE m.RecID BETWEEN 72000 AND 72999" + f.text() + " ORDER BY m.RecID",
               s_, [&](const soci::row& r) { return ids.push_back(db::CellInt(r, 0)), true; },
               f.values().empty() ? db::SqlValues{} : db::SqlValues{f.values()[0].second});
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(PlatformGoodsOnServer, TwoMatchesPushedByHandOneRefusedLeaveFlagsAndRecordsAndTheRecordsTabListsThem) {
  // The copy serves twice: it tells this push's records from those already there, and it refills
  // the table at the end. A temporary table belongs to its session, so every statement that uses
  // it must run on the same one.
  Exec("DROP TEMPORARY TABLE IF EXISTS qv_keep_records");
  Exec("CREATE TEMPORARY TABLE qv_keep_records AS SELECT * FROM g_api_synrecord");
  // Only 74002 has automatic syncing off, which is why the question below counts one record. Both
  // force flags start at 0, so the 1 found on 74002 afterwards was written by the push.
  Exec("UPDATE g_api_specmatch SET bForceUpdate=0, Title='纯棉毛巾（已下架）', bAutoSyn=0 WHERE RecID=74002");
  Exec("UPDATE g_api_specmatch SET bForceUpdate=0, Title='纯棉毛巾 新建匹配', bAutoSyn=1 WHERE RecID=74001");
  std::vector<std::wstring> reported;
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    reported = static_cast<const CErrorList*>(param)->Rows;
  });
  CBaseWindow* tab = OpenFromMenu();
  ASSERT_NE(tab, nullptr);
  in::Click(Find(tab, L"#btn_last_page"));
  qvview::Pump();
  Tick(Find(tab, L"#spec_match_list"), {74001, 74002});
  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"当前要手工同步的记录中,有1个记录是未开启自动同步的\n确定对未开启自动同步的记录也进行强制同步?");
  in::Click(Find(tab, L"#btn_syn"));
  qvview::Pump();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find(L"NUM74002"), std::wstring::npos);
  EXPECT_NE(reported[0].find(L"平台商品已下架，无法更新库存"), std::wstring::npos);
  // Pushed: flag cleared; refused: still flagged for the server's next run.
  EXPECT_EQ(Match(74001, "bForceUpdate"), "0");
  EXPECT_EQ(Match(74002, "bForceUpdate"), "1");
  // Ordered by RecID, the new records show the order of writing: 74001, then 74002. The records
  // tab lists them the other way round, so ids[0] there is the refused 74002 and ids[1] the pushed
  // 74001.
  EXPECT_EQ(Column("SELECT CONCAT(SkuID, '|', bSynSucc) FROM g_api_synrecord WHERE RecID NOT IN "
                   "(SELECT RecID FROM qv_keep_records) ORDER BY RecID"),
            (std::vector<std::string>{"SKU74001|1", "SKU74002|0"}));

  // 库 存 > 库存同步记录 lists them first.
  CMainWindow* main = CMainWindow::Instance();
  EXPECT_TRUE(in::Click(Find(main, L"#li_stock")));
  EXPECT_TRUE(in::Click(Find(main, L"#li_m_stock_syn_record")));
  qvview::Pump();
  CBaseWindow* records = main->ActiveTabWindow();
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(GetWindowRegistryName(records), "StockSynWindow");
  const std::vector<int> ids = Ids(Find(records, L"#stock_syn_list"));
  ASSERT_GE(ids.size(), 2u);
  const element list = Find(records, L"#stock_syn_list");
  EXPECT_EQ(Cell(Row(list, ids[0]), L"SynResult"), L"平台商品已下架，无法更新库存");
  EXPECT_EQ(Cell(Row(list, ids[0]), L"ShopName"), L"雀洛家居专营店");
  EXPECT_EQ(Cell(Row(list, ids[1]), L"SynResult"), L"同步成功");
  EXPECT_EQ(Cell(Row(list, ids[1]), L"ShopName"), L"雀洛旗舰店");

  Exec("DELETE FROM g_api_synrecord");
  Exec("INSERT INTO g_api_synrecord SELECT * FROM qv_keep_records");
  Exec("DROP TEMPORARY TABLE qv_keep_records");
}

TEST_F(PlatformGoodsOnServer, ARuleSavedInTheEditorAndAppliedReachesTheMatchesItCovers) {
  // Rule 72003 (shop 2, brand 2) covers 72007.
  int id = 72003;
  // The percentage is read before the rule changes, because the check needs only that this match
  // keeps its value, whatever the demo data holds.
  const std::string bound = Match(72010, "SynPercent");
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=SynPercent]", L"70");
    in::Click(Find(w, L".btn_save"));
    qvview::Pump();
  });
  // The modal run returns only after the editor has closed, so the steps that type and save must
  // be registered before it. The id goes in by address and must stay alive for the whole run.
  EXPECT_EQ(RunWindowModalByName("StockSynSpecialSettingWindow", nullptr, &id, nullptr), 1);
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"本操作会把库存同步规则计算到各个单品（强制绑定的除外），是否继续？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新成功");
    in::Click(Find(w, L"#btn_refresh_rules"));
    qvview::Pump();
  });
  RunWindowModalByName("StockSynSettingWindow", nullptr, nullptr, nullptr);
  EXPECT_EQ(Match(72007, "SynRuleID, SynPercent"), "72003|70");
  EXPECT_EQ(Match(72010, "SynPercent"), bound);  // bound by hand: untouched
}

}  // namespace
}  // namespace qvtest
