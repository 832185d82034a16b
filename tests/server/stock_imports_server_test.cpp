// The opening-stock import on the private MariaDB: the sample through the chooser
// sets stock and positions and lists the refused rows, and a repeated key's later
// row wins in the import table. What the sample changes is put back afterwards, as
// the area shares one database.
#include <gtest/gtest.h>

#include "app/core/gui_task.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/import_run.h"
#include "services/list_import/staging.h"
#include "services/stock_utils/stock_imports.h"
#include "tests/server/import_samples_fixture.h"

namespace {

// The import is tested at two levels. One test drives the real chooser window with a sample file
// and compares stock, positions and error rows in the database; the other skips the window and
// feeds two rows straight into the staging step with two batch sizes. The first changes shared
// tables, so it copies the affected stock rows aside beforehand and restores from that copy at the
// end. The second works on the import table alone and needs no such undo.
class StockImportsOnServer : public qvtest::ImportSamplesOnServer {};

TEST_F(StockImportsOnServer, SampleThroughTheChooserSetsStockAndPositions) {
  // A run that broke off may have left this table behind, and the CREATE below would then fail.
  ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_kept_stock");
  ExecuteWithValues(s_,
                    "CREATE TABLE qv_kept_stock AS SELECT * FROM g_stock_spec WHERE WarehouseID = 2 AND SpecID IN "
                    "(1, 2, 3, 4)");
  // File and expected box are set before the window opens, because the modal call further down
  // does not return until the window is closed.
  sample = "stock.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> rows;
  // The task is queued first and runs inside the window's message loop. It may capture rows by
  // reference, as this scope outlives the modal call. A failed ASSERT leaves just the task, not
  // the test.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* chooser = FirstOpenWindow();
    ASSERT_NE(chooser, nullptr);
    // The option with the value 4 is the opening-stock import.
    EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(chooser, L"#search_style"), json::value(4)));
    htmlayout::input::Click(qvtest::Find(chooser, L"#btn_import"));
    // The error rows have to be collected here, while the message loop is still running, and are
    // examined after the window has closed.
    rows = TakeErrorRows();
  });
  RunWindowModalByName("ImportInfoWindow", nullptr, nullptr, nullptr);

  // The cells of a row are joined by "***", the code from the file first and the reason after it.
  EXPECT_TRUE(Has(rows, L"NOSUCH-002***商家编码不存在"));
  EXPECT_TRUE(Has(rows, L"6900001000003***仓库不存在"));
  EXPECT_TRUE(Has(rows, L"6900001000004***库存数不是数字"));
  EXPECT_EQ(rows.size(), 4u) << "caption row and three refusals";
  // SKU 1 on its own position (default), SKU 2 on "暂存" although its row named a
  // shelf, SKU 3's later row of the same position won and made the new position its
  // default.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(ss.SpecID, ':', FLOOR(ss.Stock), ':', ss.PriceCost, ':', "
                   "IFNULL(p.PositionsName, ss.PositionsID)) ORDER BY ss.SpecID) FROM g_stock_spec ss "
                   "LEFT JOIN g_cfg_positionslist p ON p.PositionsID = ss.PositionsID "
                   "WHERE ss.WarehouseID = 2 AND ss.SpecID IN (1, 2, 3, 4)"),
            (std::vector<std::string>{"1:30:71.5000:GZ-01-01,2:12:71.5000:GZ-01-01,3:9:72.0000:GZ-09-01,"
                                      "4:33:32.9500:GZ-01-01"}));
  // AND binds tighter than OR, so this takes the rows of SKUs 1 to 3 off position 6 and, in
  // addition, SKU 1 on position 6. Other SKUs' rows on that position stay out of the comparison.
  // SKU 2 shows why both queries are needed: its default position is still GZ-01-01, while its 12
  // pieces lie on 暂存.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(sp.SpecID, '@', sh.ShelfName, '/', p.PositionsName, '=', "
                   "FLOOR(sp.Stock)) ORDER BY sp.SpecID) FROM g_stock_positions sp "
                   "JOIN g_cfg_positionslist p ON p.PositionsID = sp.PositionsID "
                   "JOIN g_cfg_shelflist sh ON sh.ShelfID = p.ShelfID "
                   "WHERE sp.WarehouseID = 2 AND sp.SpecID IN (1, 2, 3) AND sp.PositionsID <> 6 OR "
                   "(sp.PositionsID = 6 AND sp.SpecID = 1)"),
            (std::vector<std::string>{"1@广州1号货架/GZ-01-01=30,2@暂存/暂存=12,3@广州9号货架/GZ-09-01=9"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_stock"), (std::vector<std::string>{"0"}))
      << "the shared table never held a row";

  // The order matters. The values come back from the kept copy first; then stock rows, positions
  // and shelves are deleted in that sequence, because the first two find their rows by joining to
  // the shelf's name. The kept table is dropped last, when nothing reads it any more.
  for (const char* undo : {
           "UPDATE g_stock_spec ss JOIN qv_kept_stock k ON k.RecID = ss.RecID SET ss.Stock = k.Stock, "
           "ss.PriceCost = k.PriceCost, ss.PositionsID = k.PositionsID",
           "UPDATE g_stock_positions sp JOIN qv_kept_stock k ON k.SpecID = sp.SpecID AND k.WarehouseID = "
           "sp.WarehouseID AND k.PositionsID = sp.PositionsID SET sp.Stock = k.Stock",
           "DELETE sp FROM g_stock_positions sp JOIN g_cfg_positionslist p ON p.PositionsID = sp.PositionsID "
           "JOIN g_cfg_shelflist sh ON sh.ShelfID = p.ShelfID WHERE sh.WarehouseID = 2 AND sh.ShelfName IN "
           "('暂存', '广州9号货架')",
           "DELETE p FROM g_cfg_positionslist p JOIN g_cfg_shelflist sh ON sh.ShelfID = p.ShelfID WHERE "
           "sh.WarehouseID = 2 AND sh.ShelfName IN ('暂存', '广州9号货架')",
           "DELETE FROM g_cfg_shelflist WHERE WarehouseID = 2 AND ShelfName IN ('暂存', '广州9号货架')",
           "DROP TABLE qv_kept_stock",
       })
    ExecuteWithValues(s_, undo);
}

TEST_F(StockImportsOnServer, LaterRowOfAKeyWinsInOneBatchAndAcrossBatches) {
  // The member bundles what the window would use: table, columns, form and the function that
  // stages a row.
  const ListImport::ImportMember m = StockUtils::StockImport();
  // This row names a shelf but no position; the later one names a position but no shelf. Both have
  // the same code and warehouse, and the missing parts are filled with 暂存.
  const ListImport::ImportRow first = {
      {L"GoodsNO", L"G1"},    {L"GoodsName", L"旧名"},       {L"SpecName", L"小"},   {L"SpecCode", L"S"},
      {L"SpecBarcode", L"K1"}, {L"Barcode", L"690-1"},        {L"WarehouseName", L"主仓"},
      {L"PriceCost", L"1.5"}, {L"Stock", L"10"},             {L"ShelfName", L"A区"}, {L"bDefPos", L"是"}};
  // Same key: "暂存" is what an empty position becomes.
  const ListImport::ImportRow later = {
      {L"GoodsNO", L"G2"},    {L"GoodsName", L"新名"},      {L"SpecName", L"大"},   {L"SpecCode", L"L"},
      {L"SpecBarcode", L"K1"}, {L"Barcode", L"690-2"},       {L"WarehouseName", L"主仓"},
      {L"PriceCost", L"2"},   {L"Stock", L"abc"},           {L"PositionsName", L"暂存"}, {L"bDefPos", L"否"}};
  // Created before the first TRUNCATE and alive for the whole loop, so that emptying, staging and
  // reading work on the session's own copy of the table.
  ListImport::SessionImportTable copy(s_, m.table);
  // With 100 both rows wait in one batch and meet there. With 1 the first row is already stored
  // when the second arrives. Both routes must give the same row.
  for (std::size_t batch : {std::size_t{100}, std::size_t{1}}) {
    SCOPED_TRACE(batch);
    ExecuteWithValues(s_, "TRUNCATE TABLE g_temp_import_stock");
    ListImport::ImportRunContext c(s_, m.table, m.columns, m.form, batch);
    m.appendRow(c, first);
    m.appendRow(c, later);
    // With the large batch nothing has been written until this call; without it the query below
    // would find no row.
    c.Flush();
    EXPECT_FALSE(c.Failed());
    // The later row wins column by column with one exception: Barcode stays 690-1 from the first
    // row. The shelf A区 gives way to 暂存, 否 is stored as 0, and "abc" is staged as typed, so the
    // number check does not happen at this stage.
    EXPECT_EQ(Column("SELECT CONCAT_WS('|', GoodsNO, GoodsName, SpecName, SpecCode, SpecBarcode, Barcode, "
                     "WarehouseName, PriceCost, Stock, PositionsName, ShelfName, bDefPos) FROM g_temp_import_stock"),
              (std::vector<std::string>{"G2|新名|大|L|K1|690-1|主仓|2|abc|暂存|暂存|0"}));
  }
}

}  // namespace
