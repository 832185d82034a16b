// The position and shelf imports on the private MariaDB: the shelves sample through
// "货位设置" creates shelves and positions, the positions sample binds SKUs to
// positions with their dates and defaults, and a repeated key's later row wins (or is
// dropped) in the import table. What the samples change is put back afterwards, as
// the area shares one database.
#include <gtest/gtest.h>

#include "app/core/gui_task.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/import_run.h"
#include "services/list_import/staging.h"
#include "services/stock_utils/position_imports.h"
#include "tests/server/import_samples_fixture.h"

namespace {

class PositionImportsOnServer : public qvtest::ImportSamplesOnServer {
 protected:
  // Runs the statements in the order given. A delete that finds its rows through a join must
  // therefore stand before the one that removes the joined rows.
  void Undo(std::initializer_list<const char*> statements) {
    for (const char* sql : statements) ExecuteWithValues(s_, sql);
  }
};

// The shelf query further down uses a LEFT JOIN so that a shelf without positions still shows,
// with '-' in place of a position name. That is how 广州3号货架 and 广州4号货架 prove that they were created
// empty.
TEST_F(PositionImportsOnServer, ShelvesSampleThroughThePositionSettingsWindow) {
  sample = "shelfpositions.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> rows;
  std::wstring shelves;
  // Posted before the modal call, which holds this thread until the window is gone, so the task
  // has to run from within it. The results go into the outer variables for the checks that follow.
  // A failing ASSERT in here leaves just the lambda, not the test.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_NE(w, nullptr);
    // The choice decides which shelves the list shows; warehouse 2 is also the one the query and
    // the clean-up below name.
    EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(w, L"#sel_warehouse"), json::value(2)));
    const htmlayout::dom::element button = qvtest::Find(w, L"#btn_import");
    EXPECT_EQ(button.text(), L"导入货位");
    htmlayout::input::Click(button);
    shelves = qvtest::Find(w, L"#shelf_list").text();
    rows = TakeErrorRows();
  });
  RunWindowModalByName("CargoSettingWindow", nullptr, nullptr, nullptr);

  EXPECT_NE(shelves.find(L"广州2号货架"), std::wstring::npos) << "the list shows the new shelves";
  EXPECT_TRUE(Has(rows, L"广州分仓 广州3号货架 GZ-01-01***货位已在其他货架"));
  EXPECT_TRUE(Has(rows, L"没有这个仓 A区 A-9***仓库不存在"));
  EXPECT_TRUE(Has(rows, L"杭州主仓  A-01-09***货架名称不能为空"));
  EXPECT_EQ(rows.size(), 4u) << "caption row and three refusals";
  // The repeated GZ-02-01 went once; the temporary and the empty position named only
  // their shelves, both of them.
  EXPECT_EQ(
      Column("SELECT GROUP_CONCAT(CONCAT(sh.ShelfName, '/', IFNULL(p.PositionsName, '-')) "
             "ORDER BY sh.ShelfName, p.PositionsName) FROM g_cfg_shelflist sh "
             "LEFT JOIN g_cfg_positionslist p ON p.ShelfID = sh.ShelfID "
             "WHERE sh.WarehouseID = 2 AND sh.ShelfName IN ('广州2号货架', '广州3号货架', '广州4号货架')"),
      (std::vector<std::string>{"广州2号货架/GZ-02-01,广州2号货架/GZ-02-02,广州3号货架/-,广州4号货架/-"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_positions"), (std::vector<std::string>{"0"}))
      << "the shared table never held a row";

  // Positions go first, since their delete finds them through the shelf rows that the second
  // statement removes.
  Undo(
      {"DELETE p FROM g_cfg_positionslist p JOIN g_cfg_shelflist sh ON sh.ShelfID = p.ShelfID WHERE "
       "sh.WarehouseID = 2 AND sh.ShelfName IN ('广州2号货架', '广州3号货架', '广州4号货架')",
       "DELETE FROM g_cfg_shelflist WHERE WarehouseID = 2 AND ShelfName IN ('广州2号货架', '广州3号货架', "
       "'广州4号货架')"});
}

// Changes three SKUs of warehouse 1, so their default positions are set aside first and put back
// at the end. The rows they get in g_stock_positions are deleted instead.
TEST_F(PositionImportsOnServer, PositionsSampleBindsSkusWithDatesAndDefaults) {
  // A run that stopped before its clean-up would leave this table behind, and the CREATE below
  // would then fail.
  ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_kept_positions");
  // RecID is kept beside the position because the restoring update joins on it.
  ExecuteWithValues(s_,
                    "CREATE TABLE qv_kept_positions AS SELECT RecID, PositionsID FROM g_stock_spec "
                    "WHERE WarehouseID = 1 AND SpecID IN (40, 41, 42)");
  sample = "positions.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  // The empty json value means that no import option is set, so no position is emptied, cleared or
  // made a default by option.
  StockUtils::ImportPositions(json::value(), nullptr);
  const std::vector<std::wstring> rows = TakeErrorRows();

  EXPECT_TRUE(Has(rows, L"NOSUCH-003***商家编码不存在"));
  EXPECT_TRUE(Has(rows, L"6900001000040***仓库不存在"));
  EXPECT_EQ(rows.size(), 3u) << "caption row and two refusals";
  // A-09-01 is new and created once on the first shelf its rows name; an unreadable
  // date was stored as no date; SKU 41's later row made the position its default.
  EXPECT_EQ(
      Column("SELECT GROUP_CONCAT(CONCAT(sp.SpecID, '@', sh.ShelfName, '/', p.PositionsName, '=', "
             "IFNULL(sp.ProductionDate, '-'), '~', IFNULL(sp.Shelflife, '-')) ORDER BY sp.SpecID, "
             "p.PositionsName) FROM g_stock_positions sp "
             "JOIN g_cfg_positionslist p ON p.PositionsID = sp.PositionsID "
             "JOIN g_cfg_shelflist sh ON sh.ShelfID = p.ShelfID "
             "WHERE sp.WarehouseID = 1 AND sp.SpecID IN (40, 41, 42)"),
      (std::vector<std::string>{"40@A区货架/A-01-01=2026-01-01~-,40@A区货架/A-09-01=2026-05-06~2027-05-06,"
                                "41@A区货架/A-09-01=2026-05-06~-,42@暂存/暂存=-~-"}));
  // The default lives in g_stock_spec, apart from the position rows checked above. SKU 40 has two
  // positions there but one default, A-09-01.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(ss.SpecID, ':', p.PositionsName) ORDER BY ss.SpecID) "
                   "FROM g_stock_spec ss JOIN g_cfg_positionslist p ON p.PositionsID = ss.PositionsID "
                   "WHERE ss.WarehouseID = 1 AND ss.SpecID IN (40, 41, 42)"),
            (std::vector<std::string>{"40:A-09-01,41:A-09-01,42:暂存"}));
  // A-09-01 was created on A区货架, and the import must not leave D区货架 behind as a shelf of its own.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_cfg_shelflist WHERE ShelfName = 'D区货架'"),
            (std::vector<std::string>{"0"}));

  // The order matters. The defaults come back first, while the kept table exists; the positions go
  // before the shelf 暂存, as their delete looks up its name; the kept table is dropped last.
  Undo(
      {"UPDATE g_stock_spec ss JOIN qv_kept_positions k ON k.RecID = ss.RecID SET ss.PositionsID = "
       "k.PositionsID",
       "DELETE FROM g_stock_positions WHERE WarehouseID = 1 AND SpecID IN (40, 41, 42)",
       "DELETE p FROM g_cfg_positionslist p JOIN g_cfg_shelflist sh ON sh.ShelfID = p.ShelfID WHERE "
       "sh.WarehouseID = 1 AND (p.PositionsName = 'A-09-01' OR sh.ShelfName = '暂存')",
       "DELETE FROM g_cfg_shelflist WHERE WarehouseID = 1 AND ShelfName = '暂存'",
       "DROP TABLE qv_kept_positions"});
}

