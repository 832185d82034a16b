/*
 * Builds one filter over shop ids and trade time and sums g_sta_daysell under it for a line of
 * spans. Field text or a year and month become date texts, SalesScope binds them as a half-open
 * range, and the same filter can serve a list and its totals. RefreshSalesTotals runs
 * ReadSalesTotals, then ShowSalesTotals, and turns an exception into emptied spans. TotalsSql and
 * ReadSalesTotals are tied by column position alone, so a sum added or moved in one must be added
 * or moved in the other.
 */
#include "statistics/common/sales_scope.h"

#include <soci/soci.h>

#include <cstdio>
#include <cwchar>
#include <exception>
#include <stdexcept>

#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace sta_sales {

namespace {

bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, because it indexes the table directly; February 2024 gives 28 + 1 =
// 29.
int MonthDays(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[m - 1] + (m == 2 && LeapYear(y) ? 1 : 0);
}

// The zero padding makes these texts sort as the dates do, as long as the year has four digits.
std::string DateText(int y, int m, int d) {
  char out[40];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, d);
  return out;
}

// A guarded sum: the server computes it only for a user holding the page's right.
std::string GuardedSum(const char* window, const char* column, const char* expr) {
  // The inner IFNULL makes an empty sum 0, so a NULL says that the right check did not return 1.
  // Both names go into the SQL text as they are and must hold no quote.
  return std::string("IF(FN_CUR_USER_HOLDS_RIGHT('") + window + "','sta_sensitive_info_" + column +
         "')=1, IFNULL(SUM(" + expr + "),0), NULL)";
}

std::string TotalsSql(const char* window) {
  // An aggregate without GROUP BY returns one row even when nothing matches, so an empty scope
  // reads as zeros. The filter text replaces $WHERE$ after TRUE and therefore starts with AND.
  return "SELECT IFNULL(SUM(NewTrades),0), IFNULL(SUM(NewTradeMoney),0), IFNULL(SUM(CheckTrades),0), "
         "IFNULL(SUM(CheckTradeMoney),0), IFNULL(SUM(SendTrades),0), IFNULL(SUM(SendTradeMoney),0), " +
         GuardedSum(window, "SendGoodsCostSum", "SendGoodsCost") + ", " +
         GuardedSum(window, "SendCommissionFeeSum", "SendCommissionFee") +
         ", IFNULL(SUM(SendDrawbackValue),0), " +
         GuardedSum(window, "SendPackageCostSum", "SendPackageCost") + ", " +
         GuardedSum(window, "SendPostCostSum", "SendPostCost") + ", " +
         GuardedSum(window, "SendTradeProfitSum", "SendTradeProfit") + ", IFNULL(SUM(SendPostage),0), " +
         GuardedSum(window, "SendPostProfitSum", "SendPostage-SendPostCost") +
         " FROM g_sta_daysell WHERE TRUE $WHERE$";
}

decimal CellDecimal(const soci::row& r, std::size_t i) {
  return decimal(db::CellText(r, i));
}

std::optional<decimal> GuardedCell(const soci::row& r, std::size_t i) {
  // The null test comes first, since NULL here is a refused right and must not turn into a number.
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return CellDecimal(r, i);
}

}  // namespace

std::optional<std::string> ValidDate(const std::wstring& text) {
  const std::optional<std::string> parsed = ParseFilterDateTime(text);
  if (!parsed) return std::nullopt;
  return parsed->substr(0, 10);
}

std::optional<std::string> WidgetDateTime(const htmlayout::dom::element& date, const htmlayout::dom::element& time,
                                          const wchar_t* dflt) {
  const auto day = ValidDate(OrderFilterControlText(date));
  if (!day) return std::nullopt;
  std::wstring t = Trim(OrderFilterControlText(time));
  // A time widget's value may carry a date part of its own.
  if (const auto space = t.rfind(L' '); space != std::wstring::npos) t = t.substr(space + 1);
  if (t.empty()) t = dflt;
  // Date and time are parsed again as one text, so a wrong time is refused too. With the day
  // 2026-03-05, a time field reading 2026-01-01 08:30:00 counts as 08:30:00 on 5 March.
  return ParseFilterDateTime(qv::Utf8ToWide(*day) + L" " + t);
}

std::string NextDay(const std::string& date) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return date;
  // The day is raised first and carried only past the month's end: 2024-02-28 gives 2024-02-29,
  // while 2025-12-31 goes to day 32, then month 13, and ends as 2026-01-01.
  if (++d > MonthDays(y, m)) {
    d = 1;
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  return DateText(y, m, d);
}

std::optional<MonthBounds> MonthRange(int beginYear, int beginMonth, int endYear, int endMonth) {
  const auto valid = [](int y, int m) { return y >= 2000 && y <= 2100 && m >= 1 && m <= 12; };
  if (!valid(beginYear, beginMonth) || !valid(endYear, endMonth)) return std::nullopt;
  // December rolls into January of the next year: an end month of 2025-12 gives the exclusive
  // bound 2026-01-01.
  const int nextYear = endMonth == 12 ? endYear + 1 : endYear;
  const int nextMonth = endMonth == 12 ? 1 : endMonth + 1;
  return MonthBounds{DateText(beginYear, beginMonth, 1), DateText(nextYear, nextMonth, 1)};
}

