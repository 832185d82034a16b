// The receipt and payment check list and the account fund ledger: the tree's kept
// condition, the filter panel's refusals and bound values, the searches, the batch
// runs with a refused bill, the remark written onto the stored summary, the write-off
// marking its row, and the bill detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "money/common/money_list_frame.h"
#include "tests/money/money_inout_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Shared helpers for the tests of the window where bills await their check. The tests copy what
// they need out of the window inside the Run callback and compare it after Run has returned.
class MoneyInOutChkTest : public MoneyInOutListTest {
 protected:
  // Joins receipts and payments into one text, so a single comparison covers both figures:
  // "132/110.5000" means 132 coming in and 110.5000 going out.
  static std::wstring Sums(htmlayout::CCoolWindow* w) {
    return Text(w, L"#unchk_money_in") + L"/" + Text(w, L"#unchk_money_out");
  }
  // Chooses the style, then puts the text in with set_value, which replaces what an earlier search
  // left there. The click comes last because it reads both controls.
  static void Search(htmlayout::CCoolWindow* w, int style, const std::wstring& text) {
    Choose(w, L"#search_style", style);
    Find(w, L"#search_text").set_value(json::value(text));
    in::Click(Find(w, L"#btn_search"));
  }
};

// Nothing is chosen in the tree here, so these are the opening list and the opening sums. The
// receipts 101 and 103 make up the 132, the payments 102 and 104 the 110.5000.
TEST_F(MoneyInOutChkTest, OpensOnTheBillsAwaitingCheckWithTheirSumsAndTheStockValue) {
  std::vector<int> ids;
  std::wstring sums, stock, inOrOut;
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ids = Ids(w);
    sums = Sums(w);
    stock = Text(w, L"#op_all_goodscost");
    // The fallback is empty, so a row without the attribute fails the comparison with 支 below
    // instead of passing unnoticed.
    inOrOut = List(w).find_first(L"tr[rec_id='102']").get_attribute(L"data-InOrOut", L"");
  });
  EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(sums, L"132/110.5000");
  EXPECT_EQ(stock, L"仓库货品总值(1234.5000)");
  EXPECT_EQ(inOrOut, L"支");
}

// The list and the sums are built as separate statements from the same node, so both are checked.
// If only one followed the tree, the figures would no longer belong to the bills on screen.
TEST_F(MoneyInOutChkTest, EachTreeNodeBindsItsStatementAndKeepsItsConditionForTheSums) {
  struct Case {
    // A positive value is an account number and is bound as a parameter. 0 and -4 add no
    // condition, while -1, -2 and -3 add one on the creation time.
    int value;
    // Only a prefix of the rest of the statement, because the sort columns that follow ORDER BY
    // are not part of this check.
    const char* listTail;  // the list statement after "CurStatus=0"
    // Compared over its whole length, so the double blanks count. The parameter is named :account
    // here but :AccountID in the list statement.
    const char* kept;      // the sums statement after "CurStatus=0"
    std::vector<int> ids;
  } cases[] = {
      {2, " AND AccountID=:AccountID ORDER BY", "  AND AccountID=:account  ", {102, 104}},
      {0, " ORDER BY", "  ", {101, 102, 103, 104}},
      {-4, " ORDER BY", "  ", {101, 102, 103, 104}},
      {-1, " AND DATEDIFF(NOW(), CreateTime)=0 ORDER BY", "  AND DATEDIFF(NOW(), CreateTime)=0  ", {}},
      {-2, " AND DATEDIFF(NOW(), CreateTime)=1 ORDER BY", "  AND DATEDIFF(NOW(), CreateTime)=1  ", {101}},
      {-3, " AND CreateTime>DATE(NOW())-DAYOFMONTH(NOW())+1 ORDER BY",
       "  AND CreateTime>DATE(NOW())-DAYOFMONTH(NOW())+1  ", {101, 102, 103, 104}},
  };
  // Pins the database clock so that the day conditions give the same rows on every run. Seen from
  // 1 January 2027, node -1 finds no bill of that day and node -2 finds only 101, created on 31
  // December 2026.
  functions_.SetNow("2027-01-01 10:00:00");
  // Cuts a statement behind its fixed start, which is 17 characters long. A statement without that
  // start comes back whole, so a failed comparison shows what was really sent.
  const auto after = [](const std::string& sql) {
    const size_t at = sql.find("WHERE CurStatus=0");
    return at == std::string::npos ? sql : sql.substr(at + 17);
  };
  for (const Case& c : cases) {
    std::vector<int> ids, afterStock;
    std::string list, sums, sumsAfterStock;
    Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // Account 1 goes first to leave a narrower condition behind. For 0 and -4 the list must then
      // grow from 101 and 103 back to all four bills, which fails if the old condition sticks.
      ChooseNode(w, 1);
      ChooseNode(w, c.value);
      ids = Ids(w);
      list = after(LastSent("FROM V_MoneyInOutList  WHERE"));
      sums = after(LastSent("MoneyInTotal"));
      // The stock value node leaves the list and the condition alone.
      ChooseNode(w, -15);
      afterStock = Ids(w);
      // Whether or not the stock node asks for the sums again, the newest sums statement must
      // still carry the condition of the node chosen before it.
      sumsAfterStock = after(LastSent("MoneyInTotal"));
    });
    EXPECT_EQ(list.substr(0, std::string(c.listTail).size()), c.listTail) << c.value;
    EXPECT_EQ(sums, c.kept) << c.value;
    EXPECT_EQ(ids, c.ids) << c.value;
    EXPECT_EQ(afterStock, ids) << c.value;
    EXPECT_EQ(sumsAfterStock, sums) << c.value;
  }
}

