// The dues ledgers over the dti test peer: the filters' refusals and bound values, the
// batch write-off with a refused due, the settlement term's input, the quick menu states
// and the quick receipt's pending check, and the settled list's write-off in place.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "money/common/due_ledger_frame.h"
#include "platform/base/textfuncs.h"
#include "services/money_utils/money_params.h"
#include "tests/money/money_inout_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives the open, settled and summary dues windows against a SQLite database and compares what
// they show, ask and store. The fixture seeds dues whose sign tells the side, negative for money
// to receive and positive for money to pay, and swaps the write-off procedure for plain inserts
// whose outcome depends on the due's own summary. A test opens a window through Run, works it
// inside the callback, copies what it sees into locals and compares them once Run has returned.
// Expected boxes and prompt answers have to be set before the click that raises them.
class MoneyDueLedgerTest : public MoneyInOutListTest {
 protected:
  void SetUp() override {
    MoneyInOutListTest::SetUp();
    const std::string month = qv::WideToUtf8(GetMonthStartText());
    // The first eight characters are year and month with both dashes, so the seeded dues fall on
    // the first of the current month whatever day the test runs; 1009, of the year 2000, is the
    // one left outside the default range.
    const std::string day = month.substr(0, 8) + "01 ";
    // Customer 老客户 (41), provider 华南纸业 (31); 1009 is of an earlier month; 1013 has a
    // receipt awaiting check; 1020-1022 are closed.
    db_.Exec(R"(
      drop view V_MoneyInOutList;
      drop table g_money_inout;
      create table g_money_inout(InOutID INTEGER PRIMARY KEY, DueID INT, CurStatus INT);
      insert into g_money_inout values (1, 1013, 0), (2, 1001, 1);
      create table g_money_due(DueID INTEGER PRIMARY KEY, CustomerType INT, CustomerID INT, CustomerName TEXT,
        CreateTime DATETIME, OperationType INT, OperationID INT, MoneyTotal DECIMAL, MoneyPay DECIMAL DEFAULT 0,
        Summary TEXT DEFAULT '', DeadLine TEXT DEFAULT '0000-00-00', Operator TEXT DEFAULT '7',
        WriteOffID INT DEFAULT 0, CurStatus INT DEFAULT 0, CheckTime DATETIME, CheckOperatorName TEXT DEFAULT '');
      create view V_MoneyDueList as select *, abs(MoneyTotal) AS MoneyTotalEx, abs(MoneyPay) AS MoneyPayEx,
        case when MoneyTotal > 0 then '应付' else '应收' end AS DueType from g_money_due;
      create table t_duecalls(DueID INT, Operator INT, Summary TEXT);
      create trigger t_duecalls_run after insert on t_duecalls begin
        update g_money_due set CurStatus = 3 where DueID = NEW.DueID and Summary not like '%拒%';
      end;
    )");
    // MoneyTotal carries the direction: -100 with 20 paid is a receivable with 80 still open,
    // while 80 is a payable. A total of 0, as in 1007, falls to the receivable side, since the
    // view tests for greater than 0. The summary of 1003 contains 拒, which is what makes its
    // write-off fail below.
    db_.Exec("insert into g_money_due(DueID, CustomerType, CustomerID, CustomerName, CreateTime, OperationType, "
             "OperationID, MoneyTotal, MoneyPay, Summary, CurStatus) values "
             "(1001, 2, 41, '老客户', '" + day + "09:01:00', 1, 61, -100, 20, '货款', 0),"
             "(1002, 1, 31, '华南纸业', '" + day + "09:02:00', 2, 0, 80, 0, '到货', 0),"
             "(1003, 1, 31, '华南纸业', '" + day + "09:03:00', 16, 71, 40, 0, '拒绝核销', 0),"
             "(1004, 1, 31, '华南纸业', '" + day + "09:04:00', 4, 0, -30, 0, '退货', 0),"
             "(1005, 2, 41, '老客户', '" + day + "09:05:00', 3, 0, 25, 0, '销退', 0),"
             "(1006, 2, 41, '老客户', '" + day + "09:06:00', 7, 0, -60, 0, '期初', 0),"
             "(1007, 2, 41, '老客户', '" + day + "09:07:00', 1, 61, 0, 0, '零', 0),"
             "(1009, 2, 41, '老客户', '2000-01-05 10:00:00', 1, 61, -50, 0, '旧', 0),"
             "(1013, 2, 42, '新客户', '" + day + "09:13:00', 1, 61, -90, 0, '待审', 0),"
             "(1020, 2, 41, '老客户', '" + day + "09:20:00', 1, 61, -70, 70, '已结', 1),"
             "(1021, 1, 31, '华南纸业', '" + day + "09:21:00', 2, 0, 45, 0, '已取消', 2),"
             "(1022, 2, 41, '老客户', '" + day + "09:22:00', 1, 61, -15, 0, '已核销', 3)");
    // The call becomes a row in t_duecalls, and the trigger on that table moves the due to status
    // 3. In the trigger the bare name Summary is the column of g_money_due, not the reason typed
    // for the write-off, so a reason containing 拒 would refuse nothing.
    RewriteWhen("SP_MONEY_DUE_WRITEOFF", "INSERT INTO t_duecalls VALUES (:DueID, :OperatorID, :Summary)");
    // The result is worked out from the newest call, so it answers for the due written off just
    // before it. For 1003 this gives -2 and the error text; for a due without 拒 in its summary it
    // gives 0 and an empty text.
    RewriteWhen("SELECT @ResultCode, @ErrorMsg",
                "SELECT CASE WHEN s LIKE '%拒%' THEN -2 ELSE 0 END, CASE WHEN s LIKE '%拒%' THEN "
                "'该应收应付单当前状态无法进行冲销!' ELSE '' END FROM (SELECT d.Summary AS s FROM t_duecalls c JOIN "
                "g_money_due d ON d.DueID = c.DueID ORDER BY c.rowid DESC LIMIT 1)");
    // ADDDATE(NOW(), n) as far as the term needs it: n = 0 is now, more is far off.
    sqlite3_create_function(
        db_.handle(), "ADDDATE", 2, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
          // A term of 0 days hands back the first argument unchanged, so the deadline equals the
          // current time and counts as overdue at once. The other branch may pass SQLITE_STATIC
          // because a string literal outlives the statement.
          if (sqlite3_value_int(v[1]) == 0)
            sqlite3_result_value(ctx, v[0]);
          else
            sqlite3_result_text(ctx, "2999-01-01 00:00:00", -1, SQLITE_STATIC);
        },
        nullptr, nullptr);
  }

  static element DueList(htmlayout::CCoolWindow* w) { return Find(w, L"#tb_due_list"); }
  static std::vector<int> DueIds(htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (const element& r : DueList(w).select_all(L"tr[rec_id]")) ids.push_back(r.get_attribute_int(L"rec_id", 0));
    return ids;
  }
  static element DueRow(htmlayout::CCoolWindow* w, int id) {
    return DueList(w).find_first((L"tr[rec_id='" + std::to_wstring(id) + L"']").c_str());
  }
  // Replaces the current selection: rows ticked earlier are cleared first, so repeated calls do
  // not add up. A missing id fails with ASSERT_TRUE, which leaves this helper but not the test
  // that called it.
  static void TickDues(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (element r : DueList(w).select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      element row = DueRow(w, id);
      ASSERT_TRUE(row) << id;
      row.set_state(htmlayout::STATE_CHECKED, 0);
    }
  }
  // Joins four sums as receivable total, payable total, receivable settled and payable settled. A
  // field the window does not have becomes a dash, so the settled list, which lacks the first two,
  // reads as -/-/70/0.
  static std::wstring Totals(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const wchar_t* f : {L"MoneyRcvTotal", L"MoneyPayTotal", L"MoneyRcvEx", L"MoneyPayEx"}) {
      const element e = Find(w, L"#sta_info").find_first((std::wstring(L"[field='") + f + L"']").c_str());
      out += (out.empty() ? L"" : L"/") + (e ? e.text() : std::wstring(L"-"));
    }
    return out;
  }
};

