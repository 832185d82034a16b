// The rank price window: its searches with typed text only ever bound, the rank tree
// and the log of a clicked price, ranks added and renamed, one price changed with its
// log row in one transaction, and the bulk operations (sheet import, a new rank's
// first prices, prices by a discount, SKU synchronisation).
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/thread_session.h"
#include "money/distri_rank_price/distri_rank_price_window.h"
#include "platform/base/textconv.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "support/test_paths.h"
#include "tests/money/rank_price_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const char* kWindow = "DistriRankPriceWindow";

class RankPriceWindowTest : public RankPriceTest {
 protected:
  void SetUp() override {
    RankPriceTest::SetUp();
    // Takes the place of the text prompt: it notes title, default and tip as one string, then
    // hands out the next queued answer through the same json parameter.
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<json::value*>(param);
      prompts.push_back(qv::WideToUtf8(p->get_item("title").to_string() + L"|" +
                                       p->get_item("default").to_string() + L"|" +
                                       p->get_item("tip").to_string()));
      // An empty queue means the prompt is cancelled with result 2, otherwise it is confirmed with
      // 1. The result is set before the early return so that a cancel is reported too.
      standIns.SetResult("FeedBackWindow", answers.empty() ? 2 : 1);
      if (answers.empty()) return;
      p->set_item("feedback", json::value(answers.front()));
      answers.pop_front();
    });
  }
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) { return Run(kWindow, nullptr, std::move(act)); }
  // Sets the checked state directly instead of clicking, because a click on a row also loads its
  // log.
  static void Tick(htmlayout::CCoolWindow* w, int spec, int rank) {
    const element row = Find(w, L"#price_list").find_first(L":root > tr[data-SpecID='" + std::to_wstring(spec) +
                                                          L"'][data-RankID='" + std::to_wstring(rank) + L"']");
    // Leaves this helper only, not the calling test; a missing row is still recorded as a failure
    // with its SKU and rank.
    ASSERT_TRUE(row) << spec << ":" << rank;
    row.set_state(htmlayout::STATE_CHECKED);
  }

  // One entry for each prompt shown. Its size and positions tell whether a button asked for text
  // at all.
  std::vector<std::string> prompts;
  // Taken from the front, one for each prompt, so the order must follow the order of the clicks.
  std::deque<std::wstring> answers;
};