// Each case opens a fresh window, fills the panel and clicks the filter once. A refused filter
// must leave the opening list of four bills standing.
TEST_F(MoneyInOutChkTest, TheFilterRefusesWhatItCannotUseAndBindsWhatItTakes) {
  struct Case {
    const wchar_t* begin;
    const wchar_t* end;
    // With -1 the kind is left unchosen, and then the name does not narrow anything: 物业公司 without
    // a kind lists all four bills, while 老客户 with kind 2 leaves only 103.
    int kind;
    // Under a chosen kind an empty name or 全部 is accepted, but a name that is not on file is
    // refused with a message.
    const wchar_t* name;
    const wchar_t* message;  // null: the filter runs
    std::vector<int> ids;
  } cases[] = {
      {L"2026-12-01", L"", -1, L"", L"时间填写不完整!", {101, 102, 103, 104}},
      {L"", L"2026-12-31", -1, L"", L"时间填写不完整!", {101, 102, 103, 104}},
      // The end day counts whole.
      {L"2026-12-02", L"2026-12-30", -1, L"", nullptr, {102, 103}},
      {L"2026-11-01", L"2026-12-31", -1, L"物业公司", nullptr, {101, 102, 103, 104}},
      {L"2026-11-01", L"2026-12-31", 5, L"全部", nullptr, {101}},
      {L"2026-11-01", L"2026-12-31", 1, L"", nullptr, {102}},
      {L"2026-11-01", L"2026-12-31", 2, L"老客户", nullptr, {103}},
      {L"2026-11-01", L"2026-12-31", 2, L"没有这个客户", L"不存在该对象名称!", {101, 102, 103, 104}},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    std::string sent;
    Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // An empty text means the field is not touched at all, which is how the cases with only one
      // date arise.
      if (*c.begin) {
        EXPECT_TRUE(in::SetDateValue(Find(w, L"#date_reg_begin"), c.begin));
      }
      if (*c.end) {
        EXPECT_TRUE(in::SetDateValue(Find(w, L"#date_reg_end"), c.end));
      }
      if (c.kind != -1) Choose(w, L"#sel_customertype", c.kind);
      Name(w, c.name);
      // The expected box is queued before the click, because it opens while the click is still
      // being handled.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_filter"));
      ids = Ids(w);
      // Joins the latest statements of the three shapes, so one search finds a literal that
      // slipped into any of them.
      sent = LastSent("$WHERE$") + LastSent("CurStatus=0 ") + LastSent("MoneyInTotal");
    });
    EXPECT_EQ(ids, c.ids) << qv::WideToUtf8(c.begin) << " " << c.kind << " " << qv::WideToUtf8(c.name);
    // Typed names and dates travel as values only.
    EXPECT_EQ(sent.find("2026-1"), std::string::npos) << sent;
    // Searching for an empty text succeeds at position 0, so the cases without a name expect 0 and
    // the others expect no match.
    EXPECT_EQ(sent.find(qv::WideToUtf8(c.name)), c.name[0] ? std::string::npos : 0u);
  }
}

