// The daily and monthly sales reports: ranges become bound dates (never text of the
// statement), month ranges end before the month after the last one, and on the private
// MariaDB the rows and totals match the demo's sums, with the costs left out on the server
// for a user without their right.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "statistics/common/sales_scope.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// The day has to exist in the calendar, and a time behind it has to be a real one although it is
// then dropped: 23:59:59 passes, 24:00:00 refuses the whole text. Blanks around the date are
// ignored, other trailing text is not.
TEST(SalesScope, DatesAreTakenOnlyWhenTheyAreCalendarDates) {
  struct Case {
    const wchar_t* text;
    const char* date;  // nullptr: refused
  } cases[] = {
      {L"2026-02-28", "2026-02-28"},
      {L"2024-02-29", "2024-02-29"},
      {L" 2026-01-05 ", "2026-01-05"},
      {L"2026-01-05 23:59:59", "2026-01-05"},
      {L"2026-02-30", nullptr},
      {L"2025-02-29", nullptr},
      {L"2026-13-01", nullptr},
      {L"2026-01-01 24:00:00", nullptr},
      {L"", nullptr},
      {L"2026-01-01' OR '1'='1", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = sta_sales::ValidDate(c.text);
    if (c.date)
      EXPECT_EQ(got.value_or("-"), c.date) << qv::WideToUtf8(c.text);
    else
      EXPECT_FALSE(got) << qv::WideToUtf8(c.text);
  }
  // The step has to carry over: 31 December goes to the next year, and 28 February goes to the
  // 29th in 2024 but to 1 March in 2025.
  EXPECT_EQ(sta_sales::NextDay("2024-12-31"), "2025-01-01");
  EXPECT_EQ(sta_sales::NextDay("2024-02-28"), "2024-02-29");
  EXPECT_EQ(sta_sales::NextDay("2025-02-28"), "2025-03-01");
}

// The end is exclusive, so a last month of 12 gives 1 January of the next year and 9 gives a
// two-digit 10. One month or year out of range refuses the whole range.
TEST(SalesScope, AMonthRangeEndsBeforeTheFirstDayAfterItsLastMonth) {
  struct Case {
    int y1, m1, y2, m2;
    const char* begin;  // nullptr: refused
    const char* end;
  } cases[] = {
      {2024, 1, 2024, 12, "2024-01-01", "2025-01-01"},
      {2024, 1, 2024, 9, "2024-01-01", "2024-10-01"},
      {2023, 11, 2024, 2, "2023-11-01", "2024-03-01"},
      {2024, 0, 2024, 5, nullptr, nullptr},
      {2024, 1, 2024, 13, nullptr, nullptr},
      {1999, 1, 2024, 5, nullptr, nullptr},
      {2024, 1, 2101, 5, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto got = sta_sales::MonthRange(c.y1, c.m1, c.y2, c.m2);
    if (!c.begin) {
      EXPECT_FALSE(got) << c.y1 << "-" << c.m1 << ".." << c.y2 << "-" << c.m2;
      // A refused range holds no value, so begin and end must not be read from it.
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->begin, c.begin);
    EXPECT_EQ(got->endExclusive, c.end);
  }
}

TEST(SalesScope, TheStatementTextHoldsNoDateAndNoShopMeansNoRow) {
  const db::SqlFilter f = sta_sales::SalesScope({1, 3}, "2026-01-01", "2026-02-01");
  EXPECT_EQ(f.text().find("2026"), std::string::npos) << f.text();
  EXPECT_NE(f.text().find("(1,3)"), std::string::npos) << f.text();
  // The two values are the two dates; the shop ids are integers and stand in the text as a list.
  EXPECT_EQ(f.values().size(), 2u);
  const db::SqlFilter none = sta_sales::SalesScope({}, "", "");
  EXPECT_FALSE(none.empty());  // an empty shop choice must not widen to every shop
  EXPECT_TRUE(none.values().empty());
}

class SalesStatOnServer : public PickerOnServer {
 protected:
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static std::wstring Span(htmlayout::CCoolWindow* w, const char* sel) { return GetCtrlText(w, sel); }
  // The field name goes into the selector without quotes, so it has to be a plain word such as
  // yyyymmdd.
  static std::vector<std::wstring> Dates(const element& list, const wchar_t* field) {
    std::vector<std::wstring> out;
    for (const element& td : list.select_all(std::wstring(L"tr > td[field=") + field + L"]"))
      out.push_back(td.text());
    return out;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  // This is the local date of the test process. It is set beside the server's CURDATE(), so both
  // clocks have to be on the same day.
  static std::tm Today() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
  }
  // Switches both the thread's database session and the current user, so the window runs with the
  // clerk's rights on the clerk's connection. The thread gets a pointer to the caller's session,
  // which therefore has to live until BackToAdmin has run.
  void AsClerk(soci::session& clerk, int uid, const char* name, const wchar_t* group) {
    soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", name));
    clerk.uppercase_column_names(true);
    SetThreadDbSession(&clerk);
    CurrentUserRecord user;
    user.UID = uid;
    user.UserName = qv::Utf8ToWide(name);
    user.GroupIds = group;
    BasicTools::ResetLoginState();
    BasicTools::SetCurrentUser(user);
  }
  void AsZhangmin(soci::session& clerk) { AsClerk(clerk, 2, "zhangmin", L"1"); }
  void BackToAdmin(soci::session& clerk) {
    // The thread is pointed back at the fixture's session before the clerk's is closed, so it is
    // not left with a closed one.
    SetThreadDbSession(&s_);
    clerk.close();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    admin.GroupIds = L"0";
    BasicTools::ResetLoginState();
    BasicTools::SetCurrentUser(admin);
  }
};

TEST_F(SalesStatOnServer, TheDailyReportOpensOnThisMonthOfAllShopsWithItsTotals) {
  std::vector<std::wstring> days;
  std::wstring sends, money, cost;
  Run("day_sell", nullptr, [&](htmlayout::CCoolWindow* w) {
    days = Dates(Find(w, L"#goods_sell_list"), L"yyyymmdd");
    sends = Span(w, "#all_send_trades");
    money = Span(w, "#all_send_trade_money");
    cost = Span(w, "#all_send_goods_cost");
  });
  const std::tm t = Today();
  // The range went as bound values: no statement the server got holds a date.
  const std::string monthStart = One("SELECT DATE_FORMAT(CURDATE(), '%Y-%m-01')");
  // Counts the statements that read g_sta_daysell. Without the count, the loop would pass even if
  // it met none of them. The query for monthStart does not name that table and is skipped.
  std::size_t daysell = 0;
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded) {
      if (q.sql.find("g_sta_daysell") == std::string::npos) continue;
      ++daysell;
      EXPECT_EQ(q.sql.find(monthStart), std::string::npos) << q.sql;
    }
  EXPECT_GE(daysell, 2u);                                         // the list and its totals
  // One row per day so far, cut at the page size: 12 rows on the 12th, 30 on the 31st. As an
  // ASSERT it also keeps front() from being called on an empty list.
  ASSERT_EQ(days.size(), std::min<std::size_t>(t.tm_mday, 30u));  // first page of 30
  EXPECT_EQ(qv::WideToUtf8(days.front()), One("SELECT DATE_FORMAT(CURDATE(), '%Y-%m-01')"));
  const std::string scope =
      " FROM g_sta_daysell WHERE TradeDateTime>=DATE_FORMAT(CURDATE(), '%Y-%m-01') AND "
      "TradeDateTime<CURDATE() + INTERVAL 1 DAY";
  EXPECT_EQ(qv::WideToUtf8(sends), One("SELECT CAST(FLOOR(SUM(SendTrades)) AS CHAR)" + scope));
  EXPECT_EQ(qv::WideToUtf8(money),
            One("SELECT CAST(CAST(SUM(SendTradeMoney) AS DECIMAL(19,4)) AS CHAR)" + scope));
  EXPECT_EQ(qv::WideToUtf8(cost),
            One("SELECT CAST(CAST(SUM(SendGoodsCost) AS DECIMAL(19,4)) AS CHAR)" + scope));
}

TEST_F(SalesStatOnServer, AMonthRangeEndingInDecemberListsTheWholeYearAndItsTotals) {
  // tm_year counts from 1900, so 125 gives 2024 here. Last year is complete on whatever day the
  // test runs, so twelve months can be expected.
  const int lastYear = Today().tm_year + 1900 - 1;
  std::vector<std::wstring> months;
  std::wstring checks;
  Run("month_sell", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element shops = Find(w, L"#sel_shop_list");
    ASSERT_TRUE(shops);
    EXPECT_TRUE(in::Click(shops));
    qvview::Pump();
    // Each option is clicked because the expected sum at the end has no shop condition. Escape
    // then closes the opened choice before the dates are typed.
    for (const element& o : shops.select_all(L"option")) EXPECT_TRUE(in::Click(o));
    in::Key(*shops.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
    for (const char* sel : {"#date_year_begin", "#date_year_end"})
      in::SetEditValue(FindCtrl(w, sel), std::to_wstring(lastYear));
    in::SetEditValue(FindCtrl(w, "#date_month_begin"), L"1");
    in::SetEditValue(FindCtrl(w, "#date_month_end"), L"12");
    qvview::Pump();
    Click(w, L"#btn_search");
    months = Dates(Find(w, L"#goods_sell_list"), L"yyyymm");
    checks = Span(w, "#all_check_trades");
  });
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months.front(), std::to_wstring(lastYear) + L"-01");
  EXPECT_EQ(months.back(), std::to_wstring(lastYear) + L"-12");
  EXPECT_EQ(qv::WideToUtf8(checks),
            One("SELECT CAST(FLOOR(SUM(CheckTrades)) AS CHAR) FROM g_sta_daysell WHERE "
                "YEAR(TradeDateTime)=" +
                std::to_string(lastYear)));
}

