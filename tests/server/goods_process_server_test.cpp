// Goods processing on the private MariaDB with the demo templates (21501-21505) and the
// stand-ins SP_GOODS_PROCESS and SP_IMPORT_PROCESS: runs, the batch, the editor's save,
// the template import and the windows from the goods menu. What a case books or
// creates is taken back, as the area shares one database.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/base/cool_panel.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "goods/goods_process_rules/process_import.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/goods_process.h"
#include "shell/main/main_window.h"
#include "support/test_paths.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs goods processing against the shared demo database and compares stock, balances, history
// rows and templates as exact text. SetUp notes the highest ids, the stock of the demo SKUs and
// the balance of account 21501. The cases then book runs, save or import templates and use the
// windows. TearDown closes the windows, deletes what lies above the noted ids and writes stock and
// balance back, so each case can start from the same numbers, such as 100 of SKU 21502 in
// warehouse 1.
class GoodsProcessOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    // MAX over an empty table is NULL. IFNULL turns it into 0, so that "greater than the mark"
    // then covers each row the test adds.
    lastLog_ = Int("SELECT IFNULL(MAX(ProcessLogID), 0) FROM g_goods_processlog");
    lastTemplate_ = Int("SELECT IFNULL(MAX(ProcessID), 0) FROM g_goods_process");
    lastStockin_ = Int("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
    lastStockout_ = Int("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout");
    // Stock is kept as text for each RecID, since one SKU has a row in more than one warehouse and
    // the text restores the decimal exactly. The comma expression stores the cell and returns
    // true, which lets the walk go on to the next row.
    ForEachRow(
        "SELECT RecID, CAST(Stock AS CHAR) FROM g_stock_spec WHERE SpecID BETWEEN 21501 AND 21506", s_,
        [&](const soci::row& r) { return stock_[db::CellInt(r, 0)] = db::CellText(r, 1), true; }, {});
    // at(0) throws if the demo account is missing, so the case stops here and not at a later
    // balance check.
    balance_ = Column("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=21501").at(0);
  }
  void TearDown() override {
    // Windows go before the rows they may show. Pumping after each DestroyWindow lets its pending
    // messages run before the next open window is looked up.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    const std::string log = std::to_string(lastLog_), tpl = std::to_string(lastTemplate_);
    // Details are deleted before their headers, so a statement that fails halfway leaves no detail
    // without its header. The stock-in and stock-out documents are found by their own marks, since
    // a run creates them along with the log.
    for (const std::string& sql : {
             "DELETE FROM g_goods_processlogdetail WHERE ProcessLogID > " + log,
             "DELETE FROM g_goods_processlog WHERE ProcessLogID > " + log,
             "DELETE FROM g_stock_stockindetail WHERE StockinID > " + std::to_string(lastStockin_),
             "DELETE FROM g_stock_stockin WHERE StockinID > " + std::to_string(lastStockin_),
             "DELETE FROM g_stock_stockoutdetail WHERE StockoutID > " + std::to_string(lastStockout_),
             "DELETE FROM g_stock_stockout WHERE StockoutID > " + std::to_string(lastStockout_),
             "DELETE FROM g_goods_processdetail WHERE ProcessID > " + tpl,
             "DELETE FROM g_goods_process WHERE ProcessID > " + tpl,
             "UPDATE g_cfg_inoutaccountlist SET Balance=" + balance_ + " WHERE AccountID=21501",
         })
      ExecuteWithValues(s_, sql);
    // The saved text goes into the statement unquoted, as a number such as 100.0000.
    for (const auto& [rec, stock] : stock_)
      ExecuteWithValues(s_, "UPDATE g_stock_spec SET Stock=" + stock + " WHERE RecID=" + std::to_string(rec));
    ImportSamplesOnServer::TearDown();
  }
  // Reads the first column of the first row. A query without rows throws at at(0), while COUNT and
  // the IFNULL queries give one row in any case.
  long long Int(const std::string& sql, const db::SqlValues& v = {}) { return std::stoll(Column(sql, v).at(0)); }
  // The text keeps the column's four decimals, so the cases compare with "8.0000" and not "8".
  std::string Stock(int spec, int warehouse) {
    return Column("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE SpecID=:s AND WarehouseID=:w",
                  {spec, warehouse})
        .at(0);
  }
  // Products and materials use the same warehouse here, so one argument moves the whole run, as
  // the refusal case does with warehouse 2. The fee of 2.5 is passed in the arguments and not read
  // from the template.
  goods_process::ProcessRunArgs Run(int processId, int runs, int warehouse = 1) {
    goods_process::ProcessRunArgs a;
    a.processId = processId;
    a.runs = runs;
    a.accountId = 21501;
    a.operatorId = 1;
    a.productsWarehouseId = warehouse;
    a.materialWarehouseId = warehouse;
    a.otherFee = decimal("2.5");
    a.remark = L"测试加工";
    return a;
  }
  // The template's header and lines as one comparable text.
  std::string TemplateText(const std::string& name) {
    // Lines are sorted by bProduct and then by code, so materials (0) come before products (1)
    // whatever the order of insertion. "0.7500|0||0:QVP21503:1.5000,1:QVP21501:1.0000" reads as
    // fee 0.75, not stopped, empty remark, 1.5 of one material for one product. The joins drop a
    // template without lines, and at(0) then throws. No id is in the text, so two templates with
    // different ids can compare equal.
    return Column(
               "SELECT CONCAT(p.OtherFee, '|', p.bBlockUp, '|', p.Remark, '|', GROUP_CONCAT(CONCAT(d.bProduct, ':', "
               "gs.SpecBarcode, ':', d.Number) ORDER BY d.bProduct, gs.SpecBarcode)) FROM g_goods_process p JOIN "
               "g_goods_processdetail d ON d.ProcessID=p.ProcessID JOIN g_goods_goodsspec gs ON gs.SpecID=d.SpecID "
               "WHERE p.ProcessName=:n GROUP BY p.ProcessID",
               {qv::Utf8ToWide(name)})
        .at(0);
  }

  // Highest ids before the case. TearDown deletes above them, and the cases use them to count just
  // their own rows.
  long long lastLog_ = 0, lastTemplate_ = 0, lastStockin_ = 0, lastStockout_ = 0;
  // Stock text before the case, keyed by g_stock_spec.RecID.
  std::map<long long, std::string> stock_;
  std::string balance_;
};