// Tests the search rule on its own, without a window or a database. SearchFor answers with a key
// and its values, with a refusal, or, for an unknown style such as 9, with neither.
TEST(MoneyListSearch, RefusesBlankTextsAndAmountsThatAreNoPlainNumber) {
  const money_list::SearchKeys keys{"by_name", "by_id", "by_summary", "by_money"};
  struct Case {
    int style;
    const wchar_t* text;
    const char* key;
    // Names and summaries are wrapped in % for a LIKE search and a backslash is doubled, so a\b%
    // becomes %a\\b%%. The wildcards % and _ pass through as typed. Bill numbers and amounts are
    // bound unchanged, including the leading blank of " 12" and the trailing point of "12.".
    const wchar_t* value;
    // Blank means nothing but white space, tabs and line ends included. For amounts a sign, a
    // second point or an exponent is refused.
    const wchar_t* refusal;
  } cases[] = {
      {1, L" \t\r\n", nullptr, nullptr, L"请输入搜索内容!"},
      {1, L"老_户", "by_name", L"%老_户%", nullptr},
      {1, L"a\\b%", "by_name", L"%a\\\\b%%", nullptr},
      {2, L" 12", "by_id", L" 12", nullptr},
      {3, L"水电", "by_summary", L"%水电%", nullptr},
      {4, L"12.", "by_money", L"12.", nullptr},
      {4, L"-5", nullptr, nullptr, L"无效的金额!"},
      {4, L"1.2.3", nullptr, nullptr, L"无效的金额!"},
      {4, L"1e3", nullptr, nullptr, L"无效的金额!"},
      {9, L"任意", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const money_list::Search s = money_list::SearchFor(keys, c.style, c.text);
    // A null key or refusal is turned into an empty text first, since building a string from a
    // null pointer is undefined.
    EXPECT_EQ(s.key ? std::string(s.key) : "", c.key ? c.key : "") << c.style << qv::WideToUtf8(c.text);
    EXPECT_EQ(s.refusal ? std::wstring(s.refusal) : L"", c.refusal ? c.refusal : L"") << c.style;
    if (c.value) {
      // Has to be an ASSERT, because the next line reads the first value and must not run on an
      // empty list.
      ASSERT_FALSE(s.values.empty());
      EXPECT_EQ(s.values[0].to_string(), c.value) << c.style;
      // An amount search carries two values, the other styles one.
      EXPECT_EQ(s.values.size(), c.style == 4 ? 2u : 1u);
    }
  }
}

// A search looks past the chosen node: with account 1 chosen, 纸业 still finds 102, which is not in
// that account's list. The sums keep following the node, so they no longer describe the rows
// found.
TEST_F(MoneyInOutChkTest, SearchesBindTheTypedTextAndLeaveTheSumsAlone) {
  struct Case {
    int style;
    const wchar_t* text;
    const wchar_t* message;
    std::vector<int> ids;
  } cases[] = {
      {1, L"  \t", L"请输入搜索内容!", {101, 103}},
      {1, L"纸业", nullptr, {102}},
      {1, L"老_户", nullptr, {103}},
      {2, L"104", nullptr, {104}},
      {3, L"水电", nullptr, {102, 104}},
      {4, L"12.", nullptr, {103}},
      {4, L"-5", L"无效的金额!", {101, 103}},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    std::wstring before, after;
    Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // Account 1 reduces the list to 101 and 103 before the search. A refused search must show
      // exactly these two afterwards, so a reload of everything would be noticed.
      ChooseNode(w, 1);
      before = Sums(w);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Search(w, c.style, c.text);
      ids = Ids(w);
      after = Sums(w);
    });
    EXPECT_EQ(ids, c.ids) << c.style << " " << qv::WideToUtf8(c.text);
    EXPECT_EQ(before, L"132/0") << c.style;
    EXPECT_EQ(after, before) << c.style;
  }
}