TEST_F(RankPriceWindowTest, SearchKindsMatchTheTypedTextLiterally) {
  // Rank 0 stands for all ranks. Codes and goods numbers match exactly, so "G-" finds nothing,
  // while names match on a part. Wildcard characters are literal: "A_1" finds SKU 12 and leaves
  // out A-1 and A%1. Expected pairs are SKU:rank.
  struct Case {
    const char* what;
    int rank, kind;
    std::wstring typed;
    std::vector<std::string> rows;
  } cases[] = {
      {"code with _", 0, 1, L"A_1", {"12:1", "12:2"}},
      {"code with %", 0, 1, L"A%1", {"13:1"}},
      {"code trimmed", 0, 1, L" A-1\t", {"11:1", "11:2"}},
      {"code of one rank", 2, 1, L"A-1", {"11:2"}},
      {"goods number with _", 0, 2, L"G_2", {"13:1"}},
      {"goods number exact", 0, 2, L"G-", {}},
      {"name holding %_", 0, 3, L"%_", {"13:1"}},
      {"name part", 1, 3, L"恤", {"11:1", "12:1", "14:1"}},
      {"short name with quote", 0, 4, L"短'袖", {}},
      {"short name", 2, 4, L"短", {"11:2", "12:2"}},
  };
  std::vector<std::string> all;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索条件");
  Open([&](htmlayout::CCoolWindow* w) {
    all = Pairs(Find(w, L"#price_list"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Choose(w, L"#search_rank", c.rank);
      Choose(w, L"#search_cause", c.kind);
      Type(w, L"#search_item", c.typed);
      const std::size_t from = RequestCount();
      Click(w, L"#btn_search");
      EXPECT_EQ(Pairs(Find(w, L"#price_list")), c.rows);
      // The trimmed form is what gets bound, so that is the form looked for in the statement
      // texts.
      EXPECT_FALSE(TextSent(from, qv::WideToUtf8(Trim(c.typed))));
    }
    // Nothing is left after trimming, so the window asks for a condition and the list keeps the
    // rows of the last search.
    SetCtrlText(w, "#search_item", L" \t ");
    const std::vector<std::string> before = Pairs(Find(w, L"#price_list"));
    Click(w, L"#btn_search");
    EXPECT_EQ(Pairs(Find(w, L"#price_list")), before);
    // Cancel lists everything again although rank 2 is still chosen, and it leaves the typed text
    // in its box.
    Click(w, L"#btn_search_cancel");
    EXPECT_EQ(Pairs(Find(w, L"#price_list")), all);
    EXPECT_EQ(GetCtrlText(w, "#search_item"), L" \t ");
  });
  EXPECT_EQ(all.size(), 8u);
}

TEST_F(RankPriceWindowTest, RankTreeListsOneRankAndARowClickShowsItsLog) {
  std::vector<std::string> ofRank2, afterRoot;
  std::wstring log, logAfterPage;
  Open([&](htmlayout::CCoolWindow* w) {
    const element tree = Find(w, L"#ranklist");
    // Stops the callback early if the tree was not filled; the clicks below need its options.
    ASSERT_TRUE(tree.find_first(L"option[value='3']"));
    EXPECT_TRUE(htmlayout::input::Click(tree.find_first(L"option[value='2']")));
    Pump();
    ofRank2 = Pairs(Find(w, L"#price_list"));
    // With rank 2 listed, the row of SKU 12 is the one for rank 2. Its log must show 75.00 and not
    // the 70.00 of rank 1.
    const element row = Find(w, L"#price_list").find_first(L":root > tr[data-SpecID='12']");
    ASSERT_TRUE(row);
    EXPECT_TRUE(htmlayout::input::Click(row));
    Pump();
    log = Rows(Find(w, L"#price_log"));
    // The value -1 is the tree's root and lists the prices of every rank.
    EXPECT_TRUE(htmlayout::input::Click(tree.find_first(L"option[value='-1']")));
    Pump();
    afterRoot = Pairs(Find(w, L"#price_list"));
    // Reading the list again empties the log, so it never shows the history of a row that is no
    // longer the clicked one.
    logAfterPage = Rows(Find(w, L"#price_log"));
  });
  EXPECT_EQ(ofRank2, (std::vector<std::string>{"11:2", "12:2"}));
  EXPECT_NE(log.find(L"修改后的价格：75.00"), std::wstring::npos) << qv::WideToUtf8(log);
  EXPECT_NE(log.find(L"admin"), std::wstring::npos);
  EXPECT_EQ(log.find(L"70.00"), std::wstring::npos) << "rank 1's row of the SKU";
  EXPECT_EQ(afterRoot.size(), 8u);
  EXPECT_EQ(logAfterPage, L"");
}

TEST_F(RankPriceWindowTest, RanksAreAddedAndRenamedUnderUniqueNames) {
  // The first three answers go to adding: empty, taken, accepted. The last three go to renaming:
  // the rank's own name, a taken name, a new one. Pressing rename on the root uses up no answer,
  // since it is refused before the prompt.
  answers = {L"", L"金牌", L"铜牌", L"铜牌", L"银牌", L"铜牌 "};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"分销商级别不能为空!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该分销商级别已存在!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"添加成功!建议点击右上方的初始化级别价格按钮，为该级别各单品初始化价格");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的分销商级别!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该分销商级别已存在!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
  std::vector<std::wstring> offered;
  Open([&](htmlayout::CCoolWindow* w) {
    for (int i = 0; i < 3; ++i) Click(w, L"#btn_rank_add");
    Click(w, L"#btn_rank_modify");  // the root is chosen
    // The new rank's id is given by the database, so it is looked up by name to find the option in
    // the tree.
    const std::string id = Query("select RankID from g_cfg_distri_ranklist where RankName='铜牌'");
    const element tree = Find(w, L"#ranklist");
    const element made = tree.find_first(L"option[value='" + qv::Utf8ToWide(id) + L"']");
    ASSERT_TRUE(made) << "the tree is read again";
    EXPECT_TRUE(htmlayout::input::Click(made));
    Pump();
    // Keeping the own name ends without a message, which is why only two boxes are expected for
    // these three clicks.
    for (int i = 0; i < 3; ++i) Click(w, L"#btn_rank_modify");  // own name, taken name, new name
    // The three rank selectors outside the tree must follow the rename as well, or they would go
    // on offering the old name.
    for (const wchar_t* sel : {L"#search_rank", L"#rank_initprice", L"#rank_discount_price"})
      offered.push_back(Find(w, sel).find_first(L"option[value='" + qv::Utf8ToWide(id) + L"']").text());
  });
  // The trailing blank is stored as typed, which also tells the renamed rank from the first "铜牌".
  EXPECT_EQ(Query("select group_concat(RankName, '|') from g_cfg_distri_ranklist where RankID > 3"), "铜牌 ");
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"铜牌 ", L"铜牌 ", L"铜牌 "}));
  // The fourth prompt is the first rename, after the three for adding.
  EXPECT_EQ(prompts.at(3), "修改分销商级别|铜牌|") << "the current name is offered";
}

