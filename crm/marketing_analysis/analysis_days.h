#pragma once
// A marketing task's day-by-day repeat purchases: finished days are computed once and
// stored, each day's row together with the task's HistoryDate, so an interrupted run
// never stores a day twice; today is computed live and never stored. Dates are
// compared as "YYYY-MM-DD" texts. Runs on the calling thread's server session and
// raises on a database failure.
#include <cstddef>
#include <functional>
#include <string>

namespace soci {
class row;
}

namespace marketing_analysis {

// A cell as text, a date or time cell as "YYYY-MM-DD hh:mm:ss"; NULL as empty.
std::wstring CellTimeText(const soci::row& r, std::size_t pos);

struct DayFigures {
  std::wstring date;  // the day's start time
  long long repeatCount = 0;
  std::wstring percent, average;  // four decimals
};

struct Analysis {
  std::wstring refusal;  // set when there is nothing to analyse
  long long actions = 0;
  std::wstring firstAction, deadline;
  long long total = 0;
  int storedDays = 0;     // computed and stored by this run
  bool liveRow = false;   // today's figures go under the stored days
  std::wstring liveStart;
  bool announce = false;  // "分析完成!"
};

// `today` and `yesterday` as "YYYY-MM-DD"; `tellZeroDeadline` runs before a task
// without a deadline gets the one 30 days after its first action.
Analysis Analyse(int marketingId, const std::wstring& today, const std::wstring& yesterday,
                 const std::function<void()>& tellZeroDeadline);
// The figures of the day starting at `startTime`, with the task's `total` customers.
DayFigures DayOf(int marketingId, const std::wstring& startTime, long long total, bool withNextDay,
                 std::wstring* nextDay);

}  // namespace marketing_analysis
