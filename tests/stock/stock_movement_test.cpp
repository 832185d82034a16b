// The movement lists of SKU 46001 over the demo documents 46001-46008 (one of each
// operation type, October and November 2026): periods, warehouses, refusals before
// any statement, the status texts of the exports and the documents behind the rows.
#include <gtest/gtest.h>

#include "stock/common/stock_movement.h"
#include "stock_in_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Opens the movement windows on the demo documents and compares the row ids of their lists with
// the expected ones; two plain tests call the filter and status helpers directly, without a
// window. StockInOutDetailWindow takes a json map, built here, while the SpecStockin and
// SpecStockout windows take a StockMovementParams. Both reach Run as pointers to locals, which
// must outlive the call. Warehouse -1 stands for all warehouses, and a period applies only when
// both dates are given.
json::value MovementMap(int spec, int warehouse, const wchar_t* begin, const wchar_t* end) {
  json::value m = json::value::make_map();
  m.set_item("specid", json::value(spec));
  m.set_item("warehouseid", json::value(warehouse));
  m.set_item("begin_date", json::value(begin));
  m.set_item("end_date", json::value(end));
  return m;
}

class StockMovement : public StockInOnServer {
 protected:
  struct Lists {
    std::vector<int> out, in;
  };
  // The map is taken by value so that Run can be given the address of a copy that lives for the
  // whole call.
  Lists Open(json::value map) {
    Lists seen;
    Run("StockInOutDetailWindow", &map, [&](htmlayout::CCoolWindow* w) {
      seen.out = Ids(Find(w, L"#tb_stock_out_detail"));
      seen.in = Ids(Find(w, L"#tb_stock_in_detail"));
    });
    return seen;
  }
};

