// The staff performance reports: every member's filter binds its dates and ids as
// values, the filter bar's refusals stop the query, and a drill-down lists exactly the
// orders its row counted, whatever the filter bar shows by the time of the double click.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"
#include "platform/base/textfuncs.h"
#include "app/common/error_list.h"
#include "db/sql/statement_helpers.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/staging.h"
#include "statistics/common/performance.h"
#include "statistics/printer_performance/printer_performance_window.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;
using sta_perf::FilterInput;
using sta_perf::Member;
using sta_perf::Query;

// The eight members share one path through FilterQuery and DrillFilter, so the first test can loop
// over them. The printers' report is not in the list because PrinterStatement builds its
// statement, and it has tests of its own below.
const Member* const kMembers[] = {&sta_perf::Scanner(),  &sta_perf::Charge(), &sta_perf::Checker(),
                                  &sta_perf::Watcher(),  &sta_perf::Packager(), &sta_perf::Sender(),
                                  &sta_perf::Picker(),   &sta_perf::Salesman()};

// Builds the filter bar's input with a whole day as the default times, so a case spells out a time
// only when the time matters. Shops, warehouses, goods and the other choices keep the defaults of
// FilterInput.
FilterInput Input(const wchar_t* d1, const wchar_t* d2, const wchar_t* t1 = L"00:00:00",
                  const wchar_t* t2 = L"23:59:59") {
  FilterInput i;
  i.dateBegin = d1;
  i.dateEnd = d2;
  i.timeBegin = t1;
  i.timeEnd = t2;
  // Kind 1 stands for a time kind the member offers. The tests that need another one overwrite it,
  // and 9 is used for a kind that no member has.
  i.kind = 1;
  return i;
}

std::string ValueText(const db::SqlFilter& f, const char* name) {
  for (const auto& [k, v] : f.values())
    if (k == name) return v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64());
  return "<none>";
}

// Tells the number 17 from the text "17", which ValueText renders alike. A name that is not bound
// counts as not an integer, so this also fails when the value is absent.
bool IsIntValue(const db::SqlFilter& f, const char* name) {
  for (const auto& [k, v] : f.values())
    if (k == name) return v.kind() == db::SqlValue::Int;
  return false;
}

// Crosses each member with each time kind it offers and with both the summary and the per-day
// form, then checks the statement key, the text and the bound values. Adding a member or a kind to
// the tables extends the test without a change here.
TEST(PerformanceMembers, EveryFilterBindsItsPeriodAndNamesOnlyCodeAndIds) {
  for (const Member* m : kMembers) {
    for (const sta_perf::TimeKind& k : m->kinds) {
      for (bool perDay : {false, true}) {
        FilterInput i = Input(L"2026-03-01", L"2026-03-03", L"08:30:00", L"18:00:00");
        i.kind = k.value;
        i.perDay = perDay;
        // Two shops show how the list is joined, "(2,5)". Ids go into the text itself, while the
        // dates must be bound as values.
        i.shops = {2, 5};
        i.warehouses = {7};
        const auto r = sta_perf::FilterQuery(*m, i);
        // Stops here when the query was refused, because the std::get below would throw on the
        // other alternative, the message.
        ASSERT_TRUE(std::holds_alternative<Query>(r)) << m->name;
        const Query& q = std::get<Query>(r);
        const std::string& t = q.filter.text();
        // The per-day statement belongs to the time kind and the summary statement to the member,
        // so changing the kind changes the key only in the per-day form.
        EXPECT_EQ(q.key, perDay ? k.perDayKey : m->summaryKey) << m->name;
        // Both ends of the period contain the year, so finding it in the text would mean that a
        // date was pasted in rather than bound.
        EXPECT_EQ(t.find("2026"), std::string::npos) << t;
        EXPECT_NE(t.find(std::string("tt.") + k.column + " BETWEEN"), std::string::npos) << t;
        EXPECT_NE(t.find("tt.ShopID in (2,5)"), std::string::npos) << t;
        // The input holds a warehouse for every member, but only those whose flag is set may turn
        // it into a condition. The others have to drop it silently.
        EXPECT_EQ(t.find("WarehouseID") != std::string::npos, m->warehouses) << m->name << " " << t;
        // Date and time are joined with one blank into a single value for each end of the period:
        // "2026-03-01" and "08:30:00" become "2026-03-01 08:30:00".
        EXPECT_EQ(ValueText(q.filter, "perf_begin"), "2026-03-01 08:30:00");
        EXPECT_EQ(ValueText(q.filter, "perf_end"), "2026-03-03 18:00:00");
      }
    }
    // A kind the member does not offer bounds nothing and has no per-day statement.
    FilterInput i = Input(L"2026-03-01", L"2026-03-03");
    // An unknown kind is not a refusal: FilterQuery still returns a Query, otherwise std::get
    // would throw here. What is missing is the BETWEEN, and in the per-day form the key, which
    // comes back empty.
    i.kind = 9;
    const Query q = std::get<Query>(sta_perf::FilterQuery(*m, i));
    EXPECT_EQ(q.filter.text().find("BETWEEN"), std::string::npos);
    i.perDay = true;
    EXPECT_EQ(std::get<Query>(sta_perf::FilterQuery(*m, i)).key, "");
  }
  FilterInput i = Input(L"2026-03-01", L"2026-03-01");
  // The automatic check is a choice of the reviewers' report alone. The same input given to the
  // scanners' report must leave no trace of it in the text.
  i.autoCheck = 1;
  const Query q = std::get<Query>(sta_perf::FilterQuery(sta_perf::Checker(), i));
  EXPECT_NE(q.filter.text().find("tt.bAutoCheck"), std::string::npos);
  EXPECT_EQ(std::get<Query>(sta_perf::FilterQuery(sta_perf::Scanner(), i)).filter.text().find("bAutoCheck"),
            std::string::npos);
}

