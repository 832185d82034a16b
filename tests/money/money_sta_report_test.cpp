// The period bounds of the receipt and payment reports: a month ends on its real last
// day (no "-31" of February), dates are parsed rather than compared as texts, and the
// drill-down of a report row rebuilds the same bounds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "money/common/money_sta_report.h"

namespace {

std::string Shown(const std::optional<money_sta::Period>& p) {
  return p ? p->begin + " / " + p->end : "none";
}

TEST(MoneyStaPeriod, MonthsRunFromTheFirstDayToTheRealLastDay) {
  const struct {
    int by, bm, ey, em;
    const char* shown;
  } cases[] = {
      {2013, 11, 2014, 2, "2013-11-01 00:00:00 / 2014-02-28 23:59:59"},
      {2012, 2, 2012, 2, "2012-02-01 00:00:00 / 2012-02-29 23:59:59"},
      {2000, 2, 2000, 2, "2000-02-01 00:00:00 / 2000-02-29 23:59:59"},
      {1900, 2, 1900, 2, "1900-02-01 00:00:00 / 1900-02-28 23:59:59"},
      {2014, 4, 2014, 4, "2014-04-01 00:00:00 / 2014-04-30 23:59:59"},
      {2014, 1, 2014, 12, "2014-01-01 00:00:00 / 2014-12-31 23:59:59"},
      {2014, 0, 2014, 2, "none"},
      {2014, 1, 2014, 13, "none"},
      {0, 1, 2014, 2, "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shown(money_sta::Months(c.by, c.bm, c.ey, c.em)), c.shown) << c.by << "-" << c.bm;
}

TEST(MoneyStaPeriod, RowsAndDatesGiveTheirWholeDaysOrMonths) {
  EXPECT_EQ(Shown(money_sta::MonthOfRow(L"2014-2")), "2014-02-01 00:00:00 / 2014-02-28 23:59:59");
  EXPECT_EQ(Shown(money_sta::MonthOfRow(L"2014-10")), "2014-10-01 00:00:00 / 2014-10-31 23:59:59");
  EXPECT_EQ(Shown(money_sta::MonthOfRow(L"合计:")), "none");
  EXPECT_EQ(Shown(money_sta::MonthOfRow(L"2014-2x")), "none");
  EXPECT_EQ(Shown(money_sta::Days(L"2026-9-1", L"2026-10-1")), "2026-09-01 00:00:00 / 2026-10-01 23:59:59");
  // Parsed, the end before the begin shows: as texts "2026-9-30" sorts after "2026-10-01".
  const auto p = money_sta::Days(L"2026-10-01", L"2026-9-30");
  ASSERT_TRUE(p);
  EXPECT_LT(p->end, p->begin);
  EXPECT_EQ(Shown(money_sta::Days(L"2014-2-31", L"2014-3-1")), "none");
}

TEST(MoneyStaFilter, StatusAccountAndPeriodAreCodeAndBoundValues) {
  const struct {
    int status, account, timeType;
    const char* code;
  } cases[] = {
      {-1, -1, 0, " AND (CurStatus<>2)  AND CreateTime BETWEEN :f1 AND :f2"},
      {0, 7, 1, " AND CurStatus=0  AND AccountID=:f1  AND ChkTime BETWEEN :f2 AND :f3"},
      {1, -1, 5, " AND (CurStatus=1 OR CurStatus=3) "},
  };
  for (const auto& c : cases) {
    OrderFilterWhere w;
    money_sta::AddStatusAndAccount(w, c.status, c.account);
    money_sta::AddPeriod(w, c.timeType, {"2014-02-01 00:00:00", "2014-02-28 23:59:59"});
    EXPECT_EQ(w.filter().text().substr(0, std::string(c.code).size()), c.code) << c.status;
  }
}

}  // namespace
