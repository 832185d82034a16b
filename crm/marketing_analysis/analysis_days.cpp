/*
 * Works out a marketing task's daily repeat purchases from the trade, detail and action tables and
 * stores the finished days. Analyse settles the task's deadline, then walks from the day after
 * HistoryDate, or from the first action, up to yesterday or the deadline. It takes the figures of
 * a day from DayOf and writes them with the new HistoryDate in one transaction. Today's row is
 * left to the caller, which passes liveStart to DayOf. The walk compares dates as texts, so it
 * relies on the zero-padded form that CellTimeText gives.
 */
#include "crm/marketing_analysis/analysis_days.h"

#include <soci/soci.h>

#include <cwchar>
#include <ctime>

#include "db/decimal.h"
#include "db/sql/named_values.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"

namespace marketing_analysis {
namespace {

// The two time conditions together cover the span from StartTime to the end of its calendar day.
// With a start of 2024-03-01 14:30:00, a trade at 10:00 that day is left out and one at 20:00
// counts.
constexpr const char* kRepeatCount =
    "SELECT COUNT(DISTINCT CustomerID) FROM g_trade_tradelist WHERE CustomerID IN (SELECT CustomerID FROM "
    "g_customer_marketingdetail WHERE MarketingID=:MarketingID) AND TradeTime >= :StartTime AND DATEDIFF(TradeTime, "
    ":StartTime)=0 ";
// DATE drops the time of day, so the day after a first action at 14:30 starts at midnight. The
// aggregate without GROUP BY yields one row even when no trade matches.
constexpr const char* kAverageAndNext =
    "SELECT IFNULL(SUM(AllTotal)/COUNT(DISTINCT CustomerID), '0'), DATE(ADDDATE(:StartTime, 1)) FROM g_trade_tradelist "
    "WHERE  CustomerID IN (SELECT CustomerID FROM g_customer_marketingdetail WHERE MarketingID=:MarketingID) AND "
    "TradeTime >= :StartTime AND DATEDIFF(TradeTime, :StartTime)=0 ";
constexpr const char* kAverage =
    "SELECT IFNULL(SUM(AllTotal)/COUNT(DISTINCT CustomerID), '0') FROM g_trade_tradelist WHERE CustomerID IN (SELECT "
    "CustomerID FROM g_customer_marketingdetail WHERE MarketingID=:MarketingID) AND TradeTime >= :StartTime AND "
    "DATEDIFF(TradeTime, :StartTime)=0 ";

// An empty text stays empty and so sorts before every date.
std::wstring Day(const std::wstring& t) { return t.substr(0, 10); }

using Named = db::SqlValue::Members;

Named Bound(int task, const std::wstring& start) { return {{"MarketingID", task}, {"StartTime", start}}; }

// The first row's cells as texts (NULL as empty); false without a row.
bool ReadRow(const char* sql, const Named& values, std::wstring* a, std::wstring* b = nullptr) {
  bool found = false;
  // Without a row neither output is written, so a caller's preset value stands.
  RunWithNamedValues(*CreateDbConnection(), sql, values, [&](const soci::row& r) {
    found = true;
    if (a) *a = CellTimeText(r, 0);
    if (b) *b = CellTimeText(r, 1);
    return false;
  });
  return found;
}

void Run(const char* sql, const Named& values) { RunWithNamedValues(*CreateDbConnection(), sql, values); }

std::wstring Four(const decimal& d) { return d.ToWString(4); }

// A task without customers gives zero instead of a division by zero; 3 repeat customers of 8 give
// 37.5000.
std::wstring Percent(long long repeat, long long total) {
  if (total == 0) return Four(decimal());
  return Four(decimal(repeat) / decimal(total) * decimal(100));
}

}  // namespace

std::wstring CellTimeText(const soci::row& r, std::size_t pos) {
  // A server that types the column as a date sends no text for it: the day loop
  // compares and steps on "YYYY-MM-DD hh:mm:ss" texts.
  if (r.get_indicator(pos) != soci::i_null && r.get_properties(pos).get_data_type() == soci::dt_date) {
    const std::tm t = r.get<std::tm>(pos);
    wchar_t buf[32];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01. The zero padding
    // makes text order the same as date order.
    std::swprintf(buf, 32, L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return buf;
  }
  return qv::Utf8ToWide(db::CellText(r, pos));
}

// nextDay is written only when withNextDay is set, so a caller that passes false may pass null.
DayFigures DayOf(int task, const std::wstring& startTime, long long total, bool withNextDay, std::wstring* nextDay) {
  DayFigures f;
  f.date = startTime;
  std::wstring n;
  ReadRow(kRepeatCount, Bound(task, startTime), &n);
  f.repeatCount = std::wcstoll(n.c_str(), nullptr, 10);
  f.percent = Percent(f.repeatCount, total);
  std::wstring avg = L"0";
  if (!withNextDay) {
    ReadRow(kAverage, Bound(task, startTime), &avg);
  } else if (f.repeatCount != 0) {
    ReadRow(kAverageAndNext, Bound(task, startTime), &avg, nextDay);
  } else {
    // With no repeat customer the average is known to be zero, so the trades are not read a second
    // time and the server only works out the next date.
    ReadRow("SELECT DATE(ADDDATE(:StartTime, 1)) ", {{"StartTime", startTime}}, nextDay);
  }
  f.average = Four(decimal::Parse(qv::WideToUtf8(avg.empty() ? L"0" : avg)));
  return f;
}

Analysis Analyse(int task, const std::wstring& today, const std::wstring& yesterday,
                 const std::function<void()>& tellZeroDeadline) {
  Analysis a;
  if (task < 1) return a.refusal = L"任务名称为空,请选择要分析的任务!", a;
  std::wstring count;
  // COUNT and MIN return a row even for a task without actions; the count is then 0 and
  // firstAction is empty.
  ReadRow("SELECT COUNT(*), MIN(ActionTime) FROM g_customer_marketingaction WHERE MarketingID=:MarketingID AND "
          "CustomerID=0 ",
          {{"MarketingID", task}}, &count, &a.firstAction);
  a.actions = std::wcstoll(count.c_str(), nullptr, 10);
  if (a.actions == 0) return a.refusal = L"该营销任务尚未进行过营销活动,无法进行分析!", a;
  const Named byTask{{"MarketingID", task}};
  constexpr const char* kDates =
      "SELECT CONCAT(DeadLine, ''), CONCAT(HistoryDate, '') FROM g_customer_marketing WHERE MarketingID=:MarketingID ";
  // NULL reads as the empty text: a never analysed task sorts before every date, and a
  // deadline a strict server could not keep as the zero date is the zero deadline.
  std::wstring history;
  ReadRow(kDates, byTask, &a.deadline, &history);
  if (a.deadline.empty() || a.deadline == L"0000-00-00") {
    if (tellZeroDeadline) tellZeroDeadline();
    // This write stands apart from the day transactions below, so the new deadline stays even if a
    // later day fails. A first action on 2024-03-01 gives 2024-03-31.
    Run("UPDATE g_customer_marketing SET DeadLine=ADDDATE(:StartTime, 30) WHERE MarketingID=:MarketingID ",
        Bound(task, a.firstAction));
    // Read again so that the deadline shown and compared is the one the server now holds.
    ReadRow(kDates, byTask, &a.deadline, &history);
  }
  std::wstring total;
  ReadRow("SELECT COUNT(DISTINCT CustomerID) FROM g_customer_marketingdetail WHERE MarketingID=:MarketingID ", byTask,
          &total);
  a.total = std::wcstoll(total.c_str(), nullptr, 10);

  const std::wstring start = Day(a.firstAction), deadline = Day(a.deadline), historyDay = Day(history);
  // Every day up to the deadline is already stored, so there is neither a day to compute nor a
  // live row.
  if (historyDay >= deadline) return a.announce = true, a;
  std::wstring current;
  bool fromFirstAction = false;
  // True for an empty history too: no day since the first action is stored yet.
  if (historyDay < start) {
    if (start == today) {
      a.liveRow = true;
      a.liveStart = a.firstAction;
      return a;
    }
    current = a.firstAction;
    // The first day counts from the moment of the first action, later days from midnight.
    fromFirstAction = true;
  } else if (historyDay != yesterday) {
    // When yesterday is the last stored day, current stays empty and the loop below is skipped.
    ReadRow("SELECT ADDDATE(:HistoryDate, 1);", {{"HistoryDate", historyDay}}, &current);
  }
  // With history at 2024-03-01, today 2024-03-05 and a deadline of 2024-03-31, this stores the
  // 2nd, 3rd and 4th and leaves the 5th live.
  while (!current.empty() && Day(current) < today && Day(current) <= deadline) {
    const std::wstring startTime = fromFirstAction ? a.firstAction : Day(current);
    fromFirstAction = false;
    std::wstring next;
    // The figures are read before the transaction opens, so it spans just the two writes.
    const DayFigures f = DayOf(task, startTime, a.total, true, &next);
    // The day and the mark that it is stored go together.
    CTransactionGuard guard(CreateDbConnection());
    Run("INSERT INTO g_marketing_analysis(`Date`, MarketingID, TotalCount, RepeatCount, RepeatPercent, AvgTradeMoney) "
        "VALUES (:Date, :MarketingID, :TotalCount, :RepeatCount, :RepeatPercent, :AvgTradeMoney)",
        {{"Date", startTime},
         {"MarketingID", task},
         {"TotalCount", a.total},
         {"RepeatCount", f.repeatCount},
         {"RepeatPercent", f.percent},
         {"AvgTradeMoney", f.average}});
    // The next run resumes after this date; for the first day it may carry a time, which Day cuts
    // off when comparing.
    Run("UPDATE g_customer_marketing SET HistoryDate=:HistoryDate WHERE MarketingID=:MarketingID",
        {{"HistoryDate", startTime}, {"MarketingID", task}});
    guard.Commit();
    ++a.storedDays;
    current = next;
  }
  a.liveRow = true;
  a.liveStart = today;
  a.announce = true;
  return a;
}

}  // namespace marketing_analysis
