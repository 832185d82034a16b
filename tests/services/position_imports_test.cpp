// The position and shelf imports: what a row binds (temporary position, default flag,
// dates read by the client), the options the procedure gets, the heading maps, and
// whole runs from CSV files on the SQLite peer.
#include <gtest/gtest.h>

#include "platform/base/textfuncs.h"
#include "services/list_import/import_run.h"
#include "services/stock_utils/position_imports.h"
#include "tests/services/import_run_fixture.h"

namespace {

using ListImport::ImportMember;
using ListImport::ImportRow;

// The member under test goes through the real row binder in Bound() or through a whole RunImport;
// the temporary table exists for the statements both of them send.
class PositionImports : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    db_.Exec(
        R"(create table g_temp_import_positions(GoodsNO, GoodsName, SpecName, SpecCode, SpecBarcode, Barcode,
                  WarehouseName, PositionsName, ShelfName, bDefPos TINYINT, ProductionDate, Shelflife))");
  }
  // SQLite knows neither ON DUPLICATE KEY nor INSERT IGNORE, so the statements go
  // without their form here; both are tried on MariaDB.
  static ImportMember Plain(ImportMember m) {
    // The form holds both the suffix and the ignore flag, so clearing it drops either. The member
    // comes by value, so the caller's own copy keeps its form for the checks on it.
    m.form = {};
    return m;
  }
  // The values one row binds ("type:value" as the server decodes them).
  std::vector<std::string> Bound(ImportMember m, const ImportRow& row) {
    // One row is appended to a fresh context and flushed, and the last request the peer got is
    // decoded. An empty vector means that nothing was sent, so a comparison fails instead of
    // reading the values of an earlier request.
    m = Plain(std::move(m));
    ListImport::ImportRunContext c(MainServerSession(), m.table, m.columns, m.form);
    const size_t before = RequestCount();
    m.appendRow(c, row);
    // A single row is far below the hundred that fill a statement, so without the flush it would
    // stay in the context.
    c.Flush();
    EXPECT_TRUE(c.Errors().Rows.empty()) << "no position row is refused by the client";
    std::vector<std::string> out;
    const auto all = Requests();
    if (all.size() > before)
      for (const auto& u : all.back().uses) out.push_back(u.value.Text());
    return out;
  }
  void SetCompetitor(int v) {
    // The old row goes first because a test may set the value several times, and one row must
    // remain for the key.
    db_.Exec("delete from g_cfg_sys where CfgKey='import_competitorid'");
    db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('import_competitorid', '" + std::to_string(v) +
             "')");
  }
  // S() and I() write the expected values in the form Bound() returns: texts carry the tag 1, the
  // default flag carries 3.
  static std::string S(const std::string& v) { return "1:" + v; }
  static std::string I(int v) { return "3:" + std::to_string(v); }
};

