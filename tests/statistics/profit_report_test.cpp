// The profit report: its statement is code with the dates bound, the period table gives
// every day or month a row, the end date counts whole, exchange orders add nothing and
// the sum row adds up the columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "statistics/profit_report/profit_report_window.h"
#include "statistics/sales_detail/sales_detail_window.h"
#include "support/stand_in_windows.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;
using Choices = CProfitReportWindow::Choices;

// The choices carry two dates and three numbers. The numbers pick fixed pieces of SQL, while the
// dates must travel as bound values, so the checks below look at the statement text and at the
// values separately.
TEST(ProfitStatement, DatesAreBoundAndOnlyTheFixedChoicesBecomeCode) {
  Choices c{L"2026-01-01", L"2026-03-31", 1, 3, 1};
  const auto r = CProfitReportWindow::BuildReport(c);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->periodType, 4);
  const std::string& sql = r->statement.text();
  // No quote at all may occur in the text, so a date pasted in as a literal fails here even if it
  // is not from 2026.
  EXPECT_EQ(sql.find('\''), std::string::npos);
  EXPECT_EQ(sql.find("2026"), std::string::npos);
  // LEFT(...,7) cuts 2026-03-31 to 2026-03, which makes one group per month. The end is compared
  // with a strict <, so it has to be bound as the following day.
  for (const char* part : {"LEFT(DATE(te.ConfirmTime),7) AS ReportDate", "SUM(te.ConfirmTotal-te.OtherFee)",
                           "te.ConfirmTime>=:pr_trade_b AND te.ConfirmTime<:pr_trade_e", "tt.TradeType<>4",
                           "ORDER BY tmp.TempValue ASC"})
    EXPECT_NE(sql.find(part), std::string::npos) << part;
  // The last letter of a placeholder name tells begin from end. The end 2026-03-31 must be bound
  // as 2026-04-01, which also takes the step across the end of a month.
  for (const auto& [name, v] : r->statement.values())
    EXPECT_EQ(v.AsText(), name.back() == 'b' ? "2026-01-01" : "2026-04-01") << name;

  // Each entry breaks one thing: a day that does not exist, a quote in the end date, then the
  // first, second and third number outside its choices (2, 4 and -1).
  const Choices refused[] = {
      {L"2026-02-30", L"2026-03-31", 0, 1, 0}, {L"2026-01-01", L"x' OR '1", 0, 1, 0},
      {L"2026-01-01", L"2026-03-31", 2, 1, 0}, {L"2026-01-01", L"2026-03-31", 0, 4, 0},
      {L"2026-01-01", L"2026-03-31", 0, 1, -1},
  };
  for (const Choices& bad : refused) EXPECT_FALSE(CProfitReportWindow::BuildReport(bad)) << qv::WideToUtf8(bad.end);
}

// A bad SKU and a bad time are treated differently: the SKU falls back to 0 and the values are
// still built, while a bad or absent time yields no values.
TEST(SalesDetailValues, TheSkuIsAnIntegerAndBothTimesMustBeCalendarTimes) {
  struct Case {
    std::vector<std::wstring> texts;
    int spec;  // -1: nothing is bound
  } cases[] = {
      {{L"12", L"2026-01-01 00:00:00", L"2026-01-31 23:59:59"}, 12},
      {{L"12abc", L"2026-01-01 00:00:00", L"2026-01-31 23:59:59"}, 0},
      {{L"99999999999", L"2026-01-01 00:00:00", L"2026-01-31 23:59:59"}, 0},
      {{L"12", L"2026-02-30 00:00:00", L"2026-03-01 00:00:00"}, -1},
      {{L"12", L"2026-01-01 00:00:00", L"1' OR '1"}, -1},
      {{L"12", L"2026-01-01 00:00:00"}, -1},
  };
  for (const Case& c : cases) {
    const auto v = CSalesDetailWindow::Values(c.texts);
    // A spec of -1 stands for the refusal, so the sign alone says whether values are expected. In
    // "12abc" the leading 12 must not be taken, and 99999999999 does not fit a 32-bit integer;
    // both become 0.
    EXPECT_EQ(v.has_value(), c.spec >= 0) << qv::WideToUtf8(c.texts[0]);
    // An empty optional must not be dereferenced by the checks below.
    if (!v) continue;
    EXPECT_EQ((*v)[0], json::value(c.spec));
    EXPECT_EQ((*v)[1], json::value(L"2026-01-01 00:00:00"));
    EXPECT_EQ((*v)[2], json::value(L"2026-01-31 23:59:59"));
  }
}

