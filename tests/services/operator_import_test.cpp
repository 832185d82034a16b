// The operator registration import through the common run with CSV files: bound
// batches of 100 into the session's copy of the import table, rows refused before they
// are sent, a refused batch that imports nothing and calls no procedure, and numbers
// stored exactly as the sheet writes them.
#include <gtest/gtest.h>

#include "services/list_import/import_run.h"
#include "statistics/import_performance/import_performance_window.h"
#include "tests/services/import_run_fixture.h"

namespace {

using qvtest::DtiRequest;

// The first data row has no number and is refused before sending, so a sheet built with 250 rows
// has 251 data rows and sends 250. User numbers cycle through 0001 to 0004: row 5 becomes YT5 with
// 5 % 4 + 1 = 2, thus " 0002 ", blanks included so that trimming is exercised.
std::string Sheet(int rows, const std::string& heading = "物流单号") {
  std::string csv = heading + ",用户编号\r\n,0003\r\n";
  for (int i = 0; i < rows; ++i) csv += "YT" + std::to_string(i) + ", 000" + std::to_string(i % 4 + 1) + " \r\n";
  return csv;
}

class OperatorImport : public qvtest::ImportRunTest {
 protected:
  // The base set-up runs first because the table is created through its database. The rewritten
  // procedure names all three parameters inside COALESCE, so each of them must be bound for the
  // statement to run, and ImportRowID gives the rows back in the order they were inserted.
  void SetUp() override {
    ImportRunTest::SetUp();
    db_.Exec(
        "create table g_temp_import_matchper(ImportRowID INTEGER PRIMARY KEY AUTOINCREMENT, TradeUseID "
        "VARCHAR(255), UserNO VARCHAR(255))");
    // The stand-in refuses the first two rows it finds, so a test sees what reached it.
    RewriteWhen("SP_IMPORT_BATCH_PERFORMANCE",
                "SELECT TradeUseID, UserNO, '订单不存在' AS ErrorMsg FROM g_temp_import_matchper WHERE "
                "COALESCE(:ImportTypeNO, :ImportType, :Cover) IS NOT NULL ORDER BY ImportRowID LIMIT 2");
  }
  // Each row binds two values, TradeUseID and UserNO, so 200 values mean 100 rows. A third bound
  // column would need another divisor here.
  static size_t RowsOf(const DtiRequest& insert) { return insert.uses.size() / 2; }
  void Run(int typeNo, int role, int cover) {
    ListImport::RunImport(nullptr, sta_perf::OperatorImport(typeNo, role, cover));
  }
};

TEST_F(OperatorImport, RowsGoAHundredToABoundStatementAndTheProcedureGetsTheChoices) {
  struct Case {
    int rows;
    std::vector<size_t> statements;
  };
  // Exactly 100 rows must give one statement and no empty second one; 250 rows must end in a
  // shorter statement of 50.
  for (const Case& c : std::vector<Case>{{100, {100}}, {250, {100, 100, 50}}}) {
    SCOPED_TRACE(c.rows);
    Choose("performance.csv", Sheet(c.rows));
    // Requests of the set-up and of the previous case lie before this mark and are left out of the
    // insert count.
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"导入完成");
    Run(0, 2, 1);
    std::vector<size_t> sizes;
    for (const DtiRequest& r : Inserts("g_temp_import_matchper", from)) {
      sizes.push_back(RowsOf(r));
      EXPECT_EQ(r.sql.find("YT"), std::string::npos) << "cells are bound, never in the text";
    }
    EXPECT_EQ(sizes, c.statements);
    // The loop keeps the values of the last matching request, so the second case looks at its own
    // call although the list still holds the first one.
    std::vector<std::string> call;
    for (const DtiRequest& r : Requests())
      if (r.sql.find("SP_IMPORT_BATCH_PERFORMANCE") != std::string::npos) call = r.UseTexts();
    ASSERT_EQ(call.size(), 3u);
    // Run(0, 2, 1) must arrive as type number, role and cover in that order; three different
    // values make a swap visible.
    EXPECT_NE(call[0].find(":0"), std::string::npos) << call[0];
    EXPECT_NE(call[1].find(":2"), std::string::npos) << call[1];
    EXPECT_NE(call[2].find(":1"), std::string::npos) << call[2];
    const std::wstring list = TakeWindows().at(L"错误列表");
    // Position 0 pins the heading to the start of the list, and its first column repeats the
    // sheet's own heading, which the next test changes.
    EXPECT_EQ(list.find(L"物流单号***工号***错误信息\n"), 0u) << qv::WideToUtf8(list);
    EXPECT_NE(list.find(L"\n***0003***录入信息为空，无法匹配到对应信息\n"), std::wstring::npos);
    // Blanks around a cell are dropped before it is stored.
    EXPECT_NE(list.find(L"\nYT0***0001***订单不存在\n"), std::wstring::npos) << qv::WideToUtf8(list);
    EXPECT_NE(list.find(L"\nYT1***0002***订单不存在\n"), std::wstring::npos);
    EXPECT_EQ(Copies(), 0) << "the session's copy is dropped";
    EXPECT_EQ(Count("select count(*) from g_temp_import_matchper"), 0) << "the shared table never sees a row";
  }
}