// FilterQuery returns either a query or the message to show, and the rule differs by member. For
// one day from 18:00 to 08:00 the scanners, watchers and senders are refused, while the reviewers,
// packagers, pickers, printers and salesmen compare dates only and run. The salesmen also have
// message texts of their own.
TEST(PerformanceMembers, TheFilterBarRefusesMissingReversedAndMalformedPeriods) {
  struct Case {
    const Member* m;
    // The cases cover an empty date, a day that does not exist such as 30 February, text after a
    // valid date and the hour 25. An empty time is accepted, unlike an empty date.
    FilterInput in;
    const wchar_t* message;  // nullptr: the query runs
  } cases[] = {
      {&sta_perf::Scanner(), Input(L"", L""), sta_perf::kNoDates},
      {&sta_perf::Scanner(), Input(L"2026-03-01", L""), sta_perf::kOneDate},
      {&sta_perf::Charge(), Input(L"", L"2026-03-01"), sta_perf::kOneDate},
      {&sta_perf::Scanner(), Input(L"2026-03-02", L"2026-03-01"), sta_perf::kReversed},
      {&sta_perf::Checker(), Input(L"2026-03-02", L"2026-03-01"), sta_perf::kReversed},
      // Same day, times reversed: the reviewers' report compares the dates only.
      {&sta_perf::Scanner(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), sta_perf::kReversed},
      {&sta_perf::Watcher(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), sta_perf::kReversed},
      {&sta_perf::Checker(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), nullptr},
      {&sta_perf::Scanner(), Input(L"2026-02-30", L"2026-03-01"), sta_perf::kBadDate},
      {&sta_perf::Scanner(), Input(L"2026-03-01' OR '1'='1", L"2026-03-01"), sta_perf::kBadDate},
      {&sta_perf::Scanner(), Input(L"2026-03-01", L"2026-03-01", L"25:00:00"), sta_perf::kBadDate},
      {&sta_perf::Scanner(), Input(L"2026-03-01", L"2026-03-01", L""), nullptr},
      {&sta_perf::Sender(), Input(L"", L""), sta_perf::kNoDates},
      {&sta_perf::Sender(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), sta_perf::kReversed},
      {&sta_perf::Packager(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), nullptr},
      {&sta_perf::Packager(), Input(L"2026-03-02", L"2026-03-01"), sta_perf::kReversed},
      {&sta_perf::Picker(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), nullptr},
      {&sta_perf::Printer(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), nullptr},
      {&sta_perf::Printer(), Input(L"2026-03-01", L""), sta_perf::kOneDate},
      {&sta_perf::Salesman(), Input(L"", L""), sta_perf::kSalesNoDates},
      {&sta_perf::Salesman(), Input(L"", L"2026-03-01"), sta_perf::kSalesOneDate},
      {&sta_perf::Salesman(), Input(L"2026-03-02", L"2026-03-01"), sta_perf::kSalesReversed},
      {&sta_perf::Salesman(), Input(L"2026-03-01", L"2026-03-01", L"18:00:00", L"08:00:00"), nullptr},
  };
  for (const Case& c : cases) {
    const auto r = sta_perf::FilterQuery(*c.m, c.in);
    if (c.message) {
      // ASSERT leaves the whole test, not just this case, since reading the message from a Query
      // would throw on the next line.
      ASSERT_TRUE(std::holds_alternative<std::wstring>(r)) << qv::WideToUtf8(c.in.dateBegin);
      EXPECT_EQ(std::get<std::wstring>(r), c.message) << qv::WideToUtf8(c.in.dateBegin);
    } else {
      EXPECT_TRUE(std::holds_alternative<Query>(r)) << qv::WideToUtf8(c.in.dateBegin);
    }
  }
}

// A query leaves a Scope behind, and DrillFilter turns that scope plus one row into the condition
// of the detail list. For a per-day row the result is the overlap of the row's day with the
// period: with 08:30 on the 1st to 18:00 on the 3rd, the 1st starts at 08:30, the 2nd is a full
// day and the 3rd ends at 18:00.
TEST(PerformanceDrillDown, ARowListsExactlyThePeriodItCounted) {
  const Member& m = sta_perf::Scanner();
  FilterInput i = Input(L"2026-03-01", L"2026-03-03", L"08:30:00", L"18:00:00");
  i.kind = 1;
  i.shops = {2};
  i.warehouses = {3};
  // The scope is kept by value because the Query it comes from is a temporary that is gone after
  // this statement.
  const sta_perf::Scope period = std::get<Query>(sta_perf::FilterQuery(m, i)).scope;
  // Only the per-day flag changes between the two scopes, so a difference between the summary row
  // and the day rows below comes from that flag alone.
  i.perDay = true;
  const sta_perf::Scope days = std::get<Query>(sta_perf::FilterQuery(m, i)).scope;
  // These scopes come without a filter input, so the shop and warehouse set above must not show up
  // in their drill-downs.
  const sta_perf::Scope all = sta_perf::ShowAllQuery(m, false, 1).scope;
  const sta_perf::Scope allDays = sta_perf::ShowAllQuery(m, true, 2).scope;
  struct Case {
    const char* what;
    const sta_perf::Scope* scope;
    // The text of the row's date cell, empty for a summary row. It is the only thing that tells
    // the rows of one per-day scope apart.
    const wchar_t* rowDate;
    const char* begin;  // nullptr: no period condition
    const char* end;
  } cases[] = {
      {"summary row", &period, L"", "2026-03-01 08:30:00", "2026-03-03 18:00:00"},
      {"first day", &days, L"2026-03-01", "2026-03-01 08:30:00", "2026-03-01 23:59:59"},
      {"middle day", &days, L"2026-03-02", "2026-03-02 00:00:00", "2026-03-02 23:59:59"},
      {"last day", &days, L"2026-03-03", "2026-03-03 00:00:00", "2026-03-03 18:00:00"},
      {"after show all", &all, L"", nullptr, nullptr},
      {"a day after show all", &allDays, L"2026-03-02", "2026-03-02 00:00:00", "2026-03-02 23:59:59"},
  };
  for (const Case& c : cases) {
    // The operator 17 occurs in none of the dates, shops or warehouses used here, so finding "17"
    // in the text could only mean that the id was written into it.
    const db::SqlFilter f = sta_perf::DrillFilter(m, *c.scope, 17, c.rowDate);
    const std::string& t = f.text();
    EXPECT_EQ(t.find("17"), std::string::npos) << c.what << ": " << t;
    EXPECT_EQ(ValueText(f, "perf_operator"), "17") << c.what;
    EXPECT_TRUE(IsIntValue(f, "perf_operator")) << c.what;
    // A summary row after showing everything is limited by its operator alone, so the checks of
    // the bounds below do not apply to it.
    if (!c.begin) {
      EXPECT_EQ(t.find("BETWEEN"), std::string::npos) << c.what << ": " << t;
      EXPECT_EQ(t.find("ShopID"), std::string::npos) << c.what << ": " << t;
      continue;
    }
    // The time column follows the kind the scope was made with: kind 2 of the scanners bounds
    // TradeTime, kind 1 StockoutTime. A drill-down on the other column would list orders that the
    // row did not count.
    EXPECT_NE(t.find(c.scope == &allDays ? "tt.TradeTime BETWEEN" : "tt.StockoutTime BETWEEN"), std::string::npos)
        << c.what << ": " << t;
    EXPECT_EQ(ValueText(f, "perf_begin"), c.begin) << c.what;
    EXPECT_EQ(ValueText(f, "perf_end"), c.end) << c.what;
    // Shops and warehouses travel in the scope of a filtered query, so the detail list has to
    // repeat them. The comparison is by address, as the cases point at the local scopes.
    if (c.scope != &allDays) {
      EXPECT_NE(t.find("tt.ShopID in (2)"), std::string::npos) << c.what << ": " << t;
      EXPECT_NE(t.find("tt.WarehouseID in (3)"), std::string::npos) << c.what << ": " << t;
    }
  }
  // A per-day row without a date cell counts nothing rather than everything.
  EXPECT_NE(sta_perf::DrillFilter(m, days, 17, L"").text().find("FALSE"), std::string::npos);
}

