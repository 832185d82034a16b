// Export of shown tables to .xlsx, CSV and HTML files, read back from disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/common/list_io.h"
#include "db/support/zip.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/shell.h"
#include "services/list_export/file_writers.h"
#include "services/list_export/list_export.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/services/window_steps.h"

namespace {

using htmlayout::dom::element;
using ListImport::Sheet;
using qvtest::ScriptedResponder;
namespace in = htmlayout::input;
namespace fs = std::filesystem;

// The path's narrow bytes are taken as UTF-8, so names holding Chinese text survive the widening.
// Paths given to the scripted dialogs and those compared afterwards both pass through here and
// match exactly.
std::wstring W(const fs::path& p) {
  return qv::Utf8ToWide(p.string());
}

std::wstring Text(const Sheet& s, int r, int c) {
  return BasicTools::GetExcelCellText(s, r, c);
}

// Reads one part out of the written workbook as raw XML, for details the sheet reader does not
// give, such as styles. An archive that does not open or lacks the part gives an empty string, so
// the caller's search for a tag fails as an expectation. `index` is set by the lookup, hence its
// result is tested before the extraction uses it.
std::string ZipEntry(const fs::path& file, const wchar_t* name) {
  std::string bytes = qvtest::ReadFileBytes(file), out;
  ZipHandle* h = OpenZipArchiveMemory(bytes.data(), bytes.size());
  int index;
  ZipEntryInfo info;
  if (h && FindZipEntry(h, name, &index, &info) == kZipOk) ExtractZipEntryToString(h, index, &out);
  if (h) CloseZipArchive(h);
  return out;
}

// Runs exports over tables in a loaded page while scripted answers stand in for the user. A test
// queues its answers first, calls the export, which consumes them while it runs, then reads the
// file back from disk.
class FixedRowsExport : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The rows of #list each carry one awkward value: a formula, quotes with a comma, markup, a
    // text starting with a minus, and a long digit string without data_type. #empty has a heading
    // row alone, #types one column per data_type, and #quoted has field names containing quotes
    // plus a hidden column.
    doc.LoadHtml(R"(<html><body>
      <table id="list" fixedrows="1">
        <tr><th hf="GoodsNO">编号</th><th hf="Price">价格</th><th hf="Remark">备注</th><th hf="Pic">图片</th></tr>
        <tr><td>G1</td><td data_type="float">-3.5</td><td>=SUM(A1:A9)</td><td><img src="http://x/a.jpg"></td></tr>
        <tr><td>G2</td><td data_type="float">12.35</td><td>a "b", c</td><td></td></tr>
        <tr><td>G3</td><td data_type="float">0</td><td>&lt;b&gt;&amp;</td><td></td></tr>
        <tr><td>G4</td><td data_type="float">7</td><td>-1+1</td><td></td></tr>
        <tr><td>G5</td><td>13800138000</td><td>@x</td><td></td></tr>
      </table>
      <table id="empty" fixedrows="1"><tr><th>编号</th></tr></table>
      <table id="types" fixedrows="1">
        <tr><th hf="a">整数</th><th hf="b">金额</th><th hf="c">int</th><th hf="d">数</th><th hf="e">文字</th><th hf="f">无标记</th></tr>
        <tr><td data_type="integer">42</td><td data_type="money">9.90</td><td data_type="int">-3</td>
            <td data_type="number">1.5</td><td data_type="string">007</td><td>8</td></tr>
      </table>
      <table id="quoted" fixedrows="1">
        <tr><th hf="a']b">甲</th><th hf='c"d'>乙</th><th hf="Hidden" hidden>丙</th></tr>
        <tr><td>a1</td><td>c1</td><td>h1</td></tr>
        <tr><td>a2</td><td>c2</td><td>h2</td></tr>
      </table>
    </body></html>)");
    // The opener set before is kept because the recording one is a member of this fixture and must
    // be taken out again before the fixture is destroyed.
    previousOpener = win::SetUrlOpener(&opener);
    ListExport::InstallListExport();
  }
  void TearDown() override {
    win::SetUrlOpener(previousOpener);
    SetExportFixedRowsFunction(nullptr);
    // An answer still queued means that a window or box the test expected never appeared, so this
    // also checks the steps of exports that returned the right value.
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    AppTest::TearDown();
  }
  element E(const wchar_t* sel) { return doc.root().find_first(sel); }

  // Saves to `file` and declines to open it.
  void ExpectSave(const fs::path& file) {
    // The answers are queued in the order the export asks: columns, file name, then whether to
    // open the result. Call this before the export, which does not return until they are given.
    qvtest::AnswerExportFields();
    boxes.ExpectFileDialog(win::FileDialogKind::Save, W(file));
    boxes.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  }

  htmlayout::Document doc;
  ScriptedResponder boxes;
  win::RecordingUrlOpener opener;
  win::UrlOpener* previousOpener = nullptr;
  // gtest builds a new fixture for every test, so the folder starts empty and the tests may count
  // its entries.
  qvtest::TempDir dir;
};

