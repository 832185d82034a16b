// The returns reports: typed names and reasons as bound values, status choices and
// status texts, and on the private MariaDB the ledger's lines with totals counting a
// return's money once, its filters, the return opened by a double click, the reasons'
// and the analysis' drill-downs and the summary of settled and completed returns only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textfuncs.h"
#include "statistics/common/returns.h"
#include "statistics/report_fixture.h"
#include "statistics/sellback_detail/sellback_detail_window.h"
#include "statistics/sta_test_helpers.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// Blanks at the ends of a typed name go, a blank between words becomes %, and the whole is wrapped
// in %. A typed % or _ keeps its wildcard meaning, while a backslash is doubled so that LIKE reads
// it as itself. A blank name gives an empty pattern, not %%.
TEST(ReturnsFilter, NamesAndReasonsAreBoundAndStatusChoicesExcludeTheirOwn) {
  struct NameCase {
    const wchar_t* typed;
    const char* pattern;
  } names[] = {
      {L"纯棉 恤", "%纯棉%恤%"},  {L" 速_T恤 ", "%速_T恤%"}, {L"50%", "%50%%"},
      {L"a\\b", "%a\\\\b%"}, {L"", ""},                  {L"   ", ""},
  };
  for (const NameCase& c : names) EXPECT_EQ(sta_returns::GoodsNamePattern(c.typed), c.pattern) << qv::WideToUtf8(c.typed);

  sta_returns::ReturnsBar bar;
  bar.timeType = 2;
  bar.beginDate = "2026-03-01";
  bar.endDate = "2026-03-02";
  bar.goodsName = L"x' OR '1'='1";
  bar.statuses = {1, 3};
  bar.brands = {1, 5};
  // The quoted name has to travel as a bound value, so its OR may not appear in the text. Status
  // and brand ids are integers and stand there as lists; timeType 2 picks the RcvTime column.
  const db::SqlFilter f = sta_returns::DetailFilter(bar);
  EXPECT_EQ(f.text().find("OR"), std::string::npos) << f.text();
  EXPECT_NE(f.text().find("gsl.RcvTime BETWEEN"), std::string::npos) << f.text();
  EXPECT_NE(f.text().find("gsl.TradeStatus in (1,3)"), std::string::npos) << f.text();
  EXPECT_NE(f.text().find("ggl.BrandID in (1,5)"), std::string::npos) << f.text();
  bar.timeType = 0;
  EXPECT_EQ(sta_returns::DetailFilter(bar).text().find("BETWEEN"), std::string::npos);
  // With timeType back at 1, a begin date that has no end date still adds no BETWEEN.
  bar.endDate.reset();
  bar.timeType = 1;
  EXPECT_EQ(sta_returns::SummaryFilter(bar).text().find("BETWEEN"), std::string::npos);

  // -1 means no particular status: each code of the exclusion list becomes its own <> condition.
  db::SqlFilter all;
  sta_returns::AddStatusChoice(all, "TradeStatus", -1, {0, 2});
  EXPECT_EQ(all.text(), " AND TradeStatus<>0 AND TradeStatus<>2");
  db::SqlFilter one;
  sta_returns::AddStatusChoice(one, "TradeStatus", 2, {0, 2});
  EXPECT_EQ(one.values().size(), 1u);
  // An empty reason has to find NULL as well as zero-length causes, which a plain ='' would not.
  // The named reason keeps its apostrophe because it is bound.
  db::SqlFilter empty, named;
  sta_returns::AddReason(empty, "TheCause", L"");
  sta_returns::AddReason(named, "TheCause", L"it's");
  EXPECT_EQ(empty.text(), " AND (TheCause IS NULL OR CHAR_LENGTH(TheCause)=0)");
  EXPECT_EQ(named.values().at(0).second.AsText(), "it's");
}

// A code without a text, such as 12 or -1, comes back unchanged, so an unexpected status stays
// visible in the export. Other columns are not translated.
TEST(ReturnsExport, StatusCodesBecomeTheirTextsAndOthersStay) {
  struct Case {
    const wchar_t *code, *text;
  } cases[] = {{L"0", L"待收货"}, {L"5", L"退货入库待审核"}, {L"11", L"已中止"}, {L"12", L"12"}, {L"-1", L"-1"}, {L"", L""}};
  for (const Case& c : cases) EXPECT_EQ(sellback_detail::ExportCell(L"TradeStatus", c.code), c.text);
  EXPECT_EQ(sellback_detail::ExportCell(L"Remark", L"7"), L"7");
}