TEST(PerformanceDrillDown, ThePackagersDetailStartsWithItsOperatorAndKeepsTheEndOfTodayAfterShowAll) {
  const Member& m = sta_perf::Packager();
  // The day is passed in, so the expected bound is a fixed text and does not depend on the clock
  // of the machine running the test.
  const Query all = sta_perf::ShowAllQuery(m, false, 1, "2026-03-05");
  // Compares the whole text, which also proves that there is no lower bound and no shop or
  // warehouse condition.
  EXPECT_EQ(all.filter.text(), " AND tt.SndTime <= :perf_end");
  EXPECT_EQ(ValueText(all.filter, "perf_end"), "2026-03-05 23:59:59");
  // The detail lists what the row counted: the packager's orders up to the end of that day.
  const db::SqlFilter f = sta_perf::DrillFilter(m, all.scope, 3, L"");
  // rfind with position 0 can only match at the start of the text, so this checks for a prefix.
  // The condition must open without a leading " and ", unlike that of the senders checked further
  // down.
  EXPECT_EQ(f.text().rfind("tt.PackagerID = :perf_operator", 0), 0u) << f.text();
  EXPECT_NE(f.text().find("tt.SndTime <= :perf_end"), std::string::npos) << f.text();
  EXPECT_EQ(ValueText(f, "perf_end"), "2026-03-05 23:59:59");
  // A per-day row after 全部 covers its day, never later than the bound.
  const db::SqlFilter day = sta_perf::DrillFilter(m, sta_perf::ShowAllQuery(m, true, 2, "2026-03-05").scope, 3,
                                                  L"2026-03-05");
  // The row's day is also the day of the bound here, so the lower end is its midnight and the
  // upper end is where the day and the bound meet.
  EXPECT_EQ(ValueText(day, "perf_begin"), "2026-03-05 00:00:00");
  EXPECT_EQ(ValueText(day, "perf_end"), "2026-03-05 23:59:59");
  // The other members keep the leading " and " their detail statements expect.
  EXPECT_EQ(sta_perf::DrillFilter(sta_perf::Sender(), all.scope, 3, L"").text().rfind(" and tt.SndOperatorID", 0), 0u);
  // The senders have no upper bound after showing everything: the day handed in is ignored and the
  // filter stays empty.
  EXPECT_TRUE(sta_perf::ShowAllQuery(sta_perf::Sender(), false, 1, "2026-03-05").filter.empty());
}

// Order type and return option are part of the scope, so the detail of a filtered row repeats
// them, and the scope made by showing everything has neither. Both cases run the same checks with
// opposite expectations.
TEST(PerformanceDrillDown, ASalesmansDetailKeepsTheLastQuerysOrderTypeAndReturnOption) {
  const Member& m = sta_perf::Salesman();
  FilterInput i = Input(L"2026-03-01", L"2026-03-03");
  i.tradeType = 2;
  i.noSellback = true;
  i.shops = {1};
  const Query q = std::get<Query>(sta_perf::FilterQuery(m, i));
  struct Case {
    const char* what;
    sta_perf::Scope scope;
    // Whether the detail text must contain the condition on the order type and the one that leaves
    // out returns.
    bool typed, noReturns;
  } cases[] = {
      {"after 筛选", q.scope, true, true},
      {"after 全部: returns count, every type", sta_perf::ShowAllQuery(m, false, 1).scope, false, false},
  };
  for (const Case& c : cases) {
    // An empty begin marks the scope that came from showing everything, for which there is no
    // filter text to compare with.
    const db::SqlFilter list = c.scope.begin.empty() ? db::SqlFilter() : q.filter;
    const db::SqlFilter f = sta_perf::DrillFilter(m, c.scope, 0, L"");
    EXPECT_EQ(f.text().find("tt.bSellback=0") != std::string::npos, c.noReturns) << c.what << ": " << f.text();
    EXPECT_EQ(f.text().find("tt.TradeType") != std::string::npos, c.typed) << c.what << ": " << f.text();
    if (c.typed) {
      EXPECT_EQ(ValueText(f, "perf_trade_type"), "2");
      EXPECT_NE(list.text().find("tt.TradeType"), std::string::npos);
    }
    // Orders without a salesman have their row: the operator 0 is a bound value too.
    EXPECT_EQ(ValueText(f, "perf_operator"), "0");
  }
}

