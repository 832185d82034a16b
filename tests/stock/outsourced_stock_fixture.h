/*
 * Marks the highest stock-out and command log ids before a case, so that whatever lies above them
 * counts as the case's own. The static helpers drive the window (choose a warehouse, search, run a
 * row command), while the query helpers read the database to show what the command left there. The
 * base fixture is set up first and torn down last, and the stock-in mark lastStockin_ is not set
 * here.
 */
#pragma once
// 委外仓库库存 on the private MariaDB with the demo's outsourced warehouses 81001-81009,
// opened by name and driven as a user would; the documents a case makes and the stock
// figures it changes are put back afterwards.
#include <string>
#include <vector>

#include "stock_in_fixture.h"

namespace qvtest {

inline constexpr int kKejie = 81001;  // kind 1
inline constexpr int kShunfeng = 81003;
inline constexpr int kJd = 81005;  // kind 5: asked through the WMS

class OutsourcedStockOnServer : public StockInOnServer {
 protected:
  void SetUp() override {
    StockInOnServer::SetUp();
    // TearDown sets the flag back to 1, so these goods are unblocked only while a case runs.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=81001");
    // IFNULL gives 0 on an empty table, which keeps the "StockoutID>" conditions built from it
    // valid SQL.
    lastStockout_ = One("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout");
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
  }
  void TearDown() override {
    // Goes first: a fault trigger left on g_stock_spec would also fire on the UPDATE below and
    // could make the restore fail.
    Exec("DROP TRIGGER IF EXISTS qvtest_outer_fault");
    const std::string newer = " WHERE StockoutID>" + lastStockout_;
    // The log names the stock-out in StockID, so the shared condition does not fit it.
    Exec("DELETE FROM g_stockout_log WHERE StockID>" + lastStockout_);
    Exec("DELETE FROM g_stock_stockoutdetail" + newer);
    Exec("DELETE FROM g_stock_stockout" + newer);
    Exec("DELETE FROM g_stock_positions WHERE WarehouseID IN (81001, 81003, 81005)");
    // Fixed figures by RecID, not a saved copy: 81002 returns to 5, 5 and 8, and ELSE 1 serves
    // 81008. A changed demo figure must be changed here too.
    Exec("UPDATE g_stock_spec SET Stock=CASE RecID WHEN 81001 THEN 10 WHEN 81002 THEN 5 WHEN 81003 THEN 9 "
         "WHEN 81004 THEN 4 WHEN 81005 THEN 3 WHEN 81006 THEN 2 WHEN 81007 THEN 7 ELSE 1 END, "
         "OldStock=CASE RecID WHEN 81001 THEN 10 WHEN 81002 THEN 5 WHEN 81003 THEN 9 WHEN 81004 THEN 4 "
         "WHEN 81005 THEN 3 WHEN 81006 THEN 2 WHEN 81007 THEN 6 ELSE 1 END, "
         "OuterStock=CASE RecID WHEN 81001 THEN 10 WHEN 81002 THEN 8 WHEN 81003 THEN 6 WHEN 81004 THEN 2 "
         "WHEN 81005 THEN 3 WHEN 81006 THEN 2 WHEN 81007 THEN 6 ELSE 1 END, "
         "OuterSnd=IF(RecID=81003, '1', '0') WHERE RecID BETWEEN 81001 AND 81008");
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module IN ('outer', 'wms') AND FirstArg LIKE '8100%'");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=81001");
    StockInOnServer::TearDown();
  }

  static void ChooseWarehouseOf(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#warehouse_list"), json::value(id)));
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int cause, const std::wstring& text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#search_cause"), json::value(cause)));
    Type(w, L"#search_item", text);
    htmlayout::input::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // Ticks the SKU's row alone and runs a row command on it.
  static void Command(htmlayout::CCoolWindow* w, int spec, const wchar_t* item) {
    const htmlayout::dom::element list = Find(w, L"#goods_list");
    // A Ctrl click toggles one row and leaves the others, so this unticks what an earlier command
    // left ticked.
    for (const htmlayout::dom::element& row : list.select_all(L":root > tr:checked"))
      htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    Tick(list, {spec});
    Menu(w, Row(list, spec), item);
  }
  // Gives "?" when the row is not listed, which tells it apart from an empty cell.
  static std::wstring Cell(htmlayout::CCoolWindow* w, int spec, const wchar_t* field) {
    const htmlayout::dom::element row = Row(Find(w, L"#goods_list"), spec);
    return row ? GetElemText(row, std::wstring(L"td[field=") + field + L"]") : L"?";
  }
  // Stock, system stock and outsourced stock of the demo row, as whole numbers.
  std::string Stocks(int recId) {
    return One("SELECT CONCAT(CAST(Stock AS SIGNED), '|', CAST(OldStock AS SIGNED), '|', CAST(OuterStock AS SIGNED)) "
               "FROM g_stock_spec WHERE RecID=" + std::to_string(recId));
  }
  // The new stock-ins: "status|cause|remark|count of its lines", oldest first.
  std::vector<std::string> NewStockins() {
    // Lines read as SKU x count, as in "81003x-3" for a stock lowered from 9 to 6; the closing 1
    // or 0 tells whether OuterOrderNO is filled. Without IFNULL a document with no lines would
    // turn the whole text NULL.
    return Column("SELECT CONCAT(si.Status, '|', si.TheCause, '|', si.Remark, '|', "
                  "IFNULL((SELECT GROUP_CONCAT(CONCAT(d.SpecID, 'x', CAST(d.GoodsCount AS SIGNED))) FROM "
                  "g_stock_stockindetail d WHERE d.StockinID=si.StockinID), ''), '|', si.OuterOrderNO<>'') "
                  "FROM g_stock_stockin si WHERE si.StockinID>" + lastStockin_ + " ORDER BY si.StockinID");
  }
  std::vector<std::string> NewStockouts() {
    return Column("SELECT CONCAT(so.Status, '|', so.TheCause, '|', so.Remark, '|', "
                  "IFNULL((SELECT GROUP_CONCAT(CONCAT(d.SpecID, 'x', CAST(d.GoodsCount AS SIGNED))) FROM "
                  "g_stock_stockoutdetail d WHERE d.StockoutID=so.StockoutID), ''), '|', so.OuterOrderNO<>'') "
                  "FROM g_stock_stockout so WHERE so.StockoutID>" + lastStockout_ + " ORDER BY so.StockoutID");
  }
  std::vector<std::string> DeliveriesSent() {
    // Spaces are stripped so that cases can compare a prefix such as "[81001,5,".
    return Column("SELECT REPLACE(Args, ' ', '') FROM dev_ext_cmd_log WHERE Module='outer' AND "
                  "Method='deliver_order' AND RecID>" + lastCmd_ + " ORDER BY RecID");
  }
  // After a confirmed command this is the result message, not the question before it; empty if no
  // box was shown.
  std::wstring LastBoxText() {
    const auto boxes = boxes_.Boxes();
    return boxes.empty() ? L"" : boxes.back().text;
  }

  std::string lastStockout_, lastCmd_;
};

}  // namespace qvtest