// The bills of a batch stand or fall one by one. The refusal of 102 in the middle neither stops
// 103 after it nor undoes 101 before it.
TEST_F(MoneyInOutChkTest, ApprovingThreeWithOneRefusedRemovesTwoAndListsTheRefusedOne) {
  std::vector<int> ids;
  std::wstring sumsBefore, sumsAfter;
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    sumsBefore = Sums(w);
    Tick(w, {101, 102, 103});
    // One question covers the whole batch, and its count is the number of ticked rows, not of
    // bills that will succeed.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定审核通过选中的 3 条收支单");
    in::Click(Find(w, L"#btn_chk"));
    ids = Ids(w);
    sumsAfter = Sums(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{102, 104}));
  // Stops the test here if no report came, because the lines below index into the list.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"审核收支单失败信息");
  // A report row is the bill number, three stars and the reason. The approved bills do not appear
  // in it.
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"102***收支单不是待审核状态"}));
  // the sums are read again: the two approved incomes no longer await check
  EXPECT_EQ(sumsBefore, L"132/110.5000");
  EXPECT_EQ(sumsAfter, L"0/110.5000");
  // The bills from 200 upward are left out because they are past the check already. An approved
  // bill gets status 1 and the current user, 8, as its checker, while 102 keeps status 0 and no
  // checker.
  EXPECT_EQ(Query("SELECT group_concat(InOutID || ':' || CurStatus || ':' || ChkOperator, ',') FROM g_money_inout "
                  "WHERE InOutID < 200"),
            "101:1:8,102:0:,103:1:8,104:0:");
  // Only approvals that went through leave a log row, each with result 0. The refused 102 has
  // none.
  EXPECT_EQ(Rows("g_money_log", "Operator || '|' || BillType || '|' || BillID || '|' || LogType || '|' || LogDetail "
                                "|| '|' || OptResult"),
            "8|5|101|2|审核收支单|0;8|5|103|2|审核收支单|0");
}

// The approval and its log row do not share one fate: when the log fails, the status change stays.
// The rows must therefore leave the list, although both bills also appear in the failure report.
TEST_F(MoneyInOutChkTest, ABillWhoseLogRowFailsIsStillTakenOffAndTold) {
  std::vector<int> ids;
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(w, {101, 103});
    // The failure is switched on only after the window has opened and the rows are ticked, so that
    // it meets the approval alone.
    FailLog();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定审核通过选中的 2 条收支单");
    in::Click(Find(w, L"#btn_chk"));
    ids = Ids(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{102, 104}));
  ASSERT_EQ(reports_.size(), 1u);
  ASSERT_EQ(reports_[0].Rows.size(), 2u);
  // The first six characters are the bill number and the stars. The reason behind them is checked
  // on the second row.
  EXPECT_EQ(reports_[0].Rows[0].substr(0, 6), L"101***");
  EXPECT_NE(reports_[0].Rows[1].find(L"写入日志失败"), std::wstring::npos);
  EXPECT_EQ(Query("SELECT group_concat(CurStatus, ',') FROM g_money_inout WHERE InOutID IN (101, 103)"), "1,1");
}