TEST(PerformanceGoods, TheGoodsConditionIsOneBoundSubSelectOfIdsAndTheTypedName) {
  // Pairs of a class id and its parent id, with 0 as the parent of a top class. From 1 the walk
  // takes 5 and 6, then 7 through its parent 5, giving 1, 5, 6, 7. Class 2 has no children and
  // gives itself.
  const std::vector<std::pair<int, int>> classes{{1, 0}, {5, 1}, {6, 1}, {7, 5}, {2, 0}};
  EXPECT_EQ(sta_perf::Subtree(classes, 1), (std::vector<int>{1, 5, 6, 7}));
  EXPECT_EQ(sta_perf::Subtree(classes, 2), (std::vector<int>{2}));
  // The tree's choice 0 means no restriction and yields an empty list, whereas -1 means goods
  // without a class and yields the id 0. That 0 matches because the condition reads
  // IFNULL(gg.ClassID,0), which turns a missing class into 0.
  EXPECT_EQ(sta_perf::TreeChoice(0, {}), std::vector<int>{});
  EXPECT_EQ(sta_perf::TreeChoice(-1, {}), std::vector<int>{0});
  struct Case {
    const char* what;
    // The members in order are the SKU, the class ids, the brand ids and the typed name. A SKU of
    // -1, an empty list and an empty name each mean no condition.
    sta_perf::GoodsScope g;
    std::vector<const char*> parts;  // in the filter text
    // Each word of the typed name is surrounded by %, so "Tom 裤" becomes "%Tom%裤%" and matches the
    // words in that order with anything between them. A typed backslash is doubled, as LIKE treats
    // it as an escape character, while a typed % or _ keeps its meaning as a wildcard.
    const char* pattern;             // the bound name pattern, nullptr: none
  } cases[] = {
      {"nothing chosen", {}, {}, nullptr},
      {"未分类", {-1, {0}, {}, L""}, {"IFNULL(gg.ClassID,0) in (0)"}, nullptr},
      {"a class with sub-classes", {-1, sta_perf::TreeChoice(1, {1, 5, 6, 7}), {}, L""},
       {"IFNULL(gg.ClassID,0) in (1,5,6,7)"}, nullptr},
      {"SKU and class on one line", {36201, {5}, {}, L""}, {"tg.SpecID = :perf_spec", "IFNULL(gg.ClassID,0) in (5)"},
       nullptr},
      {"无品牌", {-1, {}, {0}, L""}, {"IFNULL(gg.BrandID,0) in (0)"}, nullptr},
      {"two words", {-1, {}, {}, L"Tom 裤"}, {"tg.TradeGoodsName LIKE :perf_goods_name"}, "%Tom%裤%"},
      {"a quote, a backslash and typed wildcards", {-1, {}, {}, L"a'b\\c%d_"}, {}, "%a'b\\\\c%d_%"},
  };
  for (const Case& c : cases) {
    db::SqlFilter f;
    sta_perf::AddGoods(f, c.g);
    const std::string& t = f.text();
    // Without a choice AddGoods must add nothing at all. An empty sub-select would still drop
    // orders that have no goods lines.
    if (!c.g.any()) {
      EXPECT_TRUE(t.empty()) << c.what;
      continue;
    }
    // One goods line holds every chosen condition at once.
    EXPECT_EQ(t.find(" AND tt.TradeID IN (SELECT DISTINCT tg.TradeID FROM g_trade_goodslist tg"), 0u) << c.what;
    // The text starts with " AND ", so the first "tt.TradeID IN" sits at position 5. Searching
    // from 6 skips it and finds a second sub-select if there is one; two of them would accept an
    // order whose SKU and class are on different goods lines.
    EXPECT_EQ(t.find("tt.TradeID IN", 6), std::string::npos) << c.what;
    // The closing bracket must be the last character, or a condition was added outside the
    // sub-select.
    EXPECT_EQ(t.back(), ')') << c.what;
    for (const char* part : c.parts) EXPECT_NE(t.find(part), std::string::npos) << c.what << ": " << t;
    // The sample names with quotes are bound as values, so the text has no reason to contain a
    // quote.
    EXPECT_EQ(t.find('\''), std::string::npos) << c.what << ": " << t;
    if (c.pattern) {
      EXPECT_EQ(ValueText(f, "perf_goods_name"), c.pattern) << c.what;
    }
    if (c.g.spec > 0) {
      EXPECT_TRUE(IsIntValue(f, "perf_spec"));
    }
  }

  // The picker's list and its drill-down carry the same goods condition; 全部 none.
  FilterInput i = Input(L"2026-03-01", L"2026-03-01");
  // The same input serves the pickers' report, which filters by goods, and further down the
  // scanners' report, which does not.
  i.goods = {-1, {5}, {}, L"Tom's"};
  const Query q = std::get<Query>(sta_perf::FilterQuery(sta_perf::Picker(), i));
  const db::SqlFilter drill = sta_perf::DrillFilter(sta_perf::Picker(), q.scope, 3, L"");
  EXPECT_NE(drill.text().find("IFNULL(gg.ClassID,0) in (5)"), std::string::npos) << drill.text();
  EXPECT_EQ(ValueText(drill, "perf_goods_name"), ValueText(q.filter, "perf_goods_name"));
  // The caption follows the scope and not the page: it says that goods were filtered when the
  // scope carries a goods choice and speaks of all orders when it does not.
  EXPECT_STREQ(sta_perf::DrillCaption(sta_perf::Picker(), q.scope), L"拣货员绩效详细-包含筛选货品的订单");
  const sta_perf::Scope all = sta_perf::ShowAllQuery(sta_perf::Picker(), false, 1).scope;
  EXPECT_EQ(sta_perf::DrillFilter(sta_perf::Picker(), all, 3, L"").text().find("g_trade_goodslist"), std::string::npos);
  EXPECT_STREQ(sta_perf::DrillCaption(sta_perf::Picker(), all), L"拣货员绩效详细-全部订单");
  // Members without the goods filter ignore what was read.
  EXPECT_EQ(std::get<Query>(sta_perf::FilterQuery(sta_perf::Scanner(), i)).filter.text().find("g_trade_goodslist"),
            std::string::npos);
}

// The statement counts two different prints per user, tt1 for waybills and tt2 for delivery notes.
// Each count repeats the shops, warehouses and period against its own user and time columns, with
// its own bound names, so that neither restricts the other.
TEST(PerformancePrinter, TheStatementIsCodeWithItsPeriodBoundAndEachCountHasItsOwnConditions) {
  FilterInput i = Input(L"2026-03-01", L"2026-03-02", L"08:00:00", L"20:00:00");
  i.shops = {1, 2};
  i.warehouses = {3};
  const sta_perf::Scope s = std::get<Query>(sta_perf::FilterQuery(sta_perf::Printer(), i)).scope;
  const sta_perf::Statement st = sta_perf::PrinterStatement(s);
  EXPECT_EQ(st.sql.find("2026"), std::string::npos) << st.sql;
  for (const char* part : {"tt1.ShopID IN (1,2)", "tt1.WarehouseID IN (3)", "tt1.PrinterTime BETWEEN :post_begin",
                           "tt1.PrinterID=ul.uid", "tt2.ShopID IN (1,2)", "tt2.WarehouseID IN (3)",
                           "tt2.PrintSendTime BETWEEN :send_begin", "tt2.PrintSendID=ul.uid",
                           "HAVING PostCount > 0 OR SendCount > 0"})
    EXPECT_NE(st.sql.find(part), std::string::npos) << part << ": " << st.sql;
  // The conditions are already inside the SQL, so this filter only carries the bound values and
  // has no text of its own.
  EXPECT_TRUE(st.values.text().empty());
  EXPECT_EQ(ValueText(st.values, "post_begin"), "2026-03-01 08:00:00");
  EXPECT_EQ(ValueText(st.values, "send_end"), "2026-03-02 20:00:00");

  // An empty scope is what showing everything amounts to here: no period, no shops and therefore
  // nothing to bound.
  const sta_perf::Statement all = sta_perf::PrinterStatement(sta_perf::Scope{});
  EXPECT_EQ(all.sql.find("BETWEEN"), std::string::npos);
  EXPECT_EQ(all.sql.find("ShopID"), std::string::npos);
  EXPECT_TRUE(all.values.values().empty());

  // One row has two counts to open, and the flag picks the user and time columns that belong to
  // the count: PrinterID with PrinterTime, or PrintSendID with PrintSendTime.
  for (const bool waybills : {true, false}) {
    const db::SqlFilter f = sta_perf::PrinterDrillFilter(s, 2, waybills);
    EXPECT_NE(f.text().find(waybills ? "tt.PrinterTime BETWEEN" : "tt.PrintSendTime BETWEEN"), std::string::npos);
    EXPECT_NE(f.text().find(waybills ? "tt.PrinterID" : "tt.PrintSendID"), std::string::npos);
    EXPECT_TRUE(IsIntValue(f, "perf_operator"));
    EXPECT_NE(f.text().find("tt.ShopID in (1,2)"), std::string::npos);
    EXPECT_EQ(sta_perf::PrinterDrillFilter(sta_perf::Scope{}, 2, waybills).text().find("BETWEEN"), std::string::npos);
  }
}