class ReturnsOnServer : public ReportOnServer {
 protected:
  // The return of each listed line, in list order, of the demo's returns 35700-35711.
  static std::vector<int> Lines(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& r : Find(w, L"#sellback_list").select_all(L"tr[data-SellBackID]")) {
      // The list has one row per goods line, so ids may repeat. The range keeps other demo rows
      // out of the comparison, and the fallback 0 lies outside it.
      const int id = WholeIntAttr(r, L"data-SellBackID", 0);
      if (id >= 35700 && id <= 35711) out.push_back(id);
    }
    return out;
  }
  // The day is half-open: 23:59:59 counts, the next midnight does not. The text begins with AND
  // and names sl, so it has to follow a WHERE in a statement that aliases g_sellback_list as sl.
  const std::string kToday = " AND sl.RegTime>=CURDATE() AND sl.RegTime<CURDATE() + INTERVAL 1 DAY";
};

TEST_F(ReturnsOnServer, TodaysLinesListWithTotalsThatCountEachReturnOnce) {
  std::vector<int> lines;
  std::wstring count, stocked, needPay, pay;
  Run("SellBackDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#sel_page_size", 1000);
    Click(w, L"#btn_filter");
    lines = Lines(w);
    count = GetCtrlText(w, "#all_real_count");
    stocked = GetCtrlText(w, "#all_real_stockincount");
    needPay = GetCtrlText(w, "#all_real_needpay");
    pay = GetCtrlText(w, "#all_real_pay");
  });
  // Highest id first: eleven returns with one line each, then 35700 with its three, 14 rows
  // together.
  EXPECT_EQ(lines, (std::vector<int>{35711, 35710, 35709, 35708, 35707, 35706, 35705, 35704, 35703, 35702, 35701,
                                     35700, 35700, 35700}));
  // SellCount belongs to the goods line, so it can be summed over this join. Money kept on the
  // return cannot: 35700's 90 would be added for each of its three lines and give 270.
  const std::string lineSums = " FROM g_sellback_goodslist g JOIN g_sellback_list sl ON sl.SellbackID=g.SellbackID WHERE TRUE" + kToday;
  EXPECT_EQ(qv::WideToUtf8(count), One("SELECT CAST(FLOOR(SUM(g.SellCount)) AS CHAR)" + lineSums));
  // Stocked-in pieces are matched by stock-in document and spec together. StockinID>0 leaves out
  // returns without such a document, and IFNULL turns a sum over no rows into 0.
  EXPECT_EQ(qv::WideToUtf8(stocked),
            One("SELECT CAST(FLOOR(IFNULL(SUM(d.GoodsCount),0)) AS CHAR) FROM g_stock_stockindetail d JOIN g_sellback_list sl "
                "ON sl.StockinID=d.StockinID AND sl.StockinID>0 JOIN g_sellback_goodslist g ON g.SellbackID=sl.SellbackID AND "
                "g.SpecID=d.SpecID WHERE TRUE" + kToday));
  // Return 35700's three lines count its 90 once.
  EXPECT_EQ(qv::WideToUtf8(needPay),
            One("SELECT CAST(CAST(SUM(sl.AllTotalPay) AS DECIMAL(19,4)) AS CHAR) FROM g_sellback_list sl WHERE TRUE" + kToday));
  EXPECT_EQ(qv::WideToUtf8(pay),
            One("SELECT CAST(CAST(SUM(sl.PayTotal) AS DECIMAL(19,4)) AS CHAR) FROM g_sellback_list sl WHERE TRUE" + kToday));
}