// Goes through the menu three times: with nothing ticked, with the prompt cancelled and with an
// empty reason. Only the last one writes.
TEST_F(MoneyInOutChkTest, CancellingAsksTheReasonAndStopsWhenThePromptIsCancelled) {
  std::vector<int> ids, idsAfterNo;
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要取消的收支单!");
    ClickMenu(w, L"#menu_inout_cancel");
    Tick(w, {104});
    // std::nullopt plays a cancelled prompt. That differs from the empty text further down, which
    // is an accepted prompt without a reason.
    answers_.push_back(std::nullopt);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消选中的 1 条收支单");
    ClickMenu(w, L"#menu_inout_cancel");
    idsAfterNo = Ids(w);
    answers_.push_back(L"");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消选中的 1 条收支单");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消收支单成功!");
    ClickMenu(w, L"#menu_inout_cancel");
    ids = Ids(w);
  });
  EXPECT_EQ(idsAfterNo, (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(ids, (std::vector<int>{101, 102, 103}));
  // Two prompts for three clicks, so the attempt without a tick was turned away before it asked
  // for a reason.
  EXPECT_EQ(prompted_, (std::vector<std::wstring>{L"取消收支单原因|请输入取消收支单的原因:",
                                                  L"取消收支单原因|请输入取消收支单的原因:"}));
  // A single call in the table shows that the cancelled prompt sent nothing. Nothing follows the
  // last bar because the reason was empty.
  EXPECT_EQ(Rows("t_calls", "Kind || '|' || InOutID || '|' || Operator || '|' || Summary"), "off|104|8|");
  EXPECT_EQ(Query("SELECT CurStatus FROM g_money_inout WHERE InOutID = 104"), "2");
  EXPECT_EQ(Rows("g_money_log", "BillID || '|' || LogDetail"), "104|取消收支单");
}

// The rows on screen go stale between the two remarks, on purpose. Writing back the summary shown
// there would lose the first remark, and inserting instead of updating would revive bill 103.
TEST_F(MoneyInOutChkTest, ARemarkGoesOntoTheStoredSummaryAndNeverBringsBackADeletedBill) {
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(w, {101, 103});
    answers_.push_back(L"已对账");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定给选中的 2 条收支单追加备注？");
    ClickMenu(w, L"#menu_inout_addremark");
    // Bill 103 is deleted meanwhile; the rows still show the old summaries.
    db_.Exec("DELETE FROM g_money_inout WHERE InOutID = 103");
    // Bill 103 is still ticked on screen, so the question counts two bills although only one of
    // them still exists.
    answers_.push_back(L"二次确认");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定给选中的 2 条收支单追加备注？");
    ClickMenu(w, L"#menu_inout_addremark");
  });
  EXPECT_EQ(prompted_[0], L"追加备注|请输入备注内容:");
  // Each remark is added behind the stored text with a blank in front and a semicolon behind, so
  // the second one follows the first.
  EXPECT_EQ(Query("SELECT Summary FROM g_money_inout WHERE InOutID = 101"),
            "十二月房租 追加备注:已对账; 追加备注:二次确认;");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM g_money_inout WHERE InOutID = 103"), "0");
  // The first remark logs both bills. The second logs 101 alone, because a bill that is gone gets
  // no log row either.
  EXPECT_EQ(Rows("g_money_log", "BillID || '|' || LogType || '|' || LogDetail || '|' || Operator"),
            "101|2|追加备注:已对账|8;103|2|追加备注:已对账|8;101|2|追加备注:二次确认|8");
}

// Every way out before the write leaves the summaries and the log as they were.
TEST_F(MoneyInOutChkTest, ARemarkStopsWithoutATickOnNoAndOnACancelledPrompt) {
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The tick is passed as a callback so that the shared helper can decide when to set it, since
    // one of the ways has to run with nothing ticked.
    StopRemarkThreeWays(w, L"#menu_inout_addremark", L"收支单", [&] { Tick(w, {101}); }, 1);
  });
  EXPECT_EQ(Query("SELECT Summary FROM g_money_inout WHERE InOutID = 101"), "十二月房租");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM g_money_log"), "0");
}

// A remark is all or nothing, unlike an approval, which stands when its log row fails. Here
// neither summary may change, and one message answers for the whole batch.
TEST_F(MoneyInOutChkTest, AFailedRemarkChangesNothingAndSaysSo) {
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(w, {101, 102});
    FailLog();
    answers_.push_back(L"备注");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定给选中的 2 条收支单追加备注？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    ClickMenu(w, L"#menu_inout_addremark");
  });
  EXPECT_EQ(Query("SELECT group_concat(Summary, ',') FROM g_money_inout WHERE InOutID IN (101, 102)"),
            "十二月房租,拒收的水电");
}

