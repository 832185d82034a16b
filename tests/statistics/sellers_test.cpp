// Best and slow sellers: the input checks and messages, the $WHERE$ code with bound
// dates and integer thresholds, and the ranking on the server with its ties.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "report_fixture.h"
#include "platform/base/textconv.h"
#include "sta_test_helpers.h"
#include "statistics/common/sellers.h"

namespace qvtest {
namespace {

using htmlayout::dom::element;
using SellersInput = sta_sellers::Input;

// Fills only the sales threshold and the two dates; the other fields keep the defaults of Input,
// so a test of the slow report sets slow and stocks on the result itself.
SellersInput Best(const wchar_t* sales, const wchar_t* b, const wchar_t* e) {
  SellersInput in;
  in.sales = sales;
  in.begin = b;
  in.end = e;
  return in;
}

// Several inputs carry two faults at once, so the message that comes back pins which check runs
// first. An empty range and a half-filled one get different messages, and a begin that is no date
// counts as half-filled.
TEST(SellersWhere, ChecksAndMessagesComeInTheirOrder) {
  SellersInput slow = Best(L"5", L"2026-01-01", L"2026-01-31");
  slow.slow = true;
  slow.stocks = L"-1";
  // Copied after stocks became -1, so both thresholds are bad here; the expected sales message
  // shows that sales is checked before stock.
  SellersInput slowSales = slow;
  slowSales.sales = L"x";
  // A valid stock threshold lets the checks reach the dates, where only the end is missing.
  SellersInput slowOne = slow;
  slowOne.stocks = L"50";
  slowOne.end = L"";
  // the field that takes the focus after the message: the refused threshold
  struct Case {
    SellersInput in;
    const wchar_t* message;
    const char* field;
  } cases[] = {
      {Best(L"5.5x", L"2026-01-01", L"2026-01-31"), L"销量输入不正确！", "#edit_sales"},
      {Best(L"-3", L"2026-01-31", L"2026-01-01"), L"开始时间大于结束时间！", nullptr},
      {Best(L"5", L"", L""), L"请选择要筛选的时间段!", nullptr},
      {Best(L"5", L"2026-01-01' OR '1", L"2026-01-31"), L"请完整选择开始时间和结束时间!", nullptr},
      {slowSales, L"销量低于,输入不正确！", "#edit_sales"},
      {slow, L"库存高于,输入不正确！", "#edit_stocks"},
      {slowOne, L"请完整选择开始时间和结束时间!", nullptr},
  };
  for (const Case& c : cases) {
    const auto r = sta_sellers::Build(c.in);
    // ASSERT, not EXPECT: std::get on the other alternative would throw, and the message streamed
    // here names the case that failed.
    ASSERT_TRUE(std::holds_alternative<sta_sellers::Refusal>(r)) << qv::WideToUtf8(c.message);
    const auto& refusal = std::get<sta_sellers::Refusal>(r);
    EXPECT_EQ(refusal.text, c.message);
    // A std::string must not be built from a null pointer, so a null field is compared as an empty
    // text on both sides.
    EXPECT_EQ(std::string(refusal.field ? refusal.field : ""), std::string(c.field ? c.field : ""))
        << qv::WideToUtf8(c.message);
  }
}

TEST(SellersWhere, DatesAreBoundAndThresholdsAndIdsAreIntegers) {
  // A fraction is accepted but cut: 5.5 reaches the HAVING below as 5, whereas 5.5x in the test
  // above is refused.
  SellersInput in = Best(L"5.5", L"2026-01-01", L"2026-01-31");
  in.slow = true;
  in.stocks = L"50";
  in.warehouses = {1, 2};
  in.lastStockIn = L"2025-12-01";
  in.blocked = 1;
  const auto q = std::get<sta_sellers::Query>(sta_sellers::Build(in));
  const std::string& t = q.where.text();
  // No quote and no year in the text means that no date was written into the statement; the dates
  // travel as bound values such as :sl_last_in.
  EXPECT_EQ(t.find('\''), std::string::npos);
  EXPECT_EQ(t.find("2026"), std::string::npos);
  // The warehouse ids must appear twice, once for the sales rows (sds) and once for the stock rows
  // (ss). Both thresholds include their own value.
  for (const char* part : {"sds.WarehouseID IN (1,2)", "ss.WarehouseID IN (1,2)", "ss.LastStockINTime<=:sl_last_in",
                           "AND (g.bBlockUp=1 OR gs.bBlockUp=1)", "HAVING Sales<=5 AND Stock>=50",
                           "ORDER BY Sales DESC,SpecID ASC"})
    EXPECT_NE(t.find(part), std::string::npos) << part;
  // The end is moved to the last second of its day, so that whole day belongs to the range.
  EXPECT_EQ(q.end, "2026-01-31 23:59:59");
  // An empty sales text becomes threshold 0, and equal begin and end dates are accepted as one
  // day. Without slow the comparison turns to >= and ties go by falling SpecID; the two blanks
  // before ORDER BY are part of the text looked for.
  const auto best = std::get<sta_sellers::Query>(sta_sellers::Build(Best(L"", L"2026-01-01", L"2026-01-01")));
  EXPECT_NE(best.where.text().find("HAVING Sales>=0 AND SpecID IS NOT NULL  ORDER BY Sales DESC,SpecID DESC"),
            std::string::npos);
}

// Adds its own sales rows in May 2019 and removes whatever the table holds for that month, before
// and after each test.
class SellersOnServer : public ReportOnServer {
 protected:
  void SetUp() override {
    ReportOnServer::SetUp();
    // Rows left by a run that stopped before TearDown would add to the sums, so the month is
    // emptied before the insert too.
    Clean();
    // SKU 2 sells 30 on two days, 60 in all; SKUs 1 and 4 tie at 5, but in different warehouses;
    // SKU 3 sells 4 and must stay under the threshold.
    s_ << "INSERT INTO g_sta_specdaysell (SpecID, WarehouseID, Stadate, SellCount, MoneyTotal) VALUES "
          "(1, 1, '2019-05-01', 5, 50), (2, 1, '2019-05-01', 30, 300), (2, 1, '2019-05-20', 30, 300), "
          "(3, 1, '2019-05-01', 4, 40), (4, 2, '2019-05-01', 5, 50)";
  }
  void TearDown() override {
    Clean();
    ReportOnServer::TearDown();
  }
  void Clean() { s_ << "DELETE FROM g_sta_specdaysell WHERE Stadate LIKE '2019-05-%'"; }
  // Pairs each row's SKU with the text of its cell at index 8, the average per day, in list order.
  // The index is a position, so a column added before it shifts what is read.
  static std::vector<std::pair<std::wstring, std::wstring>> Ranked(const element& list) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (const element& row : list.select_all(L"tr[rec_id]"))
      out.push_back({row.get_attribute(L"rec_id", L""), row.child(8).text()});
    return out;
  }
};

TEST_F(SellersOnServer, TheThresholdIsIncludedTiesGoByIdAndTheAverageCountsEveryDay) {
  // The sales threshold is not set here, so the window's own applies; the expected rows need it to
  // let 5 through and keep 4 out.
  Run("MarketableAnalysisWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#date_search_begin", L"2019-05-01");
    SetCtrlText(w, "#date_search_end", L"2019-05-30");
    ASSERT_TRUE(htmlayout::input::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    // 60 over 30 days is 2 a day; SKUs 4 and 1 sold exactly 5.
    using R = std::vector<std::pair<std::wstring, std::wstring>>;
    // 5 over 30 days shows as 0, so the rank comes from the total sold and not from the average
    // shown. SKU 4 stands before 1 because the tie goes by falling id.
    EXPECT_EQ(Ranked(Find(w, L"#spec_list")), (R{{L"2", L"2"}, {L"4", L"0"}, {L"1", L"0"}}));
    SetCtrlText(w, "#date_search_end", L"2019-05-01");
    // With one day left the averages are 30/1 and 5/1, and warehouse 1 drops SKU 4, which sold
    // only in warehouse 2.
    TickOptions(Find(w, L"#sel_warehouselist"), {1});
    ASSERT_TRUE(htmlayout::input::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    EXPECT_EQ(Ranked(Find(w, L"#spec_list")), (R{{L"2", L"30"}, {L"1", L"5"}}));
  });
}

// The demo's own goods: SKU 36101 sold 5 with 60 in stock, 36102 (a blocked goods) 2,
// 36103 (a blocked SKU) none, 36104 one with 80 stocked in long ago and 20 never.
TEST_F(SellersOnServer, SlowSellersKeepStockRowsStockedInBeforeTheDayAndTheChosenBlockedState) {
  // The value -1 leaves the blocked state open, so the last case mixes blocked and active goods.
  // There 36104 falls from 100 to 80, as the 20 never stocked in do not count.
  const struct {
    const char* what;
    int blocked;
    std::wstring lastIn;
    std::vector<std::wstring> shown;  // SKU:销量:当前库存, in the list's order
  } cases[] = {
      {"active only", 0, L"", {L"36101:5:60", L"36104:1:100"}},
      {"blocked goods or SKU", 1, L"", {L"36102:2:55", L"36103:0:70"}},
      {"stocked in before the day", -1, GetDateText(-90), {L"36102:2:55", L"36104:1:80", L"36103:0:70"}},
  };
  Run("UnmarketableAnalysisWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The cases share one window, so each sets every control again; an empty lastIn clears the day
    // of the case before.
    for (const auto& c : cases) {
      SetCtrlText(w, "#date_search_begin", GetMonthStartText());
      SetCtrlText(w, "#date_search_end", GetTodayText());
      SetCtrlText(w, "#date_laststockintime", c.lastIn);
      EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#date_bblockup"), json::value(c.blocked)));
      EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_customer_filter")));
      qvview::Pump();
      std::vector<std::wstring> ids;
      for (const element& row : Find(w, L"#spec_list").select_all(L"tr[rec_id]")) {
        const std::wstring id = row.get_attribute(L"rec_id", L"");
        // Keeps the five-digit ids that start with 361, so other goods in the list cannot disturb
        // the comparison.
        if (id.rfind(L"361", 0) == 0 && id.size() == 5)
          ids.push_back(id + L":" + row.child(6).text() + L":" + row.child(9).text());
      }
      EXPECT_EQ(ids, c.shown) << c.what;
    }
  });
}