// Runs the real report windows against the server. The tests read the cells and the last scope
// inside the window's run, and afterwards open the detail window for each row with that scope to
// compare the number of orders with the cell.
class PerformanceOnServer : public PickerOnServer {
 protected:
  // Pumps the messages after the click, so that what the click set off is done before the caller
  // reads the page. It is static, which lets the query functions in the case table below use it
  // without capturing the fixture.
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  // Maps the operator id and the day to the text of one column. Without a date field the day is an
  // empty string, so summary rows are found under {id, ""}. Rows without a rec_id are not
  // selected, and a row lacking the column is left out.
  static std::map<std::pair<int, std::wstring>, std::wstring> Cells(const element& list, const wchar_t* field,
                                                                    const wchar_t* dateField = nullptr) {
    std::map<std::pair<int, std::wstring>, std::wstring> out;
    for (const element& tr : list.select_all(L"tr[rec_id]")) {
      const element td = tr.find_first((std::wstring(L"td[field=") + field + L"]").c_str());
      const element day = dateField ? tr.find_first((std::wstring(L"td[field=") + dateField + L"]").c_str())
                                    : element();
      if (td) out[{tr.get_attribute_int(L"rec_id", 0), day ? day.text() : std::wstring()}] = td.text();
    }
    return out;
  }
  // The orders a drill-down of that row lists, through the detail window itself.
  std::vector<int> DetailIds(const sta_perf::Scope& scope, int uid, const std::wstring& day,
                             const Member& m = sta_perf::Scanner()) {
    // Uses the detail statement of the member passed in. The scope must come from the same member,
    // since the columns of the condition are that member's.
    return DetailIdsOf(m.detailKey, sta_perf::DrillFilter(m, scope, uid, day));
  }
  // Each call overwrites it, so it has to be read before the next drill-down.
  std::wstring lastTotal_;  // the detail window's 总记录 of the last DetailIds
  // Opens the detail window with the statement key and filter given and returns the ids in its
  // list. Those are the rows the list has loaded, while lastTotal_ holds the window's own count,
  // which may be larger.
  std::vector<int> DetailIdsOf(const char* key, const db::SqlFilter& f) {
    json::value map = json::value::make_map();
    map.set_item("sqlname", json::value(key));
    map.set_item("sqlwhere", f.ToValue());
    map.set_item("title", json::value(L"详细-处理的订单"));
    map.set_item("sel_page_size", json::value(3000));
    std::vector<int> ids;
    Run("MoneyCommonDetailWindow", &map, [&](htmlayout::CCoolWindow* w) {
      ids = Ids(Find(w, L"#tb_list"));
      lastTotal_ = Find(w, L"#total_count").text();
    });
    return ids;
  }
};

TEST_F(PerformanceOnServer, TodaysScannersCountWhatTheOrdersSayAndEachRowOpensItsOrders) {
  std::map<std::pair<int, std::wstring>, std::wstring> counts, days;
  sta_perf::Scope summary, perDay;
  Run("ScannerPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_scanner_performance");
    EXPECT_TRUE(Cells(list, L"TradeCount").empty());  // nothing before the first query
    // Kind 1 of the scanners is the stock-out time, the column that the comparison SQL further
    // down bounds as well.
    SetCtrlInt(w, "#type_time", 1);
    Click(w, L"#btn_filter");
    counts = Cells(list, L"TradeCount");
    // Copies the scope while the window still exists, because the drill-downs are opened after it
    // has closed. The cast relies on the name given to Run having created a window of this class.
    summary = static_cast<CPerformanceWindow*>(w)->LastScope();
    // Three days, the first from noon, per day.
    SetCtrlText(w, "#date_begin", GetDateText(-2));
    SetCtrlText(w, "#time_begin", L"12:00:00");
    SetCtrlBool(w, "#chk_orderby_date", true);
    Click(w, L"#btn_filter");
    days = Cells(list, L"TradeCount", L"TradeScannerDate");
    perDay = static_cast<CPerformanceWindow*>(w)->LastScope();
    // A later change of the time kind leaves the kept scope alone.
    SetCtrlInt(w, "#type_time", 2);
  });
  // Both queries share this tail including its ORDER BY, so the id at an index and the count at
  // the same index describe the same scanner.
  const std::string today =
      " FROM g_trade_tradelist WHERE ScannerID>0 AND StockoutTime BETWEEN CONCAT(CURDATE(),' 00:00:00') AND "
      "CONCAT(CURDATE(),' 23:59:59') GROUP BY ScannerID ORDER BY ScannerID";
  const std::vector<int> uids = IntColumn("SELECT ScannerID" + today);
  const std::vector<std::string> n = Column("SELECT COUNT(*)" + today);
  ASSERT_GE(uids.size(), 4u);  // the demo's admin, zhangmin, liqiang (a cancelled order) and wangfang
  // Equal sizes together with the lookups below prove that the report has no row the orders do not
  // account for.
  ASSERT_EQ(counts.size(), uids.size());
  for (std::size_t i = 0; i < uids.size(); ++i) {
    // The lookup inserts an empty text for a missing scanner, so an absent row fails the
    // comparison instead of throwing.
    EXPECT_EQ(qv::WideToUtf8(counts[{uids[i], L""}]), n[i]) << uids[i];
    EXPECT_EQ(DetailIds(summary, uids[i], L"").size(), static_cast<std::size_t>(std::stoi(n[i]))) << uids[i];
  }
  // The demo's order scanned two days ago at 20:00 is inside the period, zhangmin's
  // order of three days ago is not; every day's row opens what it counted.
  const std::wstring first = GetDateText(-2);
  // Collects each row as id@day, so that a failure of the next check shows what the report did
  // contain.
  std::string seen;
  for (const auto& [key, count] : days) seen += std::to_string(key.first) + "@" + qv::WideToUtf8(key.second) + " ";
  ASSERT_TRUE(days.count({2, first})) << "no row of zhangmin on the first day: " << seen;
  // The text of the date cell goes back in as the row's day, just as the map's key holds it.
  for (const auto& [key, count] : days)
    EXPECT_EQ(std::to_wstring(DetailIds(perDay, key.first, key.second).size()), count)
        << key.first << " " << qv::WideToUtf8(key.second);
  EXPECT_FALSE(days.count({1, GetDateText(-3)}));
}