// Another user renames the rank while the name is being typed: this rename is refused and
// the other name stays.
TEST_F(RankPriceWindowTest, ARankRenamedMeanwhileIsNotRenamedAgain) {
  // Replaces the prompt from SetUp. Changing the row inside it places the other user's rename
  // between the reading of the old name and the writing of the new one.
  standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
    db_.Exec("update g_cfg_distri_ranklist set RankName='别人改的级别' where RankID=1");
    static_cast<json::value*>(param)->set_item("feedback", json::value(std::wstring(L"我的级别")));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"分销商级别已经被系统或者其它人员修改，请重新打开后再修改！");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#ranklist"), json::value(1)));
    Pump();
    Click(w, L"#btn_rank_modify");
  });
  EXPECT_EQ(Query("select RankName from g_cfg_distri_ranklist where RankID=1"), "别人改的级别");
}

// Deleting takes a chosen rank and a Yes (what it deletes: the server cases).
TEST_F(RankPriceWindowTest, RankDeleteNeedsAChosenRankAndAYes) {
  // With the root chosen the button only tells; with rank 1 chosen it asks, and the No leaves the
  // three ranks in place.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的分销商级别!");
  boxes_.ExpectMessageBox(win::IDNO);
  Open([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_rank_delete");
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#ranklist"), json::value(1)));
    Pump();
    Click(w, L"#btn_rank_delete");
  });
  EXPECT_EQ(Query("select count(*) from g_cfg_distri_ranklist"), "3");
}