TEST_F(FixedRowsExport, WorkbookHasBoldHeaderStringAndNumberCellsInOrder) {
  const fs::path file = dir / "out.xlsx";
  ExpectSave(file);
  ASSERT_TRUE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"货品", nullptr));

  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(W(file), 0, &s), ListImport::LoadError::None);
  // One heading row and five data rows.
  ASSERT_EQ(s.RowCount(), 6);
  EXPECT_EQ(Text(s, 0, 0), L"编号");
  EXPECT_EQ(Text(s, 0, 3), L"图片");
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(Text(s, r, 0), L"G" + std::to_wstring(r));
  // Number cells stay numbers (no formula guard needed), texts stay exactly as shown.
  EXPECT_EQ(s.Cell(1, 1)->kind, ListImport::SheetCell::Double);
  EXPECT_EQ(Text(s, 1, 1), L"-3.5");
  EXPECT_EQ(Text(s, 2, 1), L"12.35");
  // This cell has no data_type, so its digits alone do not make it a number.
  EXPECT_EQ(s.Cell(5, 1)->kind, ListImport::SheetCell::Text) << "a phone number is not a number cell";
  EXPECT_EQ(s.Cell(1, 2)->kind, ListImport::SheetCell::Text);
  EXPECT_EQ(Text(s, 1, 2), L"=SUM(A1:A9)");
  EXPECT_EQ(Text(s, 3, 2), L"<b>&");

  // The header cells carry a bold style, the data cells none.
  const std::string styles = ZipEntry(file, L"xl/styles.xml");
  const std::string sheet = ZipEntry(file, L"xl/worksheets/sheet1.xml");
  EXPECT_NE(styles.find("<b/>"), std::string::npos);
  // Attribute order matters in these two searches: A1 has its style directly after the reference,
  // while A2 goes straight on to its type, which shows that no style stands between them.
  EXPECT_NE(sheet.find("<c r=\"A1\" s=\"1\""), std::string::npos) << sheet.substr(0, 600);
  EXPECT_NE(sheet.find("<c r=\"A2\" t="), std::string::npos);
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The cell's data_type decides between a number cell and a text cell; lists mark their
// integer columns "integer".
TEST_F(FixedRowsExport, DataTypesWrittenAsNumbersOrTexts) {
  const fs::path file = dir / "types.xlsx";
  ExpectSave(file);
  ASSERT_TRUE(ExportFixedRowsByExcelApp(E(L"#types"), nullptr, L"类型", nullptr));
  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(W(file), 0, &s), ListImport::LoadError::None);
  // The read-back text shows how a value was stored: 9.90 returns as 9.9 because it became a
  // number, while 007 keeps its zeros as a text. The last column has no data_type and is a text
  // although it reads as 8.
  struct Case {
    int column;
    std::wstring text;
    bool number;
  } cases[] = {{0, L"42", true}, {1, L"9.9", true}, {2, L"-3", true}, {3, L"1.5", true}, {4, L"007", false},
               {5, L"8", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    ASSERT_NE(s.Cell(1, c.column), nullptr);
    // Compared with Text rather than with Double, so the test does not depend on which number kind
    // the reader picks.
    EXPECT_EQ(s.Cell(1, c.column)->kind != ListImport::SheetCell::Text, c.number);
    EXPECT_EQ(Text(s, 1, c.column), c.text);
  }
}

