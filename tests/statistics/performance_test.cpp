// The staff performance reports: every member's filter binds its dates and ids as
// values, the filter bar's refusals stop the query, and a drill-down lists exactly the
// orders its row counted, whatever the filter bar shows by the time of the double click.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"
#include "statistics/common/performance.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;
using sta_perf::FilterInput;
using sta_perf::Member;
using sta_perf::Query;

const Member* const kMembers[] = {&sta_perf::Scanner(), &sta_perf::Charge(), &sta_perf::Checker(),
                                  &sta_perf::Watcher()};

FilterInput Input(const wchar_t* d1, const wchar_t* d2, const wchar_t* t1 = L"00:00:00",
                  const wchar_t* t2 = L"23:59:59") {
  FilterInput i;
  i.dateBegin = d1;
  i.dateEnd = d2;
  i.timeBegin = t1;
  i.timeEnd = t2;
  i.kind = 1;
  return i;
}

std::string ValueText(const db::SqlFilter& f, const char* name) {
  for (const auto& [k, v] : f.values())
    if (k == name) return v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64());
  return "<none>";
}

bool IsIntValue(const db::SqlFilter& f, const char* name) {
  for (const auto& [k, v] : f.values())
    if (k == name) return v.kind() == db::SqlValue::Int;
  return false;
}

TEST(PerformanceMembers, EveryFilterBindsItsPeriodAndNamesOnlyCodeAndIds) {
  for (const Member* m : kMembers) {
    for (const sta_perf::TimeKind& k : m->kinds) {
      for (bool perDay : {false, true}) {
        FilterInput i = Input(L"2026-03-01", L"2026-03-03", L"08:30:00", L"18:00:00");
        i.kind = k.value;
        i.perDay = perDay;
        i.shops = {2, 5};
        i.warehouses = {7};
        const auto r = sta_perf::FilterQuery(*m, i);
        ASSERT_TRUE(std::holds_alternative<Query>(r)) << m->name;
        const Query& q = std::get<Query>(r);
        const std::string& t = q.filter.text();
        EXPECT_EQ(q.key, perDay ? k.perDayKey : m->summaryKey) << m->name;
        EXPECT_EQ(t.find("2026"), std::string::npos) << t;
        EXPECT_NE(t.find(std::string("tt.") + k.column + " BETWEEN"), std::string::npos) << t;
        EXPECT_NE(t.find("tt.ShopID in (2,5)"), std::string::npos) << t;
        EXPECT_EQ(t.find("WarehouseID") != std::string::npos, m->warehouses) << m->name << " " << t;
        EXPECT_EQ(ValueText(q.filter, "perf_begin"), "2026-03-01 08:30:00");
        EXPECT_EQ(ValueText(q.filter, "perf_end"), "2026-03-03 18:00:00");
      }
    }
    // A kind the member does not offer bounds nothing and has no per-day statement.
    FilterInput i = Input(L"2026-03-01", L"2026-03-03");
    i.kind = 9;
    const Query q = std::get<Query>(sta_perf::FilterQuery(*m, i));
    EXPECT_EQ(q.filter.text().find("BETWEEN"), std::string::npos);
    i.perDay = true;
    EXPECT_EQ(std::get<Query>(sta_perf::FilterQuery(*m, i)).key, "");
  }
  FilterInput i = Input(L"2026-03-01", L"2026-03-01");
  i.autoCheck = 1;
  const Query q = std::get<Query>(sta_perf::FilterQuery(sta_perf::Checker(), i));
  EXPECT_NE(q.filter.text().find("tt.bAutoCheck"), std::string::npos);
  EXPECT_EQ(std::get<Query>(sta_perf::FilterQuery(sta_perf::Scanner(), i)).filter.text().find("bAutoCheck"),
            std::string::npos);
}

TEST(PerformanceMembers, TheFilterBarRefusesMissingReversedAndMalformedPeriods) {
  struct Case {
    const Member* m;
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
  };
  for (const Case& c : cases) {
    const auto r = sta_perf::FilterQuery(*c.m, c.in);
    if (c.message) {
      ASSERT_TRUE(std::holds_alternative<std::wstring>(r)) << qv::WideToUtf8(c.in.dateBegin);
      EXPECT_EQ(std::get<std::wstring>(r), c.message) << qv::WideToUtf8(c.in.dateBegin);
    } else {
      EXPECT_TRUE(std::holds_alternative<Query>(r)) << qv::WideToUtf8(c.in.dateBegin);
    }
  }
}

