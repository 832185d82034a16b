// The print centre's import of couriers and waybill numbers over the dti test peer
// (SQLite) from real CSV files: the client's refusals, batches of a hundred bound
// rows on the session's own copy, the procedure's lines, a refused batch, a cancel.
#include <string>
#include <vector>

#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "support/test_paths.h"
#include "tests/orders/trade_print_actions_fixture.h"

namespace qvtest {
namespace {

// The file and column dialogs are replaced by callbacks that read this object. Choose sets the
// file, Import presses the button, and the callbacks then hand over the path and the column
// mapping, so Choose must come before Import.
class LogisticImport : public TradePrintActionTest {
 protected:
  void SetUp() override {
    TradePrintActionTest::SetUp();
    // The rewritten procedure reads this table's name and returns a line per row: number T0 with
    // waybill ZT0 and no remark gives "seen:ZT0|". Its WHERE uses both bound values, so a user
    // other than 9 or a negative second value would return no lines and fail the tests that count
    // them.
    db_.Exec("create table g_temp_import_tradelogistic(TradeNO VARCHAR(255), LogisticName VARCHAR(255), "
             "PostID VARCHAR(64), AppendRemark VARCHAR(255))");
    // Every row the procedure sees comes back as a line, so the report shows what reached it.
    RewriteWhen("SP_IMPORT_TRADELOGISTIC",
                "SELECT TradeNO, 'seen:' || PostID || '|' || AppendRemark AS ErrorMsg FROM "
                "g_temp_import_tradelogistic WHERE ? = 9 AND ? >= 0 ORDER BY rowid");
    ListImport::ImportChoices c;
    // An empty file_ makes the callback return false, which stands for a user who cancels the file
    // choice.
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      if (file_.empty()) return false;
      *path = qv::Utf8ToWide((dir_.path() / file_).string());
      *sheet = 0;
      return true;
    };
    c.mapColumns = [this](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      // Keeps the headings read from the file for later checks, then maps columns automatically.
      // It accepts the mapping even when missing names a column.
      offered_ = headings;
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return true;
    };
    ListImport::SetImportChoices(c);
  }
  void TearDown() override {
    // The callbacks hold this, so they are replaced before the fixture is destroyed; a later
    // import would otherwise call into a dead object.
    ListImport::SetImportChoices({});
    TradePrintActionTest::TearDown();
  }
  void Choose(const std::string& csv) {
    file_ = csv.empty() ? "" : "logistic.csv";
    if (!csv.empty()) WriteFileBytes(dir_.path() / file_, csv);
  }
  // Sheet(2) gives the heading line, then T0 with ZT0 and T1 with ZT1. The trailing comma leaves
  // the remark empty, which the import accepts.
  static std::string Sheet(int rows) {
    std::string csv = "订单编号,物流公司,物流单号,打印备注\r\n";
    for (int i = 0; i < rows; ++i) csv += "T" + std::to_string(i) + ",中通,ZT" + std::to_string(i) + ",\r\n";
    return csv;
  }
  void Import() {
    OpenAll([&](htmlayout::CCoolWindow* w) { Press(w, L"#btn_import_logistic"); });
  }
  // A row binds four values, so 400 bound values count as a batch of 100. The insert must stand at
  // the start of the statement, which keeps other statements naming the table out.
  std::vector<std::size_t> BatchSizes(std::size_t from) const {
    std::vector<std::size_t> sizes;
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].sql.find("INSERT INTO g_temp_import_tradelogistic") == 0) sizes.push_back(all[i].uses.size() / 4);
    return sizes;
  }

  std::string file_;
  std::vector<std::wstring> offered_;
};

TEST_F(LogisticImport, RowsGoAHundredToAStatementOnTheSessionsCopy) {
  // 250 rows end in a partial batch of 50. 200 rows fill two batches exactly and must not send an
  // empty third.
  for (const auto& [rows, batches] :
       std::vector<std::pair<int, std::vector<std::size_t>>>{{250, {100, 100, 50}}, {200, {100, 100}}}) {
    SCOPED_TRACE(rows);
    Choose(Sheet(rows));
    reports_.clear();
    // The log still holds the first pass during the second, so counting starts at this index.
    const std::size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"处理完成！");
    Import();
    EXPECT_EQ(BatchSizes(from), batches);
    EXPECT_EQ(SentSince(from, "SP_IMPORT_TRADELOGISTIC"), 1u);
    EXPECT_EQ(SentSince(from, "TRUNCATE"), 0u) << "the shared table is never emptied";
    EXPECT_EQ(SentSince(from, "g_temp_import_tradelogistic_qv LIKE g_temp_import_tradelogistic"), 1u);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Header, L"订单编号***错误信息");
    EXPECT_EQ(reports_[0].Rows.size(), static_cast<std::size_t>(rows)) << "every row reached the procedure";
  }
  // The inserts named this table, yet it is empty: the rows went into the session's copy.
  EXPECT_EQ(QueryText("select count(*) from g_temp_import_tradelogistic"), "0");
  // The procedure gets the user id 9 and then 0; the settings test below has 1 in that second
  // place.
  EXPECT_EQ(Values(Sent("SP_IMPORT_TRADELOGISTIC").back()), (std::vector<std::string>{"9", "0"}));
}