std::vector<int> ShopIds(const htmlayout::dom::element& shopList, bool checkedOnly) {
  std::vector<int> ids;
  if (!shopList) return ids;
  if (checkedOnly) return OrderFilterIds(shopList.get_value());
  for (const htmlayout::dom::element& o : shopList.select_all(L"option")) {
    const std::wstring v = o.get_attribute(L"value", L"");
    wchar_t* end = nullptr;
    const long id = std::wcstol(v.c_str(), &end, 10);
    // An unusable value such as 12a still adds a 0, so the result has as many entries as the
    // drop-down has options.
    ids.push_back(end && *end == 0 && !v.empty() && id > 0 && id <= 0x7fffffff ? static_cast<int>(id) : 0);
  }
  return ids;
}

db::SqlFilter SalesScope(const std::vector<int>& shops, const std::string& begin,
                         const std::string& endExclusive) {
  db::SqlFilter f;
  f.AddIdList("ShopID", shops);
  if (!begin.empty()) f.Add(" AND TradeDateTime>=:TimeBegin", {{"TimeBegin", begin}});
  // The strict comparison keeps rows of the bound's own midnight out, so adjoining ranges share no
  // row.
  if (!endExclusive.empty()) f.Add(" AND TradeDateTime<:TimeEnd", {{"TimeEnd", endExclusive}});
  return f;
}

SalesTotals ReadSalesTotals(const char* window, const db::SqlFilter& scope) {
  const db::ListStatement ls = db::BuildStatementText(TotalsSql(window), {scope.ToValue()});
  if (!ls.error.empty()) throw std::runtime_error(ls.error);
  soci::row r;
  CAnyTypeHolderList holders;
  soci::statement st(*CreateDbConnection());
  db::BindListValues(st, holders, ls);
  // The row must be exchanged before define_and_bind, which sets up its columns from the prepared
  // statement.
  st.exchange(soci::into(r));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  SalesTotals t;
  if (!st.execute(true)) return t;
  t.newTrades = CellDecimal(r, 0);
  t.newMoney = CellDecimal(r, 1);
  t.checkTrades = CellDecimal(r, 2);
  t.checkMoney = CellDecimal(r, 3);
  t.sendTrades = CellDecimal(r, 4);
  t.sendMoney = CellDecimal(r, 5);
  // Columns 6, 7, 9, 10, 11 and 13 are the guarded sums and may be NULL; the others carry IFNULL.
  t.goodsCost = GuardedCell(r, 6);
  t.commissionFee = GuardedCell(r, 7);
  t.drawback = CellDecimal(r, 8);
  t.packageCost = GuardedCell(r, 9);
  t.postCost = GuardedCell(r, 10);
  t.tradeProfit = GuardedCell(r, 11);
  t.postage = CellDecimal(r, 12);
  t.postProfit = GuardedCell(r, 13);
  return t;
}

void ShowSalesTotals(const CBaseWindow* w, const std::optional<SalesTotals>& totals) {
  const auto count = [&](const char* sel, const decimal SalesTotals::*m) {
    SetCtrlTextUtf8(w, sel, totals ? ((*totals).*m).Floor().ToString(0) : std::string());
  };
  const auto money = [&](const char* sel, const decimal SalesTotals::*m) {
    SetCtrlTextUtf8(w, sel, totals ? ((*totals).*m).ToString(4) : std::string());
  };
  const auto guarded = [&](const char* sel, const std::optional<decimal> SalesTotals::*m) {
    SetCtrlTextUtf8(w, sel, totals && ((*totals).*m) ? ((*totals).*m)->ToString(4) : std::string());
  };
  count("#all_new_trades", &SalesTotals::newTrades);
  money("#all_new_trade_money", &SalesTotals::newMoney);
  count("#all_check_trades", &SalesTotals::checkTrades);
  money("#all_check_trade_money", &SalesTotals::checkMoney);
  count("#all_send_trades", &SalesTotals::sendTrades);
  money("#all_send_trade_money", &SalesTotals::sendMoney);
  guarded("#all_send_goods_cost", &SalesTotals::goodsCost);
  guarded("#all_send_commission_fee", &SalesTotals::commissionFee);
  money("#all_send_drawback_value", &SalesTotals::drawback);
  guarded("#all_send_package_cost", &SalesTotals::packageCost);
  guarded("#all_send_post_cost", &SalesTotals::postCost);
  guarded("#all_send_trade_profit", &SalesTotals::tradeProfit);
  money("#all_send_postage", &SalesTotals::postage);
  guarded("#all_send_post_profit", &SalesTotals::postProfit);
}

void RefreshSalesTotals(const CBaseWindow* w, const char* window, const db::SqlFilter& scope) {
  std::optional<SalesTotals> totals;
  try {
    // Assigned only after the whole read succeeded; a throw leaves it empty and clears the figures
    // of the search before.
    totals = ReadSalesTotals(window, scope);
  } catch (const std::exception&) {
    // Zero would pass a failure off as a result.
  }
  ShowSalesTotals(w, totals);
}

}  // namespace sta_sales
