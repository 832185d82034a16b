// The opening-stock import's row rules: the temporary position, the default-position
// flag, cells sent as written, and the heading maps the setting chooses.
#include <gtest/gtest.h>

#include "platform/base/textfuncs.h"
#include "services/list_import/import_entries.h"
#include "services/list_import/import_run.h"
#include "services/stock_utils/stock_imports.h"
#include "tests/services/import_run_fixture.h"

namespace {

using ListImport::ImportMember;
using ListImport::ImportRow;

// Runs the import's row function against the local test database and reads back what was bound, so
// the rules are checked on the values sent and not on stored rows.
class StockImports : public qvtest::ImportRunTest {
 protected:
  // The table has the twelve columns the import fills and no unique key, so rows sent by several
  // cases can pile up without a conflict.
  void SetUp() override {
    ImportRunTest::SetUp();
    db_.Exec(R"(create table g_temp_import_stock(GoodsNO, GoodsName, SpecName, SpecCode, SpecBarcode, Barcode,
                  WarehouseName, PriceCost, Stock, PositionsName, ShelfName, bDefPos TINYINT))");
  }
  // The values one row binds ("type:value" as the server decodes them). SQLite has
  // no ON DUPLICATE KEY, so the statement goes without its suffix here; the update
  // itself is tried on MariaDB.
  std::vector<std::string> Bound(const ImportRow& row) {
    // Builds a new member for each row, so clearing its form here does not reach the one whose
    // suffix the last test checks.
    ImportMember m = StockUtils::StockImport();
    m.form = {};
    ListImport::ImportRunContext c(MainServerSession(), m.table, m.columns, m.form);
    // Counted before the row is added, so a row that sends nothing gives an empty list rather than
    // the binds of an earlier request.
    const size_t before = RequestCount();
    m.appendRow(c, row);
    // The request is looked for only after this flush, which sends any row still held back.
    c.Flush();
    EXPECT_TRUE(c.Errors().Rows.empty()) << "no stock row is refused by the client";
    std::vector<std::string> out;
    const auto all = Requests();
    if (all.size() > before)
      for (const auto& u : all.back().uses) out.push_back(u.value.Text());
    return out;
  }
  // Deletes first so that the key has exactly one row when a test sets it twice. The setting has
  // to be in place before StockImport is called, since the member it returns already holds the
  // chosen headings.
  void SetCompetitor(int v) {
    db_.Exec("delete from g_cfg_sys where CfgKey='import_competitorid'");
    db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('import_competitorid', '" + std::to_string(v) +
             "')");
  }
  // Price and stock are expected in this form too: they travel as the text of the cell, and only
  // the default flag is sent as a whole number.
  static std::string S(const std::string& v) { return "1:" + v; }
  static std::string I(int v) { return "3:" + std::to_string(v); }
};

