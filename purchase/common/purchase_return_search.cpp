/*
 * Builds the WHERE fragments of the purchase-return lists as db::SqlFilter values, which hold SQL
 * text together with its bound values. A typed search enters at SearchFilter, which either tests
 * one column directly or first runs BuildReturnIdFilter to turn goods text into return ids. A tree
 * node enters at ClassFilterNow, which takes its dates from the clock and hands them to
 * ClassFilter. No state is kept between calls.
 */
#include "purchase/common/purchase_return_search.h"

#include <ctime>
#include <exception>

#include <cstdio>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "purchase/purchase_order/purchase_order_text.h"

namespace purchase_return_search {

namespace {

std::string LocalDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];  // room for any int, so the compiler sees no truncation
  std::snprintf(buf, sizeof buf, "%4d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

db::SqlFilter Like(const char* column, const std::wstring& text) {
  db::SqlFilter f;
  f.Add(std::string(" AND ") + column + " LIKE :kw", {{"kw", db::SqlValue(L"%" + text + L"%")}});
  return f;
}

}  // namespace

// The first id opens the parenthesis and the end closes it; without it the ORs would bypass the
// other AND conditions of the statement. An error midway drops the ids gathered so far, so a
// partial list is never used.
std::string BuildReturnIdFilter(win::HWND owner, const char* key, const std::wstring& text) {
  std::string filter;
  try {
    ForEachServerRow(
        key,
        [&](const soci::row& r) {
          filter += (filter.empty() ? " AND (pr.OrderID=" : " OR pr.OrderID=") + std::to_string(db::CellInt(r, 0));
          return true;
        },
        {text});
  } catch (const std::exception&) {
    purchase_text::Tell(owner, L"网络错误，请重试");
    return {};
  }
  if (!filter.empty()) filter += ") ";
  return filter;
}

std::optional<db::SqlFilter> SearchFilter(win::HWND owner, int kind, const std::wstring& text) {
  // Indexed by kind, so slot 0 is only padding.
  static const char* const kIdKeys[] = {nullptr, "purchase_return__get_orderid_bygoodsname",
                                        "purchase_return__get_orderid_bybarcode",
                                        "purchase_return__get_orderid_bygoodsno"};
  switch (kind) {
    case 1:
    case 3:
    case 2: {
      // Kind 2 passes the text without added wildcards; kinds 1 and 3 look for it anywhere.
      const std::wstring value = kind == 2 ? text : L"%" + text + L"%";
      const std::string ids = BuildReturnIdFilter(owner, kIdKeys[kind], value);
      if (ids.empty()) return std::nullopt;
      db::SqlFilter f;
      f.Add(ids);
      return f;
    }
    case 4:
      return Like("pr.Remark", text);
    case 6:
      return Like("pr.OrderNO", text);
    case 7:
      return Like("pr.PostID", text);
    case 8: {
      db::SqlFilter f;
      f.AddEquals("pa.AOrderNO", "kw", db::SqlValue(text));
      return f;
    }
    default:
      return std::nullopt;
  }
}

db::SqlFilter ClassFilter(int value, const std::string& today, const std::string& yesterday,
                          const std::string& monthStart) {
  db::SqlFilter f;
  switch (value) {
    case -1:
    case -2:
    case -3:
      // -1, -2 and -3 give the statuses 0, 1 and 2: for -3, 3 - 1 = 2.
      f.Add(" AND pr.CurStatus=" + std::to_string(-value - 1));
      break;
    case -4:
    case -5:
      f.Add(" AND DATE(pr.RegDate)=:day", {{"day", db::SqlValue(value == -4 ? today : yesterday)}});
      break;
    case -6:
      f.Add(" AND DATE(pr.RegDate) BETWEEN :first AND :today",
            {{"first", db::SqlValue(monthStart)}, {"today", db::SqlValue(today)}});
      break;
    default:
      break;
  }
  return f;
}

db::SqlFilter ClassFilterNow(int value) {
  const std::time_t now = std::time(nullptr);
  std::string today = LocalDate(now);
  // The first eight characters are "YYYY-MM-", so adding "01" gives the first of the month.
  return ClassFilter(value, today, LocalDate(now - 24 * 3600), today.substr(0, 8) + "01");
}

}  // namespace purchase_return_search
