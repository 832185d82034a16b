// The SKU provider list on the demo data: searches, trees, the maps handed to the
// pairing editor, and deleting pairings with their edit-log rows in one transaction.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/textfuncs.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Visible pairings of the demo data, in list order (SKU descending).
const std::vector<int> kAllPairings = {15, 2, 4, 3, 1, 19, 14, 13, 12, 11};

// Adds to the SKU list fixture what the provider pairings need: a mark in the edit log, so Logs()
// shows only rows written by the test, and a TearDown that rebuilds the demo pairings the tests
// delete. The actions go through the real window, while Pairings() and Logs() read the tables
// directly, so a test can compare what the list shows with what was stored.
class ProviderList : public SpecListOnServer {
 protected:
  // The list's rows without the pairings of later features' demo goods (ids from 20000).
  static std::vector<int> OwnPairings(const htmlayout::dom::element& list) {
    // Erasing keeps the order of the remaining ids, so the results can be compared with
    // kAllPairings position by position.
    std::vector<int> ids = Ids(list);
    std::erase_if(ids, [](int id) { return id >= 20000; });
    return ids;
  }

 protected:
  ProviderList() { window_ = "GoodsProviderWindow"; }
  void SetUp() override {
    SpecListOnServer::SetUp();
    // Taken as text, with 0 for an empty log, because it is pasted into the WHERE clauses of
    // Logs() and TearDown.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
  }
  void TearDown() override {
    // The trigger is dropped here and not at the end of its test, so it goes even when that test
    // stops early. Left standing, it would refuse the log rows of each later delete. IF EXISTS
    // lets the tests that create no trigger pass.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_editlog_fails");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "UPDATE g_cfg_providerlist SET ProviderName='深圳极电科技' WHERE ProviderID=3");
    // Puts back pairings 11 to 15 with their fixed ids. IGNORE skips the ones still present, so it
    // works whether a test deleted none, some or all of them. A surviving row is not reset, so a
    // test that changes one in place has to undo that itself.
    ExecuteWithValues(
        s_,
        "INSERT IGNORE INTO g_goods_provider (RecID, ProviderID, SpecID, Price, LastPurchasePrice, "
        "ProviderGoodsNO, Remark, bBlockUp) VALUES (11, 3, 4, 30, 31.5, 'SZ-W01-S', '主供', 0), "
        "(12, 2, 4, 29, 0, 'NB-W01-S', '', 0), (13, 2, 7, 28, 28, 'NB-J01-S', '', 0), "
        "(14, 3, 10, 60, 0, '', '', 0), (15, 3, 75, 6, 6, 'SZ-33F', '冬款', 0)");
    SpecListOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_provider_list"); }
  // The type is chosen before the text is typed, because changing the type reads the list again.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
  // The tree's panel is brought up first, then the entry is chosen. A failure prints the value,
  // since the callers run through tables of cases.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* tree, int value) {
    ShowPanelOf(w, Find(w, tree));
    EXPECT_TRUE(in::ChooseOption(Find(w, tree), json::value(value))) << value;
  }
  // One line per log row as goods id, operator and summary, in the order the rows were written.
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', OperatorID, '|', Summary) FROM g_goods_editlog WHERE RecID>" +
                  lastLog_ + " ORDER BY RecID");
  }
  // Takes a comma-separated id list and returns those that still exist, in ascending order; an
  // empty result means all of them are gone.
  std::vector<int> Pairings(const std::string& ids) {
    return IntColumn("SELECT RecID FROM g_goods_provider WHERE RecID IN (" + ids + ") ORDER BY RecID");
  }

 private:
  std::string lastLog_;
};

