/*
 * Turns the fields of a seller search into SQL filter text, or into the refusal to show instead.
 * Build checks the numbers before the dates, then writes a text that joins the period's sales to
 * the stock rows, adds the id conditions, and closes with grouping, thresholds and order. That
 * text continues a query begun elsewhere, so its pieces must keep their order. DetailFilter reuses
 * the period that Build left in Query.
 */
#include "statistics/common/sellers.h"

#include <cwchar>

#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"
#include "statistics/common/sales_scope.h"

namespace sta_sellers {

namespace {

// Out-of-range numbers are clamped instead of wrapping, and an empty text gives 0.
int ToInt(const std::wstring& text) {
  const long long v = std::wcstoll(Trim(text).c_str(), nullptr, 10);
  return v > 2147483647LL ? 2147483647 : v < -2147483647LL ? -2147483647 : static_cast<int>(v);
}

std::string Ids(const std::vector<int>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
  return out;
}

}  // namespace

std::variant<Refusal, Query> Build(const Input& in) {
  const std::wstring sales = Trim(in.sales), stocks = Trim(in.stocks);
  // An empty field passes and later counts as 0.
  if (!sales.empty() && !BasicTools::IsDecimalText(sales, true))
    return Refusal{in.slow ? L"销量低于,输入不正确！" : L"销量输入不正确！", "#edit_sales"};
  if (in.slow && !stocks.empty() && !BasicTools::IsDecimalText(stocks, false))
    return Refusal{L"库存高于,输入不正确！", "#edit_stocks"};
  const std::wstring b = Trim(in.begin), e = Trim(in.end);
  if (b.empty() && e.empty()) return Refusal{L"请选择要筛选的时间段!"};
  const auto begin = sta_sales::ValidDate(b), end = sta_sales::ValidDate(e);
  if (!begin || !end) return Refusal{L"请完整选择开始时间和结束时间!"};
  // Comparing the texts is enough, since both are year first and zero padded.
  if (*end < *begin) return Refusal{in.slow ? L"开始时间不能大于结束时间!" : L"开始时间大于结束时间！"};

  Query q;
  q.begin = *begin + " 00:00:00";
  q.end = *end + " 23:59:59";
  // Both ends count as days: 1 to 10 March is DATEDIFF 9 plus 1, so 50 sold average 5 a day. The
  // warehouse ids go in twice, once for the sales and once for the stock rows.
  std::string code =
      "LEFT JOIN (SELECT sds.SpecID, SUM(sds.SellCount) AS Sales, SUM(sds.MoneyTotal) AS MoneyTotal,"
      "ROUND(SUM(sds.SellCount)/(1+DATEDIFF(:sl_days_end,:sl_days_begin))) AS DayAvgSales FROM g_sta_specdaysell "
      "sds WHERE sds.Stadate>=:sl_begin AND sds.Stadate<=:sl_end" +
      (in.warehouses.empty() ? std::string() : " AND sds.WarehouseID IN (" + Ids(in.warehouses) + ")") +
      " GROUP BY sds.SpecID) sl ON sl.SpecID=ss.SpecID  WHERE TRUE " +
      (in.warehouses.empty() ? std::string() : " AND ss.WarehouseID IN (" + Ids(in.warehouses) + ")");
  if (!in.classes.empty()) code += " AND g.ClassID IN (" + Ids(in.classes) + ")";
  if (!in.brands.empty()) code += " AND g.BrandID IN (" + Ids(in.brands) + ")";
  db::SqlValue::Members values{{"sl_days_end", db::SqlValue(*end)},
                               {"sl_days_begin", db::SqlValue(*begin)},
                               {"sl_begin", db::SqlValue(*begin)},
                               {"sl_end", db::SqlValue(q.end)}};
  if (in.slow) {
    if (const auto last = sta_sales::ValidDate(Trim(in.lastStockIn))) {
      code += " AND ss.LastStockINTime<=:sl_last_in ";
      values.push_back({"sl_last_in", db::SqlValue(*last + " 00:00:00")});
    }
    // Active needs both flags clear, blocked needs one of them set, and any other value adds no
    // condition.
    if (in.blocked == 0) code += "AND g.bBlockUp=0 AND gs.bBlockUp=0 ";
    if (in.blocked == 1) code += "AND (g.bBlockUp=1 OR gs.bBlockUp=1) ";
  }
  // The bracket closes the subquery opened before this text; HAVING then tests the aliases outside
  // it.
  code += " GROUP BY ss.SpecID )_tmp  HAVING ";
  code += (in.slow ? "Sales<=" : "Sales>=") + std::to_string(ToInt(sales));
  if (in.slow) code += " AND Stock>=" + std::to_string(ToInt(stocks));
  code += std::string(" AND SpecID IS NOT NULL  ORDER BY ") + (in.slow ? "Sales DESC,SpecID ASC" : "Sales DESC,SpecID DESC");
  q.where.Add(code, values);
  return q;
}

db::SqlFilter DetailFilter(int specId, const Query& q) {
  db::SqlFilter f;
  f.Add(" AND tg.SpecID=" + std::to_string(specId) + " AND t.SndTime>=:sd_begin AND t.SndTime<=:sd_end",
        {{"sd_begin", db::SqlValue(q.begin)}, {"sd_end", db::SqlValue(q.end)}});
  return f;
}

}  // namespace sta_sellers
