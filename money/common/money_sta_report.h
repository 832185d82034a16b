#pragma once
// What the receipt and payment reports share (daily, monthly, by item): the filter of
// status, account and period as one bound db::SqlFilter, the period bounds computed
// here (a month runs from its first day 00:00:00 to its last day 23:59:59), the total
// row under the table, and the drill-down into the bills of a row.
#include <optional>
#include <string>

#include "db/sql/sql_filter.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/htmlayout/dom.h"

class CBaseWindow;

namespace money_sta {

struct Period {
  std::string begin;  // "YYYY-MM-DD HH:MM:SS"
  std::string end;
};

// -1 every bill but the cancelled, 0 awaiting check, any other the checked and
// written-off; account -1 all.
void AddStatusAndAccount(OrderFilterWhere& w, int status, int account);
// The period on CreateTime, or ChkTime for time type 1, both ends bound.
void AddPeriod(OrderFilterWhere& w, int timeType, const Period& p);
// The days of "YYYY-M-D" texts, whole; none when either is no date.
std::optional<Period> Days(const std::wstring& begin, const std::wstring& end);
// From the first day of the begin month to the last day of the end month; none for a
// month outside 1..12 or a year outside 1..9999.
std::optional<Period> Months(int beginYear, int beginMonth, int endYear, int endMonth);
// The month of a report row's "YYYY-M"; none when it is no month.
std::optional<Period> MonthOfRow(const std::wstring& regDate);

// The filter the table's rows were made with, kept on it for the drill-down.
void KeepFilter(const htmlayout::dom::element& table, int status, int timeType, int account);
struct Kept {
  int status = 0;
  int timeType = 0;
  int account = 0;
};
Kept KeptFilter(const htmlayout::dom::element& table);

// Appends the total row (template `.temp>tr`) with `firstCell` and the sums of the
// income and expense cells of the data rows, marked bcollect=1; the row added.
htmlayout::dom::element AppendTotalRow(CBaseWindow* w, const htmlayout::dom::element& table, const wchar_t* firstCell);
// True for the total row.
bool IsTotalRow(const htmlayout::dom::element& row);
// Opens the bills of a condition ("账款统计-详细").
void OpenBills(CBaseWindow* w, int timeType, const db::SqlFilter& condition);

}  // namespace money_sta