TEST_F(ProviderList, SearchesBindTheTypedText) {
  // Each case names the condition expected in the statement and the value bound to it. Type 1 and
  // type 6 search for a part of the name, and a blank inside the text becomes a wildcard: "速干 短袖"
  // is bound as "%速干%短袖%". Types 2, 3 and 4 compare the whole value, so "QV000" does not find
  // QV0002.
  struct Case {
    int type;
    std::wstring text;
    std::vector<int> shown;
    std::string key, bound;  // statement part and the value it was given
  } cases[] = {
      {1, L"T恤", {2, 4, 3, 1}, "g.GoodsName LIKE", "%T恤%"},
      {2, L"QV0002", {12, 11}, "g.GoodsNO=", "QV0002"},
      {2, L"QV000", {}, "g.GoodsNO=", "QV000"},  // whole numbers only
      {3, L"M", {2}, "gs.SpecCode=", "M"},
      {4, L"QV33-F", {15}, "gs.SpecBarcode=", "QV33-F"},
      {4, L"x' OR '1'='1", {}, "gs.SpecBarcode=", "x' OR '1'='1"},
      {6, L"速干 短袖", {2, 4, 3, 1}, "g.GoodsName2 LIKE", "%速干%短袖%"},
      {6, L"冬裤", {15}, "g.GoodsName2 LIKE", "%冬裤%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // Starts with an id that no case expects, so a case with an empty result cannot pass when the
    // actions never ran.
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, c.type, c.text);
      shown = OwnPairings(List(w));
    });
    EXPECT_EQ(shown, c.shown);
    const auto sent = Sent(c.key);
    ASSERT_FALSE(sent.empty());
    // The typed text may not follow a quote inside the SQL itself; it has to turn up among the
    // bound values instead. The case with x' OR '1'='1 finds nothing because it is compared as
    // plain text.
    EXPECT_EQ(sent.back().sql.find("'" + qv::WideToUtf8(c.text)), std::string::npos);
    bool bound = false;
    for (const std::string& u : sent.back().UseTexts()) bound = bound || u.find(c.bound) != std::string::npos;
    EXPECT_TRUE(bound) << c.bound;
  }
}

TEST_F(ProviderList, BlankSearchIsRefusedAndTypeChangeShowsAll) {
  // Three snapshots tell the two events apart: a refused blank search leaves the last result of 12
  // and 11 standing, while changing the type returns to the full list. The blanks stay in the
  // search field through both.
  std::vector<int> searched, afterBlank, afterType;
  std::wstring kept;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容！");
  Open([&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"QV0002");
    searched = OwnPairings(List(w));
    Type(w, L"#search_item", L"  ");
    in::Click(Find(w, L"#btn_search"));
    afterBlank = OwnPairings(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(3)));
    afterType = OwnPairings(List(w));
    kept = GetCtrlText(w, "#search_item", L"?");
  });
  EXPECT_EQ(searched, (std::vector<int>{12, 11}));
  EXPECT_EQ(afterBlank, searched);
  EXPECT_EQ(afterType, kAllPairings);
  EXPECT_EQ(kept, L"  ");
}

TEST_F(ProviderList, TreesNarrowTheListAndBlockedPairingsNeverShow) {
  struct Case {
    const char* what;
    const wchar_t* tree;
    int value;
    std::vector<int> shown;
  } cases[] = {
      {"class with sub-classes at two depths", L"#wigt_class", 1, {15, 2, 4, 3, 1, 14, 13, 12, 11}},
      {"class whose sub-class holds the goods", L"#wigt_class", 5, {2, 4, 3, 1}},
      {"leaf class", L"#wigt_class", 6, {15}},
      {"other class", L"#wigt_class", 2, {19}},
      {"class 全部", L"#wigt_class", 0, kAllPairings},
      {"未分类", L"#wigt_class", -1, {}},
      {"brand with its sub-brand", L"#wigt_brand", 1, {2, 4, 3, 1, 14, 13, 12, 11}},
      {"no brand", L"#wigt_brand", -1, {15}},
      {"provider", L"#goods_provider", 2, {2, 3, 13, 12}},
      {"provider 全部", L"#goods_provider", 0, kAllPairings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      // For 全部 another entry is chosen first, entry 1 in the provider tree and 2 in the others.
      // The list is then really narrowed, and the full list afterwards proves that 全部 lifted the
      // filter.
      if (c.value == 0) Choose(w, c.tree, c.tree == std::wstring(L"#goods_provider") ? 1 : 2);
      Choose(w, c.tree, c.value);
      shown = OwnPairings(List(w));
    });
    EXPECT_EQ(shown, c.shown);
  }
  // The blocked provider is not offered in its tree either.
  bool activeOffered = false, blockedOffered = true;
  // Both flags start with the value that would fail, so the checks hold only if the window was
  // really opened and read.
  Open([&](htmlayout::CCoolWindow* w) {
    activeOffered = bool(Find(w, L"#goods_provider option[value=\"3\"]"));
    blockedOffered = bool(Find(w, L"#goods_provider option[value=\"4\"]"));
  });
  EXPECT_TRUE(activeOffered);
  EXPECT_FALSE(blockedOffered);
}