// Works on the import table alone and does not run the procedures behind it. The positions rows
// share barcode, warehouse and position but differ in GoodsNO, and still count as one key.
TEST_F(PositionImportsOnServer, RepeatedKeysLaterPositionRowWinsLaterShelfRowIsDropped) {
  using ListImport::ImportRow;
  const ListImport::ImportMember positions = StockUtils::PositionsImport(json::value());
  const ListImport::ImportMember shelves = StockUtils::ShelfPositionsImport();
  // The date abc cannot be read and 2024/5/6 can, so one row covers both outcomes of the
  // conversion.
  const ImportRow first = {{L"GoodsNO", L"G1"},         {L"SpecBarcode", L"K1"},
                           {L"WarehouseName", L"主仓"}, {L"PositionsName", L"A-01"},
                           {L"ShelfName", L"A区"},      {L"bDefPos", L"是"},
                           {L"ProductionDate", L"abc"}, {L"Shelflife", L"2024/5/6"}};
  // Leaves Shelflife out and brings a valid ProductionDate. Of this row just the shelf and the
  // default mark are taken over: B区 replaces A区 and 否 turns the 1 of 是 into 0, while GoodsNO stays
  // G1 and both dates stay those of the first row.
  const ImportRow later = {{L"GoodsNO", L"G2"},
                           {L"SpecBarcode", L"K1"},
                           {L"WarehouseName", L"主仓"},
                           {L"PositionsName", L"A-01"},
                           {L"ShelfName", L"B区"},
                           {L"bDefPos", L"否"},
                           {L"ProductionDate", L"2025-1-1"}};
  // Declared outside the loop so that it lasts through both batch sizes and both imports.
  ListImport::SessionImportTable copy(s_, positions.table);
  // With 100 the repeated rows fit into one batch, with 1 each row is a batch of its own. The
  // outcome must be the same whether the key repeats within a batch or across two.
  for (std::size_t batch : {std::size_t{100}, std::size_t{1}}) {
    SCOPED_TRACE(batch);
    // Without this the second round would meet the rows of the first, and the repeated key would
    // no longer start from an empty table.
    ExecuteWithValues(s_, "TRUNCATE TABLE g_temp_import_positions");
    ListImport::ImportRunContext c(s_, positions.table, positions.columns, positions.form, batch);
    positions.appendRow(c, first);
    positions.appendRow(c, later);
    // Rows still waiting in an unfilled batch are written here; with a batch of 100 the table
    // could not be checked without it.
    c.Flush();
    EXPECT_FALSE(c.Failed());
    // The strict server took the zero date; the other columns keep the first row's.
    EXPECT_EQ(
        Column(
            "SELECT CONCAT_WS('|', GoodsNO, SpecBarcode, WarehouseName, PositionsName, ShelfName, bDefPos, "
            "ProductionDate, Shelflife) FROM g_temp_import_positions"),
        (std::vector<std::string>{"G1|K1|主仓|A-01|B区|0|0000-00-00 00:00:00|2024-05-06 00:00:00"}));

    // The shelves import is checked in the same table, so the positions row must be gone first.
    ExecuteWithValues(s_, "TRUNCATE TABLE g_temp_import_positions");
    ListImport::ImportRunContext d(s_, shelves.table, shelves.columns, shelves.form, batch);
    // Rows without position are keyed by their shelf.
    for (const auto& [shelf, position] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"A区", L"A-01"}, {L"B区", L"A-01"}, {L"C区", L"暂存"}, {L"D区", L""}, {L"C区", L""}})
      shelves.appendRow(d,
                        {{L"WarehouseName", L"主仓"}, {L"ShelfName", shelf}, {L"PositionsName", position}});
    d.Flush();
    EXPECT_FALSE(d.Failed());
    // Five rows come down to three. The second A-01 is dropped although its shelf B区 differs, so
    // A区 stays. 暂存 is stored as an empty position, which makes the first C区 row equal in key to
    // the last one, and D区 stands alone.
    EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT_WS('|', WarehouseName, PositionsName, ShelfName) ORDER BY "
                     "ShelfName) FROM g_temp_import_positions"),
              (std::vector<std::string>{"主仓|A-01|A区,主仓||C区,主仓||D区"}));
  }
}

