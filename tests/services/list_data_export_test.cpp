// A bound list's whole result re-read from the server into files, over the dti peer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include <soci/soci.h>

#include "app/common/progress_window.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cursor.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/list_export/list_export.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "widgets/db_list/db_list.h"
#include "widgets/db_list/list_export_rows.h"

namespace {

namespace fs = std::filesystem;
using htmlayout::dom::element;

class ListDataExport : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    htmlayout::db_list_behavior::ResetExportPageSizeForTest();
    std::string rows;
    for (int i = 1; i <= kRows; ++i) {
      rows += (i > 1 ? "," : "") + std::string("(") + std::to_string(i) + ",'" + (i == 2 ? "=HYPERLINK(1)" : "N" + std::to_string(i)) +
              "'," + std::to_string(i) + ".25," + std::to_string(i % 2) + ")";
    }
    db_.Exec("create table g_test_items(ItemID INTEGER PRIMARY KEY, ItemNO VARCHAR(255), Price DECIMAL, bBlockUp TINYINT);"
             "insert into g_test_items values" + rows + ";");
    LogIn(9);
    doc.LoadHtml(R"(<html><body>
      <table class="listview" id="items" fixedrows="1" row_template="#tpl > tr">
        <tr class="header"><td>编号</td><td>价格</td><td>停用</td></tr>
      </table>
      <table id="tpl"><tr><td field="ItemNO"></td><td field="Price"></td><td field="bBlockUp"></td></tr></table>
      <table class="listview" id="unbound" fixedrows="1"></table>
    </body></html>)");
    doc.AppendStyleSheet(qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
    doc.UpdateBehaviors();
  }
  element E(const wchar_t* sel) { return doc.root().find_first(sel); }
  void Bind(const char* where = "") {
    json::value r;
    E(L"#items").xcall("bind", {json::value(std::string(kSql) + where + " ORDER BY ItemID")}, &r);
  }
  int LimitRequests() {
    int n = 0;
    for (const auto& r : Requests()) n += r.sql.find(" LIMIT ") != std::string::npos;
    return n;
  }
  // Exports #items to `file` with the column choice `fields`, declining to open the file.
  bool Export(const fs::path& file, const ListExport::CellConverter& conv, qvtest::WindowStep fields = {},
              const std::wstring& extra = L"") {
    qvtest::AnswerExportFields(fields);
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    ListExport::ExportListOptions o;
    o.extraColumns = extra;
    return ListExport::ExportListData(E(L"#items"), nullptr, o, conv);
  }
  std::vector<std::string> Logs() {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_.handle(), "select Modual || ':' || Events from g_sys_systemlog", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) out.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }

  static constexpr int kRows = 1001;  // three pages of the least export page size (500)
  static constexpr const char* kSql = "SELECT ItemID, ItemNO, Price, bBlockUp FROM g_test_items";
  htmlayout::Document doc;
  qvtest::TempDir dir;
};