TEST_F(SellersOnServer, ARowOpensTheOrderLinesOfItsSkuOrItsSalesList) {
  CaptureDrills();
  std::vector<std::vector<std::wstring>> salesLists;
  // The window hands its parameters over as an untyped pointer, so this cast must match what the
  // caller passes: a vector of wide strings. The vector is copied, as the pointer need not outlive
  // the call.
  standIns_.Register("SalesDetailWindow", 1, [&](const StandInRun&, void* p) {
    salesLists.push_back(*static_cast<const std::vector<std::wstring>*>(p));
  });
  const auto rowOf = [](htmlayout::CCoolWindow* w, const wchar_t* spec) {
    return Find(w, L"#spec_list").find_first(std::wstring(L"tr[rec_id='") + spec + L"']");
  };
  Run("MarketableAnalysisWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#date_search_begin", GetTodayText());
    ASSERT_TRUE(htmlayout::input::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    const element row = rowOf(w, L"36100");
    ASSERT_TRUE(row);
    EXPECT_TRUE(htmlayout::input::DoubleClick(row));
    qvview::Pump();
  });
  // The size is asserted first because the lines below index the first entry.
  ASSERT_EQ(drills_.size(), 1u);
  EXPECT_EQ(drills_[0].key, "marketable__details_all");
  EXPECT_EQ(drills_[0].title, L"畅销分析-详细");
  // Today's shipped lines of SKU 36100 in status 5 or later: orders 36104 and 36105.
  EXPECT_EQ(Within(Listed("marketable__details_all", drills_[0].filter), 36100, 36199),
            (std::vector<int>{36104, 36105}));

  Run("UnmarketableAnalysisWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#date_search_begin", GetMonthStartText());
    SetCtrlText(w, "#date_search_end", GetTodayText());
    ASSERT_TRUE(htmlayout::input::Click(Find(w, L"#btn_customer_filter")));
    qvview::Pump();
    const element row = rowOf(w, L"36101");
    ASSERT_TRUE(row);
    EXPECT_TRUE(htmlayout::input::DoubleClick(row));
    qvview::Pump();
  });
  ASSERT_EQ(salesLists.size(), 1u);
  // The slow report passes the SKU and the searched range, widened to whole days, where the best
  // sellers open an order list by key and filter.
  EXPECT_EQ(salesLists[0],
            (std::vector<std::wstring>{L"36101", GetMonthStartText() + L" 00:00:00", GetTodayText() + L" 23:59:59"}));
}

}  // namespace
}  // namespace qvtest