TEST_F(ProviderList, EditorGetsItsMapAndOnlyASavedEditReadsAgain) {
  std::vector<std::string> given;
  StandIns().Register("GoodsProviderNewWindow", 1, [&](const StandInRun&, void* param) {
    given.push_back(qv::WideToUtf8(static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL)));
  });
  // The two boxes answer the first two clicks, made with nothing ticked. They must not reach the
  // editor, which is why three maps and not five are expected at the end.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要新增供货商的货品");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的信息");
  std::size_t reads[3] = {};
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_new_provider"));
    in::Click(Find(w, L"#btn_chg_provider"));
    // Pairing 4 stands above 12 in the list, so with both ticked the editor must get the data of
    // 4: goods 32 and SKU 71.
    Tick(List(w), {4, 12});  // SKU 71 of multi-SKU goods 32 first
    const std::size_t before = SentCount("FROM g_goods_provider gp");
    in::Click(Find(w, L"#btn_new_provider"));
    // The three counters are running totals from the same start. After the new pairing and the
    // first edit the total must grow; after the third run it must stay where it was.
    reads[0] = SentCount("FROM g_goods_provider gp") - before;
    Tick(List(w), {4, 12});  // a refresh drops the checks
    in::Click(Find(w, L"#btn_chg_provider"));
    reads[1] = SentCount("FROM g_goods_provider gp") - before;
    // From here the editor ends with 2, as it does when nothing was changed, and the list must not
    // be read again.
    StandIns().SetResult("GoodsProviderNewWindow", 2);
    Tick(List(w), {4, 12});
    in::Click(Find(w, L"#btn_chg_provider"));
    reads[2] = SentCount("FROM g_goods_provider gp") - before;
  });
  ASSERT_EQ(given.size(), 3u);
  // A new pairing is asked for the goods as a whole: RecID and SpecID are 0 and MultiSpec is
  // added. A change names the pairing and its SKU, without MultiSpec.
  EXPECT_EQ(given[0], "{\"GoodsID\":32,\"RecID\":0,\"SpecName\":\"\",\"SpecID\":0,\"MultiSpec\":1}");
  EXPECT_EQ(given[1], "{\"GoodsID\":32,\"RecID\":4,\"SpecName\":\"小码\",\"SpecID\":71}");
  EXPECT_EQ(given[2], given[1]);
  EXPECT_GT(reads[0], 0u);
  EXPECT_GT(reads[1], reads[0]);
  EXPECT_EQ(reads[2], reads[1]);
}