TEST_F(PerformanceOnServer, AnOrderPrintedByTwoUsersCountsOnceInEachOfTheirColumns) {
  std::map<std::pair<int, std::wstring>, std::wstring> post, send;
  sta_perf::Scope scope;
  Run("PrinterPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_printer_performance");
    EXPECT_TRUE(Cells(list, L"PostCount").empty());
    Click(w, L"#btn_filter");
    post = Cells(list, L"PostCount");
    send = Cells(list, L"SendCount");
    // This report has a window class of its own, so the cast differs from that of the other
    // members.
    scope = static_cast<CPrinterPerformanceWindow*>(w)->LastScope();
  });
  // Builds the condition for one pair of columns: orders printed today by a known user.
  auto today = [](const char* user, const char* time) {
    return std::string(" FROM g_trade_tradelist WHERE ") + user + ">0 AND " + time +
           " BETWEEN CONCAT(CURDATE(),' 00:00:00') AND CONCAT(CURDATE(),' 23:59:59')";
  };
  // 35610: its waybill by admin, its delivery note by zhangmin.
  ASSERT_TRUE(post.count({1, L""}) && send.count({2, L""}));
  for (const bool waybills : {true, false}) {
    const char* user = waybills ? "PrinterID" : "PrintSendID";
    const char* time = waybills ? "PrinterTime" : "PrintSendTime";
    const auto& cells = waybills ? post : send;
    std::set<int> users;
    for (int u : IntColumn(std::string("SELECT DISTINCT ") + user + today(user, time))) users.insert(u);
    for (const auto& [key, count] : cells) {
      // A COUNT without GROUP BY gives one row even when nothing matches, so a user who appears
      // only in the other column yields "0" here and at(0) holds.
      const std::string n =
          Column("SELECT COUNT(*)" + today(user, time) + " AND " + user + "=" + std::to_string(key.first)).at(0);
      EXPECT_EQ(qv::WideToUtf8(count), n) << user << " " << key.first;
      const std::vector<int> ids =
          DetailIdsOf("sta_performance__printer_trade", sta_perf::PrinterDrillFilter(scope, key.first, waybills));
      EXPECT_EQ(std::to_string(ids.size()), n) << user << " " << key.first;
      if ((waybills && key.first == 1) || (!waybills && key.first == 2)) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), 35610), ids.end()) << user;
      }
      // A count above zero must belong to a user who has such a print today. A user listed just
      // for the other kind of print shows 0 and is passed over.
      if (std::stoi(n) > 0) {
        EXPECT_TRUE(users.count(key.first)) << user << " " << key.first;
      }
    }
  }
  // Users with neither print are not listed.
  for (const auto& [key, count] : post) EXPECT_TRUE(count != L"0" || send.at(key) != L"0") << key.first;
}

TEST_F(PerformanceOnServer, EachReportsRowOpensExactlyTheOrdersItCounted) {
  struct Case {
    const Member* m;
    // Sets the page's controls and starts the query. It runs inside the open window, before cells
    // and scope are read.
    std::function<void(htmlayout::CCoolWindow*)> query;
    const wchar_t* dateField;  // per day, else nullptr
  } cases[] = {
      // Salesmen over three days, one order type without returns, then 全部.
      {&sta_perf::Salesman(),
       [](htmlayout::CCoolWindow* w) {
         SetCtrlText(w, "#date_begin", GetDateText(-2));
         SetCtrlInt(w, "#sel_tradetype", 1);
         SetCtrlBool(w, "#chk_binclude_sellback", true);
         Click(w, L"#btn_filter");
       },
       nullptr},
      {&sta_perf::Salesman(), [](htmlayout::CCoolWindow* w) { Click(w, L"#btn_show_all"); }, nullptr},
      {&sta_perf::Salesman(),
       [](htmlayout::CCoolWindow* w) {
         SetCtrlText(w, "#date_begin", GetDateText(-2));
         SetCtrlBool(w, "#chk_orderby_date", true);
         Click(w, L"#btn_filter");
       },
       L"TradeDate"},
      // Packers after 全部 per day of sending: up to the end of today only.
      {&sta_perf::Packager(),
       [](htmlayout::CCoolWindow* w) {
         SetCtrlBool(w, "#chk_orderby_date", true);
         Click(w, L"#btn_show_all");
       },
       L"TradeSndDate"},
      {&sta_perf::Sender(), [](htmlayout::CCoolWindow* w) { Click(w, L"#btn_filter"); }, nullptr},
      // Pickers of today's orders holding goods of 服装 or one of its sub-classes.
      {&sta_perf::Picker(),
       [](htmlayout::CCoolWindow* w) {
         SetCtrlInt(w, "#type_time", 1);
         // Choosing the class takes in its sub-classes, so class 1 becomes the ids 1, 5, 6 and 7
         // that the comparison SQL further down lists.
         SetCtrlInt(w, "#sel_class", 1);
         Click(w, L"#btn_filter");
       },
       nullptr},
  };
  for (const Case& c : cases) {
    // Adds the member's name to failures in this round, as the checks below print only the
    // operator and the day.
    SCOPED_TRACE(c.m->name);
    std::map<std::pair<int, std::wstring>, std::wstring> counts;
    sta_perf::Scope scope;
    // The member's name is also the name its window is opened by.
    Run(c.m->name, nullptr, [&](htmlayout::CCoolWindow* w) {
      c.query(w);
      const element list = Find(w, qv::Utf8ToWide(c.m->list).c_str());
      counts = Cells(list, L"TradeCount", c.dateField);
      scope = static_cast<CPerformanceWindow*>(w)->LastScope();
      // 筛选 adds the page's "合计:" row, 全部 none.
      if (c.m->salesman) {
        // The totals row carries the class "fixed". Cells selects rows by rec_id, so the totals
        // are looked for separately here.
        const auto sums = list.select_all(L"tr.fixed");
        EXPECT_EQ(sums.size(), scope.begin.empty() ? 0u : 1u);
        if (!sums.empty()) {
          EXPECT_EQ(sums[0].child(0).text(), L"合计:");
        }
      }
    });
    // Without this an empty report would pass, since the loop below would have nothing to compare.
    ASSERT_FALSE(counts.empty());
    // Through the detail window's own count: a row may count more than its first page.
    for (const auto& [key, count] : counts) {
      DetailIds(scope, key.first, key.second, *c.m);
      EXPECT_EQ(lastTotal_, count) << key.first << " " << qv::WideToUtf8(key.second);
    }
    // Of the three salesman cases only the one that shows everything has an empty begin.
    if (c.m == &sta_perf::Salesman() && scope.begin.empty()) {
      // Cancelled orders never count: 36206 is zhangmin's, cancelled.
      const std::vector<int> ids = DetailIds(scope, 2, L"", *c.m);
      EXPECT_EQ(std::find(ids.begin(), ids.end(), 36206), ids.end());
      EXPECT_NE(std::find(ids.begin(), ids.end(), 36205), ids.end()) << "after 全部 returns count";
    }
    if (c.m == &sta_perf::Picker()) {
      // Counts distinct orders, because an order with two goods lines of the chosen classes is
      // joined twice but must count once.
      const std::string n = Column(
          "SELECT COUNT(DISTINCT tt.TradeID) FROM g_trade_tradelist tt JOIN g_trade_goodslist tg ON "
          "tg.TradeID=tt.TradeID JOIN g_goods_goodslist gg ON gg.GoodsID=tg.GoodsID WHERE tt.PickerID=3 AND "
          "gg.ClassID IN (1,5,6,7) AND tt.PickTime BETWEEN CONCAT(CURDATE(),' 00:00:00') AND "
          "CONCAT(CURDATE(),' 23:59:59')")
                                .at(0);
      EXPECT_EQ(qv::WideToUtf8(counts[{3, L""}]), n);
    }
  }
}