TEST_F(MoneyDueLedgerTest, OpensOnThisMonthsOpenDuesWithTheirTotals) {
  std::vector<int> ids;
  std::wstring totals, overdue;
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ids = DueIds(w);
    totals = Totals(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{1013, 1007, 1006, 1005, 1004, 1003, 1002, 1001}));
  // Receivables 100+30+60+0+90, payables 80+40+25; receivables settled 20.
  EXPECT_EQ(totals, L"280/145/20/0");
}

// A refused filter must leave both the list and its totals as they were; an accepted one narrows
// the dues by the chosen conditions. Purchases, for instance, take in operation types 2, 16 and 4,
// which gives 1002, 1003 and 1004, while opening balances match type 7 and give 1006.
TEST_F(MoneyDueLedgerTest, TheFilterRefusesHalfRangesAndUnknownNamesAndBindsWhatWasTyped) {
  const std::vector<int> opened{1013, 1007, 1006, 1005, 1004, 1003, 1002, 1001};
  struct Case {
    const char* what;
    bool clearBegin;
    int kind;
    const wchar_t* name;
    int direction;
    int origin;
    const wchar_t* message;  // null: the filter runs
    std::vector<int> ids;
  } cases[] = {
      {"the end date alone", true, -1, L"", -1, -1, L"开单时间输入不完整:开始时间为空!", opened},
      {"customers, 全部", false, 2, L"全部", -1, -1, nullptr, {1013, 1007, 1006, 1005, 1001}},
      {"an unknown name", false, 2, L"没有这个客户", -1, -1, L"不存在该对象名称!", opened},
      {"one customer", false, 2, L"老客户", -1, -1, nullptr, {1007, 1006, 1005, 1001}},
      {"receivables with a total of 0", false, -1, L"", 0, -1, nullptr, {1013, 1007, 1006, 1004, 1001}},
      {"payables", false, -1, L"", 1, -1, nullptr, {1005, 1003, 1002}},
      {"purchases", false, -1, L"", -1, 2, nullptr, {1004, 1003, 1002}},
      {"opening balances", false, -1, L"", -1, 4, nullptr, {1006}},
      {"sales returns", false, -1, L"", -1, 3, nullptr, {1005}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> ids;
    std::wstring totalsBefore, totalsAfter;
    std::string sent;
    Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      totalsBefore = Totals(w);
      if (c.clearBegin) Find(w, L"#date_reg_begin").set_value(json::value());
      if (c.kind != -1) Choose(w, L"#sel_customertype", c.kind);
      if (*c.name) Name(w, c.name);
      if (c.direction != -1) Choose(w, L"#sel_inorout", c.direction);
      if (c.origin != -1) Choose(w, L"#sel_operationtype", c.origin);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_filter"));
      ids = DueIds(w);
      totalsAfter = Totals(w);
      // Joins the list statement and the totals statement so that one search covers both. The two
      // spaces before WHERE belong to the text being matched; a change in that spacing makes the
      // lookup miss.
      sent = LastSent("FROM V_MoneyDueList  WHERE CurStatus=0") + LastSent("MoneyRcvTotal");
    });
    EXPECT_EQ(ids, c.ids);
    if (c.message) {
      EXPECT_EQ(totalsAfter, totalsBefore);
    }
    // Typed names and dates travel as values only.
    EXPECT_EQ(sent.find(qv::WideToUtf8(GetMonthStartText())), std::string::npos) << sent;
    // The guard is needed because searching for an empty string returns position 0, not npos, and
    // would fail the cases that type no name.
    if (*c.name) {
      EXPECT_EQ(sent.find(qv::WideToUtf8(c.name)), std::string::npos) << sent;
    }
  }
}