TEST_F(ProviderList, DeletingWritesOneStatementAndALogRowPerPairing) {
  // The doubled quote stores one quote in the name. The delete copies the name into the log text,
  // so an unescaped value would break that statement.
  ExecuteWithValues(s_, "UPDATE g_cfg_providerlist SET ProviderName='深圳''极电' WHERE ProviderID=3");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的供货商");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定删除所选中的供货商?").Icon(win::MB_ICONINFORMATION);
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除所选中的供货商?");
  std::vector<int> shown;
  // Starts at 1, so the expected 0 can come only from the count taken after answering No.
  std::size_t deletesAfterNo = 1;
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_del_provider"));
    Tick(List(w), {15, 14, 12});
    in::Click(Find(w, L"#btn_del_provider"));
    deletesAfterNo = SentCount("DELETE FROM g_goods_provider");
    // The ticks survive the No. The menu is opened on row 15 but deletes all three ticked
    // pairings, in a single DELETE statement.
    Menu(w, Row(List(w), 15), L"#mnu_del_goodsprovider");
    shown = OwnPairings(List(w));
  });
  EXPECT_EQ(deletesAfterNo, 0u);
  EXPECT_EQ(SentCount("DELETE FROM g_goods_provider"), 1u);
  EXPECT_EQ(Pairings("12,14,15"), std::vector<int>{});
  // The log follows the list order 15, 14, 12, which gives goods 33, 4 and 2. The operator is 1 in
  // each line.
  EXPECT_EQ(Logs(), (std::vector<std::string>{"33|1|删除供货商：深圳'极电", "4|1|删除供货商：深圳'极电",
                                              "2|1|删除供货商：宁波家居用品厂"}));
  EXPECT_EQ(shown, (std::vector<int>{2, 4, 3, 1, 19, 13, 11}));
}

// A delete whose commit reply is lost is read back from the pairings left: deleted once
// with their log rows, told so, and the list read again.
TEST_F(ProviderList, ADeleteWhoseCommitReplyIsLostIsReadBack) {
  std::vector<int> shown;
  {
    // The inner block ends the lost-commit session before the tables are read for the final
    // checks.
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除所选中的供货商?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    Open([&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {13, 11});
      // Armed after the ticking, so the reads that opened the list are not affected and the drop
      // falls in the delete.
      lost.Arm();
      in::Click(Find(w, L"#btn_del_provider"));
      EXPECT_TRUE(lost.Dropped());
      shown = OwnPairings(List(w));
    });
  }
  EXPECT_EQ(Pairings("11,13"), std::vector<int>{});
  EXPECT_EQ(Logs().size(), 2u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 13), 0);
}

// A delete whose commit never runs is told not deleted with nothing written; the next
// press deletes once with one log row per pairing.
TEST_F(ProviderList, ADeleteWhoseCommitIsLostBeforeItRunsIsToldNotDoneAndDoneOnceNext) {
  std::vector<int> between;
  std::vector<std::string> logsBetween;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除所选中的供货商?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，供货商未删除，已重新连接，请重试");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除所选中的供货商?");
    Open([&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {13, 11});
      // Here the connection goes before the commit has run, so the server keeps nothing. That is
      // the opposite of Arm() in the test above, and the user must be told the opposite as well.
      lost.ArmBeforeCommit();
      in::Click(Find(w, L"#btn_del_provider"));
      EXPECT_TRUE(lost.Dropped());
      // Read between the two presses: after the first one both pairings must be there and the log
      // empty, or the second press could hide a half-written delete.
      between = Pairings("11,13");
      logsBetween = Logs();
      // Not read again: the two are still ticked.
      in::Click(Find(w, L"#btn_del_provider"));
    });
  }
  EXPECT_EQ(between, (std::vector<int>{11, 13}));
  EXPECT_TRUE(logsBetween.empty());
  EXPECT_EQ(Pairings("11,13"), std::vector<int>{});
  EXPECT_EQ(Logs().size(), 2u);
}

// The trigger refuses the log row. Both pairings must still be there afterwards, which holds only
// if their delete is rolled back together with the failed insert, and the list must go on showing
// them.
TEST_F(ProviderList, FailedLogWriteKeepsThePairings) {
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_editlog_fails BEFORE INSERT ON g_goods_editlog FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='log refused'");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除所选中的供货商?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  std::vector<int> shown;
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {13, 11});
    in::Click(Find(w, L"#btn_del_provider"));
    shown = OwnPairings(List(w));
  });
  EXPECT_EQ(Pairings("11,13"), (std::vector<int>{11, 13}));
  EXPECT_EQ(Logs(), std::vector<std::string>{});
  EXPECT_EQ(shown, kAllPairings);
}

}  // namespace
}  // namespace qvtest