// Places three orders in the first quarter of 2019 and removes them again. The base is set up
// before the first statement and torn down after the last one.
class ProfitOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Orders left behind by an interrupted run would otherwise meet the same fixed ids in the
    // INSERT.
    Clean();
    s_ << "INSERT INTO g_trade_tradelist (TradeID, TradeNO, ShopID, WarehouseID, TradeStatus, TradeType, SndTime, "
          "RcvTotal, AllTotal, GoodsCost, CommissionFee, PackageCost, PostCost) VALUES "
          "(36190, 'PR36190', 1, 1, 11, 1, '2019-01-15 10:00:00', 100, 110, 30, 1, 2, 3),"
          "(36191, 'PR36191', 1, 1, 11, 4, '2019-02-10 10:00:00', 50, 50, 20, 0, 0, 0),"
          "(36192, 'PR36192', 2, 1, 11, 1, '2019-03-31 15:00:00', 70, 75, 20, 0, 0, 4)";
  }
  void TearDown() override {
    Clean();
    // A test that ends between its two renames leaves the table under the other name, which would
    // break the tests after it. The lookup comes first because renaming a missing table is an
    // error.
    if (!Column("SHOW TABLES LIKE 'g_money_inout_away'").empty())
      s_ << "RENAME TABLE g_money_inout_away TO g_money_inout";
    PickerOnServer::TearDown();
  }
  void Clean() { s_ << "DELETE FROM g_trade_tradelist WHERE TradeID BETWEEN 36190 AND 36192"; }
  // Child 0 is the header and is skipped, so index 0 is the first period and the last entry is the
  // sum row. Empty cells are kept, which lets a cell index serve as the column number.
  static std::vector<std::vector<std::wstring>> Rows(const element& list) {
    std::vector<std::vector<std::wstring>> out;
    for (unsigned i = 1; i < list.children_count(); ++i) {
      std::vector<std::wstring> cells;
      for (unsigned j = 0; j < list.child(i).children_count(); ++j) cells.push_back(list.child(i).child(j).text());
      out.push_back(cells);
    }
    return out;
  }
  // std::stod throws on an empty text, so an empty cell counts as 0.
  static double Num(const std::wstring& t) { return t.empty() ? 0 : std::stod(qv::WideToUtf8(t)); }
};

TEST_F(ProfitOnServer, ItOpensWithTheLastThirtyDaysUpToYesterdayAndASumRow) {
  Run("ProfitReportWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const auto rows = Rows(Find(w, L"#report_list"));
    // Thirty days and the sum row make 31. The assertion leaves the lambda on a mismatch, before
    // rows[29] could be read out of range.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows.front()[0], GetDateText(-30));
    EXPECT_EQ(rows[29][0], GetDateText(-1));
  });
}

// The exact amounts hold only while the database has no other counted orders in these three
// months.
TEST_F(ProfitOnServer, MonthsWithoutBusinessShowZerosAndTheEndDateCountsWhole) {
  Run("ProfitReportWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#date_begin", L"2019-01-01");
    SetCtrlText(w, "#date_end", L"2019-03-31");
    ASSERT_TRUE(in::Click(Find(w, L"[name='type_report'][value='1']")));
    ASSERT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    const auto rows = Rows(Find(w, L"#report_list"));
    // Three months and the sum row: February has a row although its single order is an exchange
    // order.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], L"2019-01");
    EXPECT_EQ(rows[1][0], L"2019-02");
    EXPECT_EQ(rows[2][0], L"2019-03");
    // Income and cost: the exchange order of February adds nothing.
    EXPECT_DOUBLE_EQ(Num(rows[0][1]), 100);
    // Goods 30, commission 1, packaging 2 and postage 3 make 36. The income above is RcvTotal 100,
    // not AllTotal 110.
    EXPECT_DOUBLE_EQ(Num(rows[0][2]), 36);
    EXPECT_DOUBLE_EQ(Num(rows[1][1]), 0);
    EXPECT_DOUBLE_EQ(Num(rows[1][2]), 0);
    EXPECT_DOUBLE_EQ(Num(rows[2][1]), 70);  // shipped on the end date at 15:00
    // Column 0 holds the period label, so adding up starts at column 1.
    for (size_t col = 1; col < rows[0].size(); ++col)
      EXPECT_DOUBLE_EQ(Num(rows[3][col]), Num(rows[0][col]) + Num(rows[1][col]) + Num(rows[2][col])) << col;
    // March costs 20 for goods and 4 for postage, which leaves a profit of 46.
    EXPECT_DOUBLE_EQ(Num(rows[2][7]), 70 - 24);
  });
}