TEST_F(PositionImportsOnServer, OptionsEmptyOrDropTheSkusOtherPositionsAndSetADefault) {
  // SKU 43 in 杭州主仓: 5 on A-01-01 (id 1), none on B-01-01 (id 4), 2 on the temporary
  // position (-1), no default. The sheet names A-01-02 (id 2), in one case also
  // A-01-01 and B-01-01 with B-01-01 marked default.
  const std::string kept =
      Column("SELECT PositionsID FROM g_stock_spec WHERE WarehouseID = 1 AND SpecID = 43").at(0);
  // Puts the same start in place for each case: 5, 0 and 2 pieces, together 7. The delete comes
  // first because the previous case leaves its own rows behind. A defaultBefore of 0 means no
  // default.
  auto setUp = [&](int defaultBefore) {
    Undo({"DELETE FROM g_stock_positions WHERE WarehouseID = 1 AND SpecID = 43",
          "INSERT INTO g_stock_positions (PositionsID, SpecID, WarehouseID, Priority, Stock) VALUES "
          "(1, 43, 1, 1, 5), (4, 43, 1, 2, 0), (-1, 43, 1, 3, 2)"});
    ExecuteWithValues(s_, "UPDATE g_stock_spec SET PositionsID = :p WHERE WarehouseID = 1 AND SpecID = 43",
                      {defaultBefore});
  };
  using Rows = std::vector<std::pair<const wchar_t*, const wchar_t*>>;  // position, default mark
  // Takes one sheet through the whole import: rows are appended, flushed, and then worked on by
  // the procedure. The table object is made anew per call, so the cases need no TRUNCATE between
  // them.
  auto run = [&](const json::value& options, const Rows& rows) {
    const ListImport::ImportMember m = StockUtils::PositionsImport(options);
    ListImport::SessionImportTable copy(s_, m.table);
    ListImport::ImportRunContext c(s_, m.table, m.columns, m.form);
    for (const auto& [position, def] : rows)
      m.appendRow(c, {{L"SpecBarcode", L"6900001000043"},
                      {L"WarehouseName", L"杭州主仓"},
                      {L"ShelfName", L"A区货架"},
                      {L"PositionsName", position},
                      {L"bDefPos", def}});
    c.Flush();
    // The procedure reads what Flush wrote, so it has to come after it. Rows it returns are
    // ignored, as the cases judge the stored state.
    ForEachRow(
        m.procedure, s_, [](const soci::row&) { return true; }, m.procedureValues);
  };
  // Gives the positions in id order and the default as one string, such as "-1=2,1=5,2=0,4=0
  // default 0". The IFNULL keeps the string when no position is left, since CONCAT with a NULL
  // would be NULL.
  auto state = [&] {
    return Column(
        "SELECT CONCAT(IFNULL((SELECT GROUP_CONCAT(CONCAT(PositionsID, '=', FLOOR(Stock)) ORDER BY "
        "PositionsID) FROM g_stock_positions WHERE WarehouseID = 1 AND SpecID = 43), ''), ' default ', "
        "(SELECT PositionsID FROM g_stock_spec WHERE WarehouseID = 1 AND SpecID = 43))");
  };
  // The positions' sum and the SKU's own stock row, which no option may change.
  auto total = [&] {
    return Column(
        "SELECT CONCAT(FLOOR(SUM(Stock)), ' of ', (SELECT FLOOR(Stock) FROM g_stock_spec WHERE WarehouseID = 1 "
        "AND SpecID = 43)) FROM g_stock_positions WHERE WarehouseID = 1 AND SpecID = 43");
  };
  // The 7 is the sum that setUp stores. The SKU's own stock can be read before the first setUp,
  // because setUp changes just PositionsID in that row.
  const std::vector<std::string> totalBefore = {
      "7 of " + Column("SELECT FLOOR(Stock) FROM g_stock_spec WHERE WarehouseID = 1 AND SpecID = 43").at(0)};
  // Counts 1 when the default names a position the SKU has no row for. A default of 0 means none
  // and is left out.
  auto danglingDefault = [&] {
    return Column(
        "SELECT COUNT(*) FROM g_stock_spec ss WHERE ss.WarehouseID = 1 AND ss.SpecID = 43 AND ss.PositionsID <> 0 "
        "AND NOT EXISTS (SELECT 1 FROM g_stock_positions sp WHERE sp.SpecID = 43 AND sp.PositionsID = "
        "ss.PositionsID)");
  };
  // Sends a 0 for an option that is off, whereas the first case passes no map at all.
  auto options = [](int setZero, int clear, int def) {
    json::value m = json::value::make_map();
    m.set_item("bsetzero", json::value(setZero));
    m.set_item("bclearposition", json::value(clear));
    m.set_item("bdefpostion", json::value(def));
    return m;
  };
  // Names id 2 alone. Set zero gathers 5 + 0 + 2 = 7 there and leaves the other rows at 0. Clear
  // removes ids 1 and 4 and moves just the 5, as the temporary row stays with its 2. Both together
  // give "-1=0,2=7".
  const Rows one{{L"A-01-02", L"否"}};
  // Ids 1 and 4 are named here, so id 1 keeps its 5 and just the 2 of the temporary position
  // moves. It goes to id 4, marked as default, and not to id 2, which comes first in the sheet.
  const Rows three{{L"A-01-02", L"否"}, {L"A-01-01", L"否"}, {L"B-01-01", L"是"}};
  // Id 1 is missing here, so clear removes it and its 5 goes to the marked id 4, while id 2 is
  // added with 0.
  const Rows twoWithDefault{{L"A-01-02", L"否"}, {L"B-01-01", L"是"}};
  struct Case {
    const char* what;
    json::value options;
    Rows rows;
    std::string state;
    // Set by a single case, where the default 1 is a position that clear removes.
    int defaultBefore = 0;
  };
  // The default can change in three ways: by a 是 in the sheet, by bdefpostion, or because clear
  // removed the old one. In the case starting at default 1, id 2 takes over although bdefpostion
  // is 0. Where a 是 and bdefpostion meet, the marked id 4 wins.
  for (const Case& c : std::vector<Case>{
           {"none", json::value(), one, "-1=2,1=5,2=0,4=0 default 0"},
           {"set zero moves the others onto the imported one", options(1, 0, 0), one, "-1=0,1=0,2=7,4=0 default 0"},
           {"set zero moves onto the sheet's default", options(1, 0, 0), three, "-1=0,1=5,2=0,4=2 default 4"},
           {"set zero with clear keeps the temporary row", options(1, 1, 1), one, "-1=0,2=7 default 2"},
           {"clear moves the stock before it removes", options(0, 1, 0), one, "-1=2,2=5 default 0"},
           {"clear moves onto the sheet's default", options(0, 1, 1), twoWithDefault, "-1=2,2=0,4=5 default 4"},
           {"clear gives a removed default's place to the imported one", options(0, 1, 0), one, "-1=2,2=5 default 2",
            1},
           {"default position", options(0, 0, 1), one, "-1=2,1=5,2=0,4=0 default 2"},
       }) {
    SCOPED_TRACE(c.what);
    setUp(c.defaultBefore);
    run(c.options, c.rows);
    EXPECT_EQ(state(), (std::vector<std::string>{c.state}));
    EXPECT_EQ(total(), totalBefore) << "no stock is lost or made";
    EXPECT_EQ(danglingDefault(), (std::vector<std::string>{"0"})) << "the default names a position the SKU has";
  }
  // Takes away the rows of the last case before the SKU's earlier default is written back from
  // kept.
  Undo({"DELETE FROM g_stock_positions WHERE WarehouseID = 1 AND SpecID = 43"});
  ExecuteWithValues(s_, "UPDATE g_stock_spec SET PositionsID = :p WHERE WarehouseID = 1 AND SpecID = 43",
                    {std::stoi(kept)});
}

}  // namespace
