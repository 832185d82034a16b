// The rating list and analysis: the period is checked on whole moments, typed nicks and
// drilled-down groups are bound (a quote finds its buyer), a case needs a ticked rating,
// and the per-day column follows every page of the grouped lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/basic_tools/pickers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "statistics/comment_analysis/comment_analysis_window.h"
#include "statistics/comment_list/comment_list_window.h"
#include "statistics/sta_test_helpers.h"
#include "support/stand_in_windows.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// The table checks which period is refused and with which message; the filter built afterwards
// checks what may appear in the SQL text. Two missing times ask for a period, one missing time or
// a malformed date calls it incomplete.
TEST(CommentListFilter, PeriodsAreWholeMomentsAndTypedTextIsBound) {
  using In = CCommentListWindow::FilterInput;
  struct Case {
    In in;
    const wchar_t* refusal;  // null: accepted
  } cases[] = {
      {{0, L"", -1, {}, L"2026-03-01", L"10:00:00", L"2026-03-02", L"09:00:00"}, nullptr},
      {{0, L"", -1, {}, L"2026-03-05", L"00:00:00", L"2026-03-05", L"23:59:59"}, nullptr},
      {{0, L"", -1, {}, L"2026-03-05", L"09:00:00", L"2026-03-01", L"10:00:00"}, L"开始时间不能大于结束时间!"},
      {{0, L"", -1, {}, L"2026-03-05", L"", L"2026-03-05", L""}, L"请选择要筛选的时间段!"},
      {{0, L"", -1, {}, L"2026-03-05", L"00:00:00", L"2026-03-05", L""}, L"时间段不完全!"},
      {{0, L"", -1, {}, L"2026-03-05' OR '1'='1", L"00:00:00", L"2026-03-05", L"10:00:00"}, L"时间段不完全!"},
  };
  // The first case ends at an earlier clock time than it begins, yet a day later, so date and time
  // must be compared together.
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.in.dateBegin + L" " + c.in.timeBegin + L" " + c.in.dateEnd + L" " + c.in.timeEnd));
    const auto f = CCommentListWindow::BuildFilter(c.in);
    // An accepted period has a null refusal. Mapping null to an empty text on both sides compares
    // messages rather than addresses and never builds a string from null.
    EXPECT_EQ(std::wstring(f.refusal ? f.refusal : L""), std::wstring(c.refusal ? c.refusal : L""));
  }
  const auto f = CCommentListWindow::BuildFilter(
      {2, L"O'Neil x", 3, {2, 1}, L"2026-03-01", L"00:00:00", L"2026-03-10", L"23:59:59"});
  ASSERT_FALSE(f.refusal);
  // The nick brings its own quote, so neither the name, the dates nor any quoted literal may show
  // up in the text.
  for (const char* absent : {"Neil", "2026", "'"}) EXPECT_EQ(f.filter.text().find(absent), std::string::npos) << absent;
  EXPECT_NE(f.filter.text().find("RateLevel=2"), std::string::npos);
  // Shop ids are integers and are written into the text in the order given, 2 before 1.
  EXPECT_NE(f.filter.text().find("sc.ShopID in (2,1)"), std::string::npos) << f.filter.text();
}

// Helpers shared by the list and the analysis tests.
class RatingsOnServer : public PickerOnServer {
 protected:
  // Works on a copy, so ids can be compared without depending on the order of the list.
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // Moves the begin date ten days back but leaves the end date and both times as they are, so an
  // earlier change to those still applies.
  static void SearchNick(htmlayout::CCoolWindow* w, const std::wstring& nick) {
    SetCtrlText(w, "#customer_name", nick);
    SetCtrlText(w, "#comment_date_begin", GetDateText(-10));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
  }
};