TEST(RankPriceEntry, TypedPricesAreWrittenWithTwoDecimals) {
  // An empty entry counts as 0.00 and a minus sign is allowed here. The third decimal is rounded:
  // 12.345 becomes 12.35 and 12.344 becomes 12.34. A second point, a letter or a double minus is
  // refused.
  struct Case {
    std::wstring typed;
    bool ok;
    std::wstring text;
  } cases[] = {
      {L"", true, L"0.00"},       {L"-5", true, L"-5.00"},   {L"12.345", true, L"12.35"},
      {L"12.344", true, L"12.34"}, {L"1.2.3", false, L""},    {L"12a", false, L""},
      {L"--1", false, L""},       {L".5", true, L"0.50"},    {L"7", true, L"7.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    std::wstring text;
    EXPECT_EQ(CDistriRankPriceWindow::PriceEntryText(c.typed, text), c.ok);
    // After a refusal the output text is not compared, so callers should go by the return value
    // alone.
    if (c.ok) {
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST_F(RankPriceWindowTest, APriceChangeIsWrittenAndLoggedAfterTheQuestion) {
  // The first click finds no ticked row and asks nothing. Then 90.00 equals the current price and
  // ends silently, 1.2.3 is refused, 12.345 is confirmed as 12.35, 13 is declined, and -5 is
  // confirmed.
  answers = {L"90.00", L"1.2.3", L"12.345", L"13", L"-5"};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要修改的记录").Owner(nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的金额!");
  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"确定对分销等级：金牌,商家编码：A-1,修改价格？\n\r当前价格：90.00,修改后价格：12.35");
  boxes_.ExpectMessageBox(win::IDNO).Text(
      L"确定对分销等级：金牌,商家编码：A-1,修改价格？\n\r当前价格：12.35,修改后价格：13.00");
  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"确定对分销等级：金牌,商家编码：A-1,修改价格？\n\r当前价格：12.35,修改后价格：-5.00");
  std::wstring shown;
  Open([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_mod_price");
    Tick(w, 11, 1);
    Tick(w, 12, 1);  // only the first ticked row changes
    for (int i = 0; i < 5; ++i) {
      Click(w, L"#btn_mod_price");
      // After the confirmed change at i == 2 the list is read again and the ticks are gone, so the
      // row is ticked anew for the last two answers.
      if (i == 2) Tick(w, 11, 1);  // the list was read again
    }
    shown = RowWith(Find(w, L"#price_list"), L"A-1").text();
  });
  // SKU 12 keeps 70.00 although it was ticked too, and the declined 13.00 left no trace.
  EXPECT_EQ(Prices(1), "11=-5.00 12=70.00 13=45.00 14=25.00 15=18.00 16=55.00");
  EXPECT_NE(shown.find(L"-5"), std::wstring::npos);
  // One log row for each confirmed change. The second starts from 12.35, the price the first one
  // wrote.
  EXPECT_EQ(Query("select group_concat(OperatorID||':'||LogDetail, '|') from g_distri_rankspec_price_editlog "
                  "where RecID > 3"),
            "21:修改价格，原来的价格：90.00,修改后的价格：12.35|21:修改价格，原来的价格：12.35,修改后的价格：-5.00");
  EXPECT_EQ(prompts.at(0), "修改分销价格|90.00|分销等级：金牌\n\r商家编码：A-1\n\r当前价格：90.00");
}

TEST_F(RankPriceWindowTest, AVanishedPriceRowIsToldAndGetsNoLog) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该记录已不存在，请刷新后重试");
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(w, 13, 1);
    // The row is deleted while it is still listed and ticked. The button reads it again before
    // prompting, so the user is told without being asked for a price.
    db_.Exec("delete from g_distri_rankspec_price where SpecID=13");
    Click(w, L"#btn_mod_price");
  });
  EXPECT_TRUE(prompts.empty());
  // Gone between the read and the update: nothing is written either.
  EXPECT_EQ(CDistriRankPriceWindow::ChangeRankPrice(MainServerSession(), 1, 13, L"45.00", L"1.00", 21),
            std::wstring(L"该记录已不存在，请刷新后重试"));
  EXPECT_EQ(LogCount(), "3");
  // The failed change has not put the deleted row back.
  EXPECT_EQ(Query("select count(*) from g_distri_rankspec_price where SpecID=13"), "0");
  // An unchanged value still matches its row.
  EXPECT_EQ(CDistriRankPriceWindow::ChangeRankPrice(MainServerSession(), 1, 11, L"90.00", L"90.00", 21), nullptr);
  // Writing 90.00 over 90.00 succeeds and is logged, which takes the count from 3 to 4. Skipping
  // an unchanged price is up to the window, not to ChangeRankPrice.
  EXPECT_EQ(LogCount(), "4");
  // Another user set 80 since 90 was shown: the stale change is refused, 80 stays.
  db_.Exec("update g_distri_rankspec_price set RankPrice=80 where RankID=1 and SpecID=11");
  // The price the user saw is part of the call. Because 90.00 no longer matches the stored 80.00,
  // the change is refused with a text; a null result means success.
  EXPECT_EQ(CDistriRankPriceWindow::ChangeRankPrice(MainServerSession(), 1, 11, L"90.00", L"1.00", 21),
            std::wstring(L"该价格已被他人修改，请刷新后重试"));
  EXPECT_EQ(Prices(1).substr(0, 8), "11=80.00");
  EXPECT_EQ(LogCount(), "4");
}

TEST_F(RankPriceWindowTest, AFailedLogRowTakesThePriceBack) {
  // Makes the second write of the pair fail, after the price update, so only a rollback can bring
  // 90.00 back.
  FailWhen("INSERT INTO g_distri_rankspec_price_editlog");
  EXPECT_ANY_THROW(CDistriRankPriceWindow::ChangeRankPrice(MainServerSession(), 1, 11, L"90.00", L"1.00", 21));
  EXPECT_EQ(Prices(1).substr(0, 8), "11=90.00");
  EXPECT_EQ(LogCount(), "3");
  // Through the window the failure's own text is shown.
  answers = {L"1"};
  // The failure rule is still in force here: the user confirms, the log row fails again, and a
  // message box takes the place of the exception.
  boxes_.ExpectMessageBox(win::IDYES);
  boxes_.ExpectMessageBox(win::IDOK);
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(w, 11, 1);
    Click(w, L"#btn_mod_price");
  });
  EXPECT_EQ(Prices(1).substr(0, 8), "11=90.00");
}