TEST_F(ListDataExport, EveryRowOnceInOrderAcrossPagesInEachKind) {
  Bind();
  ASSERT_EQ(E(L"#items").children_count(), kRows + 1u);
  for (const char* name : {"l.xlsx", "l.csv", "l.html"}) {
    SCOPED_TRACE(name);
    const int before = LimitRequests();
    std::vector<int> bars;
    int onUiThread = 0;
    ASSERT_TRUE(Export(dir / name, [&](const std::wstring& field, const std::wstring& v) {
      if (field == L"ItemNO") {
        onUiThread += win::GetCurrentThreadId() == GetUiThreadId();
        // Read where the page lives, after what the worker handed over before this row.
        PostGuiTask([&bars] {
          auto* p = dynamic_cast<CProgressWindow*>(FirstOpenWindow());
          bars.push_back(p ? qvtest::Find(p, L"#progress").get_value().get(-1) : -1);
        });
      }
      return field == L"ItemNO" ? v + L"#" : v;
    }));
    DrainGuiTasks();
    // Off the UI thread, under the progress window, counted against the list's rows.
    EXPECT_EQ(onUiThread, 0);
    ASSERT_EQ(bars.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(bars.front(), 0);
    EXPECT_EQ(bars[500], 49);
    EXPECT_EQ(bars.back(), 99);
    EXPECT_EQ(LimitRequests() - before, 3);
    if (std::string(name) == "l.html") {
      const std::string html = qvtest::ReadFileBytes(dir / name);
      std::size_t at = 0;
      for (int i = 1; i <= kRows; ++i) {
        const std::string no = i == 2 ? "=HYPERLINK(1)#" : "N" + std::to_string(i) + "#";
        const std::size_t next = html.find("<td>" + no + "</td>", at);
        ASSERT_NE(next, std::string::npos) << no;
        at = next + 1;
      }
      EXPECT_EQ(html.find("<td>N1#</td>", html.find("<td>N1#</td>") + 1), std::string::npos);
      continue;
    }
    ListImport::Sheet s;
    ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide((dir / name).string()), 0, &s), ListImport::LoadError::None);
    ASSERT_EQ(s.RowCount(), kRows + 1);
    // The list's columns in its order.
    EXPECT_EQ(BasicTools::GetExcelCellText(s, 0, 0), L"编号");
    EXPECT_EQ(BasicTools::GetExcelCellText(s, 0, 2), L"停用");
    EXPECT_EQ(BasicTools::GetExcelCellText(s, 0, 3), L"");
    const bool csv = std::string(name) == "l.csv";
    for (int r = 1; r <= kRows; ++r) {
      const std::wstring no = r == 2 ? (csv ? L"'=HYPERLINK(1)#" : L"=HYPERLINK(1)#") : L"N" + std::to_wstring(r) + L"#";
      ASSERT_EQ(BasicTools::GetExcelCellText(s, r, 0), no) << r;
      // The converter gets the stored value: the number in full, the flag as 0/1.
      ASSERT_EQ(BasicTools::GetExcelCellText(s, r, 1), std::to_wstring(r) + L".25") << r;
      ASSERT_EQ(BasicTools::GetExcelCellText(s, r, 2), std::to_wstring(r % 2)) << r;
    }
    if (!csv) {
      EXPECT_EQ(s.Cell(1, 1)->kind, ListImport::SheetCell::Double);
    }
  }
  // The log names the list, never its rows or its statement.
  const auto logs = Logs();
  ASSERT_EQ(logs.size(), 3u);
  for (const auto& l : logs) {
    EXPECT_EQ(l, "导出:导出列表：items");
  }
}

TEST_F(ListDataExport, WithoutConverterTheColumnTransformsApplyAndExtraColumnsAreOffered) {
  Bind(" WHERE ItemID <= 3");
  // The columns are the list's own (its `fields`), not whatever the header cells are marked.
  E(L"#items").child(0).child(0).set_attribute(L"hf", L"Gone");
  const fs::path file = dir / "t.csv";
  std::vector<std::wstring> offered;
  ASSERT_TRUE(Export(
      file, nullptr,
      [&](htmlayout::CCoolWindow* w) {
        for (const element& o : qvtest::Find(w, L"#fields").select_all(L"option")) offered.push_back(o.text());
        qvtest::Untick(w, L"价格");
      },
      L"(ItemID,系统ID)(ItemNO,重复)"));
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"编号", L"价格", L"停用", L"系统ID"}));
  EXPECT_EQ(qvtest::ReadFileBytes(file),
            "\xEF\xBB\xBF编号,停用,系统ID\r\nN1,是,1\r\n'=HYPERLINK(1),否,2\r\nN3,是,3\r\n");
}