TEST_F(SalesStatOnServer, ASearchWithoutACheckedShopChangesNothing) {
  std::size_t before = 0, after = 0;
  std::wstring totalBefore, totalAfter;
  // The box has to be announced before Run, since it comes up during the click on #btn_search
  // inside the callback.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择店铺");
  Run("day_sell", nullptr, [&](htmlayout::CCoolWindow* w) {
    before = Dates(Find(w, L"#goods_sell_list"), L"yyyymmdd").size();
    totalBefore = Span(w, "#all_new_trade_money");
    Click(w, L"#btn_search");
    after = Dates(Find(w, L"#goods_sell_list"), L"yyyymmdd").size();
    totalAfter = Span(w, "#all_new_trade_money");
  });
  // Without rows at the start, an unchanged count would prove nothing about the refused search.
  EXPECT_GT(before, 0u);
  EXPECT_EQ(after, before);
  EXPECT_EQ(totalAfter, totalBefore);
}

TEST_F(SalesStatOnServer, WithoutTheCostRightNoCostOrProfitLeavesTheServer) {
  soci::session clerk;
  AsZhangmin(clerk);
  std::wstring costCell, profitTotal, moneyTotal;
  bool hidden = false;
  Run("day_sell", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#goods_sell_list");
    const element cell = list.find_first(L"tr > td[field=SendGoodsCostSum]");
    // A list without this cell leaves costCell empty, just as a blank cell does; both count as no
    // cost shown.
    if (cell) costCell = cell.text();
    hidden = Find(w, L"body").has_attribute(L"sta_sensitive_info_SendGoodsCostSum");
    profitTotal = Span(w, "#all_send_trade_profit");
    moneyTotal = Span(w, "#all_send_trade_money");
  });
  // Comes before the checks and while clerk still exists, so later work runs as admin on the
  // fixture's session even when a check fails.
  BackToAdmin(clerk);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(costCell, L"");
  EXPECT_EQ(profitTotal, L"");
  EXPECT_NE(moneyTotal, L"");  // the other sums are still there
}

}  // namespace
}  // namespace qvtest