TEST_F(RatingsOnServer, TypedNicksAreBoundPatternsAndACaseNeedsATickedRating) {
  Run("CommentListWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#comment_list");
    // Opened on today's ratings only.
    for (int id : Ids(list)) EXPECT_TRUE(id == 0 || (id >= 35900 && id <= 35903) || (id >= 35912 && id <= 35945)) << id;
    // Ids 35905, 35908 and 35911 are not among the ratings the window opened with; they appear
    // because the search reaches ten days back.
    SearchNick(w, L"rate a");
    EXPECT_EQ(Sorted(Ids(list)), (std::vector<int>{35900, 35901, 35905, 35908, 35911}));
    SearchNick(w, L"O'Hara");
    EXPECT_EQ(Sorted(Ids(list)), (std::vector<int>{35903, 35907}));
    for (const element& tr : list.select_all(L"tr[rec_id]")) {
      EXPECT_EQ(tr.get_attribute(L"data-CustomerID", L""), L"35902");
      // Without a default, get_attribute gives null for a missing attribute: the row must not
      // carry the buyer's phone number.
      EXPECT_EQ(tr.get_attribute(L"data-Tel"), nullptr);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"开始时间不能大于结束时间!");
    // The begin date is still ten days back from the search, so an end eleven days back reverses
    // the period. The refusal must leave the rows of the last search in place.
    SetCtrlText(w, "#comment_date_end", GetDateText(-11));
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Sorted(Ids(list)), (std::vector<int>{35903, 35907}));
    // No rating has been ticked, so the command stops at this message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要新建事务的订单！");
    in::Click(Find(w, L"#mnu_new_servicescase"));
  });
}

// One button both chooses and clears. Counting the runs of the picker shows which of the two a
// press did, as the name is empty after a clear either way.
TEST_F(RatingsOnServer, ThePickerChoosesThenClearsAndABuyersRecordLeavesItClearing) {
  StandInWindows standIns;
  // Fills in the customer id as a choice in the picker would; the window then shows the name
  // belonging to it.
  standIns.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 35902;
  });
  int opened = 0;
  standIns.Register("CrmCustomerDetailWindow", 1,
                    [&](const StandInRun&, void* param) { opened = *static_cast<int*>(param); });
  const auto pickerRuns = [&] {
    int n = 0;
    // The comparison adds 1 for each recorded run of the picker; runs of the detail window add 0.
    for (const StandInRun& r : standIns.Runs()) n += r.name == "CrmCustomerListWindow";
    return n;
  };
  Run("CommentListWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const auto press = [&] {
      in::Click(Find(w, L"#btn_select_customer"));
      qvview::Pump();
    };
    press();
    EXPECT_EQ(GetCtrlText(w, "#customer_name"), L"O'Hara");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除");
    press();
    EXPECT_EQ(GetCtrlText(w, "#customer_name"), L"");
    // Clearing a chosen customer leaves "..." on the button, while clearing a typed text below
    // leaves 选择客户.
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"...");
    // A typed number is emptied without the chooser.
    SetCtrlText(w, "#customer_name", L"123");
    press();
    EXPECT_EQ(GetCtrlText(w, "#customer_name"), L"");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"选择客户");
    // Still the single run from the first press: clearing the typed number did not open the
    // picker.
    EXPECT_EQ(pickerRuns(), 1);
    // A buyer without a record opens nothing; one with a record opens it, and the next
    // press clears.
    SearchNick(w, L"rate_nobody");
    // The list element is kept across searches, but its rows are looked up again after each one.
    const element list = Find(w, L"#comment_list");
    ASSERT_TRUE(list.find_first(L"tr[rec_id='35909']"));
    DoubleClick(list.find_first(L"tr[rec_id='35909']").child(0));
    // Still the initial 0, so the detail window was not called for this buyer.
    EXPECT_EQ(opened, 0);
    SearchNick(w, L"O'Hara");
    ASSERT_TRUE(list.find_first(L"tr[rec_id='35907']"));
    DoubleClick(list.find_first(L"tr[rec_id='35907']").child(0));
    EXPECT_EQ(opened, 35902);
    // Opening the buyer's record puts the button into its clearing state, so this press empties
    // the name and the picker count stays at 1.
    press();
    EXPECT_EQ(GetCtrlText(w, "#customer_name"), L"");
    EXPECT_EQ(pickerRuns(), 1);
  });
}