TEST_F(ProfitOnServer, TheSalesListOfASkuHoldsItsCompletedLinesInTheRangeBoundsIncluded) {
  s_ << "INSERT INTO g_trade_goodslist (RecID, TradeID, GoodsID, SpecID, SellCount, SellPrice, GoodsCost) VALUES "
        "(36190, 36190, 1, 1, 2, 10, 4), (36191, 36192, 1, 1, 1, 10, 4)";
  // With TradeTime equal to SndTime, orders 36190 and 36192 lie exactly on the two bounds passed
  // to the dialog.
  s_ << "UPDATE g_trade_tradelist SET TradeTime=SndTime WHERE TradeID BETWEEN 36190 AND 36192";
  s_ << "UPDATE g_trade_tradelist SET TradeStatus=5 WHERE TradeID=36192";
  std::vector<std::wstring> texts{L"1", L"2019-01-15 10:00:00", L"2019-03-31 15:00:00"};
  std::vector<std::wstring> numbers;
  Run("SalesDetailWindow", &texts, [&](htmlayout::CCoolWindow* w) {
    for (const element& row : Find(w, L"#sales_detail_list").select_all(L"tr[rec_id]"))
      numbers.push_back(row.child(0).text());
  });
  // Clean removes orders but not their lines, so the lines are deleted here.
  s_ << "DELETE FROM g_trade_goodslist WHERE RecID IN (36190, 36191)";
  // 36192 is not completed (status 5); 36190 lies on the begin bound.
  EXPECT_EQ(numbers, std::vector<std::wstring>{L"PR36190"});
}

TEST_F(ProfitOnServer, AnEmptyDateComputesNothing) {
  Run("ProfitReportWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const size_t before = Rows(Find(w, L"#report_list")).size();
    SetCtrlText(w, "#date_end", L"");
    // The box is announced before the click because the click itself brings it up.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请完整选择报表日期!");
    ASSERT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    EXPECT_EQ(Rows(Find(w, L"#report_list")).size(), before);
  });
}

TEST_F(ProfitOnServer, AFailedComputationKeepsTheRowsAndTheNotesShowReadOnly) {
  StandInWindows standIns;
  json::value notes;
  // The notes are copied during the callback, since they are checked after the window has run.
  standIns.Register("ExpandEditDisplayWindow", 1, [&](const StandInRun&, void* p) { notes = *static_cast<json::value*>(p); });
  Run("ProfitReportWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const auto before = Rows(Find(w, L"#report_list"));
    ASSERT_FALSE(before.empty());
    // The computation reads this table, so moving it away makes the statement fail while the
    // window is open.
    s_ << "RENAME TABLE g_money_inout TO g_money_inout_away";
    boxes_.ExpectMessageBox(win::IDOK).Text(L"统计时发生错误");
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    // The table goes back before the comparison and before the next button is tried.
    s_ << "RENAME TABLE g_money_inout_away TO g_money_inout";
    EXPECT_EQ(Rows(Find(w, L"#report_list")), before);

    ASSERT_TRUE(in::Click(Find(w, L"#btn_reset")));
    qvview::Pump();
  });
  EXPECT_EQ(notes.get_item("readonly").get(L""), L"1");
  const std::wstring text = notes.get_item("txt").get(L"");
  // rfind with start position 0 can match only at the beginning, so this tests that the text
  // starts with the heading.
  EXPECT_EQ(text.rfind(L"核算公式为:", 0), 0u);
  EXPECT_NE(text.find(L"利润 = 销售收入 + 退换利润 + 期间费用 - 销售成本 + 补偿退款"), std::wstring::npos);
}

}  // namespace
}  // namespace qvtest