// Surrounding blanks are allowed, so " 30 " gives 30, and 36500 is the highest term accepted.
// 99999999999 does not fit in an int and must be refused, not cut down to some other number of
// days.
TEST(DueLedgerTerm, OnlyWholeDaysUpToACenturyPass) {
  struct Case {
    const wchar_t* text;
    int days;  // -1 refused
  } cases[] = {{L"3.5", -1}, {L"abc", -1}, {L"", -1},   {L"  ", -1},    {L"99999999999", -1}, {L"-1", -1},
               {L"36501", -1}, {L"0", 0},  {L" 30 ", 30}, {L"36500", 36500}};
  for (const Case& c : cases) {
    const std::optional<int> d = due_ledger::ParseTermDays(c.text);
    EXPECT_EQ(d ? *d : -1, c.days) << qv::WideToUtf8(c.text);
  }
}

// The cases share one database and the valid one stands last. Once "0" has stored a deadline for
// 1002, a bad input run after it would still find that deadline and fail the check for an
// untouched row.
TEST_F(MoneyDueLedgerTest, ATermOfZeroDaysMakesTheDueOverdueAndBadInputWritesNothing) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
  } cases[] = {{L"3.5", L"无效的输入天数!"}, {L"abc", L"无效的输入天数!"}, {L"", L"无效的输入天数!"},
               {L"99999999999", L"无效的输入天数!"}, {L"0", L"设置成功!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    std::wstring overdue;
    answers_ = {std::wstring(c.text)};
    Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      TickDues(w, {1002});
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      ClickMenu(w, L"#menu_set_deadline");
      overdue = DueRow(w, 1002).get_attribute(L"data-bOverDeadLine", L"");
    });
    EXPECT_EQ(Query("SELECT DeadLine <> '0000-00-00' FROM g_money_due WHERE DueID=1002"),
              c.text == std::wstring(L"0") ? "1" : "0");
    if (c.text == std::wstring(L"0")) {
      EXPECT_EQ(overdue, L"1");
    }
  }
  EXPECT_EQ(Query("SELECT COUNT(*) FROM g_money_due WHERE DeadLine <> '0000-00-00'"), "1");
}