// The result is rounded, not cut: 2 over 3 days gives 0.667. Zero days count as one, so 3 over 0
// gives 3.000 instead of a division by zero.
TEST(CommentAnalysis, FrequencyKeepsThreeDecimalsOverAtLeastOneDay) {
  struct Case {
    long long num;
    int days;
    const wchar_t* shown;
  } cases[] = {{5, 1, L"5.000"}, {5, 10, L"0.500"}, {2, 3, L"0.667"}, {0, 7, L"0.000"}, {3, 0, L"3.000"}};
  for (const Case& c : cases) EXPECT_EQ(CCommentAnalysisWindow::Frequency(c.num, c.days), c.shown) << c.num << "/" << c.days;
}

// Adds a search by grouping and a check of the per-day column to the rating helpers.
class RatingAnalysisOnServer : public RatingsOnServer {
 protected:
  // Grouping 0 is per buyer, 1 per SKU and 2 per shop. Both dates are set and today is included,
  // so 9 days back covers 10 days. The time fields are not touched.
  static void Search(htmlayout::CCoolWindow* w, int grouping, int daysBack) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_cat"), json::value(grouping)));
    SetCtrlText(w, "#comment_date_begin", GetDateText(-daysBack));
    SetCtrlText(w, "#comment_date_end", GetDateText(0));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
  }
  // Each data row's frequency cell checked against its count; the frequencies shown.
  static std::vector<std::wstring> Frequencies(const element& list, int days) {
    std::vector<std::wstring> out;
    for (const element& tr : list.select_all(L"tr:not(.header)")) {
      const element num = tr.find_first(L"td[field='Num']"), freq = tr.find_first(L"td[field='Frequency']");
      // A row lacking either cell is reported and skipped, because its text could not be
      // converted. It also shortens the result, so the callers' size checks fail as well.
      if (!num || !freq) {
        ADD_FAILURE() << "row without count or frequency";
        continue;
      }
      // The expected value is computed from the count shown in the same row, so a page divided by
      // the wrong number of days is noticed.
      EXPECT_EQ(freq.text(), CCommentAnalysisWindow::Frequency(std::stoll(num.text()), days));
      out.push_back(freq.text());
    }
    return out;
  }
};

// The per-day column belongs to the SKU and shop groupings. It must be there on the first page and
// after paging, and vanish when the grouping returns to buyers.
TEST_F(RatingAnalysisOnServer, EveryPageOfTheGroupedListsCarriesRatingsPerDay) {
  Run("CommentAnalysisWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#comment_analysis_list");
    // Opened per buyer over today: no per-day column.
    EXPECT_TRUE(list.find_first(L"tr[data-CustomerName='rate_buyer_b']"));
    EXPECT_FALSE(list.find_first(L"td[hf='Frequency']"));
    // RATE-A has 2 ratings today, 2/1 = 2.000, and 6 within ten days, 6/10 = 0.600. A single
    // rating gives 1.000 and 0.100.
    struct Case {
      int daysBack, days;
      const wchar_t* rateA;        // RATE-A's frequency on page 1
      const wchar_t* secondPage;   // every single-rating SKU on page 2
    } cases[] = {{0, 1, L"2.000", L"1.000"}, {9, 10, L"0.600", L"0.100"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.days);
      Search(w, 1, c.daysBack);
      // Exactly one header cell: searching again must not add a second column.
      ASSERT_EQ(list.select_all(L"td[hf='Frequency']").size(), 1u);
      EXPECT_EQ(Frequencies(list, c.days).size(), 30u);
      const element a = list.find_first(L"tr[data-SpecCode='RATE-A'] td[field='Frequency']");
      ASSERT_TRUE(a);
      EXPECT_EQ(a.text(), c.rateA);
      in::Click(Find(w, L"#btn_next_page"));
      qvview::Pump();
      EXPECT_EQ(list.select_all(L"td[hf='Frequency']").size(), 1u);
      const std::vector<std::wstring> second = Frequencies(list, c.days);
      // 37 SKUs are listed, 30 on the first page and the other 7 here.
      EXPECT_EQ(second.size(), 7u);
      EXPECT_EQ(std::count(second.begin(), second.end(), std::wstring(c.secondPage)), static_cast<long>(second.size()));
    }
    // Per shop the column stays; back per buyer, and after 全部, it is gone.
    Search(w, 2, 9);
    EXPECT_EQ(Frequencies(list, 10).size(), 3u);
    Search(w, 0, 9);
    EXPECT_FALSE(list.find_first(L"td[hf='Frequency']"));
    in::Click(Find(w, L"#btn_showall"));
    qvview::Pump();
    EXPECT_FALSE(list.find_first(L"td[hf='Frequency']"));
    EXPECT_TRUE(list.find_first(L"tr[data-CustomerName='rate_nobody']"));
  });
}

