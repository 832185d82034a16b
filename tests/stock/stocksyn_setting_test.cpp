// 库存同步策略 on MariaDB with the demo rules 72001-72003: the list's texts, switching all
// rules with the log line, deleting without a question (the rules applied again), the
// resync flag by coverage, and the interval prompt's reading.
#include <gtest/gtest.h>

#include "api_goods_match_fixture.h"
#include "server/lost_commit_session.h"
#include "stock/stocksyn_setting/stocksyn_setting_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Calls the parser directly, with no window or server. 4 is refused where 5 passes, 12ab gives 12,
// and 99999999999 does not fit an int, so it gives no value instead of a wrapped one.
TEST(SyncInterval, TheAnswerIsReadFromItsLeadingDigits) {
  struct Case {
    const wchar_t* answer;
    std::optional<int> stored;
  } cases[] = {{L"4", std::nullopt}, {L"5", 5}, {L"12ab", 12}, {L"ab", std::nullopt}, {L"", std::nullopt},
               {L"99999999999", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.answer));
    EXPECT_EQ(CStockSynSettingWindow::ParseInterval(c.answer), c.stored);
  }
}

class SyncRules : public MatchesOnServer {
 protected:
  static element Rules(htmlayout::CCoolWindow* w) { return Find(w, L"#synrules_list"); }
  // The highest RecID is the newest line; lines of other modules are left out.
  std::string LastLog() {
    return One("SELECT Events FROM g_sys_systemlog WHERE Modual='库存同步策略' ORDER BY RecID DESC LIMIT 1");
  }
};

TEST_F(SyncRules, ListsTheRulesByPriorityWithNamesNotIds) {
  // Adds ids that must not show up in the name columns: the texts have to consist of the known
  // shop and warehouse alone.
  Exec("UPDATE g_stock_synrule SET ShopID='1,999', WarehouseIDList='2,888' WHERE RecID=72002");
  std::vector<int> order;
  std::wstring shops1, shops2, class2, brand1, percent2, houses2, mode3, auto1;
  Run("StockSynSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Other rules may be in the table, so just the order of the three demo rules among themselves
    // is compared.
    for (int id : Ids(Rules(w)))
      if (id >= 72001 && id <= 72003) order.push_back(id);
    const element list = Rules(w);
    shops1 = Cell(Row(list, 72001), L"ShopNameList");
    shops2 = Cell(Row(list, 72002), L"ShopNameList");
    class2 = Cell(Row(list, 72002), L"ClassName");
    brand1 = Cell(Row(list, 72001), L"Brand");
    percent2 = Cell(Row(list, 72002), L"SynPercent");
    houses2 = Cell(Row(list, 72002), L"WarehouseNameList");
    mode3 = Cell(Row(list, 72003), L"SynModeDesc");
    auto1 = Cell(Row(list, 72001), L"bAutoSyn");
  });
  EXPECT_EQ(order, (std::vector<int>{72002, 72003, 72001}));
  EXPECT_EQ(shops1, L"全部");
  EXPECT_EQ(shops2, L"雀洛旗舰店");  // the deleted shop 999 is left out
  // The expected name is read from the server, so the check holds whatever class 1 is called.
  EXPECT_EQ(class2, qv::Utf8ToWide(One("SELECT ClassName FROM g_goods_goodsclass WHERE ClassID=1")));
  EXPECT_EQ(brand1, L"全部");
  EXPECT_EQ(percent2, L"80%");
  EXPECT_EQ(houses2, L"广州分仓");
  EXPECT_EQ(mode3, L"实际库存-订购量-待发货量-未付款");
  // Either value will do; what matters is that the cell shows a word and not the stored number.
  EXPECT_TRUE(auto1 == L"是" || auto1 == L"否");
}

