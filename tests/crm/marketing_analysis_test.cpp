// The day-by-day analysis of a marketing task over the dti test peer: finished days
// stored once with the task's HistoryDate, the first from the action's time, nothing
// stored again on the same day or twice after an interrupted run, the zero deadline,
// and the live row that is never stored.
#include <atomic>
#include <string>

#include "app/elements/element_helpers.h"
#include "crm/marketing_analysis/analysis_days.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/input.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "tests/settings/settings_fixture.h"

namespace qvtest {
namespace {

using marketing_analysis::Analyse;

// Fixture with four tasks: 1 has three members and two task-wide actions, 2 has no deadline, 3
// starts on 2026-12-31, and 4 has no members and a deadline of 2026-12-29. Expected figures in the
// tests depend on these rows, so a changed seed row changes them too.
class MarketingAnalysisTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // CustomerID 0 marks a task-wide action. Customer 5's earlier action on task 1, the 09:00
    // order before the 10:30 action and customer 9's order, who is no member, are there to be left
    // out of the figures.
    db_.Exec(R"(
      drop table if exists g_trade_tradelist;
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, CustomerID INT, TradeTime DATETIME, AllTotal REAL);
      create table g_customer_marketing(MarketingID INTEGER PRIMARY KEY, MarketingName VARCHAR(255), CurStatus INT,
        DeadLine VARCHAR(255), HistoryDate DATETIME);
      create table g_customer_marketingdetail(MarketingID INT, CustomerID INT);
      create table g_customer_marketingaction(MarketingID INT, CustomerID INT, ActionType INT, ActionTime DATETIME);
      create table g_marketing_analysis(`Date` DATETIME, MarketingID INT, TotalCount DECIMAL, RepeatCount DECIMAL,
        RepeatPercent VARCHAR(20), AvgTradeMoney VARCHAR(20));
      insert into g_customer_marketing values (1, '回访', 0, '2027-01-27', NULL), (2, '无期限', 0, NULL, NULL),
        (3, '今天', 0, '2027-01-30', NULL), (4, '空任务', 0, '2026-12-29', NULL);
      insert into g_customer_marketingdetail values (1, 1), (1, 2), (1, 3), (2, 1), (3, 1);
      insert into g_customer_marketingaction values (1, 0, 2, '2026-12-28 10:30:00'), (1, 0, 1, '2026-12-29 15:00:00'),
        (1, 5, 2, '2026-12-20 09:00:00'), (2, 0, 2, '2026-12-28 10:30:00'), (3, 0, 2, '2026-12-31 08:00:00'),
        (4, 0, 1, '2026-12-28 10:30:00');
      insert into g_trade_tradelist values (1, 1, '2026-12-28 09:00:00', 99), (2, 1, '2026-12-28 11:00:00', 30.5),
        (3, 2, '2026-12-29 08:00:00', 10), (4, 2, '2026-12-29 20:00:00', 20), (5, 9, '2026-12-29 10:00:00', 70),
        (6, 3, '2026-12-31 09:00:00', 40);
    )");
  }
  // Gives the task's stored rows as date;total;repeat;percent;average, joined by " | ". The inner
  // query sorts by date so the rows are joined in that order, and ifnull turns the NULL that
  // group_concat gives for no rows into "".
  std::string Days(int task) {
    return Query("select ifnull(group_concat(d, ' | '), '') from (select `Date` || ';' || TotalCount || ';' || "
                 "RepeatCount || ';' || RepeatPercent || ';' || AvgTradeMoney as d from g_marketing_analysis where "
                 "MarketingID=" + std::to_string(task) + " order by `Date`)");
  }
  std::string History(int task) {
    return Query("select ifnull(HistoryDate, 'null') from g_customer_marketing where MarketingID=" + std::to_string(task));
  }
  // Fails the test if the zero deadline callback is called, so only tasks with a deadline go
  // through here. It hides SettingsTest::Run, which a test in this class must therefore name in
  // full to open a window.
  static marketing_analysis::Analysis Run(int task, const wchar_t* today, const wchar_t* yesterday) {
    return Analyse(task, today, yesterday, [] { ADD_FAILURE() << "no zero deadline expected"; });
  }
};