TEST_F(ReturnsOnServer, EachFilterOfTheLedgerNarrowsToItsLines) {
  // The filters work on goods lines, as 35700 shows: it is listed three times under brand 1, twice
  // under the two words and once under sub-brand 5. Order and repeats are part of the expected
  // lists.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::vector<int> lines;
  } cases[] = {
      {"status 1 (no reason, empty reason)",
       [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#sellback_status"), {1}); },
       {35703, 35702}},
      {"stocked in to warehouse 2",
       [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#warehousename"), {2}); },
       {35711, 35709, 35707, 35705, 35703}},
      {"flag 9101", [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#select_flag"), {9101}); },
       {35711, 35709, 35707, 35705}},
      {"a brand with a sub-brand",
       [](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_brand"), json::value(1))); },
       {35711, 35709, 35707, 35705, 35703, 35701, 35700, 35700, 35700}},
      {"the sub-brand alone",
       [](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_brand"), json::value(5))); },
       {35700}},
      {"全部 after a brand",
       [](htmlayout::CCoolWindow* w) {
         // Brand 5 comes first so that choosing -1 has something to undo. Were brand 5 still in
         // force, 35700 would be listed once instead of three times, and 35701 not at all.
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_brand"), json::value(5)));
         qvview::Pump();
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_brand"), json::value(-1)));
         TickOptions(Find(w, L"#sellback_status"), {0});
       },
       {35701, 35700, 35700, 35700}},
      {"two words in order", [](htmlayout::CCoolWindow* w) { in::SetEditValue(FindCtrl(w, "#edt_goodsname"), L"纯棉 恤"); },
       {35711, 35709, 35707, 35705, 35703, 35701, 35700, 35700}},
      {"a typed wildcard stays one",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(FindCtrl(w, "#edt_goodsname"), L"速_T恤"); },
       {35700}},
      {"stock-in time ends at the end of the day",
       [](htmlayout::CCoolWindow* w) { SetCtrlInt(w, "#time_type", 2); },
       {35711, 35709, 35707, 35705, 35703, 35700, 35700, 35700}},
  };
  // Each case runs the window anew, so one case's choice does not narrow the next. The setter has
  // to come before the click on #btn_filter, because the lines are read after that search.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> lines;
    Run("SellBackDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      SetCtrlInt(w, "#sel_page_size", 1000);
      c.set(w);
      qvview::Pump();
      Click(w, L"#btn_filter");
      lines = Lines(w);
    });
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(ReturnsOnServer, TheExportWritesNamesForIdsAndNothingForAnUnknownOne) {
  EXPECT_EQ(qv::WideToUtf8(sellback_detail::ExportCell(L"ShopName", L"2")),
            One("SELECT ShopName FROM g_cfg_shoplist WHERE ShopID=2"));
  EXPECT_EQ(qv::WideToUtf8(sellback_detail::ExportCell(L"StockinWarehouseID", L"2")),
            One("SELECT WarehouseName FROM g_cfg_warehouselist WHERE WarehouseID=2"));
  EXPECT_EQ(qv::WideToUtf8(sellback_detail::ExportCell(L"SalesMan", L"3")),
            One("SELECT UserName FROM g_sys_userlist WHERE Uid=3"));
  // Unlike a status code, an id that finds no name gives an empty cell, and so does text that is
  // no number.
  EXPECT_EQ(sellback_detail::ExportCell(L"LogisticName", L"99999"), L"");
  EXPECT_EQ(sellback_detail::ExportCell(L"UserName", L"x"), L"");
}

TEST_F(ReturnsOnServer, ADoubleClickAsksTheStockInDetailForThatReturn) {
  std::vector<int> asked;
  // The id arrives through an untyped pointer and is copied during the call. A null pointer is
  // noted as -1, so it shows up as a wrong value in the comparison after Run.
  standIns_.Register("SellbackStockInDetailWindow", 1,
                     [&](const StandInRun&, void* p) { asked.push_back(p ? *static_cast<int*>(p) : -1); });
  Run("SellBackDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#sel_page_size", 1000);
    Click(w, L"#btn_filter");
    const element row = Find(w, L"#sellback_list").find_first(L"tr[data-SellBackID='35705']");
    // A failed ASSERT leaves this callback, not the test; asked then stays empty and the
    // comparison after Run fails as well.
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::DoubleClick(row));
    qvview::Pump();
  });
  EXPECT_EQ(asked, (std::vector<int>{35705}));
}

TEST_F(ReturnsOnServer, TheReasonsWithoutCancelledOrUnreceivedAndTheEmptyReasonsDetail) {
  CaptureDrills();
  std::wstring total;
  Run("SellBackReasonWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#sel_status", -1);
    Click(w, L"#btn_save");
    const element list = Find(w, L"#tb_list");
    const element last = list.find_first(L"tr[bcollect='1']");
    ASSERT_TRUE(last);
    total = last.find_first(L"td[field='TheCause']").text();
    // NULL and empty causes have to share one row. Two such rows would both be double-clicked and
    // give two drills, which the size check after Run refuses.
    for (const element& r : list.select_all(L"tr:not(.header)"))
      if (!r.has_attribute(L"bcollect") && Trim(r.find_first(L"td[field='TheCause']").text()).empty()) {
        EXPECT_TRUE(in::DoubleClick(r));
      }
    qvview::Pump();
    EXPECT_TRUE(in::DoubleClick(last));  // the totals row opens nothing
    qvview::Pump();
  });
  EXPECT_EQ(total, L"合计:");
  ASSERT_EQ(drills_.size(), 1u);
  EXPECT_EQ(drills_[0].key, "sta_sellback_where_display");
  // IFNULL gathers NULL and empty causes as the report's row does. No date was set in the window,
  // so the range is the month so far. The lists are compared element by element, hence the ORDER
  // BY.
  EXPECT_EQ(Listed(drills_[0].key, drills_[0].filter),
            IntColumn("SELECT SellbackID FROM g_sellback_list sl WHERE TradeStatus NOT IN (0,2) AND IFNULL(TheCause,'')='' "
                      "AND RegTime>=DATE_FORMAT(CURDATE(),'%Y-%m-01') AND RegTime<CURDATE() + INTERVAL 1 DAY ORDER BY SellbackID DESC"));
  // Two empty lists would be equal too, so at least one of the demo's returns 35702 and 35703 has
  // to be among the rows.
  EXPECT_FALSE(Within(Listed(drills_[0].key, drills_[0].filter), 35702, 35703).empty());
}