TEST_F(PositionImports, PositionRowsTakeTheTemporaryPositionFlagAndDates) {
  const ImportMember m = StockUtils::PositionsImport(json::value());
  // The base row has no position, shelf, flag or date cell. A case adds just the cells it is
  // about, and the others show their defaults: the temporary position, 0 and the zero date.
  const ImportRow base = {{L"GoodsNO", L"G1"},        {L"GoodsName", L"T恤"},  {L"SpecName", L"小码"},
                          {L"SpecCode", L"S"},        {L"SpecBarcode", L"A1"}, {L"Barcode", L"690"},
                          {L"WarehouseName", L"主仓"}};
  struct Case {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> cells;
    std::string position, shelf;
    int flag;
  };
  // The temporary position takes the shelf with it, so a shelf named without a position is lost:
  // the first case has A区 and still binds 暂存 twice. The flag is 1 for 是 and 1 alone; Y counts as
  // 0.
  for (const Case& c : std::vector<Case>{
           {"no position: both temporary", {{L"ShelfName", L"A区"}}, "暂存", "暂存", 0},
           {"temporary position overrides the shelf",
            {{L"PositionsName", L"暂存"}, {L"ShelfName", L"A区"}},
            "暂存",
            "暂存",
            0},
           {"position keeps its shelf",
            {{L"PositionsName", L"A-01"}, {L"ShelfName", L"A区"}},
            "A-01",
            "A区",
            0},
           {"quote sent unchanged", {{L"PositionsName", L"A'1"}, {L"ShelfName", L"O\\S"}}, "A'1", "O\\S", 0},
           {"是", {{L"bDefPos", L"是"}}, "暂存", "暂存", 1},
           {"1", {{L"bDefPos", L"1"}}, "暂存", "暂存", 1},
           {"否", {{L"bDefPos", L"否"}}, "暂存", "暂存", 0},
           {"0", {{L"bDefPos", L"0"}}, "暂存", "暂存", 0},
           {"Y", {{L"bDefPos", L"Y"}}, "暂存", "暂存", 0},
           {"empty flag", {{L"bDefPos", L""}}, "暂存", "暂存", 0},
       }) {
    SCOPED_TRACE(c.what);
    ImportRow row = base;
    for (const auto& [k, v] : c.cells) row[k] = v;
    // The order is that of the temporary table's columns. For the third case the values at 7, 8
    // and 9 are A-01, A区 and 0, and the two missing dates follow as zero dates.
    EXPECT_EQ(Bound(m, row),
              (std::vector<std::string>{S("G1"), S("T恤"), S("小码"), S("S"), S("A1"), S("690"), S("主仓"),
                                        S(c.position), S(c.shelf), I(c.flag), S("0000-00-00 00:00:00"),
                                        S("0000-00-00 00:00:00")}));
  }

  // Dates go as the server's DATE_FORMAT(…, '%Y-%c-%d %H:%i:%s') would print them;
  // what is no date becomes the zero date rather than a refused statement.
  const std::pair<const wchar_t*, const char*> dates[] = {
      {L"2024-5-6", "2024-5-06 00:00:00"},
      {L"2024/05/06 8:30", "2024-5-06 08:30:00"},
      {L"2024.12.31 23:59:59", "2024-12-31 23:59:59"},
      {L"2024-05-06T08:30:15.250", "2024-5-06 08:30:15"},
      {L"20240506", "2024-5-06 00:00:00"},
      {L"20240506083015", "2024-5-06 08:30:15"},
      {L"2024-02-29", "2024-2-29 00:00:00"},
      {L"2023-02-29", "0000-00-00 00:00:00"},
      {L"2024-13-01", "0000-00-00 00:00:00"},
      {L"0999-12-31", "0000-00-00 00:00:00"},
      {L"1000-01-01", "1000-1-01 00:00:00"},
      {L"2024-05-06 24:00", "0000-00-00 00:00:00"},
      {L"202405061", "0000-00-00 00:00:00"},
      {L"24-5-6", "0000-00-00 00:00:00"},
      {L"2024年5月6日", "0000-00-00 00:00:00"},
      {L"2024-05-06 8", "0000-00-00 00:00:00"},
      {L"abc", "0000-00-00 00:00:00"},
      {L"", "0000-00-00 00:00:00"},
  };
  // The month is printed without a leading zero but the day with two digits, so 2024/05/06 8:30
  // gives 2024-5-06 08:30:00. A fraction of a second is dropped. An impossible day such as
  // 2023-02-29 gives the zero date and does not roll over into March.
  for (const auto& [cell, text] : dates) {
    SCOPED_TRACE(qv::WideToUtf8(cell));
    ImportRow row = base;
    row[L"ProductionDate"] = cell;
    // The second date is valid in every case, which shows that an unreadable production date
    // leaves its neighbour alone.
    row[L"Shelflife"] = L"2025-1-2";
    const std::vector<std::string> v = Bound(m, row);
    // This must be an assertion that ends the test, since Bound() may return an empty vector and
    // the indexes below would run past its end.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[10], S(text));
    EXPECT_EQ(v[11], S("2025-1-02 00:00:00"));
  }
}

TEST_F(PositionImports, ShelfRowsAreTrimmedAndTheTemporaryPositionIsEmpty) {
  // The bound order is warehouse, position, shelf, which differs from the heading order of
  // warehouse, shelf, position.
  const ImportMember m = StockUtils::ShelfPositionsImport();
  struct Case {
    ImportRow row;
    std::vector<std::string> values;
  };
  // Trimming comes before the comparison with the temporary position, so 暂存 between spaces also
  // becomes empty. The whole text has to match: 暂存1 is an ordinary position. A missing shelf cell
  // binds an empty text.
  for (const Case& c : std::vector<Case>{
           {{{L"WarehouseName", L" 主仓\t"}, {L"ShelfName", L"A区 "}, {L"PositionsName", L"\nA-01"}},
            {S("主仓"), S("A-01"), S("A区")}},
           {{{L"WarehouseName", L"主仓"}, {L"ShelfName", L"A区"}, {L"PositionsName", L"暂存"}},
            {S("主仓"), S(""), S("A区")}},
           {{{L"WarehouseName", L"主仓"}, {L"ShelfName", L"A区"}, {L"PositionsName", L" 暂存 "}},
            {S("主仓"), S(""), S("A区")}},
           {{{L"WarehouseName", L"主仓"}, {L"PositionsName", L"暂存1"}}, {S("主仓"), S("暂存1"), S("")}},
       })
    EXPECT_EQ(Bound(m, c.row), c.values);
}