// 毛巾香皂礼盒: one QVP21501 from two QVP21502 and 1.5 QVP21503, in warehouse 1.
TEST_F(GoodsProcessOnServer, ThreeRunsMoveStockByTheTemplateAndWriteOneHistoryRow) {
  const auto r = goods_process::RunGoodsProcessAtomically(s_, Run(21501, 3));
  ASSERT_TRUE(r.ok()) << qv::WideToUtf8(r.message);
  // The product gains one per run, 5 + 3 = 8. The materials lose 2 x 3 from 100 and 1.5 x 3 from
  // 60, which leaves 94 and 55.5.
  EXPECT_EQ(Stock(21501, 1), "8.0000");
  EXPECT_EQ(Stock(21502, 1), "94.0000");
  EXPECT_EQ(Stock(21503, 1), "55.5000");
  EXPECT_EQ(Stock(21502, 2), "20.0000") << "the other warehouse stays";
  EXPECT_EQ(Column("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=21501"),
            std::vector<std::string>{"997.5000"});
  const std::string log = std::to_string(lastLog_);
  // Comparing with a vector of one element also proves that three runs wrote a single history row,
  // with the count in ProcessNum.
  EXPECT_EQ(Column("SELECT CONCAT(ProcessName, '|', ProcessNum, '|', Status, '|', Remark) FROM g_goods_processlog "
                   "WHERE ProcessLogID > " + log),
            std::vector<std::string>{"毛巾香皂礼盒|3.0000|1|测试加工"});
  // Details hold the totals of all three runs and not the amounts of one: 3 of the product, 6 and
  // 4.5 of the materials, each with its warehouse.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(SpecID, ':', bProduct, ':', Number, '@', WarehouseID) ORDER BY SpecID) "
                   "FROM g_goods_processlogdetail WHERE ProcessLogID > " + log),
            std::vector<std::string>{"21501:1:3.0000@1,21502:0:6.0000@1,21503:0:4.5000@1"});
  // The history finds the run's documents by the log id.
  const std::string id = Column("SELECT MAX(ProcessLogID) FROM g_goods_processlog").at(0);
  // The two kinds of document keep the log id in different columns, TargetID for stock-in and
  // BillID for stock-out. There is one stock-out although two materials left the warehouse.
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_stock_stockin WHERE OperationType=4 AND TargetID=" + id), 1);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_stock_stockout WHERE OperationType=5 AND BillID=" + id), 1);
}

