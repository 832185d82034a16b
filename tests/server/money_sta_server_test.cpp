// The daily and monthly receipt and payment reports on the private MariaDB with the
// demo data: the refusals, the daily totals against the sums of g_money_inout, check
// time newest first, a month bounded by its real last day (February 2014 holds
// 2014-02-28 23:59:59 and neither 2014-03-01 nor October), and the drill-down of a
// month listing exactly its bills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class MoneyStaOnServer : public PickerOnServer {
 protected:
  std::string One(const std::string& sql) { return Column(sql).at(0); }
  // Returns one text per row in screen order, the total row included, so back() is the total. A
  // row without the field gives an empty text and still counts.
  static std::vector<std::wstring> Cells(htmlayout::CCoolWindow* w, const char* field) {
    std::vector<std::wstring> out;
    for (const element& r : Find(w, L"#tb_list").select_all(L"tr:not(.header)"))
      out.push_back(GetElemText(r, (std::string("[field='") + field + "']").c_str(), L""));
    return out;
  }
  static void Month(htmlayout::CCoolWindow* w, int by, int bm, int ey, int em) {
    const std::pair<const wchar_t*, int> fields[] = {
        {L"#date_year_begin", by}, {L"#date_month_begin", bm}, {L"#date_year_end", ey}, {L"#date_month_end", em}};
    // A 0 clears the field instead of setting it, which is how the refusal cases leave a year
    // empty.
    for (const auto& f : fields) Find(w, f.first).set_value(f.second ? json::value(f.second) : json::value());
  }
  // Runs the report, double clicks the row of `regDate` and returns the bills the
  // drill-down lists.
  std::vector<int> DrillDown(const char* window, const std::function<void(htmlayout::CCoolWindow*)>& setUp,
                             const std::wstring& regDate, const char* keyField = "[field='RegDate']") {
    // Stays undefined unless the report opens the detail window, which is how the end tells that
    // nothing was opened.
    json::value opened;
    {
      StandInWindows standIns;
      standIns.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* p) {
        // Copied by value, as the pointer is the report's and can't be relied on after its call
        // returns.
        opened = *static_cast<json::value*>(p);
      });
      Run(window, nullptr, [&](htmlayout::CCoolWindow* w) {
        setUp(w);
        // Rows with bcollect are passed over, so a total can't be taken for a data row. This
        // matters for the empty key, which must match only the row without an item.
        for (const element& r : Find(w, L"#tb_list").select_all(L"tr:not(.header)"))
          if (!r.get_attribute(L"bcollect") && Trim(GetElemText(r, keyField, L"")) == regDate) {
            in::DoubleClick(r.child(0));
            // Lets work posted by the double click run before the report is closed.
            qvview::Pump();
          }
        CloseThroughFrame(w);
      });
    }
    std::vector<int> ids;
    // A report that opened nothing gives an empty list and no failure, so callers that expect
    // bills must compare with their ids.
    if (opened.is_undefined()) return ids;
    EXPECT_EQ(opened.get_item("title").to_string(), L"账款统计-详细");
    Run("MoneyCommonDetailWindow", &opened, [&](htmlayout::CCoolWindow* w) {
      for (const element& r : Find(w, L"#tb_list").select_all(L"tr[rec_id]"))
        ids.push_back(r.get_attribute_int(L"rec_id", 0));
      CloseThroughFrame(w);
    });
    return ids;
  }
};