// On the 28th only customer 1's 30.5 counts, since the 99 came before 10:30: one of three members,
// 33.3333 percent. On the 29th customer 2 orders 10 and 20, which gives one repeat customer and an
// average of 30, so the average is per buying customer and not per order.
TEST_F(MarketingAnalysisTest, StoresEachFinishedDayOnce) {
  const marketing_analysis::Analysis a = Run(1, L"2026-12-31", L"2026-12-30");
  // With yesterday at 2026-12-30 the finished days are the 28th, 29th and 30th; today is left to
  // the live row.
  EXPECT_EQ(a.storedDays, 3);
  EXPECT_EQ(a.actions, 2) << "task-wide actions only";
  EXPECT_EQ(a.total, 3);
  EXPECT_TRUE(a.announce);
  EXPECT_TRUE(a.liveRow);
  EXPECT_EQ(qv::WideToUtf8(a.liveStart), "2026-12-31");
  // The first day counts from the action's time; a day without orders stores zeros.
  EXPECT_EQ(Days(1),
            "2026-12-28 10:30:00;3;1;33.3333;30.5000 | 2026-12-29;3;1;33.3333;30.0000 | 2026-12-30;3;0;0.0000;0.0000");
  // HistoryDate moves to the last stored day, and the next run starts on the day after it.
  EXPECT_EQ(History(1), "2026-12-30");

  // Again on the same day: nothing new, a fresh live row.
  const marketing_analysis::Analysis again = Run(1, L"2026-12-31", L"2026-12-30");
  EXPECT_EQ(again.storedDays, 0);
  EXPECT_TRUE(again.liveRow);
  EXPECT_EQ(Query("select count(*) from g_marketing_analysis"), "3");

  // The next day continues from the stored one, from midnight.
  EXPECT_EQ(Run(1, L"2027-01-01", L"2026-12-31").storedDays, 1);
  EXPECT_EQ(History(1), "2026-12-31");
  // Customer 3's order of 40 was placed at 09:00 on the 31st, so it is counted only if the day
  // after a stored one starts at midnight and not at 10:30 like the first.
  EXPECT_EQ(Query("select RepeatCount || ';' || AvgTradeMoney from g_marketing_analysis where `Date`='2026-12-31'"),
            "1;40.0000");
}

TEST_F(MarketingAnalysisTest, AnInterruptedRunNeverStoresADayTwice) {
  std::atomic<int> inserts{0};
  // The && counts insert statements only, and just the second one fails: the first day is stored
  // and the run breaks off at the 29th.
  FailWhere([&](const DtiRequest& r) {
    return r.sql.find("INSERT INTO g_marketing_analysis") != std::string::npos && ++inserts == 2;
  });
  EXPECT_THROW(Run(1, L"2026-12-31", L"2026-12-30"), std::exception);
  EXPECT_EQ(Query("select count(*) from g_marketing_analysis"), "1");
  EXPECT_EQ(History(1), "2026-12-28 10:30:00") << "the stored day is marked with it";
  FailWhere(nullptr);
  // The run picks up after the marked 28th and stores the 29th and 30th.
  EXPECT_EQ(Run(1, L"2026-12-31", L"2026-12-30").storedDays, 2);
  // One count per date, so a day stored twice would show as a 2 in this list.
  EXPECT_EQ(Query("select group_concat(n) from (select count(*) as n from g_marketing_analysis group by `Date`)"),
            "1,1,1");
}