// The dues go out in list order, 1004, 1003, 1002, and the refusal of 1003 undoes that due alone:
// it stays in the list and ends in the report, while the other two are closed, removed and logged.
TEST_F(MoneyDueLedgerTest, WritingOffThreeWithTheSecondRefusedRemovesAndLogsTheOthers) {
  std::vector<int> seen;
  // Used as a probe: the callback returns false for every request, so nothing fails, but it runs
  // as each write-off is sent and can read the progress at that moment.
  FailWhere([&seen](const DtiRequest& q) {
    if (q.sql.find("SP_MONEY_DUE_WRITEOFF") != std::string::npos) {
      htmlayout::CCoolWindow* p = FindOpenWindow("progress_window", false);
      seen.push_back(p ? Find(p, L"#progress").get_value().get(-1) : -1);
    }
    return false;
  });
  std::vector<int> ids;
  bool progressOpen = true;
  std::wstring totals;
  answers_ = {std::wstring(L"对账差异")};
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    TickDues(w, {1002, 1003, 1004});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要核销选中的 3 个应收应付单!");
    ClickMenu(w, L"#menu_due_cancel");
    win::PumpUntilIdle();
    ids = DueIds(w);
    progressOpen = FindOpenWindow("progress_window", false) != nullptr;
    totals = Totals(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{1013, 1007, 1006, 1005, 1003, 1001}));
  // The bar shows the share finished before the current due: 0, 100/3 and 200/3 in whole numbers.
  EXPECT_EQ(seen, (std::vector<int>{0, 33, 66}));
  EXPECT_FALSE(progressOpen);
  // The totals follow the kept condition: 1004's 30 and 1002's 80 are gone.
  EXPECT_EQ(totals, L"250/65/20/0");
  EXPECT_EQ(prompted_, (std::vector<std::wstring>{L"核销应收应付单原因|请输入核销应收应付单的原因:"}));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"核销应收应付失败信息");
  ASSERT_EQ(reports_[0].Rows.size(), 1u);
  EXPECT_EQ(reports_[0].Rows[0], L"1003***该应收应付单当前状态无法进行冲销!");
  // In list order, newest first.
  EXPECT_EQ(Rows("g_money_log", "BillType||'|'||BillID||'|'||LogType||'|'||LogDetail||'|'||OptResult"),
            "3|1004|2|确定要核销选中的 3 个应收应付单!|0;3|1002|2|确定要核销选中的 3 个应收应付单!|0");
  // All three were sent (`seen`); the refused one was rolled back with its booking.
  EXPECT_EQ(Rows("t_duecalls", "DueID||'|'||Summary"), "1004|对账差异;1002|对账差异");
}