// --- Bulk operations -------------------------------------------------------------------

class RankPriceBulkTest : public RankPriceWindowTest {
 protected:
  void SetUp() override {
    RankPriceWindowTest::SetUp();
    ListImport::ImportChoices c;
    // Answers the file choice with the CSV that Sheet wrote, using its first sheet.
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide((dir_ / "prices.csv").string());
      *sheet = 0;
      return true;
    };
    // The columns are mapped by the headings, which therefore must match the window's preset
    // names.
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return true;
    };
    ListImport::SetImportChoices(c);
    // Copies the rows at once, since the list is read only while the error window's parameter
    // exists.
    standIns.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
    // The server's procedure: a rank or code it does not know is refused, the rest applied.
    RewriteWhen("SP_IMPORT_UPDATE_DISTRI_PRICE",
                "select '分销级别不存在' as ErrorMsg, SpecBarcode, RankName from temp_import_distri_updateprice t "
                "where :OperatorID > 0 and not exists (select 1 from g_cfg_distri_ranklist r where "
                "r.RankName=t.RankName) union all select Remark, SpecBarcode, RankName from "
                "temp_import_distri_updateprice where RankName='回显'");
  }
  void TearDown() override {
    // Removes the lambdas that point at this fixture before it is destroyed.
    ListImport::SetImportChoices({});
    RankPriceWindowTest::TearDown();
  }
  // Adds the heading line, so the first row handed in is row 2 of the sheet.
  void Sheet(const std::string& rows) { WriteFileBytes(dir_ / "prices.csv", "分销级别,商家编码,分销价格,备注\n" + rows); }
  static std::string ValidRows(int n) {
    std::ostringstream out;
    // Prices run 0.5, 1.5, 2.5 and so on, so each row has a price the import accepts.
    for (int i = 0; i < n; ++i) out << "金牌,X-" << i << "," << i << ".5,\n";
    return out.str();
  }
  // Rows bound by each insert into the staging table sent since `from`.
  std::vector<std::size_t> StagedBatches(std::size_t from) const {
    // A staged row binds four values, one more than in the distributor goods import: 200 bound
    // values are 50 rows.
    std::vector<std::size_t> out;
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].sql.rfind("INSERT INTO temp_import_distri_updateprice", 0) == 0) out.push_back(all[i].uses.size() / 4);
    return out;
  }
  std::size_t Sent(std::size_t from, const std::string& part) const {
    std::size_t n = 0;
    // Each matching statement adds one, so the result counts calls and not occurrences.
    for (const std::string& sql : SqlSince(from)) n += sql.find(part) != std::string::npos;
    return n;
  }
  void Import() {
    Open([&](htmlayout::CCoolWindow* w) {
      Click(w, L"#btn_import_price");
      // The run may leave its progress window first in line.
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }

  // Collects over several imports; loops must empty it after each run.
  std::vector<std::wstring> errorRows;

 private:
  TempDir dir_;
};

TEST_F(RankPriceBulkTest, AcceptedRowsAreStagedAHundredAStatement) {
  // 200 rows end exactly on a batch border and must not send a third, empty insert; 250 rows leave
  // a last batch of 50.
  struct Case {
    int rows;
    std::vector<std::size_t> batches;
  } cases[] = {{250, {100, 100, 50}}, {200, {100, 100}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // For zero accepted rows the sheet holds one row without a code, which the client refuses, so
    // no insert is sent.
    Sheet(c.rows ? ValidRows(c.rows) : "金牌,,1,\n");
    const std::size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Import();
    EXPECT_EQ(StagedBatches(from), c.batches);
    EXPECT_EQ(Sent(from, "SP_IMPORT_UPDATE_DISTRI_PRICE"), 1u) << "called with every row refused too";
    for (const std::string& sql : SqlSince(from)) EXPECT_EQ(sql.find("X-1"), std::string::npos) << sql;
    EXPECT_EQ(Query("select count(*) from temp_import_distri_updateprice"), "0") << "emptied at the end";
    errorRows.clear();
  }
}

// Each refused row is named by its sheet row (the headings are row 1, a blank row
// counts): the same rank and code may stand on several rows, refused by the client or
// by the server.
TEST_F(RankPriceBulkTest, RowsAreCheckedThenRefusedByTheServer) {
  // Prices are held tighter here than in the price prompt: an empty or negative price is refused,
  // while the prompt accepts both. The 88.5 row passes, and the blank row is left out with a
  // message but keeps its number, so the last row is 11.
  Sheet(
      ",A-1,1,\n"
      "金牌,,1,\n"
      "金牌,A-1,,\n"
      "金牌,A-1,-3,\n"
      "金牌,A-1,1.2.3,\n"
      "无此级别,A-1,2,\n"
      "回显,Q-1,3,\"it's a \\ mark\"\n"
      "金牌,A-1,88.5,\n"
      ",,,\n"
      "无此级别,A-1,4,\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已跳过1个空行");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  Import();
  // The server answers with rank and code alone, and the window finds the sheet row. The same pair
  // on rows 7 and 11 is answered twice and gets one row each; the pair on row 8 is also answered
  // twice and is named as row 8 both times.
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{
                           L"***A-1***第2行分销级别不能为空",
                           L"金牌******第3行商家编码不能为空",
                           L"金牌***A-1***第4行分销价格有误",
                           L"金牌***A-1***第5行分销价格有误",
                           L"金牌***A-1***第6行分销价格有误",
                           L"无此级别***A-1***第7行分销级别不存在",
                           L"回显***Q-1***第8行分销级别不存在",
                           L"无此级别***A-1***第11行分销级别不存在",
                           L"回显***Q-1***第8行it's a \\ mark",
                       }));
}