// Cells go out as the list shows them: the zero date as "无", integers and money as
// numbers, a real date as its text, a null after values as an empty text.
TEST_F(ListDataExport, ZeroDatesIntegersAndMoneyAsTheListShowsThem) {
  db_.Exec("create table g_test_made(ID INTEGER, Made DATETIME, Amount DECIMAL(12,2), Qty INTEGER);"
           "insert into g_test_made values(1, '0000-00-00 00:00:00', 9.90, 3), (2, '2024-03-05 06:07:08', -1.5, 0),"
           " (3, NULL, NULL, NULL);");
  doc.LoadHtml(R"(<html><body>
    <table class="listview" id="made" fixedrows="1" row_template="#tpl > tr">
      <tr class="header"><td>日期</td><td>金额</td><td>数量</td></tr>
    </table>
    <table id="tpl"><tr><td field="Made"></td><td field="Amount"></td><td field="Qty"></td></tr></table>
  </body></html>)");
  doc.AppendStyleSheet(qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
  doc.UpdateBehaviors();
  json::value r;
  E(L"#made").xcall("bind", {json::value("SELECT ID, Made, Amount, Qty FROM g_test_made ORDER BY ID")}, &r);
  ASSERT_EQ(E(L"#made").child(1).child(0).text(), L"无");
  struct Case {
    int row, column;
    std::wstring text;
    bool number;
  } cases[] = {{1, 0, L"无", false},  {2, 0, L"2024-03-05 06:07:08", false}, {1, 1, L"9.9", true},
               {2, 1, L"-1.5", true}, {1, 2, L"3", true},                    {2, 2, L"0", true},
               {3, 0, L"", false},    {3, 1, L"", false},                    {3, 2, L"", false}};
  // Through the list's column transforms, and through a converter that writes the stored
  // value as it gets it.
  const ListExport::CellConverter converters[] = {
      nullptr, [](const std::wstring&, const std::wstring& v) { return v; }};
  for (const ListExport::CellConverter& converter : converters) {
    SCOPED_TRACE(converter ? "converter" : "transforms");
    const fs::path file = dir / (converter ? "c.xlsx" : "m.xlsx");
    qvtest::AnswerExportFields();
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    ASSERT_TRUE(ListExport::ExportListData(E(L"#made"), nullptr, {}, converter));
    ListImport::Sheet s;
    ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &s), ListImport::LoadError::None);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.row * 10 + c.column);
      EXPECT_EQ(BasicTools::GetExcelCellText(s, c.row, c.column), c.text);
      if (c.text.empty() && !s.Cell(c.row, c.column)) continue;
      ASSERT_NE(s.Cell(c.row, c.column), nullptr);
      EXPECT_EQ(s.Cell(c.row, c.column)->kind != ListImport::SheetCell::Text, c.number);
    }
  }
}

TEST_F(ListDataExport, RefusalsAndFailures) {
  // A list that was never bound, and one without rows.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导出的列表不存在数据");
  EXPECT_FALSE(ListExport::ExportListData(E(L"#unbound"), nullptr, {}, nullptr));
  Bind(" WHERE ItemID < 0");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导出的列表不存在数据");
  EXPECT_FALSE(ListExport::ExportListData(E(L"#items"), nullptr, {}, nullptr));

  Bind();
  // A folder that does not exist: shown, nothing read.
  const int before = LimitRequests();
  qvtest::AnswerExportFields();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide((dir / "no" / "x.xlsx").string()));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建Excel文件失败");
  EXPECT_FALSE(ListExport::ExportListData(E(L"#items"), nullptr, {}, nullptr));
  EXPECT_EQ(LimitRequests(), before);

  // A server error on the second page raises and leaves no file and no log row.
  FailWhen("LIMIT 500,500");
  for (const char* name : {"e.xlsx", "e.csv"}) {
    qvtest::AnswerExportFields();
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide((dir / name).string()));
    EXPECT_THROW(ListExport::ExportListData(E(L"#items"), nullptr, {}, nullptr), soci::soci_error) << name;
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_TRUE(Logs().empty());
  win::PumpUntilIdle();
  EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr) << "the progress window is closed";
}