TEST_F(PositionImports, HeadingsFormsAndProcedures) {
  // Flattens a heading map to name=caption pairs in map order, so one comparison covers the names,
  // the captions and their order. Captions are trimmed, so padding inside the map does not matter.
  auto columnsOf = [](const std::wstring& map) {
    std::wstring out;
    for (const auto& c : ListImport::ParseHeadingMap(map, L"")) out += c.name + L"=" + Trim(c.caption) + L";";
    return out;
  };
  // The setting is read while the member is built, so it has to be written before the call. The
  // member made here keeps the headings of setting 0 although the setting changes twice below.
  SetCompetitor(0);
  const ImportMember own = StockUtils::PositionsImport(json::value());
  EXPECT_EQ(
      columnsOf(own.headings),
      L"SpecBarcode=商家编码;WarehouseName=仓库名称;ShelfName=货架;PositionsName=库位;bDefPos=是否默认货位;"
      L"ProductionDate=生产日期;Shelflife=保质期;");
  SetCompetitor(1);
  EXPECT_EQ(columnsOf(StockUtils::PositionsImport(json::value()).headings),
            L"GoodsNO=商品代码;GoodsName=商品名称;SpecName=规格名称;SpecCode=规格代码;SpecBarcode=商家编码;"
            L"Barcode=商品条码;WarehouseName=仓库名称;PositionsName=库位名称;ShelfName=货架名称;"
            L"bDefPos=是否默认货位;ProductionDate=生产日期;Shelflife=保质期;");
  // A value with no heading set of its own gives an empty map, not the set of another value.
  SetCompetitor(2);
  EXPECT_EQ(StockUtils::PositionsImport(json::value()).headings, L"");
  // Built while the setting is still 2, the value that left the other import without headings.
  const ImportMember shelves = StockUtils::ShelfPositionsImport();
  EXPECT_EQ(columnsOf(shelves.headings), L"WarehouseName=仓库;ShelfName=货架;PositionsName=库位;")
      << "the shelves import has one set whatever the setting";

  // Required columns are listed by field name, not by caption, so the same list serves heading
  // sets whose captions differ.
  EXPECT_EQ(own.required, L"SpecBarcode,WarehouseName,PositionsName");
  EXPECT_EQ(shelves.required, L"WarehouseName,ShelfName,PositionsName");
  // The two imports treat a repeated key differently: here the later row overwrites the flag and
  // the shelf, while the shelves import keeps the row already there through INSERT IGNORE.
  EXPECT_EQ(own.form.suffix, " ON DUPLICATE KEY UPDATE bDefPos=VALUES(bDefPos),ShelfName=VALUES(ShelfName) ");
  EXPECT_FALSE(own.form.ignore);
  EXPECT_TRUE(shelves.form.ignore);
  EXPECT_EQ(shelves.form.suffix, "");
  EXPECT_EQ(own.procedure, "call SP_IMPORT_POSITIONS(:OperatorID, :bSetZero, :bClearPosition, :bDefPositon)");
  EXPECT_EQ(shelves.procedure, "call SP_IMPORT_SHELFPOSITIONS(:OperatorID)");
  EXPECT_EQ(own.resultColumns, (std::vector<std::string>{"Input", "ErrorMsg"}));
  EXPECT_EQ(shelves.resultColumns, (std::vector<std::string>{"Input", "ErrorMsg"}));
}