TEST_F(PerformanceOnServer, TheSampleImportThroughTheDialogRegistersPickersAndListsTheRefusedRows) {
  ServeWorkerSessions();
  StandInWindows standIns;
  std::vector<std::wstring> errorRows;
  standIns.Register("ErrorListWindow", 1, [&](const StandInRun&, void* p) {
    for (const std::wstring& r : static_cast<const CErrorList*>(p)->Rows) errorRows.push_back(r);
  });
  ListImport::ImportChoices c;
  c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(QV_SOURCE_DIR "/server/demo-imports/performance.csv");
    *sheet = 0;
    return true;
  };
  // Maps the columns from the file's headings, the way the dialog would start out, and accepts
  // that at once.
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return true;
  };
  // The choices apply beyond this test, so they are cleared after the run; otherwise a later
  // import would read this sample file too.
  ListImport::SetImportChoices(c);
  // Announced before the run, because the box comes up while the click on the save button is being
  // handled.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导入完成");
  Run("ImportPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L".btn_save");
    // The error list opened over the dialog; the dialog stays for another import.
    EXPECT_TRUE(win::IsWindow(w->hwnd()));
    for (const StandInRun& r : standIns.Runs())
      if (r.hwnd && win::IsWindow(r.hwnd)) win::DestroyWindow(r.hwnd);
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ListImport::SetImportChoices({});
  // Read before the reset below, which would wipe what the import wrote. The comparison itself
  // waits until the orders are restored.
  const std::vector<std::string> pickers =
      Column("SELECT CONCAT(TradeID, ':', PickerID, ':', PickerName) FROM g_trade_tradelist WHERE TradeID IN "
             "(36209, 36210, 36211) ORDER BY TradeID");
  // Put the demo back before anything can fail.
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET PickerID=0, PickerName='' WHERE TradeID IN (36209, 36210)");
  EXPECT_EQ(pickers, (std::vector<std::string>{"36209:3:liqiang", "36210:2:zhangmin", "36211:2:zhangmin"}));
  std::wstring all;
  // Ends each row with a line break, so the searches below also prove that nothing follows the
  // expected reason in its row.
  for (const std::wstring& r : errorRows) all += r + L"\n";
  for (const wchar_t* line : {L"***0003***录入信息为空，无法匹配到对应信息", L"QVIMP003***0003***已登记操作员",
                              L"QVNONE99***0002***订单不存在", L"QVIMP004***9999***用户不存在",
                              L"QVIMP001***0001***已登记操作员"})
    EXPECT_NE(all.find(std::wstring(line) + L"\n"), std::wstring::npos) << qv::WideToUtf8(line) << "\n"
                                                                          << qv::WideToUtf8(all);
  // Together with the five searches this rules out a refused row that was not expected.
  EXPECT_EQ(errorRows.size(), 5u) << qv::WideToUtf8(all);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_matchper").at(0), "0") << "the shared table stays empty";
}

// Both sessions use the same table name at the same time, and the import procedure must see only
// the rows of the session that calls it.
TEST_F(PerformanceOnServer, TwoImportsOnTwoSessionsAtOnceKeepTheirRowsApart) {
  soci::session other;
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  {
    // Each object gives its session a table of its own under the shared name for the length of
    // this block. The block ends before the second session closes and before the shared table is
    // counted.
    ListImport::SessionImportTable mine(s_, "g_temp_import_matchper");
    ListImport::SessionImportTable theirs(other, "g_temp_import_matchper");
    const std::string insert = "INSERT INTO g_temp_import_matchper(TradeUseID,UserNO) VALUES (:n,:u)";
    ExecuteWithValues(s_, insert, {db::SqlValue("QVNONE-MINE"), db::SqlValue("0001")});
    ExecuteWithValues(other, insert, {db::SqlValue("QVNONE-THEIRS"), db::SqlValue("0002")});
    ExecuteWithValues(other, insert, {db::SqlValue("QVNONE-THEIRS2"), db::SqlValue("0002")});
    // Runs the import procedure on one session and returns each refused row as order number and
    // reason, from the first and third columns. The comma expression stores the row and then
    // returns true.
    auto refused = [](soci::session& s) {
      std::vector<std::string> out;
      ForEachRow(
          "call SP_IMPORT_BATCH_PERFORMANCE(:ImportTypeNO,:ImportType,:Cover)", s,
          [&](const soci::row& r) { return out.push_back(db::CellText(r, 0) + "/" + db::CellText(r, 2)), true; },
          {db::SqlValue(0), db::SqlValue(0), db::SqlValue(0)});
      return out;
    };
    // The second session goes first while the first one's row is still waiting, so a shared table
    // would show that row here.
    EXPECT_EQ(refused(other), (std::vector<std::string>{"QVNONE-THEIRS/订单不存在", "QVNONE-THEIRS2/订单不存在"}));
    EXPECT_EQ(refused(s_), (std::vector<std::string>{"QVNONE-MINE/订单不存在"}));
  }
  // Counted after both tables are gone, so the name refers to the shared table again, where no row
  // may have ended up.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_matchper").at(0), "0");
  other.close();
}