// A refused term and a refused log row: the server's text is shown, the progress closes
// and the due written off stays off the list.
// Every way out before the write leaves the summaries and the log as they were.
TEST_F(MoneyDueLedgerTest, ARemarkStopsWithoutATickOnNoAndOnACancelledPrompt) {
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    StopRemarkThreeWays(w, L"#menu_addremark", L"应收应付单", [&] { TickDues(w, {1001, 1002}); }, 2);
  });
  EXPECT_EQ(Query("SELECT group_concat(Summary, ',') FROM g_money_due WHERE DueID IN (1001, 1002)"), "货款,到货");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM g_money_log"), "0");
}

// The term's failure writes nothing, but a failed log row comes after the write-off has gone
// through. So 1002 leaves the list although logging failed, and its report line says the operation
// was done.
TEST_F(MoneyDueLedgerTest, ServerErrorsOfTheTermAndOfALogRowAreToldAndLeaveTheWindowUsable) {
  FailWhere([](const DtiRequest& q) {
    return q.sql.find("SET DeadLine") != std::string::npos || q.sql.find("g_money_log") != std::string::npos;
  });
  std::vector<int> ids;
  bool progressOpen = true;
  answers_ = {std::wstring(L"5"), std::wstring(L"对账差异")};
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    TickDues(w, {1002});
    boxes_.ExpectMessageBox(win::IDOK);
    ClickMenu(w, L"#menu_set_deadline");
    boxes_.ExpectMessageBox(win::IDYES);
    ClickMenu(w, L"#menu_due_cancel");
    win::PumpUntilIdle();
    ids = DueIds(w);
    progressOpen = FindOpenWindow("progress_window", false) != nullptr;
  });
  const std::vector<win::MessageBoxRequest> boxes = boxes_.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.find(L"Data too long"), std::wstring::npos) << qv::WideToUtf8(boxes[0].text);
  EXPECT_EQ(Query("SELECT DeadLine FROM g_money_due WHERE DueID=1002"), "0000-00-00");
  EXPECT_EQ(ids, (std::vector<int>{1013, 1007, 1006, 1005, 1004, 1003, 1001}));
  EXPECT_FALSE(progressOpen);
  ASSERT_EQ(reports_.size(), 1u);
  ASSERT_EQ(reports_[0].Rows.size(), 1u);
  EXPECT_EQ(reports_[0].Rows[0].rfind(L"1002***操作已完成,但写入日志失败:", 0), 0u) << qv::WideToUtf8(reports_[0].Rows[0]);
}