// The engine's reading for an export: pages asked for on a thread of their own ahead of
// the visitor, every row handed on in order on the calling thread, and a stop, a failing
// page, a failing visitor and a refusing list thread each ending it where they happened.
TEST_F(ListDataExport, PagesReadAheadKeepOrderAndEndWhereTheyHappen) {
  struct Raised {};
  struct Case {
    const char* name;
    const char* failing;  // a page the server refuses
    int stopAt, raiseAt;  // the visitor answers false / raises at that row (1-based)
    int listRefusesCall;  // the list thread raises on that call instead of running it
    int visited;
    bool raises;
  } cases[] = {
      {"every row", "", 0, 0, 0, kRows, false},
      {"stopped on the second page", "", 600, 0, 0, 600, false},
      {"server error on the third page", "LIMIT 1000,500", 0, 0, 0, 1000, true},
      {"visitor raises", "", 0, 20, 0, 20, true},
      {"list thread refuses the second page", "", 0, 0, 2, 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailWhen(c.failing);
    htmlayout::ListExportSource source;
    source.statement = std::string(kSql) + " ORDER BY ItemID";
    source.pageSize = 500;
    std::vector<int> ids;
    int offThread = 0, listCalls = 0;
    const auto caller = std::this_thread::get_id();
    bool raised = false;
    try {
      htmlayout::ForEachExportRow(
          source,
          [&](const db::RowCursor& r) {
            offThread += std::this_thread::get_id() != caller;
            ids.push_back(r.get<int>(0));
            if (static_cast<int>(ids.size()) == c.raiseAt) throw Raised{};
            return static_cast<int>(ids.size()) != c.stopAt;
          },
          [&](const std::function<void()>& run) {
            EXPECT_NE(std::this_thread::get_id(), caller);
            if (++listCalls == c.listRefusesCall) throw Raised{};
            run();
          });
    } catch (const soci::soci_error&) {
      raised = c.failing[0] != 0;
    } catch (const Raised&) {
      raised = c.failing[0] == 0;
    }
    EXPECT_EQ(raised, c.raises);
    EXPECT_EQ(offThread, 0);
    ASSERT_EQ(ids.size(), static_cast<size_t>(c.visited));
    for (int i = 0; i < c.visited; ++i) ASSERT_EQ(ids[i], i + 1);
  }
  FailWhen("");

  // Rows of a session that cannot hand them over (the workstation's file) are visited
  // where the page ran, one page at a time, still in order.
  OpenLocalConfigDb("sqlite3://db=" + (dir / "config.qvx").string());
  LocalConfigSession() << "create table t_items(ID INTEGER)";
  LocalConfigSession() << "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1001) "
                          "insert into t_items select i from n";
  htmlayout::ListExportSource local;
  local.statement = "SELECT ID FROM t_items ORDER BY ID";
  local.config = true;
  local.pageSize = 500;
  std::vector<int> ids;
  std::atomic<int> inside{0};
  int overlapping = 0;
  htmlayout::ForEachExportRow(
      local,
      [&](const db::RowCursor& r) {
        overlapping += ++inside > 1;
        ids.push_back(r.get<int>(0));
        --inside;
        return true;
      },
      [](const std::function<void()>& run) { run(); });
  CloseLocalConfigDb();
  EXPECT_EQ(overlapping, 0);
  ASSERT_EQ(ids.size(), 1001u);
  for (int i = 0; i < 1001; ++i) ASSERT_EQ(ids[i], i + 1);
}

// A pager's count spares the export the empty page after an exact multiple of its page
// size; without a count the empty page still tells where the rows end.
TEST_F(ListDataExport, KnownCountAsksNoEmptyPageAfterTheLast) {
  struct Case {
    const char* name;
    bool paged;
    int rows, pages;
  } cases[] = {
      {"counted, a short third page", true, 1001, 3},
      {"counted, two full pages", true, 1000, 2},
      {"not counted, two full pages", false, 1000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.Exec("delete from g_test_items where ItemID > " + std::to_string(c.rows));
    json::value r;
    const std::string sql = std::string(kSql) + " ORDER BY ItemID";
    if (c.paged) {
      E(L"#items").set_attribute(L"page_size", L"20");
      E(L"#items").xcall("page_bind", {json::value(sql)}, &r);
      ASSERT_EQ(E(L"#items").children_count(), 21u);
    } else {
      E(L"#items").xcall("bind", {json::value(sql)}, &r);
    }
    const int before = LimitRequests();
    const fs::path file = dir / (std::string(c.name) + ".csv");
    ASSERT_TRUE(Export(file, nullptr));
    EXPECT_EQ(LimitRequests() - before, c.pages);
    const std::string text = qvtest::ReadFileBytes(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.rows + 1);
    EXPECT_NE(text.find("\r\nN" + std::to_string(c.rows) + ","), std::string::npos);
  }
}

}  // namespace
