// Query results re-read page by page into files, over the dti peer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include <soci/soci.h>

#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/list_export/query_export.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "widgets/db_list/db_list.h"

namespace {

namespace fs = std::filesystem;

class QueryExport : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    // The page size is remembered after its first use; without the reset a value from an earlier
    // test would hide the setting written below.
    htmlayout::db_list_behavior::ResetExportPageSizeForTest();
    // A setting below the least page size (500) pages by 500.
    db_.Exec(R"(
      insert into g_cfg_sys(CfgKey, CfgValue) values('sys_common_export_pagesize', '2');
      with recursive n(i) as (select 1 union all select i + 1 from n where i < 1001)
      insert into g_trade_tradelist(TradeID, TradeNO) select i, case i when 2 then '=T2' else 'T' || i end from n;
    )");
    LogIn(9);
  }
  // Saves to `file`; `box` is the message expected after it (none when empty).
  bool Export(const fs::path& file, const std::wstring& box = {}, int answer = win::IDOK,
              qvtest::WindowStep fields = {}) {
    // The answers for the field choice, the file dialog and the box are laid out beforehand,
    // because the export asks for them before it returns.
    qvtest::AnswerExportFields(fields);
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    if (!box.empty()) boxes_.ExpectMessageBox(answer).Text(box);
    // The callback adds # to one column and leaves the other alone, so a file shows whether the
    // conversion ran for the right field.
    return ListExport::ExportQueryToExcel(nullptr, kSql, L"(TradeNO,订单号)(TradeID,编号)",
                                          [](const std::wstring& field, const std::wstring& v) {
                                            return field == L"TradeNO" ? v + L"#" : v;
                                          });
  }
  int LimitRequests() {
    int n = 0;
    for (const auto& r : Requests()) n += r.sql.find(" LIMIT ") != std::string::npos;
    return n;
  }
  // The query has no LIMIT of its own, so a statement with one is a page request.
  static constexpr const char* kSql = "SELECT TradeID, TradeNO FROM g_trade_tradelist ORDER BY TradeID";
  qvtest::TempDir dir;
};

TEST_F(QueryExport, EveryRowOnceAndInOrderAcrossPagesInEachKind) {
  for (const char* name : {"q.xlsx", "q.csv", "q.html"}) {
    SCOPED_TRACE(name);
    const int before = LimitRequests();
    ASSERT_TRUE(Export(dir / name, L"导出成功,是否立即打开相应文件?", win::IDNO));
    // The last page is short, which ends the reading without a fourth, empty request.
    EXPECT_EQ(LimitRequests() - before, 3) << "pages of 500, 500 and 1 rows";
    if (std::string(name) == "q.html") {
      const std::string html = qvtest::ReadFileBytes(dir / name);
      std::size_t at = 0;
      // Each search starts where the last one hit, so the numbers have to appear in this order,
      // also across the page borders at 500 and 1000.
      for (const char* no : {"T1#", "=T2#", "T3#", "T4#", "T5#", "T500#", "T501#", "T1001#"}) {
        std::size_t next = html.find(std::string("<td>") + no + "</td>", at);
        ASSERT_NE(next, std::string::npos) << no;
        at = next;
      }
      // A second search begins just behind the first hit: row 1 must not be written again with a
      // later page.
      EXPECT_EQ(html.find("T1#", html.find("T1#") + 1), std::string::npos);
      continue;
    }
    ListImport::Sheet s;
    ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide((dir / name).string()), 0, &s), ListImport::LoadError::None);
    ASSERT_EQ(s.RowCount(), 1002);
    EXPECT_EQ(BasicTools::GetExcelCellText(s, 0, 0), L"订单号");
    const bool csv = std::string(name) == "q.csv";
    for (int r = 1; r <= 1001; ++r) {
      std::wstring no = L"T" + std::to_wstring(r) + L"#";
      // The CSV puts an apostrophe before the equals sign so that a spreadsheet does not take the
      // text for a formula; the xlsx cell holds the text as it is.
      if (r == 2) no = (csv ? L"'=" : L"=") + no;
      EXPECT_EQ(BasicTools::GetExcelCellText(s, r, 0), no);
      // Columns follow the heading map, not the SELECT, so the TradeID comes second.
      EXPECT_EQ(BasicTools::GetExcelCellText(s, r, 1), std::to_wstring(r));
    }
  }
  // The log names the export, never a row.
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_.handle(), "select Events, Uid from g_sys_systemlog", -1, &st, nullptr), SQLITE_OK);
  int logs = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++logs;
    const std::string events = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    EXPECT_EQ(events.find("T1"), std::string::npos);
    EXPECT_EQ(sqlite3_column_int(st, 1), 9);
  }
  sqlite3_finalize(st);
  EXPECT_EQ(logs, 3);
}

TEST_F(QueryExport, ServerErrorMidwayRaisesAndLeavesNoFile) {
  // The first page succeeds and the second fails, so the export has already begun when the error
  // is raised.
  FailWhen("LIMIT 500,500");
  EXPECT_THROW(Export(dir / "q.xlsx"), soci::soci_error);
  EXPECT_THROW(Export(dir / "q.csv"), soci::soci_error);
  // The folder is empty, so no partly written file stays behind in either kind.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Waiting messages are handled first, so that a progress window on its way out is gone before it
  // is looked for.
  win::PumpUntilIdle();
  EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr);
}

TEST_F(QueryExport, OnlyTheChosenColumnsAreWritten) {
  const fs::path file = dir / "c.csv";
  ASSERT_TRUE(Export(file, L"导出成功,是否立即打开相应文件?", win::IDNO,
                     [](htmlayout::CCoolWindow* w) { qvtest::Untick(w, L"订单号"); }));
  // The file starts with the UTF-8 byte order mark and ends each line with CR LF. Comparing all
  // bytes also proves that no trace of the unticked column, such as an empty field, is left.
  std::string expected = "\xEF\xBB\xBF编号\r\n";
  for (int i = 1; i <= 1001; ++i) expected += std::to_string(i) + "\r\n";
  EXPECT_EQ(qvtest::ReadFileBytes(file), expected);
}

// The page size comes from the lists' rule: at least 500 rows a request, also when the
// setting is missing or holds no number; a larger setting is kept.
TEST_F(QueryExport, PageSizeSettingMissingOrSmallPagesByFiveHundred) {
  struct Case {
    const char* name;
    const char* setting;  // null: no such row
    int requests;
  } cases[] = {{"missing", nullptr, 3}, {"not a number", "abc", 3}, {"larger", "1000", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed in every round, since the size found in the round before would otherwise still apply.
    htmlayout::db_list_behavior::ResetExportPageSizeForTest();
    db_.Exec("delete from g_cfg_sys where CfgKey='sys_common_export_pagesize'");
    if (c.setting)
      db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('sys_common_export_pagesize', '") +
               c.setting + "')");
    const int before = LimitRequests();
    ASSERT_TRUE(Export(dir / "p.csv", L"导出成功,是否立即打开相应文件?", win::IDNO));
    // With 1000 rows a page, 1001 rows take two requests; the fallback of 500 takes three.
    EXPECT_EQ(LimitRequests() - before, c.requests);
  }
}

TEST_F(QueryExport, UnwritableFolderIsShownAndNothingIsRead) {
  // The folder "no" was never created. The failure is a message and a false result here, unlike
  // the server error, which is thrown.
  EXPECT_FALSE(Export(dir / "no" / "q.xlsx", L"新建Excel文件失败"));
  // The file is created before the first page is requested, so a bad path costs no query.
  EXPECT_EQ(LimitRequests(), 0);
}

}  // namespace