TEST_F(MoneyDueLedgerTest, TheQuickItemsFollowTheDueTypeAndAPendingReceiptOpensNothing) {
  std::vector<std::wstring> opened;
  int result = 1;
  standIns.Register("MoneyQuickPayableWindow", 2, [&](const StandInRun&, void* p) {
    const auto* q = static_cast<QuickDueParam*>(p);
    opened.push_back(std::to_wstring(q->DueID) + L"|" + q->DueType);
    standIns.SetResult("MoneyQuickPayableWindow", result);
  });
  std::vector<std::pair<bool, bool>> states;
  size_t listBinds = 0, listBindsAfterOne = 0, listBindsAfterTwo = 0;
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Notes for a due whether the pay item and the receive item are enabled, in that order. Mind
    // the ids: menu_quick_payment is the receive item, the one enabled for 应收.
    auto menu = [&](int id) {
      TickDues(w, {id});
      EXPECT_TRUE(in::RightClick(DueRow(w, id)));
      states.emplace_back(!Find(w, L"#menu_quick_payable").get_state(htmlayout::STATE_DISABLED),
                          !Find(w, L"#menu_quick_payment").get_state(htmlayout::STATE_DISABLED));
    };
    menu(1001);  // 应收
    menu(1002);  // 应付
    // The pending check comes first: the dialog is not opened.
    menu(1013);
    // The count of 1 comes from the seeded bill of 1013 with status 0. The bill of 1001 has status
    // 1, so it does not hold that due back.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该单存在 1 个未审核的收支单,请审核后再操作该单!");
    ClickMenu(w, L"#menu_quick_payment");
    listBinds = Sent("FROM V_MoneyDueList  WHERE CurStatus=0");
    menu(1001);
    ClickMenu(w, L"#menu_quick_payment");
    listBindsAfterOne = Sent("FROM V_MoneyDueList  WHERE CurStatus=0");
    result = 2;
    menu(1002);
    ClickMenu(w, L"#menu_quick_payable");
    listBindsAfterTwo = Sent("FROM V_MoneyDueList  WHERE CurStatus=0");
  });
  EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{
                        {false, true}, {true, false}, {false, true}, {false, true}, {true, false}}));
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"1001|应收", L"1002|应付"}));
  // Result 1 runs the list again; any other result leaves it.
  EXPECT_GT(listBindsAfterOne, listBinds);
  EXPECT_EQ(listBindsAfterTwo, listBindsAfterOne);
}

TEST(DueLedgerQuickMenu, EachTypeDisablesTheOtherDirection) {
  EXPECT_FALSE(due_ledger::QuickMenuFor(L"应收").payable);
  EXPECT_TRUE(due_ledger::QuickMenuFor(L"应收").receipt);
  EXPECT_TRUE(due_ledger::QuickMenuFor(L"应付").payable);
  EXPECT_FALSE(due_ledger::QuickMenuFor(L"应付").receipt);
}

TEST_F(MoneyDueLedgerTest, SettledListWritesOffSettledDuesInPlaceAndRefusesCancelledOnes) {
  std::vector<int> ids;
  std::wstring mark, cancelledMark, totalsBefore, totalsAfter;
  answers_ = {std::wstring(L"年终清理")};
  Run("MoneyDueSettledWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    totalsBefore = Totals(w);
    TickDues(w, {1020, 1021});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要核销选中的 2 个应收应付单!");
    ClickMenu(w, L"#menu_due_cancel");
    ids = DueIds(w);
    mark = DueRow(w, 1020).find_first(L"[field='CurStatus']").text();
    cancelledMark = DueRow(w, 1021).get_attribute(L"data-CurStatus", L"");
    totalsAfter = Totals(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{1022, 1021, 1020}));
  EXPECT_EQ(mark, L"已核销");
  EXPECT_EQ(cancelledMark, L"2");
  // Only the settled due counts, and the totals wait for the next filter.
  EXPECT_EQ(totalsBefore, L"-/-/70/0");
  EXPECT_EQ(totalsAfter, totalsBefore);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"1021***无效的应收应付单状态!"}));
  EXPECT_EQ(Rows("t_duecalls", "DueID"), "1020");
  EXPECT_EQ(Rows("g_money_log", "BillType||'|'||BillID||'|'||LogDetail"), "3|1020|核销应收应付,单号:1020");
}