TEST_F(SyncRules, SwitchingAllLogsDeletingAsksNothingAndResyncFlagsTheCoveredMatches) {
  // Starts with no flag set, so that the flags found later come from the resync alone.
  Exec("UPDATE g_api_specmatch SET bForceUpdate=0 WHERE RecID BETWEEN 72000 AND 72999");
  Run("StockSynSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否要将所有规则设为不自动同步?");
    in::Click(Find(w, L"#btn_close_all"));
    qvview::Pump();
    EXPECT_EQ(One("SELECT SUM(bAutoSyn) FROM g_stock_synrule"), "0");
    EXPECT_EQ(LastLog(), "将所有规则设为不自动同步");
    EXPECT_EQ(Cell(Row(Rules(w), 72001), L"bAutoSyn"), L"否");

    // No rule is ticked yet, so the action must stop at this message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选中要重新同步的规则");
    in::Click(Find(w, L"#mnu_resyn"));
    qvview::Pump();
    // Rule 72003: shop 2, brand 2.
    Tick(Rules(w), {72003});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Menu(w, Row(Rules(w), 72003), L"#mnu_resyn");
    // Read before the rule is deleted, while it still covers these two matches; no other match in
    // the range may be flagged.
    EXPECT_EQ(One("SELECT GROUP_CONCAT(RecID ORDER BY RecID) FROM g_api_specmatch WHERE bForceUpdate=1 AND RecID "
                  "BETWEEN 72000 AND 72999"),
              "72007,72010");

    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    // Uses the tick set for the resync above. Just the outcome box is queued, so a question before
    // the delete would come unexpected.
    in::Click(Find(w, L"#btn_delete_special"));
    qvview::Pump();
    EXPECT_FALSE(Row(Rules(w), 72003));
  });
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_synrule WHERE RecID=72003"), "0");
  EXPECT_EQ(LastLog(), "删除策略:家居店品牌策略");
  // Applied again at once: 72007 falls back to the rule of all shops.
  EXPECT_EQ(Match(72007, "SynRuleID"), "72001");
}

// Lost replies on the rule list: switching all and deleting are read back by their log
// line (not stored: nothing written and the next press stores once; stored: told so,
// one line), applying and resyncing cannot be read back and are told as unknown, sent
// once.
TEST_F(SyncRules, LostRepliesAreReadBackByTheLogLineOrToldUnknown) {
  // With every rule switched on, a single rule at 0 after the first press would reveal a partly
  // stored change.
  Exec("UPDATE g_stock_synrule SET bAutoSyn=1");
  Exec("UPDATE g_api_specmatch SET bForceUpdate=0 WHERE RecID BETWEEN 72000 AND 72999");
  const auto logs = [&] { return One("SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='库存同步策略'"); };
  // The log may already hold lines of this module, so the checks count from here: one more after
  // switching all, two after the delete.
  const std::string before = logs();
  LostCommitSession lost(&s_);
  Run("StockSynSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Each press must meet its own lost reply; the caller arms the session right before it.
    const auto press = [&](const wchar_t* button) {
      in::Click(Find(w, button));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
    };
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否要将所有规则设为不自动同步?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，规则未修改，已重新连接，请重试");
    lost.ArmBeforeCommit();
    press(L"#btn_close_all");
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_synrule WHERE bAutoSyn=0"), "0");
    EXPECT_EQ(logs(), before);
    // The question is asked again on the second press, so it has to be queued again.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否要将所有规则设为不自动同步?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.Arm();
    press(L"#btn_close_all");
    EXPECT_EQ(One("SELECT SUM(bAutoSyn) FROM g_stock_synrule"), "0");
    // Exactly one line more: the first press has left none, and the second was not sent twice.
    EXPECT_EQ(std::stoi(logs()), std::stoi(before) + 1);
    EXPECT_EQ(Cell(Row(Rules(w), 72001), L"bAutoSyn"), L"否");

    Tick(Rules(w), {72003});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，规则未删除，已重新连接，请重试");
    lost.ArmBeforeCommit();
    press(L"#btn_delete_special");
    // The rule survives the first press, and its tick is still there for the second.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_synrule WHERE RecID=72003"), "1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
    lost.Arm();
    press(L"#btn_delete_special");
    EXPECT_FALSE(Row(Rules(w), 72003));
    EXPECT_EQ(std::stoi(logs()), std::stoi(before) + 2);

    boxes_.ExpectMessageBox(win::IDYES).Text(L"本操作会把库存同步规则计算到各个单品（强制绑定的除外），是否继续？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
    // The call itself is sent and its reply is lost after it, so the window cannot know whether
    // the rules were applied.
    lost.ArmAfter("call SP_CALC_STOCKSYN_RULE_ALL");
    press(L"#btn_refresh_rules");
    EXPECT_TRUE(Row(Rules(w), 72002)) << "the rules are read again";

    // Rule 72002: shop 1, class 1.
    Tick(Rules(w), {72002});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
    // Armed on a piece of the statement's text, so that the loss hits the update that sets the
    // flags.
    lost.ArmOn("bForceUpdate=1");
    Menu(w, Row(Rules(w), 72002), L"#mnu_resyn");
    EXPECT_TRUE(lost.Dropped());
  });
  // The flags are set although the reply was lost, so the outcome told as unknown had in fact
  // taken effect.
  EXPECT_NE(One("SELECT COUNT(*) FROM g_api_specmatch WHERE bForceUpdate=1 AND RecID BETWEEN 72000 AND 72999"), "0");
  // The newest line is still that of the delete, so applying and resyncing write none of their own
  // for this module. That is why they cannot be read back in the same way.
  EXPECT_EQ(LastLog(), "删除策略:家居店品牌策略");
}

}  // namespace
}  // namespace qvtest
