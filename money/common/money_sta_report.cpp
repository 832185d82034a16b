/*
 * Builds the bound conditions of a report query, totals the rows it listed and opens the bills
 * behind one of them. Days, Months and MonthOfRow turn panel or row texts into a Period, which
 * AddPeriod puts on the time column. KeepFilter writes the filter onto the table as attributes and
 * KeptFilter reads it back, so a drill-down can use the values the rows were made with even if the
 * panel has changed since. AppendTotalRow needs the rows in place first, and its mark is what
 * IsTotalRow looks for.
 */
#include "money/common/money_sta_report.h"

#include <cstdio>
#include <exception>

#include "app/base/base_window.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace money_sta {

namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m in 1..12, as it indexes the table; Months checks that before calling. 2024-02 gives 29,
// 1900-02 gives 28.
int DaysOfMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

std::string Stamp(int y, int m, int d, const char* time) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s", y, m, d, time);
  return buf;
}

// An empty cell, or a text decimal throws on, counts as 0, so one odd cell does not stop the
// total.
decimal CellSum(const element& row, const char* field) {
  const std::wstring text = Trim(GetElemText(row, field, L""));
  if (text.empty()) return decimal(0);
  try {
    return decimal(text);
  } catch (const std::exception&) {
    return decimal(0);
  }
}

}  // namespace

void AddStatusAndAccount(OrderFilterWhere& w, int status, int account) {
  if (status == -1)
    w.Code(" AND (CurStatus<>2) ");
  else if (status == 0)
    w.Code(" AND CurStatus=0 ");
  else
    w.Code(" AND (CurStatus=1 OR CurStatus=3) ");
  if (account != -1) w.Bind(" AND AccountID=? ", db::SqlValue(account));
}

void AddPeriod(OrderFilterWhere& w, int timeType, const Period& p) {
  // A time type other than 0 and 1 adds no condition, which leaves the query without a time limit.
  if (timeType != 0 && timeType != 1) return;
  OrderFilterRange(w, timeType == 1 ? "ChkTime" : "CreateTime", p.begin, p.end);
}

std::optional<Period> Days(const std::wstring& begin, const std::wstring& end) {
  const auto b = ParseFilterDateTime(begin);
  const auto e = ParseFilterDateTime(end);
  if (!b || !e) return std::nullopt;
  return Period{b->substr(0, 10) + " 00:00:00", e->substr(0, 10) + " 23:59:59"};
}

std::optional<Period> Months(int beginYear, int beginMonth, int endYear, int endMonth) {
  // Checked before Stamp runs, because DaysOfMonth would otherwise index outside its table.
  for (int m : {beginMonth, endMonth})
    if (m < 1 || m > 12) return std::nullopt;
  for (int y : {beginYear, endYear})
    if (y < 1 || y > 9999) return std::nullopt;
  return Period{Stamp(beginYear, beginMonth, 1, "00:00:00"),
                Stamp(endYear, endMonth, DaysOfMonth(endYear, endMonth), "23:59:59")};
}

std::optional<Period> MonthOfRow(const std::wstring& regDate) {
  int y = 0, m = 0;
  wchar_t tail = 0;
  // The trailing %lc catches anything after the month: "2024-3" converts two values and is taken,
  // "2024-3-5" converts three and is refused.
  if (std::swscanf(Trim(regDate).c_str(), L"%d-%d%lc", &y, &m, &tail) != 2) return std::nullopt;
  return Months(y, m, y, m);
}

void KeepFilter(const element& table, int status, int timeType, int account) {
  if (!table) return;
  table.set_attribute(L"status", std::to_wstring(status));
  table.set_attribute(L"time_type", std::to_wstring(timeType));
  table.set_attribute(L"accountid", std::to_wstring(account));
}

Kept KeptFilter(const element& table) {
  const auto attr = [&](const wchar_t* name) {
    // A missing table or attribute reads as 0, which as a status means awaiting check, not the -1
    // of no choice.
    const wchar_t* v = table ? table.get_attribute(name) : nullptr;
    return v && *v ? static_cast<int>(std::wcstol(v, nullptr, 10)) : 0;
  };
  return {attr(L"status"), attr(L"time_type"), attr(L"accountid")};
}

element AppendTotalRow(CBaseWindow* w, const element& table, const wchar_t* firstCell) {
  if (!table) return {};
  decimal in(0), out(0);
  // Summed before the new row is appended, so the total does not count itself.
  for (const element& row : table.select_all(L"tr:not(.header)")) {
    in += CellSum(row, "[field='AmountInTotal']");
    out += CellSum(row, "[field='AmountOutTotal']");
  }
  const element templ = FindCtrl(w, ".temp>tr");
  if (!templ) return {};
  element total = templ.clone();
  table.append(total);
  SetElemText(total, "[field='RegDate']", firstCell);
  SetElemText(total, "[field='AmountInTotal']", L"收入:" + in.ToWString(4));
  SetElemText(total, "[field='AmountOutTotal']", L"支出:" + out.ToWString(4));
  SetElemText(total, "[field='In_Out']", L"收入-支出:" + (in - out).ToWString(4));
  total.set_attribute(L"bcollect", L"1");
  return total;
}

bool IsTotalRow(const element& row) {
  const wchar_t* v = row ? row.get_attribute(L"bcollect") : nullptr;
  return v && std::wstring(v) == L"1";
}

void OpenBills(CBaseWindow* w, int timeType, const db::SqlFilter& condition) {
  MoneyUtils::OpenCommonDetailWindow(L"账款统计-详细", {}, w->hwnd(),
                                     timeType == 1 ? "sta_money_inout_all_where_chktime" : "sta_money_inout_all_where",
                                     condition.ToValue());
}

}  // namespace money_sta
