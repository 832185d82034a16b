// The return bill designer on its page: what a first opening shows, hidden columns
// keeping their places through a save and a reopening, and the box tools.
#include <gtest/gtest.h>

#include <string>

#include "printing/bill_designer/bill_designer_window.h"
#include "services/bill_template/bill_template.h"
#include "tests/printing/bill_designer_fixture.h"

namespace qvtest {
namespace {

// Each test clears the stored sellback template, opens the real design page through Run and works
// on it in a callback while the window is open. The callback copies what it sees into locals and
// saves; the expectations after Run compare those locals and the JSON stored under this key. Runs
// within one test share the database, so a later opening shows what an earlier one saved.
constexpr const char* kSellbackKey = "print_sellback_data";
constexpr const wchar_t* kAllColumns =
    L"SeqNO,GoodsType,PicName,SpecBarCode,GoodsNO,GoodsName,GoodsName2,SpecName,SpecCode,bFit,SellCount,"
    L"StockinCount,SellPrice,SellDis,SellTotal,BarCode,Remark,PositionsName,PriceDetailDis";

using SellbackDesigner = BillDesignerTest;

// A row's index in the saved table is the column's place, so a hidden column must keep an entry.
// PicName is the third of nineteen names: once hidden, entry 2 carries no field while SpecBarCode
// stays at entry 3.
TEST_F(SellbackDesigner, AHiddenColumnLeavesAnEmptyEntryAndComesBackAtItsPlace) {
  db_.Exec("delete from g_cfg_sys where CfgKey='print_sellback_data'");
  std::wstring first, width, height, tools, reopened;
  int result = 0;
  result = Run("SellbackPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    auto* d = dynamic_cast<CBillDesignerWindow*>(w);
    width = d->PageWidth().ToWString(0, true);
    height = d->PageHeight().ToWString(0, true);
    first = Columns(w);
    // the receiving time is offered once, under its own column
    tools = std::to_wstring(w->root().select_all(L"#tools [field=RcvTime]").size()) +
            std::to_wstring(w->root().select_all(L"#tools [field=StockinTime]").size());
    in::RightClick(El(w, L"#panel [table]"));
    in::Click(El(w, L"#tab_col_mnu li[col=PicName]"));
    DragOnto(Tool(w, L"SellbackNO"), Block(w, 0));
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(width + L"x" + height, L"210x297");
  EXPECT_EQ(first, kAllColumns);
  // Two counts written side by side: one RcvTime tool, then no StockinTime tool.
  EXPECT_EQ(tools, L"10");
  const json::value saved = ParseBillTemplate(Stored(kSellbackKey));
  const json::value rows = saved.get_item("table").get_item("rows");
  ASSERT_EQ(rows.length(), 19);
  // A null entry and a map without a field both pass as the empty one.
  EXPECT_FALSE(rows.get_item(2).is_map() && !BillTemplateText(rows.get_item(2), "field").empty());
  EXPECT_EQ(BillTemplateText(rows.get_item(3), "field"), L"SpecBarCode");
  EXPECT_EQ(BillTemplateText(rows.get_item(3), "name"), L"商家编码");
  EXPECT_TRUE(saved.get_item("table").get_item("grid").is_undefined());
  EXPECT_EQ(BillTemplateText(saved.get_item("title").get_item("rows").get_item(0), "field"), L"SellbackNO");

  // reopened: the hidden picture column stays hidden, the others in their order
  Run("SellbackPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    reopened = Columns(w);
    height = dynamic_cast<CBillDesignerWindow*>(w)->PageHeight().ToWString(0, true);
  });
  EXPECT_EQ(reopened, L"SeqNO,GoodsType,SpecBarCode,GoodsNO,GoodsName,GoodsName2,SpecName,SpecCode,bFit,SellCount,"
                      L"StockinCount,SellPrice,SellDis,SellTotal,BarCode,Remark,PositionsName,PriceDetailDis");
  EXPECT_EQ(height, L"297");

  // a stored template without a height opens at 140 mm, its columns at their indexes
  Store(kSellbackKey, R"({"width":"200","table":{"rows":[{"field":"SellTotal"},{},{"field":"SeqNO"}]}})");
  // The empty second entry yields no column, so three stored rows open as two columns, in stored
  // order.
  Run("SellbackPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    reopened = Columns(w);
    height = dynamic_cast<CBillDesignerWindow*>(w)->PageHeight().ToWString(0, true);
  });
  EXPECT_EQ(reopened, L"SellTotal,SeqNO");
  EXPECT_EQ(height, L"140");
}

TEST_F(SellbackDesigner, PaddingOnTheTableChangesEveryCellAndMarginStopsAtZero) {
  db_.Exec("delete from g_cfg_sys where CfgKey='print_sellback_data'");
  std::wstring first, last, margin;
  Run("SellbackPrintDesignWindow", nullptr, [&](CCoolWindow* w) {
    // The click lands on one cell of GoodsName and select_block widens the selection. The first
    // column's top cell and the last column's bottom cell are read afterwards to show that the
    // padding reached the whole table.
    in::RightClick(El(w, L"#panel [col=GoodsName] > div:last-child"));
    in::Click(El(w, L"#td_mnu li[cmd=select_block]"));
    Tick();
    in::Click(El(w, L"#padding_plus"));
    Tick();
    first = El(w, L"#panel [col=SeqNO] > div").get_declared_style(L"padding-top");
    last = El(w, L"#panel [col=PriceDetailDis] > div:last-child").get_declared_style(L"padding-top");
    DragOnto(Tool(w, L"Remark"), Block(w, 1));
    // The dropped field is clicked first so that the margin button acts on it and no longer on the
    // table.
    in::Click(Block(w, 1).child(0));
    in::Click(El(w, L"#margin_minus"));
    Tick();
    margin = Block(w, 1).child(0).get_declared_style(L"margin");
    in::Click(El(w, L"#grid"));
    Save(w);
  });
  EXPECT_EQ(first, L"2mm");
  EXPECT_EQ(last, L"2mm");
  EXPECT_EQ(margin, L"0mm");
  const json::value table = ParseBillTemplate(Stored(kSellbackKey)).get_item("table");
  EXPECT_EQ(BillTemplateInt(table, "padding"), 2);
  // Clicking the grid switch stores a real boolean false, which reads as 0; in the test above,
  // where it is left alone, the key is absent.
  EXPECT_TRUE(table.get_item("grid").is_bool());
  EXPECT_EQ(BillTemplateInt(table, "grid"), 0);
}

}  // namespace
}  // namespace qvtest