TEST_F(MoneyStaOnServer, TheDailyReportRefusesBadPeriodsAndItsTotalsAreTheBillsSums) {
  const struct {
    const wchar_t* begin;
    const wchar_t* end;
    const wchar_t* message;
  } refused[] = {{L"", L"", L"请选择要筛选的时间段!"},
                 {L"2026-12-01", L"", L"开单时间不完整!"},
                 {L"2026-10-01", L"2026-09-30", L"开始时间不能大于结束时间!"}};
  for (const auto& c : refused) {
    std::vector<std::wstring> before, after;
    Run("MoneyDayStaWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The report already lists something when it opens. A refused run must leave these cells as
      // they were, so they are read before and after the click.
      before = Cells(w, "AmountInTotal");
      // An empty text in the table clears the date field and is not set as a value.
      Find(w, L"#date_begin").set_value(*c.begin ? json::value(c.begin) : json::value());
      Find(w, L"#date_end").set_value(*c.end ? json::value(c.end) : json::value());
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      after = Cells(w, "AmountInTotal");
      CloseThroughFrame(w);
    });
    EXPECT_EQ(after, before) << qv::WideToUtf8(c.message);
  }

  // This month, every state but the cancelled, by creation time and by check time.
  const std::string first = qv::WideToUtf8(GetTodayText().substr(0, 8)) + "01";
  for (int timeType : {0, 1}) {
    // A variable named in does not get in the way of in::Click, because a name before :: is looked
    // up only among namespaces and types.
    std::vector<std::wstring> days, in, out, diff;
    Run("MoneyDayStaWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The choice -1 is every state but the cancelled, which the SQL below writes as
      // CurStatus<>2.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_status"), json::value(-1)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_time_type"), json::value(timeType)));
      in::Click(Find(w, L"#btn_save"));
      days = Cells(w, "RegDate");
      in = Cells(w, "AmountInTotal");
      out = Cells(w, "AmountOutTotal");
      diff = Cells(w, "In_Out");
      CloseThroughFrame(w);
    });
    const std::string column = timeType == 1 ? "ChkTime" : "CreateTime";
    // Repeats the report's period on the bills themselves: from the first of the month at midnight
    // to the last second of today, on the column chosen by the time type.
    const std::string where = " FROM g_money_inout WHERE CurStatus<>2 AND " + column + ">='" + first +
                              " 00:00:00' AND " + column + "<=CONCAT(CURDATE(), ' 23:59:59')";
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.back(), L"合计:");
    // The total cell carries its label in the same text, followed by four decimals, so the label
    // is part of the comparison.
    EXPECT_EQ(qv::WideToUtf8(in.back()), "收入:" + decimal(One("SELECT IFNULL(SUM(AmountIn), 0)" + where)).ToString(4));
    EXPECT_EQ(qv::WideToUtf8(out.back()), "支出:" + decimal(One("SELECT IFNULL(SUM(AmountOut), 0)" + where)).ToString(4));
    EXPECT_EQ(qv::WideToUtf8(diff.back()),
              "收入-支出:" + decimal(One("SELECT IFNULL(SUM(AmountIn-AmountOut), 0)" + where)).ToString(4));
    // The total row has to go before sorting and counting, as it is no day.
    days.pop_back();
    std::vector<std::wstring> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    // By creation time the oldest day comes first, by check time the newest. The sort is one of
    // text, which equals date order only when months and days are padded with zeros.
    if (timeType == 1) std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(days, sorted) << timeType;
    // A day appears once however many bills it has, and a day without bills has no row.
    EXPECT_EQ(days.size(), std::stoul(One("SELECT COUNT(DISTINCT DATE(" + column + "))" + where))) << timeType;
  }

  // A period without bills: the total row alone, at zero; it opens nothing.
  std::vector<std::wstring> empty;
  EXPECT_TRUE(DrillDown(
                  "MoneyDayStaWindow",
                  [&](htmlayout::CCoolWindow* w) {
                    // Two days in 2001, long before the demo's bills, give a run that is accepted
                    // but finds nothing.
                    Find(w, L"#date_begin").set_value(json::value(L"2001-01-01"));
                    Find(w, L"#date_end").set_value(json::value(L"2001-01-02"));
                    in::Click(Find(w, L"#btn_save"));
                    empty = Cells(w, "AmountInTotal");
                    const std::vector<std::wstring> out = Cells(w, "AmountOutTotal"), diff = Cells(w, "In_Out");
                    EXPECT_EQ(out, (std::vector<std::wstring>{L"支出:0.0000"}));
                    EXPECT_EQ(diff, (std::vector<std::wstring>{L"收入-支出:0.0000"}));
                  },
                  L"合计:")
                  .empty());
  EXPECT_EQ(empty, (std::vector<std::wstring>{L"收入:0.0000"}));
}

