// The stock sync rule editor on MariaDB with the demo rules 72001-72003: a save without
// a change writes nothing, changes are logged with their shown old and new values, a
// duplicate new rule is refused, and a failed save keeps the dialog open.
#include <gtest/gtest.h>

#include "api_goods_match_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the stock sync rule window against a real database and checks its result, its boxes, the
// stored rule and the system log. SetUp notes the newest log row, the tests drive the window
// inside the callback given to Run, and Logs() returns what was logged since. Boxes are announced
// before the press that raises them. Passing the address of an id opens that rule for editing, and
// passing nullptr opens an empty form for a new one.
class RuleEditor : public MatchesOnServer {
 protected:
  std::string Logs() {
    // No row gives an empty string, and several rows are joined with '#'. Comparing with one bare
    // text therefore also proves that exactly one line was written.
    return One("SELECT IFNULL(GROUP_CONCAT(Events ORDER BY RecID SEPARATOR '#'), '') FROM g_sys_systemlog WHERE "
               "Modual='库存同步策略' AND RecID>" + logFrom_);
  }
  void SetUp() override {
    MatchesOnServer::SetUp();
    // The 0 for an empty table keeps the text appended in Logs() a valid number.
    logFrom_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_systemlog");
  }
  // Pumps before returning, because callers look at the dialog's state straight after the press.
  static void Save(htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L".btn_save"));
    qvview::Pump();
  }
  std::string logFrom_;
};

TEST_F(RuleEditor, NoChangeClosesWithTwoAndWritesNothing) {
  int id = 72002;
  std::wstring title;
  const int result = Run("StockSynSpecialSettingWindow", &id, [&](htmlayout::CCoolWindow* w) {
    title = win::GetWindowTextW(w->hwnd());
    Save(w);
  });
  // 2 means closed with nothing to store; a stored rule ends with 1, and -1 is the value while the
  // dialog is still open.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(title, L"修改同步规则");
  EXPECT_TRUE(Sent("update g_stock_synrule").empty());
  EXPECT_EQ(Logs(), "");
}

TEST_F(RuleEditor, ChangesAreLoggedWithTheShownValues) {
  // Fixes the old value, so that typing 3 is a real change and the log must read from "1" to "3".
  Exec("UPDATE g_stock_synrule SET Priority=1 WHERE RecID=72003");
  int id = 72003;
  int result = Run("StockSynSpecialSettingWindow", &id, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=Priority]", L"3");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Logs(), "修改策略家居店品牌策略: 优先级从\"1\"修改为\"3\";  ");
  EXPECT_EQ(One("SELECT Priority FROM g_stock_synrule WHERE RecID=72003"), "3");

  // Moves the mark past the first save's line; otherwise Logs() would return both lines joined
  // with '#'.
  logFrom_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_systemlog");
  // The log shows class names while the list is chosen by id, so the expected names are read from
  // the class table.
  const std::string class1 = One("SELECT ClassName FROM g_goods_goodsclass WHERE ClassID=1");
  const std::string class2 = One("SELECT ClassName FROM g_goods_goodsclass WHERE ClassID=2");
  id = 72002;
  result = Run("StockSynSpecialSettingWindow", &id, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_classlist"), json::value(2)));
    qvview::Pump();
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Logs(), "修改策略旗舰店服装策略: 分类从\"" + class1 + "\"修改为\"" + class2 + "\";  ");
  // The other settings were stored as they were shown.
  EXPECT_EQ(One("SELECT CONCAT_WS('|', ShopID, ClassID, SynPercent, SaveStock) FROM g_stock_synrule WHERE RecID=72002"),
            "1|2|80|2");
}