// The first menu click comes with nothing ticked and must open nothing, which is why only two
// numbers are recorded at the end.
TEST_F(MoneyInOutChkTest, TheDetailOpensTheFirstTickedBillAndADoubleClickTheClickedOne) {
  WatchDetail();
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ClickMenu(w, L"#menu_inout_detail");
    Tick(w, {103, 104});
    ClickMenu(w, L"#menu_inout_detail");
    // The click lands on a cell, so the window has to find the row around it. 102 opens although
    // 103 and 104 are the ticked rows.
    in::DoubleClick(List(w).find_first(L"tr[rec_id='102'] td"));
  });
  EXPECT_EQ(detailOpened_, (std::vector<int>{103, 102}));
}

// Helpers for the ledger window, which lists the bills already past their check.
class MoneyInOutFundTest : public MoneyInOutListTest {
 protected:
  // Receipts, payments and their difference in one text. The difference is shown with two
  // decimals, as in "300/100/200.00".
  static std::wstring Sums(htmlayout::CCoolWindow* w) {
    return Text(w, L"#chked_money_in") + L"/" + Text(w, L"#chked_money_out") + L"/" +
           Text(w, L"#chked_money_inout");
  }
};

// Only 201 with 300 in and 202 with 100 out count in the sums, giving 300 - 100 = 200.00. 203 and
// 204 are listed but not counted, so a node holding just one of them shows zeros rather than
// blanks.
TEST_F(MoneyInOutFundTest, TheStateNodesListTheirBillsWithCheckedSumsOfNothing) {
  struct Case {
    // Account 1 holds 201, 203 and 204 but not the payment 202, so its difference is the full
    // 300.00.
    int value;
    std::vector<int> ids;
    const wchar_t* sums;
  } cases[] = {
      {0, {204, 203, 202, 201}, L"300/100/200.00"},
      {-10, {204, 203, 202, 201}, L"300/100/200.00"},
      {-11, {203}, L"0/0/0.00"},
      {-12, {204}, L"0/0/0.00"},
      {1, {204, 203, 201}, L"300/0/300.00"},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    std::wstring sums;
    Run("MoneyInOutFundWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseNode(w, c.value);
      ids = Ids(w);
      sums = Sums(w);
    });
    // The expected numbers are written in descending order, so a copy is sorted to match and the
    // order on screen is not tested here.
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    EXPECT_EQ(sorted, c.ids) << c.value;
    EXPECT_EQ(sums, c.sums) << c.value;
  }
}

// One complete pair of dates is enough. In the last case the registration pair has only its
// beginning, yet the filter runs because the check pair is complete.
TEST_F(MoneyInOutFundTest, TheFilterTakesEitherDatePairAndTheStatesItNames) {
  struct Case {
    const wchar_t* regBegin;
    const wchar_t* regEnd;
    const wchar_t* chkBegin;
    const wchar_t* chkEnd;
    // Chosen in every case, -1 included, unlike the kind in the other window's filter test. 0
    // brings in the bills still awaiting check, which the opening list leaves out, and 2 leaves
    // only 203.
    int status;
    const wchar_t* message;
    std::vector<int> ids;
  } cases[] = {
      {L"2026-12-01", L"", L"", L"", -1, L"时间填写不完整!", {201, 202, 203, 204}},
      {L"", L"", L"2026-12-01", L"", -1, L"时间填写不完整!", {201, 202, 203, 204}},
      {L"", L"", L"2026-12-01", L"2026-12-31", -1, nullptr, {201, 202, 203}},
      {L"2026-11-01", L"2026-12-31", L"", L"", -2, nullptr, {201, 202, 204}},
      {L"2026-11-01", L"2026-12-31", L"", L"", 0, nullptr, {101, 102, 103, 104}},
      {L"2026-12-01", L"", L"2026-11-01", L"2026-12-31", 2, nullptr, {203}},
  };
  // Gives every bill past its check a check time equal to its creation time, so the check dates
  // select known rows. Bill 204 then falls outside December.
  db_.Exec("UPDATE g_money_inout SET ChkTime = CreateTime WHERE CurStatus > 0");
  for (const Case& c : cases) {
    std::vector<int> ids;
    std::string sent;
    Run("MoneyInOutFundWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      const struct {
        const wchar_t* sel;
        const wchar_t* value;
      } dates[] = {{L"#date_reg_begin", c.regBegin},
                   {L"#date_reg_end", c.regEnd},
                   {L"#date_chk_begin", c.chkBegin},
                   {L"#date_chk_end", c.chkEnd}};
      for (const auto& d : dates) {
        // Skipping the empty texts leaves those fields as the window opened them.
        if (*d.value) {
          EXPECT_TRUE(in::SetDateValue(Find(w, d.sel), d.value));
        }
      }
      Choose(w, L"#sel_status", c.status);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_filter"));
      ids = Ids(w);
      sent = LastSent("WHERE TRUE");
    });
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids) << c.status;
    EXPECT_EQ(sent.find("2026-1"), std::string::npos) << sent;
  }
}