TEST_F(LogisticImport, ClientRefusesRowsMissingAFieldAndHostileCellsArriveBound) {
  // Rows one to three lack the order number, the company and the waybill number in turn, so only
  // A4 reaches the procedure. The literal's four backslashes are two in the file, and two must
  // come back.
  Choose("订单编号,物流公司,物流单号,打印备注\r\n"
         ",中通,ZT1,\r\n"
         "A2,,ZT2,\r\n"
         "A3,中通,,\r\n"
         "A4,中通,\"x'); DROP TABLE g_x;--\",\"O'Brien \\\\ 备注\"\r\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  const std::size_t from = RequestCount();
  Import();
  ASSERT_EQ(reports_.size(), 1u);
  // Refusals made by the client stand before the procedure's line. The first row has no order
  // number, so nothing precedes its separator.
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"***订单编号为空", L"A2***物流公司为空", L"A3***物流单号为空",
                                                        L"A4***seen:x'); DROP TABLE g_x;--|O'Brien \\\\ 备注"}));
  const std::vector<DtiRequest> all = Requests();
  for (std::size_t i = from; i < all.size(); ++i)
    EXPECT_EQ(all[i].sql.find("DROP TABLE g_x"), std::string::npos) << all[i].sql;
}

TEST_F(LogisticImport, RefusedBatchStopsBeforeTheProcedureAndCancelSendsNothing) {
  Choose(Sheet(3));
  // Matches the row inserts alone, so the session's copy is still made and the failure happens at
  // the first batch.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_temp_import_tradelogistic") == 0; });
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  std::size_t from = RequestCount();
  Import();
  EXPECT_EQ(SentSince(from, "SP_IMPORT_TRADELOGISTIC"), 0u);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Rows.size(), 3u) << "every row of the batch is named";
  // Cleared so that the second half shows the effect of the cancel and not of the failing insert.
  FailWhere(nullptr);

  Choose("");
  from = RequestCount();
  Import();
  // The substring also matches the statement that creates the session's copy, so zero means that
  // not even the copy was made.
  EXPECT_EQ(SentSince(from, "g_temp_import_tradelogistic"), 0u);
  EXPECT_EQ(SentSince(from, "SP_IMPORT_TRADELOGISTIC"), 0u);
}

TEST_F(LogisticImport, SettingsChooseHeadingsCaptionAndTheEndMessage) {
  // Matched by the other number: its heading and caption; nothing refused: "导入完成".
  Setting("trade_import_type", "1");
  // The closing AND 0 makes the result empty, as if the procedure refused nothing. That leads to
  // the second message box and no report.
  RewriteWhen("SP_IMPORT_TRADELOGISTIC",
              "SELECT TradeNO, PostID AS ErrorMsg FROM g_temp_import_tradelogistic WHERE ? = 9 AND ? = 1 AND 0");
  Choose("来源单号,物流公司,物流单号,打印备注\r\nTB-1,中通,ZT1,\r\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导入完成");
  Import();
  EXPECT_TRUE(reports_.empty());
  EXPECT_NE(std::find(offered_.begin(), offered_.end(), L"来源单号"), offered_.end());
  // Counting from 0 is enough here because this is the test's first import; its file has one row.
  EXPECT_EQ(BatchSizes(0), (std::vector<std::size_t>{1}));

  // The session's copy cannot be made: nothing is imported.
  FailWhere([](const DtiRequest& r) { return r.sql.find("_qv LIKE") != std::string::npos; });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  // Taken after the successful import above, whose insert and procedure call would otherwise be
  // counted.
  const std::size_t from = RequestCount();
  Import();
  EXPECT_EQ(SentSince(from, "INSERT INTO g_temp_import_tradelogistic"), 0u);
  EXPECT_EQ(SentSince(from, "SP_IMPORT_TRADELOGISTIC"), 0u);
}

}  // namespace
}  // namespace qvtest