TEST_F(RuleEditor, ADuplicateNewRuleIsRefusedAndAFailedSaveKeepsTheDialog) {
  // The case only works if rule 72002 is shop 1, class 1 and no brand, since the new rule below
  // repeats just that. The ASSERT on the next line stops the test if the demo data differs.
  const std::string rule2 = One("SELECT CONCAT_WS('|', ShopID, ClassID, BrandID) FROM g_stock_synrule WHERE RecID=72002");
  ASSERT_EQ(rule2, "1|1|0");
  bool openAfterDuplicate = false, openAfterFailure = false;
  const int result = Run("StockSynSpecialSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"新建同步规则");
    Type(w, L"[field=SynRuleName]", L"重复的规则");
    EXPECT_TRUE(in::Click(Find(w, L"[field=ShopID][value=\"1\"]")));
    EXPECT_TRUE(in::Click(Find(w, L"[field=WarehouseID][value=\"1\"]")));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_classlist"), json::value(1)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已存在相同的规则");
    Save(w);
    // Read inside the callback, while the window still exists, and checked after Run has returned.
    openAfterDuplicate = FirstOpenWindow() == w && w->ModalResult == -1;
    // Another class, but a name longer than the column takes: the insert fails.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_classlist"), json::value(3)));
    // Class 3 gets the rule past the duplicate check, so it is the 300-character name that makes
    // the database refuse it.
    Type(w, L"[field=SynRuleName]", std::wstring(300, L'长'));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败");
    Save(w);
    openAfterFailure = FirstOpenWindow() == w && w->ModalResult == -1;
  });
  EXPECT_TRUE(openAfterDuplicate);
  EXPECT_TRUE(openAfterFailure);
  // Neither press stored anything, so the result must not be the 1 of a successful save.
  EXPECT_NE(result, 1);
  EXPECT_EQ(Logs(), "");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_synrule WHERE SynRuleName='重复的规则'"), "0");
}

TEST_F(RuleEditor, ANewRuleWithoutShopsCoversAllAfterTheQuestion) {
  const int result = Run("StockSynSpecialSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=SynRuleName]", L"全店新规则");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_brandlist"), json::value(3)));
    // One press raises both boxes in this order: the question about the shops comes first, and
    // only after Yes is the missing warehouse reported.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"未选择同步策略指定店铺，系统默认为全部选择！是否保存？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要同步的仓库");
    Save(w);
    EXPECT_TRUE(in::Click(Find(w, L"[field=WarehouseID][value=\"2\"]")));
    qvview::Pump();
    // The earlier Yes is not remembered, so the second press asks about the shops again.
    boxes_.ExpectMessageBox(win::IDYES);
    Save(w);
  });
  EXPECT_EQ(result, 1);
  // CONCAT_WS skips NULL but keeps an empty string, so the leading bar shows that ShopID is stored
  // as '' for all shops. Mode 1, percent 100 and priority 1 were not touched by the test.
  EXPECT_EQ(One("SELECT CONCAT_WS('|', ShopID, BrandID, WarehouseIDList, SynModeID, SynPercent, Priority) FROM "
                "g_stock_synrule WHERE SynRuleName='全店新规则'"),
            "|3|2|1|100|1");
  EXPECT_EQ(Logs(), "新建库存同步策略:全店新规则");
}

// A rule and its log line are read back by that line: a commit lost on its way is told
// not stored with nothing written and the dialog kept; the next press, whose reply is
// lost after the commit, is told stored with one rule and one line; a change likewise.
TEST_F(RuleEditor, ALostReplyIsReadBackByTheLogLine) {
  LostCommitSession lost(&s_);
  bool keptOpen = false;
  int result = Run("StockSynSpecialSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=SynRuleName]", L"断线新规则");
    EXPECT_TRUE(in::Click(Find(w, L"[field=ShopID][value=\"1\"]")));
    EXPECT_TRUE(in::Click(Find(w, L"[field=WarehouseID][value=\"2\"]")));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_brandlist"), json::value(3)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，规则未保存，已重新连接，请重新保存");
    // Drops the connection before the commit, so the rule and its log line must both be gone.
    lost.ArmBeforeCommit();
    Save(w);
    EXPECT_TRUE(lost.Dropped());
    keptOpen = FirstOpenWindow() == w && w->ModalResult == -1;
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_synrule WHERE SynRuleName='断线新规则'"), "0");
    EXPECT_EQ(Logs(), "");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    // This time the commit gets through and only its reply is lost, so a second insert would show
    // up as a count of 2 below.
    lost.Arm();
    Save(w);
    EXPECT_TRUE(lost.Dropped());
  });
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_synrule WHERE SynRuleName='断线新规则'"), "1");
  EXPECT_EQ(Logs(), "新建库存同步策略:断线新规则");

  logFrom_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_systemlog");
  // Sets the old value again, so that 4 is a change whatever priority the rule had before.
  Exec("UPDATE g_stock_synrule SET Priority=1 WHERE RecID=72003");
  int id = 72003;
  result = Run("StockSynSpecialSettingWindow", &id, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"[field=Priority]", L"4");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.Arm();
    Save(w);
    EXPECT_TRUE(lost.Dropped());
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(One("SELECT Priority FROM g_stock_synrule WHERE RecID=72003"), "4");
  EXPECT_EQ(Logs(), "修改策略家居店品牌策略: 优先级从\"1\"修改为\"4\";  ");
}

}  // namespace
}  // namespace qvtest