TEST(PerformanceDrillDown, ARowListsExactlyThePeriodItCounted) {
  const Member& m = sta_perf::Scanner();
  FilterInput i = Input(L"2026-03-01", L"2026-03-03", L"08:30:00", L"18:00:00");
  i.kind = 1;
  i.shops = {2};
  i.warehouses = {3};
  const sta_perf::Scope period = std::get<Query>(sta_perf::FilterQuery(m, i)).scope;
  i.perDay = true;
  const sta_perf::Scope days = std::get<Query>(sta_perf::FilterQuery(m, i)).scope;
  const sta_perf::Scope all = sta_perf::ShowAllQuery(m, false, 1).scope;
  const sta_perf::Scope allDays = sta_perf::ShowAllQuery(m, true, 2).scope;
  struct Case {
    const char* what;
    const sta_perf::Scope* scope;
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
    const db::SqlFilter f = sta_perf::DrillFilter(m, *c.scope, 17, c.rowDate);
    const std::string& t = f.text();
    EXPECT_EQ(t.find("17"), std::string::npos) << c.what << ": " << t;
    EXPECT_EQ(ValueText(f, "perf_operator"), "17") << c.what;
    EXPECT_TRUE(IsIntValue(f, "perf_operator")) << c.what;
    if (!c.begin) {
      EXPECT_EQ(t.find("BETWEEN"), std::string::npos) << c.what << ": " << t;
      EXPECT_EQ(t.find("ShopID"), std::string::npos) << c.what << ": " << t;
      continue;
    }
    EXPECT_NE(t.find(c.scope == &allDays ? "tt.TradeTime BETWEEN" : "tt.StockoutTime BETWEEN"), std::string::npos)
        << c.what << ": " << t;
    EXPECT_EQ(ValueText(f, "perf_begin"), c.begin) << c.what;
    EXPECT_EQ(ValueText(f, "perf_end"), c.end) << c.what;
    if (c.scope != &allDays) {
      EXPECT_NE(t.find("tt.ShopID in (2)"), std::string::npos) << c.what << ": " << t;
      EXPECT_NE(t.find("tt.WarehouseID in (3)"), std::string::npos) << c.what << ": " << t;
    }
  }
  // A per-day row without a date cell counts nothing rather than everything.
  EXPECT_NE(sta_perf::DrillFilter(m, days, 17, L"").text().find("FALSE"), std::string::npos);
}

class PerformanceOnServer : public PickerOnServer {
 protected:
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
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
  std::vector<int> DetailIds(const sta_perf::Scope& scope, int uid, const std::wstring& day) {
    const db::SqlFilter f = sta_perf::DrillFilter(sta_perf::Scanner(), scope, uid, day);
    json::value map = json::value::make_map();
    map.set_item("sqlname", json::value("sta_performance__scanner_trade"));
    map.set_item("sqlwhere", f.ToValue());
    map.set_item("title", json::value(L"扫描员绩效详细-处理的订单"));
    map.set_item("sel_page_size", json::value(3000));
    std::vector<int> ids;
    Run("MoneyCommonDetailWindow", &map, [&](htmlayout::CCoolWindow* w) { ids = Ids(Find(w, L"#tb_list")); });
    return ids;
  }
};

TEST_F(PerformanceOnServer, TodaysScannersCountWhatTheOrdersSayAndEachRowOpensItsOrders) {
  std::map<std::pair<int, std::wstring>, std::wstring> counts, days;
  sta_perf::Scope summary, perDay;
  Run("ScannerPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_scanner_performance");
    EXPECT_TRUE(Cells(list, L"TradeCount").empty());  // nothing before the first query
    SetCtrlInt(w, "#type_time", 1);
    Click(w, L"#btn_filter");
    counts = Cells(list, L"TradeCount");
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
  const std::string today =
      " FROM g_trade_tradelist WHERE ScannerID>0 AND StockoutTime BETWEEN CONCAT(CURDATE(),' 00:00:00') AND "
      "CONCAT(CURDATE(),' 23:59:59') GROUP BY ScannerID ORDER BY ScannerID";
  const std::vector<int> uids = IntColumn("SELECT ScannerID" + today);
  const std::vector<std::string> n = Column("SELECT COUNT(*)" + today);
  ASSERT_GE(uids.size(), 4u);  // the demo's admin, zhangmin, liqiang (a cancelled order) and wangfang
  ASSERT_EQ(counts.size(), uids.size());
  for (std::size_t i = 0; i < uids.size(); ++i) {
    EXPECT_EQ(qv::WideToUtf8(counts[{uids[i], L""}]), n[i]) << uids[i];
    EXPECT_EQ(DetailIds(summary, uids[i], L"").size(), static_cast<std::size_t>(std::stoi(n[i]))) << uids[i];
  }
  // The demo's order scanned two days ago at 20:00 is inside the period, zhangmin's
  // order of three days ago is not; every day's row opens what it counted.
  const std::wstring first = GetDateText(-2);
  std::string seen;
  for (const auto& [key, count] : days) seen += std::to_string(key.first) + "@" + qv::WideToUtf8(key.second) + " ";
  ASSERT_TRUE(days.count({2, first})) << "no row of zhangmin on the first day: " << seen;
  for (const auto& [key, count] : days)
    EXPECT_EQ(std::to_wstring(DetailIds(perDay, key.first, key.second).size()), count)
        << key.first << " " << qv::WideToUtf8(key.second);
  EXPECT_FALSE(days.count({1, GetDateText(-3)}));
}

}  // namespace
}  // namespace qvtest
