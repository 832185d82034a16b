// The compensation import from real CSV files on the SQLite peer: rows go as written
// a hundred to a statement, a refused batch leaves key-less lines, and the text the
// procedure reports comes after "处理完成！" as a line of the list.
#include <gtest/gtest.h>

#include "services/list_import/import_entries.h"
#include "services/list_import/import_run.h"
#include "services/trade_utils/trade_imports.h"
#include "tests/services/import_run_fixture.h"

namespace {

class TradeDrawbackImports : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    db_.Exec(R"(create table g_temp_import_tradedrawback(TradeNO, OperatorName, DrawBackValue, CreateTime, Reason,
                  Remark))");
    db_.Exec("create table drawbacks_seen(TradeNO, DrawBackValue)");
    RewriteWhen("SP_IMPORT_TRADEDRAWBACK",
                "INSERT INTO drawbacks_seen SELECT TradeNO, DrawBackValue FROM g_temp_import_tradedrawback");
    Report("");
  }
  // What the procedure leaves in @ErrorMsg.
  void Report(const std::string& text) { RewriteWhen("select @ErrorMsg", "SELECT '" + text + "'"); }
  static std::string Sheet(int rows) {
    std::string csv = "订单编号,退款负责人,退款金额,创建时间,退款原因,退款备注\r\n";
    for (int i = 0; i < rows; ++i) csv += "QT" + std::to_string(i) + ",张敏,1.5,2026-12-01,原因,备注\r\n";
    return csv;
  }
};

TEST_F(TradeDrawbackImports, RowsGoAsWrittenAHundredToAStatement) {
  for (const auto& [rows, statements] :
       std::vector<std::pair<int, std::vector<size_t>>>{{100, {100}}, {101, {100, 1}}}) {
    SCOPED_TRACE(rows);
    db_.Exec("delete from drawbacks_seen");
    Choose("drawbacks.csv", Sheet(rows));
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    TradeUtils::ImportTradeDrawbacks(nullptr);
    std::vector<size_t> sizes;
    for (const auto& r : Inserts("g_temp_import_tradedrawback", from)) sizes.push_back(r.uses.size() / 6);
    EXPECT_EQ(sizes, statements);
    EXPECT_EQ(Count("select count(*) from drawbacks_seen"), rows);
    EXPECT_EQ(TakeWindows().count(L"错误列表"), 0u) << "nothing to list";
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(Count("select count(*) from g_temp_import_tradedrawback"), 0) << "the shared table stays empty";
  }

  // Empty order numbers and amounts and amounts that are no number are the procedure's
  // to judge.
  Choose("drawbacks.csv",
         "订单编号,退款负责人,退款金额,创建时间,退款原因,退款备注\r\n"
         ",张敏,,,,\r\n"
         "QT1,,十元,2026-12-01,O'Brien,\r\n");
  db_.Exec("delete from drawbacks_seen");
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeUtils::ImportTradeDrawbacks(nullptr);
  std::vector<std::string> values;
  for (const auto& r : Inserts("g_temp_import_tradedrawback", from))
    for (const auto& u : r.uses) values.push_back(u.value.Text());
  EXPECT_EQ(values, (std::vector<std::string>{"1:", "1:张敏", "1:", "1:", "1:", "1:", "1:QT1", "1:", "1:十元",
                                              "1:2026-12-01", "1:O'Brien", "1:"}));
  EXPECT_EQ(Count("select count(*) from drawbacks_seen"), 2);
}

TEST_F(TradeDrawbackImports, ProcedureTextIsTheLastLineAfterCompletion) {
  Choose("drawbacks.csv", Sheet(2));
  Report("订单不存在:QT9");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeUtils::ImportTradeDrawbacks(nullptr);
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_EQ(list.substr(list.find(L'\n') + 1), L"订单不存在:QT9\n") << qv::WideToUtf8(list);
}

TEST_F(TradeDrawbackImports, RefusedBatchLeavesLinesWithoutKeysAndNoProcedure) {
  Choose("drawbacks.csv", Sheet(3));
  FailWhere([](const qvtest::DtiRequest& r) { return r.sql.find("INSERT INTO g_temp_import_tradedrawback") == 0; });
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  TradeUtils::ImportTradeDrawbacks(nullptr);
  EXPECT_EQ(Calls("SP_IMPORT_TRADEDRAWBACK", from), 0u);
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_NE(list.find(L"\n******Data too long for column\n"), std::wstring::npos) << qv::WideToUtf8(list);
  EXPECT_EQ(Count("select count(*) from drawbacks_seen"), 0);
}

TEST_F(TradeDrawbackImports, HeadingsFollowTheCompetitorSetting) {
  auto captions = [] {
    std::wstring out;
    for (const auto& c : ListImport::ParseHeadingMap(TradeUtils::TradeDrawbackImport().headings, L""))
      out += c.name + L"=" + c.caption + L";";
    return out;
  };
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('import_competitorid', '1')");
  EXPECT_EQ(captions(),
            L"TradeNO=来源单号;OperatorName=责任人;DrawBackValue=支付金额;CreateTime=创建时间;Reason=退款原因;"
            L"Remark=备注;");
  db_.Exec("update g_cfg_sys set CfgValue='0' where CfgKey='import_competitorid'");
  EXPECT_EQ(captions(),
            L"TradeNO=订单编号;OperatorName=退款负责人;DrawBackValue=退款金额;CreateTime=创建时间;"
            L"Reason=退款原因;Remark=退款备注;");
  EXPECT_EQ(TradeUtils::TradeDrawbackImport().required, L"TradeNO,DrawBackValue");
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportTradeDrawbacks), &TradeUtils::ImportTradeDrawbacks);
}

}  // namespace