TEST_F(PerformanceOnServer, TheSkuPickerRefusesAnEmptyOrInvalidChoiceAndShowsTheChosenSku) {
  StandInWindows standIns;
  std::vector<int> next;
  standIns.Register("GoodsSpecMultipleSelectWindow", 1, [&](const StandInRun&, void* p) {
    *static_cast<SpecPickParams*>(p)->SpecVector = next;
  });
  std::map<std::pair<int, std::wstring>, std::wstring> counts;
  sta_perf::Scope scope;
  Run("SalesManPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element field = Find(w, L"#edt_goodsname");
    // Plays one visit to the SKU picker and returns what the page shows afterwards, the name and
    // the SKU id. Result 1 accepts the choice and 2 cancels it.
    auto pick = [&](std::vector<int> ids, int result) {
      next = std::move(ids);
      standIns.SetResult("GoodsSpecMultipleSelectWindow", result);
      Click(w, L"#btn_select_goods");
      return std::make_pair(GetCtrlText(w, "#edt_goodsname"), field.get_attribute_int(L"specid", -1));
    };
    // An accepted but empty choice brings up a message and leaves the page at all goods with the
    // id -1. The id 0 below is refused in the same way with a message of its own.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要包含的单品!");
    EXPECT_EQ(pick({}, 1), std::make_pair(std::wstring(L"全部货品"), -1));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的单品!");
    EXPECT_EQ(pick({0}, 1), std::make_pair(std::wstring(L"全部货品"), -1));
    // The name contains a quote and a single backslash, so it also shows that such characters
    // reach the page unchanged.
    const std::wstring name = L"加绒'裤\\冬款加大";  // the demo's goods 33, SKU 76
    EXPECT_EQ(pick({76}, 1), std::make_pair(name, 76));
    // Cancelled: the chosen SKU stays.
    EXPECT_EQ(pick({72}, 2), std::make_pair(name, 76));
    SetCtrlText(w, "#date_begin", GetDateText(-2));
    Click(w, L"#btn_filter");
    counts = Cells(Find(w, L"#tab_salesman_performance"), L"TradeCount");
    // Taken before the reset, so the drill-downs below still carry the SKU although the page no
    // longer shows it.
    scope = static_cast<CPerformanceWindow*>(w)->LastScope();
    Click(w, L"#btn_reset");
    // The default is 0 here, so the check passes only if the reset really wrote -1 and not if the
    // attribute is missing.
    EXPECT_EQ(field.get_attribute_int(L"specid", 0), -1);
    EXPECT_EQ(GetCtrlText(w, "#edt_goodsname"), L"全部货品");
  });
  // Orders 36203 and 36208 of liqiang hold SKU 76, as 36207 without a salesman does.
  EXPECT_NE(counts[std::make_pair(3, std::wstring())], L"");
  EXPECT_EQ(scope.goods.spec, 76);
  // Works the count out again from the orders: distinct, since the SKU may be on several lines,
  // and with TradeStatus above 0, which leaves cancelled orders out.
  EXPECT_EQ(qv::WideToUtf8(counts[std::make_pair(3, std::wstring())]),
            Column("SELECT COUNT(DISTINCT tt.TradeID) FROM g_trade_tradelist tt JOIN g_trade_goodslist tg ON "
                   "tg.TradeID=tt.TradeID WHERE tg.SpecID=76 AND tt.SalesManID=3 AND tt.TradeStatus>0 AND "
                   "tt.TradeTime BETWEEN CONCAT(CURDATE() - INTERVAL 2 DAY,' 00:00:00') AND "
                   "CONCAT(CURDATE(),' 23:59:59')")
                .at(0));
  for (const auto& [key, count] : counts) {
    DetailIds(scope, key.first, L"", sta_perf::Salesman());
    EXPECT_EQ(lastTotal_, count) << key.first;
  }
  EXPECT_STREQ(sta_perf::DrillCaption(sta_perf::Salesman(), scope), L"业务员绩效详细-包含筛选货品的订单");
}

// Opens the reports as a user without the rights to the money columns and looks for any text in
// those cells. Session and user are swapped for the run and put back before the checks, so a
// failed check does not leave the other user behind.
TEST_F(PerformanceOnServer, WithoutTheirRightsTheSalesmansMoneyColumnsNeverLeaveTheServer) {
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  clerk.uppercase_column_names(true);
  // From here on the windows on this thread query through the clerk's session. The pointer is to a
  // local variable, so it must be replaced before this test ends.
  SetThreadDbSession(&clerk);
  CurrentUserRecord user;
  user.UID = 2;
  user.UserName = L"zhangmin";
  user.GroupIds = L"1";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(user);
  const wchar_t* const guarded[] = {L"GoodsAllTotal", L"TradeProfit", L"TradeTotal", L"TradeDrawbackTotal",
                                    L"TradeTotalAct", L"PostTotal",     L"TradeAvg"};
  std::vector<std::wstring> shown;
  std::size_t rows = 0, hidden = 0;
  std::wstring goods;
  Run("SalesManPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_show_all");
    const element list = Find(w, L"#tab_salesman_performance");
    rows = list.select_all(L"tr[rec_id]").size();
    for (const wchar_t* c : guarded) {
      // The page marks a hidden column with an attribute on the body, one for each guarded name.
      // Counted for the seven names, this gives the 7 expected at the end.
      hidden += Find(w, L"body").has_attribute((std::wstring(L"sta_sensitive_info_") + c).c_str()) ? 1 : 0;
      // Keeps the column's name with any text found, so a failure tells which value came through.
      for (const element& td : list.select_all((std::wstring(L"tr[rec_id] > td[field=") + c + L"]").c_str()))
        if (!td.text().empty()) shown.push_back(std::wstring(c) + L"=" + td.text());
    }
  });
  Run("SenderPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_show_all");
    if (const element td = Find(w, L"#tab_sender_performance tr[rec_id] > td[field=AllGoodsTotal]"))
      goods = td.text();
  });
  // The main session goes back in before the clerk's is closed, so the thread never points at a
  // closed one.
  SetThreadDbSession(&s_);
  clerk.close();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(admin);
  // An empty list would have no money to show either, so rows must exist for the next check to
  // mean something.
  EXPECT_GT(rows, 0u);
  // front() would be invalid on an empty list, but the message after a passed check is not
  // evaluated.
  EXPECT_TRUE(shown.empty()) << qv::WideToUtf8(shown.front());
  EXPECT_EQ(goods, L"");
  EXPECT_EQ(hidden, 7u) << "the page hides the columns too";
}

}  // namespace
}  // namespace qvtest