// The detail window is replaced at first to catch what the double click hands over, and later runs
// for real with those same values.
TEST_F(RatingAnalysisOnServer, PeriodsAreWholeMomentsAndADrilledBuyerIsBound) {
  auto standIns = std::make_unique<StandInWindows>();
  json::value seen;
  standIns->Register("MoneyCommonDetailWindow", 1,
                     [&](const StandInRun&, void* param) { seen = *static_cast<json::value*>(param); });
  Run("CommentAnalysisWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#comment_analysis_list");
    // Reversed dates are refused and keep the rows; 10:00 to 09:00 a day later is two days.
    Search(w, 1, 0);
    const std::vector<int> before = Ids(list);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"开始时间不能大于结束时间!");
    // The begin date is still today from the search above, so an end of yesterday is refused.
    SetCtrlText(w, "#comment_date_end", GetDateText(-1));
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), before);
    SetCtrlText(w, "#comment_date_begin", GetDateText(-1));
    SetCtrlText(w, "#comment_time_begin", L"10:00:00");
    SetCtrlText(w, "#comment_date_end", GetDateText(0));
    SetCtrlText(w, "#comment_time_end", L"09:00:00");
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    // From 10:00 yesterday to 09:00 today is less than 24 hours, yet both calendar days count in
    // the divisor. The rating at 09:00 lies on the end bound and is included.
    EXPECT_EQ(Frequencies(list, 2).size(), 1u);  // only 35900 (today 09:00) falls inside
    boxes_.ExpectMessageBox(win::IDOK).Text(L"时间段不完全!");
    SetCtrlText(w, "#comment_time_end", L"");
    in::Click(Find(w, L"#btn_filter"));
    // O'Hara's ratings of the last ten days, after 全部 still on that period.
    in::Click(Find(w, L"#btn_reset"));
    Search(w, 0, 9);
    in::Click(Find(w, L"#btn_showall"));
    qvview::Pump();
    // The attribute value is put in double quotes because the name contains an apostrophe.
    const element row = list.find_first(L"tr[data-CustomerName=\"O'Hara\"]");
    ASSERT_TRUE(row);
    in::DoubleClick(row.child(0));
  });
  ASSERT_TRUE(seen.is_map());
  EXPECT_EQ(seen.get_item("sqlname").to_string(), L"sta_comment_list_bylevel");
  EXPECT_EQ(seen.get_item("title").to_string(), L"评价统计分析-详细");
  // The condition text must not contain the name, as the drilled buyer is passed on as a bound
  // value.
  EXPECT_EQ(seen.get_item("sqlwhere").get_item("$where").to_string().find(L"Hara"), std::wstring::npos);
  // From here the real detail window opens under this name.
  standIns.reset();
  // A large page size puts every matching rating on the first page, so the ids can be compared
  // completely.
  seen.set_item("sel_page_size", json::value(3000));
  std::vector<int> ids;
  Run("MoneyCommonDetailWindow", &seen, [&](htmlayout::CCoolWindow* w) { ids = Ids(Find(w, L"#tb_list")); });
  EXPECT_EQ(Sorted(ids), (std::vector<int>{35903, 35907}));
}

}  // namespace
}  // namespace qvtest