TEST_F(RankPriceBulkTest, AFailedBatchImportsNothing) {
  // Splits into 100 and 50, so a batch has already been accepted when the failure comes.
  Sheet(ValidRows(150));
  int inserts = 0;
  FailWhere([&](const DtiRequest& r) {
    // Only staging inserts move the counter, and the second one fails.
    return r.sql.rfind("INSERT INTO temp_import_distri_updateprice", 0) == 0 && ++inserts == 2;
  });
  const std::size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  Import();
  // The procedure is the step that applies the staged rows, so not calling it is what keeps the
  // first 100 from being imported.
  EXPECT_EQ(Sent(from, "SP_IMPORT_UPDATE_DISTRI_PRICE"), 0u);
  EXPECT_EQ(errorRows.size(), 50u) << "every row of the refused batch";
  // The report starts at X-100, the first row of the second batch.
  EXPECT_NE(errorRows.front().find(L"金牌***X-100***"), std::wstring::npos);
}

// The procedure itself fails: the window's own text, never the server's.
TEST_F(RankPriceBulkTest, AFailedProcedureIsToldInTheWindowsWords) {
  // Three rows fit one batch and are staged without trouble, so the failure can only come from the
  // procedure call.
  Sheet(ValidRows(3));
  FailWhere(
      [](const DtiRequest& r) { return r.sql.find("SP_IMPORT_UPDATE_DISTRI_PRICE") != std::string::npos; });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导入分销价格失败，请稍后重试");
  Import();
  // Lifts the failure rule before the fixture is taken down.
  FailWhere(nullptr);
}

TEST_F(RankPriceBulkTest, InitialisationGivesANewRankTheUsableSkusRetailPrices) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择分销级别！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该分销级别已初始化过价格！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该分销级别已初始化过价格！");
  Open([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_init_price");
    // Rank 1 already has prices and is refused. Rank 3 has none, so its first run succeeds, and
    // the second is refused because of the prices the first one wrote.
    for (int rank : {1, 3, 3}) {
      Choose(w, L"#rank_initprice", rank);
      Click(w, L"#btn_init_price");
    }
  });
  // SKUs 14, 15 and 16 have prices in rank 1 but are left out here: only usable SKUs are given a
  // price.
  EXPECT_EQ(Prices(3), "11=100.00 12=80.00 13=50.00 17=10.00");
  // Each price written gets its own log row under operator 21.
  EXPECT_EQ(Query("select group_concat(SpecID||':'||OperatorID||':'||LogDetail, '|') from (select * from "
                  "g_distri_rankspec_price_editlog where RankID=3 order by SpecID)"),
            "11:21:新建级别初始化分销价格|12:21:新建级别初始化分销价格|13:21:新建级别初始化分销价格|"
            "17:21:新建级别初始化分销价格");
  // A rank deleted meanwhile.
  db_.Exec("delete from g_cfg_distri_ranklist where RankID=2");
  // Called directly because the window's selector would offer existing ranks; the rank is checked
  // again at the time of writing.
  EXPECT_EQ(CDistriRankPriceWindow::InitRankPrices(MainServerSession(), 2, 21), std::wstring(L"该分销级别不存在"));
}