TEST_F(MoneyStaOnServer, AMonthEndsOnItsLastDayAndItsDrillDownListsExactlyItsBills) {
  std::vector<std::wstring> months, in;
  Run("MoneyMonthStaWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The range runs over the turn of the year, so months can't be compared without their years.
    // Only February has bills and gets a row; the other three months are left out.
    Month(w, 2013, 11, 2014, 2);
    in::Click(Find(w, L"#btn_save"));
    months = Cells(w, "RegDate");
    in = Cells(w, "AmountInTotal");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(months, (std::vector<std::wstring>{L"2014-2", L"合计:"}));
  EXPECT_EQ(in.back(), L"收入:11.0000");

  const std::vector<int> feb = DrillDown(
      "MoneyMonthStaWindow",
      [&](htmlayout::CCoolWindow* w) {
        Month(w, 2014, 1, 2014, 12);
        in::Click(Find(w, L"#btn_save"));
      },
      L"2014-2");
  // The list must match in full, so a bill from March 1 or one missed late on February 28 would
  // both fail here.
  EXPECT_EQ(feb, (std::vector<int>{32860}));
  // By check time the month is that of the check.
  const std::vector<int> oct = DrillDown(
      "MoneyMonthStaWindow",
      [&](htmlayout::CCoolWindow* w) {
        Month(w, 2014, 1, 2014, 12);
        // Only the time type differs from the run before, so the detail window must take over the
        // chosen column along with the month.
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_time_type"), json::value(1)));
        in::Click(Find(w, L"#btn_save"));
      },
      L"2014-10");
  EXPECT_EQ(oct, (std::vector<int>{32862}));

  // A 0 leaves the field empty. An empty end year is told as a start after the end, while an empty
  // start year is told as an incomplete period.
  const struct {
    int by, bm, ey, em;
    const wchar_t* message;
  } refused[] = {{2014, 3, 2014, 2, L"起始时间不能大于结束时间!"},
                 {2014, 1, 0, 2, L"起始时间不能大于结束时间!"},
                 {0, 1, 2014, 2, L"无效的时间段,请填充完整!"}};
  for (const auto& c : refused) {
    Run("MoneyMonthStaWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Month(w, c.by, c.bm, c.ey, c.em);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      CloseThroughFrame(w);
    });
  }
}

TEST_F(MoneyStaOnServer, TheSummaryOpensTheBillsOfAnItemWithAQuoteAndOfNoItemOverTheLastRunsDates) {
  // The item's row and the row without item, after the dates were changed and not run.
  const auto afterEditingDates = [](htmlayout::CCoolWindow* w) {
    Find(w, L"#date_begin").set_value(json::value(L"2001-01-01"));
    Find(w, L"#date_end").set_value(json::value(L"2001-01-02"));
  };
  // The apostrophe in the item's name would end a quoted SQL text, so the bill is found only if
  // the name reaches the query as a value.
  const std::vector<int> quoted =
      DrillDown("MoneyInOutCollectWindow", afterEditingDates, L"客户's 返利", "[field='ItemName']");
  EXPECT_EQ(quoted, (std::vector<int>{32866}));
  const std::vector<int> none = DrillDown("MoneyInOutCollectWindow", afterEditingDates, L"", "[field='ItemName']");
  // The same rows straight from the view: no item, state 1 or 3, this month up to today. The order
  // counts too, newest first.
  const std::vector<int> expected = IntColumn(
      "SELECT InOutID FROM V_MoneyInOutList WHERE ItemName='' AND CurStatus IN (1,3) AND CreateTime>=DATE_FORMAT(NOW(), "
      "'%Y-%m-01') AND CreateTime<=CONCAT(CURDATE(), ' 23:59:59') ORDER BY CreateTime DESC");
  // Two empty lists would be equal, so the demo must hold at least one such bill for the next
  // comparison to mean anything.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(none, expected);

  Run("MoneyInOutCollectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Find(w, L"#date_begin").set_value(json::value());
    Find(w, L"#date_end").set_value(json::value());
    // The summary has its own wording for missing dates, different from the daily report's, and
    // the text is matched as it stands.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"前选择要筛选的时间段!");
    in::Click(Find(w, L"#btn_save"));
    CloseThroughFrame(w);
  });
}

}  // namespace
}  // namespace qvtest
