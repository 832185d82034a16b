// District aliases from a CSV file into the server's import table, over the dti peer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/common/list_io.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/api_utils/import_district_alias.h"
#include "services/basic_tools/bound_insert.h"
#include "services/list_import/import_excel.h"
#include "support/test_paths.h"
#include "tests/app/app_fixture.h"
#include "tests/services/services_fixture.h"
#include "tests/services/window_steps.h"

namespace {

// These tests drive the district alias import through its real column window, and check the bound
// insert helper on its own. The fixture replaces just the file choice, so the import reads
// alias.csv from the temporary folder and then opens ImportFieldWindow, where the test clicks OK.
// Rows travel to the SQLite peer, and what was refused is read back from the list of the window
// left open.
class DistrictAliasImport : public qvtest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    db_.Exec(R"(
      create table g_temp_import_districtalias(LogisticName VARCHAR(255), ProvinceName VARCHAR(255),
        CityName VARCHAR(255), DistrictName VARCHAR(255), DistrictAlias VARCHAR(255));
      create table g_x(a INT);
    )");
    ListImport::ImportChoices c;
    // The callback holds this fixture's pointer, so TearDown has to clear the choices before the
    // fixture goes away.
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide((dir / "alias.csv").string());
      *sheet = 0;
      return true;
    };
    ListImport::SetImportChoices(c);
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    win::ResetWindowSystemForTest();
    ServicesTest::TearDown();
  }
  // Title -> list text of every open window, closing them.
  static std::map<std::wstring, std::wstring> TakeWindows() {
    std::map<std::wstring, std::wstring> out;
    // The limit of five keeps a window that fails to close from looping the test forever.
    for (int i = 0; i < 5 && FirstOpenWindow(); ++i) {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      out[win::GetWindowTextW(w->hwnd())] = qvtest::Find(w, L"#list").text();
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    return out;
  }
  long long Count(const char* sql) {
    // A failed prepare leaves -1. That is what gives "the table is still there" its force: a
    // dropped g_x would yield -1, not the 0 of an empty table.
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db_.handle(), sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  }

  qvtest::TempDir dir;
};

TEST_F(DistrictAliasImport, RowsGoInBoundBatchesToTheSessionsCopyAndTheRefusalsAreListed) {
  LogIn(7);
  // Another user's rows in the shared table: this import neither sends nor empties them.
  db_.Exec("insert into g_temp_import_districtalias values ('别人', '浙江', '杭州', '上城区', '上城')");
  // The sheet has 250 acceptable rows, the hostile alias being the last of them, and two that are
  // refused before sending.
  std::string csv = "物流公司,省份,城市,区县,区县别名\r\n";
  for (int i = 0; i < 249; ++i) csv += "顺丰,广东,深圳,南山区,别名" + std::to_string(i) + "\r\n";
  csv += "韵达,浙江,杭州,西湖区,\"x'); DROP TABLE g_x;--\"\r\n";
  csv += "中通,,,浦东,浦东新区\r\n";  // province and city empty: the province is named
  csv += "申通,江苏,南京,玄武区,\r\n";
  qvtest::WriteFileBytes(dir / "alias.csv", csv);
  // The procedure refuses the rows whose alias looks like SQL, naming the alias it
  // received, sees the operator and only the rows of this run.
  RewriteWhen("SP_IMPORT_DISTRICTALIAS",
              "SELECT LogisticName, ProvinceName, CityName, DistrictName, DistrictAlias, "
              "'不认识:' || DistrictAlias || '/' || (select count(*) from g_temp_import_districtalias) AS ErrorMsg "
              "FROM g_temp_import_districtalias WHERE DistrictAlias LIKE '%DROP%' AND :OperatorID = 7");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");

  // Set up before the import starts, because the column window opens during the call below and
  // needs its click there.
  qvtest::InWindow("ImportFieldWindow",
                   [](htmlayout::CCoolWindow* w) { htmlayout::input::Click(qvtest::Find(w, L"#btn_ok")); });
  ApiUtils::ImportDistrictAlias(nullptr);
  win::PumpUntilIdle();

  int inserts = 0;
  for (const auto& r : Requests()) {
    if (r.sql.rfind("INSERT INTO g_temp_import_districtalias", 0) == 0) {
      ++inserts;
      // Neither the hostile alias nor an ordinary cell may appear in the statement text; cells
      // travel as bound values.
      EXPECT_EQ(r.sql.find("DROP"), std::string::npos);
      EXPECT_EQ(r.sql.find("顺丰"), std::string::npos);
    }
    EXPECT_EQ(r.sql.find("TRUNCATE"), std::string::npos) << r.sql;
    EXPECT_EQ(r.sql.find("DELETE FROM g_temp_import_districtalias"), std::string::npos) << r.sql;
  }
  EXPECT_EQ(inserts, 3) << "250 rows in batches of 100";
  EXPECT_EQ(Count("select count(*) from g_x"), 0) << "the table is still there";
  // SQLite looks for an unqualified name among temporary tables first; the main prefix makes sure
  // the shared table is counted. Its one row is the other user's.
  EXPECT_EQ(Count("select count(*) from main.g_temp_import_districtalias"), 1) << "the shared table is untouched";

  auto windows = TakeWindows();
  const std::wstring listed = windows[L"错误列表"];
  EXPECT_NE(listed.find(L"省份不能为空"), std::wstring::npos) << qv::WideToUtf8(listed);
  // City is empty too, but a row is refused for its first missing field alone.
  EXPECT_EQ(listed.find(L"城市不能为空"), std::wstring::npos);
  EXPECT_NE(listed.find(L"区县别名不能为空"), std::wstring::npos);
  // The 250 is the number of rows the procedure saw: neither the two refused rows nor the other
  // user's row, which would have made it 251.
  EXPECT_NE(listed.find(L"不认识:x'); DROP TABLE g_x;--/250"), std::wstring::npos) << qv::WideToUtf8(listed);
  EXPECT_NE(listed.find(L"西湖区"), std::wstring::npos);
}

// Table and column names cannot be bound and become part of the SQL text, so anything but a plain
// identifier must throw. A row whose value count differs from the column count, or which holds a
// default SqlValue, throws as well.
TEST_F(DistrictAliasImport, BoundInsertRefusesNamesThatAreNotIdentifiers) {
  soci::session& s = MainServerSession();
  for (const char* table : {"g_x;drop", "", "g x"})
    EXPECT_THROW(BasicTools::InsertRowsBound(s, table, {"a"}, {{1}}), std::invalid_argument) << table;
  EXPECT_THROW(BasicTools::InsertRowsBound(s, "g_x", {"a)"}, {{1}}), std::invalid_argument);
  EXPECT_THROW(BasicTools::InsertRowsBound(s, "g_x", {"a"}, {{1, 2}}), std::invalid_argument);
  EXPECT_THROW(BasicTools::InsertRowsBound(s, "g_x", {"a"}, {{db::SqlValue()}}), std::invalid_argument);
  // The checks come before any sending, so even the calls with valid names leave no request
  // behind.
  EXPECT_EQ(RequestCount(), 0u);
}

}  // namespace