TEST_F(RankPriceBulkTest, DiscountRepricesTheRanksUsableRowsOnly) {
  // The cases build on each other, since the prices stay between them. Discount 1 turns 90.00 into
  // 100.00, so the base is the retail price and not the current one. Then 0.85 gives 85.00, 68.00
  // and 42.50. SKUs 14 to 16 never change. An empty discount is refused, while 0.0000 is valid and
  // sets the prices to zero.
  struct Case {
    std::wstring typed;
    const wchar_t* refusal;
    const char* prices;
    const char* logged;
  } cases[] = {
      {L"1", nullptr, "11=100.00 12=80.00 13=50.00 14=25.00 15=18.00 16=55.00", "1"},
      {L"1.0001", L"折扣大于1！", nullptr, nullptr},
      {L"1..2", L"无效的折扣!", nullptr, nullptr},
      {L"", L"无效的折扣!", nullptr, nullptr},
      {L".", L"无效的折扣!", nullptr, nullptr},
      {L"   ", L"无效的折扣!", nullptr, nullptr},
      {L"0.85", nullptr, "11=85.00 12=68.00 13=42.50 14=25.00 15=18.00 16=55.00", "0.85"},
      {L"0.0000", nullptr, "11=0.00 12=0.00 13=0.00 14=25.00 15=18.00 16=55.00", "0.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    const std::string before = Prices(1);
    // Also serves as the highest RecID so far: log rows are numbered from 1 without gaps, so RecID
    // > logs picks the rows of this run.
    const std::string logs = LogCount();
    if (c.refusal) {
      boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
    } else {
      // A valid discount asks first and then reports; a refused one shows its single message
      // without the question.
      boxes_.ExpectMessageBox(win::IDYES).Text(L"注:此操作会对该级别所有未停用单品生效\n确定是否维护了零售价?");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    }
    Open([&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#rank_discount_price", 1);
      SetCtrlText(w, "#edit_discount", c.typed.c_str());
      Click(w, L"#btn_discount_price");
    });
    if (c.refusal) {
      EXPECT_EQ(Prices(1), before);
      EXPECT_EQ(LogCount(), logs);
      continue;
    }
    EXPECT_EQ(Prices(1), c.prices);
    // Repricing rank 1 must leave the other rank's prices for the same SKUs alone.
    EXPECT_EQ(Prices(2), "11=95.00 12=75.00");
    // One log row for each usable SKU, even where the price did not change.
    EXPECT_EQ(Query("select group_concat(SpecID, ',') from (select SpecID from g_distri_rankspec_price_editlog "
                    "where RecID > " + logs + " order by SpecID)"),
              "11,12,13");
    // The discount is logged as typed, so 0.0000 keeps its four decimals.
    EXPECT_EQ(Query("select max(LogDetail) from g_distri_rankspec_price_editlog where RecID > " + logs),
              std::string("根据折扣计算分销级别价格,折扣为：") + c.logged);
  }
}

TEST_F(RankPriceBulkTest, SynchronisationTellsTheServersAnswerWithoutOwner) {
  // The boxes follow three clicks: a No, a Yes that succeeds, and a Yes that the server refuses.
  RewriteWhen("SP_DISTRI_SYNC_SPEC", "select :P1");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定同步货品档案新建或取消停用的货品？");
  boxes_.ExpectMessageBox(win::IDYES);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"同步成功!").Owner(nullptr);
  boxes_.ExpectMessageBox(win::IDYES);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作员不存在").Owner(nullptr);
  std::size_t calls = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    const std::size_t from = RequestCount();
    Click(w, L"#btn_syn_spec");
    Click(w, L"#btn_syn_spec");
    // From here on the procedure reports result code 1, so the third click must show the server's
    // error text instead of the success message.
    RewriteWhen("SELECT @resultcode", "select 1");
    RewriteWhen("SELECT @errormsg", "select '操作员不存在'");
    Click(w, L"#btn_syn_spec");
    calls = Sent(from, "SP_DISTRI_SYNC_SPEC");
  });
  // The declined click sent nothing, which leaves one call for each Yes.
  EXPECT_EQ(calls, 2u);
}

}  // namespace
}  // namespace qvtest