TEST_F(GoodsProcessOnServer, ARefusedRunRollsBackAndShowsTheStandInsText) {
  // 缎带套装 needs two QVP21505 a run; warehouse 1 holds one.
  const auto r = goods_process::RunGoodsProcessAtomically(s_, Run(21503, 1));
  // A refusal comes back as a code and a message and not as an exception. The message names the
  // material by its code.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.message, L"原料[QVP21505]库存不足，无法加工");
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_goods_processlog WHERE ProcessLogID > " + std::to_string(lastLog_)), 0);
  EXPECT_EQ(Stock(21505, 1), "1.0000");
  EXPECT_EQ(Stock(21506, 1), "0.0000");
  // Warehouse 2 holds ten: five runs go, six do not.
  EXPECT_TRUE(goods_process::RunGoodsProcessAtomically(s_, Run(21503, 5, 2)).ok());
  // Five runs at two each use up exactly the ten pieces, so stock may reach 0. The next single run
  // is refused.
  EXPECT_EQ(Stock(21505, 2), "0.0000");
  EXPECT_EQ(goods_process::RunGoodsProcessAtomically(s_, Run(21503, 1, 2)).code, 1);
}

TEST_F(GoodsProcessOnServer, TheBatchRefusesFourPlansWithTheirTextsAndBooksTheGoodOne) {
  // A plan holds the template id, the number of runs, the name, the remark and the fee as text.
  // The name is what a refusal line begins with, followed by *** and the reason.
  struct Case {
    goods_process::BatchPlan plan;
    const wchar_t* line;  // nullptr: the plan goes through
  } cases[] = {
      {{0, 1, L"无编号", L"", L"1"}, L"无编号***数据加载异常"},
      {{21501, 0, L"毛巾香皂礼盒", L"", L"2.5"}, L"毛巾香皂礼盒***加工次数为0"},
      {{21502, 1, L"丝带礼盒", L"", L"1"}, L"丝带礼盒***存在原料或成品已经停用的情况"},
      {{21503, 1, L"缎带套装", L"", L"0.5"}, L"缎带套装***原料库存不足，无法加工"},
      {{21504, 2, L"香皂三件装", L"批量", L"0"}, nullptr},
  };
  // The plans share one database state with no reset between them. The good plan comes last, so
  // the checks after the loop also show that the four refusals before it did not stop it.
  for (const Case& c : cases) {
    const auto out = goods_process::RunBatchPlan(s_, c.plan, 21501, 1, 1, 1);
    EXPECT_EQ(out.done, c.line == nullptr) << qv::WideToUtf8(c.plan.name);
    if (c.line) {
      EXPECT_EQ(out.line, c.line);
    }
  }
  // One row in the result means that the refused plans left no history. The remark of the plan is
  // stored with the log.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(ProcessName, '|', ProcessNum, '|', Remark)) FROM g_goods_processlog "
                   "WHERE ProcessLogID > " + std::to_string(lastLog_)),
            std::vector<std::string>{"香皂三件装|2.0000|批量"});
  // Two runs take three pieces of 21503 each, 60 - 6 = 54, and make one of 21506 each, 0 + 2 = 2.
  EXPECT_EQ(Stock(21503, 1), "54.0000");
  EXPECT_EQ(Stock(21506, 1), "2.0000");
  EXPECT_EQ(Stock(21505, 1), "1.0000") << "the refused plan booked nothing";
}