// A missing position or the temporary one sets both position and shelf to the temporary name. Any
// other position keeps the shelf as given, or an empty text without one. The flag is 1 only for
// exactly 是 or 1.
TEST_F(StockImports, RowsTakeTheTemporaryPositionAndTheDefaultFlag) {
  // Position, shelf and flag are left out on purpose, so each case adds just the cells it is
  // about.
  const ImportRow base = {{L"GoodsNO", L"G1"},         {L"GoodsName", L"T恤"},  {L"SpecName", L"小码"},
                          {L"SpecCode", L"S"},         {L"SpecBarcode", L"A1"}, {L"Barcode", L"690"},
                          {L"WarehouseName", L"主仓"}, {L"PriceCost", L"1.5"},  {L"Stock", L"10"}};
  struct Case {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> cells;
    std::string position, shelf;
    int flag;
  };
  for (const Case& c : std::vector<Case>{
           {"no position: both temporary", {{L"ShelfName", L"A区"}}, "暂存", "暂存", 0},
           {"temporary position overrides the shelf",
            {{L"PositionsName", L"暂存"}, {L"ShelfName", L"A区"}},
            "暂存",
            "暂存",
            0},
           {"position keeps its shelf", {{L"PositionsName", L"A-01"}, {L"ShelfName", L"A区"}}, "A-01", "A区", 0},
           {"position without shelf", {{L"PositionsName", L"A-01"}}, "A-01", "", 0},
           {"quote sent unchanged",
            {{L"PositionsName", L"A'1"}, {L"ShelfName", L"O'Shelf"}},
            "A'1",
            "O'Shelf",
            0},
           {"blank position is a position", {{L"PositionsName", L" "}}, " ", "", 0},
           {"是", {{L"bDefPos", L"是"}}, "暂存", "暂存", 1},
           {"1", {{L"bDefPos", L"1"}}, "暂存", "暂存", 1},
           {"否", {{L"bDefPos", L"否"}}, "暂存", "暂存", 0},
           {"0", {{L"bDefPos", L"0"}}, "暂存", "暂存", 0},
           {"Y", {{L"bDefPos", L"Y"}}, "暂存", "暂存", 0},
           {"√ is no yes here", {{L"bDefPos", L"√"}}, "暂存", "暂存", 0},
           {"是 with blanks", {{L"bDefPos", L" 是"}}, "暂存", "暂存", 0},
       }) {
    SCOPED_TRACE(c.what);
    // A copy for each case keeps the cells of one from leaking into the next.
    ImportRow row = base;
    for (const auto& [k, v] : c.cells) row[k] = v;
    EXPECT_EQ(Bound(row), (std::vector<std::string>{S("G1"), S("T恤"), S("小码"), S("S"), S("A1"), S("690"),
                                                    S("主仓"), S("1.5"), S("10"), S(c.position), S(c.shelf),
                                                    I(c.flag)}));
  }
  // Nothing is checked or trimmed: the procedure judges the cells.
  EXPECT_EQ(Bound({{L"Stock", L" 十 "}, {L"PriceCost", L"abc"}}),
            (std::vector<std::string>{S(""), S(""), S(""), S(""), S(""), S(""), S(""), S("abc"), S(" 十 "),
                                      S("暂存"), S("暂存"), I(0)}));
}

TEST_F(StockImports, MemberFormAndHeadings) {
  // Some captions of the maps start with a blank; the preset mapping trims them.
  auto columnsOf = [](const std::wstring& map) {
    // Joins the captions in map order, each closed by a semicolon, so a missing, extra or moved
    // column changes the text.
    std::wstring out;
    for (const auto& c : ListImport::ParseHeadingMap(map, L"")) out += Trim(c.caption) + L";";
    return out;
  };
  SetCompetitor(0);
  const ImportMember own = StockUtils::StockImport();
  EXPECT_EQ(columnsOf(own.headings),
            L"货品编号;货品名称;规格名称;规格码;商家编码;货品条码;仓库名称;成本价;初始库存;库位;货架;是否默认货位;");
  SetCompetitor(1);
  EXPECT_EQ(columnsOf(StockUtils::StockImport().headings),
            L"商品代码;商品名称;规格名称;规格代码;商家编码;商品条码;仓库名称;成本价;库存数;库位名称;货架名称;"
            L"是否默认货位;");
  // These are the names of the cells in a row, not the captions of the file, so one list fits both
  // heading maps.
  EXPECT_EQ(own.required, L"SpecBarcode,WarehouseName,Stock");
  EXPECT_EQ(own.procedure, "call SP_IMPORT_STOCK(:OperatorID)");
  EXPECT_EQ(own.resultColumns, (std::vector<std::string>{"Input", "ErrorMsg"}));
  // The key columns and the barcode stay with the first row of a key.
  EXPECT_EQ(own.form.suffix,
            " ON DUPLICATE KEY UPDATE GoodsName=VALUES(GoodsName),GoodsNO=VALUES(GoodsNO),"
            "SpecName=VALUES(SpecName),SpecCode=VALUES(SpecCode),PriceCost=VALUES(PriceCost),Stock=VALUES(Stock),"
            "bDefPos=VALUES(bDefPos),ShelfName=VALUES(ShelfName) ");
  EXPECT_FALSE(own.form.ignore);
  // Compares the function's address only; no import is started.
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportStock), &StockUtils::ImportStock);
}

}  // namespace