TEST_F(MarketingAnalysisTest, DeadlinesRefusalsAndTheLiveRowAlone) {
  // A NULL deadline is the zero deadline: told once, set 30 days after the first action.
  int told = 0;
  // Task 2's first action is at 2026-12-28 10:30, and 30 days later is 2027-01-27 with the time of
  // day kept. Its one member orders at 11:00 on the first day, hence the 100 percent below.
  const marketing_analysis::Analysis zero = Analyse(2, L"2026-12-31", L"2026-12-30", [&] { ++told; });
  EXPECT_EQ(told, 1);
  EXPECT_EQ(qv::WideToUtf8(zero.deadline), "2027-01-27 10:30:00");
  EXPECT_EQ(zero.storedDays, 3);
  EXPECT_EQ(Query("select RepeatPercent from g_marketing_analysis where MarketingID=2 order by `Date` limit 1"),
            "100.0000");

  // First action today: nothing stored, the live row from the action's time.
  const marketing_analysis::Analysis first = Run(3, L"2026-12-31", L"2026-12-30");
  EXPECT_EQ(first.storedDays, 0);
  EXPECT_FALSE(first.announce);
  EXPECT_EQ(qv::WideToUtf8(first.liveStart), "2026-12-31 08:00:00");
  // Task 3's only member last ordered on the 28th, and the live window opens on the 31st at 08:00.
  const marketing_analysis::DayFigures live = marketing_analysis::DayOf(3, first.liveStart, first.total, false, nullptr);
  EXPECT_EQ(live.repeatCount, 0) << "the order came before the action";
  EXPECT_EQ(Days(3), "");

  // No members: percent 0; past its deadline with every day stored: no live row.
  EXPECT_EQ(Run(4, L"2026-12-31", L"2026-12-30").storedDays, 2);
  // The deadline of the 29th ends the stored days, so the 30th gets no row although it is
  // finished. With no members the percentage is stored as 0 and not divided by zero.
  EXPECT_EQ(Days(4), "2026-12-28 10:30:00;0;0;0.0000;0.0000 | 2026-12-29;0;0;0.0000;0.0000");
  const marketing_analysis::Analysis done = Run(4, L"2026-12-31", L"2026-12-30");
  EXPECT_TRUE(done.announce);
  EXPECT_FALSE(done.liveRow);

  EXPECT_EQ(qv::WideToUtf8(Run(0, L"2026-12-31", L"2026-12-30").refusal), "任务名称为空,请选择要分析的任务!");
  // Customer 5's own action on task 1 stays in the table, and the task still counts as never
  // started: only actions with CustomerID 0 start it.
  db_.Exec("delete from g_customer_marketingaction where MarketingID=1 and CustomerID=0");
  EXPECT_EQ(qv::WideToUtf8(Run(1, L"2026-12-31", L"2026-12-30").refusal), "该营销任务尚未进行过营销活动,无法进行分析!");
}

TEST_F(MarketingAnalysisTest, WindowShowsStoredDaysTheLiveRowAndBoundDrillDowns) {
  // The window analyses up to the workstation's today.
  const std::string twoDaysAgo = qv::WideToUtf8(GetDateText(-2));
  db_.Exec("update g_customer_marketing set DeadLine = '" + qv::WideToUtf8(GetDateText(20)) + "' where MarketingID = 1");
  db_.Exec("update g_customer_marketingaction set ActionTime = '" + twoDaysAgo +
           " 10:30:00' where MarketingID = 1 and CustomerID = 0");
  std::vector<std::string> drills;
  // Stands in for the detail window and notes what it was opened with: the text of an SQL filter
  // found under "sqlwhere", or "value" for anything else.
  standIns.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun& run, void* param) {
    const json::value* v = static_cast<const json::value*>(param);
    const json::value filter = v ? v->get_item("sqlwhere") : json::value();
    drills.push_back(db::SqlFilter::IsFilter(filter) ? db::SqlFilter::FromValue(filter).text() : "value");
  });
  int task = 1;
  SettingsTest::Run("MarketingAnalysisWindow", &task, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlInt(w, "#sel_marketing"), 1);
    // The box opens while the click is being handled, so its answer has to be queued before the
    // click.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"分析完成!");
    htmlayout::input::Click(FindCtrl(w, "#btn_save"));
    EXPECT_EQ(GetCtrlText(w, "#td_marketing_times"), L"2");
    EXPECT_EQ(GetCtrlText(w, "#sp_totalcount"), L"3");
    const auto rows = FindCtrl(w, "#tb_list").select_all(L"tr:not(.header)");
    ASSERT_EQ(rows.size(), 3u) << "two stored days and the live row";
    htmlayout::input::Click(FindCtrl(w, "#btn_marketing_detail"));
  });
  // The list showed three rows but the table holds two: the live row is shown and not stored.
  EXPECT_EQ(Query("select count(*) from g_marketing_analysis"), "2");
  ASSERT_EQ(drills.size(), 1u);
  EXPECT_EQ(drills[0], "value") << "the action list takes the task id";
}

}  // namespace
}  // namespace qvtest