TEST_F(OperatorImport, ARefusedSecondBatchImportsNothingAndCallsNoProcedure) {
  Choose("performance.csv", Sheet(250, "订单编号"));
  // The counter goes up only for inserts into the import table, because && skips it for other
  // statements. With 250 rows the second insert holds YT100 to YT199, and the third would hold the
  // remaining 50.
  int inserts = 0;
  FailWhere([&inserts](const DtiRequest& r) {
    return r.sql.find("INSERT INTO g_temp_import_matchper") == 0 && ++inserts == 2;
  });
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  Run(1, 0, 0);
  EXPECT_EQ(Inserts("g_temp_import_matchper", from).size(), 2u) << "nothing is sent after the refusal";
  EXPECT_EQ(Calls("SP_IMPORT_BATCH_PERFORMANCE", from), 0u);
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_EQ(list.find(L"订单编号***工号***错误信息\n"), 0u) << qv::WideToUtf8(list);
  // Checking the first and last row of the batch shows its bounds: 100 % 4 + 1 gives 0001 and 199
  // % 4 + 1 gives 0004.
  EXPECT_NE(list.find(L"\nYT100***0001***"), std::wstring::npos) << "every row of the batch is named";
  EXPECT_NE(list.find(L"\nYT199***0004***"), std::wstring::npos);
  // The leading line break and the trailing separator make this match a whole number cell, not
  // part of a longer number.
  EXPECT_EQ(list.find(L"\nYT99***"), std::wstring::npos) << "the first batch is no failure of its own";
  EXPECT_EQ(Copies(), 0);
  EXPECT_EQ(Count("select count(*) from g_temp_import_matchper"), 0);
}

TEST_F(OperatorImport, ANumberWithAQuoteAndABackslashIsStoredAsWritten) {
  // The first number ends in one backslash once the C++ escape is read. The second is a quoted CSV
  // cell, so its outer quotes must be gone in the list while everything between them stays.
  Choose("performance.csv", "物流单号,用户编号\r\nA'1\\,0001\r\n\"x'); DROP TABLE g_x;--\",0002\r\n");
  RewriteWhen("SP_IMPORT_BATCH_PERFORMANCE",
              "SELECT TradeUseID, UserNO, '订单不存在' AS ErrorMsg FROM g_temp_import_matchper WHERE "
              "COALESCE(:ImportTypeNO, :ImportType, :Cover) IS NOT NULL ORDER BY ImportRowID");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导入完成");
  Run(0, 0, 0);
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_NE(list.find(L"\nA'1\\***0001***订单不存在\n"), std::wstring::npos) << qv::WideToUtf8(list);
  EXPECT_NE(list.find(L"\nx'); DROP TABLE g_x;--***0002***订单不存在\n"), std::wstring::npos);
}

TEST_F(OperatorImport, CancellingTheFileChoiceSendsNothingAndSaysNothing) {
  // An empty path plays the cancelled dialog. No message box is announced for this run, and the
  // window list must be empty as well.
  file.clear();
  const size_t from = RequestCount();
  Run(0, 0, 0);
  EXPECT_EQ(Inserts("g_temp_import_matchper", from).size(), 0u);
  EXPECT_EQ(Calls("SP_IMPORT_BATCH_PERFORMANCE", from), 0u);
  EXPECT_TRUE(TakeWindows().empty());
}

}  // namespace