TEST_F(GoodsProcessOnServer, ABatchPlanTheServerRefusesLeavesNothingHalfBooked) {
  // The client's checks pass (the account is not theirs); the stand-in refuses the fee.
  const auto out = goods_process::RunBatchPlan(s_, {21505, 1, L"毛巾单装", L"", L"1"}, 999999, 1, 1, 1);
  EXPECT_FALSE(out.done);
  EXPECT_EQ(out.line, L"毛巾单装***支出账户不存在或已停用");
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_goods_processlog WHERE ProcessLogID > " + std::to_string(lastLog_)), 0);
  EXPECT_EQ(Stock(21502, 1), "100.0000");
}

TEST_F(GoodsProcessOnServer, TheEditorKeepsDecimalCountsAndAMissingSkuRefusesTheWholeSave) {
  ProcessTemplateRecord h;
  h.ProcessName = L"测试半块香皂";
  h.OtherFee = decimal("0.75");
  // A line holds the SKU id, its code and the count as typed text. The code is needed for the
  // message when the id is no longer found.
  const std::vector<goods_process::EditorLine> products = {{21501, L"QVP21501", L"1"}};
  // Materials are the third argument and products the fourth. Both are lists of the same line
  // type, so swapping them would still compile and store the bProduct flags the wrong way round.
  // With ProcessID left at 0 the save creates a template.
  const int id = goods_process::SaveTemplate(s_, h, {{21503, L"QVP21503", L"1.5"}}, products);
  // The new id lies above the mark, so TearDown removes this template.
  EXPECT_GT(id, lastTemplate_);
  EXPECT_EQ(TemplateText("测试半块香皂"), "0.7500|0||0:QVP21503:1.5000,1:QVP21501:1.0000");

  // A modify whose second line names a SKU that is gone: the update and the first
  // line are rolled back with the message.
  h.ProcessID = id;
  // From here on h carries the new name. The copy further down is saved under it too.
  h.ProcessName = L"测试改名";
  try {
    // The first material line is valid and the second is not, so the failure comes when part of
    // the save could already be done.
    goods_process::SaveTemplate(s_, h, {{21502, L"QVP21502", L"2"}, {987654, L"QV-GONE", L"1"}}, products);
    ADD_FAILURE() << "saved";
  } catch (const goods_process::TemplateSaveRefused& r) {
    EXPECT_EQ(r.message, L"货品[QV-GONE]不存在，请删除后重新添加");
  }
  // The old name still finds the template and its line is still 1.5 of QVP21503, so header and
  // lines both came back.
  EXPECT_EQ(TemplateText("测试半块香皂"), "0.7500|0||0:QVP21503:1.5000,1:QVP21501:1.0000");
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_goods_process WHERE ProcessName='测试改名'"), 0);

  // A copy saves a new id and leaves the copied template as it was.
  h.ProcessID = 0;
  const int copy = goods_process::SaveTemplate(s_, h, {{21502, L"QVP21502", L"2"}}, products);
  EXPECT_NE(copy, id);
  EXPECT_EQ(TemplateText("测试改名"), "0.7500|0||0:QVP21502:2.0000,1:QVP21501:1.0000");
  EXPECT_EQ(TemplateText("测试半块香皂"), "0.7500|0||0:QVP21503:1.5000,1:QVP21501:1.0000");
}

TEST_F(GoodsProcessOnServer, TheKeywordSearchBindsWhatWasTyped) {
  // ids lists the expected templates in the order the query returns them, since the vectors are
  // compared element by element.
  struct Case {
    int kind;
    const wchar_t* keyword;
    std::vector<std::string> ids;
  } cases[] = {
      {1, L"毛巾 礼盒", {"21501"}},      // words in order, anything between
      {2, L"QVP21505", {"21503"}},        // material merchant code
      {4, L"QVP21505", {}},               // ... is no product
      {5, L"三件装", {"21503", "21504"}}, // product goods name
      {3, L"方巾", {"21501", "21502", "21505"}},
      {1, L"' OR 1=1 -- ", {}},           // a quote is text
      {1, L"毛巾_皂", {"21501"}},          // "_" stays a wildcard of one character
  };
  for (const Case& c : cases) {
    const db::SqlFilter f = goods_process::KeywordFilter(c.kind, c.keyword);
    // The filter text replaces the marker in the catalog statement and brings its own
    // placeholders.
    std::string sql = ReplaceWhereMarker(GetCatalogSql("goods_mgr__goodsprocessRules_bykeyword"), f.text());
    db::SqlValues values;
    // Names are dropped here and the values are handed over by position, so they must stay in the
    // order in which the filter lists them.
    for (const auto& [name, v] : f.values()) values.push_back(v);
    std::vector<std::string> ids;
    ForEachRow(sql, s_, [&](const soci::row& r) {
      // Other templates in the shared database may match a keyword as well, so just the five demo
      // ids are collected.
      if (db::CellInt(r, 0) >= 21501 && db::CellInt(r, 0) <= 21505) ids.push_back(db::CellText(r, 0));
      return true;
    }, values);
    EXPECT_EQ(ids, c.ids) << qv::WideToUtf8(c.keyword);
  }
  // Kind 0 gives no condition even when a keyword was typed.
  EXPECT_TRUE(goods_process::KeywordFilter(0, L"毛巾").empty());
}