TEST_F(FixedRowsExport, CsvGuardsFormulaTextsAndQuotes) {
  // The capital extension must still select CSV; the byte checks below would fail on a workbook.
  const fs::path file = dir / "out.CSV";
  ExpectSave(file);
  ASSERT_TRUE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"货品", nullptr));

  const std::string bytes = qvtest::ReadFileBytes(file);
  // The file starts with the UTF-8 byte order mark.
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  // The price keeps its minus unguarded because it is a number cell, while the formula text gets
  // an apostrophe. The picture cell has no text, which leaves an empty last field and the trailing
  // comma.
  EXPECT_NE(bytes.find("G1,-3.5,'=SUM(A1:A9),\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("G2,12.35,\"a \"\"b\"\", c\",\r\n"), std::string::npos) << bytes;
  Sheet s;
  ListImport::ParseCsv(bytes, &s);
  ASSERT_EQ(s.RowCount(), 6);
  // Parsing undoes the quoting but keeps the apostrophe guard, so -1+1 comes back as '-1+1. The
  // workbook test reads the same formula text without a guard.
  struct {
    int row, col;
    const wchar_t* text;
  } cases[] = {{0, 1, L"价格"}, {1, 2, L"'=SUM(A1:A9)"}, {2, 2, L"a \"b\", c"}, {3, 2, L"<b>&"},
               {4, 2, L"'-1+1"}, {5, 2, L"'@x"},         {1, 1, L"-3.5"}};
  for (const auto& c : cases) EXPECT_EQ(Text(s, c.row, c.col), c.text) << c.row << "," << c.col;
}

TEST_F(FixedRowsExport, HtmlEscapesTextsAndKeepsPictures) {
  const fs::path file = dir / "out.html";
  ExpectSave(file);
  ASSERT_TRUE(ListExport::ExportFixedRowsToHtml(E(L"#list"), L"货品<列表>", nullptr));
  const std::string html = qvtest::ReadFileBytes(file);
  EXPECT_NE(html.find("<title>货品&lt;列表&gt;</title>"), std::string::npos);
  EXPECT_NE(html.find("<td>&lt;b&gt;&amp;</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>a &quot;b&quot;, c</td>"), std::string::npos);
  EXPECT_NE(html.find("<img src=\"http://x/a.jpg\" style=\"height:20mm\">"), std::string::npos);
  // No bold tag may occur anywhere in the page, since the cell text <b> would show up as one if it
  // were written unescaped.
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_LT(html.find("G1"), html.find("G5"));
}

TEST_F(FixedRowsExport, CallbackSeesFieldsAndCanDropOrChangeRows) {
  const fs::path file = dir / "out.csv";
  ExpectSave(file);
  std::vector<std::wstring> seen;
  // The row is keyed by the headings' hf names and passed by reference: changes made here are what
  // gets written, and returning false leaves the row out.
  ASSERT_TRUE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"货品", [&](std::map<std::wstring, std::wstring>& row) {
    seen.push_back(row[L"GoodsNO"]);
    row[L"Remark"] = L"r" + row[L"GoodsNO"];
    return row[L"GoodsNO"] != L"G2";
  }));
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"G1", L"G2", L"G3", L"G4", L"G5"}));
  Sheet s;
  ListImport::ParseCsv(qvtest::ReadFileBytes(file), &s);
  // The heading and four rows remain. G2 was seen but dropped, so G3 moves up to sheet row 2.
  ASSERT_EQ(s.RowCount(), 5);
  EXPECT_EQ(Text(s, 2, 0), L"G3");
  EXPECT_EQ(Text(s, 2, 2), L"rG3");
}

