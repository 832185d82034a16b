#pragma once
// What the daily and monthly sales reports share: the shop ids of their shop
// drop-down, the date and month ranges as bound values, and the one totals line.
#include <optional>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

namespace sta_sales {

// A calendar date "YYYY-MM-DD" of the text's date part, or nothing when the text is
// no date (2026-02-30, 2026-13-01, a time past 23:59:59).
std::optional<std::string> ValidDate(const std::wstring& text);
// "YYYY-MM-DD HH:MM:SS" of a date and a time widget, or nothing when either is no
// valid value; an empty time is the given default.
std::optional<std::string> WidgetDateTime(const htmlayout::dom::element& date, const htmlayout::dom::element& time,
                                          const wchar_t* dflt);
// The day after a valid "YYYY-MM-DD".
std::string NextDay(const std::string& date);

// A month range as dates: the first day of the begin month and, exclusive, the first
// day after the end month. Nothing when a year is outside 2000-2100 or a month outside
// 1-12.
struct MonthBounds {
  std::string begin, endExclusive;
};
std::optional<MonthBounds> MonthRange(int beginYear, int beginMonth, int endYear, int endMonth);

// The option values of the shop drop-down as integers, every option or only the checked
// ones; a value that is no number gives 0.
std::vector<int> ShopIds(const htmlayout::dom::element& shopList, bool checkedOnly);

// Rows of the given shops (none: nothing) from `begin` up to, not including, `endExclusive`;
// an empty bound leaves that side open.
db::SqlFilter SalesScope(const std::vector<int>& shops, const std::string& begin,
                         const std::string& endExclusive);

// The fourteen sums of the totals line. The cost and profit sums are empty for a user
// without the page's right to see them: the server leaves them out.
struct SalesTotals {
  decimal newTrades, newMoney, checkTrades, checkMoney, sendTrades, sendMoney;
  std::optional<decimal> goodsCost, commissionFee;
  decimal drawback;
  std::optional<decimal> packageCost, postCost, tradeProfit;
  decimal postage;
  std::optional<decimal> postProfit;
};
// `window` names the page whose rights guard the costs (its registry name).
// Database errors reach the caller.
SalesTotals ReadSalesTotals(const char* window, const db::SqlFilter& scope);
// Fills the spans; without totals (a failed read) every span is emptied, never zero.
void ShowSalesTotals(const CBaseWindow* w, const std::optional<SalesTotals>& totals);
// Reads and shows; a failed read empties the spans.
void RefreshSalesTotals(const CBaseWindow* w, const char* window, const db::SqlFilter& scope);

}  // namespace sta_sales
