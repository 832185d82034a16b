// 盈亏统计 on the demo's posted sheets 50001-50003: the lines with a difference of
// checked count stock-ins only, the totals of the same filter, and the filters.
#include <gtest/gtest.h>

#include "platform/base/textfuncs.h"
#include "stock/stock_pd_exceed/stock_pd_exceed_window.h"
#include "stocktaking_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the report of stock differences against a real database and compares the listed lines and
// totals under different filters. A test sets filters in the window, presses the filter button and
// reads the result through Lines() and Totals(). Lines() drops rows of other sheets, but Totals()
// shows whatever the window added up, so a test that checks totals must first move foreign sheets
// out of the period.
class StocktakingExceed : public StocktakingOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#pd_exceed_detail_list"); }
  // "PdID:ExceedCount" of the demo's lines, in list order.
  static std::vector<std::string> Lines(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    for (const element& r : DataRows(List(w))) {
      // rec_id holds the sheet's id and not the line's, so 50001 can appear twice. A row without
      // the attribute reads as 0 and falls outside the range.
      const int id = r.get_attribute_int(L"rec_id", 0);
      if (id >= 50001 && id <= 50003)
        out.push_back(std::to_string(id) + ":" + qv::WideToUtf8(GetElemText(r, "[field='ExceedCount']")));
    }
    return out;
  }
  static std::wstring Totals(htmlayout::CCoolWindow* w) {
    return GetCtrlText(w, "#all_exceedcount", L"?") + L"|" + GetCtrlText(w, "#all_exceedmoney", L"?");
  }
  static void SetDates(htmlayout::CCoolWindow* w, const std::wstring& begin, const std::wstring& end) {
    SetCtrlText(w, "#date_begin", begin.c_str());
    SetCtrlText(w, "#date_end", end.c_str());
  }
};

TEST_F(StocktakingExceed, ListsTheDifferencesOfCheckedCountsWithTheirTotals) {
  // Only the demo's sheets in the period, so the totals are the demo's own.
  Exec("UPDATE g_stock_pd SET PdTime=PdTime - INTERVAL 400 DAY WHERE Status=1 AND PdID NOT BETWEEN 50001 AND 50003");
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::vector<std::string> lines;
    // Sheet 50001 has -3 and 2, which makes -1 and a money total of -20. Sheet 50002 adds 1 and
    // 25, so the two together show 0.00|5.00.
    std::wstring totals;
  } cases[] = {
      {"the last seven days", [](htmlayout::CCoolWindow*) {}, {"50002:1", "50001:-3", "50001:2"}, L"0.00|5.00"},
      {"one sheet by its whole number",
       [](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#edt_pdno", L"PD2026121850001"); }, {"50001:-3", "50001:2"},
       L"-1.00|-20.00"},
      {"a part of the number finds nothing",
       [](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#edt_pdno", L"PD20261218"); }, {}, L"0.00|0.00"},
      {"a quote is matched as typed",
       [](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#edt_pdno", L"PD' OR '1'='1"); }, {}, L"0.00|0.00"},
      {"a class without the goods",
       [](htmlayout::CCoolWindow* w) {
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_class"), json::value(2)));
         qvview::Pump();
       },
       {}, L"0.00|0.00"},
      {"their class with its sub-classes",
       [](htmlayout::CCoolWindow* w) {
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_class"), json::value(1)));
         qvview::Pump();
       },
       {"50002:1", "50001:-3", "50001:2"}, L"0.00|5.00"},
      {"another warehouse",
       [](htmlayout::CCoolWindow* w) {
         // Class 1 from the case before is still chosen here, so it is the warehouse alone that
         // empties the list.
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse_list"), json::value(1)));
         qvview::Pump();
       },
       {}, L"0.00|0.00"},
  };
  std::vector<std::vector<std::string>> lines;
  std::vector<std::wstring> totals;
  std::string statementHasTypedText;
  Run("StockPdExceedWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      // Each case adds to the ones before it; the number is typed afresh.
      SetCtrlText(w, "#edt_pdno", L"");
      c.set(w);
      Click(w, L"#btn_filter");
      lines.push_back(Lines(w));
      totals.push_back(Totals(w));
    }
  });
  // A fresh window, so the class and warehouse chosen above no longer narrow the list.
  Run("StockPdExceedWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Counted two days ago only.
    SetDates(w, GetDateText(-2), GetDateText(-2));
    Click(w, L"#btn_filter");
    lines.push_back(Lines(w));
    // 30 February has the right shape but does not exist. The box must name it, and the button
    // must be usable again afterwards.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"日期格式不正确:2026-02-30");
    SetDates(w, L"2026-02-30", GetDateText(0));
    Click(w, L"#btn_filter");
    EXPECT_FALSE(Find(w, L"#btn_filter").get_attribute(L"disabled"));
  });
  // Counts by the cases, because `lines` holds one more entry, from the second window, which is
  // checked through back().
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(lines[i], cases[i].lines);
    EXPECT_EQ(totals[i], cases[i].totals);
  }
  EXPECT_EQ(lines.back(), (std::vector<std::string>{"50002:1"}));
  // The typed number must not appear in the statement's own text, which is also why the quote in
  // the case above finds nothing instead of changing the query.
  for (const DtiRequest& q : Sent("g_stock_pddetail d on d.PdID=sin.TargetID"))
    EXPECT_EQ(q.sql.find("PD2026"), std::string::npos) << q.sql;
  Exec("UPDATE g_stock_pd SET PdTime=PdTime + INTERVAL 400 DAY WHERE Status=1 AND PdID NOT BETWEEN 50001 AND 50003");
}

TEST_F(StocktakingExceed, TheGoodsButtonChoosesOrClearsAndARowOpensItsSheet) {
  StandIns().Register("GoodsSelectWindow", 1, [](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsPickParams*>(p);
    static_cast<std::vector<int>*>(const_cast<void*>(params->at("data")))->push_back(49002);
  });
  std::string shown;
  StandIns().Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* p) {
    const auto* map = static_cast<const json::value*>(p);
    shown = qv::WideToUtf8(map->get_item("sqlname").to_string() + L"|" + map->get_item("sqlwhere").to_string());
  });
  std::vector<std::string> chosen, cleared;
  std::wstring name, button;
  Run("StockPdExceedWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_select_goodsno");
    name = GetCtrlText(w, "#edt_goodsno", L"");
    button = FindCtrl(w, "#btn_select_goodsno").text();
    Click(w, L"#btn_filter");
    chosen = Lines(w);
    Click(w, L"#btn_select_goodsno");  // clears without the picker
    EXPECT_EQ(FindCtrl(w, "#btn_select_goodsno").text(), L"...");
    Click(w, L"#btn_filter");
    cleared = Lines(w);
    const element row = Row(List(w), 50001);
    // A failed ASSERT leaves only this lambda, so Run still returns and the checks below are still
    // made.
    ASSERT_TRUE(row);
    DoubleClick(row);
  });
  EXPECT_EQ(name, L"盘点演示卫衣");
  EXPECT_EQ(button, L"清除");
  EXPECT_EQ(chosen, (std::vector<std::string>{"50002:1"}));
  EXPECT_EQ(cleared.size(), 3u);
  // One run of the picker and one of the detail window; a second picker run on the clearing press
  // would make it three.
  EXPECT_EQ(StandIns().Runs().size(), 2u);  // the picker once
  // The detail window is asked for the whole sheet by its id, not for the single line that was
  // double-clicked.
  EXPECT_EQ(shown, "stock_pd__get_pddetail|50001");
}

}  // namespace
}  // namespace qvtest