TEST_F(FixedRowsExport, YesOpensTheFile) {
  const fs::path file = dir / "out.xlsx";
  qvtest::AnswerExportFields();
  boxes.ExpectFileDialog(win::FileDialogKind::Save, W(file));
  boxes.ExpectMessageBox(win::IDYES).Text(L"导出成功,是否立即打开相应文件?");
  ASSERT_TRUE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"货品", nullptr));
  // The path reaches the opener exactly as the file dialog returned it, and the recorder notes it
  // instead of launching a program.
  EXPECT_EQ(opener.opened, std::vector<std::wstring>{W(file)});
}

TEST_F(FixedRowsExport, RefusalsLeaveNoFile) {
  // A table without data rows: the message, no file dialog.
  boxes.ExpectMessageBox(win::IDOK).Text(L"导出的列表不存在数据");
  // No answer is queued for the column window, so the check for data has to come before it.
  EXPECT_FALSE(ExportFixedRowsByExcelApp(E(L"#empty"), nullptr, L"x", nullptr));

  // Cancelled column choice: no file dialog.
  qvtest::InWindow("ExportFieldWindow", [](htmlayout::CCoolWindow* w) { in::Click(qvtest::Find(w, L"#btn_cancel")); });
  EXPECT_FALSE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"x", nullptr));

  // Every column unticked: the window asks for one and stays.
  qvtest::InWindow("ExportFieldWindow", [this](htmlayout::CCoolWindow* w) {
    boxes.ExpectMessageBox(win::IDOK).Text(L"请选择要导出的列！");
    in::Click(qvtest::Find(w, L"#btn_none"));
    in::Click(qvtest::Find(w, L"#btn_ok"));
    EXPECT_EQ(FirstOpenWindow(), w);
  });
  EXPECT_FALSE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"x", nullptr));

  // Cancelled file dialog.
  qvtest::AnswerExportFields();
  // An empty path stands for a cancelled dialog.
  boxes.ExpectFileDialog(win::FileDialogKind::Save, L"");
  EXPECT_FALSE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"x", nullptr));

  // The HTML kind where only workbooks are written: chosen in the window, or typed as
  // the file's extension.
  qvtest::AnswerExportFields([](htmlayout::CCoolWindow* w) {
    in::ChooseOption(qvtest::Find(w, L"#file_kind"), json::value(L"html"));
  });
  // A kind chosen in the window is refused before a file is asked for, hence no file dialog is
  // queued. The extension typed below is known only after the dialog, so there the refusal follows
  // it.
  boxes.ExpectMessageBox(win::IDOK).Text(L"暂不支持导出HTML格式！");
  EXPECT_FALSE(ListExport::ExportFixedRowsToFile(nullptr, E(L"#list"), L"x"));
  qvtest::AnswerExportFields();
  boxes.ExpectFileDialog(win::FileDialogKind::Save, W(dir / "x.html"));
  boxes.ExpectMessageBox(win::IDOK).Text(L"暂不支持导出HTML格式！");
  EXPECT_FALSE(ListExport::ExportFixedRowsToFile(nullptr, E(L"#list"), L"x"));

  // A folder that does not exist, for each kind.
  for (const char* name : {"no/out.xlsx", "no/out.csv", "no/out.html"}) {
    qvtest::AnswerExportFields();
    boxes.ExpectFileDialog(win::FileDialogKind::Save, W(dir / name));
    boxes.ExpectMessageBox(win::IDOK).Text(L"新建Excel文件失败");
    EXPECT_FALSE(ExportFixedRowsByExcelApp(E(L"#list"), nullptr, L"x", nullptr)) << name;
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The names a']b and c"d would end a quoted attribute selector early if they were pasted into one,
// so finding these columns takes more than simple quoting.
TEST_F(FixedRowsExport, ChosenColumnsFoundByQuotedFieldNamesAndKindSetsTheDialog) {
  const fs::path file = dir / "q.csv";
  std::vector<std::wstring> offered;
  qvtest::AnswerExportFields([&](htmlayout::CCoolWindow* w) {
    for (const element& o : qvtest::Find(w, L"#fields").select_all(L"option"))
      offered.push_back(o.text() + (o.get_state(htmlayout::STATE_CHECKED) ? L"+" : L"-"));
    qvtest::Untick(w, L"甲");
    in::ChooseOption(qvtest::Find(w, L"#file_kind"), json::value(L"csv"));
  });
  boxes.ExpectFileDialog(win::FileDialogKind::Save, W(file)).Check([](const win::FileDialogRequest& r) {
    EXPECT_EQ(r.defExt, L"csv");
  });
  boxes.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  std::vector<std::wstring> seen;
  ASSERT_TRUE(ExportFixedRowsByExcelApp(E(L"#quoted"), nullptr, L"q", [&](std::map<std::wstring, std::wstring>& row) {
    seen.push_back(row[L"a']b"] + row[L"c\"d"] + row[L"Hidden"]);
    return true;
  }));
  // A hidden column is offered unticked; the callback still sees every column.
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"甲+", L"乙+", L"丙-"}));
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"a1c1h1", L"a2c2h2"}));
  // Unticking 甲 and leaving the hidden 丙 alone keeps 乙 as the one column. The byte order mark can
  // share a literal with 乙, but a text starting with a hex digit would be swallowed by the last
  // escape and need a literal of its own.
  EXPECT_EQ(qvtest::ReadFileBytes(file), "\xEF\xBB\xBF乙\r\nc1\r\nc2\r\n");
}