TEST_F(MoneyDueLedgerTest, TheSettledFilterWantsBothSettlementDates) {
  std::vector<int> ids;
  Run("MoneyDueSettledWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#date_chk_end"), GetNowText().substr(0, 10)));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"结算时间输入不完整:开始时间为空!");
    in::Click(Find(w, L"#btn_filter"));
    Choose(w, L"#sel_customertype", 2);
    // Choosing a kind and taking it back must return the name selector to 全部 and disable it again.
    Choose(w, L"#sel_customertype", -1);
    EXPECT_EQ(Text(w, L"#sel_customer > caption"), L"全部");
    EXPECT_TRUE(Disabled(Find(w, L"#sel_customer")));
    ids = DueIds(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{1022, 1021, 1020}));
}

// Dues count with what is still open and with their sign. For customer 41 that is -100 + 20 + 25 -
// 60 = -115, shown as 115 with type 1, to receive; provider 31 has 80 + 40 - 30 = 90 with type 0,
// to pay. 1009 would add 50 more if the default dates did not keep it out.
TEST_F(MoneyDueLedgerTest, TheSummaryFilterNetsTheMatchingDuesPerCounterpart) {
  struct Case {
    const char* what;
    bool clearBegin;
    int kind;
    const wchar_t* name;
    int origin;
    const wchar_t* message;      // null: the filter runs
    std::vector<std::wstring> rows;  // kind:id:net:type
  } cases[] = {
      {"this month", false, -1, L"", -1, nullptr, {L"1:31:90:0", L"2:41:115:1", L"2:42:90:1"}},
      {"the end date alone", true, -1, L"", -1, L"开单时间输入不完整:开始时间为空!",
       {L"1:31:90:0", L"2:41:115:1", L"2:42:90:1"}},
      {"customers, 全部", false, 2, L"全部", -1, nullptr, {L"2:41:115:1", L"2:42:90:1"}},
      {"an unknown name", false, 1, L"没有这个供货商", -1, L"不存在该对象名称!",
       {L"1:31:90:0", L"2:41:115:1", L"2:42:90:1"}},
      // Arrivals, purchase orders and purchase returns: 80 + 40 - 30 to pay.
      {"purchases", false, -1, L"", 2, nullptr, {L"1:31:90:0"}},
      {"opening balances", false, -1, L"", 4, nullptr, {L"2:41:60:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> rows;
    std::string sent;
    Run("MoneyDueCollectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      if (c.clearBegin) Find(w, L"#date_reg_begin").set_value(json::value());
      if (c.kind != -1) Choose(w, L"#sel_customertype", c.kind);
      if (*c.name) Name(w, c.name);
      if (c.origin != -1) Choose(w, L"#sel_operationtype", c.origin);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_filter"));
      for (const element& r : Find(w, L"#tb_list").select_all(L"tr[data-CustomerID]"))
        rows.push_back(r.get_attribute(L"data-CustomerType", L"") + L":" + r.get_attribute(L"data-CustomerID", L"") +
                       L":" + r.find_first(L"[field='MoneyCollect']").text() + L":" +
                       r.get_attribute(L"data-MoneyType", L""));
      sent = LastSent("FROM V_MoneyDueList  WHERE CurStatus=0");
    });
    // The order of the groups is not part of the test, so the rows are sorted to match the
    // expected text order.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(sent.find(qv::WideToUtf8(GetMonthStartText())), std::string::npos) << sent;
    if (*c.name) {
      EXPECT_EQ(sent.find(qv::WideToUtf8(c.name)), std::string::npos) << sent;
    }
  }
}

}  // namespace
}  // namespace qvtest