TEST_F(PositionImports, OptionsReachTheProcedureInOrderWithZeroForWhatIsMissing) {
  // The stand-in answers one line holding what it was called with.
  RewriteWhen("SP_IMPORT_POSITIONS",
              "SELECT 'opts' AS Input, :OperatorID || ',' || :bSetZero || ',' || :bClearPosition || ',' || "
              ":bDefPositon AS ErrorMsg");
  auto map = [](std::initializer_list<std::pair<const char*, json::value>> items) {
    json::value m = json::value::make_map();
    for (const auto& [k, v] : items) m.set_item(k, v);
    return m;
  };
  struct Case {
    const char* what;
    json::value options;
    const wchar_t* line;
  };
  // The first of the four values is the operator, 7 in this fixture. The third flag is read from
  // the key bdefpostion, so bdefposition in the third case counts as missing and gives 0. The text
  // "1" is no integer and gives 0 too.
  for (const Case& c : std::vector<Case>{
           {"no options (the position stock window)", json::value(), L"opts***7,0,0,0"},
           {"all three",
            map({{"bsetzero", json::value(1)},
                 {"bclearposition", json::value(1)},
                 {"bdefpostion", json::value(1)}}),
            L"opts***7,1,1,1"},
           {"missing and non-integer keys",
            map({{"bsetzero", json::value(L"1")},
                 {"bclearposition", json::value(1)},
                 {"bdefposition", json::value(1)}}),
            L"opts***7,0,1,0"},
           {"a value that is no map", json::value(5), L"opts***7,0,0,0"},
       }) {
    SCOPED_TRACE(c.what);
    Choose("positions.csv", "商家编码,仓库名称,货架,库位\r\nA1,主仓,A区,A-01\r\n");
    // The box is announced before the run because RunImport shows it before returning. The closing
    // message is the same although the procedure returned a line for the list.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    ListImport::RunImport(nullptr, Plain(StockUtils::PositionsImport(c.options)));
    const std::wstring list = TakeWindows().at(L"错误列表");
    // The list starts with its heading line, and *** separates the two result columns: Input is
    // opts, ErrorMsg holds the joined values.
    EXPECT_EQ(list, L"错误字段***错误信息\n" + std::wstring(c.line) + L"\n") << qv::WideToUtf8(list);
  }
}

TEST_F(PositionImports, WholeRunsSendAHundredToAStatementAndListRefusedBatches) {
  // WHERE 0 keeps the result columns but returns no row, which is how the procedure reports that
  // nothing went wrong.
  RewriteWhen("SP_IMPORT_SHELFPOSITIONS", "SELECT :OperatorID AS Input, 'y' AS ErrorMsg WHERE 0");
  auto sheet = [](int rows) {
    std::string csv = "仓库,货架,库位\r\n";
    for (int i = 0; i < rows; ++i) csv += "主仓,A区,A-" + std::to_string(i) + "\r\n";
    return csv;
  };
  // The boundary is tried from both sides: 100 rows fill one statement exactly and leave no empty
  // second one, and row 101 goes alone into another.
  for (const auto& [rows, statements] :
       std::vector<std::pair<int, std::vector<size_t>>>{{100, {100}}, {101, {100, 1}}}) {
    SCOPED_TRACE(rows);
    Choose("shelves.csv", sheet(rows));
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    ListImport::RunImport(nullptr, Plain(StockUtils::ShelfPositionsImport()));
    std::vector<size_t> sizes;
    const auto all = Requests();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].sql.find("INSERT INTO g_temp_import_positions(WarehouseName,PositionsName,ShelfName)") == 0)
        sizes.push_back(all[i].uses.size() / 3);
    EXPECT_EQ(sizes, statements);
    EXPECT_EQ(Calls("TRUNCATE TABLE g_temp_import_positions;", from), 1u);
    // Without a result line the error list window is not opened at all.
    EXPECT_EQ(TakeWindows().count(L"错误列表"), 0u);
    EXPECT_EQ(Copies(), 0);
  }

  // A refused batch names the warehouse, shelf and position of its rows in one cell
  // and stops before the procedure.
  Choose("shelves.csv", "仓库,货架,库位\r\n主仓,A区,A-01\r\n主仓,B区,暂存\r\n");
  // The match on INTO leaves the TRUNCATE of the same table working, so the run gets as far as its
  // insert.
  FailWhere([](const qvtest::DtiRequest& r) {
    return r.sql.find("INTO g_temp_import_positions") != std::string::npos;
  });
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  ListImport::RunImport(nullptr, Plain(StockUtils::ShelfPositionsImport()));
  EXPECT_EQ(Calls("SP_IMPORT_SHELFPOSITIONS", from), 0u);
  const std::wstring list = TakeWindows().at(L"错误列表");
  // The leading line break ties the text to the start of a list line, so each row of the refused
  // batch has a line of its own.
  EXPECT_NE(list.find(L"\n主仓 A区 A-01***"), std::wstring::npos) << qv::WideToUtf8(list);
  // The position 暂存 was already turned into an empty text when the row was bound, which leaves a
  // space right before the separator.
  EXPECT_NE(list.find(L"\n主仓 B区 ***"), std::wstring::npos) << qv::WideToUtf8(list);
}

}  // namespace