// Writes the export's rows of the named templates as a sheet of the export's headings.
void WriteExport(soci::session& s, const std::filesystem::path& file, const std::string& names) {
  // The file is closed when out goes out of scope, so the sheet is complete on disk when the
  // caller starts the import.
  std::ofstream out(file);
  out << "加工名称,加工费用,停用,备注,类型（原料/成品）,商家编码,数量\n";
  // The export statement is wrapped as a derived table, so its own column ProcessName can be
  // filtered without changing it. names goes into the IN list as it stands, so the caller passes
  // it already quoted and separated by commas.
  ForEachRow("SELECT * FROM (" + std::string(goods_process::kTemplateExportSql) + ") x WHERE ProcessName IN (" +
                 names + ")",
             s, [&](const soci::row& r) {
               // The seven cells follow the order of the headings above. Cells are written without
               // quoting, so a name or remark with a comma would shift the columns.
               for (int c = 0; c < 7; ++c) out << (c ? "," : "") << db::CellText(r, c);
               out << "\n";
               return true;
             }, {});
}

TEST_F(GoodsProcessOnServer, ExportedTemplatesImportAgainEqual) {
  // The copies get a prefix of their own, which leaves the demo templates untouched, and bBlockUp
  // 1, so the round trip must carry the stopped flag as well.
  ExecuteWithValues(s_,
                    "INSERT INTO g_goods_process (ProcessName, OtherFee, bBlockUp, Remark) SELECT CONCAT('往返', "
                    "ProcessName), OtherFee, 1, Remark FROM g_goods_process WHERE ProcessID IN (21501, 21504)");
  // The ids of the new headers are not known here, so the lines are joined to them through the
  // prefixed name. The headers must therefore exist first.
  ExecuteWithValues(s_,
                    "INSERT INTO g_goods_processdetail (ProcessID, SpecID, bProduct, Number) SELECT n.ProcessID, "
                    "d.SpecID, d.bProduct, d.Number FROM g_goods_processdetail d JOIN g_goods_process o ON "
                    "o.ProcessID=d.ProcessID JOIN g_goods_process n ON n.ProcessName=CONCAT('往返', o.ProcessName) "
                    "WHERE o.ProcessID IN (21501, 21504)");
  // Both texts have to be taken before the copies are deleted, as they are what the import is
  // measured against.
  const std::string a = TemplateText("往返毛巾香皂礼盒"), b = TemplateText("往返香皂三件装");
  TempDir dir;
  WriteExport(s_, dir / "templates.csv", "'往返毛巾香皂礼盒','往返香皂三件装'");
  // Lines are deleted first because the join finds them through the header's name. Without the
  // headers they could no longer be picked out.
  ExecuteWithValues(s_, "DELETE d FROM g_goods_processdetail d JOIN g_goods_process p ON p.ProcessID=d.ProcessID "
                        "WHERE p.ProcessName LIKE '往返%'");
  ExecuteWithValues(s_, "DELETE FROM g_goods_process WHERE ProcessName LIKE '往返%'");

  ListImport::ImportChoices c;
  const std::wstring path = (dir / "templates.csv").wstring();
  // Takes the place of the file dialog: it hands over the path and sheet 0 and returns true as if
  // the user had confirmed. The path is captured by value, so the callback does not depend on this
  // local.
  c.selectFile = [path](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
    return *p = path, *sheet = 0, true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    // Columns are matched to the sheet by their headings. A column that finds no heading ends up
    // in missing, and the mapping then counts as not confirmed.
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(c);
  // The expectation must stand before RunImport, which shows the box before it returns.
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  EXPECT_TRUE(ListImport::RunImport(nullptr, goods_process::ProcessImportMember(0)));
  EXPECT_TRUE(TakeErrorRows().empty());
  // The imported templates have new ids, but the text holds none, so equality means the same fee,
  // stopped flag, remark and lines.
  EXPECT_EQ(TemplateText("往返毛巾香皂礼盒"), a);
  EXPECT_EQ(TemplateText("往返香皂三件装"), b);
}

TEST_F(GoodsProcessOnServer, TheDemoSheetImportsItsGoodTemplatesAndListsTheRefusals) {
  sample = "process_templates.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  EXPECT_TRUE(ListImport::RunImport(nullptr, goods_process::ProcessImportMember(0)));
  const std::vector<std::wstring> rows = TakeErrorRows();
  // True if a listed row begins with the line. rfind with position 0 can match just at the start,
  // so text that follows the reason does not matter.
  const auto starts = [&](const std::wstring& line) {
    for (const std::wstring& r : rows)
      if (r.rfind(line, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(starts(L"导入坏数量***原料/成品数量必须大于0")) << rows.size();
  EXPECT_TRUE(starts(L"导入未知编码***商家编码[QV-NO-SUCH]不存在"));
  EXPECT_EQ(TemplateText("导入方巾礼盒"), "1.5000|0|导入样例|0:QVP21502:3.0000,1:QVP21501:1.0000");
  // A bad line refuses its whole template, so no header remains under either name.
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_goods_process WHERE ProcessName IN ('导入坏数量', '导入未知编码')"), 0);
  // A second run without replacing refuses the names that exist now.
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  EXPECT_TRUE(ListImport::RunImport(nullptr, goods_process::ProcessImportMember(0)));
  EXPECT_TRUE(Has(TakeErrorRows(), L"导入方巾礼盒***已存在同名方案"));
  // The first import made the one template, and the refused second run added none beside it.
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_goods_process WHERE ProcessName='导入方巾礼盒'"), 1);
}

// A batch the server refuses (here a limit the test puts on the session's staging
// table) stops the import: the good rows of the batch before are not made into
// templates, since the procedure never runs.
TEST_F(GoodsProcessOnServer, ARefusedStagingBatchImportsNothing) {
  TempDir dir;
  {
    // The block closes the stream, so all rows are on disk before the import opens the file.
    std::ofstream out(dir / "many.csv");
    out << "加工名称,加工费用,停用,备注,类型（原料/成品）,商家编码,数量\n";
    // Sixty templates with two lines each make 120 valid rows. The row after the loop has the
    // count 500, which breaks the limit of the staging table.
    for (int i = 0; i < 60; ++i)
      out << "批量" << i << ",0,否,,成品,QVP21501,1\n批量" << i << ",0,否,,原料,QVP21502,1\n";
    out << "批量超限,0,否,,原料,QVP21502,500\n";
  }
  // The run's own session finds a table that refuses the last row, before the member's start
  // step (which makes the table only when there is none) runs.
  ListImport::ImportMember member = goods_process::ProcessImportMember(0);
  // The init capture keeps a copy of the original step, so the new step can call it after creating
  // the table and does not call itself.
  member.start = [start = member.start](ListImport::ImportRunContext& run) {
    // A temporary table is visible just to the connection that made it, so it must be created on
    // the run's session and not on s_. The CHECK on Number lets the counts of 1 pass and refuses
    // 500.
    ExecuteWithValues(run.Session(),
                      "CREATE TEMPORARY TABLE tmp_process_detail(ProcessID INT DEFAULT 0,ProcessName VARCHAR(50),"
                      "OtherFee DECIMAL(19,4),bBlockUp INT DEFAULT 0,Remark VARCHAR(128),InOutType INT,SpecID INT "
                      "DEFAULT 0,SpecBarcode VARCHAR(50),Number DECIMAL(19,4) CHECK (Number < 100),bError INT)");
    start(run);
  };
  ListImport::ImportChoices c;
  const std::wstring path = (dir / "many.csv").wstring();
  c.selectFile = [path](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
    return *p = path, *sheet = 0, true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(c);
  boxes.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  // The run reports failure as a whole, in contrast to a sheet with bad templates, where it
  // returns true and lists the refusals.
  EXPECT_FALSE(ListImport::RunImport(nullptr, member));
  TakeErrorRows();
  EXPECT_EQ(Int("SELECT COUNT(*) FROM g_goods_process WHERE ProcessName LIKE '批量%'"), 0);
}

// 货品管理 > 货品加工 as a user: the tab lists the demo templates, 加工 books three runs of
// 毛巾香皂礼盒 and 加工历史 lists the run.
TEST_F(GoodsProcessOnServer, TheMenuOpensTheTemplatesAndARunAppearsInTheHistory) {
  // The window class and the local configuration are set up before the main window opens. The
  // configuration lies in a temporary directory, so the run does not touch a real one.
  ASSERT_TRUE(RegisterCoolPanelClass());
  TempDir config;
  OpenLocalConfigDb("sqlite3://db=" + (config.path() / "config.qvx").string());
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(in::Click(Find(main, L"#li_goods")));
  ASSERT_TRUE(in::Click(Find(main, L"#li_m_goodsprocessrules")));
  qvview::Pump();
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(GetWindowRegistryName(list), "GoodsProcessRulesWindow");
  const htmlayout::dom::element row = Find(list, L"#tab_rules_list tr[rec_id=\"21501\"]");
  ASSERT_TRUE(row);
  ASSERT_TRUE(in::Click(row));
  qvview::Pump();
  // Choosing a template fills the second table with its materials. QVP21503 is one of those of
  // 21501.
  EXPECT_TRUE(Find(list, L"#tab_material_list").text().find(L"QVP21503") != std::wstring::npos);

  std::string dialog;
  std::wstring preview;
  // The task is posted before the click because 加工 opens a modal dialog, and the click returns
  // when that dialog is closed. The dialog's own message loop runs the task. Capturing by
  // reference works since the locals outlive that loop.
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    // Without a window the task just returns. dialog then stays empty and the name check after the
    // click fails.
    if (!w) return;
    dialog = GetWindowRegistryName(w);
    in::ChooseOption(Find(w, L"#sel_material_warehouse"), json::value(1));
    in::ChooseOption(Find(w, L"#sel_products_warehouse"), json::value(1));
    in::ChooseOption(Find(w, L"#sel_account"), json::value(21501));
    SetCtrlText(w, "#edt_remark", L"窗口加工");
    SetCtrlText(w, "#edt_process_number", L"3");
    // The change event is posted by hand so that the dialog works out the new stock from the count
    // of 3. It is handled in the pump that follows, so the preview can be read only after that.
    Find(w, L"#edt_process_number").post_event(htmlayout::EDIT_VALUE_CHANGED);
    qvview::Pump();
    preview = Find(w, L"#tab_goods_material tr[data-SpecID=\"21503\"]").get_attribute(L"data-StockNew", L"");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    // Closing ends the modal loop, which lets the click that opened the dialog return.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  ASSERT_TRUE(in::Click(Find(list, L"#btn_process")));
  qvview::Pump();
  EXPECT_EQ(dialog, "GoodsProcessWindow");
  EXPECT_EQ(preview, L"55.5000") << "60 - 1.5 x 3";
  EXPECT_EQ(Stock(21501, 1), "8.0000");

  std::wstring history;
  // Same pattern for the history window. dialog still holds the name of the first window, so the
  // later check fails if no new one came up.
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w) return;
    dialog = GetWindowRegistryName(w);
    qvview::Pump();
    history = Find(w, L"#tab_processhistorical_list").text();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(in::Click(Find(list, L"#btn_process_historical")));
  qvview::Pump();
  EXPECT_EQ(dialog, "GoodsProcessHistoricalWindow");
  EXPECT_NE(history.find(L"窗口加工"), std::wstring::npos) << "the run booked by the window is listed";
  // The database file lies in the temporary directory, so it is closed before config goes out of
  // scope.
  CloseLocalConfigDb();
}

}  // namespace
}  // namespace qvtest