TEST_F(ReturnsOnServer, TheAnalysisDrillsDownByTheKeptGroupingAndWithoutCancelledReturns) {
  CaptureDrills();
  Run("SellBackAnalysisWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#sel_supervise", 3);
    SetCtrlInt(w, "#sel_status", -1);
    Click(w, L"#btn_filter");
    // A drill-down that read the choice as it stands now would take the row's operator id for a
    // key of another grouping.
    SetCtrlInt(w, "#sel_supervise", 0);  // not searched: the rows are still per operator
    const element row = Find(w, L"#statistic_in_control_list").find_first(L"tr[data-RegOperatorID='2']");
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::DoubleClick(row));
    qvview::Pump();
  });
  ASSERT_EQ(drills_.size(), 1u);
  EXPECT_EQ(drills_[0].key, "sellback__all_detail");
  const std::vector<int> listed = Listed(drills_[0].key, drills_[0].filter);
  // Here just status 2 is left out, while the reasons' drill-down leaves out 0 as well. The id
  // breaks ties between equal amounts, so the expected order is definite.
  EXPECT_EQ(listed, IntColumn("SELECT SellbackID FROM g_sellback_list sl WHERE RegOperator=2 AND TradeStatus<>2" + kToday +
                              " ORDER BY GoodsTotalPay DESC, SellbackID"));
  EXPECT_FALSE(Within(listed, 35700, 35711).empty());
}

TEST_F(ReturnsOnServer, TheSummaryCountsOnlySettledAndCompletedReturnsAndDrillsByItsScope) {
  CaptureDrills();
  std::wstring returned, totalCount, buyerReturned;
  Run("SellBackSummaryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#sellback_list");
    if (const element r = Row(list, 3)) returned = r.find_first(L"td[field='BackSellCount']").text();
    totalCount = Find(w, L"#tr_total").find_first(L"[field='TotalCount']").text();
    in::SetEditValue(FindCtrl(w, "#edit_nickname"), L"buyer_001");
    Click(w, L"#btn_filter");
    if (const element r = Row(list, 3)) {
      buyerReturned = r.find_first(L"td[field='BackSellCount']").text();
      EXPECT_TRUE(in::DoubleClick(r));
      qvview::Pump();
    }
    // After this click the nickname no longer narrows: the second drill lists ten returns, 36400
    // to 36409, where the first lists four.
    Click(w, L"#btn_selectall");
    if (const element r = Row(list, 3)) {
      EXPECT_TRUE(in::DoubleClick(r));
    }
    qvview::Pump();
  });
  const std::string lines =
      " FROM g_sellback_goodslist g JOIN g_sellback_list sl ON sl.SellbackID=g.SellbackID WHERE sl.TradeStatus IN (1,3)";
  EXPECT_EQ(qv::WideToUtf8(returned), One("SELECT CAST(FLOOR(SUM(g.SellCount)) AS CHAR)" + lines + " AND g.SpecID=3" + kToday));
  EXPECT_EQ(Trim(buyerReturned), L"8");  // returns 36400, 36403, 36406, 36409: two each
  // This total counts pieces stocked in, so a return without a stock-in document adds nothing. It
  // is compared with four decimals, whereas the row's returned count is a whole number.
  EXPECT_EQ(qv::WideToUtf8(Trim(totalCount)),
            One("SELECT CAST(CAST(IFNULL(SUM(d.GoodsCount),0) AS DECIMAL(19,4)) AS CHAR) FROM g_sellback_goodslist g JOIN g_sellback_list sl "
                "ON sl.SellbackID=g.SellbackID JOIN g_stock_stockindetail d ON d.StockinID=sl.StockinID AND "
                "sl.StockinID>0 AND d.SpecID=g.SpecID WHERE sl.TradeStatus IN (1,3)" + kToday));
  ASSERT_EQ(drills_.size(), 2u);
  // The range reaches past the expected ids on purpose: a listed return from 36410 to 36413 would
  // stay in the result and break the match.
  EXPECT_EQ(Within(Listed(drills_[0].key, drills_[0].filter), 36400, 36413),
            (std::vector<int>{36409, 36406, 36403, 36400}));
  EXPECT_EQ(Within(Listed(drills_[1].key, drills_[1].filter), 36400, 36413),
            (std::vector<int>{36409, 36408, 36407, 36406, 36405, 36404, 36403, 36402, 36401, 36400}));
}

}  // namespace
}  // namespace qvtest