TEST_F(StockMovement, PeriodsAndWarehouses) {
  struct Case {
    const char* what;
    int warehouse;
    const wchar_t *begin, *end;
    std::vector<int> out, in;
  } cases[] = {
      {"all warehouses, every state, newest first", -1, L"", L"",
       {46008, 46007, 46006, 46005, 46004, 46003, 46002, 46001},
       {46008, 46007, 46006, 46005, 46004, 46003, 46002, 46001}},
      {"October in the warehouse", 46001, L"2026-10-01", L"2026-10-31 23:59:59",
       {46004, 46003, 46002, 46001}, {46004, 46003, 46002, 46001}},
      {"one date only: no period", 46001, L"2026-11-01", L"",
       {46008, 46007, 46006, 46005, 46004, 46003, 46002, 46001},
       {46008, 46007, 46006, 46005, 46004, 46003, 46002, 46001}},
      {"another warehouse", 41002, L"", L"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Lists seen = Open(MovementMap(46001, c.warehouse, c.begin, c.end));
    // Compared unsorted, so the order counts too: newest first.
    EXPECT_EQ(seen.out, c.out);
    EXPECT_EQ(seen.in, c.in);
  }
}

TEST_F(StockMovement, BadDatesAreRefusedBeforeAnyStatement) {
  // Month 13, a day February lacks, text after a valid date, and hour 24.
  for (const wchar_t* bad : {L"2024-13-01", L"2026-02-30", L"2026-10-01' OR '1'='1", L"2026-10-01 24:00:00"}) {
    SCOPED_TRACE(qv::WideToUtf8(bad));
    boxes_.ExpectMessageBox(win::IDOK).Text(std::wstring(L"日期格式不正确:") + bad);
    json::value map = MovementMap(46001, -1, bad, L"2026-12-31");
    // This window is refused outright, while the SKU list below still opens and shows no rows.
    EXPECT_EQ(Run("StockInOutDetailWindow", &map), 2);
    StockMovementParams p{46001, -1, L"2026-01-01", bad};
    boxes_.ExpectMessageBox(win::IDOK).Text(std::wstring(L"日期格式不正确:") + bad);
    // The -1 is a marker: the list is empty afterwards only if the callback ran and found no rows.
    std::vector<int> rows = {-1};
    Run("SpecStockinDetailWindow", &p, [&](htmlayout::CCoolWindow* w) { rows = Ids(Find(w, L"#detail_list")); });
    EXPECT_TRUE(rows.empty());
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互,请重新打开界面!");
  EXPECT_EQ(Run("StockInOutDetailWindow", nullptr), 2);
}

// The dates travel as bound values: the condition text holds none of them.
TEST(StockMovementFilter, DatesAreValuesNotText) {
  const StockMovementParams p{46001, 3, L"2026-10-01", L"2026-10-31"};
  for (const db::SqlFilter& f :
       {stock_movement::MovementFilter(p, "sin"), stock_movement::SpecDetailFilter(p, "sout", "sod")}) {
    EXPECT_EQ(f.text().find("2026"), std::string::npos) << f.text();
    // Just the two dates are bound; the SKU and the warehouse are not among the values.
    EXPECT_EQ(f.values().size(), 2u);
  }
  // Warehouse -1 and the lone begin date add no condition, which leaves the SKU alone.
  EXPECT_EQ(stock_movement::MovementFilter({9, -1, L"2026-10-01", L""}, "sin").text(), "where gs.SpecID=9");
}

TEST(StockMovementFilter, ExportStatusTexts) {
  // Codes 6 and 7 have a text only on the outgoing side. An unknown code such as 9 comes back
  // unchanged, and stored text that is no number reads like 0.
  struct Case {
    const wchar_t* stored;
    const wchar_t *in, *out;
  } cases[] = {
      {L"-1", L"已取消", L"已取消"}, {L"0", L"未审核", L"未审核"}, {L"1", L"已审核", L"已审核"},
      {L"4", L"推送失败", L"推送失败"}, {L"5", L"接单失败", L"接单失败"}, {L"6", L"6", L"待推送"},
      {L"7", L"7", L"已中止"},       {L"9", L"9", L"9"},           {L"已审核", L"未审核", L"未审核"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stock_movement::StatusText(c.stored, false), c.in) << qv::WideToUtf8(c.stored);
    EXPECT_EQ(stock_movement::StatusText(c.stored, true), c.out) << qv::WideToUtf8(c.stored);
  }
}

TEST_F(StockMovement, SkuDetailListsShowCheckedLinesAndOpenTheirDocument) {
  StockMovementParams p{46001, -1, L"", L""};
  std::vector<int> ins, outs, octoberOuts;
  Run("SpecStockinDetailWindow", &p, [&](htmlayout::CCoolWindow* w) { ins = Ids(Find(w, L"#detail_list")); });
  int opened = 0;
  StandIns().Register("StockoutDetailWindow", 2, [&](const StandInRun&, void* param) {
    // The list passes the document id as a pointer to int, so it is copied out during the run.
    opened = *static_cast<int*>(param);
  });
  Run("SpecStockoutDetailWindow", &p, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#detail_list");
    outs = Ids(list);
    DoubleClick(Row(list, 46006));
  });
  StockMovementParams october{46001, 46001, L"2026-10-01", L"2026-10-31"};
  Run("SpecStockoutDetailWindow", &october,
      [&](htmlayout::CCoolWindow* w) { octoberOuts = Ids(Find(w, L"#detail_list")); });
  // This test checks which documents show, not their order.
  auto sorted = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Unchecked (0) and cancelled (-1) documents never show.
  EXPECT_EQ(sorted(ins), (std::vector<int>{46001, 46002, 46004, 46005, 46006, 46008}));
  // Each side has its own state: 46004 is missing here but shows among the stock-ins, and 46003
  // the other way round.
  EXPECT_EQ(sorted(outs), (std::vector<int>{46001, 46002, 46003, 46005, 46006, 46007, 46008}));
  // 46004 also falls in October but is already left out by its state.
  EXPECT_EQ(sorted(octoberOuts), (std::vector<int>{46001, 46002, 46003}));
  EXPECT_EQ(opened, 46006);

  StockMovementParams none{0, -1, L"", L""};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品规格参数有误");
  Run("SpecStockoutDetailWindow", &none);
  std::vector<int> noRows = {-1};
  // No message box is expected for this window, only an empty list.
  Run("SpecStockinDetailWindow", &none, [&](htmlayout::CCoolWindow* w) { noRows = Ids(Find(w, L"#detail_list")); });
  EXPECT_TRUE(noRows.empty());
}

}  // namespace
}  // namespace qvtest