// Commit is never called here. Dropping a writer that already holds a heading and a row must
// remove whatever it put on disk, for each file kind.
TEST(ExportWriters, AbandonedWriterLeavesNoFile) {
  qvtest::TempDir dir;
  for (auto kind : {ListExport::FileKind::Xlsx, ListExport::FileKind::Csv, ListExport::FileKind::Html}) {
    ListExport::WriteError err;
    auto w = ListExport::OpenFileWriter(kind, W(dir / "out"), L"t", &err);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Header({L"a"}), ListExport::WriteError::None);
    EXPECT_EQ(w->Row({ListExport::Cell{L"1", true}}), ListExport::WriteError::None);
    w.reset();  // a server error midway drops the writer
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(ExportWriters, CsvFieldTable) {
  using ListExport::Cell;
  // Cells without a flag count as texts. A leading minus is guarded in a text but not in a real
  // number: -5 stays, or becomes '-5. A leading equals sign is guarded even when flagged as a
  // number. The carriage return case needs both treatments, guard and quotes. The flagged values
  // near the end look numeric to a lenient parser, yet overflow, are hexadecimal, or have stray
  // characters; seventy nines pass unshortened, and a trailing x after them is still noticed.
  struct {
    Cell cell;
    std::string out;
  } cases[] = {
      {{L"-5", true}, "-5"},          {{L"-5", false}, "'-5"},        {{L"=1+1"}, "'=1+1"},
      {{L"+86"}, "'+86"},             {{L"@a"}, "'@a"},                {{L"\tx"}, "'\tx"},
      {{L"\rx"}, "\"'\rx\""},         {{L"a,b"}, "\"a,b\""},           {{L"a\nb"}, "\"a\nb\""},
      {{L"say \"hi\""}, "\"say \"\"hi\"\"\""}, {{L"中文"}, "中文"},   {{L"=x", true}, "'=x"},
      {{L""}, ""},
      // A number cell that does not read as a number is guarded as a text.
      {{L"-5e999", true}, "'-5e999"}, {{L"-inf", true}, "'-inf"},    {{L"-0x1A", true}, "'-0x1A"},
      {{L"-1-", true}, "'-1-"},       {{L"-5 ", true}, "'-5 "},       {{L"-１", true}, "'-１"},
      {{L"-" + std::wstring(70, L'9'), true}, "-" + std::string(70, '9')},
      {{L"-" + std::wstring(70, L'9') + L"x", true}, "'-" + std::string(70, '9') + "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListExport::CsvField(c.cell), c.out) << qv::WideToUtf8(c.cell.text);
  // Appended to a line, only the new field is quoted.
  std::string line = "a\"b,";
  ListExport::AppendCsvField(line, Cell{L"c,d"});
  EXPECT_EQ(line, "a\"b,\"c,d\"");
}

}  // namespace