// A written-off bill stays in this list and only changes its state, whereas the check window takes
// its finished rows off.
TEST_F(MoneyInOutFundTest, AWriteOffMarksItsRowInPlaceAndRecomputesTheSums) {
  std::wstring status, cell, sums;
  std::vector<int> ids;
  // The summary text is what makes the test database refuse this bill, so the batch has one
  // success and one failure.
  db_.Exec("UPDATE g_money_inout SET Summary = '拒绝核销' WHERE InOutID = 202");
  Run("MoneyInOutFundWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(w, {201, 202});
    answers_.push_back(L"对方退回");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定核销选中的 2 条收支单");
    ClickMenu(w, L"#menu_inout_cancel");
    // Looked up again after the command, so the state and the cell are those of the row as it now
    // stands in the list.
    const element row = List(w).find_first(L"tr[rec_id='201']");
    status = row.get_attribute(L"data-CurStatus", L"");
    cell = row.find_first(L"[field='CurStatus']").text();
    ids = Ids(w);
    sums = Sums(w);
  });
  EXPECT_EQ(status, L"3");
  EXPECT_EQ(cell, L"已核销");
  EXPECT_EQ(ids.size(), 4u);
  // 201 no longer counts once written off, while the refused 202 still does: 0 - 100 = -100.00.
  EXPECT_EQ(sums, L"0/100/-100.00");
  EXPECT_EQ(prompted_, (std::vector<std::wstring>{L"核销收支单原因|请输入核销收支单的原因:"}));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"核销收支单失败信息");
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"202***收支单不是待审核状态"}));
  EXPECT_EQ(Rows("g_money_log", "BillID || '|' || LogDetail"), "201|核销收支单");
}

// Adds nothing to the fixture and only gives the detail window a suite name of its own.
class MoneyInOutDetailTest : public MoneyInOutListTest {};

TEST_F(MoneyInOutDetailTest, ShowsTheBillReadOnlyAndRefusesToOpenWithoutANumber) {
  int id = 201;
  std::wstring state, amount, balance, summary;
  bool readOnly = true;
  // The bill number travels as a pointer to an int, so the variable must outlive the Run call. A
  // null pointer means no number was given.
  Run("MoneyInOutDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
    state = GetCtrlText(w, "[field='CurStatus']");
    amount = GetCtrlText(w, "[field='AmountIn']");
    balance = GetCtrlText(w, "[field='Balance']");
    for (const element& e : w->root().select_all(L"input"))
      readOnly = readOnly && e.get_state(htmlayout::STATE_READONLY);
    element s = Find(w, L"[field='Summary']");
    // Real typing is tried as well as the read-only state, because the summary must hold its text
    // against the keyboard.
    in::TypeText(s, L"改");
    summary = GetCtrlText(w, "[field='Summary']");
  });
  EXPECT_EQ(state, L"已审核");
  EXPECT_EQ(amount, L"300");
  EXPECT_EQ(balance, L"1300");
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(summary, L"已审核房租");
  // Queued before Run, since the refusal appears while the window is opening.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的单号!");
  Run("MoneyInOutDetailWindow", nullptr, [&](htmlayout::CCoolWindow*) {});
}

}  // namespace
}  // namespace qvtest
